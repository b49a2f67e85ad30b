#!/usr/bin/env python3
"""Serves the browser build's site folder on 127.0.0.1 (only this machine can reach it).

Each file goes out as the site holds it precompressed (name.br, name.gz) when the browser accepts
that encoding, with Content-Encoding, Vary: Accept-Encoding and a strong ETag of the bytes sent
(a 304 when the browser already has them). Files whose names carry their content's digest may be
kept for good; the page and the service worker are checked again on every visit.

Only what lies inside the site folder is served: a link that leads out of it is answered 404.
A connection that sends nothing for IDLE_SECONDS is closed, a burst of connections waits in the
listen queue rather than being refused, and when the process runs out of descriptors the server
waits for some to be freed instead of trying again at once.
"""
import argparse
import email.utils
import errno
import hashlib
import http.server
import os
import re
import sys
import time
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".pack": "application/octet-stream",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]  # in order of preference
# name-<12 hex digits>.ext: its content never changes under that name.
DIGEST_NAME = re.compile(r"-[0-9a-f]{12}\.[a-z]+$")
BACKLOG = 1024  # a page load opens many connections at once, and a test opens hundreds
IDLE_SECONDS = 30
# accept() fails with these while descriptors or buffers are short; they come back as handlers end.
SHORT_OF_RESOURCES = (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM)
RESOURCE_WAIT_SECONDS = 0.05


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name)
    return allowed


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = BACKLOG
    daemon_threads = True

    def get_request(self):
        try:
            return super().get_request()
        except OSError as e:
            # The listening socket stays readable, so returning at once would spin the loop.
            if e.errno in SHORT_OF_RESOURCES:
                time.sleep(RESOURCE_WAIT_SECONDS)
            raise


def inside(root, path):
    """The file at path, links resolved, lies within root (itself resolved)."""
    real = os.path.realpath(path)
    return os.path.commonpath([root, real]) == root and os.path.isfile(real)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = IDLE_SECONDS  # per read on the connection: an idle keep-alive is let go
    etags = {}  # (path, mtime, size) -> ETag

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def local_path(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") or p.startswith(".") for p in parts):
            return None
        full = os.path.join(self.server.root, *parts)
        return full if inside(self.server.root, full) else None

    def etag(self, path):
        info = os.stat(path)
        key = (path, info.st_mtime_ns, info.st_size)
        tag = self.etags.get(key)
        if tag is None:
            with open(path, "rb") as f:
                tag = '"' + hashlib.sha256(f.read()).hexdigest()[:32] + '"'
            self.etags[key] = tag
        return tag

    def answer(self, body):
        path = self.local_path()
        if path is None or os.path.splitext(path)[1] in (".br", ".gz"):
            self.send_error(404, "Not found")
            return
        sent, encoding = path, None
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in allowed and inside(self.server.root, path + suffix):
                sent, encoding = path + suffix, name
                break
        tag = self.etag(sent)
        base = os.path.basename(path)
        cache = "public, max-age=31536000, immutable" if DIGEST_NAME.search(base) else "no-cache"
        wanted = self.headers.get("If-None-Match")
        if wanted and tag in [t.strip() for t in wanted.split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", cache)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        size = os.path.getsize(sent)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", cache)
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(sent), usegmt=True))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while True:
                    chunk = f.read(65536)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--dir", required=True, help="the site folder (build/web-em/site)")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--idle-seconds", type=float, default=IDLE_SECONDS,
                        help=f"close a connection that sends nothing for this long (default {IDLE_SECONDS})")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error("the port must be 0 to 65535")
    if not 0 < args.idle_seconds <= 86400:
        parser.error("--idle-seconds must be more than 0 and at most 86400")
    Handler.timeout = args.idle_seconds
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        parser.error(f"no index.html in {args.dir}: build the page first")
    try:
        server = Server(("127.0.0.1", args.port), Handler)
    except OSError as e:
        print(f"serve.py: cannot listen on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.root = os.path.realpath(args.dir)
    server.quiet = args.quiet
    print(f"Lanes is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
