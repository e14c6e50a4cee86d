#!/usr/bin/env python3
"""Writes the game's constants header from the content table: the build runs

    content_header.py TABLE HEADER

and only content/Content.cpp includes what it writes. A missing or malformed
table stops the build with one line naming the file and the line."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import content  # noqa: E402


def number(x):
    return "%sf" % repr(float(x))


def level_row(row):
    camera = row.get("camera")
    return "    {%s, %d, %d, %s, %s, %s, %s}," % (
        "true" if row["checkpoint"]["tow"] else "false", row["cargo"]["group"], row["cargo"]["number"],
        "true" if camera else "false", number(camera[0] if camera else 0), number(camera[1] if camera else 0),
        number(row.get("engine_torque", 0)))


def tractor_row(row):
    p = row["preset"]
    return "    {%d, %s, %s, %s}," % (row["unlock"], number(p["mass"]), number(p["engine_torque"]),
                                     number(p["max_speed_kmh"]))


def header(table, source):
    return "\n".join([
        "#pragma once",
        "// Made from %s by tools/scenes/content_header.py at build time: edit the table." % source,
        '#include "content/Content.h"',
        "",
        "namespace content::rows {",
        "",
        "inline constexpr Level kLevels[] = {",
        *[level_row(r) for r in table["levels"]],
        "};",
        "",
        "inline constexpr Tractor kTractors[] = {",
        *[tractor_row(r) for r in table["tractors"]],
        "};",
        "",
        "}  // namespace content::rows",
        ""])


def main(argv):
    if len(argv) != 2:
        print("usage: content_header.py TABLE HEADER", file=sys.stderr)
        return 2
    try:
        table = content.read(os.path.abspath(argv[0]))
    except content.TableError as e:
        print(e, file=sys.stderr)
        return 1
    text = header(table, os.path.basename(argv[0]))
    os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
    # Written only when it changes, so a touched table rebuilds nothing else.
    if not os.path.exists(argv[1]) or open(argv[1], encoding="utf-8").read() != text:
        with open(argv[1], "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
