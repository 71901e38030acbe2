"""The city district and the levels that drive through it: towing a loaded trailer along the avenue to
a site at its north end, and parking the truck in a garage behind its gate. levels.py puts them in order.

The district (east of the site's fence) is built inside each city level root, so the other levels carry
no traffic. Roads are 8 wide with a lane 2 either side of the centre line and sidewalks from 4 to 7:

  - the west avenue along z at x = 100 (loop A), the east avenue at x = 180 (loop C);
  - the south street along x at z = 20 (loop B, with bicycles), the north street at z = 100;
  - X1 (100, 20): four-way, two-way controller with the arrow lit together with the green;
  - X2 (180, 20): four-way, arrow-phase cycle (StandardSemaphoreSystem);
  - T (100, 100): the north street meets the west avenue, T-crossroad controller;
  - loop E turns left round the block at T, X1, X2 and the unsignalled corner (180, 100).

Each signalled arm has a crosswalk 6 from the crossroad's centre, a crossing side (trigger) over it and a
stop line 9 from the centre on the lane that comes in; pedestrians walk a square round each crossroad.
"""

from sg import box, comp, material, obj, prefab, shape, trigger
from site_parts import UI, chase_camera, cones, level_ui, manager, parking_zone, trailer, truck, truck_switcher

# Level ids of the city levels (settled when they joined the list in levels.py).
TOW_ID = 13
GARAGE_ID = 14

TEX = "textures/city"
CAR_COLORS = [[0.75, 0.12, 0.1, 1], [0.1, 0.3, 0.7, 1], [0.9, 0.9, 0.88, 1], [0.15, 0.15, 0.16, 1],
              [0.95, 0.7, 0.1, 1], [0.2, 0.55, 0.3, 1]]
PEOPLE_COLORS = [[0.8, 0.2, 0.25, 1], [0.2, 0.4, 0.8, 1], [0.9, 0.75, 0.2, 1], [0.3, 0.65, 0.4, 1],
                 [0.55, 0.3, 0.65, 1], [0.95, 0.5, 0.15, 1]]

# Layer of the crossroads' and crossing sides' volumes: the pedestrians' hit zones do not see it (the
# traffic's layers are in game/world/traffic/agents.h).
CROSSING_LAYER = 16

# Timings of every controller (seconds): a whole cycle of the arrow-phase crossroad stays under a minute.
TIMING = dict(greenTime=6.0, yellowTime=1.5, redTime=1.0, peopleTime=6.0, flickRate=0.3, maxFlickCount=3)


def materials():
    """The district's materials, added to the game scene's list."""
    lamp = f"{TEX}/lamp.png"
    return [
        material("CityRoad", (0.2, 0.2, 0.22, 1)), material("CityWalk", (0.62, 0.6, 0.56, 1)),
        material("CityStripe", (0.95, 0.95, 0.92, 1)), material("CityBlock", (0.55, 0.5, 0.46, 1)),
        material("CityTower", (0.42, 0.46, 0.52, 1)), material("LampHousing", (0.08, 0.08, 0.09, 1)),
        material("GlassRed", (0.25, 0.05, 0.05, 1), emissionColor=[1.0, 0.12, 0.08, 1]),
        material("GlassYellow", (0.25, 0.2, 0.05, 1), emissionColor=[1.0, 0.75, 0.1, 1]),
        material("GlassGreen", (0.05, 0.25, 0.1, 1), emissionColor=[0.15, 1.0, 0.35, 1]),
        material("GlassArrow", (0.05, 0.2, 0.1, 1), emissionColor=[0.15, 1.0, 0.35, 1]),
        material("HoloPict", (0.2, 0.9, 1.0, 1), shader="Holo", emissionColor=[0.2, 0.9, 1.0, 1]),
        material("HoloFrame", (1.0, 0.6, 0.1, 1), shader="Holo", emissionColor=[1.0, 0.6, 0.1, 1]),
        material("HoloPost", (0.3, 0.32, 0.35, 1), emissionColor=[0, 0, 0, 1], keywords=["_EMISSION"]),
        material("HoloLight", (0.2, 0.2, 0.2, 1), emissionColor=[0, 0, 0, 1], keywords=["_EMISSION"]),
        material("GatePanel", (0.3, 0.3, 0.32, 1), emissionColor=[1, 0.2, 0.1, 1], keywords=["_EMISSION"],
                 emissionMap=f"{TEX}/gate_closed.png"),
        material("GateLeaf", (0.7, 0.72, 0.74, 1)), material("OrangeLamp", (1, 0.55, 0.05, 1), keywords=["_EMISSION"]),
        material("DoorWood", (0.45, 0.3, 0.18, 1)), material("YardFence", (0.95, 0.6, 0.1, 1)),
        material("LoadCrate", (0.8, 0.55, 0.25, 1)),
    ]


def P(c, x, z):
    """A point `x`, `z` from a crossroad's centre `c`."""
    return [c[0] + x, 0, c[1] + z]


# --- Traffic lights ---

def car_head(name, pos, facing):
    """A car head on a pole: red, yellow and green over the turning arrow, facing the traffic it governs."""
    lamps = []
    for i, (lamp, glass) in enumerate((("Red", "GlassRed"), ("Yellow", "GlassYellow"), ("Green", "GlassGreen"),
                                      ("Arrow", "GlassArrow"))):
        lamps.append(obj(lamp, pos=(0, 0.45 - 0.3 * i, 0.16), comps=[
            comp("MeshRenderer", mesh="sphere", size=[0.22, 0.22, 0.1], sharedMaterials=["LampHousing", glass],
                 castShadows=False)]))
    return obj(name, pos=pos, rot=(0, facing, 0), children=[
        shape("Pole", "cylinder", (0, 1.6, 0), (0.12, 3.2, 0.12), "Steel"),
        obj("Head", pos=(0, 3.4, 0), comps=[
            comp("MeshRenderer", mesh="box", size=[0.34, 1.25, 0.24], sharedMaterials=["LampHousing"]),
            comp("ViewCarSemaphore", mshR=f"@/Head/Red", mshY=f"@/Head/Yellow", mshG=f"@/Head/Green",
                 mshA=f"@/Head/Arrow", redG=f"{TEX}/lamp.png", yellowG=f"{TEX}/lamp.png", greenG=f"{TEX}/lamp.png",
                 arrowG=f"{TEX}/arrow.png")], children=lamps)])


def people_head(name, pos, facing):
    lamps = [obj(lamp, pos=(0, 0.16 - 0.32 * i, 0.13), comps=[
        comp("MeshRenderer", mesh="box", size=[0.22, 0.22, 0.06], sharedMaterials=["LampHousing", glass],
             castShadows=False)]) for i, (lamp, glass) in enumerate((("Red", "GlassRed"), ("Green", "GlassGreen")))]
    return obj(name, pos=pos, rot=(0, facing, 0), children=[
        shape("Pole", "cylinder", (0, 1.1, 0), (0.1, 2.2, 0.1), "Steel"),
        obj("Head", pos=(0, 2.4, 0), comps=[
            comp("MeshRenderer", mesh="box", size=[0.3, 0.7, 0.2], sharedMaterials=["LampHousing"]),
            comp("ViewPeopleSemaphore", mshR=f"@/Head/Red", mshG=f"@/Head/Green", redG=f"{TEX}/lamp.png",
                 greenG=f"{TEX}/lamp.png")], children=lamps)])


def resolve(node, base):
    """Replaces "@" at the start of reference strings with the object path `base` of the node's owner."""
    if isinstance(node, dict):
        return {k: resolve(v, base) for k, v in node.items()}
    if isinstance(node, list):
        return [resolve(v, base) for v in node]
    if isinstance(node, str) and node.startswith("@/"):
        return base + node[1:]
    return node


# Arms of a crossroad: direction of the arm from the centre (x, z), and the heading (degrees) of the traffic
# that comes in along it. The head of an arm stands at the corner on the incoming driver's right, past the
# crosswalk, facing the driver.
ARMS = {"N": ((0, 1), 180), "S": ((0, -1), 0), "E": ((1, 0), 270), "W": ((-1, 0), 90)}


def crossroad(level, name, c, arms, controller):
    """A signalled crossroad: asphalt, crosswalks, heads, crossing sides and the controller.

    `controller` is (component type, extra fields); the two-way and T controllers sort the heads into
    their ways. Returns the object and the paths of its sides by arm."""
    base = f"{level}/City/{name}".lstrip("/")
    kids = [shape("Asphalt", "box", (0, 0.015, 0), (8, 0.03, 8), "CityRoad", shadows=False)]
    sides = {}
    for arm in arms:
        (dx, dz), heading = ARMS[arm]
        # Crosswalk stripes across the arm, 6 from the centre.
        for k in range(-3, 4):
            along = (k * 1.1) if dx == 0 else 0
            across = (k * 1.1) if dz == 0 else 0
            kids.append(shape(f"Zebra{arm}{k + 3}", "box", (dx * 6 + across, 0.035, dz * 6 + along),
                              (0.6, 0.02, 2.6) if dz == 0 else (2.6, 0.02, 0.6), "CityStripe", shadows=False))
        # The incoming driver's right (right-hand traffic).
        rx, rz = -dz, dx
        kids.append(car_head(f"CarHead{arm}", (dx * 7.5 + rx * 5.2, 0, dz * 7.5 + rz * 5.2), heading))
        kids.append(people_head(f"PeopleHead{arm}", (dx * 6 + rx * 5.0, 0, dz * 6 + rz * 5.0),
                                heading + 90))
        size = [3, 2, 16] if dz == 0 else [16, 2, 3]
        sides[arm] = f"{base}/Side{arm}"
        kids.append(trigger(f"Side{arm}", (dx * 6, 1, dz * 6), size, layer=CROSSING_LAYER, comps=[
            comp("SemaphoreMovementSide", carSemaphores=[f"{base}/CarHead{arm}/Head"],
                 peopleSemaphores=[f"{base}/PeopleHead{arm}/Head"])]))
    kind, fields = controller
    cars = {a: f"{base}/CarHead{a}/Head" for a in arms}
    people = {a: f"{base}/PeopleHead{a}/Head" for a in arms}
    f = dict(TIMING)
    if kind == "TSemaphoreSystem":
        f.update(arrowTime=4.0, firstWayCarLights=[cars["N"], cars["S"]], secondWayCarLights=[cars["E"]],
                 firstWayPeopleLights=[people["N"], people["S"]], secondWayPeopleLights=[people["E"]])
        marker = comp("LightManager", TCrossroad=True)
    else:
        f.update(firstWayCarLights=[cars["N"], cars["S"]], secondWayCarLights=[cars["E"], cars["W"]],
                 allPeopleLights=[people[a] for a in arms], arrowTime=4.0)
        marker = comp("LightManager", standardCrossroad=kind == "StandardSemaphoreSystem")
    f.update(fields)
    kids = [resolve(k, f"{base}/{k['name']}") for k in kids]
    return obj(name, pos=(c[0], 0, c[1]), layer=CROSSING_LAYER, comps=[
        comp("BoxCollider", isTrigger=True, size=[8, 2, 8], center=[0, 1, 0]), comp(kind, **f), marker],
        children=kids), sides


# --- Paths ---

def lane(points, stops=()):
    return {"points": [[float(p[0]), 0.0, float(p[1])] if len(p) == 2 else [float(v) for v in p] for p in points],
            "stops": [dict(point=i, side=s, turn=t) for i, s, t in stops]}


def walk_square(c, sides, arms, clockwise):
    """A pedestrian lane round a crossroad, 6 from its centre, with a kerb stop before every crosswalk."""
    corners = [(-6, 6), (6, 6), (6, -6), (-6, -6)]  # NW, NE, SE, SW
    edge_arm = ["N", "E", "S", "W"]                  # the arm each edge (corner i to i+1) crosses
    if not clockwise:
        corners = corners[::-1]
        edge_arm = ["W", "S", "E", "N"]
    pts, stops = [], []
    for i, (x, z) in enumerate(corners):
        nx, nz = corners[(i + 1) % 4]
        pts.append(P(c, x, z))
        arm = edge_arm[i]
        if arm in arms:
            ux, uz = (nx - x) / 12.0, (nz - z) / 12.0
            stops.append((len(pts), sides[arm], False))
            pts.append(P(c, x + ux * 1.4, z + uz * 1.4))
    return lane(pts, stops)


def spawn(level, name, path, agent, count, colors, maxAgents=None, start=0.0, lane_index=0, aside=0.0):
    return obj(name, comps=[comp("TrafficSpawnPoint", path=path, lane=lane_index, agent=agent, start=start,
                                 initialAgents=count, maxAgents=maxAgents or count, spawnInterval=3.0,
                                 clearance=8.0 if agent in ("Car", "Bcycle") else 3.0, colors=colors, aside=aside)])


def district():
    """The city district: roads, crossroads, traffic and people, buildings, the garage, the warehouse.

    One object "City" at the scene's root, inactive until a city level's `Activator` switches it on."""
    level = ""
    C = "City"
    X1, X2, T = (100, 20), (180, 20), (100, 100)
    kids = []
    # Roads and sidewalks (slabs under the crossroads' own asphalt).
    for nm, pos, size in (("AvenueW", (100, 55), (8, 194)), ("AvenueE", (180, 55), (8, 194)),
                          ("StreetS", (128, 20), (136, 8)), ("StreetN", (140, 100), (80, 8))):
        kids.append(shape(nm, "box", (pos[0], 0.01, pos[1]), (size[0], 0.02, size[1]), "CityRoad", shadows=False))
    for nm, pos, size in (("WalkAWw", (94.5, 55), (3, 194)), ("WalkAWe", (105.5, 55), (3, 194)),
                          ("WalkAEw", (174.5, 55), (3, 194)), ("WalkAEe", (185.5, 55), (3, 194)),
                          ("WalkSSs", (128, 14.5), (136, 3)), ("WalkSSn", (128, 25.5), (136, 3)),
                          ("WalkSNs", (140, 94.5), (80, 3)), ("WalkSNn", (140, 105.5), (80, 3))):
        kids.append(shape(nm, "box", (pos[0], 0.06, pos[1]), (size[0], 0.1, size[1]), "CityWalk", shadows=False))

    x1, s1 = crossroad(level, "X1", X1, "NSEW", ("TogetherArrowSemaphoreSystem", dict(blockFirstWay=True)))
    x2, s2 = crossroad(level, "X2", X2, "NSEW", ("StandardSemaphoreSystem", dict(blockFirstWay=False)))
    t, st = crossroad(level, "T", T, "NSE", ("TSemaphoreSystem", {}))
    kids += [x1, x2, t]

    # Car lanes: stops at the stop lines 9 from a crossroad's centre.
    roads = f"{C}/Roads"
    loop_a = lane([(102, -8), (102, 11), (102, 91), (102, 140), (98, 140), (98, 109), (98, 29), (98, -8)],
                  [(1, s1["S"], False), (2, st["S"], False), (5, st["N"], False), (6, s1["N"], False)])
    loop_b = lane([(88, 18), (91, 18), (171, 18), (196, 18), (196, 22), (189, 22), (109, 22), (88, 22)],
                  [(1, s1["W"], False), (2, s2["W"], False), (5, s2["E"], False), (6, s1["E"], False)])
    loop_c = lane([(182, -36), (182, 11), (182, 146), (178, 146), (178, 29), (178, -36)],
                  [(1, s2["S"], False), (4, s2["N"], False)])
    loop_e = lane([(174, 102), (109, 102), (104, 102), (99, 99), (98, 94), (98, 29), (98, 24), (101, 19), (106, 18),
                   (171, 18), (176, 18), (181, 21), (182, 26), (182, 96), (179, 101)],
                  [(1, st["E"], True), (5, s1["N"], True), (9, s2["W"], True)])
    paths = []
    for nm, ln in (("LoopA", loop_a), ("LoopB", loop_b), ("LoopC", loop_c), ("LoopE", loop_e)):
        paths.append(obj(nm, comps=[comp("TrafficPath", lanes=[ln], spawnPoints=[f"{C}/Spawns/{nm}Cars"])]))
    walks = []
    for nm, c, sides, arms in (("WalkX1", X1, s1, "NSEW"), ("WalkX2", X2, s2, "NSEW"), ("WalkT", T, st, "NSE")):
        walks.append(obj(nm, comps=[comp("TrafficPath", lanes=[walk_square(c, sides, arms, True),
                                                               walk_square(c, sides, arms, False)],
                                         spawnPoints=[f"{C}/Spawns/{nm}People0", f"{C}/Spawns/{nm}People1"])]))
    kids.append(obj("Roads", children=paths + walks))

    spawns = [spawn(level, "LoopACars", f"{roads}/LoopA", "Car", 6, CAR_COLORS),
              spawn(level, "LoopBCars", f"{roads}/LoopB", "Car", 5, CAR_COLORS[2:] + CAR_COLORS[:2]),
              spawn(level, "LoopBBikes", f"{roads}/LoopB", "Bcycle", 2, [[0.1, 0.6, 0.9, 1]], start=20.0),
              spawn(level, "LoopCCars", f"{roads}/LoopC", "Car", 6, CAR_COLORS[3:] + CAR_COLORS[:3]),
              spawn(level, "LoopECars", f"{roads}/LoopE", "Car", 4, CAR_COLORS[1:] + CAR_COLORS[:1], start=10.0)]
    for nm, n in (("WalkX1", 4), ("WalkX2", 4), ("WalkT", 3)):
        for k in range(2):
            spawns.append(spawn(level, f"{nm}People{k}", f"{roads}/{nm}", "People", n, PEOPLE_COLORS[k * 2:] + PEOPLE_COLORS[:k * 2],
                                start=3.0 + 2 * k, lane_index=k))
    # People standing about on the corners (12 apart along a square), aside of the walkers' way.
    for k, (walk, corner, lane_index) in enumerate((("WalkX1", 0, 0), ("WalkX1", 12, 0), ("WalkX1", 24, 0),
                                                   ("WalkT", 12, 1), ("WalkT", 36, 1))):
        spawns.append(spawn(level, f"Standing{k}", f"{roads}/{walk}", "Standing", 1, [PEOPLE_COLORS[k % 6]],
                            start=float(corner), lane_index=lane_index, aside=0.9 if lane_index == 0 else -0.9))
    kids.append(obj("Spawns", children=spawns))

    # City blocks: low buildings set back behind the sidewalks.
    for i, (x, z, sx, sz, h) in enumerate([(120, 60, 22, 28, 9), (160, 60, 22, 28, 14), (150, -14, 30, 20, 7),
                                           (140, 130, 30, 30, 12), (75, 60, 26, 60, 6)]):
        kids.append(box(f"Block{i}", (x, h / 2, z), (sx, h, sz), "CityTower" if i % 2 else "CityBlock"))
    kids += [garage(level), warehouse(level)]
    city = obj("City", active=False, children=kids)
    city["deferred"] = True  # built only when a city level switches it on
    return city


# --- Props: holographic signs, the garage, the warehouse ---

def holo_posts(base, mat_main="HoloPost"):
    posts = []
    for side, x in (("StandLeft", -1.6), ("StandRight", 1.6)):
        posts.append(obj(side, pos=(x, 0, 0), children=[
            shape("Main", "cylinder", (0, 1.2, 0), (0.12, 2.4, 0.12), mat_main),
            shape("Top", "sphere", (0, 2.5, 0), (0.22, 0.22, 0.22), "HoloLight"),
            shape("Bottom", "sphere", (0, 0.12, 0), (0.22, 0.22, 0.22), "HoloLight")]))
    return posts


def holo_sign(level, name, pos, heading, sign):
    base = name
    return obj(name.split("/")[-1], pos=pos, rot=(0, heading, 0), comps=[
        comp("HoloSign", sign=sign, frame=6, frameSpeed=0.4, frameColor=[1, 0.6, 0.1, 1], signColor=[0.2, 0.9, 1, 1],
             pattern=1, scrollSpeed=0.5, glowIntensity=1.6, standColor=[0.2, 0.9, 1, 1], blinksPerSecond=1.0,
             signs=[f"{TEX}/sign{i:02d}.png" for i in range(25)], patterns=[f"{TEX}/pattern{i}.png" for i in range(3)],
             frames=[f"{TEX}/frame{i:02d}.png" for i in range(12)])],
        children=[obj("HoloSign", pos=(0, 1.5, 0), children=[
            obj("holo_sign", comps=[comp("MeshRenderer", mesh="quad", size=[1.6, 1.6, 1], sharedMaterials=["HoloPict"],
                                         castShadows=False)]),
            obj("holo_frame", pos=(0, 0, -0.02), comps=[comp("MeshRenderer", mesh="quad", size=[2.2, 2.2, 1],
                                                              sharedMaterials=["HoloFrame"], castShadows=False)])])]
        + holo_posts(base))


def holo_banner(name, pos, heading, banner):
    return obj(name, pos=pos, rot=(0, heading, 0), comps=[
        comp("HoloBanner", banner=banner, bannerSpeed=0.3, bannerColor=[1, 0.75, 0.1, 1], standColor=[1, 0.6, 0.1, 1],
             blinksPerSecond=1.5, banners=[f"{TEX}/banner{i:02d}.png" for i in range(16)])],
        children=[obj("HoloBanner", pos=(0, 1.3, 0), children=[
            obj("holo_frame", comps=[comp("MeshRenderer", mesh="quad", size=[3.0, 0.6, 1], sharedMaterials=["HoloFrame"],
                                          castShadows=False)])])] + holo_posts(name))


def gradients():
    return dict(gradient1={"keys": [{"time": 0, "color": [0.2, 0.9, 1, 1]}, {"time": 1, "color": [0.3, 1, 0.4, 1]}]},
                gradient2={"keys": [{"time": 0, "color": [0.3, 1, 0.4, 1]}, {"time": 1, "color": [1, 0.7, 0.1, 1]}]},
                gradient3={"keys": [{"time": 0, "color": [1, 0.7, 0.1, 1]}, {"time": 1, "color": [0.2, 0.9, 1, 1]}]})


def open_animator(target, prop, closed, opened, seconds):
    """An animator with the bool "open": its one clip moves `target` from `closed` to `opened` (position
    or Euler degrees); while "open" is set the clip plays forward, else back, from wherever it stands."""
    def state(name, speed, to, mode):
        return {"name": name, "clip": "Open", "speed": speed,
                "transitions": [{"to": to, "conditions": [{"parameter": "open", "mode": mode}], "keepTime": True}]}
    return comp("Animator", parameters=[{"name": "open", "type": "bool", "value": 0}],
                clips=[{"name": "Open", "length": seconds, "tracks": [
                    {"target": target, "property": prop, "interpolation": "smooth",
                     "keys": [{"time": 0, "value": list(closed)}, {"time": seconds, "value": list(opened)}]}]}],
                layers=[{"name": "Base", "defaultState": "Shut",
                         "states": [state("Shut", -1, "Opened", "true"), state("Opened", 1, "Shut", "false")]}])


def garage(level):
    """A garage at the west end of the south street, its gate facing east, with the red/green signal and
    the orange warning lamp."""
    G = f"{level}/City/Garage".lstrip("/")
    # Tall enough that the gate's leaf rises inside, behind the lintel.
    walls = [box("WallN", (0, 4.1, 6), (16, 8.2, 0.4), "CityBlock"), box("WallS", (0, 4.1, -6), (16, 8.2, 0.4), "CityBlock"),
             box("WallW", (-8, 4.1, 0), (0.4, 8.2, 12), "CityBlock"), box("Roof", (0, 8.35, 0), (16.4, 0.3, 12.4), "CityTower"),
             box("Lintel", (8, 6.2, 0), (0.4, 4.0, 12), "CityBlock")]
    gate = obj("Gate", pos=(8, 0, 0), comps=[
        comp("MeshRenderer", mesh="box", size=[0.1, 0.6, 2.0], center=[0.3, 4.6, -4.8], sharedMaterials=["GatePanel"],
             castShadows=False),
        open_animator("Leaf", "position", (0, 2.1, 0), (0, 5.8, 0), 2.5),
        comp("Traffic", open=f"{TEX}/gate_open.png", closed=f"{TEX}/gate_closed.png", trafficLight=f"{G}/Gate/Signal",
             orangeLight=f"{G}/Gate/Orange", garageDoor=f"{G}/Gate")], children=[
        box("Leaf", (0, 2.1, 0), (0.2, 4.2, 11.6), "GateLeaf"),
        obj("Signal", pos=(0.35, 3.2, 6.6), comps=[
            comp("MeshRenderer", mesh="box", size=[0.1, 0.8, 0.8], sharedMaterials=["GatePanel"], castShadows=False)],
            children=[obj("Lamp", pos=(0.5, 0, 0), comps=[comp("Light", type="Point", color=[0, 1, 0, 1], intensity=2,
                                                                  range=6)])]),
        obj("Orange", pos=(0.35, 4.6, 6.6), comps=[
            comp("MeshRenderer", mesh="sphere", size=[0.35, 0.35, 0.35], sharedMaterials=["OrangeLamp"], castShadows=False)],
            children=[obj("Beacon", pos=(0, 0.3, 0), comps=[
                comp("MeshRenderer", mesh="box", size=[0.5, 0.08, 0.12], sharedMaterials=["LampHousing"], castShadows=False),
                comp("Rotator", dir=[0, 1, 0], speed=180)]),
                obj("Spot", pos=(0.3, 0, 0), rot=(30, 90, 0), comps=[
                comp("Light", enabled=False, type="Spot", color=[1, 0.6, 0.1, 1], intensity=3, range=12, spotAngle=70)])]),
    ])
    return obj("Garage", pos=(56, 0, 20), children=walls + [gate])


def warehouse(level):
    """A warehouse on the south street with two doors that open on their animators' "open"."""
    W = f"{level}/City/Warehouse".lstrip("/")
    doors = []
    for i, x in enumerate((-2.5, 2.5)):
        doors.append(obj(f"Door{i}", pos=(x - 1.2 if i == 0 else x + 1.2, 0, 6.1), children=[
            obj("Leaf", comps=[comp("MeshRenderer", mesh="box", size=[2.4, 3.4, 0.15], center=[1.2 if i == 0 else -1.2, 1.7, 0],
                                    sharedMaterials=["DoorWood"]),
                               comp("BoxCollider", size=[2.4, 3.4, 0.15], center=[1.2 if i == 0 else -1.2, 1.7, 0]),
                               comp("Door_ID"),
                               open_animator(".", "rotation", (0, 0, 0), (0, 100 if i == 0 else -100, 0), 1.5)])]))
    return obj("Warehouse", pos=(118, 0, -2), children=[
        box("Shell", (0, 4, 0), (20, 8, 12), "Steel"), *doors])


# --- The levels ---

def site_gate(level, z):
    """The yard at the north end of the west avenue: its fence, gate posts and holographic signs."""
    Y = f"{level}/Yard"
    kids = [box("FenceW", (85, 0.9, z + 20), (0.15, 1.8, 40), "YardFence"), box("FenceE", (115, 0.9, z + 20), (0.15, 1.8, 40), "YardFence"),
            box("FenceN", (100, 0.9, z + 40), (30, 1.8, 0.15), "YardFence"),
            box("FenceSW", (90, 0.9, z), (10, 1.8, 0.15), "YardFence"), box("FenceSE", (110, 0.9, z), (10, 1.8, 0.15), "YardFence"),
            holo_sign(level, f"{Y}/SignW", (91, 0, z - 0.5), 180, 5), holo_sign(level, f"{Y}/SignE", (109, 0, z - 0.5), 180, 1),
            holo_banner("Banner", (100, 3.2, z - 0.3), 180, 8),
            obj("Drivers", comps=[comp("AnimateIt2", hs=f"{Y}/SignW", **gradients()),
                                  comp("AnimateIt", banners=[f"{Y}/Banner"], **gradients())])]
    return obj("Yard", children=kids)


def city_on():
    """Switches the city district on while the level runs."""
    return obj("CityOn", comps=[comp("Activator", objects=["City"])])


def bumper():
    """A trigger on the truck's nose tagged "Car": pedestrians it touches are knocked down."""
    return obj("Bumper", tag="Car", pos=(0, 1.2, 4.2), comps=[comp("BoxCollider", isTrigger=True, size=[2.6, 1.6, 0.8])])


def tow_level():
    """Tow the loaded trailer north along the west avenue, through two signalled crossroads, to the yard."""
    L = f"Levels/Level{TOW_ID}"
    t, tpath = truck(L, pos=(102, 0, -30), trailers=["Trailer"])
    t.setdefault("children", []).append(bumper())
    tr = trailer(L, "Trailer", (102, 1.4, -44), parks=True)
    tr["children"] = tr.get("children", []) + [box(f"Load{i}", (0, 1.1, -3 - 3.2 * i), (1.8, 1.2, 2.4), "LoadCrate")
                                              for i in range(2)]
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Zone", controls=f"{tpath}/Controls"),
        truck_switcher(L), t, chase_camera(L, "Truck"), tr, city_on(), site_gate(L, 150),
        parking_zone(L, "Zone", (102, 0, 172), 20, 4.6, front=8.1, back=-8.1,
                     parks=((-0.7, 6), (0.7, 6), (-0.7, -6, 1.7), (0.7, -6, 1.7))),
        level_ui(L, "Şehirden geçir", ["Römorku bağla (C), caddeden kuzeye, şantiyeye çek.",
                                        "Kırmızıda dur (Space): arabalar ve yayalar engeldir.",
                                        "Şantiyedeki beyaz alana römorkla park et."]),
    ])


def garage_level():
    """Open the garage gate (G or the GARAJ button), drive in and park behind it."""
    L = f"Levels/Level{GARAGE_ID}"
    t, tpath = truck(L, pos=(74, 0, 20), heading=270)
    t["children"].append(bumper())
    gate = "City/Garage/Gate"
    from sg import button, call, canvas
    remote = canvas("GateUI", order=5, children=[
        button("Gate", "GARAJ (G)", (1, 1), (-130, -128), (200, 64), on_click=[call(gate, "Traffic", "ToggleGarageGates")])])
    return obj(L.split("/")[-1], active=False, children=[
        manager(L, f"{L}/Zone", controls=f"{tpath}/Controls"),
        truck_switcher(L), t, chase_camera(L, "Truck"), city_on(),
        obj("Remote", comps=[comp("GateRemote", gate=gate)]), remote,
        parking_zone(L, "Zone", (56, 0, 20), 10, 4.2, heading=270),
        obj("ParkedCar", pos=(52, 0.75, 24.2), rot=(0, 90, 0), children=[
            box("Body", (0, 0, 0), (1.9, 1.1, 4.4), "CarBody", comps=[comp("CollisionItemCar")])]),
        *cones("Cone", range(66, 80, 6), (16.8, 23.2)),
        level_ui(L, "Garaja park et", ["Garaj kapısını aç: G veya GARAJ düğmesi.",
                                        "Turuncu lamba yanarken kapı kalkar; yeşil ışıkta içeri gir.",
                                        "Kamyonu garajdaki beyaz alana park et."]),
    ])
