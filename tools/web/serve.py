#!/usr/bin/env python3
"""Serves the browser build: each file's brotli or gzip copy when the browser
takes it (with Content-Encoding), the hashed js, wasm and data as immutable,
everything else revalidated by its ETag. Only the folder's own files, by name.

Usage: serve.py DIR PORT [ADDRESS]   (port 0: any free one; the first line
printed is "port N")
"""
import http.server
import mimetypes
import os
import re
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".png": "image/png"}
IMMUTABLE = re.compile(r"^tractor\.[0-9a-f]{12}\.(js|wasm|data)$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings the browser lists, without those it refuses (q=0)."""
    taken = set()
    for part in header.split(","):
        fields = [f.strip() for f in part.split(";")]
        q = next((f[2:] for f in fields[1:] if f.startswith("q=")), "1")
        try:
            if float(q) > 0:
                taken.add(fields[0].lower())
        except ValueError:
            pass
    return taken


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, body):
        name = self.path.split("?")[0].split("#")[0].lstrip("/") or "index.html"
        path = os.path.join(self.root, name)
        if "/" in name or name.startswith(".") or not os.path.isfile(path):
            self.send_error(404)
            return
        send, coding = path, None
        taken = accepted(self.headers.get("Accept-Encoding", ""))
        for c, ext in ENCODINGS:
            if c in taken and os.path.isfile(path + ext):
                send, coding = path + ext, c
                break
        stat = os.stat(send)
        etag = '"%x-%x%s"' % (int(stat.st_mtime), stat.st_size, "-" + coding if coding else "")
        ext = os.path.splitext(name)[1]
        self.send_response(304 if self.headers.get("If-None-Match") == etag else 200)
        self.send_header("Content-Type", TYPES.get(ext) or mimetypes.guess_type(name)[0] or "application/octet-stream")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if IMMUTABLE.match(name) else "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Vary", "Accept-Encoding")
        if coding:
            self.send_header("Content-Encoding", coding)
        if self.headers.get("If-None-Match") == etag:
            self.end_headers()
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if body:
            with open(send, "rb") as f:
                while True:
                    block = f.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(block)

    def log_message(self, *args):
        if os.environ.get("VERBOSE"):
            super().log_message(*args)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: serve.py DIR PORT [ADDRESS]")
    Handler.root = sys.argv[1]
    server = http.server.ThreadingHTTPServer((sys.argv[3] if len(sys.argv) == 4 else "0.0.0.0", int(sys.argv[2])),
                                             Handler)
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


main()
