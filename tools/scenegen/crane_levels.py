"""Levels 4 to 7 of the game scene: the crane truck's levels.

The crane truck prefab carries its canvas, hook block and hook controls; a level places it, gives the
hook its switcher and lists its loads in the hook's attach and release buttons."""

from sg import button, call, canvas, comp, label, obj, override, panel, prefab, trigger
from site_parts import GREEN, UI, level_ui, manager, trailer, truck

CANVAS = "CraneCanvas"
HOOK = "Turntable/Hook"
ENGINE = dict(startEngine="synth:engine_start", stopEngine="synth:engine_stop", engine="synth:engine")


# --- Pieces of crane levels ---

def crane(level, loads, pos=(0, 1.2, 0), heading=0, active=True, name="CraneTruck"):
    """The crane truck; `active` False starts it switched off for the machine switcher."""
    path = f"{level}/{name}"
    ovs = [
        override(HOOK, "ZelkCompactHook", g1=f"{level}/Switcher", blockRay_Bool=active),
        override(f"{CANVAS}/HookControls/Bagla", "Button", onPress=[load_call(level, n, "bagla") for n in loads]),
        override(f"{CANVAS}/HookControls/Cikar", "Button", onPress=[load_call(level, n, "cikar") for n in loads]),
    ]
    if active:  # no switcher start sequence runs: its engine runs from the start
        ovs.append(override("EngineSound", "AudioSource", playOnAwake=True))
    else:
        ovs += [override(".", t, enabled=False) for t in ("ZelkCompactCar", "ZelkCompactCrane", "ZelkCompactSupport")]
        ovs.append(override(CANVAS, "Canvas", enabled=False))
    return prefab("prefabs/crane_truck.json", name, pos=pos, rot=(0, heading, 0), overrides=ovs), path


def load_call(level, name, op):
    return {"target": f"{level}/{name}", "component": "Cargo", "operation": op}


def load(level, name, pos, kind="crate", tag=None, heading=0, crane_name="CraneTruck"):
    """A load for the crane's hook; `tag` "kargo2" makes it the second load kind."""
    c = f"{level}/{crane_name}"
    return prefab(f"prefabs/cargo-{kind}.json", name, pos=pos, rot=(0, heading, 0), overrides=[
        override(".", "Cargo", scriptM2=f"{c}/{HOOK}", scriptM3=f"{level}/Switcher"),
    ] + ([override(".", tag=tag)] if tag else []))


def crane_switcher(level, crane_name="CraneTruck"):
    """A switcher holding only the crane: the crane is the active machine from the start."""
    c = f"{level}/{crane_name}"
    return obj("Switcher", comps=[comp("MenuSceneSym", scriptC1=c, scriptC2=c, scriptC4=c, scriptC5=f"{c}/{HOOK}",
                                       canvasCompact=f"{c}/{CANVAS}", **ENGINE)])


def switcher(level, truck_name="Truck", crane_name="CraneTruck"):
    """The switcher of a level with both machines, and its machine-selection window: both start off."""
    c, sw = f"{level}/{crane_name}", f"{level}/Switcher"
    win = f"{level}/Select/Window"
    select = canvas("Select", order=4, children=[
        # Top left, under the level's buttons: clear of the crane's dials and the truck's controls.
        panel("Window", (0, 1), (155, -140), (270, 96), children=[
            label("Caption", "MAKİNE", (0.5, 1), (0, -14), (200, 24), font=18),
            button("CraneButton", "VİNÇ", (0.5, 0.5), (-64, -8), (120, 52),
                   on_click=[call(sw, "MenuSceneSym", "OnClick_Crane_Compact")], color=GREEN),
            button("TruckButton", "KAMYON", (0.5, 0.5), (64, -8), (120, 52),
                   on_click=[call(sw, "MenuSceneSym", "OnClick_Truck")], color=GREEN)])])
    menu = canvas("Menu", order=7, enabled=False, children=[
        panel("InfoCrane", (0.5, 0.5), (-230, 0), (420, 120), children=[
            label("Text", "VİNÇ: ayaklar, bom, kanca", (0.5, 0.5), (0, 0), (400, 40), font=22)]),
        panel("InfoTruck", (0.5, 0.5), (230, 0), (420, 120), children=[
            label("Text", "KAMYON: sür, römorku bağla (C)", (0.5, 0.5), (0, 0), (400, 40), font=22)])])
    sw_obj = obj("Switcher", comps=[comp(
        "MenuSceneSym", onMenu="Tab", onMouse="M", infoKey="I", menuCanvas=f"{level}/Menu",
        scriptC1=c, scriptC2=c, scriptC4=c, scriptC5=f"{c}/{HOOK}", canvasCompact=f"{c}/{CANVAS}",
        scriptT1=f"{level}/{truck_name}", canvasTruck=f"{level}/{truck_name}/Controls",
        infoCraneCompact=f"{level}/Menu/InfoCrane", infoTruck=f"{level}/Menu/InfoTruck",
        window=win, craneCompact=f"{win}/CraneButton", truck=f"{win}/TruckButton", **ENGINE)])
    return [sw_obj, select, menu]


def orbit_camera(level, start, truck_name="Truck", crane_name="CraneTruck", yaw=-35):
    """The orbit camera round the active machine, looking at `start` until a machine is chosen."""
    machines = {"zelkCraneCompact": f"{level}/{crane_name}"}
    if truck_name:
        machines["ZelkTruck"] = f"{level}/{truck_name}"
    return [obj("StartView", pos=start), obj("Camera", tag="MainCamera", pos=(0, 8, -16), comps=[
        comp("Camera", fieldOfView=60, farClipPlane=600), comp("AudioListener"),
        comp("CameraZelk", startPositionCam=f"{level}/StartView", menuScript=f"{level}/Switcher",
             distance=26, x=yaw, y=26, **machines)])]


def goal(level, name, pos, size, kind="kargosistem1", count=1, pointer=False, controls=None):
    """A painted goal zone counting loads; `pointer` adds the arrow a `kargo` zone hides."""
    f = dict(kargosayisi=count, finish=f"{UI}/CargoFinish")
    if kind != "kargo":
        f.update(controls or {})
    kids = [obj("Paint", pos=(0, -size[1] / 2 + 0.03, 0), comps=[
        comp("MeshRenderer", mesh="box", size=[size[0], 0.02, size[2]], sharedMaterials=["GoalZone"],
             castShadows=False)])]
    if pointer:
        f["oks"] = f"{level}/{name}/Pointer"
        kids.append(obj("Pointer", pos=(0, size[1] / 2 + 2.5, 0), children=[
            obj("Shaft", pos=(0, 0.9, 0), comps=[comp("MeshRenderer", mesh="box", size=[0.35, 1.4, 0.35],
                                                      sharedMaterials=["Marker"])]),
            obj("Tip", pos=(0, 0, 0), rot=(0, 45, 0), comps=[comp("MeshRenderer", mesh="box", size=[0.8, 0.5, 0.8],
                                                                   sharedMaterials=["Marker"])])]))
    # The painted floor turns green while a crane load is inside.
    return trigger(name, pos, size, comps=[comp(kind, **f), comp("targetChangeColor", _rend=[f"{level}/{name}/Paint"])],
                   children=kids)


def crane_level(n, children, title, lines):
    L = f"Levels/Level{n}"
    return obj(f"Level{n}", active=False, children=[
        manager(L, f"{L}/Goal", parking=False), *children,
        level_ui(L, title, lines, parking=False)])


# --- The levels ---

def level4():
    L = "Levels/Level4"
    c, cpath = crane(L, ["Crate"])
    return crane_level(4, [
        crane_switcher(L), c, *orbit_camera(L, (0, 1, 0), truck_name=None),
        load(L, "Crate", (-7.4, 0.9, -1.9)),
        goal(L, "Goal", (0, 0.8, -9.2), (5, 1.6, 5), controls={"vinckontrol": f"{cpath}/{CANVAS}"}),
    ], "İlk kaldırma", ["POWER (P): vinci çalıştır. OPEN: ayakları aç.",
                        "HOOK (H): kancayı bırak. Sol joystick: bomu kaldır, çevir.",
                        "Tuşlarla: Ctrl + oklar (önce kabini kaldır: Alt + yukarı ok).",
                        "ROPE DN / UP (X + oklar): ip. ATTACH (G): sandığı bağla.",
                        "Sandığı mavi alana indir, RELEASE (G) ile bırak."])


def level5():
    L = "Levels/Level5"
    c, cpath = crane(L, ["Crate"], pos=(-7.15, 1.2, 0), active=False)
    t, tpath = truck(L, pos=(0, 0, 16.8), trailers=["Trailer"], enabled=False)  # mid-window of the coupling pushes
    t["overrides"].append(override(".", "Rigidbody", constraints=126))  # frozen until it is chosen
    zone = goal(L, "Goal", (0, 1.0, 87), (7, 2.0, 8), kind="kargodozer",
                controls={"arackontrol": f"{tpath}/Controls", "vinckontrol": f"{cpath}/{CANVAS}"})
    return crane_level(5, [
        *switcher(L), c, t, trailer(L, "Trailer", (0, 1.4, 3)), *orbit_camera(L, (-3, 1, 0)),
        load(L, "Crate", (-14.55, 0.9, -1.9)), zone,
    ], "Römorku yükle", ["VİNÇ: vinci seç, sandığı römorkun kasasına indir.",
                         "KAMYON: kamyona geç, geri git (S) ve bağla (C).",
                         "Yüklü römorku ileride mavi alana çek (W)."])


def level6():
    L = "Levels/Level6"
    c, cpath = crane(L, ["CrateA", "CrateB"])
    two = dict(count=2, controls={"vinckontrol": f"{cpath}/{CANVAS}"})
    return crane_level(6, [
        crane_switcher(L), c, *orbit_camera(L, (0, 1, 0), truck_name=None),
        load(L, "CrateA", (-7.4, 0.9, -1.9)),
        load(L, "CrateB", (5.06, 1.0, -7.06), kind="pallet"),
        goal(L, "Goal", (-5.1, 0.8, -7.1), (5, 1.6, 5), **two),
        goal(L, "GoalB", (7.15, 0.8, -2.0), (5, 1.6, 5), **two),
    ], "İki yük, iki alan", ["Sandığı arkadaki, paleti yandaki mavi alana bırak.",
                              "İki alan bir sayaç: iki teslimat görevi bitirir.",
                              "Bağla / bırak: ATTACH / RELEASE veya G.",
                              "Çevir: Ctrl + sol/sağ ok. İp: X + yukarı/aşağı ok."])


def level7():
    L = "Levels/Level7"
    c, cpath = crane(L, ["Sacks", "Crate"])
    return crane_level(7, [
        crane_switcher(L), c, *orbit_camera(L, (0, 1, 0), truck_name=None),
        load(L, "Sacks", (-7.4, 1.0, -1.9), kind="pallet", tag="kargo2"),
        load(L, "Crate", (7.15, 0.9, -2.0)),
        goal(L, "Goal", (0, 0.8, -8.9), (8, 1.6, 6), kind="kargo", count=2, pointer=True),
    ], "Ok işaretli alan", ["Önce çuval paletini, sonra sandığı oklu alana indir.",
                             "Sandık girince ok kaybolur ve alan kapanır:",
                             "sandığı en son getir!"])

