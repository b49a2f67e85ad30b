#!/usr/bin/env python3
"""Validates the built assets with readers of their own (plistlib, a PNG decoder on zlib),
and that the completeness check and the tools refuse what they should.

usage: check_assets.py ASSET_DIR CMAKE CHECK_SCRIPT GAME_DIR LANES_ART LANES_SOUND
"""
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ASSETS, CMAKE, CHECK_SCRIPT, GAME_DIR, LANES_ART, LANES_SOUND = sys.argv[1:7]
DIRS = {"iphone": 1, "ipad": 2, "ipadhd": 4}
SHEETS = ("UI", "UI2", "Tile", "Tile2")


def read_bytes(path, n=-1):
    with open(path, "rb") as f:
        return f.read(n)


def read_png(path, pixels=True):
    """Returns (width, height, rows of RGBA bytes or None), checking every chunk's CRC."""
    data = read_bytes(path)
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError("%s: bad CRC in %s" % (path, kind))
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = ihdr
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError(path + ": expected 8-bit RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = w * 4
    if len(raw) != h * (stride + 1):
        raise ValueError(path + ": image data has the wrong size")
    if not pixels:
        return w, h, None
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows


def rect(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


class Sheets(unittest.TestCase):
    def load(self, d, sheet):
        with open(os.path.join(ASSETS, d, sheet + ".plist"), "rb") as f:
            return plistlib.load(f)

    def test_sheets_parse_and_frames_lie_inside_their_texture_without_overlap(self):
        for d in DIRS:
            for sheet in SHEETS:
                with self.subTest(d=d, sheet=sheet):
                    p = self.load(d, sheet)
                    meta = p["metadata"]
                    tw, th = rect(meta["size"])
                    texture = os.path.join(ASSETS, d, meta["textureFileName"])
                    if texture.endswith(".png"):
                        self.assertEqual(read_png(texture, pixels=False)[:2], (tw, th))
                    else:
                        head = read_bytes(texture, 12)
                        self.assertEqual(head[:4], b"LTA1")
                        self.assertEqual(struct.unpack("<II", head[4:12]), (tw, th))
                    boxes = []
                    for name, fr in p["frames"].items():
                        x, y, w, h = rect(fr["frame"])
                        self.assertFalse(fr["rotated"])
                        self.assertEqual(rect(fr["sourceSize"]), [w, h], name)
                        self.assertEqual(rect(fr["offset"]), [0, 0], name)
                        self.assertTrue(0 <= x and 0 <= y and x + w <= tw and y + h <= th, name)
                        for other, (ox, oy, ow, oh) in boxes:
                            self.assertFalse(x < ox + ow and ox < x + w and y < oy + oh and oy < y + h,
                                             name + " overlaps " + other)
                        boxes.append((name, (x, y, w, h)))

    def test_frames_keep_their_size_in_points_at_every_scale(self):
        for sheet in SHEETS:
            base = {n: rect(f["frame"])[2:] for n, f in self.load("iphone", sheet)["frames"].items()}
            for d, factor in DIRS.items():
                frames = self.load(d, sheet)["frames"]
                self.assertEqual(set(frames), set(base))
                for n, f in frames.items():
                    self.assertEqual(rect(f["frame"])[2:], [v * factor for v in base[n]], d + " " + n)
        sizes = {n: rect(f["frame"])[2:] for s in SHEETS for n, f in self.load("iphone", s)["frames"].items()}
        self.assertEqual(sizes["Tile.png"], [112, 76])  # a cell 112 wide, the top face lifted by 10
        self.assertEqual(sizes["TileFlat.png"], [112, 76])

    def test_every_png_frame_has_light_paint_that_a_tint_can_colour(self):
        for sheet in ("UI", "UI2", "Tile2"):
            p = self.load("iphone", sheet)
            _, _, rows = read_png(os.path.join(ASSETS, "iphone", p["metadata"]["textureFileName"]))
            for name, fr in p["frames"].items():
                x, y, w, h = rect(fr["frame"])
                opaque = [rows[j][4 * i:4 * i + 4] for j in range(y, y + h) for i in range(x, x + w)
                          if rows[j][4 * i + 3] > 200]
                self.assertGreater(len(opaque), w * h // 80, name + " is nearly empty")
                self.assertTrue(all(min(px[:3]) >= 200 for px in opaque), name + " is not light")
                edge = [rows[j][4 * i + 3] for j in (y, y + h - 1) for i in range(x, x + w)]
                if sheet != "UI":  # the HUD plates run off the screen edge, the rest must not be cut
                    self.assertLess(max(edge), 128, name + " touches its frame's edge")


class Files(unittest.TestCase):
    def test_fonts_sounds_and_icons(self):
        for d in DIRS:
            font = os.path.join(ASSETS, d, "fonts", "BuiltTitlingSb-Regular.ttf")
            self.assertIn(read_bytes(font, 4), (b"\x00\x01\x00\x00", b"true"))
            licence = read_bytes(os.path.join(ASSETS, d, "fonts", "BuiltTitlingSb-Regular.LICENSE.txt")).decode()
            self.assertIn("Apache License", licence)
            for s in ("bgm/bgm-main.ogg", "sfx/sfx-button.ogg", "sfx/sfx-move.ogg", "sfx/sfx-finish.ogg"):
                head = read_bytes(os.path.join(ASSETS, d, s), 64)
                self.assertEqual(head[:4], b"OggS", s)
                self.assertIn(b"\x01vorbis", head, s)
        for size in (192, 512):
            w, h, _ = read_png(os.path.join(ASSETS, "icons", "icon-%d.png" % size), pixels=False)
            self.assertEqual((w, h), (size, size))


class Refusals(unittest.TestCase):
    def run_check(self, asset_dir):
        return subprocess.run([CMAKE, "-DASSET_DIR=" + asset_dir, "-DGAME_DIR=" + GAME_DIR,
                               "-DSTAMP=" + os.path.join(asset_dir, "stamp"), "-P", CHECK_SCRIPT],
                              capture_output=True, text=True)

    def test_completeness_check_names_a_missing_frame_or_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            for d in DIRS:
                shutil.copytree(os.path.join(ASSETS, d), os.path.join(tmp, d))
            self.assertEqual(self.run_check(tmp).returncode, 0)
            os.remove(os.path.join(tmp, "stamp"))
            path = os.path.join(tmp, "ipad", "Tile2.plist")
            with open(path, "rb") as f:
                p = plistlib.load(f)
            del p["frames"]["Lock.png"]
            with open(path, "wb") as f:
                plistlib.dump(p, f)
            os.remove(os.path.join(tmp, "iphone", "sfx", "sfx-move.ogg"))
            r = self.run_check(tmp)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("ipad: no sheet holds the frame Lock.png", r.stderr)
            self.assertIn("iphone: missing sfx/sfx-move.ogg", r.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp, "stamp")))

    def test_tools_refuse_bad_input_with_a_message(self):
        cases = [[LANES_ART], [LANES_ART, "paint"], [LANES_ART, "sheets", "--scale", "x", "--font", "f", "--out", "o"],
                 [LANES_ART, "sheets", "--scale", "1", "--font", "/nonexistent.ttf", "--out", "o"],
                 [LANES_ART, "icons"], [LANES_SOUND], [LANES_SOUND, "--loud"]]
        for args in cases:
            r = subprocess.run(args, capture_output=True, text=True)
            self.assertNotEqual(r.returncode, 0, args)
            self.assertTrue(r.stderr.strip(), args)
        with tempfile.TemporaryDirectory() as tmp:
            r = subprocess.run([LANES_ART, "sheets", "--scale", "1", "--font", CHECK_SCRIPT, "--out", tmp],
                               capture_output=True, text=True)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("not a TrueType font", r.stderr)
            self.assertEqual(os.listdir(tmp), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
