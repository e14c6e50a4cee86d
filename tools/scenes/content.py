"""The game's content table, data/levels.json: one row per level and one per
tractor. The scene generator and the build's constants header read it here
only; a missing or malformed table stops both with one line naming the file
and the line."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PATH = os.path.join(ROOT, "data", "levels.json")

PAGES = 3
LEVEL_KEYS = {"level": int, "page": int, "checkpoint": dict, "cargo": dict}
CHECKPOINT_KEYS = {"route": list, "end": str, "gap": (int, float), "weave": (int, float), "tow": bool,
                   "careful": (int, float), "bot": (int, float)}
CARGO_KEYS = {"route": list, "end": str, "gap": (int, float), "weave": (int, float), "tag": str, "load": list,
              "group": int, "number": int, "careful": list, "bot": list}
LIMIT_KEYS = {"slack_first": (int, float), "slack_last": (int, float), "bot_margin": (int, float)}
TRACTOR_KEYS = {"rig": str, "model": str, "paint": str, "mission": str, "unlock": int, "preset": dict}
PRESET_KEYS = {"mass": (int, float), "engine_torque": (int, float), "max_speed_kmh": (int, float)}
ENDS = {"checkpoint": ("end", "cp2", "park", "foot"), "cargo": ("park", "complete")}
MISSIONS = ("checkpoint", "cargo")


class TableError(Exception):
    pass


def _line_of(lines, needle, default):
    for n, line in enumerate(lines, 1):
        if needle in line:
            return n
    return default


def _row_line(lines, kind, k):
    """The line where level or tractor k starts: a level row says its number,
    a tractor row starts with its rig."""
    if kind == "level":
        return _line_of(lines, '"level": %d,' % k, 1)
    start = _line_of(lines, '"tractors"', 1)
    rigs = [n for n, line in enumerate(lines, 1) if n > start and '"rig"' in line]
    return rigs[k] if k < len(rigs) else start


def _check_keys(where, row, keys):
    for key, kind in keys.items():
        if key not in row:
            raise ValueError("%s has no \"%s\"" % (where, key))
        value = row[key]
        if not isinstance(value, kind) or (kind is int and isinstance(value, bool)):
            raise ValueError("%s: \"%s\" has the wrong type" % (where, key))


def _check_level(k, row):
    where = "level %d" % k
    _check_keys(where, row, LEVEL_KEYS)
    if row["level"] != k:
        raise ValueError("%s says \"level\": %d" % (where, row["level"]))
    if not 0 <= row["page"] < PAGES:
        raise ValueError("%s: page %d, the level list has pages 0..%d" % (where, row["page"], PAGES - 1))
    if "camera" in row and (len(row["camera"]) != 2 or not all(isinstance(v, (int, float)) for v in row["camera"])):
        raise ValueError("%s: \"camera\" is not [distance, height]" % where)
    if "engine_torque" in row and not isinstance(row["engine_torque"], (int, float)):
        raise ValueError("%s: \"engine_torque\" is not a number" % where)
    for kind, keys in (("checkpoint", CHECKPOINT_KEYS), ("cargo", CARGO_KEYS)):
        _check_keys("%s %s" % (where, kind), row[kind], keys)
        if row[kind]["end"] not in ENDS[kind]:
            raise ValueError("%s %s: end \"%s\" is none of %s" % (where, kind, row[kind]["end"], ", ".join(ENDS[kind])))


def _check_seconds(table, shown, lines):
    """A cargo level's seconds come one per cargo tractor, in the tractors' order."""
    haulers = sum(1 for t in table["tractors"] if t["mission"] == "cargo")
    for k, row in enumerate(table["levels"]):
        for key in ("careful", "bot"):
            v = row["cargo"][key]
            if len(v) != haulers or not all(isinstance(x, (int, float)) and x > 0 for x in v):
                raise TableError("%s:%d: level %d cargo: \"%s\" needs %d seconds, one per cargo tractor" % (
                    shown, _row_line(lines, "level", k), k, key, haulers))


def _check_tractor(k, row):
    where = "tractor %d" % k
    _check_keys(where, row, TRACTOR_KEYS)
    _check_keys(where + " preset", row["preset"], PRESET_KEYS)
    if row["mission"] not in MISSIONS:
        raise ValueError("%s: mission \"%s\" is none of %s" % (where, row["mission"], ", ".join(MISSIONS)))


def read(path=PATH):
    """The table as {"levels": [...], "tractors": [...]}; TableError names the
    file and line of what is wrong."""
    shown = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise TableError("%s:0: cannot be read: %s" % (shown, e.strerror))
    # Whole-line comments become empty lines, so line numbers stay the file's.
    text = "\n".join("" if line.lstrip().startswith("//") else line for line in lines)
    try:
        table = json.loads(text)
    except json.JSONDecodeError as e:
        raise TableError("%s:%d: %s" % (shown, e.lineno, e.msg))
    if not isinstance(table, dict) or not isinstance(table.get("levels"), list) or \
            not isinstance(table.get("tractors"), list):
        raise TableError("%s:1: needs the lists \"levels\" and \"tractors\"" % shown)
    if not table["levels"] or not table["tractors"]:
        raise TableError("%s:1: needs at least one level and one tractor" % shown)
    try:
        _check_keys("\"limits\"", table.get("limits", {}), LIMIT_KEYS)
    except ValueError as e:
        raise TableError("%s:%d: %s" % (shown, _line_of(lines, '"limits": {', 1), e))
    for kind, check in (("level", _check_level), ("tractor", _check_tractor)):
        for k, row in enumerate(table[kind + "s"]):
            try:
                if not isinstance(row, dict):
                    raise ValueError("%s %d is not an object" % (kind, k))
                check(k, row)
            except ValueError as e:
                raise TableError("%s:%d: %s" % (shown, _row_line(lines, kind, k), e))
    _check_seconds(table, shown, lines)
    return table


_table = None
_path = PATH


def use(path):
    """Reads the table from `path` from now on (the generator's --table)."""
    global _table, _path
    _table, _path = None, path


def table():
    global _table
    if _table is None:
        _table = read(_path)
    return _table


def levels():
    return table()["levels"]


def tractors():
    return table()["tractors"]


def limits():
    return table()["limits"]
