"""Pieces of the game scene "dozer": the site, the shared results interface, and the parts levels are
made of (level manager, finish zones, machines, cameras, hint panels)."""

import sg
from sg import (box, button, call, canvas, comp, label, material, obj, override, panel, prefab, rect, trigger,
                write)

UI = "UI"
GREEN = (0.28235295, 1, 0.29803923, 0.9607843)
WHITE = (1, 1, 1, 0.9607843)
AMBER = (1, 0.7254902, 0, 1)


# --- The site around every level ---

def site():
    def tex(name, scale, normal=None, **more):
        f = {"mainTexture": f"textures/{name}.png", "mainTextureScale": list(scale)}
        if normal:
            f["normalMap"] = f"textures/{name}_n.png"
        f.update(more)
        return f

    mats = [material("Ground", (1, 1, 1, 1), **tex("grass", (30, 30), smoothness=0.05)),
            material("Yard", (1, 1, 1, 1), **tex("dirt", (20, 55), normal=True, smoothness=0.1)),
            material("Gravel", (1, 1, 1, 1), **tex("gravel", (6, 8), normal=True, smoothness=0.1)),
            material("Asphalt", (1, 1, 1, 1), **tex("road", (1, 24), smoothness=0.2)),
            material("CrossAsphalt", (1, 1, 1, 1), **tex("asphalt", (27, 1.5), smoothness=0.2)),
            material("Line", (0.95, 0.95, 0.9, 1)), material("Fence", (0.85, 0.7, 0.15, 1)),
            material("Concrete", (1, 1, 1, 1), **tex("concrete", (3, 2), normal=True, smoothness=0.1)),
            material("Brick", (0.62, 0.32, 0.22, 1)),
            material("Glass", (0.45, 0.6, 0.75, 1)), material("Steel", (0.35, 0.38, 0.42, 1)),
            material("Cone", (1.0, 0.42, 0.05, 1)), material("Zone", (1, 1, 1, 1)),
            material("GoalZone", (0.2, 0.45, 1.0, 0.7)), material("CarBody", (0.15, 0.35, 0.75, 1)),
            material("Crate", (0.80, 0.55, 0.25, 1)), material("Rock", (0.48, 0.42, 0.36, 1)), material("Pipe", (0.55, 0.6, 0.65, 1)),
            material("Marker", (1, 0.85, 0.1, 1), emissionColor=[1, 0.7, 0.0, 1], keywords=["_EMISSION"])]
    children = [
        # Grass in four strips round the yard, so that no pixel of ground is drawn twice.
        obj("Ground", comps=[comp("GroundCollider")], children=[
            obj(name, pos=pos, comps=[comp("MeshRenderer", mesh="plane", size=list(size), sharedMaterials=["Ground"],
                                           castShadows=False)])
            for name, pos, size in (("North", (0, 0, 235), (400, 1, 130)), ("South", (0, 0, -125), (400, 1, 150)),
                                    ("West", (-120, 0, 60), (160, 1, 220)), ("East", (120, 0, 60), (160, 1, 220)))]),
        # The yard inside the fences is worked dirt; grass outside.
        obj("Yard", pos=(0, 0.004, 60), comps=[comp("MeshRenderer", mesh="plane", size=[80, 1, 220],
                                                    sharedMaterials=["Yard"], castShadows=False)]),
        obj("GravelBed", pos=(24, 0.007, 60), comps=[comp("MeshRenderer", mesh="plane", size=[18, 1, 24],
                                                          sharedMaterials=["Gravel"], castShadows=False)]),
        obj("Road", pos=(0, 0.01, 60), comps=[comp("MeshRenderer", mesh="box", size=[9, 0.02, 220],
                                                   sharedMaterials=["Asphalt"], castShadows=False)]),
        obj("CrossRoad", pos=(0, 0.012, 60), comps=[comp("MeshRenderer", mesh="box", size=[80, 0.02, 9],
                                                         sharedMaterials=["CrossAsphalt"], castShadows=False)]),
    ]
    for i, z in enumerate(range(-40, 170, 8)):
        children.append(obj(f"Dash{i}", pos=(0, 0.025, z), comps=[comp("MeshRenderer", mesh="box", size=[0.2, 0.01, 3],
                                                                      sharedMaterials=["Line"], castShadows=False)]))
    # Fences all round the yard stop every vehicle: one collider per side, mesh fence panels to see.
    for side, pos, size, along in (("West", (-40, 0.9, 60), (0.15, 1.8, 220), "z"),
                                   ("East", (40, 0.9, 60), (0.15, 1.8, 220), "z"),
                                   ("South", (0, 0.9, -50), (80, 1.8, 0.15), "x"),
                                   ("North", (0, 0.9, 170), (80, 1.8, 0.15), "x")):
        length = size[2] if along == "z" else size[0]
        count = int(round(length / 3.5))
        panels = []
        for i in range(count):
            t = -length / 2 + 3.5 * (i + 0.5)
            at = (0, -0.9, t) if along == "z" else (t, -0.9, 0)
            panels.append(obj(f"Panel{i}", pos=at, rot=(0, 90, 0) if along == "z" else None,
                              comps=[site_model("FencePanel")]))
        children.append(obj(f"Fence{side}", pos=pos, comps=[comp("BoxCollider", size=list(size))], children=panels))
    # Site buildings: offices, a warehouse, a half-built block with columns.
    children += [
        obj("Office", pos=(-24, 3, 10), comps=[site_model("Office", (0, -3, 0)), comp("BoxCollider", size=[12, 6, 8])]),
        obj("Warehouse", pos=(26, 4, 30), comps=[site_model("Warehouse", (0, -4, 0)),
                                                  comp("BoxCollider", size=[12, 8, 20])]),
        obj("Store", pos=(-26, 2.5, 50), comps=[site_model("Store", (0, -2.5, 0)), comp("BoxCollider", size=[10, 5, 10])]),
        # A curb-high slab: a truck drives up onto it instead of sticking on its edge.
        box("SlabLow", (24, 0.08, 90), (16, 0.16, 16), "Concrete"),
        box("SlabHigh", (24, 6.3, 90), (16, 0.4, 16), "Concrete"),
    ]
    for i, (x, z) in enumerate([(17, 83), (31, 83), (17, 97), (31, 97)]):
        children.append(box(f"Column{i}", (x, 3.3, z), (0.6, 5.6, 0.6), "Concrete"))
    for i, z in enumerate(range(-20, 150, 30)):
        children.append(obj(f"LampPost{i}", pos=(-6, 0, z), children=[
            obj("Pole", pos=(0, 3, 0), comps=[site_model("LampPost", (0, -3, 0)), comp("BoxCollider", size=[0.3, 6, 0.3])]),
            obj("Lamp", pos=(0.8, 6, 0), comps=[comp("Light", type="Point", intensity=0.6, range=14,
                                                      color=[1, 0.9, 0.7, 1])])]))
    children.append(obj("Props", children=site_props()))
    return mats, obj("Site", children=children)


def site_model(node, center=None):
    """A node of the site's model (tools/models/site.py), drawn about its base."""
    f = {"model": "models/site.glb", "node": node}
    if center:
        f["center"] = list(center)
    return comp("MeshRenderer", **f)


def site_props():
    """What makes the yard a site: containers and cabins (solid), a tower crane over the half-built block,
    scaffolding, gravel piles on the gravel bed, barriers and a sign at the south gate, pines outside."""
    def solid(name, node, pos, size, heading=0):
        return obj(name, pos=pos, rot=(0, heading, 0), comps=[
            site_model(node), comp("BoxCollider", size=list(size), center=[0, size[1] / 2, 0])])

    props = [
        solid("ContainerA", "Container", (-30, 0, -30), (2.4, 2.6, 6.0)),
        solid("ContainerB", "Container", (-26.5, 0, -30), (2.4, 2.6, 6.0)),
        solid("ContainerC", "Container", (-28.2, 2.6, -30), (2.4, 2.6, 6.0), heading=3),
        solid("ContainerD", "Container", (30, 0, 130), (2.4, 2.6, 6.0), heading=90),
        solid("CabinA", "SiteCabin", (-20, 0, -12), (6.0, 2.9, 2.5), heading=90),
        solid("CabinB", "SiteCabin", (-20, 0, -20), (6.0, 2.9, 2.5), heading=90),
        solid("CabinC", "SiteCabin", (-20, 2.9, -16), (6.0, 2.9, 2.5), heading=90),
        solid("TowerCrane", "TowerCrane", (12, 0, 104), (4, 31, 4), heading=-120),
        obj("Scaffolding", pos=(24, 0, 80.4), rot=(0, 180, 0), comps=[site_model("Scaffolding")]),
        solid("GravelPileA", "GravelPile", (21, 0, 56), (4, 1.2, 4)),
        solid("GravelPileB", "GravelPile", (27, 0, 64), (4, 1.2, 4), heading=140),
        obj("Sign", pos=(7.5, 0, -45), rot=(0, 180, 0), comps=[site_model("Sign")]),
    ]
    for i, x in enumerate((-12, -10, 10, 12)):
        props.append(solid(f"Barrier{i}", "Barrier", (x, 0, -46), (2.0, 1.0, 0.6)))
    n = 0
    for side in (-1, 1):
        for k, z in enumerate(range(-45, 170, 14)):
            x = side * (47 + (k * 7) % 9)
            props.append(obj(f"Tree{n}", pos=(x, 0, z + (k * 5) % 6), rot=(0, k * 37 % 360, 0),
                             comps=[site_model("Tree", None)]))
            n += 1
    return props


# --- The shared interface: timers, countdown, results panels ---

# A result panel's way back to the menu shows an interstitial on the way (none once the ads are removed).
TO_MENU = [call("Ads", "AdsGate", "ShowInterstitialAd"), call(UI, "Success", "giris")]


def success_buttons(next_call):
    return [
        button("Next", "DEVAM", (0.5, 0), (200, 60), (220, 74), on_click=[next_call], color=GREEN),
        button("Retry", "TEKRAR", (0.5, 0), (-20, 60), (200, 74), on_click=[call(UI, "Success", "Retry")]),
        button("Menu", "MENÜ", (0.5, 0), (-230, 60), (180, 74), on_click=TO_MENU),
    ]


def result_panel(main, time=None):
    """Marks a result panel; `main` is the button Enter clicks, `time` the line that shows the time taken."""
    f = dict(mainButton=main, result=True)
    if time:
        f["timeText"] = time
    return comp("HudPanel", **f)


STAR_ON, STAR_OFF = (1, 0.76, 0.05, 1), (0.42, 0.43, 0.46, 1)


def finish_panel(level):
    """The finish menu of a parking level: the stars won over three empty ones, the coins, the times; NEXT goes
    on through the level manager."""
    xs = [-90, 0, 90]
    slots = [sg.star(f"Slot{i + 1}", (x, -130), 72, STAR_OFF, anchor=(0.5, 1)) for i, x in enumerate(xs)]
    stars = [obj(f"Star{n}", active=False, comps=[sg.fill()], children=[
        sg.star(f"S{i}", (xs[i], -130), 72, STAR_ON, anchor=(0.5, 1)) for i in range(n)]) for n in (1, 2, 3)]
    return panel("Finish", (0.5, 0.5), (0, 0), (760, 480), active=False,
                 comps=[result_panel(f"{level}/LevelUI/Finish/Next")], children=[
        label("Title", "BÖLÜM TAMAMLANDI", (0.5, 1), (0, -50), (700, 60), font=40, bold=True, color=GREEN),
        obj("Slots", comps=[sg.fill()], children=slots),
        *stars,
        label("RewardCaption", "KAZANILAN PARA", (0.5, 0.5), (-70, 0), (260, 40), font=22, align="MiddleRight",
              color=(0.75, 0.76, 0.8, 1)),
        label("Reward", "", (0.5, 0.5), (170, 0), (200, 44), font=30, bold=True, color=AMBER, align="MiddleLeft"),
        label("CurrentTime", "", (0.5, 0.5), (0, -46), (680, 36), font=24),
        label("BestTime", "", (0.5, 0.5), (0, -84), (680, 36), font=20, color=(0.75, 0.76, 0.8, 1)),
        *success_buttons(call(f"{level}/Manager", "ParkingManager", "levelbasarili")),
    ])


def shared_ui():
    cargo_finish = panel("CargoFinish", (0.5, 0.5), (0, 0), (760, 380), active=False,
                         comps=[result_panel(f"{UI}/CargoFinish/Next", time=f"{UI}/CargoFinish/Time")], children=[
        label("Title", "KARGO TESLİM EDİLDİ", (0.5, 1), (0, -60), (700, 60), font=40, bold=True, color=GREEN),
        label("Text", "Bütün yükler hedefte.", (0.5, 0.5), (0, 30), (600, 44), font=26),
        label("Time", "", (0.5, 0.5), (0, -16), (600, 36), font=24),
        *success_buttons(call(UI, "Success", "Continue")),
    ])
    failed = panel("Failed", (0.5, 0.5), (0, 0), (760, 360), active=False,
                   comps=[result_panel(f"{UI}/Failed/Retry", time=f"{UI}/Failed/Time")], children=[
        label("Title", "BAŞARISIZ", (0.5, 1), (0, -60), (640, 60), font=42, bold=True, color=(1, 0.35, 0.3, 1)),
        label("Reason", "Tekrar dene!", (0.5, 0.5), (0, 30), (720, 44), font=24),
        label("Time", "", (0.5, 0.5), (0, -14), (600, 36), font=22, color=(0.75, 0.76, 0.8, 1)),
        button("Retry", "TEKRAR", (0.5, 0), (90, 60), (220, 74), on_click=[call(UI, "Success", "Retry")], color=GREEN),
        button("Menu", "MENÜ", (0.5, 0), (-150, 60), (200, 74), on_click=TO_MENU),
    ])
    # The shared top bar (docs/hud-layout.md): pause and help top left, the level's clock, the time left and
    # the parking hold at the top centre; the machines keep the top right and the bottom corners.
    hud = [
        panel("Clock", (0.5, 1), (-130, -40), (240, 56), children=[
            label("Caption", "SÜRE", (0, 0.5), (40, 0), (64, 40), font=18),
            label("Text", "00 : 00 : 00", (1, 0.5), (-80, 0), (150, 40), font=22)]),
        panel("TimeDown", (0.5, 1), (130, -40), (240, 56), active=False, children=[
            label("Caption", "KALAN", (0, 0.5), (44, 0), (72, 40), font=18, color=AMBER),
            label("Text", "01:30", (1, 0.5), (-70, 0), (120, 44), font=30, bold=True)]),
        # The 4-second hold in the finish zone: the seconds left and a bar that fills.
        panel("Countdown", (0.5, 1), (0, -108), (300, 60), active=False,
              comps=[comp("ParkingHold", fill=f"{UI}/Countdown/Bar/Fill", fullWidth=280)], children=[
            label("Caption", "PARK: BEKLE", (0, 0.5), (100, 5), (180, 36), font=20),
            label("Digits", "3", (1, 0.5), (-50, 5), (80, 40), font=32, bold=True, color=GREEN),
            obj("Bar", comps=[rect((0.5, 0), (0, 10), (280, 8)), comp("Image", color=[0.3, 0.3, 0.33, 1], cornerRadius=4)],
                children=[obj("Fill", comps=[rect((0, 0.5), (0, 0), (0, 8), pivot=(0, 0.5)),
                                             comp("Image", color=list(GREEN), cornerRadius=4)])])]),
        button("PauseButton", "II", (0, 1), (48, -40), (64, 56), on_click=[call(UI, "HudPanels", "Pause")]),
        button("HelpButton", "?", (0, 1), (120, -40), (64, 56), on_click=[call(UI, "Success", "ActiveHelper")]),
    ]
    pause = panel("Pause", (0.5, 0.5), (0, 0), (520, 510), active=False,
                  comps=[comp("HudPanel", mainButton=f"{UI}/Pause/Resume", order=10)], children=[
        label("Title", "DURAKLATILDI", (0.5, 1), (0, -50), (480, 56), font=36, bold=True, color=AMBER),
        button("Resume", "DEVAM ET", (0.5, 1), (0, -130), (360, 64), on_click=[call(UI, "HudPanels", "Resume")],
               color=GREEN),
        button("Retry", "TEKRAR BAŞLA", (0.5, 1), (0, -204), (360, 60), on_click=[call(UI, "Success", "Retry")]),
        button("Levels", "BÖLÜM SEÇ", (0.5, 1), (0, -274), (360, 60), on_click=[call(UI, "Success", "giris")]),
        button("Settings", "AYARLAR", (0.5, 1), (0, -344), (360, 60),
               on_click=[call("GameScreens/Settings", "GameObject", "SetActive", boolArgument=True)]),
        button("Quit", "OYUNDAN ÇIK", (0.5, 1), (0, -414), (360, 60), on_click=[call(UI, "Success", "Exit")]),
        label("Keys", "Esc: devam   Enter: seçili düğme", (0.5, 0), (0, 22), (480, 28), font=16)])
    ending = panel("Ending", (0.5, 0.5), (0, 0), (760, 440), active=False,
                   comps=[result_panel(f"{UI}/Ending/Menu")], children=[
        label("Title", "TEBRİKLER!", (0.5, 1), (0, -50), (700, 60), font=44, bold=True, color=AMBER),
        label("Text", "Bütün bölümleri bitirdin.", (0.5, 1), (0, -108), (700, 40), font=26),
        label("Totals", "", (0.5, 0.5), (0, -10), (600, 150), font=24),
        button("Menu", "ANA MENÜ", (0.5, 0), (0, 60), (260, 74), on_click=[call(UI, "Success", "giris")], color=GREEN),
    ])
    # In front of the levels' own canvases (6) and the machines' (below 5), which hide while a panel is open.
    return obj(UI, comps=[comp("Canvas", sortOrder=7), comp("Success", ending=f"{UI}/Ending", endingText=f"{UI}/Ending/Totals"),
                          comp("Timer", timerLabel=f"{UI}/Clock/Text"),
                          comp("HudPanels", pauseMenu=f"{UI}/Pause", timer=UI, hideBelowOrder=5)],
               children=hud + [cargo_finish, failed, pause, ending])


# --- Pieces of levels ---

def hits_panel():
    """The obstacle-hit counter of a parking level."""
    return panel("Hits", (0, 1), (116, -98), (200, 44), children=[
        label("Caption", "ÇARPMA", (0, 0.5), (60, 0), (110, 36), font=20),
        label("Count", "0", (1, 0.5), (-36, 0), (60, 36), font=26, bold=True)])


def park_map(level):
    """A map of the finish zone beside the hit counter: a lamp per trigger, laid out as on the ground (nose
    up), green while it sees the vehicle, red while not."""
    mgr, m = f"{level}/Manager", f"{level}/LevelUI/ParkMap"

    def lamp(name, n, pos, size):
        return obj(name, comps=[rect((0.5, 0.5), pos, size), comp("Image", color=[0.95, 0.2, 0.15, 1], cornerRadius=4),
                                comp("ParkingMark", manager=mgr, trigger=n, lamp=f"{m}/{name}", seen=[0.25, 1, 0.3, 1])])
    return panel("ParkMap", (0, 1), (262, -150), (76, 148), children=[
        label("Caption", "PARK", (0.5, 1), (0, -12), (70, 20), font=14),
        obj("Zone", comps=[rect((0.5, 0.5), (0, -8), (48, 104)), comp("Image", color=[1, 1, 1, 0.25], cornerRadius=4)]),
        lamp("Front", 5, (0, 36), (40, 8)),
        lamp("Park2", 2, (10, 16), (12, 12)), lamp("Park1", 1, (-10, 16), (12, 12)),
        lamp("Park4", 4, (10, -32), (12, 12)), lamp("Park3", 3, (-10, -32), (12, 12)),
        lamp("Back", 6, (0, -52), (40, 8)),
    ])


def level_ui(level, title, lines, parking=True):
    """The level's own canvas: its hint panel and, on parking levels, its finish menu, hit counter and zone map."""
    return canvas("LevelUI", order=6, children=([finish_panel(level), hits_panel(), park_map(level)] if parking else []) + [
        # A tall hint sits lower, so that its title stays under the clock when a top banner takes its strip.
        panel("Helper", (0.5, 0.5), (0, min(40, 244 - (130 + 44 * len(lines)) // 2)), (820, 130 + 44 * len(lines)),
              comps=[comp("HudPanel", mainButton=f"{level}/LevelUI/Helper/Close")], children=[
            label("Title", title, (0.5, 1), (0, -40), (780, 50), font=32, bold=True, color=AMBER),
            *[label(f"Line{i}", t, (0.5, 1), (0, -90 - 44 * i), (780, 40), font=22) for i, t in enumerate(lines)],
            button("Close", "TAMAM", (0.5, 0), (0, 10), (200, 56), on_click=[call(UI, "Success", "ActiveHelper")],
                   color=GREEN)])])


def manager(level, zone, time_limit=None, controls=None, parking=True):
    """The level manager on the object tagged "Manager"; `zone` is the path of its finish zone.

    Cargo levels keep one too (the results screen finds its hint panel through it), without a finish menu."""
    fields = dict(
        FinishMenu=f"{level}/LevelUI/Finish", TimerCountMen=f"{UI}/Countdown", FailedMenu=f"{UI}/Failed",
        CountDownText=f"{UI}/Countdown/Digits", CollistionCountText=f"{level}/LevelUI/Hits/Count",
        FinishScoreText=f"{level}/LevelUI/Finish/Reward", ParkRenderer=f"{zone}/Paint", Helper=f"{level}/LevelUI/Helper",
        AlarmSound=f"{level}/Manager", star1=f"{level}/LevelUI/Finish/Star1",
        star2=f"{level}/LevelUI/Finish/Star2", star3=f"{level}/LevelUI/Finish/Star3", clipSucces="synth:beep", clipLost="synth:alarm", TimeDownMenu=f"{UI}/TimeDown",
        bestTime=f"{level}/LevelUI/Finish/BestTime", currentTime=f"{level}/LevelUI/Finish/CurrentTime", _text=f"{UI}/TimeDown/Text",
        FailReasonText=f"{UI}/Failed/Reason",
        CollisionScore0=150, CollisionScore1=100, CollisionScore2=50, CollisionScore3=0)
    kids = None
    if not parking:
        for k in ("FinishMenu", "FinishScoreText", "star1", "star2", "star3", "bestTime", "currentTime",
                  "CollistionCountText"):
            del fields[k]
        # No finish zone: the manager paints a renderer nobody sees.
        fields["ParkRenderer"] = f"{level}/Manager/Paint"
        kids = [obj("Paint", comps=[comp("MeshRenderer", enabled=False, mesh="box", size=[0.1, 0.1, 0.1],
                                         sharedMaterials=["Zone"])])]
    if controls:
        fields["Controller"] = controls
    if time_limit:
        fields.update(timeLimit=True, minutes=float(time_limit[0]), seconds=float(time_limit[1]))
    else:
        fields.update(timeLimit=False, minutes=0.0, seconds=0.0)
    return obj("Manager", tag="Manager", comps=[comp("ParkingManager", **fields),
                                                comp("AudioSource", clip="synth:alarm", playOnAwake=False)],
               children=kids)


def parking_zone(level, name, center, length, width, heading=0, front=3.5, back=-3.5, reach=2.4,
                 parks=((-0.45, 2.5), (0.45, 2.5), (-0.45, -2.5), (0.45, -2.5))):
    """A painted finish zone with four parking triggers and the front and back triggers, each with its
    mark on the ground (green while it sees the vehicle, red while not).

    `parks` are the four trigger spots (x, z[, y] from the zone's centre) that the parked vehicle's
    body must cover; `front` and `back` are where its nose and tail sit, within `reach` metres along
    the zone. The defaults win wherever the truck stands wholly on the paint: the body covers the
    spots ±0.45 m across with its centre up to 0.85 m off the middle line, and the nose and tail
    triggers take it up to 1.3 m forward or back."""
    mgr = f"{level}/Manager"
    kids = [obj("Paint", pos=(0, 0.03, 0), comps=[comp("MeshRenderer", mesh="box", size=[width, 0.02, length],
                                                        sharedMaterials=["Zone"], castShadows=False)])]

    zone = f"{level}/{name}"

    def mark(mark_name, n, pos, size, mesh):
        return obj(mark_name, pos=pos, comps=[
            comp("MeshRenderer", mesh=mesh, size=list(size), sharedMaterials=["Zone"], castShadows=False),
            comp("ParkingMark", manager=mgr, trigger=n, mark=f"{zone}/{mark_name}")])

    for n, spot in enumerate(parks, start=1):
        x, z, y = spot if len(spot) == 3 else (*spot, 1.0)
        kids.append(trigger(f"Park{n}", (x, y, z), (0.3, 1.0, 0.3),
                            comps=[comp("ParkingTrigger", tNum=n, tManager=mgr)]))
        kids.append(mark(f"Mark{n}", n, (x, 0.05, z), (0.7, 0.02, 0.7), "cylinder"))
    kids.append(trigger("Front", (0, 1.2, front), (width, 1.2, reach),
                        comps=[comp("TriggerFrontBack", manager=mgr, triggerType=0)]))
    kids.append(trigger("Back", (0, 1.4, back), (width, 1.6, reach),
                        comps=[comp("TriggerFrontBack", manager=mgr, triggerType=1)]))
    kids.append(mark("MarkFront", 5, (0, 0.05, front), (width * 0.8, 0.02, 0.25), "box"))
    kids.append(mark("MarkBack", 6, (0, 0.05, back), (width * 0.8, 0.02, 0.25), "box"))
    for i, (x, z) in enumerate([(-width / 2, length / 2), (width / 2, length / 2), (-width / 2, -length / 2),
                                (width / 2, -length / 2)]):
        kids.append(box(f"Corner{i}", (x, 0.5, z), (0.25, 1.0, 0.25), "Line", collider=False))
    return obj(name, pos=center, rot=(0, heading, 0), children=kids)


def cone(name, x, z):
    """A traffic cone (prefabs/cone.json): a light body a machine pushes aside; its first touch is a hit."""
    return prefab("prefabs/cone.json", name, pos=(x, 0, z))


def cones(prefix, xs, zs):
    out = []
    for x in xs:
        for z in zs:
            out.append(cone(f"{prefix}{len(out)}", x, z))
    return out


def truck(level, name="Truck", pos=(0, 0, 0), heading=0, trailers=(), enabled=True):
    """The truck prefab, ready to drive, with the nose and tail colliders the finish zones look for."""
    path = f"{level}/{name}"
    return prefab("prefabs/truck.json", name, pos=pos, rot=(0, heading, 0), overrides=[
        override(".", "ZelkTruckController", enabled=enabled, trailerScript=[f"{level}/{t}" for t in trailers]),
        override("Controls", "Canvas", enabled=enabled),
        override("Chassis", tag="Player"),
        override("Cab", tag="Player"),
    ], children=[
        obj("Front", tag="Front", pos=(0, 1.2, 3.5), comps=[comp("BoxCollider", size=[0.4, 0.2, 0.2])]),
        obj("Back", tag="Back", pos=(0, 1.2, -3.5), comps=[comp("BoxCollider", size=[0.4, 0.2, 0.2])]),
    ]), path


def trailer(level, name, king_pin, heading=0, truck_name="Truck", switcher="Switcher", parks=False):
    t = f"{level}/{truck_name}"
    kids = []
    if parks:
        # Inside the bed's own volume, so the trailer's shape stays as it is.
        kids = [obj("ParkBody", tag="Trailer", pos=(0, 0.3, -5), comps=[comp("BoxCollider", size=[2.0, 0.2, 10.5])]),
                obj("Back", tag="Back", pos=(0, 0.3, -10.8), comps=[comp("BoxCollider", size=[0.4, 0.2, 0.2])])]
    return prefab("prefabs/trailer.json", name, pos=king_pin, rot=(0, heading, 0), overrides=[
        override(".", "ZelkTrailer", mScript=f"{level}/{switcher}", truck=t, connectedImWhite=f"{t}/Controls/Coupling/Coupled"),
    ], children=kids)


def truck_switcher(level, truck_name="Truck"):
    """A switcher holding only the truck's canvas: the truck is the active machine from the start."""
    return obj("Switcher", comps=[comp("MenuSceneSym", canvasTruck=f"{level}/{truck_name}/Controls",
                                       scriptT1=f"{level}/{truck_name}")])


def chase_camera(level, target):
    return obj("Camera", tag="MainCamera", pos=(0, 6, -12), comps=[
        comp("Camera", fieldOfView=60, farClipPlane=600), comp("AudioListener"),
        comp("ChaseCamera", target=f"{level}/{target}", distance=14, height=6, pitch=14)])


