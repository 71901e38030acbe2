"""Writes assets/prefabs/cone.json: the traffic cone the levels place as a small obstacle. It is a
light body (4 kg, most of it in its rubber foot) that a machine pushes aside or knocks over; its
first collision with the player's machine counts one hit on the level manager (`CollisionItem`)."""

from sg import comp, obj


def cone():
    return {"assets": [], "object": obj("Cone", comps=[
        comp("MeshRenderer", model="models/site.glb", node="Cone"),
        comp("Rigidbody", mass=4, drag=0.1, angularDrag=0.5, centerOfMass=[0, 0.12, 0], automaticCenterOfMass=False),
        comp("BoxCollider", size=[0.5, 0.04, 0.5], center=[0, 0.02, 0]),
        comp("CylinderCollider", radius=0.14, height=0.76, center=[0, 0.42, 0]),
        comp("CollisionItem")])}


def files():
    return {"assets/prefabs/cone.json": cone()}
