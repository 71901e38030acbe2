"""Writes the menu scene "giris": assets/scenes/giris.json.

A building site seen from the road (ground, a tower crane, a building going up, site cabins,
materials, the truck and the crane truck parked as decoration) behind the menu: the title, the
level cards of the level-select screen (one per entry of levels.py), PLAY, EXIT and RESET PROGRESS,
and the loading screens of the scene loader and of the menu. `python3 tools/scenegen/make.py giris` writes it;
the JSON is committed.
"""

import math

import levels
import menu_screens
import sg
from sg import call, comp, obj, shape

# One card per level, in level id order: the captions come from the list of levels.
CAPTIONS = [lv.card for lv in levels.LEVELS]
KINDS = [lv.kind for lv in levels.LEVELS]

MENU = "Menu"  # object with MainUtility, LevelSelect, MainMenu and kontrol
SCREENS = "MenuScreens"  # canvas of the settings, statistics and introduction screens
ADS = "Reklamlar"  # the menu's advertisement objects, hidden once the ads are removed
LOADER = "SceneLoader"
CANVAS = "MenuCanvas"
GRID = CANVAS + "/LevelSelect/Grid"

AMBER = (0.98, 0.72, 0.08, 1)
AMBER_DARK = (0.78, 0.52, 0.02, 1)
INK = (0.11, 0.12, 0.14, 1)
CARD = (0.97, 0.96, 0.93, 0.97)
MUTED = (0.45, 0.46, 0.5, 1)
PANEL = (0.07, 0.08, 0.1, 0.55)
STAR_ON = (1, 0.76, 0.05, 1)
STAR_OFF = (0.78, 0.78, 0.76, 1)


def look(frm, to):
    """Euler degrees that turn +Z from `frm` toward `to`."""
    dx, dy, dz = (t - f for f, t in zip(frm, to))
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 3), round(math.degrees(math.atan2(dx, dz)), 3), 0]


def site_model(node):
    """A node of the site's model (tools/models/site.py), drawn about its base."""
    return sg.comp("MeshRenderer", model="models/site.glb", node=node)


def materials():
    m = sg.material
    return [
        m("Grass", (1, 1, 1, 1), smoothness=0.05, mainTexture="textures/grass.png", mainTextureScale=[60, 60]),
        m("Dirt", (1, 1, 1, 1), smoothness=0.05, mainTexture="textures/dirt.png", mainTextureScale=[14, 9],
          normalMap="textures/dirt_n.png"),
        m("Gravel", (1, 1, 1, 1), smoothness=0.05, mainTexture="textures/gravel.png", mainTextureScale=[3, 3],
          normalMap="textures/gravel_n.png"),
        m("Asphalt", (1, 1, 1, 1), smoothness=0.15, mainTexture="textures/asphalt.png", mainTextureScale=[1, 60]),
        m("RoadLine", (0.95, 0.95, 0.9, 1)),
        m("Concrete", (0.72, 0.71, 0.68, 1), smoothness=0.1),
        m("CraneYellow", (1.0, 0.74, 0.08, 1), smoothness=0.35),
        m("Steel", (0.45, 0.47, 0.5, 1), smoothness=0.5),
        m("DarkSteel", (0.16, 0.17, 0.19, 1), smoothness=0.4),
        m("CabinWhite", (0.93, 0.94, 0.95, 1), smoothness=0.3),
        m("CabinBlue", (0.15, 0.36, 0.68, 1), smoothness=0.3),
        m("Window", (0.35, 0.55, 0.75, 1), smoothness=0.8),
        m("Orange", (1.0, 0.42, 0.05, 1), smoothness=0.3),
        m("White", (0.96, 0.96, 0.96, 1), smoothness=0.3),
        m("Red", (0.82, 0.12, 0.1, 1), smoothness=0.3),
        m("Brick", (0.66, 0.3, 0.2, 1), smoothness=0.1),
        m("Wood", (0.6, 0.44, 0.27, 1), smoothness=0.1),
        m("Pipe", (0.3, 0.45, 0.62, 1), smoothness=0.4),
        m("Bark", (0.36, 0.25, 0.16, 1), smoothness=0.05),
        m("Leaves", (0.22, 0.46, 0.2, 1), smoothness=0.05),
        m("LeavesLight", (0.33, 0.56, 0.24, 1), smoothness=0.05),
        m("Hill", (0.42, 0.58, 0.34, 1), smoothness=0.02),
    ] + [sky_material(name, *colors) for name, colors in SKIES]


# The sky choice of the settings screen: clear day, warm evening, overcast.
SKIES = [("SkyDay", ((0.23, 0.47, 0.85, 1), (0.72, 0.84, 0.95, 1), (0.36, 0.34, 0.31, 1))),
         ("SkyEvening", ((0.18, 0.2, 0.45, 1), (0.98, 0.62, 0.36, 1), (0.3, 0.22, 0.2, 1))),
         ("SkyOvercast", ((0.5, 0.54, 0.6, 1), (0.78, 0.8, 0.82, 1), (0.35, 0.35, 0.35, 1)))]


def sky_material(name, top, horizon, ground):
    return {"name": name, "type": "Material", "fields": {"shader": "Sky", "colors": [
        {"name": "_SkyColor", "value": list(top)}, {"name": "_HorizonColor", "value": list(horizon)},
        {"name": "_GroundColor", "value": list(ground)}]}}


# --- The site ---

def ground():
    parts = [
        sg.box("Grass", (0, -0.05, 20), (400, 0.1, 400), "Grass"),
        shape("SitePad", "box", (0, 0.0, 17), (64, 0.06, 42), "Dirt", shadows=False),
                shape("Road", "box", (0, 0.03, -11), (400, 0.06, 9), "Asphalt", shadows=False),
        shape("Entrance", "box", (4, 0.035, -3), (9, 0.06, 8), "Asphalt", shadows=False),
    ]
    parts += [shape("Line%d" % i, "box", (-60 + i * 8, 0.07, -11), (3.5, 0.01, 0.25), "RoadLine", shadows=False)
              for i in range(16)]
    return obj("Ground", children=parts)


def lattice(name, pos, height, width, mat, step=2.0):
    """A square lattice mast: four posts, a ring and a brace at every step."""
    h, post = width / 2, 0.16
    parts = [shape("Post%d" % i, "box", (x, height / 2, z), (post, height, post), mat)
             for i, (x, z) in enumerate([(-h, -h), (h, -h), (-h, h), (h, h)])]
    brace = math.degrees(math.atan2(step, width))
    diag = math.hypot(step, width)
    for k in range(int(height / step)):
        y = k * step
        parts += [shape("RingF%d" % k, "box", (0, y, -h), (width, post, post), mat),
                  shape("RingB%d" % k, "box", (0, y, h), (width, post, post), mat),
                  shape("RingL%d" % k, "box", (-h, y, 0), (post, post, width), mat),
                  shape("RingR%d" % k, "box", (h, y, 0), (post, post, width), mat),
                  shape("BraceF%d" % k, "box", (0, y + step / 2, -h), (diag, 0.1, 0.1), mat, rot=(0, 0, brace)),
                  shape("BraceR%d" % k, "box", (h, y + step / 2, 0), (0.1, 0.1, diag), mat, rot=(-brace, 0, 0))]
    return obj(name, pos=pos, children=parts)


def tower_crane():
    top, jib, counter = 26.0, 30.0, 10.0
    jib_y = top + 1.2
    parts = [
        shape("Foundation", "box", (0, 0.4, 0), (4.5, 0.8, 4.5), "Concrete"),
        lattice("Mast", (0, 0.8, 0), top - 0.8, 1.8, "CraneYellow"),
        shape("Slewing", "box", (0, top + 0.3, 0), (2.2, 0.6, 2.2), "DarkSteel"),
        shape("Cab", "box", (1.6, top - 0.2, -1.2), (1.6, 1.8, 1.6), "CabinWhite"),
        shape("CabGlass", "box", (1.6, top - 0.1, -2.02), (1.4, 1.1, 0.04), "Window", shadows=False),
        shape("Jib", "box", (jib / 2, jib_y, 0), (jib, 0.9, 1.0), "CraneYellow"),
        shape("JibChord", "box", (jib / 2, jib_y + 0.9, 0), (jib, 0.14, 0.14), "CraneYellow"),
        shape("CounterJib", "box", (-counter / 2, jib_y, 0), (counter, 0.7, 1.4), "CraneYellow"),
        shape("Counterweight", "box", (-counter + 1.4, jib_y - 1.0, 0), (2.2, 2.4, 1.8), "Concrete"),
        shape("Peak", "box", (0, top + 3.8, 0), (0.7, 6.4, 0.7), "CraneYellow"),
    ]
    # Tie bars from the peak down to the jib and the counter-jib.
    peak = (0, top + 6.8)
    for name, x in (("TieJib", jib * 0.62), ("TieCounter", -counter + 0.8)):
        dx, dy = x - peak[0], jib_y + 0.4 - peak[1]
        length = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx))
        parts.append(shape(name, "box", (peak[0] + dx / 2, peak[1] + dy / 2, 0), (length, 0.12, 0.12), "DarkSteel",
                           rot=(0, 0, angle)))
    trolley_x, rope = 19.0, 11.0
    load_y = jib_y - 0.5 - rope
    parts += [
        shape("Trolley", "box", (trolley_x, jib_y - 0.6, 0), (1.2, 0.4, 1.2), "DarkSteel"),
        shape("Rope", "box", (trolley_x, jib_y - 0.8 - rope / 2, 0), (0.06, rope, 0.06), "DarkSteel", shadows=False),
        shape("HookBlock", "box", (trolley_x, load_y, 0), (0.6, 0.8, 0.4), "Red"),
        shape("Slings", "box", (trolley_x, load_y - 0.9, 0), (0.05, 1.2, 0.05), "DarkSteel", shadows=False),
        shape("Beam", "box", (trolley_x, load_y - 1.65, 0), (6.0, 0.45, 0.35), "Steel"),
    ]
    return obj("TowerCrane", pos=(44, 0, 44), rot=(0, 180, 0), children=parts)


def building():
    """A concrete frame going up: three floors of slabs on columns, brick walls on the first."""
    w, d, floor = 16.0, 11.0, 3.4
    parts = []
    for f in range(3):
        y = (f + 1) * floor
        parts.append(shape("Slab%d" % f, "box", (0, y, 0), (w + 0.6, 0.3, d + 0.6), "Concrete"))
        for i, x in enumerate((-w / 2, 0, w / 2)):
            for j, z in enumerate((-d / 2, d / 2)):
                parts.append(shape("Column%d_%d%d" % (f, i, j), "box", (x, y - floor / 2, z), (0.45, floor, 0.45),
                                   "Concrete"))
    parts.append(shape("WallBack", "box", (0, floor / 2, d / 2), (w, floor, 0.25), "Brick"))
    parts.append(shape("WallLeft", "box", (-w / 2, floor / 2, 0), (0.25, floor, d), "Brick"))
    # Rebars sticking up from the top slab, where the next floor starts.
    for i, x in enumerate((-w / 2, 0, w / 2)):
        for j, z in enumerate((-d / 2, d / 2)):
            parts.append(shape("Rebar%d%d" % (i, j), "box", (x, 3 * floor + 0.8, z), (0.12, 1.4, 0.12), "Steel"))
    # Scaffold in front of the frame.
    for k in range(6):
        x = -w / 2 + k * w / 5
        parts.append(shape("ScaffoldPole%d" % k, "box", (x, 5.4, -d / 2 - 1.2), (0.1, 10.8, 0.1), "Steel"))
    for f in range(3):
        parts.append(shape("ScaffoldDeck%d" % f, "box", (0, (f + 1) * floor - 0.2, -d / 2 - 1.2), (w, 0.08, 1.0),
                           "Wood"))
    return obj("Building", pos=(14, 0, 30), rot=(0, -12, 0), children=parts)


def site_cabins():
    def cabin(name, pos, mat):
        # The site's cabin model, its door and windows toward the camera.
        return obj(name, pos=pos, rot=(0, 180, 0), children=[obj("Body", comps=[site_model("SiteCabin")])])
    return obj("SiteCabins", pos=(-24, 0, 16), rot=(0, 25, 0), children=[
        cabin("Office", (0, 0, 0), "CabinWhite"),
        cabin("OfficeUp", (0, 2.7, 0), "CabinBlue"),
        cabin("Store", (0, 0, 3.2), "CabinBlue"),
        shape("Stair", "box", (3.6, 1.35, -0.6), (1.0, 0.1, 3.4), "Steel", rot=(-38, 0, 0)),
    ])


def materials_yard():
    parts = []
    # A pyramid of pipes, lying along X.
    for row, count in enumerate((4, 3, 2)):
        for i in range(count):
            x = (i - (count - 1) / 2) * 0.9
            parts.append(shape("Pipe%d_%d" % (row, i), "cylinder", (x, 0.45 + row * 0.78, 0), (0.9, 6.0, 0.9), "Pipe",
                               rot=(90, 0, 0)))
    pipes = obj("Pipes", pos=(-6, 0, 14), rot=(0, 70, 0), children=parts)
    pallets = []
    for i, (x, z, h) in enumerate(((0, 0, 1), (1.4, 0, 2), (0, 1.4, 2), (1.4, 1.4, 1))):
        pallets.append(shape("Pallet%d" % i, "box", (x, 0.08, z), (1.2, 0.16, 1.2), "Wood"))
        pallets.append(shape("Bricks%d" % i, "box", (x, 0.16 + 0.45 * h, z), (1.1, 0.9 * h, 1.1), "Brick"))
    bricks = obj("Bricks", pos=(-1, 0, 19), rot=(0, 15, 0), children=pallets)
    gravel = shape("GravelHeap", "sphere", (22, 0, 14), (9, 4.5, 7), "Gravel")
    return obj("Materials", children=[pipes, bricks, gravel])


def cones_and_barriers():
    parts = []
    for i, x in enumerate((-1.5, 9.5)):
        parts.append(obj("Cone%d" % i, pos=(x, 0, -5.5), comps=[site_model("Cone")]))
    for i, x in enumerate((-14, -12, -10, -8, 16, 18, 20, 22)):
        parts.append(obj("Barrier%d" % i, pos=(x, 0, -6.2), comps=[site_model("Barrier")]))
    # Mesh fence along the site's sides.
    for side, x in (("L", -32), ("R", 32)):
        for k in range(13):
            parts.append(obj("Fence%s%d" % (side, k), pos=(x, 0, -2.25 + k * 3.5), rot=(0, 90, 0),
                             comps=[site_model("FencePanel")]))
    return obj("Traffic", children=parts)


def trees():
    spots = [(-38, -18, 1.0), (-28, -19, 0.8), (-18, -18, 1.1), (18, -19, 0.9), (30, -18, 1.2), (42, -19, 0.9),
             (-40, 6, 1.3), (-44, 24, 1.1), (40, 10, 1.2), (44, 30, 1.4), (-30, 46, 1.5), (28, 50, 1.3)]
    parts = []
    for i, (x, z, s) in enumerate(spots):
        parts.append(obj("Tree%d" % i, pos=(x, 0, z), rot=(0, i * 47 % 360, 0), comps=[
            sg.comp("MeshRenderer", model="models/site.glb", node="Tree", size=[s, s, s])]))
    hills = [shape("Hill%d" % i, "sphere", (x, -4, z), (w, h, w * 0.6), "Hill", shadows=False)
             for i, (x, z, w, h) in enumerate(((-90, 140, 120, 40), (10, 170, 160, 50), (110, 140, 130, 36)))]
    return obj("Scenery", children=parts + hills)


def parked_truck(**place):
    """The truck shown standing: its drive, sound and controls off (the menu's yard and the garage)."""
    return sg.prefab("prefabs/truck.json", "Truck", overrides=[
        sg.override(".", "ZelkTruckController", enabled=False),
        sg.override(".", "AudioSource", enabled=False),
        sg.override(".", "Rigidbody", isKinematic=True),
        sg.override("Controls", active=False),
    ], **place)


def parked_crane(**place):
    """The crane truck shown standing: drive, crane, supports, sound, canvas and lamps off."""
    return sg.prefab("prefabs/crane_truck.json", "CraneTruck", overrides=[
        sg.override(".", "ZelkCompactCar", enabled=False),
        sg.override(".", "ZelkCompactCrane", enabled=False),
        sg.override(".", "ZelkCompactSupport", enabled=False),
        sg.override(".", "Rigidbody", isKinematic=True),
        sg.override("EngineSound", "AudioSource", enabled=False),
        sg.override("CraneCanvas", active=False),
    ] + [sg.override(lamp, "Light", enabled=False)
         for lamp in ("Lamps/BrakeL", "Lamps/BrakeR", "Turntable/WorkLight1", "Turntable/WorkLight2")], **place)


def machines():
    """The truck and the crane truck parked on the yard."""
    return [parked_truck(pos=(17.5, 0, 0), rot=(0, -140, 0)), parked_crane(pos=(-17.5, 0, 1), rot=(0, 130, 0))]


def camera_and_sun():
    eye = (1.0, 7.5, -24.0)
    cam = obj("Main Camera", tag="MainCamera", pos=eye, rot=look(eye, (2.0, 4.5, 10.0)), comps=[
        comp("Camera", fieldOfView=52, farClipPlane=600),
        comp("AudioListener"),
        comp("MenuCamera"),
    ])
    sun = obj("Sun", rot=(48, 35, 0), comps=[
        comp("Light", type="Directional", color=[1, 0.96, 0.88, 1], intensity=1.15, shadows=True),
    ])
    return [cam, sun]


# --- The interface ---

def title():
    def line(name, pos, text, font, color, bold=True):
        return sg.label(name, text, anchor=(0.5, 1), pos=pos, size=(900, font + 24), font=font, color=color, bold=bold)
    return obj("Title", children=[
        line("Shadow", (4, -78), "ŞANTİYE", 84, (0.05, 0.05, 0.06, 0.75)),
        line("Text", (0, -74), "ŞANTİYE", 84, AMBER),
        line("Subtitle", (2, -138), "Kamyon  ·  Römork  ·  Vinç", 24, (1, 1, 1, 0.95), bold=False),
    ])


def padlock():
    """A closed padlock drawn with two rounded rectangles."""
    return obj("Padlock", comps=[sg.rect((0.5, 0.5), (0, -8), (46, 60))], children=[
        obj("Shackle", comps=[sg.rect((0.5, 1), (0, -16), (32, 36)),
                              comp("Image", color=[0.92, 0.92, 0.92, 1], cornerRadius=14, outline=6,
                                   raycastTarget=False)]),
        obj("Body", comps=[sg.rect((0.5, 0), (0, 18), (46, 36)),
                           comp("Image", color=list(AMBER), cornerRadius=7, raycastTarget=False)]),
        obj("Keyhole", comps=[sg.rect((0.5, 0), (0, 18), (8, 14)),
                              comp("Image", color=list(INK), cornerRadius=4, raycastTarget=False)]),
    ])


def level_card(i, caption, size, kind):
    """A level's card: number, caption, and what the level gives: parking levels three star slots with the
    earned stars over them (timed ones also the most time left), delivery levels a mark once done; and the
    lock that covers the card until the level opens."""
    stars = []
    # Three stars across the card, smaller on the narrow cards of a long list.
    step = min(38, (size[0] - 10) / 3)
    star_size = min(32, step - 4)
    for k in range(3):
        x = (k - 1) * step
        if kind != "cargo":
            stars.append(sg.star("Slot%d" % (k + 1), (x, 60), star_size, STAR_OFF, anchor=(0.5, 0)))
        stars.append(sg.star("Star%d" % (k + 1), (x, 60), star_size, STAR_ON, anchor=(0.5, 0), active=False))
    timed = kind == "timed"
    # The best time's caption and value, closer together on the narrow cards of a long list.
    # On narrow cards the caption sits small above the time, both centred.
    best = (((-44, 26), (80, 24), 13, (44, 26), (72, 26), 20) if size[0] >= 180 else
            ((0, 40), (size[0] - 8, 12), 10, (0, 22), (size[0] - 8, 22), 16))
    best_align = ("MiddleRight", "MiddleLeft") if size[0] >= 180 else ("MiddleCenter", "MiddleCenter")
    lock = obj("Lock", comps=[sg.fill(), comp("Image", color=[0.15, 0.16, 0.19, 1], cornerRadius=16)], children=[
        sg.label("Number", str(i + 1), anchor=(0.5, 1), pos=(0, -30), size=(120, 52), font=40,
                 color=(0.5, 0.52, 0.56, 1), bold=True),
        padlock(),
        sg.label("Caption", "KİLİTLİ", anchor=(0.5, 0), pos=(0, 24), size=(180, 24), font=16,
                 color=(0.75, 0.76, 0.8, 1), bold=True),
    ])
    return obj("Level%d" % i, comps=[
        sg.rect((0.5, 0.5), CARD_POS[i], size), comp("Image", color=list(CARD), cornerRadius=16),
        comp("Button", onClick=[call(MENU, "LevelSelect", "SelectLevel", intArgument=i)])], children=[
        sg.label("Number", str(i + 1), anchor=(0.5, 1), pos=(0, -30), size=(120, 52), font=44, color=INK, bold=True),
        sg.label("Name", caption, anchor=(0.5, 1), pos=(0, -74), size=(size[0] - 12, 26),
                 font=17 if size[0] >= 150 else 12, color=MUTED),
        obj("Stars", comps=[sg.fill()], children=stars),
        # Only timed levels keep a best time (the most time left); the others show whether they are done.
        sg.label("BestCaption", "KALAN", anchor=(0.5, 0), pos=best[0], size=best[1], font=best[2], color=MUTED,
                 align=best_align[0], bold=True, active=timed),
        sg.label("BestTime", "00:00", anchor=(0.5, 0), pos=best[3], size=best[4], font=best[5], color=INK,
                 align=best_align[1], bold=True, active=timed),
        sg.label("Done", "BİTTİ", anchor=(0.5, 0), pos=(0, 26), size=(min(150, size[0] - 12), 26), font=18, color=(0.1, 0.55, 0.2, 1),
                 bold=True, active=False) if not timed else obj("Done", active=False),
        lock,
    ])


# Two rows of cards; past eight levels the rows grow longer and the cards narrower, so that the panel
# (the grid and its 56 units of margin) fits the narrowest screen: this canvas keeps the full height,
# so a 4:3 screen is 960 units wide.
CARD_GAP, CARD_ROWS = 20, 2
CARD_COLUMNS = max(4, math.ceil(len(CAPTIONS) / CARD_ROWS))
CARD_SIZE = (min(196, (960 - 56 - (CARD_COLUMNS - 1) * CARD_GAP) / CARD_COLUMNS), 168)
CARD_POS = [((i % CARD_COLUMNS - (CARD_COLUMNS - 1) / 2) * (CARD_SIZE[0] + CARD_GAP),
             ((CARD_ROWS - 1) / 2 - i // CARD_COLUMNS) * (CARD_SIZE[1] + CARD_GAP)) for i in range(len(CAPTIONS))]


def level_select():
    w, h = CARD_SIZE
    cards = [level_card(i, caption, CARD_SIZE, KINDS[i]) for i, caption in enumerate(CAPTIONS)]
    grid_w = CARD_COLUMNS * w + (CARD_COLUMNS - 1) * CARD_GAP
    grid = obj("Grid", comps=[sg.rect((0.5, 0.5), (0, -22), (grid_w, CARD_ROWS * h + (CARD_ROWS - 1) * CARD_GAP))],
               children=cards)
    header = sg.label("Header", "BÖLÜM SEÇ", anchor=(0.5, 1), pos=(0, -26), size=(600, 36), font=26, bold=True)
    return sg.panel("LevelSelect", (0.5, 0.5), (0, -26), (grid_w + 56, 440), color=PANEL, children=[header, grid],
                    radius=22)


def bottom_bar():
    play = sg.button("PlayButton", "▶  OYNA", (0.5, 0), (0, 60), (300, 84), font=34, color=AMBER, text_color=INK,
                     radius=42, on_click=[call(LOADER, "SceneLoader", "aclan")])
    exit_ = sg.button("ExitButton", "ÇIKIŞ", (1, 0), (-120, 60), (190, 72), font=24, color=(0.75, 0.16, 0.13, 0.96),
                      text_color=(1, 1, 1, 1), radius=36, on_click=[call(MENU, "MainMenu", "Exit")])
    # Erasing the store asks first; then the menu scene loads again and starts as a fresh install.
    # It sits in the top corner, away from where the thumbs rest.
    confirm_path = CANVAS + "/ConfirmReset"
    reset = sg.button("ResetButton", "İLERLEMEYİ SIFIRLA", (0, 1), (160, -52), (270, 60), font=18,
                      color=(0.18, 0.19, 0.22, 0.9), text_color=(0.95, 0.95, 0.95, 1), radius=30,
                      on_click=[call(confirm_path, "GameObject", "SetActive", boolArgument=True)])
    confirm = sg.panel("ConfirmReset", (0.5, 0.5), (0, 0), (640, 260), color=PANEL, radius=22, active=False, children=[
        sg.label("Question", "Bütün ilerleme silinsin mi?", anchor=(0.5, 1), pos=(0, -60), size=(600, 50), font=30,
                 bold=True),
        sg.label("Note", "Yıldızlar, süreler ve açılan bölümler gider.", anchor=(0.5, 1), pos=(0, -110),
                 size=(600, 36), font=20, color=(0.8, 0.8, 0.82, 1)),
        sg.button("Yes", "SİL", (0.5, 0), (-130, 60), (200, 70), font=24, color=(0.75, 0.16, 0.13, 0.96),
                  text_color=(1, 1, 1, 1), radius=35,
                  on_click=[call(MENU, "LevelSelect", "delete"),
                            call(MENU, "MainMenu", "LoadLevel", stringArgument="giris")]),
        sg.button("No", "VAZGEÇ", (0.5, 0), (130, 60), (200, 70), font=24, color=AMBER, text_color=INK, radius=35,
                  on_click=[call(confirm_path, "GameObject", "SetActive", boolArgument=False)]),
    ])
    screens = menu_screens.TEXT
    side = [sg.button("SettingsButton", screens["settings"], (0, 0), (100, 60), (170, 64), font=20,
                      color=(0.18, 0.19, 0.22, 0.92), text_color=(1, 1, 1, 1), radius=32,
                      on_click=[call(SCREENS + "/Settings", "GameObject", "SetActive", boolArgument=True)]),
            sg.button("GarageButton", screens["garage"], (0, 0), (285, 60), (150, 64), font=20,
                      color=(0.18, 0.19, 0.22, 0.92), text_color=(1, 1, 1, 1), radius=32,
                      on_click=[call(MENU, "MainMenu", "LoadLevel", stringArgument="Garage")]),
            sg.button("StatisticsButton", screens["stats"], (1, 1), (-120, -52), (200, 60), font=18,
                      color=(0.18, 0.19, 0.22, 0.9), text_color=(0.95, 0.95, 0.95, 1), radius=30,
                      on_click=[call(SCREENS + "/Statistics", "GameObject", "SetActive", boolArgument=True)])]
    return [play, exit_, reset, confirm] + side


def loading_screens():
    screen = obj("LoadingScreen", active=False, comps=[sg.fill(), comp("Image", color=[0.06, 0.07, 0.09, 1])],
                 children=[
                     obj("Background", comps=[sg.fill(), comp("Image", color=[0.16, 0.17, 0.2, 1])]),
                     obj("Stripe", comps=[sg.rect((0, 0), (0, 0), (0, 16), anchor_max=(1, 0), pivot=(0.5, 0)),
                                          comp("Image", color=list(AMBER))]),
                     sg.label("Title", "", pos=(0, 120), size=(1000, 80), font=60, color=AMBER, bold=True),
                     sg.label("Description", "", pos=(0, 30), size=(820, 80), font=24, color=(0.92, 0.92, 0.92, 1)),
                     obj("Bar", comps=[sg.rect((0.5, 0.5), (0, -70), (720, 28)),
                                       comp("Image", color=[0.25, 0.26, 0.3, 1], cornerRadius=14)],
                         children=[obj("Fill", comps=[sg.rect((0, 0), (0, 0), (0, 0), anchor_max=(0, 1), pivot=(0, 0.5)),
                                                      comp("Image", color=list(AMBER), cornerRadius=14)])]),
                     sg.label("Percent", "0%", pos=(0, -122), size=(200, 40), font=26, bold=True),
                     sg.label("Tip", "İpucu: kamyonu bitiş alanında 4 saniye tut, yıldızları topla.", anchor=(0.5, 0),
                              pos=(0, 70), size=(1000, 30), font=20, color=(0.7, 0.72, 0.76, 1)),
                 ])
    waiting = obj("Loading", active=False, comps=[sg.fill(), comp("Image", color=[0.06, 0.07, 0.09, 0.96])],
                  children=[sg.label("Text", "Yükleniyor…", size=(600, 60), font=36, color=AMBER, bold=True)])
    return sg.canvas("LoadingCanvas", [screen, waiting], order=10, match=1)


def menu_objects():
    menu = obj(MENU, comps=[
        comp("MainUtility", startingScore=500),
        comp("LevelSelect",
             Locks=["%s/Level%d/Lock" % (GRID, i) for i in range(len(CAPTIONS))],
             star1Level=["%s/Level%d/Stars/Star1" % (GRID, i) for i in range(len(CAPTIONS))],
             star2Level=["%s/Level%d/Stars/Star2" % (GRID, i) for i in range(len(CAPTIONS))],
             star3Level=["%s/Level%d/Stars/Star3" % (GRID, i) for i in range(len(CAPTIONS))],
             bestTime=["%s/Level%d/BestTime" % (GRID, i) for i in range(len(CAPTIONS))],
             Done=["%s/Level%d/Done" % (GRID, i) for i in range(len(CAPTIONS))]),
        comp("MainMenu", Loading="LoadingCanvas/Loading"),
        comp("kontrol", reklamlar=ADS, bir="SkyDay", iki="SkyEvening", uc="SkyOvercast", ilkPanel=SCREENS + "/Intro"),
    ])
    # The ads: a bottom banner while the menu is open, and a rewarded ad on a button.
    ads = obj(ADS, comps=[comp("AdManager"), comp("StartCalls", onStart=[call(ADS, "AdManager", "RequestBanner")])],
              children=[sg.canvas("AdButtons", [
                  sg.button("Rewarded", menu_screens.TEXT["rewarded"], (1, 1), (-120, -124), (200, 52), font=17,
                            color=(0.2, 0.55, 0.25, 0.95), text_color=(1, 1, 1, 1), radius=28,
                            on_click=[call(ADS, "AdManager", "ShowRewardedAd")])], order=1, match=1)])
    screen = "LoadingCanvas/LoadingScreen/"
    loader = obj(LOADER, comps=[comp(
        "SceneLoader",
        scenes=[{"name": "dozer", "displayName": "Şantiye",
                 "description": "Kamyonu sür, römorku bağla, vinçle yükü kaldır ve hedef alana taşı.",
                 "simulateLoading": True, "simulatedLoadingTime": 1.5}],
        loadingScreen=screen.rstrip("/"), titleText=screen + "Title", descriptionText=screen + "Description",
        progressText=screen + "Percent", background=screen + "Background", progressBar=screen + "Bar/Fill")])
    extras = [menu_screens.settings_objects("Main Camera"), menu_screens.analytics_object(), ads,
              menu_screens.paint_loaders()]
    return [menu, loader] + extras


def build():
    ui = sg.canvas(CANVAS, [title(), level_select()] + bottom_bar(), match=1)
    screens = sg.canvas(SCREENS, [menu_screens.settings_screen(SCREENS, menu=MENU),
                                  menu_screens.statistics_screen(SCREENS),
                                  menu_screens.intro_screen(SCREENS, MENU)], order=5, match=1)
    objects = camera_and_sun() + [ground(), tower_crane(), building(), site_cabins(), materials_yard(),
                                  cones_and_barriers(), trees()] + machines() + [ui, screens, loading_screens()] + menu_objects()
    return {"assets": materials(), "objects": objects}


def files():
    return {"assets/scenes/giris.json": build()}
