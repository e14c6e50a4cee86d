"""The farm: a 400 x 400 m terrain with a grid of dirt roads, fields in the
blocks between them, a farmyard with barns, a lake, and a river on the east
side that only the bridge crosses. Roads, yards and fields are level; the
open grass between them has gentle bumps, and the lake and the river lie in
basins a little over a metre deep.

Coordinates: x east, z north, metres; level ground is at y = 0."""
import math
import random
import struct
import zlib

from comps import mesh, box, terrain, terrain_collider
from models import part, tree_template, round_tree_template
from scenekit import Obj

HALF = 200.0
ROAD_W = 8.0

COLS = {"a": -140.0, "b": -60.0, "c": 0.0, "d": 60.0, "e": 160.0}
ROWS = {"0": -120.0, "1": -40.0, "2": 40.0, "3": 120.0}

NODES = {c + r: (x, z) for c, x in COLS.items() for r, z in ROWS.items()}
NODES.update({
    "y": (-100.0, 40.0),   # farmyard gate on the road a2-b2
    "Y": (-100.0, 76.0),   # farmyard parking
    "s": (30.0, -40.0),    # silo turn-off on the road c1-d1
    "L": (30.0, -80.0),    # silo yard
    "m": (160.0, 40.0),
    "M": (184.0, 40.0),    # market lot east of the river
})

RIVER_X = 110.0
RIVER_HALF_W = 8.0
BRIDGE_Z = 40.0
BRIDGE_HALF_W = 5.0
LAKE = (-100.0, -80.0, 22.0)  # centre x, z, radius

# Road segments, axis aligned: (x1, z1, x2, z2).
ROADS = []
for r, z in ROWS.items():
    ROADS.append((COLS["a"], z, COLS["d"], z))
for c in "abcd":
    ROADS.append((COLS[c], ROWS["0"], COLS[c], ROWS["3"]))
ROADS.append((COLS["e"], ROWS["0"], COLS["e"], ROWS["3"]))
ROADS.append((COLS["e"], ROWS["0"], COLS["e"], ROWS["0"]))
ROADS += [
    (COLS["d"], BRIDGE_Z, COLS["e"], BRIDGE_Z),       # over the bridge
    (-100.0, 40.0, -100.0, 76.0),                      # farmyard spur
    (30.0, -40.0, 30.0, -80.0),                        # silo spur
    (160.0, 40.0, 184.0, 40.0),                        # market spur
    (COLS["e"], ROWS["3"], 190.0, ROWS["3"]),          # north-east lane
]


def on_road(p, q):
    """Whether the straight leg p-q lies on one road."""
    (x1, z1), (x2, z2) = p, q
    for (a, b, c, d) in ROADS:
        if x1 == x2 == a == c and min(b, d) - 1e-6 <= min(z1, z2) and max(z1, z2) <= max(b, d) + 1e-6:
            return True
        if z1 == z2 == b == d and min(a, c) - 1e-6 <= min(x1, x2) and max(x1, x2) <= max(a, c) + 1e-6:
            return True
    return False


def clear_of_roads(x, z, margin):
    """Whether (x, z) is at least `margin` from every road's centre line."""
    for (a, b, c, d) in ROADS:
        lo_x, hi_x, lo_z, hi_z = min(a, c), max(a, c), min(b, d), max(b, d)
        dx = max(lo_x - x, 0, x - hi_x)
        dz = max(lo_z - z, 0, z - hi_z)
        if math.hypot(dx, dz) < margin:
            return False
    return True


def crosses_water(p, q):
    (x1, z1), (x2, z2) = p, q
    if z1 == z2 and min(x1, x2) < RIVER_X + RIVER_HALF_W and max(x1, x2) > RIVER_X - RIVER_HALF_W:
        return abs(z1 - BRIDGE_Z) > 0.1
    if x1 == x2 and abs(x1 - RIVER_X) < RIVER_HALF_W + 4:
        return True
    return False


# ---- the ground's shape ------------------------------------------------------------

HEIGHTMAP = "terrain/farm_heights.png"  # under assets/, written with the scenes
HEIGHT_RES = 161                        # samples per side: one every 2.5 m
HEIGHT_BASE, HEIGHT_SPAN = -1.5, 2.55   # metres: sample value 150 of 255 is level ground
BUMP_HEIGHT = 0.28
BASIN_DEPTH = 1.1

# Level areas besides the roads: (x1, z1, x2, z2) with the fields, the
# meadow, the yards and the market lot.
LEVEL_AREAS = [
    (-51, 49, -9, 111), (9, 49, 51, 111), (9, -31, 51, 31), (-51, -111, -9, -49), (9, -68, 23, -49),
    (37, -68, 51, -49), (76, -111, 98, -49), (128, 60, 150, 110), (128, -110, 150, 20),
    (-131, -31, -69, 31), (-130, 50, -68, 112), (13, -96, 47, -72), (172, 22, 196, 58),
]


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def basin_depth(x, z):
    lx, lz, r = LAKE
    lake = smoothstep(r, r - 7, math.hypot(x - lx, z - lz))
    river = smoothstep(RIVER_HALF_W, RIVER_HALF_W - 3, abs(x - RIVER_X))
    return BASIN_DEPTH * max(lake, river)


def road_distance(x, z):
    best = 1e9
    for (a, b, c, d) in ROADS:
        dx = max(min(a, c) - x, 0, x - max(a, c))
        dz = max(min(b, d) - z, 0, z - max(b, d))
        best = min(best, math.hypot(dx, dz))
    return best


def area_distance(x, z):
    best = 1e9
    for (x1, z1, x2, z2) in LEVEL_AREAS:
        best = min(best, math.hypot(max(x1 - x, 0, x - x2), max(z1 - z, 0, z - z2)))
    return best


def bumpiness(x, z):
    """How much of the bump height a spot gets: none on roads, yards, fields
    and by the water, all of it on open grass."""
    lx, lz, r = LAKE
    m = smoothstep(ROAD_W / 2 + 1, ROAD_W / 2 + 6, road_distance(x, z))
    m *= smoothstep(0, 4, area_distance(x, z))
    m *= smoothstep(r + 1, r + 6, math.hypot(x - lx, z - lz))
    m *= smoothstep(RIVER_HALF_W + 3, RIVER_HALF_W + 8, abs(x - RIVER_X))
    return m


def ground_height(x, z):
    """The ground's height in metres at (x, z)."""
    depth = basin_depth(x, z)
    if depth > 0:
        return -depth
    broad = (0.5 + 0.5 * math.sin(x * 0.31 + 1.3) * math.cos(z * 0.27 + 0.4)) * \
        (0.5 + 0.5 * math.sin(x * 0.071 + z * 0.053 + 2.0))
    fine = 0.5 + 0.5 * math.sin(x * 0.9 + z * 0.7) * math.sin(z * 0.8 - x * 0.3)
    return BUMP_HEIGHT * (0.7 * broad + 0.3 * fine) * bumpiness(x, z)


def write_heightmap(path):
    """The ground as an 8-bit grey PNG, rows along z from the south edge."""
    rows = []
    for j in range(HEIGHT_RES):
        z = -HALF + 2 * HALF * j / (HEIGHT_RES - 1)
        row = []
        for i in range(HEIGHT_RES):
            x = -HALF + 2 * HALF * i / (HEIGHT_RES - 1)
            v = round((ground_height(x, z) - HEIGHT_BASE) / HEIGHT_SPAN * 255)
            row.append(min(max(v, 0), 255))
        # Filter "sub": each byte as the step from its left neighbour packs smooth ground small.
        rows.append(bytes([1]) + bytes([row[0]] + [(row[i] - row[i - 1]) % 256 for i in range(1, len(row))]))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", HEIGHT_RES, HEIGHT_RES, 8, 0, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    with open(path, "wb") as f:
        f.write(png + chunk(b"IEND", b""))


MAP_TEXTURE = "textures/farm_map.png"  # under assets/, written with the scenes
MAP_RES = 200                           # pixels per side: one every 2 m, north (+z) up


def map_colour(x, z):
    """The minimap's colour of the ground at (x, z): water, road or grass."""
    lx, lz, lr = LAKE
    if (x - lx) ** 2 + (z - lz) ** 2 <= lr ** 2 or (abs(x - RIVER_X) <= RIVER_HALF_W and
                                                    abs(z - BRIDGE_Z) > BRIDGE_HALF_W):
        return (58, 120, 200)
    if road_distance(x, z) <= ROAD_W / 2:
        return (210, 204, 188)
    return (96, 150, 70)


def write_map(path):
    """The farm seen from above as an RGB PNG, rows from the north edge."""
    rows = []
    for j in range(MAP_RES):
        z = HALF - 2 * HALF * (j + 0.5) / MAP_RES
        row = bytearray([0])
        for i in range(MAP_RES):
            row += bytes(map_colour(-HALF + 2 * HALF * (i + 0.5) / MAP_RES, z))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", MAP_RES, MAP_RES, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    with open(path, "wb") as f:
        f.write(png + chunk(b"IEND", b""))


# ---- the world -------------------------------------------------------------------


# Yards among the level areas: firm ground like the roads. The fields and the
# meadow are soft.
YARDS = [(-130, 50, -68, 112), (13, -96, 47, -72), (172, 22, 196, 58)]
SOFT_SPEED_SHARE = 0.8  # of the road's top speed, on grass and fields


def firm_ground():
    """Roads (their width) and yards, as x1, z1, x2, z2 rectangles one after the other."""
    out = []
    h = ROAD_W / 2
    for (a, b, c, d) in ROADS:
        out += [min(a, c) - h, min(b, d) - h, max(a, c) + h, max(b, d) + h]
    for r in YARDS:
        out += list(r)
    return out


def ground():
    t = Obj("Terrain", tag="Ground", pos=[-HALF, HEIGHT_BASE, -HALF])
    t.comp(terrain([2 * HALF, HEIGHT_SPAN, 2 * HALF], ["grass"], resolution=HEIGHT_RES, heightmap=HEIGHTMAP))
    t.comp(terrain_collider())
    t.comp({"type": "SurfaceMap", "firm": firm_ground(), "soft_speed_share": SOFT_SPEED_SHARE})
    return t


def strip(name, material, x1, z1, x2, z2, width, y=0.02, tile_length=0):
    """A flat band from (x1, z1) to (x2, z2); with a tile length its texture
    repeats along the band every that many metres."""
    dx, dz = x2 - x1, z2 - z1
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    s = part(name, "plane", material, [(x1 + x2) / 2, y, (z1 + z2) / 2], [width, 1, length + width], [0, yaw, 0])
    if tile_length:
        s.comps[0].update({"tiling": 1, "tiling_v": round((length + width) / tile_length, 2)})
    return s


def crossings():
    """Where two roads meet or cross, each once."""
    points = set()
    for i, (a, b, c, d) in enumerate(ROADS):
        for (e, f, g, h) in ROADS[i + 1:]:
            if a == c and f == h and min(e, g) <= a <= max(e, g) and min(b, d) <= f <= max(b, d):
                points.add((a, f))
            if b == d and e == g and min(a, c) <= e <= max(a, c) and min(f, h) <= b <= max(f, h):
                points.add((e, b))
    return sorted(points)


def roads():
    """Roads with edge lines and a dashed centre line (a dash every 8 m); a
    plain square over each crossing, where the lines stop."""
    g = Obj("Roads")
    for i, (a, b, c, d) in enumerate(ROADS):
        if (a, b) == (c, d):
            continue
        g.add(strip("Road%d" % i, "RoadLanes", a, b, c, d, ROAD_W, tile_length=8))
    for k, (x, z) in enumerate(crossings()):
        g.add(part("Crossing%d" % k, "plane", "Road", [x, 0.03, z], [ROAD_W, 1, ROAD_W]))
    return g


def fence_line(name, x1, z1, x2, z2, solid=True):
    """Two rails and posts every 12 m; one box collider for the whole side."""
    dx, dz = x2 - x1, z2 - z1
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    f = Obj(name, pos=[(x1 + x2) / 2, 0, (z1 + z2) / 2], rot=[0, yaw, 0])
    if solid:
        f.comp(box([0.2, 1.2, length], [0, 0.6, 0]))
    for k, y in enumerate((0.55, 0.95)):
        f.add(part("Rail%d" % k, "cube", "Wood", [0, y, 0], [0.08, 0.12, length]))
    posts = max(2, int(length // 12) + 1)
    for k in range(posts):
        z = -length / 2 + k * length / (posts - 1)
        f.add(part("Post%d" % k, "cube", "WoodDark", [0, 0.6, z], [0.16, 1.2, 0.16]))
    return f


# Crops drawn in rows.
CROP_ROWS = {"Wheat": "WheatRows", "Corn": "CornRows", "Soil": "Furrows", "Hay": "HayRows"}


def fenced_field(name, x1, z1, x2, z2, crop, gate_side=None):
    """A crop plane inside a fence; the gate side (n, s, e, w) is left open."""
    g = Obj(name)
    c = part("Crop", "plane", CROP_ROWS.get(crop, crop), [(x1 + x2) / 2, 0.03, (z1 + z2) / 2], [x2 - x1, 1, z2 - z1])
    # Four rows a texture tile, 0.8 m apart, running along z.
    c.comps[0].update({"tiling": round((x2 - x1) / 3.2, 2), "tiling_v": round((z2 - z1) / 3.2, 2)})
    g.add(c)
    sides = {"s": (x1, z1, x2, z1), "n": (x1, z2, x2, z2), "w": (x1, z1, x1, z2), "e": (x2, z1, x2, z2)}
    for s, (a, b, c, d) in sides.items():
        if s != gate_side:
            g.add(fence_line("Fence" + s.upper(), a, b, c, d))
    return g


def block(cx, cz):
    """Inner box of the grid block whose lower-left road crossing is (cx, cz)."""
    m = ROAD_W / 2 + 5
    return cx + m, cz + m


def fields():
    g = Obj("Fields")
    # name, x1, z1, x2, z2, crop, open side
    fields_table = [
        ("Wheat", -51, 49, -9, 111, "Wheat", "s"),
        ("Corn", 9, 49, 51, 111, "Corn", "w"),
        ("Plowed", 9, -31, 51, 31, "Soil", "n"),
        ("Barley", -51, -111, -9, -49, "Wheat", "e"),
        # Either side of the lane down to the silo yard.
        ("Beets", 9, -68, 23, -49, "Corn", "w"),
        ("Cabbage", 37, -68, 51, -49, "Corn", "e"),
        ("Hayfield", 76, -111, 98, -49, "Hay", "w"),
        ("Sunflowers", 128, 60, 150, 110, "Wheat", "e"),
        ("Greens", 128, -110, 150, 20, "Corn", "e"),
    ]
    for name, x1, z1, x2, z2, crop, gate in fields_table:
        g.add(fenced_field(name, x1, z1, x2, z2, crop, gate))
    # Meadow on the pasture block, with sheep.
    x, z = block(COLS["a"], ROWS["1"])
    g.add(part("Meadow", "plane", "Meadow", [x + 31, 0.025, z + 31], [62, 1, 62]))
    rnd = random.Random(5)
    sheep = Obj("Sheep")
    for k in range(10):
        sx, sz = x + 8 + rnd.random() * 46, z + 8 + rnd.random() * 46
        s = Obj("Sheep%d" % k, pos=[sx, 0, sz], rot=[0, rnd.random() * 360, 0])
        s.add(part("Wool", "cube", "Wool", [0, 0.6, 0], [0.7, 0.55, 1.0]))
        s.add(part("Head", "cube", "Tyre", [0, 0.75, 0.6], [0.3, 0.3, 0.35]))
        sheep.add(s)
    g.add(sheep)
    return g


def tree_rows():
    """Trees along some roads (9 m from the road's centre line), an orchard and
    a forest edge outside the roads."""
    g = Obj("Trees")
    n = [0]

    def tree(x, z, template="Pine"):
        if not clear_of_roads(x, z, 7.5):
            return
        n[0] += 1
        g.add(Obj("Tree%d" % n[0], template=template, pos=[x, 0, z]))

    rnd = random.Random(11)
    for x in range(-130, 60, 18):
        if not -110 < x < -88:
            tree(x + rnd.uniform(-2, 2), ROWS["2"] - 7)
    for z in range(-110, 110, 20):
        tree(COLS["d"] + 7, z + rnd.uniform(-1, 1), "Round")
    for x in range(-135, 60, 22):
        tree(x, ROWS["0"] - 11 + rnd.uniform(-1, 1))
    # Orchard on the block b1.
    x0, z0 = block(COLS["b"], ROWS["1"])
    for i in range(4):
        for j in range(5):
            tree(x0 + 6 + i * 11, z0 + 6 + j * 11, "Round")
    # Forest edge beyond the western and southern roads.
    for z in range(-190, 195, 14):
        tree(-165 + rnd.uniform(-6, 6), z, "Pine")
        tree(-185 + rnd.uniform(-6, 6), z + 7, "Pine")
    for x in range(-150, 100, 16):
        tree(x + rnd.uniform(-5, 5), -150 + rnd.uniform(-4, 4))
        tree(x + 8, -175 + rnd.uniform(-6, 6))
    # North of the top road.
    for x in range(-130, 100, 24):
        tree(x + rnd.uniform(-4, 4), 150 + rnd.uniform(-6, 6), "Round")
    # East bank.
    for z in range(-180, 190, 26):
        if abs(z - BRIDGE_Z) > 20:
            tree(RIVER_X + 13 + rnd.uniform(-1, 1), z, "Round")
    return g


def barn(name, x, z, yaw, w, d, h, color="BarnRed"):
    b = Obj(name, pos=[x, 0, z], rot=[0, yaw, 0], comps=[box([w, h, d], [0, h / 2, 0])])
    b.add(part("Walls", "cube", color, [0, h / 2, 0], [w, h, d]))
    roof_w = w * 0.6
    b.add(part("RoofL", "cube", "Roof", [-w * 0.25, h + w * 0.14, 0], [roof_w, 0.3, d + 0.6], [0, 0, 28]))
    b.add(part("RoofR", "cube", "Roof", [w * 0.25, h + w * 0.14, 0], [roof_w, 0.3, d + 0.6], [0, 0, -28]))
    b.add(part("Gable", "cube", color, [0, h + w * 0.1, 0], [w * 0.55, w * 0.22, d - 0.1]))
    b.add(part("Door", "cube", "WallWhite", [0, h * 0.38, d / 2 + 0.05], [w * 0.42, h * 0.72, 0.1]))
    b.add(part("DoorX", "cube", "BarnRed", [0, h * 0.38, d / 2 + 0.1], [w * 0.4, 0.25, 0.05], [0, 0, 40]))
    return b


def farmyard():
    g = Obj("Farmyard")
    g.add(part("Yard", "plane", "Dirt", [-99, 0.025, 81], [62, 1, 62]))
    g.add(part("LotMark", "plane", "Sand", [-100, 0.03, 78], [10, 1, 14]))
    # Worn ground at the gate, and ruts where tractors swing into the yard.
    g.add(part("GateWear", "plane", "WornGrass", [-100, 0.015, 48], [16, 1, 10]))
    for k, (x1, x2) in enumerate(((-104.8, -111), (-95.2, -89))):
        for w, dx in enumerate((-0.9, 0.9)):
            g.add(strip("Rut%d%d" % (k, w), "Rut", x1 + dx, 51, x2 + dx, 66, 0.6, y=0.028))
    # The big barn faces east; its door is where the farmer walks to.
    g.add(barn("Barn", -119, 92, 90, 16, 20, 8))
    g.add(barn("Shed", -120, 64, 90, 10, 12, 5, "Wood"))
    house = barn("Farmhouse", -76, 104, 180, 11, 10, 6, "WallWhite")
    g.add(house)
    silo = Obj("Silo", pos=[-74, 0, 66], comps=[box([6, 14, 6], [0, 7, 0])])
    silo.add(part("Tube", "cylinder", "Metal", [0, 7, 0], [6, 14, 6]))
    silo.add(part("Cap", "sphere", "Steel", [0, 14, 0], [6, 3, 6]))
    g.add(silo)
    # Crows circling the silo.
    for k in range(3):
        crow = Obj("Crow%d" % k, pos=[-74 + 9 + k * 3, 17 + k, 66], comps=[{"type": "Rotate", "target": silo}])
        crow.add(part("Wings", "cube", "Tyre", [0, 0, 0], [1.1, 0.06, 0.3]))
        g.add(crow)
    for k, (x, z) in enumerate([(-86, 84), (-86, 90), (-88, 87.2), (-110, 55), (-110, 51.8)]):
        g.add(Obj("Bale%d" % k, pos=[x, 0.7, z], rot=[0, 0, 90], comps=[box([1.4, 1.4, 1.4]), mesh("cylinder", "Hay")], scale=[1.4, 1.4, 1.4]))
    g.add(fence_line("FenceW", -130, 50, -130, 112))
    g.add(fence_line("FenceN", -130, 112, -68, 112))
    g.add(fence_line("FenceE", -68, 50, -68, 112))
    g.add(fence_line("FenceS1", -130, 50, -106, 50))
    g.add(fence_line("FenceS2", -94, 50, -68, 50))
    # Windmill: its rotor spins about its own x axis.
    mill = Obj("Windmill", pos=[-90, 0, 106], comps=[box([1.2, 12, 1.2], [0, 6, 0])])
    mill.add(part("Tower", "cylinder", "Metal", [0, 6, 0], [0.5, 12, 0.5]))
    rotor = Obj("Rotor", pos=[0, 12, 0.5], rot=[0, 90, 0], comps=[{"type": "WheelRotation", "rotspeed": 60}])
    for k in range(4):
        rotor.add(part("Blade%d" % k, "cube", "White", [0, 0, 0], [0.1, 5.5, 0.6], [k * 45, 0, 0]))
    mill.add(rotor)
    g.add(mill)
    return g


def silo_yard():
    g = Obj("SiloYard")
    g.add(part("Yard", "plane", "Dirt", [30, 0.025, -84], [34, 1, 24]))
    for k, x in enumerate((18, 42)):
        s = Obj("Silo%d" % k, pos=[x, 0, -94], comps=[box([7, 16, 7], [0, 8, 0])])
        s.add(part("Tube", "cylinder", "Metal", [0, 8, 0], [7, 16, 7]))
        s.add(part("Cap", "cone", "Steel", [0, 17.5, 0], [7.4, 3, 7.4]))
        g.add(s)
    g.add(barn("Store", 30, -100, 0, 12, 8, 6, "Wood"))
    return g


def market():
    g = Obj("Market")
    g.add(part("Lot", "plane", "Dirt", [184, 0.025, 40], [24, 1, 36]))
    for k, z in enumerate((20, 60)):
        g.add(barn("Stall%d" % k, 186, z, 0 if k == 0 else 180, 8, 5, 3.5, "WallWhite"))
    for k in range(4):
        g.add(Obj("Crate%d" % k, pos=[193 + (k % 2) * 1.4, 0.5, 30 + k * 1.2], comps=[box([1, 1, 1]), mesh("cube", "Crate")]))
    return g


def splash(volume):
    """Spray thrown up, and a splash heard, where a body drops into this water volume."""
    spray = Obj("Spray", active=False, comps=[{
        "type": "ParticleSystem", "area": [2.6, 0.2, 2.6], "velocity": [0, 4.2, 0], "velocity_jitter": [2.4, 1.6, 2.4],
        "gravity": 9.8, "rate": 300, "lifetime": 0.9, "width": 0.55, "grow": 2.2, "puffs": True,
        "max_particles": 300, "color": [0.9, 0.95, 1.0, 0.55]}])
    volume.add(spray)
    volume.comp({"type": "Splash", "spray": spray, "surface": 0.05})
    volume.comp({"type": "AudioSource", "clip": "splash", "volume": 0.8})
    return volume


def lake():
    x, z, r = LAKE
    g = Obj("Lake")
    # The sandy bed of the basin, seen through the water.
    g.add(part("Shore", "cylinder", "Sand", [x, -BASIN_DEPTH + 0.02, z], [2 * r - 12, 0.04, 2 * r - 12]))
    g.add(part("Surface", "cylinder", "Water", [x, 0.05, z], [2 * r, 0.04, 2 * r]))
    side = r * 1.5
    g.add(splash(Obj("WaterVolume", tag="Water", pos=[x, 0, z], comps=[box([side, 3, side], trigger=True)])))
    # A jetty for the view.
    g.add(part("Jetty", "cube", "Wood", [x + r - 4, 0.25, z], [10, 0.2, 2.4]))
    return g


def river():
    g = Obj("River")
    top, bottom = HALF, -HALF
    g.add(part("Surface", "plane", "Water", [RIVER_X, 0.05, 0], [2 * RIVER_HALF_W, 1, 2 * HALF]))
    for side, x in (("W", RIVER_X - RIVER_HALF_W - 1.5), ("E", RIVER_X + RIVER_HALF_W + 1.5)):
        g.add(part("Bank" + side, "plane", "Sand", [x, 0.035, 0], [3, 1, 2 * HALF]))
    gap = BRIDGE_HALF_W + 1.0
    south = (BRIDGE_Z - gap) - bottom
    north = top - (BRIDGE_Z + gap)
    g.add(splash(Obj("WaterSouth", tag="Water", pos=[RIVER_X, 0, bottom + south / 2],
                     comps=[box([2 * RIVER_HALF_W, 3, south], trigger=True)])))
    g.add(splash(Obj("WaterNorth", tag="Water", pos=[RIVER_X, 0, BRIDGE_Z + gap + north / 2],
                     comps=[box([2 * RIVER_HALF_W, 3, north], trigger=True)])))
    return g


def bridge():
    g = Obj("Bridge", pos=[RIVER_X, 0, BRIDGE_Z])
    length = 2 * RIVER_HALF_W + 12
    deck = Obj("Deck", comps=[box([length, 0.3, 2 * BRIDGE_HALF_W])])
    deck.add(part("Boards", "cube", "Wood", [0, 0, 0], [length, 0.3, 2 * BRIDGE_HALF_W]))
    deck.add(part("Planks", "cube", "WoodDark", [0, 0.16, 0], [length, 0.02, 2 * BRIDGE_HALF_W - 0.6]))
    g.add(deck)
    for side, z in (("S", -BRIDGE_HALF_W), ("N", BRIDGE_HALF_W)):
        rail = Obj("Rail" + side, pos=[0, 0, z], comps=[box([length, 1.4, 0.3], [0, 0.7, 0])])
        rail.add(part("Beam", "cube", "Wood", [0, 1.05, 0], [length, 0.18, 0.2]))
        for k in range(8):
            rail.add(part("Post%d" % k, "cube", "WoodDark", [-length / 2 + k * length / 7, 0.6, 0], [0.25, 1.2, 0.25]))
        g.add(rail)
    return g


def borders():
    """Invisible walls at the terrain's edge (the sky draws the hills beyond it)."""
    g = Obj("Borders")
    for name, x, z, sx, sz in (("N", 0, HALF, 2 * HALF, 1), ("S", 0, -HALF, 2 * HALF, 1),
                               ("E", HALF, 0, 1, 2 * HALF), ("W", -HALF, 0, 1, 2 * HALF)):
        g.add(Obj("Wall" + name, pos=[x, 2, z], comps=[box([sx, 4, sz])]))
    return g


def signposts():
    """Direction signs at a few crossings, for the player's bearings."""
    g = Obj("Signs")
    for k, (x, z) in enumerate([(-53, 47), (7, -33), (67, 47), (153, 47), (-93, 47)]):
        s = Obj("Sign%d" % k, pos=[x, 0, z])
        s.add(part("Pole", "cube", "WoodDark", [0, 1.2, 0], [0.15, 2.4, 0.15]))
        s.add(part("Board", "cube", "Sign", [0, 2.2, 0], [1.4, 0.5, 0.08]))
        g.add(s)
    return g


def world():
    w = Obj("World")
    w.add(ground(), roads(), fields(), farmyard(), silo_yard(), market(), lake(), river(), bridge(),
          tree_rows(), signposts(), borders())
    return w


def templates():
    return {"Pine": tree_template(0), "Round": round_tree_template()}
