"""The "Gameplay" scene: the farm, three tractors, the level roots of both
mission kinds, and the driving screen with its panels.

Tractor 1 (the starter) carries GamePlay and plays the checkpoint missions,
pulling a car on the levels that tow; tractors 2 and 3 carry GamePlay1 and haul cargo
on a trailer. Only the chosen tractor is switched on (CarActive), and only
its kind's level root for the chosen level (the controller)."""
import math

import comps as C
import content
import farm
import levels as L
import models as M
import rigs
import ui
from scenekit import Obj, Scene, bind, yaw_of

NIGHT_AMBIENT = [0.16, 0.19, 0.3, 1]
DAY_AMBIENT = [0.58, 0.6, 0.62, 1]
NIGHT_SKY, DAY_SKY = "SkyNight", "Sky"

CHECKPOINT_TEXT = "GO TO LOCATION\nFOLLOW CHECKPOINT "
# The cargo controller's words for pick-up and carry runs.
PICK_TEXT = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nAND PICK THE CARGO"
CARRY_TEXT = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nDONOT DROP THE CARGO"


def rot_y(yaw, x, z):
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def place(pos, yaw, lx, lz):
    """World (x, z) of a point given in the frame of a pose facing `yaw`."""
    dx, dz = rot_y(yaw, lx, lz)
    return pos[0] + dx, pos[1] + dz


# ---- points ----------------------------------------------------------------------


def trigger_size(level):
    """Point volumes shrink as the levels go on, faster from level 2 on."""
    return 10.0 - 0.25 * level if level < 2 else 9.75 - 0.35 * (level - 1)


def ring_point(name, tag, x, z, yaw, size, material, active):
    p = Obj(name, tag=tag, active=active, pos=[x, 0, z], rot=[0, yaw, 0],
            comps=[C.box([size, 5, 4], [0, 2.5, 0], trigger=True)])
    p.add(M.part("Ring", "ring", material, [0, 3.6, 0], [size * 0.75, size * 0.75, size * 0.75]))
    p.add(M.part("Glow", "cylinder", material, [0, 0.05, 0], [size * 0.7, 0.05, size * 0.7]))
    for side in (-1, 1):
        p.add(M.part("Post%d" % (side + 1), "cube", material, [side * size * 0.4, 1.0, 0], [0.25, 2.0, 0.25]))
    return p


def end_point(name, tag, x, z, yaw, size, active):
    p = ring_point(name, tag, x, z, yaw, size, "RingGold", active)
    flag = Obj("Flag", pos=[size * 0.45, 0, 0])
    flag.add(M.part("Pole", "cylinder", "Steel", [0, 3, 0], [0.15, 6, 0.15]))
    flag.add(M.part("Cloth", "cube", "Flag", [0.8, 5.4, 0], [1.6, 1.0, 0.05]))
    p.add(flag)
    return p


def park_zone(name, x, z, yaw, active, size=(5.5, 4, 8.5), tag="Bus_Park"):
    """A painted bay: white lines round it, an arrow painted on it pointing
    in, cones at its corners, a sign, and a green arrow bobbing above it. The
    volume is the size of the bay."""
    w, h, d = size
    p = Obj(name, tag=tag, active=active, pos=[x, 0, z], rot=[0, yaw, 0],
            comps=[C.box([w, h, d], [0, h / 2, 0], trigger=True)])
    p.add(M.part("Bay", "plane", "ParkZone", [0, 0.06, 0], [w, 1, d]))
    for k, (lx, lz, sx, sz) in enumerate([(-w / 2, 0, 0.25, d), (w / 2, 0, 0.25, d), (0, d / 2, w, 0.25),
                                          (0, -d / 2, w, 0.25)]):
        p.add(M.part("Line%d" % k, "cube", "White", [lx, 0.08, lz], [sx, 0.04, sz]))
    p.add(M.part("Painted", "arrow", "White", [0, 0.1, -d * 0.1], [w * 0.35, 0.05, d * 0.35]))
    for k, (cx, cz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        p.add(M.part("Cone%d" % k, "cone", "Cone", [cx * (w / 2 + 0.4), 0.4, cz * (d / 2)], [0.5, 0.8, 0.5]))
    p.add(M.part("Sign", "cube", "Sign", [0, 4.2, d / 2 + 0.6], [1.6, 1.6, 0.1]))
    p.add(M.part("Letter", "cube", "White", [0, 4.2, d / 2 + 0.52], [0.3, 1.1, 0.05]))
    bob = Obj("Marker", pos=[0, 6.0, 0], comps=[C.animation([[0, 6.0, 0], [0, 7.2, 0], [0, 6.0, 0]], None, 1.4, True)])
    bob.add(M.part("Shape", "arrow", "ArrowGreen", [0, 0, 0], [1.2, 1.2, 2.0], [90, 0, 0]))
    p.add(bob)
    return p


def bay_point(name, x, z, yaw, size, active):
    """The last point of a pick-up run: a plain point over the whole bay, so
    the counter fills as the tractor rolls in, before the bay's parking
    zone, which lies inside it, acts."""
    w, h, d = size
    return Obj(name, tag="CheckPoints", active=active, pos=[x, 0, z], rot=[0, yaw, 0],
               comps=[C.box([w + 0.6, h, d + 0.6], [0, h / 2, 0], trigger=True)])


def pose(name, x, z, yaw, y=0.15):
    return Obj(name, pos=[x, y, z], rot=[0, yaw, 0])


def set_time_limits(cp, cg, haulers):
    """The starter tractor's limit on each checkpoint level (`time`), and each
    hauler's on each cargo level (`times`, from the table's per-tractor
    columns)."""
    rule = content.limits()

    def series(lvs, pick, where):
        return L.time_limits(rule, [pick(lv.row["careful"]) for lv in lvs], [pick(lv.row["bot"]) for lv in lvs], where)

    for lv, t in zip(cp, series(cp, lambda v: v, "checkpoint")):
        lv.time = t
    per_hauler = [series(cg, lambda v, h=h: v[h], "cargo tractor %d" % (h + 1)) for h in range(haulers)]
    for k, lv in enumerate(cg):
        lv.times = [limits[k] for limits in per_hauler]


# ---- checkpoint levels (GamePlay) -------------------------------------------------


class CheckpointLevel:
    def __init__(self, k, row):
        self.k = k
        self.row = row
        self.pts = L.resolve(row["route"])
        self.start = self.pts[0]
        self.yaw = L.heading(self.pts[0], self.pts[1])
        end_pt = self.pts[-1]
        self.end_yaw = L.heading(self.pts[-2], self.pts[-1])
        self.end = row["end"]
        self.root = Obj("Level%d" % k, active=False)
        self.start_obj = pose("Start", self.start[0], self.start[1], self.yaw)
        self.root.add(self.start_obj)
        self.park_obj = pose("ParkPose", end_pt[0], end_pt[1], self.end_yaw)
        self.root.add(self.park_obj)
        self.car = None
        self.walker = None
        self.points = self._points()
        self.root.add(self.points)

    def _points(self):
        size = trigger_size(self.k)
        along = L.points_along(self.pts, self.row["gap"], self.row["weave"])
        body, (x, z, yaw) = along[:-1], along[-1]
        if self.end == "cp2":
            # The arrow goes at the blue ring; the flag ahead is in plain sight.
            bx, bz = x - 18 * math.sin(math.radians(yaw)), z - 18 * math.cos(math.radians(yaw))
            body = [p for p in body if math.dist((p[0], p[1]), (bx, bz)) > 12]
        cps = Obj("CheckPoints")

        def name():
            return "P%d" % (len(cps.children) + 1)

        def first():
            return not cps.children

        for (px, pz, pyaw) in body:
            cps.add(ring_point(name(), "CheckPoints", px, pz, pyaw, size, "RingGreen", first()))
        if self.end == "end":
            cps.add(end_point(name(), "EndPoint", x, z, yaw, size, first()))
        elif self.end == "cp2":
            cps.add(ring_point(name(), "CheckPoint2", bx, bz, yaw, size, "RingBlue", first()))
            cps.add(end_point(name(), "EndPoint", x, z, yaw, size, False))
        else:
            cps.add(park_zone(name(), x, z, yaw, first()))
            if self.end == "park":
                # Right after parking the tractor stands frozen in this volume.
                cps.add(end_point(name(), "EndPoint", x, z, yaw, 9.0, False))
            else:
                # The walk follows the parking, outside the chain of points:
                # the parked plaque switches it on (see FootStart).
                self.root.add(on_foot_stretch(x, z, yaw))
        return cps


def towed_car(level, material, tractor_obj):
    """The car of pull-car level `level`, placed behind that level's start."""
    sx, sz = place(level.start, level.yaw, 0, -4.9)
    c = Obj("Car", tag="TowedCar", active=False, pos=[sx, 0.1, sz], rot=[0, level.yaw, 0])
    c.comp(C.body(1200, com=[0, 0.45, 0]), C.box([1.7, 1.0, 4.0], [0, 0.9, 0]))
    c.comp(C.free_wheels(), C.tow_link(tractor_obj, TRACTOR_HITCH, [0, 0.8, 2.6], CAR_STEERS))
    c.add(M.car_body(material))
    for name, x, zz, steer in (("WheelFL", -0.75, 1.35, True), ("WheelFR", 0.75, 1.35, True),
                               ("WheelRL", -0.75, -1.35, False), ("WheelRR", 0.75, -1.35, False)):
        w = Obj(name, pos=[x, 0.35, zz], comps=[C.wheel(0.35, steer, False, 0.3)])
        w.add(M.wheel_visual(0.35, 0.25, "Metal"))
        c.add(w)
    return c


# ---- the on-foot stretch ------------------------------------------------------------

BARN_DOOR = (-106.5, 92.0)


def on_foot_stretch(park_x, park_z, park_yaw):
    """After parking in the farmyard the farmer climbs down and walks to the
    barn door (the "Cylinder" marker). The whole stretch is the point that the
    controller switches on after the parking zone."""
    g = Obj("OnFoot", active=False)
    wx, wz = place((park_x, park_z), park_yaw, 2.2, 0)
    walker = Obj("Farmer", tag="Player", pos=[wx, 0.05, wz], rot=[0, yaw_of(BARN_DOOR[0] - wx, BARN_DOOR[1] - wz), 0])
    walker.comp(C.body(70, upright=True), C.capsule(0.35, 1.8, [0, 0.9, 0], 0.0))
    walker.comp(C.walker(3.0))
    walker.add(M.farmer())
    arrow = Obj("Arrow", pos=[0, 2.5, 0])
    arrow.add(Obj("Shape", comps=[C.mesh("arrow", "ArrowGreen")], scale=[0.5, 0.5, 0.9]))
    walker.add(arrow)
    walker.comp(C.drive_camera(6.5, 3.2))
    g.add(walker)
    g.add(Obj("WalkCamera", pos=[wx, 3, wz], comps=[C.camera(3, 60), C.chase_camera(walker)]))
    marker = Obj("Cylinder", tag="ThirdCheck", pos=[BARN_DOOR[0], 0, BARN_DOOR[1]],
                 comps=[C.box([2.4, 3, 2.4], [0, 1.5, 0], trigger=True)])
    marker.add(M.part("Glow", "cylinder", "RingGold", [0, 1.5, 0], [1.6, 3.0, 1.6]))
    marker.add(M.part("Base", "cylinder", "RingGold", [0, 0.05, 0], [2.2, 0.1, 2.2]))
    g.add(marker)
    g.add(Obj("Finish", tag="CubeFinish", pos=[BARN_DOOR[0], 0, BARN_DOOR[1]],
              comps=[C.box([2.6, 3, 2.6], [0, 1.5, 0], trigger=True)]))
    g.add(Obj("DoorCamera", active=False, pos=[BARN_DOOR[0] + 9, 3.2, BARN_DOOR[1] - 7],
              rot=[10, -52, 0], comps=[C.camera(4, 55)]))
    return g


def on_foot_canvas(pause_game, hands):
    """The controls of the on-foot view (ThirdCanvas), inside the stretch."""
    cv = ui.make_canvas("ThirdCanvas", order=5)
    pause = ui.icon_btn("PauseThird", "II", [bind(pause_game, "PGameThird")], "top-left", 24, 24, 96, ui.YELLOW, 40)
    pause.comp(C.key("Escape"))
    cv.add(pause)
    # Bottom centre: the pedals and steering buttons keep their corners.
    joy = ui.group("JoyStick", "bottom", 0, -40, 240, 240)
    joy.comp(C.joystick())
    cv.add(joy)
    cv.add(ui.label("Hint", "WALK TO THE BARN DOOR", "top", 0, 118, 700, 60, size=34, color=ui.CREAM, shadow=True))
    b1 = ui.btn("Buton1", "OPEN BARN", [bind(pause_game, "A1_Active"), bind(hands, "ButtonDown")],
                "bottom", -170, -230, 300, 96, ui.GREEN, 32, active=False)
    b2 = ui.btn("Buton2", "OPEN GATE", [bind(pause_game, "A2_Active")], "bottom", 170, -230, 300, 96,
                ui.ORANGE, 32, active=False)
    # Hand hints: a marker under the button to tap next.
    h1 = ui.label("ButonHand", "\u25b2", "bottom", -170, -150, 90, 70, size=60, color=ui.YELLOW, active=False,
                  shadow=True)
    h2 = ui.label("Button1Hand", "\u25b2", "bottom", 170, -150, 90, 70, size=60, color=ui.YELLOW, active=False,
                  shadow=True)
    cv.add(b1, b2, h1, h2)
    return cv


# ---- cargo levels (GamePlay1) ---------------------------------------------------------


def bay_size(level):
    """A pick-up bay (width, height, depth) narrows and shortens from level 2 on."""
    later = max(level - 1, 0)
    return (6.5 - 0.1 * later, 4, 12 - 0.15 * later)


class CargoLevel:
    def __init__(self, k, row):
        self.k = k
        self.row = row
        self.pts = L.resolve([L.CARGO_START] + row["route"])
        self.yaw = L.heading(self.pts[0], self.pts[1])
        self.end = row["end"]
        self.root = Obj("Level%d" % k, active=False)
        self.start_obj = pose("Start", self.pts[0][0], self.pts[0][1], self.yaw)
        self.root.add(self.start_obj)
        self.root.add(self._points())
        self.pickup = self._pickup()
        self.root.add(self.pickup)
        self.cargo = Obj("Cargo", active=False)
        self.root.add(self.cargo)
        if self.end == "park":
            x, z, yaw = self.final
            # Active all run; nothing before the end of the road comes near it.
            bay = bay_size(k)
            self.root.add(park_zone("ParkZone", x, z, yaw, True, size=bay))
            L.check_bay_clear(self.pts, (x, z), max(bay[0], bay[2]))
        # The run's words on the tractor's instruction panel.
        self.words = Obj("PanelWords")
        self.root.add(self.words)

    def _points(self):
        size = trigger_size(self.k)
        along = L.points_along(self.pts, self.row["gap"], self.row["weave"])
        cps = Obj("CheckPoints")
        for n, (x, z, yaw) in enumerate(along[:-1]):
            cps.add(ring_point("P%d" % (n + 1), "CheckPoints", x, z, yaw, size, "RingGreen", n == 0))
        x, z, yaw = along[-1]
        n = len(along) - 1
        self.final = (x, z, yaw)
        if self.end == "park":
            cps.add(bay_point("P%d" % (n + 1), x, z, yaw, bay_size(self.k), n == 0))
        else:
            p = end_point("P%d" % (n + 1), "comleting", x, z, yaw, size, n == 0)
            cps.add(p)
        return cps

    def _pickup(self):
        """What waits at the end: the load to pick up beside the bay of a
        pick-up run, a crowd of bales at a drop-off. Parking takes the pile
        away (CargoLevel) as the load appears on the trailer."""
        x, z, yaw = self.final
        px, pz = place((x, z), yaw, 6.5, 0)
        g = Obj("Pickup", pos=[px, 0, pz], rot=[0, yaw, 0])
        if self.end == "park":
            load_visuals(g, self.row, 0)
        else:
            for i in range(3):
                g.add(Obj("Bale%d" % i, pos=[0, 0.6, (i - 1) * 1.5], rot=[0, 0, 90], scale=[1.2, 1.2, 1.2],
                          comps=[C.mesh("cylinder", "Hay")]))
        return g


CARGO_KINDS = {
    # size, mass, mesh, material
    "bale": ([0.85, 0.85, 0.85], 70, "cylinder", "Hay"),
    "crate": ([0.8, 0.8, 0.8], 60, "cube", "CargoCrate"),
    "milk": ([0.5, 0.9, 0.5], 45, "cylinder", "Milk"),
    "pumpkin": ([0.75, 0.7, 0.75], 40, "sphere", "Pumpkin"),
}
# What throws a load is a corner taken too fast: it tips over about its outer
# edge, and off the bed over the low rim. Every kind tips at the same
# sideways pull (LOAD_TIP_G of g at the bed), its centre of mass set as high
# as that asks of its width, so the same corner loses any load alike. It sits
# just under the pull where the tractors' front tyres let go (about 0.72 g): a
# corner taken too fast throws the load before it runs wide, never keeps it
# by running wide.
LOAD_TIP_G = 0.70


# Braking pitches a load forward harder than any corner leans it over: its
# weight sits towards its back, so it takes this share of its half depth more
# to tip it over its front edge (and as much less over its back edge, which
# only the gentle pull of the engine asks of it).
LOAD_WEIGHT_BACK = 0.3


def load_com_height(size):
    return min(size[0], size[2]) / 2 / LOAD_TIP_G


def load_com(size):
    return [0, load_com_height(size), -LOAD_WEIGHT_BACK * size[2] / 2]


# Whether a towed car's front wheels swing like casters behind the hitch.
CAR_STEERS = True

# Loose cargo grips the bed's wood (0.6) hard: together about 0.95, a load
# tips before it slides, so a sliding load never decides a run by chance.
CARGO_FRICTION = 1.6
BED_TOP = 0.95
TRAILER_ANCHOR_Z = 2.6
TRACTOR_HITCH = rigs.HITCH


def trailer_pose():
    x, z = place(L.CARGO_START, cargo_start_yaw(), 0, TRACTOR_HITCH[2] - TRAILER_ANCHOR_Z)
    return x, z


def cargo_start_yaw():
    return L.heading(L.CARGO_START, farm.NODES["y"])


def load_layout(n, size):
    """Where n loads stand on the bed, in the trailer's frame: rows of two, front first."""
    out = []
    for i in range(n):
        row, col = divmod(i, 2)
        lx = (col - 0.5) * (size[0] + 0.1) if n > 1 else 0
        out.append((lx, 1.0 - row * (size[2] + 0.2)))
    return out


def load_shape(kind, size, shape, material):
    """One load's look; a round bale lies on its side (the cylinder's axis along x)."""
    if kind == "bale":
        visual_scale, rot = [size[1], size[0], size[2]], [0, 0, 90]
    else:
        visual_scale, rot = list(size), None
    return M.part("Shape", shape, material, [0, size[1] / 2, 0], visual_scale, rot)


def load_visual(name, kind, pos, size, shape, material):
    return Obj(name, pos=pos).add(load_shape(kind, size, shape, material))


def load_cargo(level, tag):
    """The loose load of a carry run, on the bed at the start."""
    kind, n = level.row["load"]
    size, mass, shape, material = CARGO_KINDS[kind]
    tx, tz = trailer_pose()
    yaw = cargo_start_yaw()
    for i, (lx, lz) in enumerate(load_layout(n, size)):
        x, z = place((tx, tz), yaw, lx, lz)
        c = Obj("Load%d" % i, tag=tag, pos=[x, BED_TOP + 0.03, z], rot=[0, yaw, 0])
        c.comp(C.body(mass, com=load_com(size)),
               C.box(size, [0, size[1] / 2, 0], friction=CARGO_FRICTION))
        # A knock as it lands on the bed or the ground.
        c.comp({"type": "AudioSource", "clip": "knock", "volume": 0.7}, {"type": "ImpactSound"})
        c.add(load_shape(kind, size, shape, material))
        level.cargo.add(c)


def load_visuals(parent, row, y):
    """The run's load as pictures only, laid out as on the bed, at height y."""
    kind, n = row["load"]
    size, _, shape, material = CARGO_KINDS[kind]
    for i, (lx, lz) in enumerate(load_layout(n, size)):
        parent.add(load_visual("Load%d" % i, kind, [lx, y, lz], size, shape, material))


def picked_load(trailer_obj, levels_):
    """The loads of the pick-up runs as they sit on this trailer once picked
    up: one group per run, shown only while the parking camera is on."""
    g = Obj("PickedLoad", active=False)
    for lv in levels_:
        if lv.end != "park":
            continue
        one = Obj("Level%d" % lv.k, active=False)
        load_visuals(one, lv.row, BED_TOP + 0.03)
        g.add(one)
    trailer_obj.add(g)
    return g


def trailer(k, tractor_obj, game_objects):
    tx, tz = trailer_pose()
    yaw = cargo_start_yaw()
    t = Obj("Trailer%d" % (k + 1), tag="Trailer", active=False, pos=[tx, 0.1, tz], rot=[0, yaw, 0])
    t.comp(C.body(900, com=[0, 0.6, 0]), C.box([2.0, 0.2, 3.2], [0, BED_TOP - 0.1, 0], friction=0.6))
    t.comp(C.free_wheels(), C.tow_link(tractor_obj, TRACTOR_HITCH, [0, 0.8, TRAILER_ANCHOR_Z], False))
    # Loads at rest on the bed ride with it until the trailer's motion would shift them.
    t.comp({"type": "CargoBed"})
    # Low side rims: a hard swerve throws a load over the side, gentle driving does not.
    for name, size, center in (("RimLeft", [0.08, 0.05, 3.2], [-0.96, BED_TOP + 0.025, 0]),
                               ("RimRight", [0.08, 0.05, 3.2], [0.96, BED_TOP + 0.025, 0]),
                               ("RimBack", [2.0, 0.15, 0.08], [0, BED_TOP + 0.075, -1.56]),
                               ("RimFront", [2.0, 0.4, 0.08], [0, BED_TOP + 0.2, 1.56])):
        t.add(Obj(name, comps=[C.box(size, center, friction=0.6)]))
    for name, x in (("WheelL", -1.1), ("WheelR", 1.1)):
        w = Obj(name, pos=[x, 0.45, -0.3], comps=[C.wheel(0.45, False, False, 0.3)])
        w.add(M.wheel_visual(0.45, 0.3, "Metal"))
        t.add(w)
    body = Obj("Body")
    body.add(M.part("Bed", "cube", "WoodDark", [0, BED_TOP - 0.1, 0], [2.0, 0.2, 3.2]))
    for side, x in (("L", -0.96), ("R", 0.96)):
        body.add(M.part("Board" + side, "cube", "Wood", [x, BED_TOP + 0.025, 0], [0.08, 0.05, 3.2]))
    body.add(M.part("BoardBack", "cube", "Wood", [0, BED_TOP + 0.075, -1.56], [2.0, 0.15, 0.08]))
    body.add(M.part("BoardFront", "cube", "Wood", [0, BED_TOP + 0.2, 1.56], [2.0, 0.4, 0.08]))
    body.add(M.part("Frame", "cube", "Steel", [0, 0.72, 0], [0.4, 0.2, 3.0]))
    body.add(M.part("Drawbar", "cube", "Steel", [0, 0.78, 2.1], [0.14, 0.12, 1.1]))
    t.add(body)
    # Loose cargo that leaves the bed over the rim fails a careful run.
    # The volume is the space above the bed inside the rim: a load that goes
    # over the rim leaves it before it reaches the ground.
    t.add(Obj("BedVolume", pos=[0, BED_TOP, 0], comps=[
        C.box([1.9, 1.6, 3.1], [0, 0.9, 0], trigger=True),
        {"type": "drop", "alllevels": game_objects["cargo_levels"], "failpanel": game_objects["fail_panel"],
         "nextcarefull": game_objects["careful"]}]))
    return t


# ---- tractors ---------------------------------------------------------------------------


def tractor(k, pos, yaw):
    """Tractor k with its rig (data/rigs/tractors.json, which the vehicle
    factory builds the same tractor from) and its own look."""
    t = Obj("Tractor%d" % (k + 1), tag="Player", active=False, pos=[pos[0], 0.15, pos[1]], rot=[0, yaw, 0])
    # The checkpoint sound plays on the tractor's own source (the first one).
    t.comp(C.audio(volume=0.6))
    rig = rigs.tractor(k)
    t.comp(*rig["components"])
    t.add(Obj("EngineSound", comps=[C.audio("engine", loop=True, volume=0.75)]))
    for (name, _, _, _, r, width, _), w in zip(M.tractor_wheels(k), rig["children"]):
        wheel = Obj(name, pos=w["position"], comps=w["components"])
        wheel.add(M.tyre_visual(r, width), M.hub(r, width))
        t.add(wheel)
    t.add(tractor_look(k))
    # The body leans on its springs in turns and under braking.
    t.comp({"type": "BodyLean", "body": t.child("Body")})
    for side in "LR":
        t.child("Body").child("FrontFender" + side).comp({"type": "TurnWith", "wheel": t.child("WheelF" + side)})
    t.add(cab_steering_wheel(t, k))
    drive_effects(t, k)
    # Headlamps: always on, they show as the night falls.
    for side, x in (("L", -0.45), ("R", 0.45)):
        t.add(Obj("Headlight" + side, pos=[x, 1.5, 2.0], rot=[9, 0, 0],
                  comps=[{"type": "Light", "color": [1.0, 0.93, 0.75, 1], "intensity": 2.6, "spot": True,
                          "range": 32, "spot_angle": 60}]))
    # The arrow floats over the hood: in sight from the cab, from behind and from above.
    arrow = Obj("Arrow", pos=[0, 3.0, 3.8])
    arrow.add(M.arrow())
    t.add(arrow)
    t.add(Obj("Camera1", active=False, pos=M.tractor_eye(k), rot=[6, 0, 0], comps=[C.camera(1, 70)]))
    t.add(Obj("Camera2", active=False, pos=[0, 22, -14], rot=[55, 0, 0],
              comps=[C.camera(1, 55), {"type": "TopDownCamera", "height": 22, "back": 14}]))
    # A side view while the tractor flies over a bump with both front wheels off the ground.
    t.add(Obj("AirCamera", active=False, pos=[-9, 2.5, 0], rot=[5, 90, 0], comps=[C.camera(1, 60)]))
    t.comp({"type": "CheckWheel", "WheelLF": t.child("WheelFL"), "WheelRf": t.child("WheelFR"),
            "Camera": t.child("AirCamera"), "pos": 2.5})
    view = Obj("CameraView", active=False, pos=[7, 3.5, 7], rot=[12, -135, 0], comps=[C.camera(2, 55)])
    view.comp({"type": "Rotation", "Ambulance": t})
    t.add(view)
    return t


def drive_effects(t, k):
    """Dust behind the rear wheels at speed and exhaust puffs with the throttle."""
    _, rear_x, _, rear_z, rr, _, _ = M.tractor_wheels(k)[3]
    dust = Obj("Dust", pos=[0, 0.3, rear_z - rr * 0.9], comps=[{
        "type": "ParticleSystem", "area": [2 * rear_x + 0.4, 0.2, 0.6], "velocity": [0, 1.0, 0],
        "velocity_jitter": [1.0, 0.5, 1.0], "rate": 36, "lifetime": 1.8, "width": 1.2, "grow": 2.8, "puffs": True,
        "max_particles": 90, "color": [0.74, 0.64, 0.5, 0.22]}])
    smoke = Obj("ExhaustSmoke", pos=M.tractor_exhaust_top(k), comps=[{
        "type": "ParticleSystem", "area": [0.08, 0.05, 0.08], "velocity": [0, 1.8, -0.4],
        "velocity_jitter": [0.25, 0.4, 0.25], "rate": 16, "lifetime": 1.4, "width": 0.35, "grow": 3.2,
        "puffs": True, "max_particles": 40, "color": [0.32, 0.32, 0.34, 0.4]}])
    t.add(dust, smoke)
    t.comp({"type": "DriveEffects", "dust": dust, "exhaust": smoke})


def tractor_look(k):
    """Tractor k's body in its own paint."""
    return M.tractor_model(k, content.tractors()[k]["paint"])


# ---- the screen -----------------------------------------------------------------------------

LOAD_CUE_AMBER = "#ffb021"


def hud(o):
    h = ui.group("Hud")
    h.add(ui.panel("CounterBox", "top-left", 136, 24, 210, 84, ui.SHADE, 16))
    h.child("CounterBox").add(ui.label("Caption", "POINTS", "top", 0, 6, 200, 24, size=20, color=ui.YELLOW))
    o["check_text"] = ui.label("CheckText", "0 / 0", "bottom", 0, -8, 200, 50, size=40, color=ui.CREAM)
    h.child("CounterBox").add(o["check_text"])
    h.add(ui.panel("TimerBox", "top", 0, 20, 190, 84, ui.SHADE, 16))
    o["timer_text"] = ui.label("TimerText", "--", "stretch", 0, 0, 0, 0, size=48, color=ui.YELLOW)
    o["timer_text"].comps[0].update(anchor="bottom", x=0, y=-8, width=190, height=50)
    h.child("TimerBox").add(ui.label("Caption", "TIME", "top", 0, 6, 190, 24, size=20, color=ui.YELLOW))
    h.child("TimerBox").add(o["timer_text"])
    # The run's words sit small under the counter, clear of the road ahead.
    o["mission_text"] = ui.label("MissionText", "", "top-left", 136, 116, 470, 96, size=22, color=ui.CREAM,
                                 align=0, shadow=True)
    h.add(o["mission_text"])
    o["pause_btn"] = ui.icon_btn("PauseButton", "II", [], "top-left", 24, 24, 96, ui.YELLOW, 40)
    o["pause_btn"].comp(C.key("Escape"))
    h.add(o["pause_btn"])
    o["camera_btn"] = ui.icon_btn("CameraButton", "CAM", [], "right", -24, -150, 104, ui.CREAM, 28)
    o["camera_btn"].comp(C.key("C"))
    h.add(o["camera_btn"])
    # The speed, at the bottom between the steering and the pedals, where no
    # control or banner lies at any screen shape; the load cue colours it and
    # shows SLOW DOWN above it.
    speed = ui.group("Speedometer", "bottom", 0, -36, 220, 64)
    value = ui.label("Value", "0 km/h", "stretch", 0, 0, 0, 0, size=44, color=ui.CREAM, shadow=True)
    speed.add(value)
    slow = ui.label("SlowDown", "SLOW DOWN", "bottom", 0, -104, 400, 56, size=40, color=LOAD_CUE_AMBER,
                    active=False, shadow=True)
    speed.comp({"type": "Speedometer", "Value": value, "SlowDown": slow, "TimerBox": h.child("TimerBox")})
    h.add(speed, slow)
    # The route map, left of the road ahead between the counter's words and the steering.
    mini = Obj("Minimap", comps=[C.rect("left", 24, 20, 200, 200), C.image([1, 1, 1, 1], None, 100, shadow=True),
                                 C.button(bind(h, "Tap"))])
    h.add(mini)
    ends = [[x, 0, z] for (x1, z1, x2, z2) in farm.ROADS for (x, z) in ((x1, z1), (x2, z2))]
    o["minimap"] = {"type": "Minimap", "Map": mini, "Farm": "farm_map", "FarmHalf": farm.HALF, "Roads": ends}
    h.comp(o["minimap"])
    return h


def mode_buttons(o, pause_game):
    g = ui.group("ControlMode", "right", -24, -30, 310, 92)
    # Each button says the mode in use; a tap gives the next one.
    def mode_btn(name, caption, op, active):
        return ui.btn(name, caption, [bind(pause_game, op)], "center", 0, 0, 310, 92, ui.CREAM, 26, active,
                      text_color=ui.INK, radius=46)
    o["ster"] = mode_btn("ster", "STEER: BUTTONS", "Steer", True)
    o["tillt"] = mode_btn("tillt", "STEER: WHEEL", "Tilt", False)
    o["both"] = mode_btn("Both", "STEER: TILT", "BothWay", False)
    g.add(o["ster"], o["tillt"], o["both"])
    return g


def tilt_hint():
    """How to steer in tilt mode, which has no widget of its own."""
    return ui.label("TiltHint", "TILT THE PHONE TO STEER (or Q / E on a keyboard)", "top", 0, 232, 900, 50,
                    size=30, color=ui.CREAM, shadow=True)


STEER_RANGE = 35  # degrees of the steering slider each way


def wire_steering(slider_obj, tractors_):
    """The steering slider returns to the centre when let go; each tractor's
    front wheels follow it, and the cab's steering wheel rolls with it."""
    slider_obj.comp({"type": "TractorUpDown", "SliderGame": slider_obj})
    c = slider_obj.comps[1]
    c["on_press"] = [bind(slider_obj, "Down")]
    c["on_release"] = [bind(slider_obj, "DecIncSlider")]
    c["on_value_changed"] = [bind(t.child("SteeringWheel"), "SetAmount", 0.0) for t in tractors_]
    for t in tractors_:
        slider_obj.add(Obj("Steer" + t.name, comps=[{
            "type": "CarMovenment", "mainSlider": slider_obj,
            "WheelFL": t.child("WheelFL"), "WheelFR": t.child("WheelFR"),
            "FL": t.child("WheelFL"), "FR": t.child("WheelFR")}]))


def cab_steering_wheel(t, k):
    """The steering wheel in the cab, in front of the driver's seat. Its
    front-wheel share is the whole amount: the slider's value is the wheels'
    angle, as the slider steers them."""
    eye = M.tractor_eye(k)
    sw = Obj("SteeringWheel", pos=[0, eye[1] - 0.62, -0.62], rot=[-40, 0, 0], comps=[{
        "type": "SteeringWheelRotation", "steeringWheelRotationAmount": 0.0, "wheelRotationDampening": 1.0,
        "frontLeftWheel": t.child("WheelFL"), "frontRightWheel": t.child("WheelFR")}])
    sw.add(M.part("Rim", "ring", "Tyre", [0, 0, 0], [0.34, 0.34, 0.34]))
    sw.add(M.part("Spoke", "cube", "Steel", [0, 0, 0], [0.31, 0.04, 0.03]))
    sw.add(M.part("Hub", "cylinder", "Steel", [0, 0, 0], [0.09, 0.06, 0.09], [90, 0, 0]))
    return sw


def drive_controls():
    """Steering by touch buttons or the wheel, as the control mode says, and
    the pedals, which every mode needs."""
    d = ui.group("Drive")
    buttons = ui.group("Buttons", "bottom-left", 36, -36, 330, 160)
    buttons.add(Obj("Left", comps=[C.rect("left", 0, 0, 150, 150), C.touch_button("left")]))
    buttons.add(Obj("Right", comps=[C.rect("right", 0, 0, 150, 150), C.touch_button("right")]))
    # Steering-wheel mode steers with a slider that springs back to the centre.
    wheel = ui.group("Wheel", "bottom-left", 36, -50, 440, 130)
    wheel.add(ui.label("Caption", "\u25c0 STEER \u25b6", "top", 0, -34, 440, 34, size=24, shadow=True))
    # A bright track, so the slider shows over a dark road at night as well as by day.
    steer = ui.slider("SteerSlider", "stretch", 0, 0, 0, 0, -STEER_RANGE, STEER_RANGE, 0)
    steer.comps[1]["track_color"] = steer.comps[1]["fill_color"] = [0.95, 0.71, 0.2, 0.8]
    wheel.add(steer)
    # The pedals fill the screen like their parent, so they keep their corners.
    pedals = Obj("Pedals")
    pedals.add(Obj("Gas", comps=[C.rect("bottom-right", -36, -36, 150, 200), C.touch_button("gas")]))
    pedals.add(Obj("Brake", comps=[C.rect("bottom-right", -206, -36, 150, 150), C.touch_button("brake")]))
    hint = tilt_hint()
    d.add(buttons, wheel, pedals, hint)
    d.comp(C.control_mode_view(buttons, hint, wheel, pedals))
    return d




def boxed(name, w, h, title_text, title_color=ui.YELLOW, active=False, shade=True):
    """A centred wooden board over a dimmed screen."""
    root = ui.panel(name, "stretch", 0, 0, 0, 0, ui.SHADE if shade else ui.CLEAR, active=active)
    board = ui.panel("Board", "center", 0, 0, w, h, ui.WOOD, 26)
    board.add(ui.panel("Inner", "center", 0, 0, w - 28, h - 28, ui.CREAM, 20))
    board.add(ui.title("Title", title_text, "top", 0, 26, w - 60, 80, size=54, color=title_color))
    root.add(board)
    return root, board


def instruction_panel(name, text, close_bindings, active):
    p, board = boxed(name, 780, 440, "MISSION", active=active)
    lab = ui.label("InsText", text, "center", 0, -10, 700, 200, size=36, color=ui.INK)
    board.add(lab)
    start = ui.btn("StartButton", "START \u25b6", close_bindings, "bottom", 0, -34, 300, 96, ui.GREEN, 38)
    start.comp(C.key("Return"))
    board.add(start)
    return p, lab


def ambience(rain, night):
    """The farm's loops, each on its own source; FarmAmbience sets their
    volumes from the weather."""
    a = Obj("Ambience")
    refs = {}
    for name, clip in (("Wind", "wind"), ("Birds", "birds"), ("Crickets", "crickets"), ("RainSound", "rain")):
        refs[name] = Obj(name, comps=[C.audio(clip, loop=True, volume=0.0)])
        a.add(refs[name])
    a.comp(dict({"type": "FarmAmbience", "Rain": rain, "Night": night}, **refs))
    return a


def watch_run(manager, *boards):
    """WATCH on each result board, in the room above its buttons, plays the
    run just made again."""
    watch = Obj("WatchRun", comps=[{"type": "WatchRun"}])
    manager.add(watch)
    for board, y in boards:
        board.add(ui.btn("WatchButton", "\u25b6 WATCH", [bind(watch, "Watch")], "center", 0, y, 260, 92, ui.BLUE, 34))


def ghost(pause_board):
    """The kept best run's ghost: a see-through tractor and what it pulls, with
    no collider, and its switch on the pause panel, below its other buttons."""
    g = Obj("Ghost")
    t = Obj("GhostTractor", active=False)
    t.add(M.part("Body", "cube", "Ghost", [0, 1.0, 0.3], [1.8, 1.0, 3.4]))
    t.add(M.part("Cab", "cube", "Ghost", [0, 2.1, -0.6], [1.4, 1.2, 1.4]))
    for name, x, z, r, w in (("WheelFL", -0.9, 1.3, 0.5, 0.35), ("WheelFR", 0.9, 1.3, 0.5, 0.35),
                             ("WheelRL", -1.0, -0.9, 0.8, 0.5), ("WheelRR", 1.0, -0.9, 0.8, 0.5)):
        t.add(M.part(name, "wheel", "Ghost", [x, r, z], [w / 0.4, r * 2, r * 2]))
    towed = Obj("GhostTowed", active=False)
    towed.add(M.part("Body", "cube", "Ghost", [0, 0.9, 0], [2.0, 1.0, 3.6]))
    g.add(t, towed)
    button = ui.btn("GhostButton", "GHOST: ON", [bind(g, "Toggle")], "top", 0, 538, 540, 86, "#5b7fa6", 30,
                    text_color=ui.CREAM)
    pause_board.add(button)
    g.comp({"type": "Ghost", "Tractor": t, "Towed": towed, "Label": button.child("Label")})
    return g


def replay_text():
    """Shown while a recorded run plays."""
    return ui.label("ReplayText", "REPLAY \u2022 TAP TO SKIP", "top", 0, 116, 760, 44, size=30,
                    color=ui.YELLOW, active=False, shadow=True)


def build():
    s = Scene("Gameplay")
    s.templates.update(farm.templates())
    o = {}

    world = farm.world()
    moon = Obj("Moon", active=False, rot=[50, 150, 0], comps=[C.light([0.55, 0.65, 1.0, 1], 0.35)])
    sun = Obj("Sun", rot=[48, 35, 0], comps=[C.light([1.0, 0.96, 0.86, 1], 1.05)])
    weather = Obj("Weather")
    rain = Obj("Rain", active=False, pos=[0, 18, 0], comps=[C.rain([50, 0, 50], 900), {"type": "OnOff", "tractor": moon}])
    weather.add(rain)

    manager = Obj("GameManager")
    scenery = Obj("Scenery")
    drive_cam = Obj("DriveCamera", pos=[0, 6, -10], comps=[C.camera(0, 60, 900), C.chase_camera()])

    tractors = Obj("Tractors")
    cp_levels = Obj("CheckpointLevels")
    cargo_levels = Obj("CargoLevels")
    missions = Obj("CargoMissions")

    # Screen.
    canvas = ui.make_canvas("UI", order=0)
    h = hud(o)
    canvas.add(drive_controls(), h, mode_buttons(o, manager))

    # Panels, drawn over the driving screen. HOME asks first.
    leave_panel, leave = ui.confirm_dialog("Leave this level?", bind(manager, "Home"))
    manager.add(leave)
    # Result and pause boards keep centred in the room the banners leave (see BannerRoom).
    # Each result board keeps a free row above its buttons for one more
    # control: centred, 260 x 92, at y 80 on the complete board, 30 on the failed one.
    complete, cboard = boxed("LevelCompletePanel", 720, 540, "LEVEL COMPLETE!", ui.GREEN)
    stars = ui.label("Stars", "\u2605\u2605\u2605", "center", 0, -110, 400, 90, size=72, color=ui.YELLOW)
    stars.comp({"type": "OutcomeText", "part": "stars"})
    used = ui.label("TimeUsed", "", "center", 0, -40, 600, 44, size=30, color=ui.INK)
    used.comp({"type": "OutcomeText", "part": "time"})
    best = ui.label("NewBest", "", "center", 0, 5, 600, 40, size=32, color=ui.ORANGE)
    best.comp({"type": "OutcomeText", "part": "best"})
    cboard.add(stars, used, best)
    next_btn = ui.btn("NextButton", "NEXT \u25b6", [bind(manager, "Next")], "bottom", 215, -34, 196, 92, ui.GREEN, 34)
    next_btn.comp(C.key("Return"))
    cboard.add(ui.btn("HomeButton", "HOME", [bind(leave, "Open")], "bottom", -215, -34, 190, 92, ui.BLUE, 34))
    cboard.add(ui.btn("RestartButton", "RETRY", [bind(manager, "Reload")], "bottom", 0, -34, 190, 92, ui.ORANGE, 34))
    cboard.add(next_btn)
    fail, fboard = boxed("GameOverPanel", 660, 500, "MISSION FAILED", ui.RED)
    why = ui.label("Why", "Try again, farmer!", "center", 0, -70, 600, 80, size=34, color=ui.INK)
    why.comp({"type": "OutcomeText", "part": "reason"})
    fboard.add(why)
    fboard.add(ui.btn("HomeButton", "HOME", [bind(leave, "Open")], "bottom", -120, -34, 200, 92, ui.BLUE, 34))
    fboard.add(ui.btn("RestartButton", "RETRY", [bind(manager, "Reload")], "bottom", 120, -34, 200, 92, ui.ORANGE, 34))
    watch_run(manager, (cboard, 80), (fboard, 30))
    paused, pboard = boxed("PausePanel", 620, 680, "PAUSED")
    o["minimap"]["PausePanel"] = paused
    careful = ui.label("CarefulText", "CAREFUL! THE CARGO FELL OFF", "center", 0, -60, 900, 90, size=46,
                       color="#ff5a3c", active=False, shadow=True)
    ad_load = ui.panel("AdLoad", "stretch", 0, 0, 0, 0, [0, 0, 0, 0.75], active=False)
    ad_load.add(ui.label("Text", "LOADING...", "center", 0, 0, 600, 100, size=48, color=ui.CREAM))
    o.update(complete=complete, fail=fail, paused=paused, next_btn=next_btn, careful=careful, ad_load=ad_load)
    o["fail_panel"] = fail
    o["cargo_levels"] = cargo_levels

    # Tractors and their controllers.
    cp = [CheckpointLevel(k, row["checkpoint"]) for k, row in enumerate(content.levels())]
    cg = [CargoLevel(k, row["cargo"]) for k, row in enumerate(content.levels())]
    kinds = [row["mission"] for row in content.tractors()]
    assert kinds[0] == "checkpoint" and kinds.count("checkpoint") == 1, \
        "data/levels.json: the first tractor, and it alone, plays the checkpoint runs"
    cargo_pos, cargo_yaw = L.CARGO_START, cargo_start_yaw()
    set_time_limits(cp, cg, len(kinds) - 1)
    cars = [tractor(0, cp[0].start, cp[0].yaw)] + [tractor(k, cargo_pos, cargo_yaw) for k in range(1, len(kinds))]
    t1, haulers = cars[0], cars[1:]
    tractors.add(*cars)
    wire_steering(canvas.child("Drive").child("Wheel").child("SteerSlider"), cars)

    hands = Obj("Hands")
    manager.add(hands)

    def hand(name, off, on):
        obj = Obj(name, comps=[{"type": "HandOnOf", "ButtonHand": off, "Button1Hand": on}])
        hands.add(obj)
        return obj

    # Checkpoint levels, cars and the on-foot stretch.
    join_cars = []
    car_paints = ["CarBlue", "CarRed", "CarWhite"]
    walker = None
    for lv in cp:
        cp_levels.add(lv.root)
        if lv.row["tow"]:
            car = towed_car(lv, car_paints[len(join_cars) % 3], t1)
            lv.root.add(car)
            join_cars.append(car)
        if lv.end == "foot":
            stretch = lv.root.child("OnFoot")
            walker = stretch.child("Farmer")
    assert walker is not None, "data/levels.json: no checkpoint level ends on foot"

    foot_hands = hand("FootHint", None, None)
    third_canvas = on_foot_canvas(manager, foot_hands)
    stretch.add(third_canvas)
    foot_hands.comps[0]["ButtonHand"] = third_canvas.child("ButonHand")
    foot_hands.comps[0]["Button1Hand"] = third_canvas.child("Button1Hand")
    walker.comp({"type": "ThirdScript",
                 "Buton1": third_canvas.child("Buton1"), "Buton2": third_canvas.child("Buton2"),
                 "arrow": walker.child("Arrow"), "CameraOn": stretch.child("DoorCamera"),
                 "JoyStick": third_canvas.child("JoyStick"), "ButonHand": third_canvas.child("ButonHand")})
    walker.comp({"type": "LevelComplete", "CompletePanel": complete, "NextBtn": next_btn})

    # Extras of the starter tractor: the tow bar shown on pull-car levels, and
    # the "parked" plaque that rises after parking.
    join2 = Obj("TowBar", active=False)
    join2.add(M.part("Bar", "cube", "Steel", [0, 0.8, -2.45], [0.14, 0.12, 0.6]))
    t1.add(join2)
    join1 = Obj("Parked", active=False, pos=[0, 3.2, -0.9],
                comps=[C.animation([[0, 3.2, -0.9], [0, 4.6, -0.9]], None, 1.0, False, enabled=False)])
    star = Obj("Star", pos=[0, 0.9, 0], comps=[C.animation(None, [[0, 0, 0], [0, 180, 0], [0, 360, 0]], 1.2, True,
                                                            enabled=False)])
    star.add(M.part("Shape", "sphere", "RingGold", [0, 0, 0], [0.7, 0.7, 0.7]))
    join1.add(M.part("Plaque", "cube", "Sign", [0, 0, 0], [1.6, 1.0, 0.12]))
    join1.add(M.part("Letter", "cube", "White", [0, 0, 0.07], [0.25, 0.7, 0.02]))
    join1.add(star)
    # The plaque's animation comes first on its object, the star is its first child.
    join1.children.insert(0, join1.children.pop())
    # The farmyard walk starts as the plaque rises, after parking.
    join1.add(Obj("FootStart", comps=[{"type": "OnOff", "tractor": stretch}]))
    t1.add(join1)
    # At night the starter tractor's run gets rain (and the moon's light) too.
    night_kit = Obj("NightKit", active=False, comps=[{"type": "OnOff", "tractor": rain}])
    t1.add(night_kit)

    # Instruction panels: the checkpoint controller shows its own; each cargo
    # tractor shows its panel when it is switched on.
    ins_panel, ins_text = instruction_panel("InstructionPanel", CHECKPOINT_TEXT,
                                            [bind(t1, "InstExit", type_name="GamePlay")], active=False)
    cargo_panels = []
    for k, t in enumerate(haulers, 1):
        p, words = instruction_panel("CargoPanel%d" % (k + 1), PICK_TEXT, [], False)
        # One text per kind of run; the level switches its own on.
        board = p.child("Board")
        board.children.remove(words)
        words.parent = None
        for name, text in (("PickText", PICK_TEXT), ("CarryText", CARRY_TEXT)):
            board.add(ui.label(name, text, "center", 0, -10, 700, 200, size=36, color=ui.INK, active=False))
        closer = hand("Close" + p.name, p, h)
        btn = p.child("Board").child("StartButton")
        btn.comps[2]["on_click"] = [bind(t, "SetLevel", type_name="GamePlay1"), bind(closer, "ButtonDown")]
        t.comp({"type": "OnOff", "tractor": p})
        cargo_panels.append(p)

    restore_third = hand("RestoreThirdCanvas", paused, third_canvas)
    resume = ui.btn("ResumeButton", "RESUME", [bind(manager, "RGame"), bind(restore_third, "ButtonDown")],
                    "top", 0, 130, 540, 86, ui.GREEN, 34)
    resume.comp(C.key("Escape"))
    pboard.add(resume)
    # RESTART and HOME share a row, so one more control fits under RATE US
    # (top 538, 540 x 86) when the board grows by a row (to 660).
    pboard.add(ui.btn("RestartButton", "RESTART", [bind(manager, "Reload")], "top", -137, 232, 266, 86, ui.ORANGE, 34))
    pboard.add(ui.btn("HomeButton", "HOME", [bind(leave, "Open")], "top", 137, 232, 266, 86, ui.BLUE, 34))
    pboard.add(ui.btn("NextButton", "LEVEL LIST", [bind(manager, "Next")], "top", 0, 334, 540, 86, ui.WOOD, 34))
    pboard.add(ui.btn("RateButton", "\u2605 RATE US", [bind(manager, "OpenUrl", ui.RATE_LINK)], "top", 0, 436, 540, 86,
                      ui.YELLOW, 34, text_color=ui.INK))

    o["pause_btn"].comps[2]["on_click"] = [bind(manager, "PGame")]
    o["camera_btn"].comps[2]["on_click"] = [bind(t1, "CameraChange", type_name="GamePlay")] + [
        bind(t, "CameraChange", type_name="GamePlay1") for t in haulers]

    # The timer is the run's, not the result's: it goes behind the result boards.
    for panel in (complete, fail):
        panel.comp({"type": "HideWhileShown", "target": h.child("TimerBox")})
    for board in (cboard, fboard, pboard):
        board.comp({"type": "BannerRoom"})
    canvas.add(ins_panel, *cargo_panels, careful, paused, complete, fail, ad_load, leave_panel, replay_text())

    # Controllers.
    sky = dict(RainyskyBox=NIGHT_SKY, ShinyskyBox=DAY_SKY)
    t1.comp({
        "type": "GamePlay",
        "LevelCompletePanel": complete, "GameOverPanel": fail, "NextBtn": next_btn,
        "InstructionPanel": ins_panel, "RainParticles": rain,
        "TimerText": o["timer_text"], "CheckText": o["check_text"], "InsText": ins_text,
        "JoinCars": join_cars,
        "Level": [lv.root for lv in cp],
        "SetLevelTime": [lv.time for lv in cp],
        "PlayerStartingPoint": [lv.start_obj for lv in cp],
        "Arrow": t1.child("Arrow"), "ster": o["ster"], "tillt": o["tillt"],
        **sky, "Directlght": sun,
        "DriveCamera": drive_cam, "Camera1": t1.child("Camera1"), "Camera2": t1.child("Camera2"),
        "TruckSetPos": [lv.park_obj for lv in cp],
        "TractorPerson": walker, "CanvasThird": third_canvas, "CanvasDrive": canvas.child("Drive"),
        "join1": join1, "join2": join2, "CameraView": t1.child("CameraView"),
        "CpSound": "checkpoint", "Source": t1,
    })
    # Mission groups of the cargo runs: season dressing of the farm.
    groups = [mission_group(i) for i in range(3)]
    missions.add(*groups)
    for lv in cg:
        cargo_levels.add(lv.root)
        if lv.end != "park":
            load_cargo(lv, lv.row["tag"])
        # The panel's words match the HUD's for the run: pick up or carry.
        words = "PickText" if lv.end == "park" else "CarryText"
        for panel in cargo_panels:
            lv.words.add(Obj(panel.name, comps=[{"type": "OnOff", "tractor": panel.child("Board").child(words)}]))
    for k, t in enumerate(haulers, 1):
        park_cam = Obj("ParkCamera", active=False, pos=[8, 6, -6], rot=[22, -55, 0], comps=[C.camera(2, 55)])
        park_cam.comp({"type": "Rotation", "Ambulance": t})
        t.add(park_cam)
        t.comp({
            "type": "GamePlay1",
            "LevelCompletePanel": complete, "LevelFailPanel": fail, "NextBtn": next_btn,
            "InstructionPanel": cargo_panels[k - 1], "RainParticles": rain, "AdLoad": ad_load,
            "TimerText": o["timer_text"], "CheckText": o["check_text"], "InsText": o["mission_text"],
            "Mission": groups,
            "Level": [lv.root for lv in cg],
            "Cargo": [lv.cargo for lv in cg],
            "CargoLevel": [lv.pickup for lv in cg],
            "SetLevelTime": [lv.times[k - 1] for lv in cg],
            "PlayerStartingPoint": [lv.start_obj for lv in cg],
            "Arrow": t.child("Arrow"), **sky, "Directlght": sun,
            "DriveCamera": drive_cam, "Camera1": t.child("Camera1"), "Camera2": t.child("Camera2"),
            "ParkCamera": park_cam,
            "CpSound": "checkpoint", "Source": t,
            "Night1": NIGHT_SKY, "Day": DAY_SKY, "NightColor": NIGHT_AMBIENT, "DayColor": DAY_AMBIENT,
        })
        trailer_obj = trailer(k, t, o)
        tractors.add(trailer_obj)
        t.comp({"type": "OnOff", "tractor": trailer_obj})
        # Picking up: the run's load waits on this trailer behind a switch
        # that the level's cargo entry turns on at the start, and shows once
        # the parking sequence turns the parking camera on.
        picked = picked_load(trailer_obj, cg)
        park_cam.comp({"type": "OnOff", "tractor": picked})
        for lv in cg:
            if lv.end == "park":
                lv.cargo.add(Obj("On" + trailer_obj.name,
                                 comps=[{"type": "OnOff", "tractor": picked.child("Level%d" % lv.k)}]))

    scenery.comp({"type": "CarActive", "Car": cars, "Night1": NIGHT_SKY, "Day": DAY_SKY,
                  "NightColor": NIGHT_AMBIENT, "DayColor": DAY_AMBIENT, "RainParticles": night_kit})
    terrain_obj = world.child("Terrain")
    terrain_obj.comp({"type": "check", "tex2": ["grass", "dirt", "sand"], "Terrainn": terrain_obj})
    # Cargo that lands on the ground ends a cargo run.
    terrain_obj.comp({"type": "LevelFail"})

    # The barn door and the yard gate, opened from the on-foot stretch.
    barn_door = world.child("Farmyard").child("Barn").child("Door")
    barn_door.comp(C.animation([barn_door.pos, [barn_door.pos[0] + 5.5, barn_door.pos[1], barn_door.pos[2]]],
                               None, 2.0, False, enabled=False))
    gate = yard_gate()
    world.child("Farmyard").add(gate)
    manager.comp({"type": "PauseGame", "Paused": paused, "ster": o["ster"], "tillt": o["tillt"], "Both": o["both"],
                  "LoadingAd": ad_load, "A1": barn_door, "A2": gate, "ThirdCanvas": third_canvas})

    # First, so a saved level outside the game is set right before anything reads it.
    guard = Obj("LevelGuard", comps=[{"type": "LevelGuard"}])
    weather.add(ambience(rain, moon))
    ui_click = Obj("UiClick", comps=[{"type": "AudioSource", "clip": "click", "volume": 0.35, "bus": "ui"}])
    for btn in (o["pause_btn"], o["camera_btn"], o["ster"], o["tillt"], o["both"]):
        btn.comps[2]["on_click"].insert(0, bind(ui_click, "PlayOneShot", type_name="AudioSource"))
    music = Obj("Music", comps=[{"type": "AudioSource", "clip": "music_drive", "loop": True, "play_on_wake": True,
                                 "volume": 0.45, "bus": "music"}, {"type": "MusicLevel"}])
    s.add(guard, moon, sun, world, weather, scenery, manager, drive_cam, tractors, cp_levels, cargo_levels, missions,
          canvas, ui_click, music, ghost(pboard))
    return s, cp, cg


def yard_gate():
    g = Obj("Gate", pos=[-106, 0, 50], comps=[C.animation(None, [[0, 0, 0], [0, -100, 0]], 1.5, False,
                                                          enabled=False)])
    g.add(M.part("Panel", "cube", "Wood", [3, 0.8, 0], [6, 0.12, 0.08]))
    g.add(M.part("Panel2", "cube", "Wood", [3, 0.4, 0], [6, 0.12, 0.08]))
    return g


def mission_group(i):
    """Season dressing of mission group i, the cargo rows' "group": harvest, livestock, market days."""
    g = Obj("Mission%d" % i, active=False)
    if i == 0:
        for k, (x, z) in enumerate([(-30, 60), (-20, 75), (-38, 90), (20, 70), (35, 95)]):
            g.add(Obj("Bale%d" % k, pos=[x, 0.7, z], rot=[0, 0, 90], scale=[1.4, 1.4, 1.4],
                      comps=[C.mesh("cylinder", "Hay"), C.box([1, 1, 1])]))
        combine = Obj("Combine", pos=[30, 0, 80], rot=[0, 40, 0], comps=[C.box([3.5, 3.5, 7], [0, 1.75, 0])])
        combine.add(M.part("Body", "cube", "TractorGreen", [0, 1.9, 0], [3.2, 2.6, 6]))
        combine.add(M.part("Header", "cube", "Rim", [0, 0.8, 3.8], [4.5, 0.8, 1.2]))
        g.add(combine)
    elif i == 1:
        for k in range(8):
            x, z = -125 + (k % 4) * 12, -20 + (k // 4) * 14
            cow = Obj("Cow%d" % k, pos=[x, 0, z], rot=[0, k * 47, 0])
            cow.add(M.part("Body", "cube", "Cow", [0, 1.0, 0], [0.9, 0.9, 1.8]))
            cow.add(M.part("Head", "cube", "Tyre", [0, 1.25, 1.1], [0.5, 0.5, 0.6]))
            g.add(cow)
        g.add(Obj("Trough", pos=[-95, 0.4, 0], comps=[C.mesh("cube", "WoodDark"), C.box([1, 1, 1])], scale=[4, 0.8, 1.2]))
    else:
        for k in range(10):
            g.add(Obj("Pumpkin%d" % k, pos=[176 + (k % 5) * 1.2, 0.35, 52 + (k // 5) * 1.2],
                      comps=[C.mesh("sphere", "Pumpkin")], scale=[0.8, 0.7, 0.8]))
        for k, z in enumerate((26, 34, 46, 54)):
            pole = Obj("Bunting%d" % k, pos=[174, 0, z])
            pole.add(M.part("Pole", "cylinder", "WoodDark", [0, 2, 0], [0.15, 4, 0.15]))
            pole.add(M.part("Flag", "cube", "Flag", [0.5, 3.6, 0], [1.0, 0.6, 0.04]))
            g.add(pole)
    return g
