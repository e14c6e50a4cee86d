#!/usr/bin/env python3
"""Writes a copy of the content table with one level and one tractor added,
as one adds them by hand: a fifteenth level that tows a car, has its own
camera, torque and mission group, and a fourth tractor that hauls cargo and
opens after twelve won levels.

    plus_one.py TABLE OUT"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "scenes"))

import content  # noqa: E402


def main(table_path, out):
    table = content.read(table_path)
    level = copy.deepcopy(table["levels"][-1])
    level.update({"level": len(table["levels"]), "page": 2, "camera": [11, 7], "engine_torque": 16000})
    level["checkpoint"]["tow"] = True
    level["cargo"].update({"end": "park", "group": 1, "number": 14})
    table["levels"].append(level)
    tractor = copy.deepcopy(table["tractors"][-1])
    tractor.update({"unlock": 12, "preset": {"mass": 5200, "engine_torque": 4800, "max_speed_kmh": 42}})
    table["tractors"].append(tractor)
    # Its seconds on each cargo level, as the player model would measure them.
    for row in table["levels"]:
        for key in ("careful", "bot"):
            row["cargo"][key].append(row["cargo"][key][-1])
    with open(out, "w", encoding="utf-8") as f:
        json.dump(table, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
