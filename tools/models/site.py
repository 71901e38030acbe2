"""Site props and buildings, one node each, every node about its own base centre (Y = 0 at the ground):
fence panel, jersey barrier, traffic cone, lamp post (its lamp glows), shipping container, site cabin,
tower crane, scaffolding, gravel pile, pine tree, site sign, and the office, warehouse and store blocks
(their sizes match the colliders the scene gives them)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
steel = c.material("Galvanised", (0.66, 0.68, 0.7), metallic=0.8, roughness=0.45)
dark = c.material("DarkSteel", (0.2, 0.21, 0.23), metallic=0.6, roughness=0.5)
concrete = c.material("Concrete", (0.66, 0.65, 0.62), roughness=0.9)
orange = c.material("Orange", (1.0, 0.42, 0.05), roughness=0.5)
white = c.material("White", (0.92, 0.92, 0.9), roughness=0.5)
red = c.material("Red", (0.78, 0.12, 0.1), roughness=0.5)
yellow = c.material("CraneYellow", (1.0, 0.74, 0.08), roughness=0.45)
blue = c.material("ContainerBlue", (0.12, 0.3, 0.6), metallic=0.3, roughness=0.55)
cabin = c.material("CabinWhite", (0.9, 0.9, 0.88), roughness=0.6)
glass = c.material("Glass", (0.2, 0.3, 0.38), metallic=0.3, roughness=0.1)
lamp = c.material("LampGlass", (1.0, 0.95, 0.8), emission=(1.0, 0.9, 0.65))
wood = c.material("Plank", (0.62, 0.45, 0.26), roughness=0.8)
gravel = c.material("GravelStone", (0.55, 0.53, 0.5), roughness=0.95)
bark = c.material("Bark", (0.32, 0.22, 0.14), roughness=0.9)
leaves = c.material("Needles", (0.16, 0.33, 0.14), roughness=0.9)
brick = c.material("Brick", (0.62, 0.32, 0.22), roughness=0.85)
green = c.material("SignGreen", (0.1, 0.45, 0.2), roughness=0.5)

nodes = []

# Fence panel: 3.5 m of mesh fence between two posts on concrete feet (along X).
n = c.Node("FencePanel", bevel=0.0)
for x in (-1.75, 1.75):
    n.box((x, 0.1, 0), (0.6, 0.2, 0.35), concrete)
    n.cylinder((x, 1.0, 0), 0.06, 1.8, steel, segments=6)
n.box((0, 1.88, 0), (3.5, 0.05, 0.05), steel)
n.box((0, 0.28, 0), (3.5, 0.05, 0.05), steel)
for i in range(6):
    n.box((-1.45 + i * 2.9 / 5, 1.08, 0), (0.02, 1.6, 0.02), steel)
n.box((0, 1.05, 0.012), (3.3, 0.5, 0.005), c.material("Banner", (0.95, 0.6, 0.08), roughness=0.7))
nodes.append(n)

# Jersey barrier, 2 m long, red and white.
n = c.Node("Barrier", bevel=0.03)
n.box((0, 0.15, 0), (2.0, 0.3, 0.6), red)
n.box((0, 0.5, 0), (2.0, 0.4, 0.36), white)
n.box((0, 0.8, 0), (2.0, 0.2, 0.22), red)
nodes.append(n)

# Traffic cone 0.8 m with its square foot and reflective band.
n = c.Node("Cone", bevel=0.0)
n.box((0, 0.02, 0), (0.5, 0.04, 0.5), c.material("Rubber", (0.08, 0.08, 0.08), roughness=0.9))
n.cylinder((0, 0.22, 0), 0.36, 0.36, orange, segments=10, diameter2=0.24)
n.cylinder((0, 0.47, 0), 0.245, 0.14, white, segments=10, diameter2=0.19)
n.cylinder((0, 0.64, 0), 0.19, 0.2, orange, segments=10, diameter2=0.06)
nodes.append(n)

# Lamp post: 6 m pole, arm toward +X, a head whose glass glows.
n = c.Node("LampPost", bevel=0.0)
n.box((0, 0.15, 0), (0.5, 0.3, 0.5), concrete)
n.cylinder((0, 3.1, 0), 0.16, 5.9, dark, segments=10, diameter2=0.1)
n.box((0.45, 6.0, 0), (0.9, 0.08, 0.08), dark)
n.box((0.85, 5.95, 0), (0.5, 0.14, 0.26), dark)
n.box((0.85, 5.87, 0), (0.44, 0.03, 0.2), lamp)
nodes.append(n)

# Shipping container (6 x 2.6 x 2.4 m, doors at -Z) with ribbed walls.
n = c.Node("Container", bevel=0.02)
n.box((0, 1.3, 0), (2.35, 2.5, 5.95), blue)
for i in range(24):
    z = -2.85 + i * 5.7 / 23
    for x in (-1.19, 1.19):
        n.box((x, 1.3, z), (0.04, 2.3, 0.1), blue, bevel=False)
for y in (0.06, 2.54):
    for x in (-1.15, 1.15):
        n.box((x, y, 0), (0.14, 0.12, 6.0), dark)
n.box((0, 1.3, -3.0), (2.2, 2.3, 0.04), blue)
for x in (-0.3, 0.3):
    n.cylinder((x, 1.3, -3.04), 0.04, 2.2, steel, segments=6)
nodes.append(n)

# Site cabin (6 x 2.8 x 2.5 m): panels, two windows and a door on the +Z long side.
n = c.Node("SiteCabin", bevel=0.03)
n.box((0, 1.45, 0), (6.0, 2.6, 2.5), cabin)
n.box((0, 2.82, 0), (6.1, 0.12, 2.6), dark)
for x in (-3, 3):
    for z in (-1.2, 1.2):
        n.box((x, 0.12, z), (0.3, 0.24, 0.3), concrete)
for x in (-1.8, 0.6):
    n.box((x, 1.7, 1.26), (1.2, 0.9, 0.04), glass)
    n.box((x, 1.22, 1.28), (1.3, 0.06, 0.08), dark)
n.box((2.1, 1.2, 1.26), (0.9, 2.0, 0.05), c.material("Door", (0.35, 0.4, 0.45), roughness=0.5))
n.box((2.1, 0.1, 1.7), (1.2, 0.2, 0.8), dark)
nodes.append(n)

# Tower crane: lattice mast, slewing cab, jib toward +Z, counter-jib with weights.
n = c.Node("TowerCrane", bevel=0.0)
n.box((0, 0.5, 0), (4, 1.0, 4), concrete)
H = 30.0
for x in (-0.8, 0.8):
    for z in (-0.8, 0.8):
        n.box((x, 1 + H / 2, z), (0.14, H, 0.14), yellow)
for k in range(int(H / 2)):
    y = 1 + k * 2 + 1
    for side in range(4):
        rot = (0, side * 90, 0)
        dx, dz = [(0, 0.8), (0.8, 0), (0, -0.8), (-0.8, 0)][side]
        n.box((dx, y, dz), (1.6, 0.07, 0.07), yellow, rot=rot)
        n.box((dx, y - 1, dz), (0.07, 2.3, 0.07), yellow, rot=(0, side * 90, 45))
top = 1 + H
n.box((0, top + 0.3, 0), (2.0, 0.6, 2.0), yellow)
n.box((1.3, top + 1.2, 0.6), (1.2, 1.6, 1.4), cabin)
n.box((1.3, top + 1.4, 1.31), (1.0, 0.8, 0.03), glass)
for x in (-0.7, 0.7):
    n.box((x, top + 1.0, 12), (0.12, 0.12, 24), yellow)
n.box((0, top + 2.0, 12), (0.12, 0.12, 24), yellow)
for k in range(12):
    z = 1 + k * 2
    for x in (-0.7, 0.7):
        n.box((x * 0.5, top + 1.5, z), (0.07, 1.2, 0.07), yellow, rot=(30, 0, x * 40))
n.box((0, top + 1.0, -6), (1.6, 0.3, 12), yellow)
n.box((0, top + 0.3, -10), (1.8, 1.6, 2.6), concrete)
n.box((0, top + 4.5, 0), (0.5, 7, 0.5), yellow)
for z, d in ((20, 24 - 4.5), (-8, 8)):
    n.cylinder((0, top + 4.5 + 0, z * 0.5), 0.04, math.hypot(z, 6.5), steel, axis="z", segments=4,
               rot=(math.degrees(math.atan2(6.5, z)) * (1 if z > 0 else -1) * 0 , 0, 0))
n.box((0, top + 0.8, 16), (0.8, 0.4, 1.2), dark)  # trolley
nodes.append(n)

# Scaffolding: 2 bays of 2.5 m, 3 lifts, planks and toe boards (along X, against a wall at -Z).
n = c.Node("Scaffolding", bevel=0.0)
for i in range(3):
    for z in (0, 1.1):
        n.cylinder((-2.5 + i * 2.5, 3.0, z), 0.05, 6.0, steel, segments=6)
for lift in range(1, 4):
    y = lift * 2.0
    for z in (0, 1.1):
        n.cylinder((0, y, z), 0.05, 5.0, steel, axis="x", segments=6)
        n.cylinder((0, y + 1.0, z), 0.04, 5.0, steel, axis="x", segments=6)
    n.box((0, y + 0.03, 0.55), (5.0, 0.05, 1.0), wood)
    n.box((0, y + 0.12, 1.12), (5.0, 0.15, 0.03), wood)
for i in range(2):
    n.box((-1.25 + i * 2.5, 3.0, 1.12), (0.05, 6.4, 0.05), steel, rot=(0, 0, 34))
nodes.append(n)

# Gravel pile: a low rough cone about 6 m across.
n = c.Node("GravelPile", bevel=0.0)
n.cylinder((0, 0.9, 0), 6.0, 1.8, gravel, segments=14, diameter2=0.8)
n.cylinder((1.2, 0.5, 1.0), 3.0, 1.0, gravel, segments=10, diameter2=0.6)
nodes.append(n)

# Pine tree about 8 m.
n = c.Node("Tree", bevel=0.0)
n.cylinder((0, 1.2, 0), 0.35, 2.4, bark, segments=8, diameter2=0.25)
for i, (y, d, h) in enumerate(((2.6, 4.2, 2.8), (4.4, 3.3, 2.6), (6.0, 2.3, 2.4), (7.4, 1.2, 1.8))):
    n.cylinder((0, y, 0), d, h, leaves, segments=9, diameter2=0.15)
nodes.append(n)

# Site sign: two posts and a board (faces +Z).
n = c.Node("Sign", bevel=0.015)
for x in (-1.1, 1.1):
    n.box((x, 1.2, 0), (0.1, 2.4, 0.1), dark)
n.box((0, 1.9, 0.06), (2.6, 1.2, 0.05), green)
n.box((0, 1.9, 0.09), (2.3, 0.9, 0.01), white)
n.box((0, 2.15, 0.1), (1.8, 0.18, 0.01), orange)
nodes.append(n)


def block(name, size, wall, windows, ribs=False):
    """A building of full size `size`, windows in bands on its long sides, a parapet."""
    w, h, d = size
    b = c.Node(name, bevel=0.05)
    b.box((0, h / 2, 0), (w, h, d), wall)
    b.box((0, h + 0.15, 0), (w + 0.2, 0.3, d + 0.2), dark)
    if ribs:
        for i in range(int(d / 1.0) + 1):
            for x in (-w / 2 - 0.03, w / 2 + 0.03):
                b.box((x, h / 2, -d / 2 + i * d / int(d / 1.0)), (0.06, h - 0.2, 0.12), wall, bevel=False)
        b.box((w / 2 + 0.02, 2.0, 0), (0.05, 4.0, 5.0), dark)  # roller door
    if windows:
        floors = max(1, int(h / 3))
        for f in range(floors):
            y = 1.6 + f * 3.0
            for x in (-w / 2 - 0.01, w / 2 + 0.01):
                for k in range(int(d / 2.2)):
                    z = -d / 2 + 1.1 + k * 2.2
                    b.box((x, y, z), (0.04, 1.2, 1.5), glass, bevel=False)
            for z in (-d / 2 - 0.01, d / 2 + 0.01):
                for k in range(int(w / 2.2)):
                    x = -w / 2 + 1.1 + k * 2.2
                    b.box((x, y, z), (1.5, 1.2, 0.04), glass, bevel=False)
    return b


nodes.append(block("Office", (12, 6, 8), concrete, True))
nodes.append(block("Warehouse", (12, 8, 20), c.material("Cladding", (0.42, 0.46, 0.5), metallic=0.5, roughness=0.5), False, ribs=True))
nodes.append(block("Store", (10, 5, 10), brick, True))

c.finish(nodes, c.out_path("site"), ao_distance=1.0)
