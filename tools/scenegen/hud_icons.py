"""Gives the main on-screen controls of each machine their icon (drawn by the game, `IconNames` in
platform/ui/icons.cpp): an `Icon` component on the control's object, shown beside or above its label.

One table per prefab, by the control's path under the prefab's root object. A path that is not in the
prefab stops the generator, so a renamed control is not silently left without its icon.
"""

ICONS = {
    "assets/prefabs/crane_truck.json": {
        "CraneCanvas/Motion/Govdesol": "rotate_ccw",
        "CraneCanvas/Motion/Govdesag": "rotate_cw",
        "CraneCanvas/Motion/Anakolkaldir": "boom_up",
        "CraneCanvas/Motion/Anakolindir": "boom_down",
        "CraneCanvas/Motion/Kolkisalt": "extend",
        "CraneCanvas/Motion/Koluzat": "retract",
        "CraneCanvas/Motion/KabinKaldir": "up",
        "CraneCanvas/Motion/KabinIndir": "down",
        "CraneCanvas/Open": "legs_out",
        "CraneCanvas/Close": "legs_in",
        "CraneCanvas/Power": "power",
    },
    "assets/prefabs/hook-controls.json": {
        "IpUzat": "down",
        "IpKisalt": "up",
        "Bagla": "attach",
        "Cikar": "release",
        "YukSol": "rotate_cw",
        "YukSag": "rotate_ccw",
        "Sistemac": "hook",
        "HookCamButton": "camera",
    },
    "assets/prefabs/truck.json": {
        "Controls/Throttle": "up",
        "Controls/BrakePedal": "brake",
        "Controls/Lights": "light",
        "Controls/TurnSignal": "signal",
        "Controls/WheelUp": "up",
        "Controls/WheelDown": "down",
        "Controls/Brake": "brake",
        "Controls/Couple": "attach",
    },
    "assets/prefabs/dump_truck.json": {
        "Controls/Throttle": "up",
        "Controls/Reverse": "down",
        "Controls/HandBrake": "brake",
        "Controls/BedUp": "up",
        "Controls/BedDown": "down",
    },
    "assets/prefabs/backhoe.json": {
        "Controls/Throttle": "up",
        "Controls/Reverse": "down",
        "Controls/RearLiftUp": "up",
        "Controls/RearLiftDown": "down",
        "Controls/SwingLeft": "left",
        "Controls/SwingRight": "right",
        "Controls/FrontLiftUp": "up",
        "Controls/FrontLiftDown": "down",
        "Controls/HandBrake": "brake",
        "Controls/ExtendOut": "extend",
        "Controls/ExtendIn": "retract",
    },
    "assets/prefabs/excavator.json": {
        "ExcavatorCanvas/Travel/Ileri": "up",
        "ExcavatorCanvas/Travel/Geri": "down",
        "ExcavatorCanvas/Travel/Sol": "left",
        "ExcavatorCanvas/Travel/Sag": "right",
        "ExcavatorCanvas/Travel/Door": "door",
        "ExcavatorCanvas/Travel/Mode": "mode",
        "ExcavatorCanvas/Arm/BomUp": "boom_up",
        "ExcavatorCanvas/Arm/BomDown": "boom_down",
        "ExcavatorCanvas/Arm/KolUp": "up",
        "ExcavatorCanvas/Arm/KolDown": "down",
        "ExcavatorCanvas/Arm/DonSol": "rotate_ccw",
        "ExcavatorCanvas/Arm/DonSag": "rotate_cw",
    },
}


def _find(obj, parts):
    for child in obj.get("children", []):
        if child.get("name") == parts[0]:
            return child if len(parts) == 1 else _find(child, parts[1:])
    return None


def add_icons(doc, path):
    """Adds the `Icon` components of the prefab at `path` to `doc` in place."""
    table = ICONS.get(path)
    if not table:
        return doc
    root = doc.get("object", {})
    for where, icon in table.items():
        target = _find(root, where.split("/"))
        if target is None:
            raise SystemExit(f"hud_icons.py: {path}: no control {where!r} for the icon {icon!r}")
        comps = target.setdefault("components", [])
        if not any(c.get("type") == "Icon" for c in comps):
            comps.append({"type": "Icon", "fields": {"icon": icon}})
    return doc
