#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the browser build (build/web/site) on this machine: the right types for .wasm and .data,
gzip for whoever accepts it (compressed once and kept beside the file), the cross-origin isolation
headers the game's worker threads need, and no caching of the page (a rebuild shows on reload)."""
import argparse
import gzip
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".json"}
BIG_ANSWER_BYTES = 70 * 1024  # longer than the HTTP client takes (64 KiB)


def gzipped(path):
    """Path of the gzip copy of `path`, made when missing or older than the file."""
    gz = path + ".gz"
    if not os.path.exists(gz) or os.path.getmtime(gz) < os.path.getmtime(path):
        tmp = gz + ".tmp"
        with open(path, "rb") as src, gzip.open(tmp, "wb", compresslevel=6) as dst:
            while chunk := src.read(1 << 20):
                dst.write(chunk)
        os.replace(tmp, gz)
    return gz


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        # Shared memory between the page and its workers is only given to an isolated page.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if not os.path.isfile(path) or path.endswith(".gz"):
            self.send_error(404, "not found")
            return None
        body = path
        encoded = ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", "")
        if encoded:
            body = gzipped(path)
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoded:
            self.send_header("Content-Encoding", "gzip")
        if ext in COMPRESSED:
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def do_POST(self):
        """With --test-endpoints: /echo answers the request's body, /big an answer too long for the
        game's HTTP client (the browser test checks the client's rules against them)."""
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(min(length, 1 << 20))
        if not self.server.test_endpoints or self.path not in ("/echo", "/big"):
            self.send_error(404, "not found")
            return
        answer = body if self.path == "/echo" else b"x" * BIG_ANSWER_BYTES
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("site", help="folder of the built page")
    ap.add_argument("--port", type=int, default=8080, help="0 picks a free port (printed)")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--quiet", action="store_true", help="no line per request")
    ap.add_argument("--test-endpoints", action="store_true", help="also answer POST /echo and /big (browser test)")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.site, "index.html")):
        sys.exit(f"serve: {a.site} holds no index.html: build with scripts/web.sh build")
    os.chdir(a.site)
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    server.quiet = a.quiet
    server.test_endpoints = a.test_endpoints
    print(f"serving {a.site} on http://{a.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
