"""Gives every text of a generated scene its key in the language table (docs/languages.md).

Generators write texts in Turkish, as the player sees them by default. Before a file is written, each
Text with letters in it gets the key whose Turkish text it is (`assets/lang/tr.json`), and each
Dropdown with worded options gets `optionKeys`; the game shows the key's text in the chosen language.
A text that is not in the table stops the generator: add it to every table under `assets/lang/`.
A generator may name the key itself (a Text's own "key" field) when two keys share one Turkish text.
"""

import json
import os

import sg

LANG_DIR = os.path.join(sg.ROOT, "assets", "lang")
BASE = "tr"


def _load():
    with open(os.path.join(LANG_DIR, BASE + ".json"), encoding="utf-8") as f:
        table = json.load(f)
    by_text = {}
    for key, text in table.items():
        by_text.setdefault(text, []).append(key)
    return table, by_text


_TABLE, _BY_TEXT = _load()


def worded(text):
    """True when a text has letters: numbers, times and symbols need no key."""
    return any(ch.isalpha() for ch in text)


def shown_per_language(option):
    """True when a list option needs its key: worded, or a percentage (Turkish writes "%100", English "100%")."""
    return worded(option) or "%" in option


def key_of(text, where):
    keys = _BY_TEXT.get(text)
    if not keys:
        raise SystemExit(f"lang.py: {where}: the text {text!r} is not in assets/lang/{BASE}.json; "
                         "add it (with its key) to every table there")
    if len(keys) > 1:
        raise SystemExit(f"lang.py: {where}: the text {text!r} has several keys ({', '.join(sorted(keys))}); "
                         "name one in the Text's \"key\" field")
    return keys[0]


def _keyed_fields(fields, where):
    text = fields.get("text")
    if fields.get("textIsKey"):
        if text and text not in _TABLE:
            raise SystemExit(f"lang.py: {where}: the text {text!r} is a key but not in assets/lang/{BASE}.json")
        return fields
    if isinstance(text, str) and worded(text) and "key" not in fields:
        out = {}
        for k, v in fields.items():
            out[k] = v
            if k == "text":
                out["key"] = key_of(text, where)
        return out
    if "key" in fields and fields["key"] not in _TABLE:
        raise SystemExit(f"lang.py: {where}: the key {fields['key']!r} is not in assets/lang/{BASE}.json")
    return fields


def add_keys(doc, where):
    """Adds the keys to `doc` in place (scene or prefab document, overrides included)."""
    if isinstance(doc, dict):
        if doc.get("type") == "Text" and isinstance(doc.get("fields"), dict):
            doc["fields"] = _keyed_fields(doc["fields"], where)
        if doc.get("component") == "Text" and isinstance(doc.get("fields"), dict):
            doc["fields"] = _keyed_fields(doc["fields"], where)
        if doc.get("type") == "Dropdown" and isinstance(doc.get("fields"), dict):
            f = doc["fields"]
            options = f.get("options", [])
            if "optionKeys" not in f and any(shown_per_language(o) for o in options):
                out = {}
                for k, v in f.items():
                    out[k] = v
                    if k == "options":
                        out["optionKeys"] = [key_of(o, where) for o in options]
                doc["fields"] = out
        for v in doc.values():
            add_keys(v, where)
    elif isinstance(doc, list):
        for v in doc:
            add_keys(v, where)
    return doc
