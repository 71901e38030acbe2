"""Writes the hook's and the loads' prefab files into assets/prefabs/:
hook-block.json (the hook block with its rope point and fall ends), hook-marker.json (the
ground marker), hook-controls.json (the hook's on-screen controls, placed under the crane
canvas), hook-camera.json (the boom-tip camera) and cargo-crate.json, cargo-pallet.json,
cargo-pipes.json (loads with four lifting points each).
`python3 tools/scenegen/make.py` writes them after a change here; the JSON files are kept in git.

Every load keeps its origin at the middle of its top face: the hook's ray measures the
distance to that face, and the load hangs from that point, so attaching does not jerk it."""
import sg
from sg import call, comp, obj, rect

HOOK = "/CraneTruck/Turntable/Hook"  # where the crane truck carries the hook block
BOOM_TIP = "/CraneTruck/Turntable/Boom/Arrow1/Arrow2/Arrow3/Arrow4/Head"
HOOK_KEYS = {"onHook": "H", "upHookKey": "UpArrow", "downHookKey": "DownArrow", "abHookKey": "X",
             "rotLeft": "LeftArrow", "rotRight": "RightArrow", "abKey": "X"}
CARGO_KEY = "G"
CAMERA_KEY = "V"


def mesh(kind, size, material, center=None):
    return sg.mesh(kind, size, material, shadows=None, center=center)


def material(name, color, shader="Standard"):
    return sg.material(name, color, shader=shader)


# --- The hook block ---------------------------------------------------------------------

def hook_block():
    """The block hangs from its joint anchor (2.39 above the origin at release, easing to 1.33);
    the rope point sits at the origin, just below the block's collider, so that the two
    downward rays start clear of the hook itself."""
    falls = [obj("Sheave%d" % (i + 1), [x, 1.1, z])
             for i, (x, z) in enumerate(((-0.1, 0.1), (0.1, 0.1), (0.1, -0.1), (-0.1, -0.1)))]
    fields = dict(HOOK_KEYS, speedHook=2.0, pointLineHook="PointLineHook", speedRot=400, speedRotCable=120,
                  blockRay_Bool=False, rigArrow=None, startPointHook=None, rotCable2=None, decalPoint=None,
                  connectedIm=None, g1=None, butonbahla=None, butonkess=None)
    return {
        "assets": [material("HookRed", [0.85, 0.1, 0.1, 1]), material("HookSteel", [0.7, 0.72, 0.75, 1])],
        "object": obj("Hook", comps=[
            comp("BoxCollider", size=[0.5, 1.0, 0.4], center=[0, 0.6, 0]),
            comp("ZelkCompactHook", **fields),
        ], children=[
            obj("Block", comps=[mesh("box", [0.5, 0.8, 0.4], "HookRed", [0, 0.7, 0])]),
            obj("Shank", comps=[mesh("cylinder", [0.1, 0.3, 0.1], "HookSteel", [0, 0.2, 0])]),
            obj("PointLineHook"),
            obj("Top", [0, 1.1, 0]),
        ] + falls),
    }


def hook_marker():
    """A flat red ring of a quad: its forward axis is turned into the ground, so its face looks up."""
    return {
        "assets": [material("MarkerRed", [1, 0.15, 0.1, 0.8], "Unlit")],
        "object": obj("HookMarker", active=False, comps=[mesh("quad", [0.8, 0.8, 1], "MarkerRed")]),
    }


# --- On-screen controls -----------------------------------------------------------------

def text(name, anchor, pos, size, value="", font=16, extra=None):
    comps = [rect(anchor, pos, size),
             comp("Text", text=value, fontSize=font, alignment="MiddleCenter", color=[1, 1, 1, 1])]
    return obj(name, comps=comps + (extra or []))


def button(name, pos, label, press=None, release=None, component="ZelkCompactHook", target=HOOK, **kw):
    b = {"onPress": [call(target, component, press)] if press else []}
    if release: b["onRelease"] = [call(target, component, release)]
    comps = [rect([1, 0], pos, [90, 56]), comp("Image", color=[1, 1, 1, 0.9607843]), comp("Button", **b)]
    return obj(name, comps=comps, children=[text("Label", [0.5, 0.5], [0, 0], [90, 56], label, 15)], **kw)


def hook_controls():
    """The hook's buttons at the lower right of the crane canvas. The attach and release
    buttons call `bagla` and `cikar` of the level's loads: a level lists its loads in their
    onPress calls. The attach button is shown only while a load is under the hook."""
    return {"object": obj("HookControls", comps=[rect([0, 0], [0, 0], [1280, 720])], children=[
        button("Sistemac", [-560, 60], "HOOK", "sistemac"),
        button("IpUzat", [-460, 60], "ROPE DN", "butonipuzat", "butonipuzatdur"),
        button("IpKisalt", [-460, 124], "ROPE UP", "butonipksalt", "butonipksaltdur"),
        button("YukSol", [-660, 60], "TURN L", "butonyuksol", "butonyuksoldur"),
        button("YukSag", [-660, 124], "TURN R", "butonyuksag", "butonyuksagdur"),
        button("Bagla", [-560, 124], "ATTACH", active=False),
        button("Cikar", [-560, 188], "RELEASE"),
        button("HookCamButton", [-660, 188], "HOOK CAM", "kancakamera", component="HookCamera",
               target="/HookCam"),
        obj("ConnectLamp", comps=[rect([1, 0], [-500, 230], [26, 26]),
                                  comp("Image", enabled=False, color=[0, 1, 0.007843138, 1])]),
        text("HookHeight", [1, 0], [-600, 230], [140, 30], "--", 20,
             [comp("HookHeight", hook=HOOK, heightText="HookHeight")]),
    ])}


def hook_camera():
    """Off until its key or button switches it on; draws over the main camera."""
    return {"object": obj("HookCam", comps=[
        comp("Camera", enabled=False, fieldOfView=55, depth=1, nearClipPlane=0.2),
        comp("HookCamera", hook=HOOK, boomTip=BOOM_TIP, hookView=".", cameraKey=CAMERA_KEY, tipDrop=0.4),
    ])}


# --- Loads ------------------------------------------------------------------------------

def cargo(name, size, mass, body_children, points, wood):
    """A load of `size` whose origin is the middle of its top face; lifting points at `points`."""
    sx, sy, sz = size
    return {
        "assets": [material("CargoBody", wood), material("RopeLine", [0.08, 0.08, 0.08, 1], "Unlit")],
        "object": obj(name, tag="Cargo", layer=12, comps=[
            comp("Rigidbody", mass=mass, drag=0.2, angularDrag=0.5),
            comp("BoxCollider", size=size, center=[0, -sy / 2, 0]),
            comp("Cargo", scriptM2=None, scriptM3=None, connectedKey=CARGO_KEY, matLine="RopeLine",
                 m_StartWidth=0.03, m_EndWidth=0.02,
                 **{"pointLine%d" % (i + 1): "Point%d" % (i + 1) for i in range(4)}),
        ], children=body_children + [obj("Point%d" % (i + 1), p) for i, p in enumerate(points)]),
    }


def corners(sx, sz, inset=0.08):
    x, z = sx / 2 - inset, sz / 2 - inset
    return [[-x, 0, z], [x, 0, z], [x, 0, -z], [-x, 0, -z]]


def load_model(node):
    """A node of the loads' model (tools/models/cargo.py)."""
    return comp("MeshRenderer", model="models/cargo.glb", node=node)


def crate():
    size = [1.2, 0.9, 1.2]
    body = [obj("Body", comps=[load_model("Crate")])]
    return cargo("Crate", size, 50, body, corners(1.2, 1.2), [0.62, 0.43, 0.22, 1])


def pallet():
    size = [1.2, 1.0, 1.0]
    body = [obj("Deck", comps=[load_model("Pallet")]), obj("Sacks", comps=[load_model("Sacks")])]
    return cargo("Pallet", size, 50, body, corners(1.2, 1.0), [0.55, 0.5, 0.42, 1])


def pipes():
    size = [0.9, 0.6, 4.0]
    body = [obj("Pipe%d" % i, [x, -y, 0], [90, 0, 0], comps=[load_model("Pipe")])
            for i, (x, y) in enumerate(((-0.3, 0.15), (0, 0.15), (0.3, 0.15), (-0.15, 0.45), (0.15, 0.45)))]
    return cargo("PipeBundle", size, 50, body, [[-0.35, 0, 1.6], [0.35, 0, 1.6], [0.35, 0, -1.6], [-0.35, 0, -1.6]],
                 [0.3, 0.32, 0.36, 1])


def files():
    return {"assets/prefabs/" + name: data for name, data in (
        ("hook-block.json", hook_block()), ("hook-marker.json", hook_marker()),
        ("hook-controls.json", hook_controls()), ("hook-camera.json", hook_camera()),
        ("cargo-crate.json", crate()), ("cargo-pallet.json", pallet()), ("cargo-pipes.json", pipes()))}
