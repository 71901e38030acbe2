"""The six-wheel truck: body (chassis rails, cab with windows and grille, bumpers, mirrors, mudguards,
fuel tanks, exhaust, fifth wheel) and one wheel (tyre with tread blocks, rim, hub nuts).
Nodes: "Body" about the truck's origin, "Wheel" about the wheel's centre with its outer face at +X
(the prefab mirrors it for the left side). Lamps stay the prefab's own lit glass boxes."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
paint = c.material("Paint", (0.95, 0.55, 0.08), roughness=0.35)
frame = c.material("Chassis", (0.16, 0.16, 0.18), metallic=0.3, roughness=0.55)
steel = c.material("Steel", (0.75, 0.76, 0.78), metallic=1.0, roughness=0.3)
black = c.material("Plastic", (0.07, 0.07, 0.08), roughness=0.7)
glass = c.material("Glass", (0.12, 0.17, 0.22), metallic=0.2, roughness=0.08)
rubber = c.material("Tyre", (0.06, 0.06, 0.06), roughness=0.9)
rim = c.material("Rim", (0.78, 0.78, 0.8), metallic=0.9, roughness=0.35)

body = c.Node("Body", bevel=0.03)
# Frame: two rails and cross members, narrower than the wheels.
for x in (-0.48, 0.48):
    body.box((x, 1.05, -0.1), (0.18, 0.32, 7.3), frame)
for z in (-3.4, -1.9, -0.4, 1.2, 3.0):
    body.box((0, 1.05, z), (1.0, 0.18, 0.16), frame)
# Cab: main shell, roof fairing, front grille, windows.
body.box((0, 2.35, 2.45), (2.45, 2.1, 2.3), paint)
body.box((0, 3.48, 2.3), (2.3, 0.22, 1.9), paint)
body.box((0, 1.38, 2.45), (2.5, 0.36, 2.2), frame)  # cab floor and steps
body.box((0, 1.9, 3.62), (1.5, 0.9, 0.06), black)  # grille
for y in (1.62, 1.78, 1.94, 2.1):
    body.box((0, y, 3.66), (1.44, 0.05, 0.04), steel)
body.box((0, 2.85, 3.61), (2.2, 0.95, 0.04), glass)  # windscreen
for x in (-1.235, 1.235):
    body.box((x, 2.85, 2.85), (0.04, 0.8, 1.0), glass)  # door windows
    body.box((x, 1.95, 2.85), (0.03, 0.04, 1.0), frame)  # door seam
    body.cylinder((x * 1.02, 2.9, 3.55), 0.05, 0.4, black, axis="x")  # mirror arm
    body.box((x * 1.13, 2.75, 3.55), (0.08, 0.5, 0.22), black)  # mirror
    body.box((x, 1.2, 2.1), (0.06, 0.12, 0.5), steel)  # step
# Bumpers and lamp housings.
body.box((0, 1.0, 3.68), (2.5, 0.4, 0.24), frame)
body.box((0, 1.15, -3.74), (2.4, 0.3, 0.12), frame)
for x in (-0.85, 0.85):
    body.box((x, 1.45, 3.61), (0.55, 0.36, 0.05), black)
for x in (-0.95, -0.55, 0.95, 0.55):
    body.box((x, 1.15, -3.69), (0.34, 0.26, 0.05), black)
# Mudguards over the wheels.
for x in (-1.05, 1.05):
    body.box((x, 1.42, 2.6), (0.5, 0.06, 1.25), black)
    body.box((x, 1.42, -2.0), (0.5, 0.06, 2.6), black)
# Fuel tank, battery box, exhaust stack, air tank.
body.cylinder((-0.85, 0.98, 0.55), 0.6, 1.5, steel, axis="z")
body.box((0.85, 0.95, 0.55), (0.5, 0.55, 1.0), frame)
body.cylinder((1.0, 3.0, 1.2), 0.16, 2.6, steel)
body.cylinder((0.6, 0.8, -0.5), 0.3, 1.0, frame, axis="z")
# Fifth wheel plate on its mount.
body.box((0, 1.24, -1.9), (1.2, 0.14, 1.0), frame)
body.cylinder((0, 1.33, -1.9), 1.25, 0.08, steel, segments=24)

wheel = c.Node("Wheel", pivot=(0, 0.8, 2.6), bevel=0.015)
wheel.ring((0, 0.8, 2.6), 1.0, 0.62, 0.4, rubber, axis="x", segments=20)
for i in range(10):  # tread blocks
    import math
    a = i / 10 * 2 * math.pi
    wheel.box((0, 0.8 + 0.49 * math.cos(a), 2.6 + 0.49 * math.sin(a)), (0.36, 0.05, 0.09), rubber, rot=(-math.degrees(a), 0, 0), bevel=False)
wheel.cylinder((0.02, 0.8, 2.6), 0.64, 0.3, rim, axis="x", segments=16)
wheel.cylinder((0.2, 0.8, 2.6), 0.26, 0.1, steel, axis="x", segments=10)
for i in range(5):
    a = i / 5 * 2 * math.pi
    wheel.cylinder((0.23, 0.8 + 0.09 * math.cos(a), 2.6 + 0.09 * math.sin(a)), 0.035, 0.06, steel, axis="x", segments=5)

c.finish([body, wheel], c.out_path("truck"))
