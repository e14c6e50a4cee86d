"""The fourteen levels of each mission kind, as compact tables, and the
geometry that turns a table row into points, poses and time limits.

A route is a start point and then road nodes (farm.NODES) or (x, z) pairs;
every leg is a straight piece of road, and a point sits at every turn, so the
straight line from one point to the next never leaves the road."""
import math

import farm

# What the time limits are worked out from: the speeds that a steady driver
# (the bot, on the real physics) averages on the dirt roads, and what each
# turn and parking zone costs on top.
SPEED_FREE = 6.0    # m/s, the starter tractor alone
SPEED_TOW = 5.6     # m/s, pulling a car
SPEED_CARGO = 5.6   # m/s, the heavier tractors with loose cargo on the trailer
WALK_SPEED = 2.0
TURN_COST = 3.5     # s per turn
PARK_COST = 4.0     # s to line up and wait in a parking zone


# Checkpoint missions for the starter tractor (GamePlay). Odd levels pull a car.
#   route:   start, then nodes
#   end:     "end"  final point tagged EndPoint
#            "cp2"  a CheckPoint2 point (the arrow goes) just before the EndPoint
#            "park" parking zone, then an EndPoint at the parking pose
#            "foot" parking zone, then the farmer walks to the barn door
#   gap:     largest distance between points on a straight
#   weave:   sideways offset of the points between turns (tighter driving)
CHECKPOINT = [
    dict(route=[(-40, 40), (50, 40)], end="end", gap=30, weave=0),
    dict(route=[(-40, 40), "c2", (0, -20)], end="end", gap=35, weave=0),
    dict(route=[(0, -90), "c1", "d1", "d2", (60, 75)], end="cp2", gap=45, weave=0),
    dict(route=[(0, 100), "c2", "y", "Y"], end="park", gap=45, weave=0),
    dict(route=[(-20, -40), "d1", "d2", "m", (160, 100)], end="end", gap=45, weave=1.5),
    dict(route=[(-140, -80), "a2", "b2", "b3", (0, 120)], end="cp2", gap=45, weave=1.5),
    dict(route=[(60, -100), "d1", "c1", "c2", "y", "Y"], end="foot", gap=45, weave=1.5),
    dict(route=[(0, -120), "d0", "d2", "m", "M"], end="park", gap=45, weave=2.0),
    dict(route=[(-140, 100), "a2", "d2", "m", (160, -100)], end="end", gap=40, weave=2.0),
    dict(route=[(60, 100), "d2", "d1", "c1", "b1", "b2", "y", "Y"], end="park", gap=40, weave=2.0),
    dict(route=[(-60, -100), "b1", "a1", "a3", "d3", "d2", (60, 10)], end="cp2", gap=40, weave=2.5),
    dict(route=[(-100, 68), "y", "a2", "a0", "b0", "b1", "c1", "s", "L"], end="park", gap=40, weave=2.5),
    dict(route=[(180, 40), "m", "d2", "d3", "a3", "a1", "b1", "b0", "c0", (25, -120)], end="end", gap=35, weave=2.5),
    dict(route=[(-100, 66), "y", "a2", "a0", "d0", "d2", "m", "M"], end="park", gap=35, weave=2.5),
]

# Cargo missions for the two heavier tractors (GamePlay1). All start in the
# farmyard with the trailer hitched. Even levels end by parking at a pick-up
# (the pile there is loaded), odd ones at a completion point.
#   tag:   "Cargo"   the load may slide about; it fails when it touches the ground
#          "droping" the load must stay on the bed: leaving it fails the run
#   load:  the cargo on the bed
CARGO_START = (-100.0, 64.0)
CARGO = [
    dict(route=["y", "b2", (-25, 40)], gap=35, weave=0, tag="Cargo", load=("bale", 2)),
    dict(route=["y", "b2", "c2", "c1", (0, -70)], gap=40, weave=0, tag="Cargo", load=("crate", 3)),
    dict(route=["y", "b2", "c2", "c1", "s", "L"], gap=40, weave=0, tag="Cargo", load=("bale", 3)),
    dict(route=["y", "c2", "d2", "m", "M"], gap=40, weave=1.0, tag="Cargo", load=("milk", 4)),
    dict(route=["y", "a2", "a1", "b1", "b0", (-20, -120)], gap=40, weave=1.0, tag="Cargo", load=("crate", 4)),
    dict(route=["y", "b2", "b3", "d3", "d1", "s"], gap=40, weave=1.5, tag="droping", load=("bale", 3)),
    dict(route=["y", "a2", "a0", "c0", "c1", "s", "L"], gap=40, weave=1.5, tag="droping", load=("crate", 4)),
    dict(route=["y", "a2", "a3", "d3", "d1", "s", "L"], gap=40, weave=1.5, tag="droping", load=("milk", 5)),
    dict(route=["y", "b2", "b1", "d1", "d2", "m", "e0"], gap=35, weave=2.0, tag="droping", load=("bale", 4)),
    dict(route=["y", "a2", "a3", "d3", "d2", "m", "e3", (188, 120)], gap=35, weave=2.0, tag="droping", load=("crate", 5)),
    dict(route=["y", "a2", "a0", "d0", "d2", "m", "M"], gap=35, weave=2.0, tag="droping", load=("pumpkin", 4)),
    dict(route=["y", "b2", "b3", "a3", "a1", "c1", "c0", "d0", "d1", (60, 0)], gap=35, weave=2.0, tag="droping", load=("milk", 6)),
    dict(route=["y", "b2", "b1", "a1", "a0", "d0", "d2", "m", "M"], gap=35, weave=2.5, tag="droping", load=("crate", 6)),
    dict(route=["y", "a2", "a0", "b0", "b3", "d3", "d1", "s", "L"], gap=35, weave=2.5, tag="droping", load=("pumpkin", 5)),
]


def cargo_end(level):
    return "park" if level % 2 == 0 else "complete"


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


def time_limit(seconds):
    """What the game gives for a run that takes `seconds` for a steady driver."""
    return int(math.ceil(seconds * 1.6 + 15))


def checkpoint_time(level, pts, end):
    speed = SPEED_TOW if level % 2 else SPEED_FREE
    t = length(pts) / speed + turns(pts) * TURN_COST
    if end in ("park", "foot"):
        t += PARK_COST
    if end == "foot":
        t += 25 / WALK_SPEED + 4
    return time_limit(t)


def cargo_time(pts):
    t = length(pts) / SPEED_CARGO + turns(pts) * TURN_COST + PARK_COST
    return time_limit(t)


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
