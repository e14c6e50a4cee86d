"""Low-poly models built from the renderer's primitives, and the materials
they use. Nothing here carries physics: callers add bodies and colliders."""
from comps import mesh
from scenekit import Obj

# Materials the scenes use: name -> colour (and generated texture). Missing
# entries are added to assets/materials.json by make_scenes.py --materials.
MATERIALS = {
    "Grass": {"color": "#7fb24a", "texture": "grass"},
    "Meadow": {"color": "#93c257", "texture": "grass"},
    "Dirt": {"color": "#b58a5a", "texture": "dirt"},
    "Road": {"color": "#a88457", "texture": "road"},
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
    "RingGreen": {"color": [0.35, 1.0, 0.45, 0.6]},
    "RingBlue": {"color": [0.35, 0.7, 1.0, 0.6]},
    "RingGold": {"color": [1.0, 0.82, 0.2, 0.7]},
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
    "Sky": {"color": "#ffffff", "texture": "sky_day"},
    "SkyNight": {"color": "#ffffff", "texture": "sky_night"},
    "Cone": {"color": "#ff6a1a"},
    "White": {"color": "#ffffff"},
    "Sign": {"color": "#2f6fd0"},
    "Flag": {"color": "#e8342a"},
    "Turntable": {"color": "#d8c9a6", "texture": "wood"},
}

# Paint textures offered for the first tractor in the vehicle picker.
TRACTOR1_PAINTS = ["paint_red", "paint_blue", "paint_yellow"]
TRACTOR_PAINT = ["Tractor1_M", "TractorGreen", "TractorYellow"]


def part(name, shape, material, pos, scale, rot=None):
    return Obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(shape, material)])


def wheel_visual(radius, width, rim="Rim"):
    return part("Tyre", "wheel", rim, [0, 0, 0], [width / 0.4, radius * 2, radius * 2])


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
