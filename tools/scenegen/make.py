"""Writes every shipped scene file from its script (or only the scenes named: make.py dozer)."""

import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import sg  # noqa: E402

SCENES = ["demo", "giris", "dozer"]

for name in sys.argv[1:] or SCENES:
    path = os.path.join(os.path.dirname(__file__), name + ".py")
    if os.path.exists(path):
        sg.write(f"assets/scenes/{name}.json", importlib.import_module(name).build())
