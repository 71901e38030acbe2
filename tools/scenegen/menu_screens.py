"""Screens shared by the menu, the garage and the game scene: the settings screen (reached from the main
menu and from the pause menu), the statistics screen, the first-play introduction, the truck paints, and the
ads' objects. The on-screen words sit in TEXT, in Turkish; lang.py gives each its key in the language table.
"""

import levels
import sg
from sg import call, comp, obj

TEXT = {
    "settings": "AYARLAR", "stats": "İSTATİSTİK", "garage": "GARAJ", "close": "KAPAT", "back": "«  MENÜ",
    "ambient": "Ortam sesi", "shaft": "Güneş ışınları", "bloom": "Parlama", "quality": "Grafik kalitesi",
    "resolution": "Çözünürlük", "sky": "Gökyüzü", "language": "Dil",
    "quality_list": ["Düşük", "Orta", "Yüksek"], "resolution_list": ["%100", "%85", "%70", "%50"],
    "sky_list": ["GÜNDÜZ", "AKŞAM", "BULUTLU"],
    "links": [("rate", "PUANLA"), ("more", "OYUNLAR"), ("tiktok", "TIKTOK"), ("youtube", "YOUTUBE"),
              ("insta", "INSTAGRAM"), ("facebook", "FACEBOOK")],
    "noads": "REKLAMLARI KALDIR", "unlock": "TÜM BÖLÜMLERİ AÇ", "rewarded": "▶ ÖDÜLLÜ REKLAM",
    "intro_title": "ŞANTİYE'YE HOŞ GELDİN!",
    "intro_text": "Bir bölüm kartına dokun ya da OYNA'ya bas.\n"
                  "Her bölümün ipucu paneli ne yapacağını söyler.\n"
                  "Kamyonu pedallar ve direksiyonla, vinci çubuklar ve düğmelerle sürersin.\n"
                  "AYARLAR'da ses ve görüntü, GARAJ'da kamyonunun rengi seni bekler.",
    "intro_ok": "TAMAM",
    "stats_rows": [("passed", "Kazanılan bitiş"), ("passedLevels", "Açılan yeni bölüm"), ("failed", "Başarısız deneme"),
                   ("coins", "Altın"), ("experience", "Deneyim"), ("collisions", "Çarpma")],
    "best_times": "En iyi süreler (kalan)",
}

AMBER = (0.98, 0.72, 0.08, 1)
INK = (0.11, 0.12, 0.14, 1)
PANEL = (0.08, 0.09, 0.11, 0.95)
DIM = (0, 0, 0, 0.55)
WHITE = (1, 1, 1, 1)
MUTED = (0.75, 0.76, 0.8, 1)

# The truck paints: entry 0 is the truck's own orange, entry 1 the crane's yellow (the first run stores
# TruckColor0 = 0 and TruckColor1 = 1).
PAINTS = [(0.95, 0.55, 0.08, 1), (1.0, 0.75, 0.1, 1), (0.8, 0.12, 0.1, 1), (0.15, 0.36, 0.75, 1),
          (0.2, 0.55, 0.25, 1), (0.93, 0.93, 0.9, 1), (0.2, 0.21, 0.24, 1)]


def paint_loaders():
    """The trucks' paints from the garage's choice: the models' paint materials, shared by every truck drawn
    with the model, take the stored colour of their truck index (0 the truck, 1 the crane truck)."""
    def loader(name, index, model, material):
        return obj(name, comps=[comp("ColorLoader", truckIndex=index, model=model, modelMaterial=material,
                                     Colors=[list(c) for c in PAINTS])])
    return obj("Paints", children=[loader("Truck", 0, "models/truck.glb", "Paint"),
                                   loader("CraneTruck", 1, "models/crane.glb", "CraneYellow")])


def screen(name, size, title, children, close_calls):
    """A dimmed full-screen layer with a panel in the middle, its title and a close button."""
    w, h = size
    inner = [sg.label("Title", title, (0.5, 1), (0, -44), (w - 40, 52), font=34, bold=True, color=AMBER)] + children + [
        sg.button("Close", TEXT["close"], (0.5, 0), (0, 50), (240, 64), on_click=close_calls, color=AMBER,
                  text_color=INK, font=24, radius=32)]
    return obj(name, active=False, comps=[sg.fill(), comp("Image", color=list(DIM))], children=[
        sg.panel("Panel", (0.5, 0.5), (0, 0), size, color=PANEL, radius=22, children=inner)])


def toggle(name, text, y, owner, op):
    return obj(name, comps=[sg.rect((0.5, 1), (-220, y), (360, 52))], children=[
        sg.label("Label", text, (0, 0.5), (130, 0), (260, 44), font=22, align="MiddleLeft"),
        obj("Switch", comps=[sg.rect((1, 0.5), (-36, 0), (56, 40)), comp("Image", color=[0.25, 0.26, 0.3, 1], cornerRadius=10),
                             comp("Toggle", isOn=False, checkColor=list(AMBER),
                                  onValueChanged=[call(owner, "Settings", op)])]),
    ])


def dropdown(name, text, y, options, owner, op):
    return obj(name, comps=[sg.rect((0.5, 1), (220, y), (360, 52))], children=[
        sg.label("Label", text, (0, 0.5), (90, 0), (180, 44), font=22, align="MiddleLeft"),
        obj("List", comps=[sg.rect((1, 0.5), (-85, 0), (170, 44)), comp("Image", color=[0.95, 0.95, 0.95, 1], cornerRadius=8),
                           comp("Dropdown", options=options, fontSize=20, onValueChanged=[call(owner, "Settings", op)])]),
    ])


def settings_screen(canvas, menu=None):
    """The settings screen at `canvas`/Settings. With `menu` (the object holding kontrol) it also carries the main
    menu's buttons: the sky, the links, removing the ads and unlocking the levels."""
    path = canvas + "/Settings"
    owner = path + "/Panel"
    rows = [
        toggle("AmbientSound", TEXT["ambient"], -120, owner, "Set_AmbientSound"),
        toggle("Shaft", TEXT["shaft"], -180, owner, "Set_Shaft"),
        toggle("Bloom", TEXT["bloom"], -240, owner, "Set_AmplifyColor"),
        dropdown("Quality", TEXT["quality"], -120, TEXT["quality_list"], owner, "SetQualityLevel"),
        dropdown("Resolution", TEXT["resolution"], -180, TEXT["resolution_list"], owner, "SetResolution"),
        # The languages' own names come from their tables.
        dropdown("Language", TEXT["language"], -240, [], owner, "SetLanguage"),
    ]
    height = 420
    if menu:
        height = 600
        ops = ["skydegis", "skydegis2", "skydegis3"]
        rows.append(sg.label("SkyCaption", TEXT["sky"], (0.5, 1), (-330, -310), (180, 40), font=22, align="MiddleLeft"))
        rows += [sg.button("Sky%d" % i, t, (0.5, 1), (-140 + i * 150, -310), (140, 50), font=18,
                           on_click=[call(menu, "kontrol", ops[i])]) for i, t in enumerate(TEXT["sky_list"])]
        rows += [sg.button("Link_" + op, t, (0.5, 1), (-375 + i * 150, -380), (140, 48), font=16,
                           color=(0.22, 0.24, 0.28, 1), text_color=WHITE, on_click=[call(menu, "kontrol", op)])
                 for i, (op, t) in enumerate(TEXT["links"])]
        rows += [sg.button("NoAds", TEXT["noads"], (0.5, 1), (-170, -450), (300, 52), font=18,
                           on_click=[call(menu, "kontrol", "noads")]),
                 sg.button("Unlock", TEXT["unlock"], (0.5, 1), (170, -450), (300, 52), font=18,
                           on_click=[call(menu, "kontrol", "unlocklevels")])]
    s = screen("Settings", (900, height), TEXT["settings"], rows,
               [call(path, "GameObject", "SetActive", boolArgument=False)])
    panel = s["children"][0]
    panel["components"].append(comp("Settings", AmbientSound=owner + "/AmbientSound/Switch", Shaft=owner + "/Shaft/Switch",
                                     amplifyColor=owner + "/Bloom/Switch", qualityDrop=owner + "/Quality/List",
                                     resolutionDrop=owner + "/Resolution/List", languageDrop=owner + "/Language/List"))
    return s


def settings_objects(camera=None, ambient_clip="synth:site"):
    """The settings loader with the scene's ambient sound; with no `camera` it finds the main camera by its tag."""
    fields = {"AmbiantSound": "SettingsLoader/Ambient"}
    if camera:
        fields["mainCamera"] = camera
    return obj("SettingsLoader", comps=[comp("SettingsLoader", **fields)],
               children=[obj("Ambient", comps=[comp("AudioSource", clip=ambient_clip, loop=True, playOnAwake=False,
                                                    volume=0.35)])])


def statistics_screen(canvas):
    path = canvas + "/Statistics"
    owner = path + "/Panel"
    rows, fields = [], {}
    for i, (key, caption) in enumerate(TEXT["stats_rows"]):
        y = -110 - i * 46
        rows.append(sg.label("Caption_" + key, caption, (0.5, 1), (-230, y), (300, 40), font=22, align="MiddleLeft"))
        rows.append(sg.label("Value_" + key, "0", (0.5, 1), (-40, y), (120, 40), font=24, bold=True, align="MiddleRight",
                             color=AMBER))
        fields[key] = owner + "/Value_" + key
    rows.append(sg.label("BestCaption", TEXT["best_times"], (0.5, 1), (230, -110), (320, 36), font=20, color=MUTED))
    timed = [i for i, lv in enumerate(levels.LEVELS) if lv.kind == "timed"]
    for n, i in enumerate(timed):
        y = -156 - n * 40
        rows.append(sg.label("BestLevel%d" % i, "%d. bölüm" % (i + 1), (0.5, 1), (170, y), (160, 36), font=20,
                             align="MiddleLeft"))
        rows.append(sg.label("Best%d" % i, "--:--", (0.5, 1), (320, y), (100, 36), font=22, bold=True))
    best = [(owner + "/Best%d" % i) if i in timed else None for i in range(len(levels.LEVELS))]
    s = screen("Statistics", (900, 480), TEXT["stats"], rows, [call(path, "GameObject", "SetActive", boolArgument=False)])
    s["children"][0]["components"].append(comp("Statistics", bestTimes=best, **fields))
    return s


def intro_screen(canvas, menu):
    path = canvas + "/Intro"
    return obj("Intro", active=False, comps=[sg.fill(), comp("Image", color=list(DIM))], children=[
        sg.panel("Panel", (0.5, 0.5), (0, 0), (980, 380), color=PANEL, radius=22, children=[
            sg.label("Title", TEXT["intro_title"], (0.5, 1), (0, -52), (940, 56), font=36, bold=True, color=AMBER),
            sg.label("Text", TEXT["intro_text"], (0.5, 0.5), (0, 10), (920, 150), font=21),
            sg.button("Ok", TEXT["intro_ok"], (0.5, 0), (0, 50), (260, 68), font=26, color=AMBER, text_color=INK,
                      radius=34, on_click=[call(menu, "kontrol", "ilktamam")]),
        ])])


def analytics_object():
    """The run's analytics reporter and the push registration, kept across scene loads."""
    return obj("GameAnalytics", comps=[comp("analyticsControl"), comp("pushNotificationManager")])


def billboard(name, pos, rot):
    """A billboard on two posts; its face shows the billboard service's ads."""
    return obj(name, pos=pos, rot=rot, children=[
        sg.shape("PostL", "box", (-2.6, 1.6, 0.1), (0.25, 3.2, 0.25), "BillboardFrame"),
        sg.shape("PostR", "box", (2.6, 1.6, 0.1), (0.25, 3.2, 0.25), "BillboardFrame"),
        sg.shape("Frame", "box", (0, 4.4, 0.12), (6.4, 3.4, 0.16), "BillboardFrame"),
        obj("Face", pos=(0, 4.4, 0), comps=[comp("MeshRenderer", mesh="quad", size=[6.0, 3.0, 1],
                                                  sharedMaterials=["BillboardFace"], castShadows=False),
                                             comp("AdBillboard")]),
    ])


def billboard_materials():
    return [sg.material("BillboardFrame", (0.2, 0.21, 0.24, 1), smoothness=0.3),
            sg.material("BillboardFace", (1, 1, 1, 1), smoothness=0.1)]


def game_objects():
    """What the game scene adds: the settings screen for the pause menu, the settings loader, the paints, and
    the ads (a top banner while a level runs, the billboards' camera)."""
    screens = sg.canvas(GAME_SCREENS, [settings_screen(GAME_SCREENS)], order=12, match=1)
    # A running level's banner is at the top (the machines' controls fill the bottom corners). It is a child of
    # its own, which the removed ads keep from starting.
    ads = obj("Ads", comps=[comp("AdManager"), comp("billboardAdControl"), comp("AdsGate", reklamlar=["Ads/Banner"])],
              children=[obj("Banner", comps=[comp("banner")])])
    return [screens, settings_objects(), paint_loaders(), ads]


GAME_SCREENS = "GameScreens"
