"""The hydraulic machines' levels: tipping a dump truck's load into a goal zone, moving loose loads with
the backhoe loader's front bucket, and digging with its rear arm into a dump truck that then drives to a
zone. levels.py puts them in order; each builder finds its own level id there."""

from sg import button, call, canvas, comp, label, mesh, obj, override, panel, prefab
from site_parts import GREEN, chase_camera, level_ui, manager
from crane_levels import goal


def root_of(builder):
    """The level root's path, from the builder's place in the list of levels."""
    import levels
    return f"Levels/Level{[lv.build for lv in levels.LEVELS].index(builder)}"


def loads(prefix, spots):
    return [prefab("prefabs/loose-load.json", f"{prefix}{i}", pos=p) for i, p in enumerate(spots)]


def bed_loads(truck_pos, prefix="Load", rows=(-2.3, -1.5)):
    """Six loads lying on the floor of a dump truck's bed placed at `truck_pos` (heading 0)."""
    x0, y0, z0 = truck_pos
    return loads(prefix, [(x0 + x, y0 + 1.85, z0 + z) for z in rows for x in (-0.55, 0.0, 0.55)])


def dump_truck(name="DumpTruck", pos=(0, 0, 0), heading=0, active=True):
    ovs = [] if active else [override("Drive", active=False), override("Controls", active=False)]
    return prefab("prefabs/dump_truck.json", name, pos=pos, rot=(0, heading, 0), overrides=ovs)


def backhoe(name="Backhoe", pos=(0, 0, 0), heading=0, active=True):
    ovs = [] if active else [override("Drive", active=False), override("Controls", active=False)]
    return prefab("prefabs/backhoe.json", name, pos=pos, rot=(0, heading, 0), overrides=ovs)


def camera(level, name, target, active=True):
    cam = chase_camera(level, target)
    cam["name"] = name
    if not active:
        cam["active"] = False
    return cam


def orbit_camera(level, name, target, yaw, pitch=22, distance=15, active=True):
    """A camera turning round `target`: the pointer (or a finger off the controls) turns it, the wheel zooms."""
    return obj(name, tag="MainCamera", pos=(0, 8, -14), active=None if active else False, comps=[
        comp("Camera", fieldOfView=60, farClipPlane=600), comp("AudioListener"),
        comp("CameraOrbitEx", target_Car=f"{level}/{target}", distance=distance, x=yaw, y=pitch, yMinLi=5, yMaxLi=80)])


# --- The levels ---

def dump_level():
    L = root_of(dump_level)
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Goal", controls=f"{L}/DumpTruck/Controls", parking=False),
        dump_truck(), camera(L, "Camera", "DumpTruck"),
        *bed_loads((0, 0, 0)),
        goal(L, "Goal", (0, 0.4, 7), (8, 0.8, 9), count=4),
        # The machine that loaded the truck, resting beside the road.
        prefab("prefabs/digger.json", "Digger", pos=(-10, 0, 15), rot=(0, 120, 0),
               overrides=[override("DiggerControls", active=False)]),
        level_ui(L, "Damperi boşalt", [
            "İleri: GAZ pedalı veya W. Bırakınca kamyon kendi durur.",
            "Kasanın arkası mavi alana gelince pedalı bırak.",
            "KASA ▲ düğmesini basılı tut: kasa kalkar, yükler dökülür.",
            "Mavi alana 4 yük düşünce görev biter."], parking=False),
    ])


def loader_level():
    L = root_of(loader_level)
    spots = [(x, 0.3, z) for z in (8.0, 8.7) for x in (-0.8, 0.0, 0.8)]
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Goal", controls=f"{L}/Backhoe/Controls", parking=False),
        backhoe(), orbit_camera(L, "Camera", "Backhoe", yaw=140),
        *loads("Stone", spots),
        goal(L, "Goal", (0, 0.6, 19), (6, 1.2, 5), count=3),
        level_ui(L, "Kepçeyle taşı", [
            "Ön kolu indir: ÖN KOL çubuğunu aşağı it (veya Ctrl + K).",
            "Kova yere değince GAZ ile taşlara doğru sür ve önüne kat.",
            "Kovanın önündeki taşları mavi alana kadar it.",
            "Mavi alana 3 taş girince görev biter."], parking=False),
    ])


def clods(prefix, spots):
    """Round clods of soil (tag "Cargo"): they roll in over a bucket's lip where a block would be pushed."""
    return [obj(f"{prefix}{i}", pos=p, tag="Cargo", comps=[
        comp("Rigidbody", mass=25, angularDrag=2.0), comp("SphereCollider", radius=0.27),
        mesh("sphere", (0.54, 0.54, 0.54), "Crate")]) for i, p in enumerate(spots)]


def dig_level():
    L = root_of(dig_level)
    pick = lambda show, hide: [call(f"{L}/{p}", "GameObject", "SetActive", boolArgument=True) for p in show] + \
        [call(f"{L}/{p}", "GameObject", "SetActive", boolArgument=False) for p in hide]
    backhoe_parts = ["Backhoe/Drive", "Backhoe/Controls", "BackhoeCamera"]
    truck_parts = ["DumpTruck/Drive", "DumpTruck/Controls", "TruckCamera"]
    select = canvas("Select", order=4, children=[
        panel("Window", (0, 1), (155, -150), (270, 96), children=[
            label("Caption", "MAKİNE", (0.5, 1), (0, -14), (200, 24), font=18),
            button("BackhoeButton", "KEPÇE", (0.5, 0.5), (-64, -8), (120, 60),
                   on_click=pick(backhoe_parts, truck_parts), color=GREEN, font=18),
            button("TruckButton", "KAMYON", (0.5, 0.5), (64, -8), (120, 60),
                   on_click=pick(truck_parts, backhoe_parts), font=18)])])
    pile = [(x, 0.3, z) for z in (-4.6, -5.2) for x in (-0.3, 0.3)]
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Goal", controls=f"{L}/DumpTruck/Controls", parking=False),
        backhoe(), dump_truck(pos=(3.2, 0, -3.05), active=False),
        orbit_camera(L, "BackhoeCamera", "Backhoe", yaw=330, pitch=18, distance=14),
        camera(L, "TruckCamera", "DumpTruck", active=False),
        *clods("Soil", pile),
        goal(L, "Goal", (3.2, 1.6, 12), (7, 3.2, 9), count=2),
        select,
        level_ui(L, "Kaz ve doldur", [
            "Arka kol: BOM / KEPÇE ve KOL / DÖN çubukları.",
            "Arkadaki toprağı kepçeyle al, yandaki kamyonun kasasına bırak.",
            "Kasada 2 topak olunca KAMYON düğmesiyle kamyona geç.",
            "Kamyonu mavi alana sür: kasadaki topaklar sayılır."], parking=False),
    ])
