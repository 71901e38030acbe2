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
        # At the right edge over the crane's hook readouts: clear of the shared top bar and both HUDs.
        panel("Window", (1, 0), (-124, 448), (220, 72), children=[
            button("CraneButton", "VİNÇ", (0.5, 0.5), (-54, 0), (100, 60),
                   on_click=[call(sw, "MenuSceneSym", "OnClick_Crane_Compact")], color=GREEN, font=18),
            button("TruckButton", "KAMYON", (0.5, 0.5), (54, 0), (100, 60),
                   on_click=[call(sw, "MenuSceneSym", "OnClick_Truck")], color=GREEN, font=18)])])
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


def orbit_camera(level, start, truck_name="Truck", crane_name="CraneTruck", yaw=120, pitch=38, distance=24):
    """The orbit camera round the active machine, looking at `start` until a machine is chosen. The
    default view is from the crane's left and a little ahead, so that the hook at its rest in front of
    the cab, the loads on the left and the zones behind are all in sight; dragging on the scene turns it."""
    machines = {"zelkCraneCompact": f"{level}/{crane_name}"}
    if truck_name:
        machines["ZelkTruck"] = f"{level}/{truck_name}"
    return [obj("StartView", pos=start), obj("Camera", tag="MainCamera", pos=(0, 8, -16), comps=[
        comp("Camera", fieldOfView=60, farClipPlane=600), comp("AudioListener"),
        comp("CameraZelk", startPositionCam=f"{level}/StartView", menuScript=f"{level}/Switcher",
             distance=distance, x=yaw, y=pitch, **machines)])]


TRIGGER_HEIGHT = 0.4  # a load counts once its bottom is this close to the ground: set down, not hanging


def arrow_marker(name, pos=None, active=None):
    """A glowing arrow pointing down, its tip at its object's origin."""
    return obj(name, pos=pos, active=active, children=[
        obj("Shaft", pos=(0, 0.9, 0), comps=[comp("MeshRenderer", mesh="box", size=[0.35, 1.4, 0.35],
                                                  sharedMaterials=["Marker"])]),
        obj("Tip", pos=(0, 0, 0), rot=(0, 45, 0), comps=[comp("MeshRenderer", mesh="box", size=[0.8, 0.5, 0.8],
                                                               sharedMaterials=["Marker"])])])


def goal(level, name, pos, size, kind="kargosistem1", count=1, pointer=False, controls=None, low=False):
    """A painted goal zone counting loads; `pointer` adds the arrow a `kargo` zone hides. `low` keeps
    its trigger a thin slab on the ground, so a crane load counts once set down and not while it hangs;
    without it the trigger fills `size` (a zone that counts a towed trailer's bed)."""
    f = dict(kargosayisi=count, finish=f"{UI}/CargoFinish")
    if kind != "kargo":
        f.update(controls or {})
    ground = pos[1] - size[1] / 2
    if low:
        pos, size = (pos[0], ground + TRIGGER_HEIGHT / 2, pos[2]), (size[0], TRIGGER_HEIGHT, size[2])
    kids = [obj("Paint", pos=(0, ground - pos[1] + 0.03, 0), comps=[
        comp("MeshRenderer", mesh="box", size=[size[0], 0.02, size[2]], sharedMaterials=["GoalZone"],
             castShadows=False)])]
    if pointer:
        f["oks"] = f"{level}/{name}/Pointer"
        kids.append(arrow_marker("Pointer", pos=(0, ground - pos[1] + 4.1, 0)))
    # The painted floor turns green while a crane load is inside.
    return trigger(name, pos, size, comps=[comp(kind, **f), comp("targetChangeColor", _rend=[f"{level}/{name}/Paint"])],
                   children=kids)


def guide(level, load_name, zone_path, name=None):
    """The marker over a load until it is lifted, then over its zone until it is set down there."""
    name = name or f"Guide{load_name}"
    return obj(name, comps=[comp("CraneGuide", load=f"{level}/{load_name}", zone=zone_path,
                                 arrow=f"{level}/{name}/Arrow", height=1.2)],
               children=[arrow_marker("Arrow")])


def crane_level(n, children, title, lines):
    L = f"Levels/Level{n}"
    return obj(f"Level{n}", active=False, children=[
        manager(L, f"{L}/Goal", parking=False), *children,
        level_ui(L, title, lines, parking=False)])


# --- The levels ---

# Level 4 is laid out on the circle the hook reaches with the boom raised 32 degrees (BOM ↑ held 4 s):
# 6.5 from the turntable, the hook's rope point 6 above the ground with the rope in, so the lamp waits
# until İP ↓ has paid out about 1.5 of rope and İP ↑ then lifts the crate clear.
def level4():
    L = "Levels/Level4"
    c, cpath = crane(L, ["Crate"])
    return crane_level(4, [
        crane_switcher(L), c, *orbit_camera(L, (0, 1, 0), truck_name=None),
        load(L, "Crate", (-6.5, 0.9, -2.0)),
        goal(L, "Goal", (0, 0.8, -8.5), (5, 1.6, 5), controls={"vinckontrol": f"{cpath}/{CANVAS}"}, low=True),
        guide(L, "Crate", f"{L}/Goal"),
    ], "İlk kaldırma", [
        "1. GÜÇ'e bas. AYAK AÇ'ı 2 saniye basılı tut.",
        "2. KANCA'ya bas. BOM ↑'yu 4 saniye basılı tut.",
        "3. ÇEVİR ↺'yu tut; kanca sarı okun üstünde bırak.",
        "4. İP ↓'yu tut; yeşil ışıkta bırak, BAĞLA'ya bas.",
        "5. İP ↑'yu tut: sandık kalkar (ip biterse BOM ↑).",
        "6. ÇEVİR ↺ ile mavi alana götür, İP ↓ ile yere indir.",
        "Ekranı sürükle: kamera döner. KAMERA: kancadan bak."])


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
        guide(L, "Crate", f"{L}/Trailer"),
    ], "Römorku yükle", [
        "1. VİNÇ'e bas. GÜÇ, AYAK AÇ (2 sn), KANCA, BOM ↑ (2 sn).",
        "2. ÇEVİR ↺ ile kancayı sarı okun üstüne getir.",
        "3. İP ↓: yeşil ışıkta BAĞLA. İP ↑ ile sandığı kaldır.",
        "4. ÇEVİR ↺ ile yarım tur: sandık römorkun üstünde.",
        "5. İP ↓ ile kasaya indir, BIRAK; İP ↑ ile kancayı al.",
        "6. KAMYON'a bas. S ile geri git, C ile römorku bağla.",
        "7. W ile yüklü römorku ileride mavi alana çek."])


def level6():
    L = "Levels/Level6"
    c, cpath = crane(L, ["CrateA", "CrateB"])
    two = dict(count=2, controls={"vinckontrol": f"{cpath}/{CANVAS}"}, low=True)
    return crane_level(6, [
        crane_switcher(L), c, *orbit_camera(L, (0, 1, 0), truck_name=None),
        load(L, "CrateA", (-7.4, 0.9, -1.9)),
        load(L, "CrateB", (5.06, 1.0, -7.06), kind="pallet"),
        goal(L, "Goal", (-5.1, 0.8, -7.1), (5, 1.6, 5), **two),
        goal(L, "GoalB", (7.15, 0.8, -2.0), (5, 1.6, 5), **two),
        guide(L, "CrateA", f"{L}/Goal"), guide(L, "CrateB", f"{L}/GoalB"),
    ], "İki yük, iki alan", [
        "Sandık arkadaki, palet sağdaki alana: iki teslimat.",
        "1. GÜÇ, AYAK AÇ (2 sn), KANCA, BOM ↑ (2 sn).",
        "2. ÇEVİR ↺ sandığa; İP ↓, yeşil ışıkta BAĞLA, İP ↑.",
        "3. ÇEVİR ↺ arkadaki alana; İP ↓ ile indir, BIRAK.",
        "4. Palet için yine ÇEVİR ↺: sarı ok yolu gösterir.",
        "Tuşlar: P, H, Ctrl + ←/→ çevir, X + ↓/↑ ip, G bağla."])


def level7():
    L = "Levels/Level7"
    c, cpath = crane(L, ["Sacks", "Crate"])
    return crane_level(7, [
        crane_switcher(L), c, *orbit_camera(L, (0, 1, 0), truck_name=None),
        load(L, "Sacks", (-7.4, 1.0, -1.9), kind="pallet", tag="kargo2"),
        load(L, "Crate", (7.15, 0.9, -2.0)),
        goal(L, "Goal", (0, 0.8, -8.9), (8, 1.6, 6), kind="kargo", count=2, pointer=True, low=True),
    ], "Ok işaretli alan", [
        "Önce çuval paleti (solda), sonra sandığı (sağda) getir.",
        "Sandık girince alan kapanır: sandığı en son getir!",
        "1. GÜÇ, AYAK AÇ (2 sn), KANCA, BOM ↑ (2 sn).",
        "2. ÇEVİR ↺ palete; İP ↓, BAĞLA, İP ↑; ÇEVİR ↺ alana.",
        "3. İP ↓, BIRAK. ÇEVİR ↺ sandığa; BAĞLA; ÇEVİR ↻ alana."])

