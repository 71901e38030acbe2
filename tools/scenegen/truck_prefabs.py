"""Writes assets/prefabs/truck.json and trailer.json: the truck (cab, chassis, six wheels, lamps, sounds
and its control canvas) and the trailer (bed, coupling, support leg, detail objects, wheels, lamps), both
made of primitives. After changing a tuning value here, run `python3 tools/scenegen/make.py`, then the truck
tests."""

import sg
from sg import comp, obj

def mesh(kind, size, mat, center=None):
    return sg.mesh(kind, size, mat, shadows=None, center=center)

def mat(name, color, emission=None, keywords=None):
    f = {}
    if emission: f["emissionColor"] = emission
    if keywords: f["keywords"] = keywords
    return sg.material(name, color, **f)

def wheel_col(spring, damper):
    return comp("WheelCollider", radius=0.5, suspensionDistance=0.3, mass=60,
                suspensionSpring={"spring": spring, "damper": damper, "targetPosition": 0.5},
                center=[0, 0, 0])

def model(path, node, size=None):
    """A node of a .glb model (tools/models/) drawn in this object's space."""
    f = {"model": path, "node": node}
    if size: f["size"] = size
    return comp("MeshRenderer", **f)

def wheel_mesh(name, pos):
    # The wheel is modelled with its rim outward at +X; the left side shows it mirrored.
    return obj(name, pos, children=[
        obj("Tyre", comps=[model("models/truck.glb", "Wheel", [-1, 1, 1] if pos[0] < 0 else None)]),
    ])

def lamp(name, pos, light, glass, size=(0.3, 0.2, 0.05)):
    comps = [comp("Light", enabled=False, **light), mesh("box", list(size), glass)]
    if glass != "HeadlightGlass":  # the headlight glass is the truck's matLight
        comps.append(comp("LampGlass"))
    return obj(name, pos, comps=comps)

def point(color, rng=3.0, intensity=1.5):
    return {"type": "Point", "color": color, "range": rng, "intensity": intensity}

RED, WHITE, AMBER = [1, 0.1, 0.05, 1], [1, 1, 0.95, 1], [1, 0.6, 0.05, 1]

def ui(name, anchor, pos, size, comps, children=None):
    return obj(name, comps=[sg.rect(anchor, pos, size)] + comps, children=children)

def label(text, size=22):
    return obj("Label", comps=[comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                               comp("Text", text=text, fontSize=size, color=[0.1, 0.1, 0.1, 1],
                                    alignment="MiddleCenter", bold=True)])

OFF = [1, 1, 1, 0.9607843]
PANEL = [0.08, 0.09, 0.11, 0.88]

# The truck's HUD follows docs/hud-layout.md: the steering wheel bottom left with the lights and wheel
# lift above it, the pedals bottom right with the brake, sport and coupling above them, the speed top
# right; the middle of the screen stays clear.

def button(name, anchor, pos, op, text, image_enabled=True):
    calls = lambda o: [sg.call("Controls", "TruckButtons", o)]
    return ui(name, anchor, pos, [110, 60], [
        comp("Image", enabled=image_enabled, color=OFF, cornerRadius=12),
        comp("Button", onPress=calls(op), onRelease=calls(op + "dur")),
    ], children=[label(text, 20)])

def caption(name, text, anchor, pos, size, font=16, align="MiddleLeft"):
    return ui(name, anchor, pos, size, [comp("Text", text=text, fontSize=font, color=[1, 1, 1, 1],
                                             alignment=align)])

def dash_lamp(name, y, text, color):
    """A dashboard lamp: a dark socket, the lamp the game lights, and its caption beside it."""
    return [ui(name + "Socket", [0, 0.5], [16, y], [18, 18], [comp("Image", color=[0.42, 0.42, 0.45, 1], cornerRadius=9)]),
            ui(name, [0, 0.5], [16, y], [18, 18], [comp("Image", enabled=False, color=color, cornerRadius=9)]),
            caption(name + "Caption", text, [0, 0.5], [66, y], [80, 24])]

# The keys each button stands for: it shows held while they are (the pedals and the wheel follow their axes).
TRUCK_KEYS = {"Lights": ["L"], "TurnSignal": ["K"], "WheelUp": ["R"], "WheelDown": ["F"], "Brake": ["Space"],
              "Sport": ["LeftShift"], "Couple": ["C"]}

def controls():
    return sg.show_keys(controls_canvas(), TRUCK_KEYS)

def controls_canvas():
    return obj("Controls", comps=[
        comp("Canvas", sortOrder=1),
        comp("TruckButtons", truck=".", connectedKey="C"),
    ], children=[
        ui("Throttle", [1, 0], [-80, 130], [120, 200], [
            comp("Image", color=[0.3, 0.85, 0.35, 0.85], cornerRadius=16),
            comp("AxisButton", axisName="Vertical", value=1.0)], children=[label("GAZ")]),
        ui("BrakePedal", [1, 0], [-220, 105], [120, 150], [
            comp("Image", color=[0.9, 0.3, 0.3, 0.85], cornerRadius=16),
            comp("AxisButton", axisName="Vertical", value=-1.0)], children=[label("FREN\nGERİ", 20)]),
        ui("Steering", [0, 0], [150, 150], [240, 240], [
            comp("Image", color=[0.2, 0.2, 0.22, 0.75], cornerRadius=120),
            comp("SteeringWheel", axisName="Horizontal", maxAngle=180, returnSpeed=400)],
           children=[obj("Spoke", comps=[comp("UiRect", sizeDelta=[220, 28]),
                                         comp("Image", color=[0.85, 0.85, 0.85, 0.9], raycastTarget=False)]),
                     # The top mark shows how far the wheel is turned (at full lock the spoke looks level again).
                     obj("Top", comps=[sg.rect((0.5, 1), (0, -16), (28, 24)),
                                       comp("Image", color=[0.98, 0.72, 0.08, 1], cornerRadius=6,
                                            raycastTarget=False)])]),
        # Lights and wheel lift, above the steering wheel.
        button("Lights", [0, 0], [85, 320], "butonfar", "FAR"),
        button("TurnSignal", [0, 0], [205, 320], "butonsinyal", "SİNYAL"),
        button("WheelUp", [0, 0], [85, 390], "butontekerkaldir", "TEKER +"),
        button("WheelDown", [0, 0], [205, 390], "butontekerindir", "TEKER -"),
        # Hand brake, sport and coupling, above the pedals.
        button("Brake", [1, 0], [-85, 280], "butonfren", "EL FRENİ"),
        button("Sport", [1, 0], [-205, 280], "butonspor", "SPOR"),
        button("Couple", [1, 0], [-85, 350], "butonbaglan", "BAĞLA"),
        ui("Coupling", [1, 0], [-205, 350], [110, 60], [comp("Image", color=PANEL, cornerRadius=12)],
           children=dash_lamp("CouplingReady", 14, "HAZIR", [0.28235295, 1, 0.29803923, 0.9607843]) +
                    dash_lamp("Coupled", -14, "BAĞLI", [0.3, 0.75, 1, 1])),
        ui("SpeedPanel", [1, 1], [-110, -40], [180, 56], [comp("Image", color=PANEL, cornerRadius=14)], children=[
            ui("Speed", [0, 0.5], [60, 0], [100, 48], [
                comp("Text", text="0", fontSize=34, color=[1, 1, 1, 1], alignment="MiddleRight", bold=True)]),
            caption("Unit", "km/h", [1, 0.5], [-38, 0], [60, 30], font=18)]),
    ])

WHEELS = {"FL": [-1.05, 0.8, 2.6], "FR": [1.05, 0.8, 2.6], "BL1": [-1.05, 0.8, -1.3], "BL2": [-1.05, 0.8, -2.7],
          "BR1": [1.05, 0.8, -1.3], "BR2": [1.05, 0.8, -2.7]}

def truck():
    fields = {"trucRig": ".", "centerOfMass": "CenterOfMass"}
    for k in WHEELS:
        fields["wheelCol" + k] = "Wheels/" + k
    for k in WHEELS:
        fields["wheel" + k] = "WheelMeshes/" + k
    fields.update(motor=1500, maxMotor=16, spotrMotor=2600, steer=30, brace=4000, maxBrace=5000,
                  wheelUpKey="R", wheelDownKey="F", speedWheelUp=0.1, maxminWheelUp=0, minWheelUp=-0.2,
                  maxWheelUp=0, wheelUpSound="Sounds/WheelLift", clip1="synth:hydraulic", clip2="synth:door",
                  sportMotor="LeftShift", braceKeye="Space", headlightsKey="L", trunSignalKey="K", T=2000, M=1200,
                  reversBL="Lamps/ReverseL", reversBR="Lamps/ReverseR", braceBL="Lamps/BrakeL",
                  braceBR="Lamps/BrakeR", headlights=["Lamps/HeadL", "Lamps/HeadR"],
                  trunSignal=["Lamps/SignalFL", "Lamps/SignalFR", "Lamps/SignalBL", "Lamps/SignalBR"],
                  matLight="HeadlightGlass", headlightsSound="Sounds/Headlights",
                  trunSignalSound="Sounds/TurnSignal", motorSound=".", turnSignalIm="Controls/TurnSignal",
                  lightIm="Controls/Lights", brakeIm="Controls/Brake", connectedImGreen="Controls/Coupling/CouplingReady",
                  speedTruck="Controls/SpeedPanel/Speed", rayTruck="RayTruck", trailerScript=[])
    head = {"type": "Spot", "color": [1, 0.95, 0.8, 1], "range": 35, "spotAngle": 55, "intensity": 2.5}
    root = obj("Truck", tag="Player", comps=[
        comp("Rigidbody", mass=8000, drag=0.02, angularDrag=0.3),
        comp("ZelkTruckController", **fields),
        comp("AudioSource", clip="synth:engine", loop=True, playOnAwake=True, volume=0.6),
    ], children=[
        obj("Body", comps=[model("models/truck.glb", "Body")]),
        obj("Chassis", [0, 1.05, 0], comps=[comp("BoxCollider", size=[2.3, 0.4, 7.4])]),
        obj("Cab", [0, 2.3, 2.45], comps=[comp("BoxCollider", size=[2.5, 2.4, 2.3])]),
        obj("FifthWheel", [0, 1.3, -1.9]),
        obj("RayTruck", [0, 1.3, -1.9]),
        obj("CenterOfMass", [0, 0.7, 0.2]),
        obj("Wheels", children=[obj(k, p, comps=[wheel_col(200000, 15000)]) for k, p in WHEELS.items()]),
        obj("WheelMeshes", children=[wheel_mesh(k, p) for k, p in WHEELS.items()]),
        obj("Lamps", children=[
            lamp("HeadL", [-0.85, 1.45, 3.62], head, "HeadlightGlass", (0.45, 0.28, 0.04)),
            lamp("HeadR", [0.85, 1.45, 3.62], head, "HeadlightGlass", (0.45, 0.28, 0.04)),
            lamp("BrakeL", [-0.95, 1.15, -3.72], point(RED), "RedGlass"),
            lamp("BrakeR", [0.95, 1.15, -3.72], point(RED), "RedGlass"),
            lamp("ReverseL", [-0.55, 1.15, -3.72], point(WHITE), "WhiteGlass", (0.18, 0.18, 0.04)),
            lamp("ReverseR", [0.55, 1.15, -3.72], point(WHITE), "WhiteGlass", (0.18, 0.18, 0.04)),
            lamp("SignalFL", [-1.2, 1.45, 3.62], point(AMBER), "AmberGlass", (0.15, 0.2, 0.04)),
            lamp("SignalFR", [1.2, 1.45, 3.62], point(AMBER), "AmberGlass", (0.15, 0.2, 0.04)),
            lamp("SignalBL", [-1.2, 1.15, -3.72], point(AMBER), "AmberGlass", (0.15, 0.2, 0.04)),
            lamp("SignalBR", [1.2, 1.15, -3.72], point(AMBER), "AmberGlass", (0.15, 0.2, 0.04)),
        ]),
        obj("Sounds", children=[
            obj("Headlights", comps=[comp("AudioSource", clip="synth:beep", playOnAwake=False, volume=0.5)]),
            obj("TurnSignal", comps=[comp("AudioSource", clip="synth:turn_signal", loop=True, playOnAwake=False,
                                          volume=0.6)]),
            obj("WheelLift", comps=[comp("AudioSource", clip="synth:hydraulic", loop=True, playOnAwake=False)]),
        ]),
        controls(),
    ])
    assets = [
        mat("Paint", [0.95, 0.55, 0.08, 1]), mat("Chassis", [0.18, 0.18, 0.2, 1]), mat("Tyre", [0.06, 0.06, 0.06, 1]),
        mat("Rim", [0.7, 0.7, 0.72, 1]), mat("Glass", [0.15, 0.25, 0.35, 1]),
        mat("HeadlightGlass", [0.95, 0.95, 0.85, 1], emission=[1, 0.95, 0.75, 1], keywords=["_EMISSION"]),
        mat("RedGlass", [0.7, 0.05, 0.05, 1], emission=[1, 0.1, 0.05, 1]), mat("WhiteGlass", [0.9, 0.9, 0.9, 1], emission=[1, 1, 0.95, 1]),
        mat("AmberGlass", [0.95, 0.55, 0.05, 1], emission=[1, 0.6, 0.05, 1]),
    ]
    return {"assets": assets, "object": root}

TWHEELS = {"L1": [-1.05, -0.8, -8.0], "L2": [-1.05, -0.8, -9.3], "L3": [-1.05, -0.8, -10.6],
           "R1": [1.05, -0.8, -8.0], "R2": [1.05, -0.8, -9.3], "R3": [1.05, -0.8, -10.6]}

def trailer():
    fields = {"mScript": None}
    for k in TWHEELS: fields["wCol" + k] = "Wheels/" + k
    for k in TWHEELS: fields["wTransform" + k] = "WheelMeshes/" + k
    fields.update(rigTrailer=".", centerOfMass="CenterOfMass", motorTrailer=0,
                  reversL="Lamps/ReverseL", reversR="Lamps/ReverseR", braceL="Lamps/BrakeL", braceR="Lamps/BrakeR",
                  trunSignalL="Lamps/SignalL", trunSignalR="Lamps/SignalR", supoortTransform="Leg",
                  supoortFor=-0.9, supoortBack=-0.5, speedSupoort=0.4, connected="C", truck=None,
                  soundTrailer=".", pointDet2Trailer="Anchors/Det2Coupled", pointDet4Trailer="Anchors/Det4Coupled",
                  pointDet2Wheel="Anchors/Det2Stowed", pointDet4Wheel="Anchors/Det4Stowed", det2="Det2",
                  det4="Det4", connectedImWhite=None)
    root = obj("Trailer", tag="Trailer", comps=[
        comp("Rigidbody", mass=3000, drag=0.02, angularDrag=0.3),
        comp("ZelkTrailer", **fields),
        comp("AudioSource", clip="synth:coupling", playOnAwake=False),
    ], children=[
        obj("Bed", [0, 0.3, -5.0], tag="OnCargoTrailer", layer=11,
            comps=[comp("BoxCollider", size=[2.5, 0.3, 12.0]), model("models/trailer.glb", "Deck")]),
        obj("Headboard", [0, 1.0, 0.95], comps=[model("models/trailer.glb", "Headboard")]),
        obj("Coupling", [0, 0, 0], layer=10, comps=[
            comp("BoxCollider", isTrigger=True, size=[0.6, 0.3, 0.6], center=[0, 0.15, 0]),
            model("models/trailer.glb", "Coupling")]),
        obj("Leg", [0, -0.9, -2.5], comps=[comp("BoxCollider", size=[2.0, 1.0, 0.3]),
                                           model("models/trailer.glb", "Leg")]),
        obj("CenterOfMass", [0, 0.5, -6.0]),
        obj("Anchors", children=[
            obj("Det2Coupled", [-0.35, 0.25, 1.05]), obj("Det4Coupled", [0.35, 0.25, 1.05]),
            obj("Det2Stowed", [-0.6, 1.2, 1.05]), obj("Det4Stowed", [0.6, 1.2, 1.05]),
        ]),
        obj("Det2", [-0.6, 1.2, 1.05], comps=[mesh("box", [0.16, 0.16, 0.3], "HoseRed")]),
        obj("Det4", [0.6, 1.2, 1.05], comps=[mesh("box", [0.16, 0.16, 0.3], "HoseBlue")]),
        obj("Wheels", children=[obj(k, p, comps=[wheel_col(60000, 6000)]) for k, p in TWHEELS.items()]),
        obj("WheelMeshes", children=[wheel_mesh(k, p) for k, p in TWHEELS.items()]),
        obj("Lamps", children=[
            lamp("BrakeL", [-0.95, 0.2, -11.02], point(RED), "RedGlass"),
            lamp("BrakeR", [0.95, 0.2, -11.02], point(RED), "RedGlass"),
            lamp("ReverseL", [-0.55, 0.2, -11.02], point(WHITE), "WhiteGlass", (0.18, 0.18, 0.04)),
            lamp("ReverseR", [0.55, 0.2, -11.02], point(WHITE), "WhiteGlass", (0.18, 0.18, 0.04)),
            lamp("SignalL", [-1.2, 0.2, -11.02], point(AMBER), "AmberGlass", (0.15, 0.2, 0.04)),
            lamp("SignalR", [1.2, 0.2, -11.02], point(AMBER), "AmberGlass", (0.15, 0.2, 0.04)),
        ]),
    ])
    assets = [
        mat("Deck", [0.35, 0.37, 0.4, 1]), mat("Frame", [0.2, 0.2, 0.22, 1]), mat("Tyre", [0.06, 0.06, 0.06, 1]),
        mat("Rim", [0.7, 0.7, 0.72, 1]), mat("HoseRed", [0.8, 0.1, 0.1, 1]), mat("HoseBlue", [0.1, 0.3, 0.85, 1]),
        mat("RedGlass", [0.7, 0.05, 0.05, 1], emission=[1, 0.1, 0.05, 1]), mat("WhiteGlass", [0.9, 0.9, 0.9, 1], emission=[1, 1, 0.95, 1]),
        mat("AmberGlass", [0.95, 0.55, 0.05, 1], emission=[1, 0.6, 0.05, 1]),
    ]
    return {"assets": assets, "object": root}

def files():
    return {"assets/prefabs/truck.json": truck(), "assets/prefabs/trailer.json": trailer()}
