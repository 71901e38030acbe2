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
             "rotLeft": "RightArrow", "rotRight": "LeftArrow", "abKey": "X"}  # X + → turns the load clockwise, like Ctrl + → the crane
CARGO_KEY = "G"
CAMERA_KEY = "V"


def mesh(kind, size, material, center=None):
    return sg.mesh(kind, size, material, shadows=None, center=center)


def material(name, color, shader="Standard"):
    return sg.material(name, color, shader=shader)


# --- The hook block ---------------------------------------------------------------------

ROPE_POINT_Y = 0.3  # the rope point sits inside the block's collider, 0.2 above its bottom


def hook_block():
    """The block hangs from its joint anchor (2.39 above the origin at release, easing to 1.33).
    The rope point, where both downward rays start, is inside the block's collider just above its
    bottom: resting on a load, the hook still sees it 0.2 below, so ATTACH stays. The hook is on
    layer 8 with the loads it carries, so the ground-marker ray looks past it."""
    falls = [obj("Sheave%d" % (i + 1), [x, 1.1, z])
             for i, (x, z) in enumerate(((-0.1, 0.1), (0.1, 0.1), (0.1, -0.1), (-0.1, -0.1)))]
    fields = dict(HOOK_KEYS, speedHook=2.0, pointLineHook="PointLineHook", speedRot=400, speedRotCable=120,
                  blockRay_Bool=False, rigArrow=None, startPointHook=None, rotCable2=None, decalPoint=None,
                  connectedIm=None, g1=None, butonbahla=None, butonkess=None)
    return {
        "assets": [material("HookRed", [0.85, 0.1, 0.1, 1]), material("HookSteel", [0.7, 0.72, 0.75, 1])],
        "object": obj("Hook", layer=8, comps=[
            comp("BoxCollider", size=[0.5, 1.0, 0.4], center=[0, 0.6, 0]),
            comp("ZelkCompactHook", **fields),
        ], children=[
            obj("Block", comps=[comp("MeshRenderer", model="models/crane.glb", node="HookBlock")]),
            obj("Shank", comps=[comp("MeshRenderer", model="models/crane.glb", node="Hook")]),
            obj("PointLineHook", [0, ROPE_POINT_Y, 0]),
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
    comps = [rect([1, 0], pos, [96, 60]), comp("Image", color=[1, 1, 1, 0.9607843], cornerRadius=10),
             comp("Button", **b)]
    label_text = comp("Text", text=label, fontSize=16, alignment="MiddleCenter", color=[0.1, 0.1, 0.12, 1], bold=True)
    return obj(name, comps=comps, children=[obj("Label", comps=[sg.fill(), label_text])], **kw)


# Two columns at the screen's lower right: centres this far from the right edge; the rows' heights.
NEAR, FAR = -62, -166
ROWS = [46, 112, 178, 244]


def hook_controls():
    """The hook's buttons at the lower right of the crane canvas, in rows from the bottom: rope,
    attach and release, turning the load, the hook itself and its camera; over them the lamp and
    the hook's height. The attach and release buttons call `bagla` and `cikar` of the level's
    loads: a level lists its loads in their onPress calls. ATTACH shows only while a load is
    under the hook."""
    return {"object": sg.show_keys(obj("HookControls", comps=[sg.fill()], children=[
        button("IpUzat", [FAR, ROWS[0]], "İP ↓", "butonipuzat", "butonipuzatdur"),
        button("IpKisalt", [NEAR, ROWS[0]], "İP ↑", "butonipksalt", "butonipksaltdur"),
        button("Bagla", [FAR, ROWS[1]], "BAĞLA", active=False),
        button("Cikar", [NEAR, ROWS[1]], "BIRAK"),
        button("YukSol", [FAR, ROWS[2]], "YÜK ↻", "butonyuksol", "butonyuksoldur"),
        button("YukSag", [NEAR, ROWS[2]], "YÜK ↺", "butonyuksag", "butonyuksagdur"),
        button("Sistemac", [FAR, ROWS[3]], "KANCA", "sistemac"),
        button("HookCamButton", [NEAR, ROWS[3]], "KAMERA", "kancakamera", component="HookCamera", target="/HookCam"),
        obj("Readout", comps=[rect([1, 0], [-114, 304], [200, 40]),
                              comp("Image", color=[0.08, 0.09, 0.11, 0.78], cornerRadius=8)], children=[
            obj("Caption", comps=[rect([0, 0.5], [36, 0], [62, 24]),
                                  comp("Text", text="KANCA", fontSize=12, alignment="MiddleCenter",
                                       color=[1, 1, 1, 0.9], bold=True)])]),
        obj("ConnectLamp", comps=[rect([1, 0], [-30, 304], [24, 24]),
                                  comp("Image", enabled=False, color=[0, 1, 0.007843138, 1], cornerRadius=12)]),
        text("HookHeight", [1, 0], [-96, 304], [80, 30], "--", 20,
             [comp("HookHeight", hook=HOOK, heightText="HookHeight", bottomOffset=ROPE_POINT_Y - 0.1)]),
    ]), HOOK_BUTTON_KEYS)}


# The keys each hook button stands for: it shows held while they are.
HOOK_BUTTON_KEYS = {"IpUzat": ["X", "DownArrow"], "IpKisalt": ["X", "UpArrow"], "Bagla": ["G"], "Cikar": ["G"],
                    "YukSol": ["X", "RightArrow"], "YukSag": ["X", "LeftArrow"], "Sistemac": ["H"], "HookCamButton": ["V"]}


def hook_camera():
    """Off until its key or button switches it on. Tagged as a main camera with the higher depth, it is
    the view while it is on."""
    return {"object": obj("HookCam", tag="MainCamera", comps=[
        comp("Camera", enabled=False, fieldOfView=70, depth=1, nearClipPlane=0.2),
        comp("HookCamera", hook=HOOK, boomTip=BOOM_TIP, hookView=".", cameraKey=CAMERA_KEY, tipDrop=0.4,
             lookBelow=3.0),
    ])}


# --- Loads ------------------------------------------------------------------------------

def cargo(name, size, mass, body_children, points, wood):
    """A load of `size` whose origin is the middle of its top face; lifting points at `points`."""
    sx, sy, sz = size
    return {
        "assets": [material("CargoBody", wood), material("RopeLine", [0.08, 0.08, 0.08, 1], "Unlit")],
        "object": obj(name, tag="Cargo", layer=12, comps=[
            comp("Rigidbody", mass=mass, drag=0.2, angularDrag=3),  # a load let go of stops turning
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
