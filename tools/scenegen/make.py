#!/usr/bin/env python3
"""Writes every shipped scene and prefab file from its generator.

    python3 tools/scenegen/make.py                 every scene and prefab
    python3 tools/scenegen/make.py dozer giris     only these generators
    python3 tools/scenegen/make.py --out DIR       write under DIR instead of the repository
    python3 tools/scenegen/make.py --check         write nothing; fail if a committed file differs

A generator is a module here with `files()`, which returns {path from the repository root: document}.
"""

import argparse
import importlib
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hud_icons  # noqa: E402
import lang  # noqa: E402
import sg  # noqa: E402

# Prefabs first: scenes name them by path.
GENERATORS = ["hook_prefabs", "prop_prefabs", "crane_prefab", "truck_prefabs", "hydraulic_prefabs", "excavator_prefab", "demo", "giris", "garage",
              "dozer"]
# The folders whose every file comes from a generator.
GENERATED_DIRS = ["assets/scenes", "assets/scenes/dozer", "assets/prefabs"]


def generate(names):
    out = {}
    for name in names:
        if name not in GENERATORS:
            sys.exit(f"make.py: no generator named {name!r} (known: {', '.join(GENERATORS)})")
        for path, doc in importlib.import_module(name).files().items():
            if path in out:
                sys.exit(f"make.py: {path} is written by two generators")
            out[path] = hud_icons.add_icons(lang.add_keys(doc, path), path)
    return out


def check(files):
    """Compares the generated text with the committed files; lists every difference."""
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for path, doc in files.items():
            sg.write(path, doc, root=tmp)
            with open(os.path.join(tmp, path), encoding="utf-8") as f:
                made = f.read()
            try:
                with open(os.path.join(sg.ROOT, path), encoding="utf-8") as f:
                    committed = f.read()
            except FileNotFoundError:
                problems.append(f"{path}: generated but not committed")
                continue
            if made != committed:
                problems.append(f"{path}: differs from what its generator makes")
    for d in GENERATED_DIRS:
        for name in sorted(os.listdir(os.path.join(sg.ROOT, d))):
            path = f"{d}/{name}"
            if name.endswith(".json") and path not in files:
                problems.append(f"{path}: committed but no generator makes it")
    return problems


def main():
    ap = argparse.ArgumentParser(description="Writes the shipped scene and prefab files.")
    ap.add_argument("names", nargs="*", help="generators to run (default: all)")
    ap.add_argument("--out", help="write under this folder instead of the repository")
    ap.add_argument("--check", action="store_true", help="fail if a committed file differs from its generator")
    args = ap.parse_args()
    if args.check and (args.names or args.out):
        sys.exit("make.py: --check always compares every generator with the repository")
    files = generate(args.names or GENERATORS)
    if args.check:
        problems = check(files)
        for p in problems:
            print(p)
        if problems:
            print("Run `python3 tools/scenegen/make.py` and commit the result.")
            return 1
        print(f"make.py: all {len(files)} scene and prefab files match their generators")
        return 0
    root = os.path.abspath(args.out) if args.out else sg.ROOT
    for path, doc in files.items():
        sg.write(path, doc, root=root)
        print("wrote", os.path.relpath(os.path.join(root, path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
