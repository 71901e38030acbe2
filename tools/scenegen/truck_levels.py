"""Levels 0 to 3 of the game scene: the truck's levels (parking, against the clock, coupling the
trailer, towing it to a goal). levels.py puts them in order."""

from sg import box, comp, obj, trigger
from site_parts import UI, chase_camera, cones, level_ui, manager, parking_zone, trailer, truck, truck_switcher

# --- The levels ---

def level0():
    L = "Levels/Level0"
    t, tpath = truck(L)
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Zone", controls=f"{tpath}/Controls"),
        truck_switcher(L), t, chase_camera(L, "Truck"),
        parking_zone(L, "Zone", (0, 0, 40), 10, 4.2),
        *cones("Cone", (-2.9, 2.9), range(12, 56, 6)),
        level_ui(L, "Kamyonu park et", ["İleri: W veya GAZ pedalı. Fren: Space veya FREN.",
                                         "Direksiyon: A / D veya direksiyon simidi.",
                                         "Kamyonu beyaz alana sok ve 4 saniye dur."]),
    ])


def level1():
    L = "Levels/Level1"
    t, tpath = truck(L)
    car = obj("ParkedCar", pos=(3.4, 0.75, 34), children=[
        box("Body", (0, 0, 0), (1.9, 1.1, 4.4), "CarBody", comps=[comp("CollisionItemCar", AlarmDelay=0.4,
                                                                        AlarmLights=[f"{L}/ParkedCar/LampL",
                                                                                     f"{L}/ParkedCar/LampR"]),
                                                                   comp("AudioSource", clip="synth:alarm",
                                                                        playOnAwake=False)]),
        obj("LampL", pos=(-0.7, 0.3, 2.25), comps=[comp("Light", type="Point", intensity=1.5, range=4,
                                                         color=[1, 0.6, 0.1, 1])]),
        obj("LampR", pos=(0.7, 0.3, 2.25), comps=[comp("Light", type="Point", intensity=1.5, range=4,
                                                        color=[1, 0.6, 0.1, 1])])])
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Zone", time_limit=(1, 30), controls=f"{tpath}/Controls"),
        truck_switcher(L), t, chase_camera(L, "Truck"), car,
        parking_zone(L, "Zone", (0, 0, 64), 10, 4.2),
        *cones("Cone", (-2.9,), range(12, 76, 6)), *cones("ConeR", (2.9,), list(range(12, 28, 6)) + [46, 52, 58, 70]),
        level_ui(L, "Zamana karşı", ["Süre bitmeden kamyonu park et.",
                                       "Park etmiş arabaya çarpma: alarmı çalar!"]),
    ])


def level2():
    L = "Levels/Level2"
    t, tpath = truck(L, trailers=["Trailer"])
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Zone", controls=f"{tpath}/Controls"),
        truck_switcher(L), t, chase_camera(L, "Truck"),
        trailer(L, "Trailer", (0, 1.4, -14), parks=True),
        # The rig parks with the truck's nose 8.1 ahead of the zone's centre and the trailer's tail 8.1 behind;
        # two triggers sit under the truck, two under the trailer.
        parking_zone(L, "Zone", (0, 0, 48), 20, 4.6, front=8.1, back=-8.1,
                     parks=((-0.45, 6), (0.45, 6), (-0.45, -6, 1.7), (0.45, -6, 1.7))),
        *cones("Cone", (-3.1, 3.1), range(24, 66, 7)),
        level_ui(L, "Römorku bağla", ["Geri git (S) ve römorkun altına gir.",
                                        "Bağla: C veya BAĞLA düğmesi (yeşil yanınca).",
                                        "Sonra römorkla birlikte beyaz alana park et."]),
    ])


def level3():
    L = "Levels/Level3"
    t, tpath = truck(L, trailers=["Trailer"])
    goal = trigger("Goal", (0, 1.0, 70), (7, 2.0, 8), comps=[
        comp("kargosistem1", kargosayisi=1, finish=f"{UI}/CargoFinish", arackontrol=f"{tpath}/Controls")], children=[
        obj("Paint", pos=(0, -0.97, 0), comps=[comp("MeshRenderer", mesh="box", size=[7, 0.02, 8],
                                                     sharedMaterials=["GoalZone"], castShadows=False)])])
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Goal", controls=f"{tpath}/Controls", parking=False),
        truck_switcher(L), t, chase_camera(L, "Truck"),
        trailer(L, "Trailer", (0, 1.4, -14)), goal,
        level_ui(L, "Römorku hedefe çek", ["Römorku bağla (C) ve mavi hedefe çek.",
                                             "Römorkun kasası hedefe girince görev biter."], parking=False),
    ])
