"""The generator check fails, naming the file, when a committed scene or prefab is edited by hand,
missing, or made by no generator; it passes on an untouched copy.

Texts missing from the language table stop it too. Runs on a copy of tools/scenegen and assets/ in a temporary folder, so the repository is not touched.
"""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = sys.argv[1]
failures = []


def run_check(root):
    r = subprocess.run([sys.executable, os.path.join(root, "tools/scenegen/make.py"), "--check"],
                       capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def case(name, change, expect_ok, expect_text=None):
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copytree(os.path.join(SOURCE, "tools/scenegen"), os.path.join(tmp, "tools/scenegen"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        for d in ("assets/scenes", "assets/prefabs", "assets/lang"):
            shutil.copytree(os.path.join(SOURCE, d), os.path.join(tmp, d))
        change(tmp)
        rc, out = run_check(tmp)
        ok = rc == 0
        if ok != expect_ok or (expect_text and expect_text not in out):
            failures.append(f"{name}: exit {rc}, output:\n{out}")


def edit(rel, old, new):
    def f(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
        assert old in text, f"{old!r} not in {rel}"
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text.replace(old, new, 1))
    return f


def remove(rel):
    return lambda root: os.remove(os.path.join(root, rel))


def add(rel):
    def f(root):
        with open(os.path.join(root, rel), "w", encoding="utf-8") as fh:
            fh.write("{}\n")
    return f


case("untouched", lambda root: None, True)
case("scene edited by hand", edit("assets/scenes/dozer.json", '"Levels"', '"Levelz"'), False,
     "assets/scenes/dozer.json")
case("a level's own file edited by hand", edit("assets/scenes/dozer/Level3.json", '"children"', '"childrenn"'), False,
     "assets/scenes/dozer/Level3.json")
case("prefab edited by hand", edit("assets/prefabs/truck.json", '"Truck"', '"Truk"'), False,
     "assets/prefabs/truck.json")
case("generator changed, files not rewritten",
     edit("tools/scenegen/levels.py", '"Zamana karşı"', '"Römorku bağla"'), False, "assets/scenes/giris.json")
case("a text that is not in the language table", edit("tools/scenegen/levels.py", '"Zamana karşı"', '"Zaman"'),
     False, "the text 'Zaman' is not in assets/lang/tr.json")
case("a key renamed in the language table", edit("assets/lang/tr.json", '"zamana_karsi"', '"zamana_karsi_"'),
     False, "assets/scenes/giris.json")
case("committed file missing", remove("assets/prefabs/hook-camera.json"), False, "assets/prefabs/hook-camera.json")
case("file no generator makes", add("assets/scenes/stray.json"), False, "assets/scenes/stray.json")
case("level file no generator makes", add("assets/scenes/dozer/Level99.json"), False, "assets/scenes/dozer/Level99.json")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
