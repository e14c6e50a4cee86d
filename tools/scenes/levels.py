"""The geometry that turns a level row of the content table into points,
poses and time limits.

A route is a start point and then road nodes (farm.NODES) or (x, z) pairs;
every leg is a straight piece of road, and a point sits at every turn, so the
straight line from one point to the next never leaves the road."""
import math

import farm

# The levels themselves are rows of data/levels.json (content.py). Every
# cargo run starts in the farmyard with the trailer hitched.
CARGO_START = (-100.0, 64.0)


# ---- geometry ----------------------------------------------------------------


def resolve(route):
    pts = []
    for p in route:
        xz = farm.NODES[p] if isinstance(p, str) else (float(p[0]), float(p[1]))
        pts.append(xz)
    for p, q in zip(pts, pts[1:]):
        if not farm.on_road(p, q):
            raise ValueError("route leg %s -> %s is not on a road" % (p, q))
        if farm.crosses_water(p, q):
            raise ValueError("route leg %s -> %s crosses water" % (p, q))
    return pts


def length(pts):
    return sum(math.dist(p, q) for p, q in zip(pts, pts[1:]))


def turns(pts):
    n = 0
    for a, b, c in zip(pts, pts[1:], pts[2:]):
        d1 = (b[0] - a[0], b[1] - a[1])
        d2 = (c[0] - b[0], c[1] - b[1])
        if abs(d1[0] * d2[1] - d1[1] * d2[0]) > 1e-6:
            n += 1
    return n


def heading(p, q):
    return math.degrees(math.atan2(q[0] - p[0], q[1] - p[1]))


def points_along(pts, gap, weave, first_at=22.0):
    """Points along the route: one at each turn, and between turns evenly
    spaced ones no more than `gap` apart, shifted sideways by +-weave in turn.
    Returns (x, z, yaw) for each point; the last is the route's end."""
    out = []
    travelled = 0.0
    side = 1
    for li, (p, q) in enumerate(zip(pts, pts[1:])):
        seg = math.dist(p, q)
        yaw = heading(p, q)
        ux, uz = (q[0] - p[0]) / seg, (q[1] - p[1]) / seg
        start = first_at if li == 0 else 0.0
        span = seg - start
        n = max(1, math.ceil(span / gap))
        for k in range(1, n + 1):
            d = start + span * k / n
            x, z = p[0] + ux * d, p[1] + uz * d
            last_of_leg = k == n
            if not last_of_leg and weave:
                x += -uz * weave * side
                z += ux * weave * side
                side = -side
            out.append((x, z, yaw))
        travelled += seg
    return out


def slack(rule, k, n):
    """The slack of level k of n: from the first level's to the last's in even steps."""
    return rule["slack_first"] + (rule["slack_last"] - rule["slack_first"]) * k / max(n - 1, 1)


def time_limits(rule, careful, bot, where):
    """The limits of one mission kind with one tractor, level by level, from
    the careful and the bot's seconds on each (the table's "limits" rule).
    Whole seconds, rounded down, and never a larger slack than the level
    before's; a level where the bot's margin would set the limit stops the
    generator: the bot is to be made faster, not the limit looser."""
    out, before = [], None
    for k, (c, b) in enumerate(zip(careful, bot)):
        s = slack(rule, k, len(careful))
        limit = math.floor(c * (s if before is None else min(s, before)))
        if b * rule["bot_margin"] > limit:
            raise ValueError("%s level %d: the bot's %g s x %g is over the limit %d s: make the bot faster" % (
                where, k, b, rule["bot_margin"], limit))
        out.append(limit)
        before = limit / c
    return out


def check_bay_clear(pts, bay, size):
    """A parking zone is active all run: no leg before the last may pass
    within reach of it, or the run would end early."""
    for p, q in zip(pts, pts[1:-1]):
        if _dist_to_leg(bay, p, q) < size + farm.ROAD_W:
            raise ValueError("parking bay at %s lies on an earlier leg %s -> %s" % (bay, p, q))


def _dist_to_leg(c, p, q):
    dx, dz = q[0] - p[0], q[1] - p[1]
    n = dx * dx + dz * dz
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((c[0] - p[0]) * dx + (c[1] - p[1]) * dz) / n))
    return math.dist(c, (p[0] + t * dx, p[1] + t * dz))
