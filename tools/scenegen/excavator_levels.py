"""The excavator's levels: a marked course into a finish zone, lifting loose rocks into a goal zone, and
loading a rock onto the trailer that the truck then tows to the goal. levels.py gives each its id (`n`);
every path here is built from it, so a renumbering is that one number.

The excavator prefab (excavator_prefab.py) carries its controls; a level places it with the colliders a
finish zone looks for and makes it the active machine, or hands over to the truck through its seat."""

import math

from sg import comp, obj, override, prefab, trigger, button, call, canvas, label, panel
from site_parts import GREEN, UI, chase_camera, cone, cones, level_ui, manager, parking_zone, trailer, truck
from crane_levels import goal

CANVAS = "ExcavatorCanvas"


def excavator(level, pos=(0, 0, 0), heading=0, active=True, name="Excavator"):
    """The excavator, the active machine; `active` False starts it parked with its controls off."""
    ovs = []
    if not active:
        ovs += [override(".", "ExcavatorScript", enabled=False), override(CANVAS, "Canvas", enabled=False)]
    return prefab("prefabs/excavator.json", name, pos=pos, rot=(0, heading, 0), overrides=ovs or None)


def rock(name, pos, size=0.5, mass=40):
    """A loose rock: a small body the bucket pushes and lifts; goal zones count it ("Cargo")."""
    return obj(name, tag="Cargo", pos=pos, comps=[
        comp("MeshRenderer", mesh="sphere", size=[size * 1.15, size, size * 1.05], sharedMaterials=["Rock"]),
        comp("BoxCollider", size=[size, size, size]),
        comp("Rigidbody", mass=mass, drag=0.1, angularDrag=0.5)])


def camera(level, target="Excavator", distance=16, height=9, pitch=24):
    cam = chase_camera(level, target)
    for c in cam["components"]:
        if c["type"] == "ChaseCamera":
            c["fields"].update(distance=distance, height=height, pitch=pitch)
    return cam


def side_camera(pos, look_at, name="Camera"):
    """A camera standing at `pos` looking at `look_at`, to watch the arm from the side."""
    dx, dy, dz = (look_at[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return obj(name, tag="MainCamera", pos=pos, rot=(round(pitch, 2), round(yaw, 2), 0), comps=[
        comp("Camera", fieldOfView=55, farClipPlane=600), comp("AudioListener")])


def course(n):
    L = f"Levels/Level{n}"
    x = f"{L}/Excavator"
    # The lane runs 22 m north, then the course turns right (east) into the zone.
    lane = cones("Cone", (-3.4, 3.4), range(6, 24, 4))
    lane += cones("ConeTurn", (-3.4,), (26, 30))
    lane += [cone(f"ConeEast{i}", px, pz) for i, (px, pz) in enumerate([(2, 29.5), (6, 29.5), (10, 29.5), (6, 21.5), (10, 21.5)])]
    return obj(f"Level{n}", active=False, children=[
        manager(L, f"{L}/Zone", controls=f"{x}/{CANVAS}"),
        excavator(L), camera(L),
        parking_zone(L, "Zone", (15.5, 0, 25.5), 7.5, 5.5, heading=90, front=2.3, back=-2.3,
                     parks=((-0.8, 1.4), (0.8, 1.4), (-0.8, -1.4), (0.8, -1.4))),
        *lane,
        level_ui(L, "Ekskavatörle sür", ["İleri: Q ile E birlikte, ya da İLERİ düğmesi.",
                                        "Tek palet döner: E ya da SAĞ sağa, Q ya da SOL sola.",
                                        "Koniler arasından geç, beyaz alana gir ve bekle."]),
    ])


def lift(n):
    L = f"Levels/Level{n}"
    return obj(f"Level{n}", active=False, children=[
        manager(L, f"{L}/Goal", parking=False), excavator(L), side_camera((-10, 11, 18), (4, 1.5, 5)),
        rock("Rock1", (0.05, 0.21, 11.2), 0.42), rock("Rock2", (0.55, 0.21, 11.2), 0.42),
        goal(L, "Goal", (8.6, 1.5, 1.6), (4.5, 3.0, 4.5), count=2),
        level_ui(L, "Kayaları kaldır", ["Tab: kol modu. KOL ▲ (Yukarı ok), KOVA AÇ (Sol ok), BOM ▼ (S).",
                                       "Kova yerde: Tab, İLERİ (Q+E) ile kayaları kovaya al.",
                                       "Biraz KOVA KAPAT, BOM ▲, DÖN SAĞ; mavi alanda KOL ▼ ile dök."],
                 parking=False),
    ])



def together(n):
    L = f"Levels/Level{n}"
    x, t = f"{L}/Excavator", f"{L}/Truck"
    truck_obj, _ = truck(L, pos=(0, 0, 16.8), trailers=["Trailer"], enabled=False)
    truck_obj["overrides"].append(override(".", "Rigidbody", constraints=126))  # frozen until it is chosen
    # The machine window: the excavator works first; KAMYON hands over to the truck (its seat switches the
    # excavator off) and to the camera behind the truck.
    take_truck = [call(f"{L}/Seat", "ExcavatorSeat", "inis"), call(f"{L}/Switcher", "MenuSceneSym", "OnClick_Truck"),
                  call(f"{L}/SideView", "GameObject", "SetActive", boolArgument=False),
                  call(f"{L}/Camera", "GameObject", "SetActive", boolArgument=True),
                  call(f"{L}/Select/Window", "GameObject", "SetActive", boolArgument=False)]
    select = canvas("Select", order=4, match=0.5, children=[
        panel("Window", (0, 1), (155, -140), (270, 96), children=[
            label("Caption", "MAKİNE", (0.5, 1), (0, -14), (200, 24), font=18),
            button("TruckButton", "KAMYON", (0.5, 0.5), (0, -8), (200, 52), on_click=take_truck, color=GREEN)])])
    cam = camera(L, "Truck", distance=14, height=6, pitch=14)
    cam["active"] = False
    # A "kargo" zone counts loads only ("Cargo"), not the trailer's bed: the rock has to ride in on it.
    zone = goal(L, "Goal", (0, 1.5, 87), (7, 3.0, 8), kind="kargo")
    return obj(f"Level{n}", active=False, children=[
        manager(L, f"{L}/Goal", parking=False),
        obj("Switcher", comps=[comp("MenuSceneSym", canvasTruck=f"{t}/Controls", scriptT1=t,
                                    startEngine="synth:engine_start", stopEngine="synth:engine_stop",
                                    engine="synth:engine")]),
        obj("Seat", comps=[comp("ExcavatorSeat", excavator=x, canvas=f"{x}/{CANVAS}")]),
        select, excavator(L, pos=(-9.0, 0, -3.7)), truck_obj, trailer(L, "Trailer", (0, 1.4, 3)),
        side_camera((-21, 11, -17), (-3, 1.5, 1), name="SideView"), cam,
        rock("Rock", (-8.7, 0.21, 7.5), 0.42), zone,
        level_ui(L, "Ekskavatör ve kamyon", ["Kayayı kovayla al (önceki bölümdeki gibi), sağa dön, kasaya dök.",
                                             "KAMYON: kamyona geç, geri git (S) ve römorku bağla (C).",
                                             "Yüklü römorku ileride mavi alana çek (W)."], parking=False),
    ])
