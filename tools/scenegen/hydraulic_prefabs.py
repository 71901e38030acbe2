"""The hydraulic machines' prefabs, made of primitives: the dump truck whose bed tips, the static
digging machine worked by three joysticks, the backhoe loader and the small loose load their buckets
and beds carry. Object names are the ones a model would later map onto."""

from sg import button, call, canvas, comp, fill, label, material, mesh, obj, rect, show_keys

OFF = (1, 1, 1, 0.9607843)
DARK = (0.1, 0.1, 0.12, 1)


# --- Pieces shared by the machines ---

def part(name, pos, size, mat, collider=True, rot=None, children=None, comps=None):
    """A piece of a machine with its mesh and, by default, a box collider of its size."""
    cs = [mesh("box", size, mat)] + ([comp("BoxCollider", size=list(size))] if collider else []) + (comps or [])
    return obj(name, pos=pos, rot=rot, comps=cs, children=children)


def cylinder_end(name, pos, length, width, mat):
    """One end of a hydraulic cylinder: a tube along its +z, which the component turns toward the other end."""
    return obj(name, pos=pos, children=[
        obj("Tube", pos=(0, 0, length / 2), rot=(90, 0, 0), comps=[mesh("cylinder", (width, length, width), mat)])])


def wheel_collider(name, pos, radius):
    return obj(name, pos=pos, comps=[comp("WheelCollider", radius=radius, suspensionDistance=0.3, mass=60,
                                          suspensionSpring={"spring": 90000, "damper": 9000, "targetPosition": 0.5})])


def wheel_mesh(name, pos, radius, width):
    return obj(name, pos=pos, children=[
        obj("Tyre", rot=(0, 0, 90), comps=[mesh("cylinder", (2 * radius, width, 2 * radius), "Tyre")]),
        obj("Hub", comps=[mesh("box", (width + 0.04, radius * 0.9, radius * 0.3), "Rim")])])


def wheels(spots):
    """Physics wheels under "Wheels" and visible wheels under "WheelMeshes"; `spots` {name: (pos, radius, width)}."""
    return [obj("Wheels", children=[wheel_collider(n, p, r) for n, (p, r, w) in spots.items()]),
            obj("WheelMeshes", children=[wheel_mesh(n, p, r, w) for n, (p, r, w) in spots.items()])]


def drive(front, back, radius, accel, brake, hold, com="CenterOfMass"):
    return comp("CarControllerEX", rg=".", WColForward=[f"Wheels/{n}" for n in front],
                WColBack=[f"Wheels/{n}" for n in back], wheelsF=[f"WheelMeshes/{n}" for n in front],
                wheelsB=[f"WheelMeshes/{n}" for n in back], wheelOffset=0.12, wheelRadius=radius, maxSteer=32,
                maxAccel=accel, maxBrake=brake, braking_on_the_go=hold, COM=com, startPitch=0.8, minPitch=0.9,
                maxPitch=1.7, audioSourceCar=".")


def ui_box(name, anchor, pos, size, comps, children=None):
    return obj(name, comps=[rect(anchor, pos, size)] + comps, children=children)


def caption(text, size=20, color=DARK):
    return obj("Label", comps=[fill(), comp("Text", text=text, fontSize=size, color=list(color),
                                            alignment="MiddleCenter", bold=True, raycastTarget=False)])


def hold_button(name, text, anchor, pos, target, component, op, size=(112, 64), release=None):
    """A press/"dur" pair on one of the machine's components (`release`: when it is not `op` + "dur")."""
    return button(name, text, anchor, pos, size, on_press=[call(target, component, op)],
                  on_release=[call(target, component, release or op + "dur")], font=18)


def key_button(name, text, anchor, pos, modifier, key, size=(112, 64)):
    """A button for a piece that only keys move: it holds the piece's modifier and key."""
    return obj(name, comps=[rect(anchor, pos, size), comp("Image", color=list(OFF), cornerRadius=14),
                            comp("KeyPairButton", KeyAB=modifier, KeyDir=key),
                            comp("Button", onPress=[call(name_path(name), "KeyPairButton", "basili")],
                                 onRelease=[call(name_path(name), "KeyPairButton", "basilidur")],
                                 showKeys=[k for k in (modifier, key) if k and k != "None"])],
               children=[caption(text, 18)])


_prefix = []


def name_path(name):
    """Path of a button inside the canvas being built (prefab-relative)."""
    return "/".join(_prefix + [name])


def stick(name, anchor, pos, text, size=170, keys=None):
    """An on-screen stick; `keys` {"Right"/"Left"/"Up"/"Down": chord} are the keys that move the same parts:
    its knob shows them held."""
    chords = {f"keys{side}": list(chord) for side, chord in (keys or {}).items()}
    return ui_box(name, anchor, pos, (size, size), [comp("Image", color=[1, 1, 1, 0.3], cornerRadius=size / 2),
                                                    comp("Joystick", joystickName=name, **chords)],
                  children=[obj("Caption", comps=[rect((0.5, 1), (0, -22), (size - 30, 24)),
                                                  comp("Text", text=text, fontSize=16, color=[1, 1, 1, 1],
                                                       alignment="MiddleCenter", bold=True, raycastTarget=False)])])


def drive_controls():
    """Pedals, steering wheel and hand brake of a wheeled machine (bottom corners); its drive is on "Drive"."""
    return [
        ui_box("Throttle", (1, 0), (-90, 150), (130, 220), [
            comp("Image", color=[0.3, 0.85, 0.35, 0.85], cornerRadius=16),
            comp("AxisButton", axisName="Vertical", value=1.0)], children=[caption("GAZ", 22)]),
        ui_box("Reverse", (1, 0), (-240, 120), (130, 160), [
            comp("Image", color=[0.95, 0.65, 0.2, 0.85], cornerRadius=16),
            comp("AxisButton", axisName="Vertical", value=-1.0)], children=[caption("GERİ", 22)]),
        ui_box("Steering", (0, 0), (160, 160), (240, 240), [
            comp("Image", color=[0.2, 0.2, 0.22, 0.75], cornerRadius=120),
            comp("SteeringWheel", axisName="Horizontal", maxAngle=180, returnSpeed=400)],
            children=[obj("Spoke", comps=[rect(size=(220, 28)),
                                          comp("Image", color=[0.85, 0.85, 0.85, 0.9], raycastTarget=False)]),
                      # The top mark shows how far the wheel is turned (at full lock the spoke looks level again).
                      obj("Top", comps=[rect((0.5, 1), (0, -16), (28, 24)),
                                        comp("Image", color=[0.98, 0.72, 0.08, 1], cornerRadius=6,
                                             raycastTarget=False)])]),
    ]


def hand_brake(pos):
    return key_button("HandBrake", "EL FRENİ", (0.5, 0), pos, "LeftShift", "None", size=(100, 60))


def materials():
    return [material("Yellow", (0.96, 0.72, 0.1, 1)), material("Steel", (0.35, 0.36, 0.38, 1)),
            material("Dark", (0.16, 0.16, 0.18, 1)), material("Tyre", (0.06, 0.06, 0.06, 1)),
            material("Rim", (0.72, 0.72, 0.74, 1)), material("Glass", (0.15, 0.25, 0.35, 1)),
            material("Chrome", (0.85, 0.86, 0.9, 1)), material("BedRed", (0.72, 0.2, 0.12, 1)),
            material("Stone", (0.55, 0.5, 0.44, 1))]


# --- The dump truck ---

BED_MAX_TILT = -52  # degrees about x: the front of the bed rises over its rear hinge


def dump_truck():
    _prefix[:] = ["Controls"]
    spots = {"FL": ((-1.05, 0.85, 2.2), 0.55, 0.45), "FR": ((1.05, 0.85, 2.2), 0.55, 0.45),
             "BL": ((-1.05, 0.85, -1.9), 0.55, 0.5), "BR": ((1.05, 0.85, -1.9), 0.55, 0.5)}
    gate = lambda on: [call("Bed/Tailgate", "GameObject", "SetActive", boolArgument=on),
                       call("Bed/TailgateOpen", "GameObject", "SetActive", boolArgument=not on)]
    # The tailgate swings open as the bed starts to rise and shuts when it is down again.
    bed = obj("Bed", pos=(0, 1.35, -3.1), comps=[
        comp("RotatingMechanicalPartKamyon", _min=[0, 0, 0], _max=[BED_MAX_TILT, 0, 0], _default=[0, 0, 0],
             _startedMovement=gate(False), _reachedMin=gate(True))],
        children=[part("Floor", (0, 0.08, 2.25), (2.3, 0.16, 4.5), "BedRed"),
                  part("WallL", (-1.1, 0.55, 2.25), (0.1, 0.8, 4.5), "BedRed"),
                  part("WallR", (1.1, 0.55, 2.25), (0.1, 0.8, 4.5), "BedRed"),
                  part("WallFront", (0, 0.6, 4.45), (2.3, 0.9, 0.1), "BedRed"),
                  part("Tailgate", (0, 0.55, 0.0), (2.3, 0.8, 0.1), "BedRed"),
                  obj("TailgateOpen", pos=(0, 0.95, -0.05), rot=(55, 0, 0), active=False, children=[
                      part("Plate", (0, -0.4, 0), (2.3, 0.8, 0.08), "BedRed", collider=False)])])
    root = obj("DumpTruck", tag="Player", comps=[
        comp("Rigidbody", mass=6000, drag=0.02, angularDrag=0.3),
        comp("AudioSource", clip="synth:engine", loop=True, playOnAwake=False, volume=0.6),
        comp("DumpTruckControllerKamyon", dumpBed="Bed", dumpBedSpeed=0.2, partsMovingSFX="Sounds/Hydraulic"),
    ], children=[
        part("Chassis", (0, 1.05, -0.2), (2.1, 0.4, 6.6), "Dark"),
        part("Cab", (0, 2.05, 2.35), (2.3, 1.6, 1.7), "Yellow", children=[
            part("Windscreen", (0, 0.3, 0.86), (2.0, 0.7, 0.04), "Glass", collider=False)]),
        bed,
        obj("CenterOfMass", pos=(0, 0.7, 0.2)),
        obj("Drive", comps=[drive(["FL", "FR"], ["BL", "BR"], 0.55, 2000, 9000, 5000)]),
        *wheels(spots),
        obj("Sounds", children=[obj("Hydraulic", comps=[comp("AudioSource", clip="synth:hydraulic", loop=True,
                                                              playOnAwake=False)])]),
        canvas("Controls", order=1, children=drive_controls() + [
            hand_brake((0, 36)),
            hold_button("BedUp", "KASA ▲", (1, 0), (-90, 395), ".", "DumpTruckControllerKamyon", "kaldirsistem",
                        (120, 64), release="kaldirdur"),
            hold_button("BedDown", "KASA ▼", (1, 0), (-90, 315), ".", "DumpTruckControllerKamyon", "indirsistem",
                        (120, 64), release="indirdur"),
        ]),
    ])
    return {"assets": materials(), "object": root}


# --- The static digging machine on three joysticks ---

def digger():
    """Base, spinning body ("Govde"), boom, short arm, bucket, tip and tip cylinder, each a hydraulic part."""
    part_of = lambda kind, lo, hi: comp(kind, _min=list(lo), _max=list(hi), _default=list(lo))
    tip = obj("Uc", pos=(0, -0.9, 0.55), comps=[part_of("RotatingMechanicalPartuc", (-20, 0, 0), (40, 0, 0))],
              children=[part("Teeth", (0, -0.1, 0.3), (1.1, 0.12, 0.5), "Steel")])
    bucket = obj("Kova", pos=(0, -2.4, 0), comps=[part_of("RotatingMechanicalPartKova", (-30, 0, 0), (60, 0, 0))],
                 children=[part("Floor", (0, -0.6, 0.4), (1.2, 0.1, 0.9), "Steel"),
                           part("Back", (0, -0.2, -0.05), (1.2, 0.9, 0.1), "Steel"),
                           part("SideL", (-0.6, -0.35, 0.35), (0.08, 0.6, 0.9), "Steel"),
                           part("SideR", (0.6, -0.35, 0.35), (0.08, 0.6, 0.9), "Steel"), tip])
    arm = obj("Kisakol", pos=(0, 0, 4.2), comps=[part_of("RotatingMechanicalPartKisakol", (10, 0, 0), (70, 0, 0))],
              children=[part("Beam", (0, -1.2, 0), (0.35, 2.4, 0.35), "Yellow", collider=False),
                        obj("UcPiston", pos=(0, 0.3, 0.2), comps=[
                            part_of("RotatingMechanicalPartucpiston", (-10, 0, 0), (25, 0, 0))],
                            children=[cylinder_end("Rod", (0, 0, 0), 2.2, 0.14, "Chrome")]),
                        bucket])
    boom = obj("Bom", pos=(0, 1.3, 0.6), comps=[part_of("RotatingMechanicalPart", (-45, 0, 0), (5, 0, 0))],
               children=[part("Beam", (0, 0, 2.1), (0.45, 0.45, 4.2), "Yellow", collider=False), arm])
    body = obj("Govde", pos=(0, 1.2, 0), children=[
        part("Deck", (0, 0.3, -0.4), (2.6, 0.6, 3.2), "Yellow"),
        part("Cab", (-0.7, 1.3, 0.3), (1.0, 1.4, 1.2), "Yellow", children=[
            part("Window", (0, 0.2, 0.61), (0.85, 0.7, 0.04), "Glass", collider=False)]),
        part("Counterweight", (0, 0.6, -1.9), (2.4, 0.9, 0.6), "Dark"), boom])
    ctl = lambda kind, path, speed=0.25: comp(kind, dumpBed=path, dumpBedSpeed=speed)
    root = obj("Digger", comps=[
        comp("Rigidbody", mass=20000, isKinematic=True),
        ctl("DumpTruckController", "Govde/Bom", 0.2),
        comp("DumpTruckControllerGovde", rotatedObject="Govde", rotationSpeed=20),
        ctl("DumpTruckControllerKisakol", "Govde/Bom/Kisakol"),
        ctl("DumpTruckControllerKova", "Govde/Bom/Kisakol/Kova", 0.3),
        ctl("DumpTruckControlleruc", "Govde/Bom/Kisakol/Kova/Uc"),
        ctl("DumpTruckControllerUcpiston", "Govde/Bom/Kisakol/UcPiston"),
    ], children=[
        part("Base", (0, 0.6, 0), (2.8, 1.2, 3.6), "Dark", children=[
            part("TrackL", (-1.2, -0.25, 0), (0.6, 0.7, 4.0), "Steel", collider=False),
            part("TrackR", (1.2, -0.25, 0), (0.6, 0.7, 4.0), "Steel", collider=False)]),
        body,
        canvas("DiggerControls", order=1, children=[
            stick("dozer", (1, 0), (-150, 150), "KOL / KOVA UCU"),
            stick("sag", (1, 0), (-400, 150), "KISA KOL / KOVA"),
            stick("asd", (0, 0), (150, 150), "GÖVDE / KOL"),
        ]),
    ])
    return {"assets": materials(), "object": root}


# --- The backhoe loader ---

FRONT_KEY, REAR_KEY = "LeftControl", "LeftAlt"


def front_loader():
    """Arm on the body's front, its linkage ("Det") and the bucket plate with the clam jaw."""
    plate = obj("Plate", pos=(0, -1.25, 2.45), children=[
        part("Floor", (0, -0.35, 0.35), (2.4, 0.1, 0.9), "Steel"),
        part("Back", (0, 0.05, -0.1), (2.4, 0.8, 0.1), "Steel"),
        part("SideL", (-1.2, -0.1, 0.3), (0.08, 0.6, 0.9), "Steel"),
        part("SideR", (1.2, -0.1, 0.3), (0.08, 0.6, 0.9), "Steel"),
        obj("Jaw", pos=(0, 0.4, 0.0), comps=[comp("FrontBucket", target="FrontLoader/Arm/Plate/Jaw",
                                                 KeyFOR="O", KeyAB=FRONT_KEY, KeyBAK="U", speed=30, minAngle=0,
                                                 maxAngle=50, myRotAxis=0,
                                                 Pis1="FrontLoader/Arm/Plate/JawCylA",
                                                 Pis2="FrontLoader/Arm/Plate/Jaw/JawCylB")],
            children=[part("Lip", (0, -0.35, 0.5), (2.3, 0.08, 0.35), "Dark", collider=False),
                      cylinder_end("JawCylB", (0.9, 0.05, 0.1), 0.3, 0.08, "Chrome")]),
        cylinder_end("JawCylA", (0.9, 0.2, -0.3), 0.35, 0.12, "Steel")])
    arm = obj("Arm", children=[
        part("BeamL", (-1.05, -0.6, 1.25), (0.18, 0.3, 2.8), "Yellow", rot=(27, 0, 0), collider=False),
        part("BeamR", (1.05, -0.6, 1.25), (0.18, 0.3, 2.8), "Yellow", rot=(27, 0, 0), collider=False),
        part("Cross", (0, -0.9, 1.85), (2.1, 0.2, 0.2), "Yellow", collider=False),
        obj("Det", pos=(0, -0.2, 1.6), children=[part("Link", (0, 0, 0.4), (0.16, 0.16, 0.9), "Dark", collider=False),
                                                 cylinder_end("Pis1J", (0, 0, 0.8), 0.6, 0.12, "Steel")]),
        cylinder_end("Pis2T", (0.8, -0.5, 1.0), 0.6, 0.1, "Chrome"),
        plate])
    return obj("FrontLoader", pos=(0, 2.05, 1.0), children=[
        arm,
        cylinder_end("Pis1T", (0.8, -0.6, -0.6), 1.0, 0.16, "Steel"),
        obj("PlateMount", pos=(0, -0.5, 2.4), children=[cylinder_end("Pis2J", (0, 0, 0), 0.5, 0.08, "Chrome")])])


def rear_arm():
    """Swing base sliding across the rear, swing post, boom, dipper with its extending piece, bucket and thumb."""
    # The bucket opens toward the machine: pulled in along the ground it gathers what lies in front of it.
    bucket = obj("Bucket", pos=(0, 0, 0), children=[
        part("Back", (0, -0.5, -0.4), (1.3, 0.9, 0.08), "Steel"),
        part("Floor", (0, -0.95, -0.05), (1.3, 0.08, 0.78), "Steel"),
        part("SideL", (-0.65, -0.55, -0.05), (0.06, 0.8, 0.78), "Steel"),
        part("SideR", (0.65, -0.55, -0.05), (0.06, 0.8, 0.78), "Steel"),
        # A sloping lip in front of the floor: pulled along the ground it slides under what lies there.
        part("Lip", (0, -0.98, 0.5), (1.3, 0.04, 0.3), "Dark", rot=(15, 0, 0)),
        cylinder_end("Piston2C", (0, 0.15, 0.1), 0.4, 0.07, "Chrome")])
    extend = obj("Extend", children=[part("Slide", (0, -1.1, 0), (0.26, 1.6, 0.26), "Yellow", collider=False),
                                     obj("Tip", pos=(0, -2.0, 0), children=[bucket])])
    dipper = obj("Dipper", pos=(0, 0, -2.6), rot=(-40, 0, 0), children=[
        part("Beam", (0, -0.8, 0), (0.32, 1.8, 0.32), "Yellow", collider=False),
        obj("Thumb", pos=(0, -0.6, 0.25), comps=[comp("Ticks", target="RearArm/SwingBase/Swing/Boom/Dipper/Thumb",
                                                      KeyFOR="V", KeyAB=REAR_KEY, KeyBAK="C", speed=30,
                                                      minAngle=0, maxAngle=40, soundG="Hydraulics",
                                                      Pis1="RearArm/SwingBase/Swing/Boom/Dipper/ThumbCylA",
                                                      Pis2="RearArm/SwingBase/Swing/Boom/Dipper/Thumb/ThumbCylB")],
            children=[part("Claw", (0, -0.4, 0.1), (0.5, 0.7, 0.08), "Dark", collider=False),
                      cylinder_end("ThumbCylB", (0, -0.1, 0.1), 0.3, 0.06, "Chrome")]),
        cylinder_end("ThumbCylA", (0, 0.3, 0.3), 0.4, 0.1, "Steel"),
        cylinder_end("Piston1C", (0, 0.4, 0.2), 1.0, 0.12, "Steel"),
        extend])
    boom = obj("Boom", pos=(0, 0.3, -0.2), rot=(55, 0, 0), children=[
        part("Beam", (0, 0, -1.3), (0.4, 0.4, 2.7), "Yellow", collider=False),
        cylinder_end("Piston2B", (0, 0.35, -1.0), 0.6, 0.09, "Chrome"),
        cylinder_end("Piston1D", (0, 0.3, -2.0), 0.8, 0.13, "Steel"),
        dipper])
    swing = obj("Swing", children=[part("Post", (0, 0.2, -0.1), (0.6, 0.9, 0.5), "Dark", collider=False),
                                   cylinder_end("Piston1B", (0, -0.2, -0.2), 1.2, 0.16, "Steel"),
                                   boom])
    return obj("RearArm", pos=(0, 1.45, -2.45), children=[
        obj("SwingBase", children=[part("Carriage", (0, 0, 0), (1.0, 0.5, 0.3), "Dark", collider=False), swing]),
        part("Rail", (0, 0, 0.15), (2.2, 0.2, 0.15), "Steel", collider=False)])


def slide(path, key_for, key_bak, fwd, back, speed):
    return dict(target=path, KeyFOR=key_for, KeyAB=REAR_KEY, KeyBAK=key_bak, forwardPoint=list(fwd),
                rearPoint=list(back), speed=speed)


def turn(path, key_for, key_bak, speed, lo, hi, axis=0):
    return dict(target=path, KeyFOR=key_for, KeyAB=REAR_KEY, KeyBAK=key_bak, speed=speed, minAngle=lo, maxAngle=hi,
                myRotAxis=axis)


def sides(modifier, **keys):
    """Chords of a stick's sides: `modifier` with each side's key."""
    return {side.capitalize(): [modifier, key] for side, key in keys.items()}


def backhoe_controls():
    _prefix[:] = ["Controls"]
    H = "Hydraulics"
    B = (100, 60)
    col = lambda i: -204 + 100 * i  # bottom centre, between the steering wheel and the pedals
    up, down = 96, 34  # the two rows stay below the middle of a 20:9 screen
    return show_keys(canvas("Controls", order=1, children=drive_controls() + [
        # The knobs follow the keys of FrontArrow and RearArron that move the same parts (see backhoe()).
        stick("dozer", (0, 0), (140, 370), "ÖN KOL", keys=sides(FRONT_KEY, right="L", left="J", up="K", down="I")),
        stick("sagdozer", (1, 0), (-110, 355), "BOM / KEPÇE",
              keys=sides(REAR_KEY, right="L", left="J", up="I", down="K")),
        # Under the top banner when there is one: its top edge follows the top of the screen.
        stick("arkasagdozer", (1, 1), (-110, -75), "KOL / DÖN", size=146,
              keys=sides(REAR_KEY, right="N", left="M", up="O", down="U")),
        hold_button("RearLiftUp", "ARKA ▲", (0.5, 0), (col(0), up), H, "RearArron", "arkakaldirbuton", B),
        button("RearLiftDown", "ARKA ▼", (0.5, 0), (col(0), down), B, font=18,
               on_press=[call(H, "RearArron", "arkaindirbuton")], on_release=[call(H, "RearArron", "arkaindirdurbuton")]),
        hold_button("SwingLeft", "KAYDIR <", (0.5, 0), (col(1), up), H, "RearArron", "arkakepcesabirsol", B),
        hold_button("SwingRight", "KAYDIR >", (0.5, 0), (col(1), down), H, "RearArron", "arkakepcesabitsag", B),
        key_button("FrontLiftUp", "ÖN ▲", (0.5, 0), (col(2), up), FRONT_KEY, "G", B),
        key_button("FrontLiftDown", "ÖN ▼", (0.5, 0), (col(2), down), FRONT_KEY, "T", B),
        key_button("JawOpen", "ÇENE +", (0.5, 0), (col(3), up), FRONT_KEY, "O", B),
        key_button("JawClose", "ÇENE -", (0.5, 0), (col(3), down), FRONT_KEY, "U", B),
        hand_brake((col(4), down)),
        key_button("ThumbOpen", "PENSE +", (1, 0), (-265, 540), REAR_KEY, "V", B),
        key_button("ThumbClose", "PENSE -", (1, 0), (-265, 470), REAR_KEY, "C", B),
        key_button("ExtendOut", "UZAT", (1, 0), (-265, 400), REAR_KEY, "P", B),
        key_button("ExtendIn", "KISALT", (1, 0), (-265, 330), REAR_KEY, "Semicolon", B),
    ]), {"RearLiftUp": [REAR_KEY, "G"], "RearLiftDown": [REAR_KEY, "T"], "SwingLeft": [REAR_KEY, "Z"],
         "SwingRight": [REAR_KEY, "X"]})


def backhoe():
    spots = {"FL": ((-1.05, 0.75, 1.55), 0.5, 0.4), "FR": ((1.05, 0.75, 1.55), 0.5, 0.4),
             "BL": ((-1.1, 0.95, -1.2), 0.75, 0.55), "BR": ((1.1, 0.95, -1.2), 0.75, 0.55)}
    S = "RearArm/SwingBase"
    rear = comp("RearArron",
                targetA_L=slide("LegL", "T", "G", (-1.25, 0.35, -2.3), (-1.25, 1.0, -2.3), 0.5),
                targetB_R=slide("LegR", "Y", "H", (1.25, 0.35, -2.3), (1.25, 1.0, -2.3), 0.5),
                arrow0=slide(S, "Z", "X", (0.6, 0, 0), (-0.6, 0, 0), 0.4),
                Arrow1=turn(f"{S}/Swing/Boom/Dipper/Extend/Tip/Bucket", "L", "J", 35, -100, 35),
                Arrow2=turn(f"{S}/Swing/Boom", "I", "K", 14, -20, 70),
                Arrow3=turn(f"{S}/Swing/Boom/Dipper", "O", "U", 18, -80, 40),
                Arrow4=turn(f"{S}/Swing", "N", "M", 22, -75, 75, axis=1),
                arrow5=slide(f"{S}/Swing/Boom/Dipper/Extend", "P", "Semicolon", (0, -0.6, 0), (0, 0, 0), 0.4),
                Piston1B=f"{S}/Swing/Piston1B", Piston2B=f"{S}/Swing/Boom/Piston2B",
                Piston1D=f"{S}/Swing/Boom/Piston1D", Piston2D=f"{S}/Swing/Boom/Dipper/Piston1C",
                Piston1C=f"{S}/Swing/Boom/Dipper/Piston1C",
                Piston2C=f"{S}/Swing/Boom/Dipper/Extend/Tip/Bucket/Piston2C")
    front = comp("FrontArrow", KeyFOR1="I", KeyAB1=FRONT_KEY, KeyBAK1="K", KeyFOR2="L", KeyAB2=FRONT_KEY, KeyBAK2="J",
                 Det="FrontLoader/Arm/Det", arm="FrontLoader/Arm", plate="FrontLoader/Arm/Plate",
                 armRot=[0, 0, 0], plateRot=[0, 0, 0], DetRot=[0, 0, 0], DetSpeed=15, armSpeed=12, plateSpeed=30,
                 minArmAngle=-28, maxArmAngle=13, minDetAngle=-60, maxDetAngle=60, minPlateAngle=-45,
                 maxPlateAngle=50, Pis1T="FrontLoader/Pis1T", Pis2T="FrontLoader/Arm/Pis2T",
                 Pis1J="FrontLoader/Arm/Det/Pis1J", Pis2J="FrontLoader/PlateMount/Pis2J")
    lift = comp("FrontLift", targetL="LiftL", targetR="LiftR", KeyFOR_L="T", KeyAB_L=FRONT_KEY, KeyBAK_L="G",
                KeyFOR_R="T", KeyAB_R=FRONT_KEY, KeyBAK_R="G", forwardL=[-1.25, 0.3, 2.3], rearL=[-1.25, 0.9, 2.3],
                forwardR=[1.25, 0.3, 2.3], rearR=[1.25, 0.9, 2.3], speed=0.5, soundG="Hydraulics")
    root = obj("Backhoe", tag="Player", comps=[
        comp("Rigidbody", mass=7500, drag=0.05, angularDrag=0.5),
        comp("AudioSource", clip="synth:engine", loop=True, playOnAwake=False, volume=0.6),
    ], children=[
        part("Chassis", (0, 1.25, 0), (2.0, 0.7, 4.4), "Yellow"),
        part("Hood", (0, 1.95, 1.3), (1.3, 0.7, 1.6), "Yellow", collider=False),
        part("Cab", (0, 2.45, -0.6), (1.7, 1.7, 1.7), "Yellow", children=[
            part("Windscreen", (0, 0.2, 0.86), (1.5, 1.0, 0.04), "Glass", collider=False),
            part("RearWindow", (0, 0.2, -0.86), (1.5, 1.0, 0.04), "Glass", collider=False)]),
        obj("CenterOfMass", pos=(0, 0.8, 0)),
        obj("Drive", comps=[drive(["FL", "FR"], ["BL", "BR"], 0.75, 3500, 12000, 6000)]),
        obj("Hydraulics", comps=[comp("AudioSource", clip="synth:hydraulic", loop=True, playOnAwake=True, volume=0.4),
                                 front, rear, lift]),
        part("LegL", (-1.25, 1.0, -2.3), (0.3, 0.9, 0.3), "Dark"),
        part("LegR", (1.25, 1.0, -2.3), (0.3, 0.9, 0.3), "Dark"),
        part("LiftL", (-1.25, 0.9, 2.3), (0.25, 0.7, 0.25), "Dark"),
        part("LiftR", (1.25, 0.9, 2.3), (0.25, 0.7, 0.25), "Dark"),
        front_loader(),
        rear_arm(),
        *wheels(spots),
        backhoe_controls(),
    ])
    return {"assets": materials(), "object": root}


def loose_load():
    """A small loose load (a block of stone) that buckets scoop and beds tip out; goal zones count it."""
    return {"assets": [material("Stone", (0.55, 0.5, 0.44, 1))],
            "object": obj("Load", tag="Cargo", comps=[comp("Rigidbody", mass=30, angularDrag=0.4),
                                                      comp("BoxCollider", size=[0.5, 0.5, 0.5]),
                                                      mesh("box", (0.5, 0.5, 0.5), "Stone")])}


def files():
    return {"assets/prefabs/dump_truck.json": dump_truck(), "assets/prefabs/digger.json": digger(),
            "assets/prefabs/backhoe.json": backhoe(), "assets/prefabs/loose-load.json": loose_load()}
