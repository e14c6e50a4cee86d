"""Low-poly models built from the renderer's primitives, and the materials
they use. Nothing here carries physics: callers add bodies and colliders."""
import content
import rigs
from comps import mesh
from scenekit import Obj

# Materials the scenes use: name -> colour (and generated texture). Missing
# entries are added to assets/materials.json by make_scenes.py --materials.
MATERIALS = {
    "Grass": {"color": "#7fb24a", "texture": "grass"},
    "Meadow": {"color": "#93c257", "texture": "grass"},
    "Dirt": {"color": "#b58a5a", "texture": "dirt"},
    "Road": {"color": "#a88457", "texture": "road"},
    "RoadLanes": {"color": "#ffffff", "texture": "road_lanes"},
    "WheatRows": {"color": "#ffffff", "texture": "rows_wheat"},
    "CornRows": {"color": "#ffffff", "texture": "rows_corn"},
    "Furrows": {"color": "#ffffff", "texture": "furrows"},
    "HayRows": {"color": "#ffffff", "texture": "rows_hay"},
    "WornGrass": {"color": "#a39a62", "texture": "dirt"},
    "Rut": {"color": "#6b4d33", "texture": "dirt"},
    "Soil": {"color": "#7a5535", "texture": "dirt"},
    "Wheat": {"color": "#e8c55a", "texture": "hay"},
    "Corn": {"color": "#6fa83a", "texture": "noise"},
    "Sand": {"color": "#e3cf94", "texture": "sand"},
    "Water": {"color": [0.22, 0.52, 0.82, 0.78], "texture": "water"},
    "Hay": {"color": "#e9cb6b", "texture": "hay"},
    "Wood": {"color": "#9a6b40", "texture": "wood"},
    "WoodDark": {"color": "#6b4526", "texture": "wood"},
    "Metal": {"color": "#9aa3ab", "texture": "metal"},
    "Steel": {"color": "#5d656c", "texture": "metal"},
    "Tyre": {"color": "#2a2a2a"},
    "Glass": {"color": [0.62, 0.82, 0.92, 0.55]},
    "BarnRed": {"color": "#b23a2a", "texture": "wood"},
    "Roof": {"color": "#5a4a44"},
    "WallWhite": {"color": "#f1ead8"},
    "Trunk": {"color": "#6e4b2c", "texture": "wood"},
    "Leaves": {"color": "#3f8a34"},
    "LeavesDark": {"color": "#2f6e2e"},
    "LeavesLight": {"color": "#6aa53b"},
    "Stone": {"color": "#a7a49c", "texture": "noise"},
    "Hill": {"color": "#6e9e45", "texture": "grass"},
    "Tractor1_M": {"color": "#ffffff", "texture": "paint_red"},
    "TractorGreen": {"color": "#ffffff", "texture": "paint_green"},
    "TractorYellow": {"color": "#ffffff", "texture": "paint_yellow"},
    "CarBlue": {"color": "#ffffff", "texture": "paint_blue"},
    "CarRed": {"color": "#d8d8d8", "texture": "paint_red"},
    "CarWhite": {"color": "#eeeeee"},
    "Rim": {"color": "#e6c03a"},
    "RingGreen": {"color": [0.35, 1.0, 0.45, 0.6], "near_fade": 22},
    "RingBlue": {"color": [0.35, 0.7, 1.0, 0.6], "near_fade": 22},
    "RingGold": {"color": [1.0, 0.82, 0.2, 0.7], "near_fade": 22},
    "ParkZone": {"color": [1.0, 0.85, 0.15, 0.45]},
    "Beacon": {"color": [1.0, 0.95, 0.5, 0.35]},
    "Arrow": {"color": "#ff8a1e"},
    "ArrowGreen": {"color": "#3fd45a"},
    "Skin": {"color": "#e9b48a"},
    "Overalls": {"color": "#2f5fa8"},
    "Shirt": {"color": "#d94d3a"},
    "Straw": {"color": "#e5c36a"},
    "Wool": {"color": "#f4f1ea"},
    "Cow": {"color": "#faf7f0"},
    "Pumpkin": {"color": "#f08a24"},
    "Milk": {"color": "#e8eef2", "texture": "metal"},
    "Crate": {"color": "#c79a5c", "texture": "wood"},
    # Loads on a trailer are painted, unlike the bed's bare wood.
    "CargoCrate": {"color": "#3f7fc4", "texture": "wood"},
    "Sky": {"color": "#ffffff", "texture": "sky_day"},
    "SkyNight": {"color": "#ffffff", "texture": "sky_night"},
    "Cone": {"color": "#ff6a1a"},
    "White": {"color": "#ffffff"},
    "Sign": {"color": "#2f6fd0"},
    "Flag": {"color": "#e8342a"},
    "Turntable": {"color": "#d8c9a6", "texture": "wood"},
    "Lamp": {"color": "#fff6d8", "glow": 1.6},
    "TailLamp": {"color": "#d8261c", "glow": 1.2},
    "Frame": {"color": "#2b2f33", "texture": "metal"},
    "Seat": {"color": "#3a3a3a"},
}

# Paint textures offered for the first tractor in the vehicle picker.
TRACTOR1_PAINTS = ["paint_red", "paint_blue", "paint_yellow"]


def part(name, shape, material, pos, scale, rot=None):
    return Obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(shape, material)])


def wheel_visual(radius, width, rim="Rim"):
    return part("Tyre", "wheel", rim, [0, 0, 0], [width / 0.4, radius * 2, radius * 2])


def tyre_visual(radius, width, rim="Rim"):
    """A treaded tractor tyre on its rim."""
    return part("Tyre", "tyre", rim, [0, 0, 0], [width / 0.44, radius * 2, radius * 2])


def hub(radius, width):
    """The hub and its nut in the middle of a tyre's rim, standing out on both sides."""
    g = Obj("Hub")
    g.add(part("Plate", "cylinder", "Metal", [0, 0, 0], [0.42 * radius, width * 1.02, 0.42 * radius], [0, 0, 90]))
    g.add(part("Nut", "cylinder", "Steel", [0, 0, 0], [0.16 * radius, width * 1.14, 0.16 * radius], [0, 0, 90]))
    return g


# The tractors' models, named by their rows in data/levels.json. Their wheels
# (and so the wheelbase and the tyres' radii) are the rigs'
# (data/rigs/tractors.json); the tyres' widths, the body and the cab grow with
# the size s.
TRACTOR_SIZES = {
    "small": {"rear_w": 0.40, "s": 0.9},
    "middle": {"rear_w": 0.45, "s": 1.0},
    "big": {"rear_w": 0.52, "s": 1.12},
}
FRONT_TYRE_W = 0.32


def tractor_size(k):
    return TRACTOR_SIZES[content.tractors()[k]["model"]]


def tractor_wheels(k):
    """(name, x, y, z, radius, width, steers) of tractor k's four wheels, front
    ones first, each centred its radius above the ground."""
    rear_w = tractor_size(k)["rear_w"]
    return [(name, p[0], p[1], p[2], w["radius"], FRONT_TYRE_W if w["steer"] else rear_w, w["steer"])
            for name, p, w in rigs.wheels(k)]


def tractor_exhaust_top(k):
    """Where tractor k's exhaust pipe ends."""
    s = tractor_size(k)["s"]
    return [0.6, 1.67 * s + 1.15 * s, -0.12]


def tractor_eye(k):
    """Where the driver's eyes are in tractor k's cab."""
    s = tractor_size(k)["s"]
    return [0, 1.45 * s + 0.9 * s, -1.15]


def tractor_model(k, paint):
    """Tractor k's body without its wheels: hood with grille and headlamps,
    fenders over every tyre, a framed glass cab with a seat (the steering wheel
    is the scene's own, as it turns), exhaust, work and tail lamps and the hitch. Origin on the ground under the
    tractor's centre, front along +Z."""
    d = tractor_size(k)
    s, rw = d["s"], d["rear_w"]
    _, front_x, _, front_z, fr, _, _ = tractor_wheels(k)[1]  # the right-hand ones
    _, rear_x, _, rear_z, rr, _, _ = tractor_wheels(k)[3]
    g = Obj("Body")
    hood_lo, hood_h = 0.95 * s, 0.72 * s
    hood_w, hood_top = 0.98 * s, 0.95 * s + 0.72 * s
    g.add(part("Chassis", "cube", "Steel", [0, 0.78, 0.25], [0.85 * s, 0.35, 3.5]))
    g.add(part("Hood", "bevel", paint, [0, hood_lo + hood_h / 2, 0.9], [hood_w, hood_h, 2.0]))
    g.add(part("HoodTop", "cylinder", paint, [0, hood_top, 0.9], [hood_w, 2.0, 0.22 * s], [90, 0, 0]))
    g.add(part("Grille", "cube", "Frame", [0, hood_lo + hood_h / 2, 1.91], [hood_w - 0.12, hood_h - 0.12, 0.04]))
    for i in range(4):
        y = hood_lo + 0.15 * s + i * (hood_h - 0.3 * s) / 3
        g.add(part("Slat%d" % i, "cube", "Metal", [0, y, 1.94], [hood_w - 0.2, 0.035, 0.03]))
    for side, x in (("L", -1), ("R", 1)):
        g.add(part("Headlamp" + side, "cylinder", "Lamp", [x * (hood_w / 2 - 0.02), hood_top - 0.12 * s, 1.86],
                   [0.17, 0.06, 0.17], [90, 0, 0]))
        # Mudguards arch over every tyre, centred on its axle (the front ones
        # turn with their wheels); flaps hang below the rear ones' ends.
        fx = x * front_x
        g.add(part("FrontFender" + side, "arch", paint, [fx, fr, front_z], [0.42, 2 * fr + 0.16, 2 * fr + 0.16]))
        rx = x * rear_x
        g.add(part("RearFender" + side, "arch", paint, [rx, rr, rear_z], [rw + 0.1, 2 * rr + 0.2, 2 * rr + 0.2]))
        for end, z in (("Front", 1), ("Back", -1)):
            g.add(part("Fender%s%s" % (end, side), "cube", "Frame",
                       [rx, rr * 0.72, rear_z + z * (rr + 0.06)], [rw + 0.06, rr * 0.36, 0.03]))
        g.add(part("TailLamp" + side, "cube", "TailLamp", [rx, rr * 1.25, rear_z - 1.02 * rr - 0.03],
                   [0.14, 0.09, 0.04], [-45, 0, 0]))
        g.add(part("Step" + side, "cube", "Frame", [x * 0.74, 0.55 * s, -0.45], [0.2, 0.04, 0.3]))
    # The cab sits over the rear axle: base, glass, four posts, overhanging roof.
    base_h = 0.5 * s
    base_y = 1.2 * s
    cab_h = 1.3 * s
    cab_y = base_y + base_h / 2 + cab_h / 2
    roof_y = cab_y + cab_h / 2 + 0.06
    g.add(part("CabBase", "bevel", paint, [0, base_y, -0.95], [1.5, base_h, 1.45]))
    g.add(part("Glass", "cube", "Glass", [0, cab_y, -0.95], [1.42, cab_h, 1.38]))
    for i, (x, z) in enumerate(((-0.72, -0.25), (0.72, -0.25), (-0.72, -1.65), (0.72, -1.65))):
        g.add(part("Post%d" % i, "cube", "Frame", [x, cab_y, z], [0.07, cab_h, 0.07]))
    g.add(part("FrameTop", "cube", "Frame", [0, roof_y - 0.08, -0.95], [1.5, 0.06, 1.46]))
    g.add(part("Roof", "bevel", paint, [0, roof_y, -0.92], [1.72, 0.12, 1.78]))
    g.add(part("Seat", "cube", "Seat", [0, base_y + base_h / 2 + 0.2, -1.3], [0.5, 0.4, 0.45]))
    # Exhaust in front of the cab's right front post, clear of the driver's view ahead.
    g.add(part("Exhaust", "cylinder", "Steel", [0.6, hood_top + 0.55 * s, -0.12], [0.11, 1.1 * s, 0.11]))
    g.add(part("ExhaustCap", "cylinder", "Frame", [0.6, hood_top + 1.12 * s, -0.12], [0.15, 0.06, 0.15]))
    for side, x in (("L", -0.55), ("R", 0.55)):
        g.add(part("WorkLamp" + side, "cube", "Lamp", [x, roof_y - 0.1, -0.05], [0.16, 0.1, 0.06]))
    # The hitch: a plate under the cab, the drawbar and its pin.
    g.add(part("HitchPlate", "cube", "Frame", [0, 0.8, -1.9], [0.55, 0.32, 0.1]))
    g.add(part("Hitch", "cube", "Steel", [0, 0.78, -2.1], [0.2, 0.08, 0.42]))
    g.add(part("HitchPin", "cylinder", "Metal", [0, 0.85, -2.25], [0.07, 0.28, 0.07]))
    if k >= 1:
        g.add(part("Weights", "cube", "Frame", [0, 0.95, 2.12], [0.9 * s, 0.45, 0.32]))
        for i in range(3):
            g.add(part("Weight%d" % i, "cube", "Steel", [0, 0.8 + i * 0.15, 2.3], [0.86 * s, 0.1, 0.04]))
    if k == 2:
        g.add(part("Beacon", "cylinder", "Cone", [0, roof_y + 0.15, -0.95], [0.25, 0.2, 0.25]))
        g.add(part("Stripe", "cube", "Frame", [0, hood_lo + hood_h * 0.6, 0.9], [hood_w + 0.02, 0.1, 2.02]))
    return g


def car_body(material):
    """A small hatchback, 3.8 m long, origin on the ground under its centre."""
    g = Obj("Body")
    g.add(part("Lower", "cube", material, [0, 0.72, 0], [1.7, 0.6, 3.8]))
    g.add(part("Cabin", "cube", "Glass", [0, 1.3, -0.25], [1.5, 0.6, 2.0]))
    g.add(part("Roof", "cube", material, [0, 1.62, -0.25], [1.52, 0.06, 1.9]))
    g.add(part("Bumper", "cube", "Steel", [0, 0.55, 1.92], [1.72, 0.22, 0.1]))
    g.add(part("Tow", "cube", "Steel", [0, 0.5, 2.05], [0.16, 0.12, 0.3]))
    return g


def farmer():
    g = Obj("Body")
    g.add(part("Legs", "cube", "Overalls", [0, 0.45, 0], [0.42, 0.9, 0.26]))
    g.add(part("Torso", "cube", "Shirt", [0, 1.2, 0], [0.5, 0.62, 0.3]))
    g.add(part("Bib", "cube", "Overalls", [0, 1.15, 0.13], [0.36, 0.45, 0.06]))
    g.add(part("Head", "sphere", "Skin", [0, 1.68, 0], [0.32, 0.34, 0.32]))
    g.add(part("Hat", "cylinder", "Straw", [0, 1.86, 0], [0.56, 0.06, 0.56]))
    g.add(part("HatTop", "cylinder", "Straw", [0, 1.96, 0], [0.3, 0.18, 0.3]))
    return g


def arrow(material="Arrow"):
    """The guiding arrow: it turns as a whole, so its mesh points along +Z."""
    return Obj("Shape", comps=[mesh("arrow", material)], scale=[1.4, 1.4, 2.4])


def tree_template(kind):
    leaves = ["Leaves", "LeavesDark", "LeavesLight"][kind % 3]
    return {
        "name": "Tree",
        "tag": "Scenery",
        "components": [{"type": "BoxCollider", "size": [0.6, 4, 0.6], "center": [0, 2, 0]}],
        "children": [
            {"name": "Trunk", "position": [0, 1.2, 0], "scale": [0.45, 2.4, 0.45],
             "components": [mesh("cylinder", "Trunk")]},
            {"name": "Crown", "position": [0, 3.6, 0], "scale": [3.4, 3.6, 3.4],
             "components": [mesh("cone", leaves)]},
            {"name": "Top", "position": [0, 5.2, 0], "scale": [2.4, 2.6, 2.4],
             "components": [mesh("cone", leaves)]},
        ],
    }


def round_tree_template():
    return {
        "name": "Tree",
        "tag": "Scenery",
        "components": [{"type": "BoxCollider", "size": [0.6, 4, 0.6], "center": [0, 2, 0]}],
        "children": [
            {"name": "Trunk", "position": [0, 1.1, 0], "scale": [0.4, 2.2, 0.4],
             "components": [mesh("cylinder", "Trunk")]},
            {"name": "Crown", "position": [0, 3.3, 0], "scale": [3.2, 2.8, 3.2],
             "components": [mesh("sphere", "LeavesLight")]},
        ],
    }
