#!/usr/bin/env python3
"""Turns the linked page into what is served: the js, wasm and data files
under names carrying a hash of their content (served as immutable), the page
and the service worker written with those names and the build's version, the
app manifest and icons, and a gzip copy of each (a brotli one too where the
`brotli` command is installed).

Usage: package.py OUT_DIR WEB_SOURCE_DIR
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HASHED = ("tractor.js", "tractor.wasm", "tractor.data")
COPIED = ("manifest.webmanifest", "icon-192.png", "icon-512.png", "apple-touch-icon.png")
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest")
HASHED_NAME = re.compile(r"^tractor\.[0-9a-f]{12}\.(js|wasm|data)$")


def content_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:12]


def hashed_copies(out):
    """{plain name: (hashed name, size)}; hashed files of earlier builds go."""
    names = {}
    for name in HASHED:
        src = os.path.join(out, name)
        stem, ext = os.path.splitext(name)
        hashed = "%s.%s%s" % (stem, content_hash(src), ext)
        if not os.path.exists(os.path.join(out, hashed)):  # same name, same bytes
            shutil.copyfile(src, os.path.join(out, hashed))
        names[name] = (hashed, os.path.getsize(src))
    keep = {n for n, _ in names.values()}
    for f in os.listdir(out):
        base = f[:-3] if f.endswith(".gz") else f[:-3] if f.endswith(".br") else f
        if HASHED_NAME.match(base) and base not in keep:
            os.remove(os.path.join(out, f))
    return names


def fill(template, values):
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace("@" + key + "@", value)
    left = re.search(r"@[A-Z_]+@", text)
    if left:
        sys.exit("package.py: %s has no value for %s" % (template, left.group(0)))
    return text


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def compress(out, brotli):
    for f in sorted(os.listdir(out)):
        path = os.path.join(out, f)
        # The page asks for the hashed names only.
        if not os.path.isfile(path) or not f.endswith(COMPRESSED) or f in HASHED:
            continue
        gz = path + ".gz"
        if not os.path.exists(gz) or os.path.getmtime(gz) < os.path.getmtime(path):
            with open(path, "rb") as src, open(gz, "wb") as dst:
                # mtime 0: the same input gives the same bytes
                with gzip.GzipFile(fileobj=dst, mode="wb", compresslevel=9, mtime=0) as z:
                    shutil.copyfileobj(src, z)
        br = path + ".br"
        if brotli and (not os.path.exists(br) or os.path.getmtime(br) < os.path.getmtime(path)):
            subprocess.run([brotli, "--force", "--quality=11", "--output=" + br, path], check=True)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: package.py OUT_DIR WEB_SOURCE_DIR")
    out, web = sys.argv[1], sys.argv[2]
    names = hashed_copies(out)
    with open(os.path.join(web, "settings.json"), encoding="utf-8") as f:
        settings = json.load(f)
    version = hashlib.sha256("".join(n for n, _ in names.values()).encode()).hexdigest()[:12]
    files = {k.split(".")[1]: {"name": n, "size": s} for k, (n, s) in names.items()}
    values = {
        "TRACTOR_FILES": json.dumps(files),
        "TRACTOR_VERSION": version,
        "TRACTOR_RATE": json.dumps(settings.get("rate", "")),
        "TRACTOR_RATE_REPLACES": json.dumps(settings.get("rateReplaces", "")),
        "TRACTOR_CACHED": json.dumps(["./"] + [n for n, _ in names.values()] + list(COPIED)),
    }
    write(os.path.join(out, "index.html"), fill(os.path.join(web, "index.html"), values))
    write(os.path.join(out, "sw.js"), fill(os.path.join(web, "sw.js"), values))
    for f in COPIED:
        shutil.copyfile(os.path.join(web, f), os.path.join(out, f))
    compress(out, shutil.which("brotli"))
    print("page: version %s, %s" % (version, ", ".join("%s %d bytes" % v for v in names.values())))


main()
