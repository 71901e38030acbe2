#!/usr/bin/env python3
"""Seed corpora for the fuzz harnesses of tests/fuzz, made from the shipped files.

    python3 tools/fuzz/make_corpus.py OUT_DIR

writes OUT_DIR/scene (the shipped scenes and prefabs), OUT_DIR/input_script (the shipped input
scripts) and OUT_DIR/store (small progress files as the game writes them, one with a journal mode
and page size of its own).
"""
import pathlib
import shutil
import sqlite3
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


def main():
    out = pathlib.Path(sys.argv[1])
    copy_all("assets/scenes/*.json", out / "scene")
    copy_all("assets/prefabs/*.json", out / "scene")
    copy_all("assets/scripts/*.txt", out / "input_script")
    store = out / "store"
    store.mkdir(parents=True, exist_ok=True)
    level = [("TruckLevelID", 2), ("TruckLevelNum", 3), ("Star0", 3), ("Star1", 2), ("TruckMinutes0", 1.0),
             ("TruckSeconds0", 12.5), ("Coins", 2147483000), ("sayi", 1), ("ads", 1)]
    store_seed(store / "progress.db", level, 512)
    store_seed(store / "empty.db", [], 512)
    store_seed(store / "many.db", [(f"Star{i}", i % 4) for i in range(200)], 1024)


if __name__ == "__main__":
    main()
