"""The tracked excavator, in its rest pose (every joint at 0 degrees: boom, stick and bucket straight ahead).
Nodes, each about the pivot of the scene object that shows it (tools/scenegen/excavator_prefab.py):
"Carriage" (track frames, idlers, rollers, the centre frame) about the machine's origin; "Wheel" (a
sprocket) about its centre, axle along X; "Upper" (turntable, house, counterweight, cab, engine hood)
about the slewing centre; "Door" about its front hinge; "Boom", "Stick" and "Bucket" about their pins.
The track belts stay the prefab's textured boxes, whose texture scrolls."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

GAUGE = 2.5
UPPER = (0, 0.95, 0)
BOOM = (0.3, 1.85, 1.2)
STICK = (0.3, 1.85, 6.8)
BUCKET = (0.3, 1.85, 9.4)
CAB = (-0.75, 1.25, 0.65)
DOOR = (-1.24, 1.25, 1.15)

c.reset()
paint = c.material("Paint", (0.95, 0.68, 0.08), roughness=0.4)
dark = c.material("Frame", (0.14, 0.14, 0.15), metallic=0.3, roughness=0.6)
steel = c.material("Steel", (0.7, 0.71, 0.73), metallic=1.0, roughness=0.3)
glass = c.material("Glass", (0.12, 0.17, 0.22), metallic=0.2, roughness=0.08)
black = c.material("Rubber", (0.06, 0.06, 0.06), roughness=0.85)

carriage = c.Node("Carriage", bevel=0.03)
carriage.box((0, 0.7, 0), (1.9, 0.45, 3.0), dark)
carriage.cylinder((0, 0.9, 0), 1.5, 0.1, dark, segments=24)
for x in (-GAUGE / 2, GAUGE / 2):
    carriage.box((x, 0.55, 0), (0.4, 0.32, 3.4), dark)  # track frame inside the belt
    for z in (-1.1, -0.37, 0.37, 1.1):
        carriage.cylinder((x, 0.16, z), 0.26, 0.5, steel, axis="x", segments=12)  # bottom rollers
    carriage.cylinder((x, 0.85, 0.6), 0.18, 0.44, steel, axis="x", segments=10)  # top roller
    carriage.cylinder((x, 0.85, -0.6), 0.18, 0.44, steel, axis="x", segments=10)

wheel = c.Node("Wheel", pivot=(0, 0.45, 0), bevel=0.01)
wheel.cylinder((0, 0.45, 0), 0.78, 0.5, dark, axis="x", segments=24)
for i in range(10):  # sprocket teeth
    a = i / 10 * 2 * math.pi
    wheel.box((0, 0.45 + 0.4 * math.cos(a), 0.4 * math.sin(a)), (0.52, 0.1, 0.12), steel,
              rot=(-math.degrees(a), 0, 0), bevel=False)
wheel.cylinder((0.27, 0.45, 0), 0.3, 0.06, steel, axis="x", segments=16)

upper = c.Node("Upper", pivot=UPPER, bevel=0.04)
upper.cylinder((0, 1.05, 0), 2.2, 0.2, dark, segments=28)  # turntable
upper.box((0.25, 1.7, -0.45), (2.4, 1.1, 2.9), paint)  # house
upper.box((0.55, 2.3, -0.75), (1.7, 0.14, 2.1), paint)  # engine hood
for z in (-1.4, -1.1, -0.8, -0.5):
    upper.box((1.46, 1.75, z), (0.03, 0.6, 0.12), dark, bevel=False)  # side grille
upper.box((0.25, 1.65, -2.15), (2.5, 0.95, 0.55), dark)  # counterweight
upper.cylinder((0.9, 2.55, -1.2), 0.12, 0.6, steel)  # exhaust
upper.box((0.3, 1.35, 1.0), (0.7, 0.5, 0.6), dark)  # boom foot
# The cab, left of the boom: body, roof, front and side windows (the door is its own node).
upper.box((-0.75, 2.1, 0.65), (0.95, 1.6, 1.1), paint)
upper.box((-0.75, 2.95, 0.65), (1.0, 0.08, 1.15), dark)
upper.box((-0.75, 2.4, 1.21), (0.85, 0.9, 0.03), glass, bevel=False)
upper.box((-0.27, 2.4, 0.65), (0.03, 0.9, 0.9), glass, bevel=False)
upper.box((-0.75, 1.3, 0.95), (0.6, 0.08, 0.3), steel)  # step

door = c.Node("Door", pivot=DOOR, bevel=0.015)
door.box((-1.26, 2.1, 0.65), (0.04, 1.5, 0.95), paint)
door.box((-1.285, 2.45, 0.65), (0.02, 0.7, 0.75), glass, bevel=False)
door.box((-1.3, 1.95, 0.3), (0.04, 0.05, 0.18), steel, bevel=False)  # handle


def beam(node, start, length, width, height, taper=1.0):
    """A box beam along +z from `start`, its far half `taper` times as tall."""
    x, y, z = start
    node.box((x, y, z + length * 0.3), (width, height, length * 0.6), paint)
    node.box((x, y, z + length * 0.8), (width * 0.95, height * taper, length * 0.4), paint)


boom = c.Node("Boom", pivot=BOOM, bevel=0.04)
beam(boom, BOOM, 5.6, 0.5, 0.66, 0.8)
boom.cylinder((0.3, 1.85, 6.8), 0.28, 0.6, steel, axis="x")  # stick pin
boom.cylinder((0.3, 1.4, 3.0), 0.2, 3.2, steel, axis="z")  # boom cylinder rod
boom.cylinder((0.3, 1.4, 2.0), 0.3, 1.6, dark, axis="z")  # its barrel

stick = c.Node("Stick", pivot=STICK, bevel=0.03)
beam(stick, STICK, 2.6, 0.36, 0.46, 0.85)
stick.cylinder((0.3, 2.15, 7.6), 0.22, 1.6, dark, axis="z")  # bucket cylinder
stick.cylinder((0.3, 1.85, 9.4), 0.22, 0.5, steel, axis="x")  # bucket pin

bucket = c.Node("Bucket", pivot=BUCKET, bevel=0.02)
bx, by, bz = BUCKET
bucket.box((bx, by - 0.45, bz), (1.2, 0.9, 0.08), paint)  # back
bucket.box((bx, by - 0.86, bz + 0.55), (1.2, 0.08, 1.1), steel)  # floor
for sx in (-0.6, 0.6):
    bucket.box((bx + sx, by - 0.45, bz + 0.55), (0.08, 0.9, 1.1), paint)  # sides
for i in range(5):  # teeth along the floor's front edge
    bucket.box((bx - 0.48 + 0.24 * i, by - 0.86, bz + 1.16), (0.1, 0.06, 0.14), steel, bevel=False)

c.finish([carriage, wheel, upper, door, boom, stick, bucket], c.out_path("excavator"))
