"""The data folder of a player who has opened every level, shared by the tools that open levels
as the level proofs do (tools/level_sheet.py, tools/random-play.py)."""
import os
import shutil
import sqlite3


def keep_opened_levels(seed, reward):
    """Leaves in the store the game just made in `seed` only a player who has opened every level
    (and, with `reward`, whose next transition offers the reward level), and nothing else in the
    folder. False when the game made no store there."""
    db_path = os.path.join(seed, "settings.db")
    if not os.path.exists(db_path):
        return False
    db = sqlite3.connect(db_path)
    with db:
        db.execute("DELETE FROM settings")
        db.execute("INSERT INTO settings(key, value) VALUES('levelNumber', 1000)")
        if reward:
            db.execute("INSERT INTO settings(key, value) VALUES('VideoOffset', 2)")
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()
    for f in os.listdir(seed):
        if f != "settings.db" and not f.startswith("settings.db-"):
            p = os.path.join(seed, f)
            shutil.rmtree(p) if os.path.isdir(p) else os.remove(p)
    return True
