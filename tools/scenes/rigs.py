"""The tractors' physics rigs from data/rigs/tractors.json, the file the
vehicle factory builds the same tractors from: one place for their mass,
centre of mass, box, wheels, suspension and hitch."""
import json
import os

import content

PATH = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "rigs",
                                     "tractors.json"))


def _read():
    # JSON with whole-line comments, as the engine reads it.
    with open(PATH, encoding="utf-8") as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    return json.loads(text)


_RIGS = _read()
HITCH = _RIGS["hitch"]


def tractor(k):
    """Tractor k's rig, the one its row in data/levels.json names: its
    components and its wheel objects (fresh copies, so a scene may add to
    them). Its VehicleController takes tractor k's preset."""
    rig = json.loads(json.dumps(_RIGS["templates"][content.tractors()[k]["rig"]]))
    for comp in rig["components"]:
        if comp["type"] == "VehicleController":
            comp["preset"] = k
    return rig


def wheels(k):
    """(name, position, WheelCollider fields) of tractor k's wheels, front ones first."""
    return [(w["name"], w["position"], w["components"][0]) for w in tractor(k)["children"]]
