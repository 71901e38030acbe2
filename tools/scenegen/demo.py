"""The demo scene: a small yard with a crate, a camera and the first-run store values."""

from sg import box, comp, material, obj


def build():
    return {
        "assets": [material("Ground", (0.45, 0.42, 0.36, 1)), material("Crate", (0.85, 0.55, 0.2, 1)),
                   material("Post", (0.9, 0.9, 0.92, 1))],
        "objects": [
            obj("FirstRun", comps=[comp("MainUtility", startingScore=500)]),
            obj("Sun", rot=(50, -30, 0), comps=[comp("Light", type="Directional", intensity=1.1, shadows=True)]),
            obj("MainCamera", tag="MainCamera", pos=(0, 4, -9), rot=(18, 0, 0),
                comps=[comp("Camera", fieldOfView=60), comp("AudioListener")]),
            obj("Ground", comps=[comp("GroundCollider"),
                                 comp("MeshRenderer", mesh="plane", size=[60, 1, 60], sharedMaterials=["Ground"])]),
            obj("Crate", pos=(0, 3, 2), rot=(10, 30, 5),
                comps=[comp("MeshRenderer", mesh="box", size=[1.2, 1.2, 1.2], sharedMaterials=["Crate"]),
                       comp("BoxCollider", size=[1.2, 1.2, 1.2]), comp("Rigidbody", mass=50)]),
            box("PostLeft", (-3, 1, 4), (0.3, 2, 0.3), "Post"),
            box("PostRight", (3, 1, 4), (0.3, 2, 0.3), "Post"),
        ],
    }


def files():
    return {"assets/scenes/demo.json": build()}
