#!/usr/bin/env python3
"""Writes the careful player's and the bot's seconds into the content table
from the difficulty test's printout, so the limits follow a route or physics
change:

    build/tests/game/player_model_tests --gtest_filter=Difficulty.* | python3 tools/scenes/measured_times.py

then regenerate the scenes (make_scenes.py) and run the test again. Only the
"careful" and "bot" fields of each level row change; the rest of the file
stays as written."""
import re
import sys

import content


def measured(lines):
    """{(level, tractor): (careful s, bot s)} from the printout's rows."""
    out = {}
    for line in lines:
        f = line.split()
        if len(f) == 7 and f[0].isdigit() and f[1] in content.MISSIONS:
            out[(int(f[0]), int(f[2]))] = (round(float(f[3])), round(float(f[4])))
    return out


def rewrite(text, times, haulers):
    """The table's text with each mission row's seconds replaced."""
    out, level = [], None
    for line in text.split("\n"):
        m = re.search(r'"level": (\d+),', line)
        if m:
            level = int(m.group(1))
        kind = next((k for k in content.MISSIONS if line.lstrip().startswith('"%s": {' % k)), None)
        if kind and level is not None:
            cars = [0] if kind == "checkpoint" else haulers
            if not all((level, car) in times for car in cars):
                raise KeyError("no seconds for level %d %s in the printout" % (level, kind))
            careful = [times[(level, car)][0] for car in cars]
            bot = [times[(level, car)][1] for car in cars]
            if kind == "checkpoint":
                careful, bot = careful[0], bot[0]
            line = re.sub(r'"careful": (\[[^\]]*\]|[\d.]+)', '"careful": %s' % careful, line)
            line = re.sub(r'"bot": (\[[^\]]*\]|[\d.]+)', '"bot": %s' % bot, line)
        out.append(line)
    return "\n".join(out)


def main():
    table = content.read()
    haulers = [k for k, t in enumerate(table["tractors"]) if t["mission"] == "cargo"]
    try:
        text = rewrite(open(content.PATH, encoding="utf-8").read(), measured(sys.stdin), haulers)
    except KeyError as e:
        print("measured_times.py: %s" % e.args[0], file=sys.stderr)
        return 1
    with open(content.PATH, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
