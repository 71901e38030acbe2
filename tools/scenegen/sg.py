"""Small builders for scene and prefab files (docs/scene-format.md).

Scene files are JSON; writing them by hand repeats a lot, so the shipped scenes and prefabs are made by
the generators beside this module and committed as JSON. Every generator builds on these helpers. Run
`python3 tools/scenegen/make.py` after a change (docs/levels.md).
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def obj(name, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, comps=None, children=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def prefab(path, name, pos=None, rot=None, overrides=None, active=None, children=None, comps=None):
    o = {"prefab": path, "name": name}
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if active is not None:
        o["active"] = active
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    if comps:
        o["components"] = comps
    return o


def override(path, component=None, enabled=None, active=None, tag=None, layer=None, **fields):
    o = {"path": path}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if component:
        o["component"] = component
    if fields:
        o["fields"] = fields
    if enabled is not None:
        o["enabled"] = enabled
    if active is not None:
        o["active"] = active
    return o


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def material(name, color, **fields):
    f = {"color": list(color)}
    f.update(fields)
    return {"name": name, "type": "Material", "fields": f}


# --- 3D pieces ---

def mesh(kind, size, mat, shadows=True, center=None):
    """`shadows` None leaves castShadows out (it defaults to on); `center` offsets the mesh in its object."""
    f = {"mesh": kind, "size": list(size), "sharedMaterials": [mat]}
    if shadows is not None:
        f["castShadows"] = shadows
    if center is not None:
        f["center"] = list(center)
    return comp("MeshRenderer", **f)


def box(name, pos, size, mat, collider=True, rot=None, tag=None, layer=None, comps=None, children=None):
    cs = [mesh("box", size, mat)]
    if collider:
        cs.append(comp("BoxCollider", size=list(size)))
    return obj(name, pos=pos, rot=rot, tag=tag, layer=layer, comps=cs + (comps or []), children=children)


def shape(name, kind, pos, size, mat, rot=None, shadows=True, children=None):
    """A piece of scenery without a collider: a box, cylinder, sphere, capsule or plane."""
    return obj(name, pos=pos, rot=rot, comps=[mesh(kind, size, mat, shadows)], children=children)


def trigger(name, pos, size, tag=None, layer=None, comps=None, rot=None, children=None):
    return obj(name, pos=pos, rot=rot, tag=tag, layer=layer,
               comps=[comp("BoxCollider", isTrigger=True, size=list(size))] + (comps or []), children=children)


# --- Interface pieces ---

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 40), anchor_max=None, pivot=None):
    f = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot is not None:
        f["pivot"] = list(pivot)
    return comp("UiRect", **f)


def fill():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def canvas(name, children, order=0, enabled=None, active=None, tag=None, match=None):
    """`match`: the canvas's matchWidthOrHeight (1 keeps the full height on any landscape screen)."""
    f = {"sortOrder": order}
    if match is not None:
        f["matchWidthOrHeight"] = match
    return obj(name, active=active, tag=tag, comps=[comp("Canvas", enabled=enabled, **f)], children=children)


def panel(name, anchor, pos, size, color=(0.08, 0.09, 0.11, 0.88), children=None, active=None, radius=18, comps=None):
    return obj(name, active=active, comps=[rect(anchor, pos, size), comp("Image", color=list(color), cornerRadius=radius)]
               + (comps or []), children=children)


def label(name, text, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 40), font=24, color=(1, 1, 1, 1), align="MiddleCenter",
          bold=False, active=None):
    return obj(name, active=active, comps=[rect(anchor, pos, size),
                                           comp("Text", text=text, fontSize=font, color=list(color), alignment=align,
                                                bold=bold)])


def star(name, pos, size, color, anchor=(0.5, 0.5), active=None):
    """A five-pointed star of `size` canvas units: five turned triangles round a disc."""
    rays = [obj("Ray%d" % k, rot=(0, 0, 72 * k), comps=[
        rect((0.5, 0.5), (0, 0), (size, size * 0.55), pivot=(0.5, 0)),
        comp("Text", text="▲", fontSize=max(1, int(size * 0.6)), color=list(color), alignment="LowerCenter")])
        for k in range(5)]
    core = obj("Core", comps=[rect((0.5, 0.5), (0, 0), (size * 0.4, size * 0.4)),
                              comp("Image", color=list(color), cornerRadius=size * 0.2, raycastTarget=False)])
    return obj(name, active=active, comps=[rect(anchor, pos, (size, size))], children=rays + [core])


def call(target, component, operation, **arg):
    c = {"target": target, "component": component, "operation": operation}
    c.update(arg)
    return c


def button(name, text, anchor, pos, size, on_click=None, on_press=None, on_release=None, color=(1, 1, 1, 0.9607843),
           font=22, text_color=(0.1, 0.1, 0.12, 1), active=None, radius=14):
    fields = {}
    if on_click:
        fields["onClick"] = on_click
    if on_press:
        fields["onPress"] = on_press
    if on_release:
        fields["onRelease"] = on_release
    return obj(name, active=active,
               comps=[rect(anchor, pos, size), comp("Image", color=list(color), cornerRadius=radius),
                      comp("Button", **fields)],
               children=[obj("Label", comps=[fill(), comp("Text", text=text, fontSize=font, color=list(text_color),
                                                          alignment="MiddleCenter", bold=True)])])


def dumps(doc):
    """The text of a scene or prefab file, as committed."""
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def write(rel_path, doc, root=ROOT):
    """Writes `doc` to `rel_path` under `root` (the repository unless a check writes elsewhere)."""
    path = os.path.join(root, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(doc))


CONTROL_TYPES = ("Button", "JoystickButton", "AxisButton", "KeyButton")


def show_keys(root, keys_by_name):
    """Gives the controls named in `keys_by_name` (object name -> key names) their `showKeys`: the control shows
    held while those keys are (a chord). Each name must be one object under `root` that has a control."""
    found = {}

    def walk(o):
        name = o.get("name")
        if name in keys_by_name:
            for c in o.get("components", []):
                if c.get("type") in CONTROL_TYPES:
                    if name in found:
                        raise SystemExit(f"sg.show_keys: two controls named {name!r}")
                    c.setdefault("fields", {})["showKeys"] = list(keys_by_name[name])
                    found[name] = True
                    break
        for ch in o.get("children", []):
            walk(ch)

    walk(root)
    missing = sorted(set(keys_by_name) - set(found))
    if missing:
        raise SystemExit(f"sg.show_keys: no control named {', '.join(missing)}")
    return root
