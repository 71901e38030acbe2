"""Writes the garage scene "Garage": assets/scenes/Garage.json.

The truck and the crane truck on a turntable in a workshop; the buttons choose the truck ("TruckID") and its
paint (ColorPicker.SetColor with the colour's index, stored as "TruckColor" + truck index), which the
trucks' own ColorLoader shows here and in every level. `python3 tools/scenegen/make.py garage` writes it.
"""

import giris
import menu_screens
import sg
from sg import call, comp, obj, shape

T = menu_screens.TEXT
CANVAS = "GarageCanvas"
GARAGE = "Garage"  # object with GarageSelect, ColorPicker and MainMenu
INK = (0.11, 0.12, 0.14, 1)
AMBER = (0.98, 0.72, 0.08, 1)


def materials():
    m = sg.material
    return [m("Floor", (0.42, 0.43, 0.45, 1), smoothness=0.35), m("Wall", (0.78, 0.78, 0.76, 1), smoothness=0.1),
            m("Stripe", (0.98, 0.72, 0.08, 1)), m("Disc", (0.22, 0.23, 0.26, 1), smoothness=0.6),
            m("Rim", (0.6, 0.62, 0.65, 1), smoothness=0.7), m("Beam", (0.3, 0.32, 0.36, 1)),
            m("GaragePaint", menu_screens.PAINTS[0], smoothness=0.5),
            m("GaragePaintMini", menu_screens.PAINTS[0], smoothness=0.5)]


def workshop():
    parts = [shape("Floor", "box", (0, -0.05, 0), (60, 0.1, 60), "Floor", shadows=False),
             shape("BackWall", "box", (0, 6, 16), (60, 12, 0.4), "Wall"),
             shape("LeftWall", "box", (-18, 6, 0), (0.4, 12, 40), "Wall"),
             shape("RightWall", "box", (18, 6, 0), (0.4, 12, 40), "Wall"),
             shape("WallStripe", "box", (0, 1.2, 15.7), (60, 0.4, 0.1), "Stripe", shadows=False)]
    parts += [shape("Beam%d" % i, "box", (x, 10.5, 0), (0.5, 0.7, 40), "Beam") for i, x in enumerate((-9, 0, 9))]
    # The paint chips: the big one shows the chosen paint (ColorPicker.renk), the small one its preview (mini).
    parts += [shape("PaintSample", "sphere", (-9, 1.2, -2), (1.6, 1.6, 1.6), "GaragePaint"),
              shape("PaintStand", "cylinder", (-9, 0.2, -2), (1.2, 0.4, 1.2), "Beam"),
              shape("PaintMini", "sphere", (9, 0.9, -2), (0.9, 0.9, 0.9), "GaragePaintMini"),
              shape("MiniStand", "cylinder", (9, 0.2, -2), (0.8, 0.4, 0.8), "Beam")]
    return obj("Workshop", children=parts)


def turntable():
    """The turntable: a disc that turns, carrying both trucks (only the chosen one is shown)."""
    truck = giris.parked_truck(pos=(0, 0.25, 2.2))
    crane = giris.parked_crane(pos=(0, 0.25, 0), active=False)
    return obj("Turntable", comps=[comp("Turntable", speed=14)], children=[
        shape("Disc", "cylinder", (0, 0.1, 0), (13, 0.2, 13), "Disc"),
        shape("Ring", "cylinder", (0, 0.05, 0), (13.6, 0.1, 13.6), "Rim", shadows=False),
        truck, crane])


def camera_and_lights():
    eye = (0, 5.0, -15.5)
    cam = obj("Main Camera", tag="MainCamera", pos=eye, rot=giris.look(eye, (0, 1.4, 0)), comps=[
        comp("Camera", fieldOfView=50, farClipPlane=200, clearToSky=False, backgroundColor=[0.16, 0.17, 0.2, 1]),
        comp("AudioListener")])
    sun = obj("Sun", rot=(55, 25, 0), comps=[comp("Light", type="Directional", color=[1, 0.97, 0.92, 1], intensity=1.1,
                                                   shadows=True)])
    return [cam, sun]


def interface():
    truck_buttons = [sg.button("Truck%d" % i, text, (0.5, 1), (-110 + 220 * i, -130), (200, 58), font=22,
                               on_click=[call(GARAGE, "GarageSelect", "SelectTruck", intArgument=i)])
                     for i, text in enumerate(("KAMYON", "VİNÇ"))]
    n = len(menu_screens.PAINTS)
    swatches = [obj("Color%d" % i, comps=[
        sg.rect((0.5, 0), ((i - (n - 1) / 2) * 84, 150), (68, 68)),
        comp("Image", color=list(c), cornerRadius=34),
        comp("Button", onClick=[call(GARAGE, "ColorPicker", "SetColor", intArgument=i)])]) for i, c in enumerate(paints())]
    row = obj("Colors", comps=[sg.fill()], children=[
        sg.label("Caption", "BOYA", (0.5, 0), (0, 214), (300, 36), font=22, bold=True)] + swatches)
    return sg.canvas(CANVAS, [
        sg.label("Title", T["garage"], (0.5, 1), (0, -60), (600, 70), font=52, bold=True, color=AMBER),
        sg.button("Back", T["back"], (0, 1), (120, -52), (200, 60), font=20, color=(0.18, 0.19, 0.22, 0.9),
                  text_color=(1, 1, 1, 1), radius=30, on_click=[call(GARAGE, "MainMenu", "LoadLevel", stringArgument="giris")]),
    ] + truck_buttons + [row], match=1)


def paints():
    return menu_screens.PAINTS


def build():
    loading = sg.canvas("LoadingCanvas", [obj("Loading", active=False, comps=[
        sg.fill(), comp("Image", color=[0.06, 0.07, 0.09, 0.96])], children=[
        sg.label("Text", "Yükleniyor…", size=(600, 60), font=36, color=AMBER, bold=True)])], order=10, match=1)
    garage = obj(GARAGE, comps=[
        comp("GarageSelect", trucks=["Turntable/Truck", "Turntable/CraneTruck"]),
        comp("ColorPicker", renk="GaragePaint", mini="GaragePaintMini", Colors=[list(c) for c in paints()]),
        comp("MainMenu", Loading="LoadingCanvas/Loading")])
    objects = camera_and_lights() + [workshop(), turntable(), interface(), loading, garage,
                                     menu_screens.settings_objects("Main Camera"), menu_screens.paint_loaders()]
    return {"assets": materials(), "objects": objects}


def files():
    return {"assets/scenes/Garage.json": build()}
