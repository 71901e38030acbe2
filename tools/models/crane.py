"""The truck-mounted compact crane. Each node is modelled where its object sits with the crane at
rest (boom down and in, outriggers stowed) so the baked occlusion sees its neighbours, and is stored
about that object's origin:
  Carrier      the chassis: frame, deck, driver's cab, mudguards, toolboxes, outrigger boxes, bumpers
  Wheel        one wheel, rim outward at +X (the left side is shown mirrored)
  UpperWorks   slewing ring, housing with the boom cradle, counterweight, winch drums, boom pivot
  BoomBase     the base section about the boom pivot, with its pivot and cylinder lugs
  Section1..4  the telescoping sections, outermost first, each about its own slide origin
  BoomHead     the sheave head at the tip
  LuffBarrel   the luffing cylinder's barrel (along +Z from its lower pin), LuffRod its rod
  CraneCab     the raisable, sliding operator's cabin
  OutriggerBeam, Jack, Pad  the right-hand beam (mirrored for the left), its jack and its timber pad
  HookBlock, Hook  the hook block (cheek plates round four sheaves, a weight) and the swivel hook
  under it, both about the hook prefab's origin (modelled apart from the crane)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
paint = c.material("CraneYellow", (1.0, 0.72, 0.06), roughness=0.4)
frame = c.material("Frame", (0.2, 0.21, 0.23), metallic=0.4, roughness=0.5)
dark = c.material("Dark", (0.09, 0.09, 0.1), roughness=0.7)
steel = c.material("Chrome", (0.82, 0.83, 0.85), metallic=1.0, roughness=0.2)
glass = c.material("Glass", (0.14, 0.2, 0.26), metallic=0.2, roughness=0.08)
rubber = c.material("Tyre", (0.06, 0.06, 0.06), roughness=0.9)
rim = c.material("Rim", (0.85, 0.85, 0.87), metallic=0.8, roughness=0.35)
red = c.material("WarnRed", (0.85, 0.1, 0.08), roughness=0.5)
white = c.material("WarnWhite", (0.95, 0.95, 0.93), roughness=0.5)
wood = c.material("Timber", (0.55, 0.4, 0.24), roughness=0.85)

TURN = (0, 0.55, -2.0)   # turntable in the crane's space
BOOM = (0, 1.85, -3.2)   # boom pivot
def add(a, b):
    return tuple(x + y for x, y in zip(a, b))

nodes = []

# --- Carrier ---------------------------------------------------------------------------------
n = c.Node("Carrier", bevel=0.03)
for x in (-0.62, 0.62):
    n.box((x, -0.05, 0), (0.26, 0.5, 9.9), frame)
n.box((0, 0.26, -1.6), (2.5, 0.08, 6.6), frame)          # deck behind the driver's cab
n.box((0, 0.05, 4.0), (2.3, 0.5, 1.9), frame)             # cab support
for z in (3.2, 1.8, -3.4):
    for x in (-1.15, 1.15):
        n.box((x, 0.03, z), (0.6, 0.06, 1.35), dark)      # mudguards
for x in (-1.1, 1.1):
    n.box((x, -0.22, -0.6), (0.4, 0.42, 3.0), frame)      # toolboxes between the axles
    n.box((x * 1.01, -0.22, -0.6), (0.01, 0.3, 2.8), paint)
for z in (2.4, -2.4):
    n.box((0, -0.15, z), (2.5, 0.42, 0.44), paint)        # outrigger boxes
    for i, x in enumerate((-1.1, -0.7, 0.7, 1.1)):
        n.box((x, -0.15, z + 0.225), (0.2, 0.42, 0.01), red if i % 2 == 0 else white, bevel=False)
n.box((0, -0.05, 5.0), (2.5, 0.4, 0.18), frame)           # front bumper
n.box((0, 0.0, -5.0), (2.5, 0.35, 0.16), frame)           # rear bumper with lamp housings
for x in (-1.0, 1.0):
    n.box((x, 0.1, -5.04), (0.35, 0.2, 0.06), dark)
# Driver's cab with a sloped windscreen, side windows, roof, grille and mirrors.
n.box((0, 1.2, 3.95), (2.5, 1.7, 1.8), paint)
n.box((0, 2.1, 3.9), (2.4, 0.1, 1.7), paint)
n.box((0, 1.55, 4.86), (2.3, 0.85, 0.04), glass)
for x in (-1.255, 1.255):
    n.box((x, 1.55, 4.0), (0.03, 0.75, 1.3), glass)
    n.box((x * 1.05, 1.6, 4.85), (0.06, 0.4, 0.16), dark)
n.box((0, 0.75, 4.86), (1.6, 0.4, 0.04), dark)            # grille
for x in (-0.95, 0.95):
    n.box((x, 0.75, 4.87), (0.35, 0.2, 0.03), white)      # headlamps
nodes.append(n)

# --- Wheel -----------------------------------------------------------------------------------
n = c.Node("Wheel", pivot=(1.15, -0.6, 1.8), bevel=0.015)
w = n.pivot
n.ring(tuple(w), 1.1, 0.7, 0.45, rubber, axis="x", segments=20)
for i in range(12):
    a = i / 12 * 2 * math.pi
    n.box((w.x, w.y + 0.54 * math.cos(a), w.z + 0.54 * math.sin(a)), (0.4, 0.05, 0.1), rubber, bevel=False,
          rot=(-math.degrees(a), 0, 0))
n.cylinder((w.x + 0.02, w.y, w.z), 0.72, 0.34, rim, axis="x", segments=16)
n.cylinder((w.x + 0.2, w.y, w.z), 0.3, 0.1, steel, axis="x", segments=10)
for i in range(5):
    a = i / 5 * 2 * math.pi
    n.cylinder((w.x + 0.24, w.y + 0.1 * math.cos(a), w.z + 0.1 * math.sin(a)), 0.035, 0.06, steel,
               axis="x", segments=5)
nodes.append(n)

# --- Upper works -----------------------------------------------------------------------------
n = c.Node("UpperWorks", pivot=TURN, bevel=0.03)
t = lambda p: add(TURN, p)
n.cylinder(t((0, 0, 0)), 2.4, 0.3, frame, segments=32)
n.box(t((0, 0.3, -0.4)), (2.2, 0.3, 3.2), paint)                  # floor of the upper works
n.box(t((-0.8, 0.8, -0.9)), (0.6, 0.9, 2.2), paint)               # side housings either side of the boom
n.box(t((0.8, 0.8, -0.9)), (0.6, 0.9, 2.2), paint)
for i in range(5):
    n.box(t((0.8, 0.8, -1.7 + i * 0.25)), (0.62, 0.5, 0.06), dark, bevel=False)   # engine louvres
n.box(t((0, 0.75, -2.15)), (2.2, 0.8, 0.5), frame)                # counterweight
for x in (-0.45, 0.45):
    n.box(t((x, 1.3, -1.2)), (0.1, 0.9, 0.8), paint)              # boom pivot cheeks
n.cylinder(t((0, 1.3, -1.2)), 0.3, 1.0, steel, axis="x", segments=14)
for z in (-1.5, -1.0):
    n.cylinder(t((0, 1.45, z)), 0.5, 0.8, dark, axis="x", segments=18)   # winch drums
    for x in (-0.42, 0.42):
        n.cylinder(t((x, 1.45, z)), 0.62, 0.05, paint, axis="x", segments=18)
n.box(t((0, 0.45, 0.9)), (0.5, 0.3, 0.4), frame)                 # luffing cylinder's lower mount
nodes.append(n)

# --- Boom ------------------------------------------------------------------------------------
L = 8.5
n = c.Node("BoomBase", pivot=BOOM, bevel=0.04)
b = lambda p: add(BOOM, p)
n.box(b((0, 0, L / 2 - 0.2)), (0.8, 0.8, L + 0.4), paint)
n.box(b((0, 0.41, L / 2)), (0.5, 0.02, L - 1), dark, bevel=False)   # top wear strip
n.box(b((0, -0.45, 3.0)), (0.4, 0.25, 0.5), frame)                  # cylinder lug
for x in (-0.41, 0.41):
    n.box(b((x, 0, L - 0.3)), (0.02, 0.2, 0.3), dark, bevel=False)
nodes.append(n)
for i, wd in enumerate((0.68, 0.56, 0.44, 0.33), start=1):
    s = c.Node(f"Section{i}", pivot=BOOM, bevel=0.03)
    s.box(b((0, 0, 0.1 + L / 2)), (wd, wd, L), paint)
    s.box(b((0, 0, L + 0.02)), (wd + 0.04, wd + 0.04, 0.16), frame)   # collar with its wear pads
    s.box(b((0, wd / 2 + 0.005, L / 2)), (wd * 0.5, 0.01, L - 1.2), dark, bevel=False)
    nodes.append(s)
HEAD = b((0, 0, L + 0.2))
n = c.Node("BoomHead", pivot=HEAD, bevel=0.02)
for x in (-0.2, 0.2):
    n.box(add(HEAD, (x, -0.05, 0.1)), (0.06, 0.7, 0.6), paint)
n.box(add(HEAD, (0, 0.25, -0.05)), (0.46, 0.12, 0.4), paint)
for x in (-0.09, 0.09):
    n.cylinder(add(HEAD, (x, -0.1, 0.2)), 0.5, 0.08, dark, axis="x", segments=20)
n.cylinder(add(HEAD, (0, -0.1, 0.2)), 0.1, 0.46, steel, axis="x", segments=10)
nodes.append(n)

# --- Luffing cylinder --------------------------------------------------------------------------
P1 = add(TURN, (0, 0.4, 0.9))
n = c.Node("LuffBarrel", pivot=P1, bevel=0.0)
n.cylinder(add(P1, (0, 0, 1.1)), 0.3, 2.2, paint, axis="z", segments=18)
n.cylinder(add(P1, (0, 0, 2.15)), 0.34, 0.12, frame, axis="z", segments=18)
n.cylinder(add(P1, (0, 0, 0)), 0.2, 0.36, steel, axis="x", segments=12)
nodes.append(n)
P2 = b((0, -0.45, 3.0))
n = c.Node("LuffRod", pivot=P2, bevel=0.0)
n.cylinder(add(P2, (0, 0, 1.1)), 0.16, 2.2, steel, axis="z", segments=14)
n.cylinder(add(P2, (0, 0, 0)), 0.16, 0.3, steel, axis="x", segments=12)
nodes.append(n)

# --- Operator's cabin --------------------------------------------------------------------------
CAB = add(TURN, (1.55, 0.75, 2.4))
n = c.Node("CraneCab", pivot=CAB, bevel=0.04)
k = lambda p: add(CAB, p)
n.box(k((0, 0.65, -0.05)), (0.95, 1.3, 1.4), paint)
n.box(k((0, 1.33, 0)), (1.0, 0.08, 1.5), paint)
n.box(k((0, 0.95, 0.66)), (0.85, 0.75, 0.04), glass)          # front window
for x in (-0.48, 0.48):
    n.box(k((x, 0.95, 0.1)), (0.03, 0.7, 0.9), glass)
n.box(k((0, 1.37, 0.1)), (0.7, 0.02, 0.7), glass)             # roof window
n.box(k((0, 0.05, 0)), (1.0, 0.1, 1.5), frame)
nodes.append(n)

# --- Outriggers --------------------------------------------------------------------------------
SUP = (1.0, -0.15, 2.4)
n = c.Node("OutriggerBeam", pivot=SUP, bevel=0.02)
n.box(add(SUP, (-0.3, 0, 0)), (1.8, 0.28, 0.28), paint)
for i in range(4):
    n.box(add(SUP, (0.1 + i * 0.12, 0, 0.142)), (0.06, 0.26, 0.005), red if i % 2 == 0 else white, bevel=False)
n.box(add(SUP, (0.55, 0.02, 0)), (0.34, 0.34, 0.34), paint)    # jack housing
nodes.append(n)
LIFT = add(SUP, (0.55, 0, 0))
n = c.Node("Jack", pivot=LIFT, bevel=0.0)
n.cylinder(add(LIFT, (0, -0.2, 0)), 0.2, 0.6, steel, segments=14)
n.cylinder(add(LIFT, (0, -0.5, 0)), 0.34, 0.06, frame, segments=14)
nodes.append(n)
PAD = (1.32, 0.05, 1.6)
n = c.Node("Pad", pivot=PAD, bevel=0.02)
n.box(PAD, (0.6, 0.12, 0.6), wood)
for dz in (-0.2, 0, 0.2):
    n.box(add(PAD, (0, 0.061, dz)), (0.58, 0.005, 0.02), dark, bevel=False)
nodes.append(n)

# --- Hook block (the hook prefab's "Block" and "Shank", about the hook's origin) -------------------
HOOK = (0, 0, 30)
n = c.Node("HookBlock", pivot=HOOK, bevel=0.02)
h = lambda p: add(HOOK, p)
for x in (-0.23, 0.23):
    n.box(h((x, 0.7, 0)), (0.06, 0.8, 0.42), red)                  # cheek plates
    for k in range(3):
        n.box(h((x * 1.14, 0.45 + k * 0.25, 0)), (0.005, 0.1, 0.4), white, bevel=False)
for x in (-0.12, -0.04, 0.04, 0.12):
    n.cylinder(h((x, 0.95, 0)), 0.34, 0.06, dark, axis="x", segments=16)   # sheaves
n.cylinder(h((0, 0.95, 0)), 0.08, 0.52, steel, axis="x", segments=10)
n.box(h((0, 0.42, 0)), (0.4, 0.26, 0.38), frame)                  # the weight
n.box(h((0, 1.12, 0)), (0.5, 0.06, 0.44), red)
nodes.append(n)
n = c.Node("Hook", pivot=HOOK, bevel=0.0)
n.cylinder(h((0, 0.28, 0)), 0.14, 0.12, steel, segments=10)      # swivel
n.cylinder(h((0, 0.17, 0)), 0.07, 0.18, steel, segments=8)
for i, (y, z, a) in enumerate(((0.05, 0.0, 0), (-0.06, 0.07, 45), (-0.1, 0.16, 90), (-0.05, 0.25, 135), (0.04, 0.28, 170))):
    n.box(h((0, y, z)), (0.07, 0.09, 0.1), frame, rot=(a, 0, 0))  # the hook's bend
nodes.append(n)

c.finish(nodes, c.out_path("crane"), ao_distance=0.8)
