#!/usr/bin/env python3
"""Prints which source folders include which, and fails on a broken layer rule.

The rules: the engine (src/platform) includes no game header; game code
includes no library header of the platform (SDL, OpenGL, Bullet, SQLite,
JSON, emscripten; the executable's browser entry in src/app may include
emscripten's); SDL lives only in the desktop backend folder; no two game
folders include each other, directly or through others; and each platform
folder has a layer in PLATFORM_LAYERS and includes only its own layer and
those below it.

    include-graph.py [SRC]      SRC defaults to the src folder beside tools/
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
LIBRARIES = {
    "SDL": re.compile(r"^SDL"),
    "OpenGL": re.compile(r"^(epoxy/|GL/|GLES)"),
    "Bullet": re.compile(r"^(bt[A-Z]|Bullet[A-Z])"),
    "SQLite": re.compile(r"^sqlite3"),
    "JSON": re.compile(r"^nlohmann/"),
    "emscripten": re.compile(r"^emscripten"),
}
SDL_HOME = "platform/backends/sdl_gl"
# The engine's folders, lowest first; folders on one line share a layer.
PLATFORM_LAYERS = [
    ["core"],
    ["math", "log"],
    ["time"],
    ["scene", "routines"],
    ["scenes"],
    ["settings"],
    ["app"],
    ["assets"],
    ["render", "audio"],
    ["physics"],
    ["vehicle"],
    ["ui"],
    ["ads"],
    ["input"],
    ["engine"],
    ["backends/sdl_gl", "backends/web"],
]
LAYER = {f"platform/{name}": rank for rank, names in enumerate(PLATFORM_LAYERS) for name in names}


def folder_of(path, src):
    parts = path.relative_to(src).parts
    if parts[0] == "platform" and len(parts) > 2:
        if parts[1] == "backends" and len(parts) > 3:
            return "/".join(parts[:3])
        return "/".join(parts[:2])
    return parts[0] if len(parts) > 1 else "."


def game_folders(src):
    return sorted(p.name for p in src.iterdir() if p.is_dir() and p.name != "platform")


def cycles(edges, nodes):
    """Each strongly connected group of more than one folder."""
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for n in nodes:
        if n not in index:
            visit(n)
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2] / "src")
    games = game_folders(src)
    edges, faults, unplaced = {}, [], set()
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "include" in path.relative_to(src).parts:
            continue
        here = folder_of(path, src)
        engine_side = here.startswith("platform")
        if engine_side and here not in LAYER and here not in unplaced:
            unplaced.add(here)
            faults.append(f"{here} has no layer in PLATFORM_LAYERS")
        for kind, name in INCLUDE.findall(path.read_text(errors="replace")):
            where = f"{path.relative_to(src)}: #include {name}"
            if kind == '"':
                top = name.split("/")[0]
                if top in games and engine_side:
                    faults.append(f"{where}: the engine includes a game header")
                if top in games or top == "platform":
                    target = folder_of(src / name, src)
                    if target != here:
                        edges.setdefault(here, set()).add(target)
                    if LAYER.get(target, -1) > LAYER.get(here, len(LAYER)):
                        faults.append(f"{where}: {here} includes the higher layer {target}")
                continue
            for library, pattern in LIBRARIES.items():
                if not pattern.search(name):
                    continue
                if not engine_side and not (here == "app" and library == "emscripten"):
                    faults.append(f"{where}: game code includes a {library} header")
                elif library == "SDL" and here != SDL_HOME:
                    faults.append(f"{where}: SDL outside {SDL_HOME}")
    game_edges = {g: {t for t in edges.get(g, ()) if t in games} for g in games}
    for group in cycles(game_edges, games):
        faults.append("game folders include each other: " + " <-> ".join(group))
    for here in sorted(edges):
        print(f"{here} -> {', '.join(sorted(edges[here]))}")
    for f in faults:
        print(f"include-graph: {f}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
