"""Writes assets/prefabs/excavator.json: the tracked excavator drawn from the nodes of its model
(assets/models/excavator.glb, made by tools/models/excavator.py) on the objects its components move
(TreadsL/TreadsR, PivotL/PivotR, the four wheels, Upper, Boom, Stick, Bucket, Cab/Door), its animator
(boom, stick, bucket, slewing and door clips with the end-of-travel events), the bucket's kinematic
colliders and the on-screen controls. Run `python3 tools/scenegen/make.py` after a change.

Poses (the root at the ground, facing +z): the boom turns about x from +10.5 degrees (lowered) to -40
(raised) in 4 s at speed 1; the stick from +100 (curled in) to -10 (out) in 3 s; the bucket from -70
(curled, mouth up) to 0 (open) in 2 s. With the boom down, the stick out and the bucket open the bucket's
floor lies on the ground 9.3 ahead of the machine, its mouth facing forward: drive into a load, curl the
bucket, raise the boom."""

import sg
from sg import comp, obj

TEX = "textures/excavator-tread.png"

# Joint clips: (clip, target, speed parameter, seconds, lower-end angle, upper-end angle, event).
BOOM = ("Boom", "Upper/Boom", "BigArmSpeed", 4.0, 10.5, -40.0, "BigArmPosition")
STICK = ("Stick", "Upper/Boom/Stick", "SmallArmSpeed", 3.0, 100.0, -10.0, "SmallArmPosition")
BUCKET = ("Bucket", "Upper/Boom/Stick/Bucket", "ShovelSpeed", 2.0, -70.0, 0.0, "ShovelPosition")
SLEW_SECONDS = 8.0   # a whole turn, -180..180, at speed 1
GAUGE = 2.5          # between the track pivots
BOOM_PIVOT = (0.3, 0.9, 1.2)  # in the upper structure
UPPER_HEIGHT = 0.95


def mats():
    return [
        # The tread texture repeats along the track: an offset cycling through one unit looks continuous.
        sg.material("ExcavatorTread", (1, 1, 1, 1), mainTexture=TEX, mainTextureScale=[1, 6]),
    ]


def mesh(kind, size, mat, center=None):
    return sg.mesh(kind, size, mat, shadows=None, center=center)


MODEL = "models/excavator.glb"  # tools/models/excavator.py


def model(name, node, pos=None, rot=None):
    """An object that draws node `node` of the excavator's model about its own origin."""
    return obj(name, pos=pos, rot=rot, comps=[comp("MeshRenderer", model=MODEL, node=node)])


def part(name, kind, pos, size, mat, rot=None, comps=None, children=None):
    return obj(name, pos=pos, rot=rot, comps=[mesh(kind, size, mat)] + (comps or []), children=children)


def wheel(name, pos):
    """A track wheel; its local forward axis is the axle, the axis ExcavatorScript spins it about."""
    # The model's sprocket has its axle along x: turned back by the wheel's own quarter turn.
    return obj(name, pos=pos, rot=(0, 90, 0), children=[model("Sprocket", "Wheel", rot=(0, -90, 0))])


def undercarriage():
    x = GAUGE / 2
    return [
        # Kinematic: travel moves the transform, the body pushes loose loads; the nose and tail are what
        # a finish zone's front and back triggers look for.
        obj("Undercarriage", tag="Player", comps=[comp("Rigidbody", isKinematic=True, mass=20000),
                                                  comp("BoxCollider", size=[GAUGE + 0.6, 0.9, 4.4],
                                                       center=[0, 0.45, 0])],
            children=[model("Frame", "Carriage"),
                      obj("Front", tag="Front", pos=(0, 0.6, 2.3), comps=[comp("BoxCollider", size=[0.4, 0.2, 0.2])]),
                      obj("Back", tag="Back", pos=(0, 0.6, -2.3), comps=[comp("BoxCollider", size=[0.4, 0.2, 0.2])])]),
        part("TreadsL", "box", (-x, 0.45, 0), (0.62, 0.9, 4.4), "ExcavatorTread"),
        part("TreadsR", "box", (x, 0.45, 0), (0.62, 0.9, 4.4), "ExcavatorTread"),
        obj("PivotL", pos=(-x, 0, 0)), obj("PivotR", pos=(x, 0, 0)),
        wheel("WheelFrontLeft", (-x, 0.45, 1.85)), wheel("WheelBackLeft", (-x, 0.45, -1.85)),
        wheel("WheelFrontRight", (x, 0.45, 1.85)), wheel("WheelBackRight", (x, 0.45, -1.85)),
    ]


def bucket():
    """A scoop below its pivot: back plate, floor reaching forward, two sides; kinematic colliders that the
    animation carries, so it pushes and lifts loose loads."""
    plates = [("Back", (0, -0.45, 0.0), (1.2, 0.9, 0.08)), ("Floor", (0, -0.86, 0.55), (1.2, 0.08, 1.1)),
              ("SideL", (-0.6, -0.45, 0.55), (0.08, 0.9, 1.1)), ("SideR", (0.6, -0.45, 0.55), (0.08, 0.9, 1.1))]
    kids = [obj(n, pos=p, comps=[comp("BoxCollider", size=list(s))]) for n, p, s in plates] + [model("Shell", "Bucket")]
    return obj("Bucket", pos=(0, 0, 2.6), comps=[comp("Rigidbody", isKinematic=True, mass=800)], children=kids)


def upper():
    bx, by, bz = BOOM_PIVOT
    stick = obj("Stick", pos=(0, 0, 5.6), children=[model("StickBeam", "Stick"), bucket()])
    boom = obj("Boom", pos=(bx, by, bz), children=[model("BoomBeam", "Boom"), stick])
    # The cab is part of the upper structure's model; its door hangs on its front edge and swings out to the left.
    cab = obj("Cab", pos=(-0.75, 0.3, 0.65), children=[obj("Door", pos=(-0.49, 0, 0.5), children=[
        model("Panel", "Door")])])
    return obj("Upper", pos=(0, UPPER_HEIGHT, 0), children=[model("Body", "Upper"), cab, boom])


# --- The animator ---

def joint_clip(joint):
    name, target, _, seconds, low, high, event = joint
    return {"name": name, "length": seconds,
            "tracks": [{"target": target, "property": "rotation", "interpolation": "linear",
                        "keys": [{"time": 0, "value": [low, 0, 0]}, {"time": seconds, "value": [high, 0, 0]}]}],
            # The raising (opening) end writes 2, the other end 0.
            "events": [{"time": seconds, "operation": event, "intParameter": 2},
                       {"time": 0, "operation": event, "intParameter": 0}]}


def slew_clip():
    # Positive "RotateSpeed" slews left: time forward turns the upper structure toward -yaw. Keys a
    # quarter turn apart keep every step between two keys the short way round.
    keys = [{"time": SLEW_SECONDS * i / 4, "value": [0, 180 - 90 * i, 0]} for i in range(5)]
    return {"name": "Slew", "length": SLEW_SECONDS,
            "tracks": [{"target": "Upper", "property": "rotation", "keys": keys}]}


def door_clip():
    return {"name": "Door", "length": 1.0,
            "tracks": [{"target": "Upper/Cab/Door", "property": "rotation", "interpolation": "smooth",
                        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 80, 0]}]}]}


def joint_layer(joint, state, start):
    return {"name": joint[0], "startTime": start,
            "states": [{"name": state, "clip": joint[0], "speedParameter": joint[2]}]}


def animator():
    params = [{"name": n, "type": "float"} for n in ("BigArmSpeed", "SmallArmSpeed", "ShovelSpeed", "RotateSpeed")]
    params += [{"name": "BigArmPosition", "type": "int", "value": 0},
               {"name": "SmallArmPosition", "type": "int", "value": 1},
               {"name": "ShovelPosition", "type": "int", "value": 0},
               {"name": "DoorOpen", "type": "bool"}]
    door = {"name": "Door", "states": [
        {"name": "DoorClosed", "clip": "Door", "speed": -1,
         "transitions": [{"to": "DoorOpened", "keepTime": True,
                          "conditions": [{"parameter": "DoorOpen", "mode": "true"}]}]},
        {"name": "DoorOpened", "clip": "Door", "speed": 1,
         "transitions": [{"to": "DoorClosed", "keepTime": True,
                          "conditions": [{"parameter": "DoorOpen", "mode": "false"}]}]}]}
    # Layer 0 is the boom: ExcavatorScript plays "BigOpen" on it from the folded pose at start.
    layers = [joint_layer(BOOM, "BigOpen", 0), joint_layer(STICK, "StickMove", 0.55),
              joint_layer(BUCKET, "BucketMove", 0), {"name": "Slew", "startTime": 0.5, "states": [
                  {"name": "SlewMove", "clip": "Slew", "speedParameter": "RotateSpeed"}]}, door]
    return comp("Animator", parameters=params,
                clips=[joint_clip(BOOM), joint_clip(STICK), joint_clip(BUCKET), slew_clip(), door_clip()],
                layers=layers)


# --- The on-screen controls ---

GREY = [1, 1, 1, 0.9607843]


def button(name, anchor, pos, press, release=None, text="", size=(96, 64), font=17):
    b = {"onPress": [sg.call(".", "ExcavatorScript", press)]}
    if release:
        b["onRelease"] = [sg.call(".", "ExcavatorScript", release)]
    return obj(name, comps=[sg.rect(anchor, pos, size), comp("Image", color=GREY, cornerRadius=12), comp("Button", **b)],
               children=[obj("Label", comps=[sg.fill(), comp("Text", text=text, fontSize=font,
                                                             color=[0.1, 0.1, 0.12, 1], alignment="MiddleCenter",
                                                             bold=True)])])


def canvas():
    """Laid out by docs/hud-layout.md: travel, door and mode at the bottom left; boom, stick and bucket in three
    columns at the bottom right, raise (open) above lower (close); slewing in the bottom strip."""
    travel = [
        button("Ileri", (0, 0), (170, 190), "ileriac", "ileridur", "İLERİ", size=(90, 64)),
        button("Geri", (0, 0), (170, 50), "geriac", "geriacdur", "GERİ", size=(90, 64)),
        button("Sol", (0, 0), (70, 120), "solileriac", "solileriacdur", "SOL", size=(90, 64)),
        button("Sag", (0, 0), (270, 120), "sagileriac", "sagileridur", "SAĞ", size=(90, 64)),
        button("Door", (0, 0), (105, 300), "kapidegistir", text="KAPI (F)", size=(120, 62)),
        button("Mode", (0, 0), (245, 300), "moddegistir", text="MOD (Tab)", size=(130, 62)),
    ]
    cols = [("Bom", "BOM", "anakolkaldirac", "anakolkaldirdur", "anakolindirac", "anakolindirdur", "▲", "▼"),
            ("Kol", "KOL", "anakolonkaldirac", "anakolonkaldirdur", "anakolonindirac", "anakolonindirdur", "▲", "▼"),
            ("Kova", "KOVA", "kovaacac", "kovaacdur", "kovakapatac", "kovakapatdur", "AÇ", "KAPAT")]
    arm = []
    for i, (n, cap, up, upr, dn, dnr, tu, td) in enumerate(cols):
        x = -272 + 106 * i
        arm += [button(n + "Up", (1, 0), (x, 150), up, upr, f"{cap} {tu}", size=(100, 64), font=16),
                button(n + "Down", (1, 0), (x, 70), dn, dnr, f"{cap} {td}", size=(100, 64), font=16)]
    slew = [button("DonSol", (0.5, 0), (-60, 45), "gobeksolacac", "gobeksoldurac", "DÖN SOL", size=(110, 64)),
            button("DonSag", (0.5, 0), (60, 45), "gobeksagacac", "gobeksagacdur", "DÖN SAĞ", size=(110, 64))]
    canvas = "ExcavatorCanvas"
    keys = comp("ModeKeys", excavator=".", driveButtons=[canvas + "/Travel/" + n for n in DRIVE_KEYS],
                armButtons=[canvas + "/Arm/" + n for n in ARM_KEYS])
    return sg.show_keys(obj(canvas, comps=[comp("Canvas", sortOrder=1, matchWidthOrHeight=0.5), keys], children=[
        obj("Travel", comps=[sg.fill()], children=travel),
        obj("Arm", comps=[sg.fill()], children=arm + slew),
    ]), dict(DRIVE_KEYS, **ARM_KEYS, **MODE_KEYS))


# The keys each button stands for, by the mode they work in: a button shows held while its keys are.
DRIVE_KEYS = {"Ileri": ["Q", "E"], "Geri": ["A", "D"], "Sag": ["E"], "Sol": ["D"]}
ARM_KEYS = {"BomUp": ["W"], "BomDown": ["S"], "KolUp": ["UpArrow"], "KolDown": ["DownArrow"], "KovaUp": ["LeftArrow"],
            "KovaDown": ["RightArrow"], "DonSol": ["A"], "DonSag": ["D"]}
MODE_KEYS = {"Door": ["F"], "Mode": ["Tab"]}


def excavator():
    script = comp("ExcavatorScript", anim=".", TreadsL="TreadsL", TreadsR="TreadsR", leftTread="PivotL",
                  rightTread="PivotR", WheelFrontLeft="WheelFrontLeft", WheelFrontRight="WheelFrontRight",
                  WheelBackLeft="WheelBackLeft", WheelBackRight="WheelBackRight")
    return {"assets": mats(), "object": obj("Excavator", tag="Player", comps=[
        script, animator(), comp("ResetSpeed", excav="."),
    ], children=undercarriage() + [upper(), canvas()])}


def files():
    return {"assets/prefabs/excavator.json": excavator()}
