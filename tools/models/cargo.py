"""The crane's loads, each node about the origin its prefab gives it (the middle of the load's top
face; the pipe about its own centre, along its Y): "Crate" (planked box with corner posts and
battens, 1.2 x 0.9 x 1.2 m), "Pallet" (slats on three runners), "Sacks" (a stack of filled bags) and
"Pipe" (a steel tube 4 m long)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
pine = c.material("Pine", (0.72, 0.52, 0.3), roughness=0.8)
batten = c.material("Batten", (0.55, 0.38, 0.2), roughness=0.85)
sack = c.material("Sack", (0.85, 0.8, 0.68), roughness=0.95)
print_ = c.material("SackPrint", (0.2, 0.35, 0.7), roughness=0.9)
steel = c.material("PipeSteel", (0.42, 0.45, 0.5), metallic=0.7, roughness=0.45)
cap = c.material("PipeCap", (0.85, 0.2, 0.1), roughness=0.6)

n = c.Node("Crate", bevel=0.015)
n.box((0, -0.45, 0), (1.16, 0.86, 1.16), pine)
for x in (-0.57, 0.57):
    for z in (-0.57, 0.57):
        n.box((x, -0.45, z), (0.08, 0.9, 0.08), batten)          # corner posts
for y in (-0.86, -0.04):
    for x in (-0.57, 0.57):
        n.box((x, y, 0), (0.08, 0.08, 1.2), batten)
    for z in (-0.57, 0.57):
        n.box((0, y, z), (1.2, 0.08, 0.08), batten)
for x in (-0.585, 0.585):
    n.box((x, -0.45, 0), (0.02, 0.06, 1.1), batten, rot=(45, 0, 0))  # diagonal braces
for z in (-0.585, 0.585):
    n.box((0, -0.45, z), (1.1, 0.06, 0.02), batten, rot=(0, 0, 36))
nodes = [n]

n = c.Node("Pallet", bevel=0.008)
for x in (-0.55, 0, 0.55):
    n.box((x, -0.96, 0), (0.1, 0.08, 1.0), batten)               # runners
for k in range(7):
    n.box((0, -0.885, -0.45 + k * 0.15), (1.2, 0.03, 0.11), pine)  # deck slats
nodes.append(n)

n = c.Node("Sacks", bevel=0.06)
for layer in range(3):
    y = -0.72 + layer * 0.27
    turn = layer % 2
    for k in range(2):
        if turn:
            n.box((-0.27 + k * 0.54, y, 0), (0.52, 0.25, 0.86), sack)
        else:
            n.box((0, y, -0.22 + k * 0.44), (1.06, 0.25, 0.42), sack)
n.box((0, -0.18, 0.221), (0.5, 0.12, 0.005), print_, bevel=False)
nodes.append(n)

n = c.Node("Pipe", pivot=(3, 0, 0), bevel=0.0)
n.ring((3, 0, 0), 0.28, 0.22, 4.0, steel, axis="y", segments=14)
for y in (-2.0, 2.0):
    n.cylinder((3, y, 0), 0.23, 0.02, cap, segments=14)
nodes.append(n)

c.finish(nodes, c.out_path("cargo"), ao_distance=0.4)
