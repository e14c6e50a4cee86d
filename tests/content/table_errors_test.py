#!/usr/bin/env python3
"""A missing or malformed content table stops the build's header maker with
one line naming the file and the line of the fault."""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TOOL = os.path.join(ROOT, "tools", "scenes", "content_header.py")


def run(table):
    with tempfile.TemporaryDirectory() as out:
        r = subprocess.run([sys.executable, TOOL, table, os.path.join(out, "LevelRows.h")],
                           capture_output=True, text=True)
        return r.returncode, r.stderr.strip()


def main():
    with open(os.path.join(ROOT, "data", "levels.json"), encoding="utf-8") as f:
        good = f.read()
    line_of = {needle: good[:good.index(needle)].count("\n") + 1
               for needle in ('"level": 6,', '{"rig": "Tractor3"', '"limits": {')}
    cases = [
        # what is wrong, the table's text, the line expected
        ("no file", None, "%s:0: cannot be read"),
        ("cut short", good[:good.index('"tractors"')], "%s:" + str(good[:good.index('"tractors"')].count("\n") + 1)),
        ("a level's field", good.replace('"group": 1, "number": 4', '"group": "1", "number": 4'),
         "%s:" + str(line_of['"level": 6,']) + ': level 6 cargo: "group" has the wrong type'),
        ("a cargo level's seconds", re.sub(r'("number": 4, "careful": \[\d+), \d+\]', r'\1]', good),
         "%s:" + str(line_of['"level": 6,']) + ': level 6 cargo: "careful" needs 2 seconds, one per cargo tractor'),
        ("the limits rule", good.replace('"bot_margin": 1.05', '"bot_margin": "1.05"'),
         "%s:" + str(line_of['"limits": {']) + ': "limits": "bot_margin" has the wrong type'),
        ("a tractor's field", good.replace('"mission": "cargo", "unlock": 9', '"mission": "boat", "unlock": 9'),
         "%s:" + str(line_of['{"rig": "Tractor3"']) + ": tractor 2: mission"),
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        table = os.path.join(tmp, "levels.json")
        for what, text, want in cases:
            if text is not None:
                with open(table, "w", encoding="utf-8") as f:
                    f.write(text)
            elif os.path.exists(table):
                os.remove(table)
            rc, err = run(table)
            if rc == 0 or not err.startswith(want % table) or "\n" in err:
                print("%s: exit %d, said %r, wanted a line starting %r" % (what, rc, err, want % table))
                failed += 1
    rc, err = run(os.path.join(ROOT, "data", "levels.json"))
    if rc != 0:
        print("the shipped table: exit %d, %s" % (rc, err))
        failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
