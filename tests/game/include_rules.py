"""Checks the layering of game/: which folder may include which.

- A file in game/<x>/ includes from game/<y>/ only when y is x, y is shared, or game_<x> links game_<y>.
- game_shared links no game library; a machine's library links no game library but game_shared.
- No two game libraries link each other, directly or through others.
- Nothing under platform/ includes game/.
- tests/game/ mirrors game/: a folder there for each game library, and none without one.

    include_rules.py ROOT --machines crane,truck --links control=shared,crane,truck crane=shared ...
    include_rules.py --self-test      the checks themselves, on small made-up trees
"""

import argparse
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"(game/([A-Za-z0-9_]+)/[^"]*)"', re.M)


def sources(root, top):
    base = os.path.join(root, top)
    for d, _, names in os.walk(base):
        for n in sorted(names):
            if n.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                yield os.path.relpath(os.path.join(d, n), root).replace(os.sep, "/")


def cycles(links):
    """Each library that reaches itself through the link graph."""
    out = []
    for start in sorted(links):
        seen, todo = set(), list(links[start])
        while todo:
            n = todo.pop()
            if n == start:
                out.append(start)
                break
            if n not in seen:
                seen.add(n)
                todo.extend(links.get(n, ()))
    return out


def check(root, links, machines):
    problems = []
    for lib, deps in sorted(links.items()):
        if lib == "shared" and deps:
            problems.append(f"game_shared links {', '.join('game_' + d for d in sorted(deps))}: it must link none")
        elif lib in machines and set(deps) - {"shared"}:
            others = sorted(set(deps) - {"shared"})
            problems.append(f"machine library game_{lib} links {', '.join('game_' + d for d in others)}: "
                            "a machine links only game_shared (move what they share into game/shared/)")
    for lib in cycles(links):
        problems.append(f"game_{lib} links itself through other game libraries")
    for path in sources(root, "game"):
        folder = path.split("/")[1]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc, other in INCLUDE.findall(text):
            if other in (folder, "shared") or other in links.get(folder, ()):
                continue
            problems.append(f"{path} includes {inc}: game/{folder}/ may include only its own folder, "
                            f"game/shared/ and the libraries game_{folder} links")
    tests = os.path.join(root, "tests", "game")
    test_dirs = {d for d in os.listdir(tests) if os.path.isdir(os.path.join(tests, d))} if os.path.isdir(tests) else set()
    for lib in sorted(set(links) - test_dirs):
        problems.append(f"game/{lib}/ has no tests/game/{lib}/: tests/ mirrors game/")
    for d in sorted(test_dirs - set(links)):
        problems.append(f"tests/game/{d}/ matches no game library: tests/ mirrors game/")
    for path in sources(root, "platform"):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for inc, _ in INCLUDE.findall(f.read()):
                problems.append(f"{path} includes {inc}: platform/ knows nothing of the game")
    return problems


def parse_links(items):
    links = {}
    for item in items:
        lib, _, deps = item.partition("=")
        links[lib] = [d for d in deps.split(",") if d]
    return links


def self_test():
    cases = [
        # name, files {path: text}, links, machines, expected fragments (empty: passes)
        ("clean tree", {"game/crane/a.cpp": '#include "game/crane/a.h"\n#include "game/shared/b.h"\n',
                        "game/control/c.cpp": '#include "game/crane/a.h"\n', "tests/game/crane/t.cpp": "",
                        "tests/game/control/t.cpp": "", "tests/game/shared/t.cpp": ""},
         {"crane": ["shared"], "control": ["shared", "crane"], "shared": []}, {"crane"}, []),
        ("machine includes another machine", {"game/crane/a.cpp": '#include "game/truck/t.h"\n'},
         {"crane": ["shared"], "truck": ["shared"], "shared": []}, {"crane", "truck"},
         ["game/crane/a.cpp includes game/truck/t.h"]),
        ("include without a link", {"game/flow/a.h": '  #  include "game/control/m.h"\n'},
         {"flow": [], "control": ["shared"], "shared": []}, set(), ["game/flow/a.h includes game/control/m.h"]),
        ("machine links a machine", {}, {"crane": ["shared", "truck"], "truck": ["shared"], "shared": []},
         {"crane", "truck"}, ["machine library game_crane links game_truck"]),
        ("shared links a game library", {}, {"shared": ["flow"], "flow": []}, set(), ["game_shared links game_flow"]),
        ("libraries linking each other", {}, {"control": ["menu"], "menu": ["control"]}, set(),
         ["game_control links itself", "game_menu links itself"]),
        ("tests do not mirror game", {"tests/game/crane/t.cpp": "", "tests/game/levels/t.cpp": ""},
         {"crane": ["shared"], "truck": ["shared"]}, {"crane", "truck"},
         ["game/truck/ has no tests/game/truck/", "tests/game/levels/ matches no game library"]),
        ("platform includes game", {"platform/core/x.cpp": '#include "game/flow/keys.h"\n'}, {}, set(),
         ["platform/core/x.cpp includes game/flow/keys.h"]),
    ]
    failed = 0
    for name, files, links, machines, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            problems = [p for p in check(root, links, machines) if "mirrors" not in p or "mirror" in name]
        text = "\n".join(problems)
        ok = (not problems) if not expected else all(e in text for e in expected) and len(problems) == len(expected)
        if not ok:
            failed += 1
            print(f"FAIL {name}: expected {expected or 'no problem'}, got:\n{text or '(none)'}")
    return 1 if failed else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root", nargs="?")
    ap.add_argument("--machines", default="")
    ap.add_argument("--links", nargs="*", default=[])
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    problems = check(args.root, parse_links(args.links), {m for m in args.machines.split(",") if m})
    for p in problems:
        print(p)
    if not problems:
        print("game/ layering holds")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
