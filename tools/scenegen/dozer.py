"""The game scene "dozer": the construction site, the shared results interface and one level root
per entry of levels.py under the level loader. docs/levels.md tells how to add a level."""

from sg import comp, obj
from site_parts import shared_ui, site
import city_levels
import levels
import menu_screens


def level_file(root):
    return f"scenes/dozer/{root['name']}.json"


def build(roots):
    mats, site_obj = site()
    return {
        "assets": mats + city_levels.materials() + menu_screens.billboard_materials(),
        "objects": [
            obj("FirstRun", comps=[comp("MainUtility", startingScore=500)]),
            obj("Sun", rot=(48, -35, 0), comps=[comp("Light", type="Directional", intensity=1.1, shadows=True)]),
            site_obj,
            city_levels.district(),
            shared_ui(),
            obj("Billboards", children=[menu_screens.billboard("Billboard1", (-18, 0, 22), (0, 0, 0))]),
        ] + menu_screens.game_objects() + [
            obj("Levels", comps=[comp("LevelLoader", Levels=[f"Levels/{r['name']}" for r in roots])],
                children=[{**{k: v for k, v in r.items() if k != "children"}, "deferred": level_file(r)}
                          for r in roots]),
        ],
    }


def files():
    # Only the level being played is read and built: each level root's children are in a file of
    # their own, which the loader reads when the level is asked for.
    roots = [lv.build() for lv in levels.LEVELS]
    out = {"assets/scenes/dozer.json": build(roots)}
    for r in roots:
        out["assets/" + level_file(r)] = {"children": r.get("children", [])}
    return out
