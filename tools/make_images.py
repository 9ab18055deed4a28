#!/usr/bin/env python3
"""Draws Boxhound's pictures: the seven 32 x 32 tiles of the results page (PNG), the window's
48 x 48 icon (ICO, 24 bits) and the About box picture (110 x 110 BMP, 24 bits).

    python3 tools/make_images.py [REPOSITORY_ROOT]

Only the standard library is used, and the output is the same on every run, so the pictures kept in
the repository can be checked against this script."""

import os
import struct
import sys
import zlib

WALL_BRICK = (150, 62, 42)
WALL_BRICK_LIGHT = (178, 84, 58)
WALL_MORTAR = (96, 92, 88)
FLOOR = (222, 214, 190)
FLOOR_EDGE = (204, 194, 166)
GOAL = (30, 150, 120)
GOAL_RING = (16, 100, 80)
CRATE = (196, 140, 64)
CRATE_DARK = (120, 78, 30)
CRATE_ON_GOAL = (92, 178, 96)
CRATE_ON_GOAL_DARK = (36, 104, 46)
PLAYER_BODY = (40, 84, 190)
PLAYER_HEAD = (246, 206, 160)
PLAYER_OUTLINE = (20, 36, 90)


def blank(size, colour):
    return [[colour] * size for _ in range(size)]


def floor(size):
    img = blank(size, FLOOR)
    for i in range(size):
        img[size - 1][i] = FLOOR_EDGE
        img[i][size - 1] = FLOOR_EDGE
    return img


def wall(size):
    img = blank(size, WALL_MORTAR)
    course = size // 4
    for y in range(size):
        row, in_row = divmod(y, course)
        if in_row == course - 1:
            continue
        offset = (size // 4) if row % 2 else 0
        for x in range(size):
            if (x + offset) % (size // 2) == size // 2 - 1:
                continue
            img[y][x] = WALL_BRICK_LIGHT if in_row == 0 else WALL_BRICK
    return img


def disc(img, cx, cy, radius, colour):
    for y in range(len(img)):
        for x in range(len(img)):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                img[y][x] = colour


def goal_mark(img):
    size = len(img)
    c = size / 2
    disc(img, c, c, size * 0.22, GOAL_RING)
    disc(img, c, c, size * 0.16, GOAL)
    disc(img, c, c, size * 0.07, GOAL_RING)


def goal(size):
    img = floor(size)
    goal_mark(img)
    return img


def crate(size, face, dark):
    img = floor(size)
    lo, hi = 2, size - 3
    for y in range(lo, hi + 1):
        for x in range(lo, hi + 1):
            edge = min(x - lo, hi - x, y - lo, hi - y)
            diagonal = abs((x - lo) - (y - lo)) <= 1 or abs((x - lo) - (hi - y)) <= 1
            img[y][x] = dark if edge < 3 or diagonal else face
    return img


def player_on(img, body=PLAYER_BODY):
    size = len(img)
    c = size / 2
    # Body: a rounded block under the head.
    for y in range(int(size * 0.45), int(size * 0.88)):
        for x in range(int(size * 0.28), int(size * 0.72)):
            img[y][x] = PLAYER_OUTLINE
    for y in range(int(size * 0.45) + 1, int(size * 0.88) - 1):
        for x in range(int(size * 0.28) + 1, int(size * 0.72) - 1):
            img[y][x] = body
    disc(img, c, size * 0.3, size * 0.19, PLAYER_OUTLINE)
    disc(img, c, size * 0.3, size * 0.15, PLAYER_HEAD)
    return img


def png(img):
    size = len(img)
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib_rows(img):
    """Bottom-up BGR rows, each padded to four bytes."""
    size = len(img)
    pad = b"\0" * ((4 - size * 3 % 4) % 4)
    return b"".join(bytes(v for px in img[y] for v in reversed(px)) + pad
                    for y in range(size - 1, -1, -1))


def bmp(img):
    size = len(img)
    pixels = dib_rows(img)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def ico(img):
    size = len(img)
    mask_stride = ((size + 31) // 32) * 4
    pixels = dib_rows(img)
    mask = b"\0" * (mask_stride * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(pixels) + len(mask),
                       0, 0, 0, 0)
    image = info + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


def scaled(draw, size, scale):
    small = draw(size)
    return [[small[y // scale][x // scale] for x in range(size * scale)]
            for y in range(size * scale)]


def about_picture():
    """A crate on a goal between walls, 110 x 110."""
    img = blank(110, FLOOR)
    tiles = [[wall, wall, wall, wall, wall],
             [wall, None, None, None, wall],
             [wall, None, "crate", None, wall],
             [wall, None, None, None, wall],
             [wall, wall, wall, wall, wall]]
    tile = 22
    for ty, row in enumerate(tiles):
        for tx, kind in enumerate(row):
            if kind is None:
                pic = floor(tile)
            elif kind == "crate":
                pic = crate(tile, CRATE_ON_GOAL, CRATE_ON_GOAL_DARK)
            else:
                pic = kind(tile)
            for y in range(tile):
                for x in range(tile):
                    img[ty * tile + y][tx * tile + x] = pic[y][x]
    return img


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    tiles = {
        "p_wall.png": wall(32),
        "p_floor.png": floor(32),
        "p_goal.png": goal(32),
        "p_box.png": crate(32, CRATE, CRATE_DARK),
        "p_box_on_goal.png": crate(32, CRATE_ON_GOAL, CRATE_ON_GOAL_DARK),
        "p_player.png": player_on(floor(32)),
        "p_player_on_goal.png": player_on(goal(32), GOAL),
    }
    outputs = {os.path.join("assets", "tiles", name): png(img) for name, img in tiles.items()}
    icon = crate(48, CRATE_ON_GOAL, CRATE_ON_GOAL_DARK)
    outputs[os.path.join("shell", "resources", "boxhound.ico")] = ico(icon)
    outputs[os.path.join("shell", "resources", "about.bmp")] = bmp(about_picture())
    for rel, data in outputs.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(rel)


if __name__ == "__main__":
    main()
