#!/usr/bin/env python3
"""Makes the browser build's site folder from the game (lanes.js, lanes.wasm), the page and the
native assets.

What a device needs comes apart, so that a first visit fetches only that:
  shared   the font (cut down to the characters the game can draw) and its licence
  sounds   the music and the effects, fetched after the first frame
  iphone, ipad, ipadhd   one artwork class each; a device fetches the one its frame picks
The game, the packages, the icons and the manifest carry a digest of their content in their
names, so a name always means one content and may be kept for good; index.html and sw.js carry the
build's id. Every file that
compresses is written beside itself as .gz (and .br when a brotli program is given), for
serve.py or any static host to send as it is. The new folder replaces the old one in one rename.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import shutil
import struct
import subprocess
import sys

CLASSES = ["iphone", "ipad", "ipadhd"]
FONT = "fonts/BuiltTitlingSb-Regular.ttf"
SHARED = [FONT, "fonts/BuiltTitlingSb-Regular.LICENSE.txt"]
SOUNDS = ["bgm/bgm-main.ogg", "sfx/sfx-button.ogg", "sfx/sfx-move.ogg", "sfx/sfx-finish.ogg"]
# Every character a label of the game or the editor can show: printable ASCII.
FONT_CHARACTERS = "U+0020-007E"
# Packages: "LPK1", the index's length (32-bit little-endian), the index as JSON
# ([[path, size], ...]), then the files one after another.
PACK_MAGIC = b"LPK1"


def fail(message):
    print(f"make_site.py: {message}", file=sys.stderr)
    sys.exit(1)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def pack(files):
    index = json.dumps([[name, len(data)] for name, data in files], separators=(",", ":")).encode()
    return PACK_MAGIC + struct.pack("<I", len(index)) + index + b"".join(data for _, data in files)


def subset_font(data):
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        fail("fontTools is missing: run scripts/deps.sh web (python3-fonttools), "
             "and build with the Python that has it (LANES_WEB_PYTHON)")
    options = subset.Options()
    options.notdef_outline = True  # a character the font lacks still takes its place
    options.hinting = False
    # The original's time stamp stays, so that the same font gives the same package every build.
    font = TTFont(io.BytesIO(data), recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(FONT_CHARACTERS))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def class_files(assets, name):
    top = os.path.join(assets, name)
    if not os.path.isdir(top):
        fail(f"no {name}/ in {assets}: build the assets first")
    files = []
    for folder, dirs, names in os.walk(top):
        dirs.sort()
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(folder, n), top).replace(os.sep, "/")
            if rel in SHARED or rel in SOUNDS:
                continue
            files.append((rel, read(os.path.join(folder, n))))
    if not files:
        fail(f"{name}/ in {assets} holds no artwork")
    return files


def shared_file(assets, rel):
    """A file every class folder holds the same; refused when the copies differ."""
    copies = [read(os.path.join(assets, c, rel)) for c in CLASSES if os.path.isfile(os.path.join(assets, c, rel))]
    if len(copies) != len(CLASSES):
        fail(f"{rel} is missing from a class folder in {assets}")
    if any(c != copies[0] for c in copies):
        fail(f"{rel} differs between the class folders in {assets}: it cannot be shared")
    return copies[0]


def compress(site, brotli):
    for folder, _, names in os.walk(site):
        for n in names:
            path = os.path.join(folder, n)
            data = read(path)
            if len(data) < 256:
                continue
            gz = gzip.compress(data, compresslevel=9, mtime=0)
            if len(gz) < len(data) * 0.95:
                with open(path + ".gz", "wb") as f:
                    f.write(gz)
            if brotli:
                br = subprocess.run([brotli, "-c", "-q", "11", path], check=True, capture_output=True).stdout
                if len(br) < len(data) * 0.95:
                    with open(path + ".br", "wb") as f:
                        f.write(br)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="folder holding lanes.js and lanes.wasm")
    parser.add_argument("--assets", required=True, help="the native build's assets (iphone/, ipad/, ipadhd/, icons/)")
    parser.add_argument("--page", required=True, help="the page's sources (hosts/web/page)")
    parser.add_argument("--site", required=True, help="the site folder to write")
    parser.add_argument("--brotli", default="", help="a brotli program, for .br files beside the .gz ones")
    args = parser.parse_args()

    out = {}  # site name -> bytes
    names = {}  # what the page asks for -> its name in the site

    def add(logical, data, stem, ext):
        name = f"{stem}-{digest(data)}.{ext}"
        out[name] = data
        names[logical] = name

    js = os.path.join(args.game, "lanes.js")
    wasm = os.path.join(args.game, "lanes.wasm")
    for f in (js, wasm):
        if not os.path.isfile(f):
            fail(f"no {f}: build lanes-web-game first")
    add("lanes.js", read(js), "lanes", "js")
    add("lanes.wasm", read(wasm), "lanes", "wasm")

    shared = [(rel, shared_file(args.assets, rel)) for rel in SHARED]
    shared[0] = (FONT, subset_font(shared[0][1]))
    add("shared", pack(shared), "shared", "pack")
    add("sounds", pack([(rel, shared_file(args.assets, rel)) for rel in SOUNDS]), "sounds", "pack")
    for c in CLASSES:
        add(c, pack(class_files(args.assets, c)), c, "pack")

    # The icons too carry their digest (the page and the manifest name them several times, and
    # the browser then takes them from its cache); the manifest is rewritten to name them so.
    manifest = read(os.path.join(args.page, "manifest.webmanifest")).decode()
    icons = {}
    for stem in ("icon-192", "icon-512", "icon-maskable-512"):
        plain = f"icons/{stem}.png"
        add(plain, read(os.path.join(args.assets, "icons", f"{stem}.png")), f"icons/{stem}", "png")
        icons[plain] = names.pop(plain)
        manifest = manifest.replace(plain, icons[plain])
    # The manifest too: a changed one gets a new name, which the page links.
    add("manifest.webmanifest", manifest.encode(), "manifest", "webmanifest")
    manifest_name = names.pop("manifest.webmanifest")

    page_script = read(os.path.join(args.page, "lanes-page.js")).decode()
    html = read(os.path.join(args.page, "index.html")).decode()
    sw = read(os.path.join(args.page, "sw.js.in")).decode()
    # The build's id covers every file, the page and the worker included.
    contents = sorted(out.items()) + [("page", page_script.encode()), ("html", html.encode()), ("sw", sw.encode())]
    build_id = digest("".join(f"{n}:{digest(d)}\n" for n, d in contents).encode())
    build = json.dumps({"id": build_id, "files": names, "classes": CLASSES}, sort_keys=True)
    for plain, name in icons.items():
        html = html.replace(plain, name)
    if 'href="manifest.webmanifest"' not in html:
        fail("index.html does not link manifest.webmanifest")
    html = html.replace('href="manifest.webmanifest"', f'href="{manifest_name}"')
    html = html.replace("@LANES_BUILD@", build).replace("@PAGE_SCRIPT@", page_script)
    if "@LANES_BUILD@" in html or "@PAGE_SCRIPT@" in html:
        fail("index.html keeps a placeholder")
    out["index.html"] = html.encode()

    # The worker keeps everything but the artwork of the classes this device has not needed.
    always = ["./", names["lanes.js"], names["lanes.wasm"], names["shared"], names["sounds"]]
    optional = [manifest_name] + sorted(icons.values()) + [names[c] for c in CLASSES]
    sw = sw.replace("@BUILD_ID@", build_id).replace("@ALWAYS@", json.dumps(always)).replace(
        "@ON_NEED@", json.dumps(optional))
    out["sw.js"] = sw.encode()

    site = os.path.abspath(args.site)
    fresh = site + ".new"
    shutil.rmtree(fresh, ignore_errors=True)
    for name, data in out.items():
        path = os.path.join(fresh, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    compress(fresh, args.brotli)
    old = site + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(site):
        os.rename(site, old)
    os.rename(fresh, site)
    shutil.rmtree(old, ignore_errors=True)
    print(f"make_site.py: build {build_id} in {site}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
