#!/usr/bin/env python3
"""The generator's time limits: the careful seconds times a slack falling in
even steps, rounded down, never looser than the level before, and a bot that
cannot finish with its margin stops the generator."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "scenes"))

import levels  # noqa: E402

RULE = {"slack_first": 2.0, "slack_last": 1.5, "bot_margin": 1.05}


def main():
    failed = 0
    gentle = dict(RULE, slack_last=1.9)
    cases = [
        # what, rule, careful seconds, bot seconds, limits wanted
        ("even steps, rounded down", RULE, [10, 20, 40], [10, 20, 40], [20, 35, 60]),
        # 1.95 x 3 s rounds down to 5 s, a slack of 1.67: the next level may
        # not have its 1.9, it gets 16 s of 10.
        ("rounding never loosens the next", gentle, [10, 3, 10], [1, 1, 1], [20, 5, 16]),
    ]
    for what, rule, careful, bot, want in cases:
        got = levels.time_limits(rule, careful, bot, "test")
        if got != want:
            print("%s: limits %s, wanted %s" % (what, got, want))
            failed += 1
    try:
        levels.time_limits(RULE, [10, 20], [10, 29], "cargo tractor 2")
        print("a bot over its margin: no error")
        failed += 1
    except ValueError as e:
        if "cargo tractor 2 level 1" not in str(e) or "bot" not in str(e):
            print("a bot over its margin: said %r" % str(e))
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
