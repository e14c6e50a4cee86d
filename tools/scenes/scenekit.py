"""Scene objects as Python values, written out as the engine's scene files.

Objects hold their children and components; a field that names another
object holds the Obj itself (or a Ref for a path into the persistent scene),
so every reference is checked when the file is written: the target must be in
the same scene and its path must lead back to it (sibling names unique along
the way).
"""
import json
import math


class Ref:
    """A path the generator cannot check, such as an object of the persistent scene."""

    def __init__(self, path):
        self.path = path


class Obj:
    def __init__(self, name, tag=None, active=True, pos=None, rot=None, scale=None,
                 comps=None, children=None, template=None):
        self.name = name
        self.tag = tag
        self.active = active
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.comps = list(comps or [])
        self.children = []
        self.parent = None
        self.template = template
        self.persistent = False
        for c in children or []:
            self.add(c)

    def add(self, *children):
        for c in children:
            if c is None:
                continue
            assert c.parent is None, c.name + " already has a parent"
            c.parent = self
            self.children.append(c)
        return self

    def comp(self, *comps):
        self.comps.extend(comps)
        return self

    def child(self, name):
        for c in self.children:
            if c.name == name:
                return c
        raise KeyError(self.path() + "/" + name)

    def path(self):
        parts = []
        o = self
        while o is not None:
            parts.append(o.name)
            o = o.parent
        return "/" + "/".join(reversed(parts))

    def root(self):
        o = self
        while o.parent is not None:
            o = o.parent
        return o


def bind(target, op, arg=None, type_name=None):
    """A control's event bound to an operation of a behaviour on `target`."""
    b = {"target": target, "op": op}
    if type_name:
        b["type"] = type_name
    if arg is not None:
        b["arg"] = arg
    return b


def num(v):
    """Rounds floats so that the files stay short and stable."""
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) and abs(r) < 1e9 else r
    return v


def vec(v):
    return [num(float(x)) for x in v]


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


class Scene:
    def __init__(self, name):
        self.name = name
        self.roots = []
        self.templates = {}

    def add(self, *objs):
        for o in objs:
            if o is not None:
                self.roots.append(o)
        return self

    # ---- writing -------------------------------------------------------------

    def _check_ref(self, target, where):
        if isinstance(target, Ref):
            return target.path
        root = target.root()
        if root not in self.roots:
            raise ValueError(f"{self.name}: {where}: {target.path()} is not in this scene")
        # The loader resolves a path by the first child of each name.
        o = target
        while o is not None:
            siblings = o.parent.children if o.parent else self.roots
            first = next(s for s in siblings if s.name == o.name)
            if first is not o:
                raise ValueError(f"{self.name}: {where}: {target.path()} is shadowed by a sibling of the same name")
            o = o.parent
        return target.path()

    def _value(self, v, where):
        if isinstance(v, (Obj, Ref)):
            return self._check_ref(v, where)
        if isinstance(v, dict):
            return {k: self._value(x, where + "." + k) for k, x in v.items()}
        if isinstance(v, (list, tuple)):
            return [self._value(x, where) for x in v]
        return num(v)

    def _obj(self, o):
        d = {"name": o.name}
        if o.template:
            d["template"] = o.template
        if o.tag:
            d["tag"] = o.tag
        if not o.active:
            d["active"] = False
        if o.persistent:
            d["persistent"] = True
        if o.pos is not None:
            d["position"] = vec(o.pos)
        if o.rot is not None and any(abs(x) > 1e-6 for x in o.rot):
            d["rotation"] = vec(o.rot)
        if o.scale is not None:
            d["scale"] = num(float(o.scale)) if isinstance(o.scale, (int, float)) else vec(o.scale)
        if o.comps:
            d["components"] = [self._value(c, o.path() + ":" + c["type"]) for c in o.comps]
        if o.children:
            d["children"] = [self._obj(c) for c in o.children]
        return d

    def to_json(self):
        doc = {"scene": self.name}
        if self.templates:
            doc["templates"] = {k: self._value(v, "template " + k) for k, v in self.templates.items()}
        doc["objects"] = [self._obj(o) for o in self.roots]
        return doc

    def write(self, path, header):
        doc = self.to_json()
        text = json.dumps(doc, indent=1, ensure_ascii=False)
        with open(path, "w", encoding="utf-8") as f:
            for line in header:
                f.write("// " + line + "\n")
            f.write(text)
            f.write("\n")
        return count_objects(self.roots)


def count_objects(objs):
    n = 0
    for o in objs:
        n += 1 + count_objects(o.children)
    return n
