"""Writes the crane truck's prefab file assets/prefabs/crane_truck.json: the machine, built of
nodes of its model (assets/models/crane.glb, made by tools/models/crane.py), with its on-screen controls ("CraneCanvas"), the hook block, its controls, ground
marker and boom-tip camera as children. Every path in it starts at the prefab's own root, so the
crane works wherever a level places it; a level sets only the hook's switcher (`g1`) and the
loads the attach and release buttons call.
`python3 tools/scenegen/make.py` writes it with the hook's prefabs; the JSON file is kept in git."""
import sg
from sg import comp, obj, override, rect

YELLOW = [1.0, 0.75, 0.1, 1]
GREY = [0.35, 0.36, 0.38, 1]
DARK = [0.12, 0.12, 0.13, 1]
STEEL = [0.7, 0.72, 0.75, 1]
GLASS = [0.55, 0.75, 0.9, 0.6]
RED = [0.85, 0.1, 0.1, 1]
CANVAS = "CraneCanvas"
HEAD = "Turntable/Boom/Arrow1/Arrow2/Arrow3/Arrow4/Head"
HOOK = "Turntable/Hook"
FALLS = [(-0.1, 0.1), (0.1, 0.1), (0.1, -0.1), (-0.1, -0.1)]  # the four falls' ends, as on the hook block
HOOK_REST = [0, 0.2, 7.6]  # under the boom head, clear of the driver's cab

# Boom: four nested sections, each sliding this far; 4 x 7.875 = 31.5 units between the
# measuring points fully out, which the display shows as int(31.5 x 3.6) = 113.
SECTION_TRAVEL = 7.875
SECTION_LENGTH = 8.5  # long enough that a section fully out still overlaps the one it slides in
SLIDE_HOME_Z, SLIDE_OUT_Z = 3.0, 1.4  # the interlock reads "slid out" below z 2.62


def mesh(kind, size, material, center=None):
    return sg.mesh(kind, size, material, shadows=None, center=center)


def part(name, kind, size, material, pos=None, rot=None, center=None):
    return obj(name, pos, rot, comps=[mesh(kind, size, material, center)])


def model(node, mirror=False):
    """A node of the crane's model (tools/models/crane.py), drawn about its object's origin."""
    f = {"model": "models/crane.glb", "node": node}
    if mirror:
        f["size"] = [-1, 1, 1]
    return comp("MeshRenderer", **f)


def modelled(name, node, pos=None, rot=None, mirror=False):
    return obj(name, pos, rot, comps=[model(node, mirror)])


def cylinder_toward_z(name, diameter, length, material):
    """A cylinder that extends along +Z from its object's origin (for the hydraulic cylinders)."""
    return obj(name, children=[part("Rod", "cylinder", [diameter, length, diameter], material,
                                     pos=[0, 0, length / 2], rot=[90, 0, 0])])


def wheels():
    names, xs, zs = ["L1", "L2", "L3", "R1", "R2", "R3"], [-1.15] * 3 + [1.15] * 3, [3.2, 1.8, -3.4] * 2
    out = []
    for n, x, z in zip(names, xs, zs):
        out.append(obj("Col" + n, [x, -0.35, z], comps=[comp(
            "WheelCollider", radius=0.55, suspensionDistance=0.35, mass=40,
            suspensionSpring={"spring": 90000, "damper": 9000, "targetPosition": 0.5})]))
        out.append(obj("Wheel" + n, [x, -0.6, z], children=[modelled("Tyre", "Wheel", mirror=x < 0)]))
    return out


def outrigger(corner, side, front):
    """Beam along x (closed at |x| 1, open at |x| 2.6: beam distance 0 and 1.6), jack along y
    (lowered 0.4 it stands on the ground with the truck at rest)."""
    z = 2.4 * front
    beam = obj("Support" + corner, [side * 1.0, -0.15, z], children=[
        modelled("BeamBox", "OutriggerBeam", mirror=side < 0),
        obj("Lift" + corner, [side * 0.55, 0, 0], children=[modelled("JackBox", "Jack")]),
        obj("PointLift" + corner, [side * 0.55, -0.96, 0]),
    ])
    return [
        beam,
        obj("DisSupport" + corner, [side * 1.0, -0.15, z]),
        obj("PointCrane" + corner, [side * 1.32, 0.05, z - front * 0.8], children=[
            obj("Stand" + corner, children=[modelled("Pad", "Pad")])]),
    ]


def corner_fields(c):
    return {
        "support" + c: "Outriggers/Support" + c, "lift" + c: "Outriggers/Support" + c + "/Lift" + c,
        "supportDet" + c: "Outriggers/PointCrane" + c + "/Stand" + c,
        "pointCrane" + c: "Outriggers/PointCrane" + c,
        "pointLift" + c: "Outriggers/Support" + c + "/PointLift" + c,
        "disSupport_" + c: "Outriggers/DisSupport" + c,
    }


def upper_works():
    sections, parent = [], None
    for i in range(4, 0, -1):  # innermost first, so each wraps the next
        kids = [modelled("Box", f"Section{i}")]
        if parent: kids.append(parent)
        if i == 4:
            head = modelled("Head", "BoomHead", pos=[0, 0, SECTION_LENGTH + 0.2])
            head["components"].append(comp("Rigidbody", isKinematic=True))  # the hook's rope hangs from it
            head["children"] = [obj("CableEndA", [-0.15, 0.3, -0.1]), obj("CableEndB", [0.15, 0.3, -0.1]),
                                obj("Sheaves", [0, -0.45, 0], comps=[mesh("box", [0.4, 0.2, 0.4], "Dark")],
                                    children=[obj("Fall%d" % (i + 1), [x, 0, z]) for i, (x, z) in enumerate(FALLS)])]
            kids += [obj("CheckTip"), head]
        parent = obj("Arrow%d" % i, children=kids)
    boom = obj("Boom", [0, 1.3, -1.2], children=[
        obj("CheckBase"), modelled("BaseBox", "BoomBase"), parent,
        modelled("PisC2", "LuffRod"),
    ])
    boom["children"][-1]["position"] = [0, -0.45, 3.0]
    arm = obj("CabinArm", [1.55, 0.45, -0.6], children=[
        part("ArmBox", "box", [0.25, 0.25, 3.4], "Crane", center=[0, 0, 1.7]),
        obj("CabinSlide", [0, 0.3, SLIDE_HOME_Z], children=[
            obj("Cabin", children=[modelled("Body", "CraneCab")])]),
        dict(cylinder_toward_z("PisA2", 0.12, 1.0, "Steel"), position=[-0.1, -0.05, 1.3]),
        dict(cylinder_toward_z("PisB2", 0.12, 1.0, "Steel"), position=[0.1, -0.05, 1.3]),
    ])
    lights = [obj("WorkLight%d" % i, [x, 1.5, 0.9], comps=[
        comp("Light", type="Point", color=[1, 0.6, 0.1, 1], intensity=2, range=8)], active=True)
        for i, x in ((1, -0.9), (2, 0.9))]
    return obj("Turntable", [0, 0.55, -2.0], children=[
        modelled("Housing", "UpperWorks"),
        boom, arm,
        modelled("PisC1", "LuffBarrel", pos=[0, 0.4, 0.9]),
        dict(cylinder_toward_z("PisA1", 0.18, 1.0, "Steel"), position=[1.45, 0.2, 0.3]),
        dict(cylinder_toward_z("PisB1", 0.18, 1.0, "Steel"), position=[1.65, 0.2, 0.3]),
        obj("Drum1", [0, 1.45, -1.5]),  # the drums are part of the upper works' model
        obj("Drum2", [0, 1.45, -1.0]),
        obj("CableStartA", [-0.15, 1.7, -1.5]),
        obj("CableStartB", [0.15, 1.7, -1.0]),
        obj("HookRest", HOOK_REST),
        hook_block(),
    ] + lights)


def cable_fields():
    """Runs A and B from the drums up the boom to its head, four falls from the head's sheaves to the hook's."""
    f = {"lineA1": "Turntable/CableStartA", "lineA2": HEAD + "/CableEndA",
         "lineB1": "Turntable/CableStartB", "lineB2": HEAD + "/CableEndB", "lineMat": "Cable",
         "lookAtLineArrow": HEAD + "/Sheaves", "lookAtLineHook": HOOK + "/Top"}
    for i in range(1, 5):
        f["lineArrow%d" % i] = HEAD + "/Sheaves/Fall%d" % i
        f["lineHook%d" % i] = HOOK + "/Sheave%d" % i
    return f


def hook_block():
    """The hook block prefab stowed at its rest, tied to this truck's boom head, drum, marker and lamp."""
    return {"prefab": "prefabs/hook-block.json", "name": "Hook", "position": HOOK_REST, "overrides": [
        override(".", "ZelkCompactHook", rigArrow=HEAD, startPointHook="Turntable/HookRest",
                 rotCable2="Turntable/Drum2", decalPoint="HookMarker", connectedIm=CANVAS + "/HookControls/ConnectLamp",
                 butonbahla=CANVAS + "/HookControls/Bagla")]}


def hook_controls():
    """The hook's buttons on the crane canvas, pointed at this truck's hook and boom-tip camera."""
    def hook_call(op):
        return [sg.call(HOOK, "ZelkCompactHook", op)]
    presses = {"Sistemac": ("sistemac", None), "IpUzat": ("butonipuzat", "butonipuzatdur"),
               "IpKisalt": ("butonipksalt", "butonipksaltdur"), "YukSol": ("butonyuksol", "butonyuksoldur"),
               "YukSag": ("butonyuksag", "butonyuksagdur")}
    ovs = []
    for name, (press, release) in presses.items():
        f = {"onPress": hook_call(press)}
        if release: f["onRelease"] = hook_call(release)
        ovs.append(override(name, "Button", **f))
    ovs.append(override("HookCamButton", "Button",
                        onPress=[sg.call("HookCam", "HookCamera", "kancakamera")]))
    ovs.append(override("HookHeight", "HookHeight", hook=HOOK))
    return {"prefab": "prefabs/hook-controls.json", "name": "HookControls", "overrides": ovs}


def crane_fields():
    """`leftRotKey` turns the upper works clockwise seen from above (the way the stick turns when pushed
    right), so it is `RightArrow`: the arrow keys then swing the boom the way they point."""
    t = "Turntable"
    b = t + "/Boom"
    f = {
        "startCrane": "P", "boomStand": "BoomStand", "rotCrane": t,
        "leftRotKey": "RightArrow", "rightRotKey": "LeftArrow", "aBRot": "LeftControl", "speedRot": 12,
        "forArrowKey": "DownArrow", "backArrowKey": "UpArrow", "aBKeyArrowFor": "LeftShift", "speedArrowFor": 3,
        "checkDis1": b + "/CheckBase", "rotCable1": t + "/Drum1", "rotCable2": t + "/Drum2", "speedRotCable": 120,
        "upArrow": "UpArrow", "downArrow": "DownArrow", "AB_UpEndDown": "LeftControl", "arrowUp": b,
        "minValuearrowUp": 0, "maxValuearrowUp": 70, "speedArrowUp": 8, "speedArrowDislpay": 8 * 110 / 70,
        "pisC1": t + "/PisC1", "pisC2": b + "/PisC2",
        "upArrowCabin": "UpArrow", "downArrowCabin": "DownArrow", "AB_UpEndDownCabin": "LeftAlt",
        "arrowCabin": t + "/CabinArm", "maxValuearrowCabin": 25, "speedArrowCabin": 8,
        "arrowCabinForKey": "RightArrow", "arrowCabinBackKey": "LeftArrow", "AB_CabinFor": "LeftAlt",
        "arrowCabinFor": t + "/CabinArm/CabinSlide", "AF_min": [0, 0.3, SLIDE_OUT_Z], "AF_max": [0, 0.3, SLIDE_HOME_Z],
        "speedArrowCabinFor": 0.8, "cabin": t + "/CabinArm/CabinSlide/Cabin",
        "pisA1": t + "/PisA1", "pisA2": t + "/CabinArm/PisA2", "pisB1": t + "/PisB1", "pisB2": t + "/CabinArm/PisB2",
        "lightCrane": [t + "/WorkLight1", t + "/WorkLight2"], "speedLight": 0.5,
        "panelCrane": [CANVAS + "/Dials", CANVAS + "/Lamps", CANVAS + "/Distance"],
        "panelRot": CANVAS + "/Dials/PanelRot", "aR": CANVAS + "/Lamps/AR", "aF": CANVAS + "/Lamps/AF",
        "aU": CANVAS + "/Lamps/AU", "displayRot": CANVAS + "/Dials/DisplayRot",
        "distanceArrow": CANVAS + "/Distance/DistanceArrow", "powerCrane": CANVAS + "/Power",
        "arrowUpIm": CANVAS + "/Dials/ArrowUpIm", "panelInfo": CANVAS + "/Warnings/PanelInfo",
        "panelInfoText": CANVAS + "/Warnings/PanelInfo/PanelInfoText", "minPanelInfo": -40, "maxPanelInfo": 44,
        "speedOpenPanel": 36, "scriptC": ".", "hookC1": t + "/Hook",
    }
    for i in range(1, 5):
        path = b + "/" + "/".join("Arrow%d" % k for k in range(1, i + 1))
        f["arrow%d" % i] = path
        f["minArrow%d" % i] = [0, 0, 0]
        f["maxArrow%d" % i] = [0, 0, SECTION_TRAVEL]
    f["checkDis2"] = b + "/Arrow1/Arrow2/Arrow3/Arrow4/CheckTip"
    return f


def support_fields():
    f = {"stand": "Y", "forKey": "O", "backKey": "U", "supportForward": "B", "supportLift": "J",
         "speedSupport": 1.2}
    for c, side in (("FL", -1), ("FR", 1), ("BL", -1), ("BR", 1)):
        f["light" + c] = CANVAS + "/Corners/Button" + c + "/Light"
        f[c] = CANVAS + "/Corners/Button" + c
        f["minSupport" + c], f["maxSupport" + c] = side * 2.6, side * 1.0
        f["minLift" + c], f["maxLift" + c] = -0.4, 0.0
        f.update(corner_fields(c))
    return f


def car_fields():
    f = {"rigCrane": ".", "centerOfMassObj": "CenterOfMass", "matLight": "LampGlass",
         "sportKey": "LeftShift", "motor": 2600, "maxMotor": 9, "spotrMotor": 4000,
         "steerFor": 28, "steerBack": 10, "braceKeye": "Space", "brace": 7000, "maxBrace": 25000,
         "T": 4000, "M": 900, "brakeIm": CANVAS + "/Drive/Brake", "speedCraneText": CANVAS + "/Drive/Speed",
         "brakeLightL": "Lamps/BrakeL", "brakeLightR": "Lamps/BrakeR", "motorSound": "EngineSound"}
    for n in ("L1", "L2", "L3", "R1", "R2", "R3"):
        f["wCol" + n] = "Wheels/Col" + n
        f["wTrans" + n] = "Wheels/Wheel" + n
    return f


def truck():
    outriggers = []
    for c, side, front in (("FL", -1, 1), ("FR", 1, 1), ("BL", -1, -1), ("BR", 1, -1)):
        outriggers += outrigger(c, side, front)
    return {
        "assets": [
            sg.material(n, c)
            for n, c in (("Crane", YELLOW), ("Chassis", GREY), ("Dark", DARK), ("Steel", STEEL), ("Glass", GLASS),
                         ("Red", RED), ("Tyre", DARK), ("LampGlass", [1, 0.95, 0.8, 1]),
                         ("Cable", [0.08, 0.08, 0.09, 1]))
        ],
        "object": obj("CraneTruck", tag="Player", comps=[
            comp("Rigidbody", mass=9000, drag=0.05, angularDrag=0.5),
            comp("BoxCollider", size=[2.5, 0.9, 10.0]),
            comp("ZelkCompactCar", **car_fields()),
            comp("ZelkCompactCrane", **crane_fields()),
            comp("ZelkCompactSupport", **support_fields()),
            comp("ZelkCompactCable", **cable_fields()),
        ], children=[
            modelled("Chassis", "Carrier"),
            obj("DriverCab", [0, 1.25, 3.95], comps=[  # the carrier model's cab: a load slewed over the front meets it
                comp("BoxCollider", size=[2.5, 1.8, 1.8])]),
            obj("CenterOfMass", [0, -0.5, 0]),
            obj("EngineSound", comps=[comp("AudioSource", clip="synth:engine", loop=True, playOnAwake=False)]),
            obj("BoomStand", [0, 0.3, 2.6], children=[part("Post", "box", [0.3, 1.3, 0.3], "Dark",
                                                              center=[0, 0.65, 0])]),
            obj("Lamps", children=[obj("Brake" + s, [x, 0.1, -5.02], comps=[comp(
                "Light", type="Point", color=[1, 0, 0, 1], intensity=1, range=3)]) for s, x in (("L", -1.0),
                                                                                                  ("R", 1.0))]),
            obj("Wheels", children=wheels()),
            obj("Outriggers", children=outriggers),
            upper_works(),
            canvas(),
            {"prefab": "prefabs/hook-marker.json", "name": "HookMarker"},
            {"prefab": "prefabs/hook-camera.json", "name": "HookCam", "overrides": [
                override(".", "HookCamera", hook=HOOK, boomTip=HEAD)]},
        ]),
    }


# --- The on-screen canvas -------------------------------------------------------------

def stretch():
    """A group that covers its parent, so its children anchor to the screen's edges."""
    return sg.fill()


def image(name, anchor, pos, size, color=None, children=None, extra=None):
    comps = [rect(anchor, pos, size), comp("Image", color=color or [1, 1, 1, 0.9607843])]
    return obj(name, comps=comps + (extra or []), children=children)


def text(name, anchor, pos, size, value="", font=18, color=None, text_is_key=False):
    """`text_is_key`: the crane writes a documented state or message, a key of the language table."""
    extra = {"textIsKey": True} if text_is_key else {}
    return obj(name, comps=[rect(anchor, pos, size), comp("Text", text=value, fontSize=font,
                                                          alignment="MiddleCenter", color=color or [1, 1, 1, 1], **extra)])


def call(component, op):
    return sg.call(".", component, op)


WHITE = [1, 1, 1, 0.9607843]
INK = [0.1, 0.1, 0.12, 1]
PANEL = [0.08, 0.09, 0.11, 0.78]
BTN = [96, 60]
# The crane's buttons stand in two columns in each lower corner (docs/hud-layout.md): x of the columns'
# centres from the screen's edge, y of the rows' centres from the bottom.
COL_NEAR, COL_FAR = 62, 166
ROWS = [46, 112, 178, 244, 310, 376, 442, 508]


def labelled(name, anchor, pos, size, label, extra, color=None, font=16, children=None):
    """A white control of `size` with its dark bold label; `extra` is its control component."""
    kids = [obj("Label", comps=[sg.fill(), comp("Text", text=label, fontSize=font, alignment="MiddleCenter",
                                                color=INK, bold=True)])] + (children or [])
    return obj(name, comps=[rect(anchor, pos, size), comp("Image", color=color or WHITE, cornerRadius=10)] + extra,
               children=kids)


def button(name, anchor, pos, size, component, press, release=None, label="", color=None, children=None):
    b = {"onPress": [call(component, press)]}
    if release: b["onRelease"] = [call(component, release)]
    return labelled(name, anchor, pos, size, label, [comp("Button", **b)], color, children=children)


def stick_button(name, x, row, label, stick, axis, value):
    """Held, it pushes one axis of the crane's stick `stick`: the crane moves as with the stick held."""
    return labelled(name, [0, 0], [x, ROWS[row]], BTN, label,
                    [comp("JoystickButton", joystickName=stick, axis=axis, value=value)])


def key_button(name, x, row, label, key, modifier):
    """Held, it holds the crane's own keys (the cabin has no stick)."""
    return labelled(name, [0, 0], [x, ROWS[row]], BTN, label, [comp("KeyButton", key=key, modifier=modifier)])


def caption(name, anchor, pos, value, size=(190, 24), font=14, color=(1, 1, 1, 0.9)):
    return obj(name, comps=[rect(anchor, pos, size), comp("Text", text=value, fontSize=font, alignment="MiddleCenter",
                                                          color=list(color), bold=True)])


def motion_group():
    """Lower left, the bottom four rows: slewing, luffing and telescoping on the stick "vincana"/"vincyan"
    axes, the cabin on its keys. Seen from above, "vincana" pushed right (kod_sag) turns the upper works
    clockwise."""
    return obj("Motion", comps=[stretch()], children=[
        stick_button("Govdesol", COL_NEAR, 0, "ÇEVİR ↺", "vincana", "x", -1),
        stick_button("Govdesag", COL_FAR, 0, "ÇEVİR ↻", "vincana", "x", 1),
        stick_button("Anakolkaldir", COL_NEAR, 1, "BOM ↑", "vincana", "y", 1),
        stick_button("Anakolindir", COL_FAR, 1, "BOM ↓", "vincana", "y", -1),
        stick_button("Kolkisalt", COL_NEAR, 2, "UZAT", "vincyan", "y", 1),
        stick_button("Koluzat", COL_FAR, 2, "TOPLA", "vincyan", "y", -1),
        key_button("KabinKaldir", COL_NEAR, 3, "KABİN ↑", "UpArrow", "LeftAlt"),
        key_button("KabinIndir", COL_FAR, 3, "KABİN ↓", "DownArrow", "LeftAlt"),
    ])


def outrigger_group():
    """Lower left, over the crane's buttons: beams and jacks together, the four corners (each with its
    lamp bar), the stands."""
    sup = "ZelkCompactSupport"
    spots = (("FL", COL_NEAR, 6, "ÖN SOL"), ("FR", COL_FAR, 6, "ÖN SAĞ"), ("BL", COL_NEAR, 5, "ARKA SOL"),
             ("BR", COL_FAR, 5, "ARKA SAĞ"))
    corners = [button("Button" + c, [0, 0], [x, ROWS[row]], BTN, sup, "Button" + c, label=lab, children=[
        obj("Light", comps=[rect([0.5, 1], [0, -5], [80, 6]), comp("Image", color=[1, 0.7254902, 0, 1])])])
        for c, x, row, lab in spots]
    return [
        button("Open", [0, 0], [COL_NEAR, ROWS[4]], BTN, sup, "butonac", "butonacdur", "AYAK AÇ"),
        button("Close", [0, 0], [COL_FAR, ROWS[4]], BTN, sup, "butonkapat", "butonkapatdur", "AYAK TOPLA"),
        # Beside the front corners: over them it would meet the pause button under a top banner.
        button("StandButton", [0, 0], [COL_FAR + 104, ROWS[6]], BTN, sup, "DetalsSupport", label="TAKOZ"),
        obj("Corners", comps=[stretch()], children=corners),
    ]


def readouts():
    """Top right, second row: slewing and luffing dials, the activity lamps, the boom length."""
    lamp = lambda n, x, lab: [image(n, [x, 0.5], [0, 8], [22, 22], [1, 0.7254902, 0, 1]),
                              caption(n + "Caption", [x, 0], [0, 11], lab, size=(38, 16), font=10)]
    return [
        image("Dials", [1, 1], [-318, -108], [164, 64], PANEL, children=[
            image("PanelRot", [0.25, 0.5], [0, 4], [40, 7], [1, 1, 1, 1]),
            image("ArrowUpIm", [0.75, 0.5], [0, 4], [40, 7], [1, 1, 1, 1]),
            text("DisplayRot", [0.25, 1], [0, -9], [76, 16], "CENTER", 11, text_is_key=True),
            caption("RotCaption", [0.25, 0], [0, 9], "DÖNÜŞ", size=(76, 16), font=10),
            caption("LuffCaption", [0.75, 0], [0, 9], "BOM AÇISI", size=(76, 16), font=10)]),
        image("Lamps", [1, 1], [-167, -108], [120, 64], PANEL, children=(
            lamp("AR", 0.18, "ÇEVİR") + lamp("AF", 0.5, "UZAT") + lamp("AU", 0.82, "BOM"))),
        image("Distance", [1, 1], [-57, -108], [86, 64], PANEL, children=[
            text("DistanceArrow", [0.5, 0.5], [0, 8], [80, 32], "0", 24),
            caption("Caption", [0.5, 0], [0, 9], "BOM BOYU", size=(80, 16), font=10)]),
    ]


def load_moment():
    """Over the hook's readout: the load moment against what the truck holds with its outriggers in or out."""
    return image("LoadMoment", [1, 0], [-114, 350], [200, 40], PANEL, children=[
        caption("Caption", [0, 0.5], [62, 0], "YÜK MOMENTİ", size=(116, 24), font=12),
        text("Value", [1, 0.5], [-40, 0], [64, 30], "0%", 20),
        obj("Warning", active=False, children=[
            obj("Back", comps=[rect([0.5, 1], [0, 24], [200, 32]),
                               comp("Image", color=[0.75, 0.12, 0.1, 0.92], cornerRadius=8)]),
            caption("Text", [0.5, 1], [0, 24], "AYAKLARI AÇ!", size=(196, 28), font=16)]),
    ], extra=[comp("LoadMoment", hook=HOOK, support=".", slewAxis="Turntable",
                   readout=CANVAS + "/LoadMoment/Value", warning=CANVAS + "/LoadMoment/Warning")])


# The keys each motion or outrigger button stands for: it shows held while they are.
CRANE_KEYS = {"Govdesol": ["LeftControl", "LeftArrow"], "Govdesag": ["LeftControl", "RightArrow"],
              "Anakolkaldir": ["LeftControl", "UpArrow"], "Anakolindir": ["LeftControl", "DownArrow"],
              "Kolkisalt": ["LeftShift", "UpArrow"], "Koluzat": ["LeftShift", "DownArrow"],
              "Open": ["O"], "Close": ["U"], "StandButton": ["Y"], "Power": ["P"]}


def canvas():
    return sg.show_keys(crane_canvas(), CRANE_KEYS)


def crane_canvas():
    """Top right: the speed, the brake lamp and GÜÇ, then the dials; lower left the crane's and the
    outriggers' buttons, lower right the hook's with its readouts; the warnings rise from the bottom
    middle. The middle of the screen stays clear."""
    crane = "ZelkCompactCrane"
    return obj("CraneCanvas", comps=[comp("Canvas", sortOrder=1)], children=[
        motion_group(),
        *outrigger_group(),
        button("Power", [1, 1], [-64, -42], [100, 60], crane, "sistemgel", label="GÜÇ"),
        obj("Drive", comps=[stretch()], children=[
            image("Brake", [1, 1], [-156, -42], [72, 44], children=[  # tinted while the brake key is held
                caption("Label", [0.5, 0.5], [0, 0], "FREN", size=(68, 40), font=16, color=INK)]),
            text("Speed", [1, 1], [-263, -42], [46, 36], "0", 24),
            caption("SpeedUnit", [1, 1], [-216, -42], "km/h", size=(36, 24), font=12)]),
        *readouts(),
        # The warning panel rises from the bottom middle; its anchored x is the crane's own 135.786,
        # so the group that holds it sits that far to the left.
        obj("Warnings", comps=[rect([0.5, 0], [-135.786, 0], [0, 0])], children=[
            image("PanelInfo", [0.5, 0.5], [135.786, -40], [500, 56], [0.55, 0.1, 0.08, 0.92], children=[
                text("PanelInfoText", [0.5, 0.5], [0, 0], [490, 48], "", 17, text_is_key=True)])]),
        load_moment(),
        hook_controls(),
    ])


def files():
    return {"assets/prefabs/crane_truck.json": truck()}
