"""The flatbed trailer, nodes about their objects' origins in the trailer prefab (its origin is the
king pin): "Deck" (the bed with side rails, stake pockets, cross members, mudguards, lamp bar and
number plate, about the bed's centre), "Headboard", "Coupling" (the king pin plate) and "Leg" (the
landing gear, about its object)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
deck_mat = c.material("Deck", (0.52, 0.4, 0.28), roughness=0.8)
frame = c.material("Frame", (0.18, 0.18, 0.2), metallic=0.4, roughness=0.5)
paint = c.material("TrailerBlue", (0.12, 0.28, 0.55), metallic=0.2, roughness=0.45)
steel = c.material("Steel", (0.7, 0.71, 0.73), metallic=0.9, roughness=0.35)
dark = c.material("Dark", (0.07, 0.07, 0.08), roughness=0.7)
white = c.material("Plate", (0.92, 0.92, 0.9), roughness=0.5)

BED = (0, 0.3, -5.0)
n = c.Node("Deck", pivot=BED, bevel=0.02)
n.box(BED, (2.5, 0.3, 12.0), deck_mat)                                  # timber floor, as deep as the bed's collider
for i in range(1, 12):
    n.box((-1.25 + i * 2.5 / 12, 0.451, -5.0), (0.01, 0.005, 11.9), dark, bevel=False)   # plank gaps
for x in (-1.24, 1.24):
    n.box((x, 0.38, -5.0), (0.08, 0.2, 12.0), paint)                     # side rails
    for k in range(8):
        n.box((x * 1.01, 0.3, 0.6 - k * 1.55), (0.05, 0.2, 0.12), frame, bevel=False)  # stake pockets
for x in (-0.5, 0.5):
    n.box((x, 0.02, -5.0), (0.2, 0.45, 11.8), frame)                     # main beams
for k in range(10):
    n.box((0, 0.05, 0.5 - k * 1.2), (2.3, 0.12, 0.1), frame, bevel=False)  # cross members
for x in (-1.05, 1.05):
    n.box((x, -0.02, -9.3), (0.5, 0.05, 4.0), dark)                     # mudguards over the axles
n.box((0, 0.05, -11.02), (2.5, 0.22, 0.08), frame)                       # lamp bar
n.box((0, -0.12, -11.05), (0.52, 0.11, 0.02), white)                     # number plate
for x in (-1.0, 1.0):
    n.box((x, -0.3, -10.9), (0.04, 0.5, 0.04), frame)                    # underrun guard posts
n.box((0, -0.55, -10.9), (2.2, 0.1, 0.1), paint)
nodes = [n]

n = c.Node("Headboard", pivot=(0, 1.0, 0.95), bevel=0.02)
n.box((0, 1.0, 0.95), (2.5, 1.1, 0.08), paint)
for x in (-1.0, -0.5, 0, 0.5, 1.0):
    n.box((x, 1.0, 0.9), (0.08, 1.1, 0.06), frame, bevel=False)
nodes.append(n)

n = c.Node("Coupling", pivot=(0, 0, 0), bevel=0.01)
n.box((0, 0.2, 0.2), (1.6, 0.08, 1.4), frame)                            # king pin plate
n.cylinder((0, 0.08, 0), 0.09, 0.18, steel, segments=10)
nodes.append(n)

LEG = (0, -0.9, -2.5)
n = c.Node("Leg", pivot=LEG, bevel=0.015)
for x in (-0.85, 0.85):
    n.box((x, -0.7, -2.5), (0.16, 1.4, 0.16), paint)                      # outer legs
    n.box((x, -1.42, -2.5), (0.32, 0.06, 0.32), frame)                    # sand shoes
n.box((0, -0.35, -2.5), (1.7, 0.08, 0.08), frame)
n.box((0, -0.35, -2.5), (0.05, 0.6, 0.05), frame, rot=(0, 0, 62))
n.box((0.95, -0.2, -2.5), (0.08, 0.08, 0.4), steel)                      # crank
nodes.append(n)

c.finish(nodes, c.out_path("trailer"), ao_distance=0.7)
