#!/usr/bin/env python3
"""Seed corpora for the fuzz harnesses of tests/fuzz, made from the shipped files.

    python3 tools/fuzz/make_corpus.py OUT_DIR

writes OUT_DIR/scene (the shipped scenes and prefabs), OUT_DIR/input_script (the shipped input
scripts), OUT_DIR/model (the shipped models) and OUT_DIR/store (small progress files as the game writes them, one with a journal mode
and page size of its own).
"""
import json
import pathlib
import shutil
import sqlite3
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
APPLICATION_ID = 0x53414E54  # "SANT", as platform/store writes it
FORMAT_VERSION = 1
CREATE = "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"


def copy_all(pattern, into):
    into.mkdir(parents=True, exist_ok=True)
    for f in sorted(ROOT.glob(pattern)):
        shutil.copyfile(f, into / f"{f.parent.name}-{f.name}")


def store_seed(path, rows, page_size):
    path.unlink(missing_ok=True)
    db = sqlite3.connect(path)
    db.execute(f"PRAGMA page_size={page_size}")
    db.execute(CREATE)
    db.execute(f"PRAGMA application_id={APPLICATION_ID}")
    db.execute(f"PRAGMA user_version={FORMAT_VERSION}")
    db.executemany("INSERT INTO progress(key, value) VALUES(?, ?)", rows)
    db.commit()
    db.close()


def tiny_glb(path):
    """A red triangle in one node: small enough that mutations reach every part of the reader."""
    binary = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0) + struct.pack("<9f", *([0, 0, 1] * 3)) + struct.pack("<3H", 0, 1, 2)
    binary += b"\0" * (-len(binary) % 4)
    doc = {
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Box", "mesh": 0, "translation": [0, 1, 0], "children": [1]}, {"name": "Lid"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
        "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
        "buffers": [{"byteLength": len(binary)}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 72, "byteLength": 6}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}],
    }
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    chunks = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(binary), b"BIN\0") + binary
    path.write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks)


def main():
    out = pathlib.Path(sys.argv[1])
    copy_all("assets/scenes/*.json", out / "scene")
    copy_all("assets/prefabs/*.json", out / "scene")
    copy_all("assets/scripts/*.txt", out / "input_script")
    copy_all("assets/models/*.glb", out / "model")
    tiny_glb(out / "model" / "tiny.glb")
    store = out / "store"
    store.mkdir(parents=True, exist_ok=True)
    level = [("TruckLevelID", 2), ("TruckLevelNum", 3), ("Star0", 3), ("Star1", 2), ("TruckMinutes0", 1.0),
             ("TruckSeconds0", 12.5), ("Coins", 2147483000), ("sayi", 1), ("ads", 1)]
    store_seed(store / "progress.db", level, 512)
    store_seed(store / "empty.db", [], 512)
    store_seed(store / "many.db", [(f"Star{i}", i % 4) for i in range(200)], 1024)


if __name__ == "__main__":
    main()
