#!/usr/bin/env python3
"""Checks --where and --export against a computation of our own.

Generates a tree of collection files (or takes one with --tree), reads every level with a reader
written here from the file format's rules, computes each level's properties, and compares, for a
table of filters, the levels that boxhound --where reports with those that pass here. Then checks
that an exported selection, searched again with the same pattern, reports the same levels in the
same order. Exit status 0 when everything agrees.

    where_check.py BOXHOUND [--tree FOLDER] [--keep FOLDER]
"""
import json
import os
import random
import subprocess
import sys
import tempfile

LEVEL_CHARS = set("#*$@+-_ .")
MARKERS_TITLE = ("title:", "Title:", "TITLE:")
MARKERS_AUTHOR = ("author:", "Author:", "AUTHOR:")


def is_level_line(line):
    return line.strip(" ") != "" and all(c in LEVEL_CHARS for c in line) and "#" in line


def marker(line, names):
    found = [line.find(n) for n in names if line.find(n) >= 0]
    if not found:
        return None
    at = min(found)
    name = next(n for n in names if line.find(n) == at)
    return line[at + len(name):].strip(" \t\r\n")


def read_levels(path):
    """The levels of one file: their rows as cut, numbers and the lines after them."""
    with open(path, "rb") as handle:
        text = handle.read().decode("latin-1")
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    levels = []
    i = 0
    # Between levels the reader meets the end of the file as it reads the file's last line: that
    # line begins no level and is no line between levels. (A level's rows go on to the end.)
    while i + 1 < len(lines):
        if not is_level_line(lines[i]):
            if levels:
                levels[-1]["after"].append(lines[i])
            i += 1
            continue
        rows = []
        while i < len(lines) and is_level_line(lines[i]):
            rows.append(lines[i].replace("-", " ").replace("_", " "))
            i += 1
        filled = [i for row in rows for i, c in enumerate(row) if c != " "]
        left, right = min(filled), max(filled)
        grid = [(row + " " * (right + 1))[left:right + 1] for row in rows]
        levels.append({"rows": grid, "number": len(levels) + 1, "after": []})
    return levels


def neighbours(r, c, rows, cols):
    for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        if 0 <= r + dr < rows and 0 <= c + dc < cols:
            yield r + dr, c + dc


def facts(level, path):
    grid = level["rows"]
    rows, cols = len(grid), len(grid[0])
    cells = "".join(grid)
    count = cells.count
    players = count("@") + count("+")
    boxes = count("$") + count("*")
    goals = count(".") + count("*") + count("+")
    valid = players == 1 and boxes == goals
    outside = set()
    todo = [(r, c) for r in range(rows) for c in range(cols)
            if (r in (0, rows - 1) or c in (0, cols - 1)) and grid[r][c] != "#"]
    outside.update(todo)
    while todo:
        r, c = todo.pop()
        for n in neighbours(r, c, rows, cols):
            if n not in outside and grid[n[0]][n[1]] != "#":
                outside.add(n)
                todo.append(n)
    floor = sum(1 for r in range(rows) for c in range(cols)
                if grid[r][c] != "#" and (r, c) not in outside)
    reach = 0
    start = next(((r, c) for r in range(rows) for c in range(cols) if grid[r][c] in "@+"), None)
    if start is not None:
        seen = {start}
        todo = [start]
        while todo:
            r, c = todo.pop()
            for n in neighbours(r, c, rows, cols):
                if n not in seen and grid[n[0]][n[1]] in " .":
                    seen.add(n)
                    todo.append(n)
        reach = len(seen)
    title = author = ""
    titled = authored = False
    for line in level["after"]:
        if not titled and marker(line, MARKERS_TITLE) is not None:
            title, titled = marker(line, MARKERS_TITLE), True
        if not authored and marker(line, MARKERS_AUTHOR) is not None:
            author, authored = marker(line, MARKERS_AUTHOR), True
    return {"width": cols, "height": rows, "boxes": boxes, "goals": goals,
            "boxes_on_goals": count("*"), "walls": count("#"), "floor": floor, "reach": reach,
            "valid": 1 if valid else 0, "level": level["number"], "title": title,
            "author": author, "file": path}


def contains(text, part):
    return part.lower() in text.lower()


FILTERS = [
    ("boxes >= 3 and width < 9", lambda f: f["boxes"] >= 3 and f["width"] < 9),
    ("height = 5 or walls > 40", lambda f: f["height"] == 5 or f["walls"] > 40),
    ("not valid", lambda f: not f["valid"]),
    ("reach < floor and valid", lambda f: f["reach"] < f["floor"] and f["valid"]),
    ("floor >= 20 and boxes_on_goals > 0", lambda f: f["floor"] >= 20 and f["boxes_on_goals"] > 0),
    ("goals != boxes", lambda f: f["goals"] != f["boxes"]),
    ('title ~ "ro"', lambda f: contains(f["title"], "ro")),
    ('author = "" and level <= 3', lambda f: f["author"] == "" and f["level"] <= 3),
    ('file ~ "MICRO" or title ~ "x"', lambda f: contains(f["file"], "micro") or contains(f["title"], "x")),
    ('file ~ "b/" and not (title = "")', lambda f: contains(f["file"], "b/") and f["title"] != ""),
    ('(boxes > 4 or title ~ "x") and author ~ "ANN"',
     lambda f: (f["boxes"] > 4 or contains(f["title"], "x")) and contains(f["author"], "ann")),
]


def spread(values):
    if not values:
        return {"min": 0, "median": 0, "max": 0}
    values = sorted(values)
    return {"min": values[0], "median": values[(len(values) - 1) // 2], "max": values[-1]}


def stats_of(levels):
    """The counts --stats gives for a group of levels."""
    return {"levels": len(levels), "valid": sum(f["valid"] for f in levels),
            "invalid": sum(1 - f["valid"] for f in levels),
            "boxes": spread([f["boxes"] for f in levels]),
            "width": spread([f["width"] for f in levels]),
            "height": spread([f["height"] for f in levels]),
            "authors": len({f["author"] for f in levels if f["author"]})}


def make_level(rng):
    rows, cols = rng.randint(3, 9), rng.randint(4, 12)
    if rng.random() < 0.1:
        # Wider than a row mask: the counts go cell by cell.
        cols = rng.randint(60, 80)
    grid = [["#" if r in (0, rows - 1) or c in (0, cols - 1) else " " for c in range(cols)]
            for r in range(rows)]
    inner = [(r, c) for r in range(1, rows - 1) for c in range(1, cols - 1)]
    rng.shuffle(inner)
    for r, c in inner[:len(inner) // 5]:
        grid[r][c] = "#"
    free = inner[len(inner) // 5:]
    if rng.random() < 0.6:
        # A valid level: one player, as many boxes as goals.
        boxes = rng.randint(1, 4)
        pieces = rng.choice("@+") + "$" * boxes + "." * boxes + "*" * rng.randint(0, 2)
        if pieces[0] == "+":
            pieces = pieces.replace(".", "", 1)
    else:
        pieces = (rng.choice(["@", "@@", ""]) + "$" * rng.randint(0, 4) +
                  "." * rng.randint(0, 4) + "*" * rng.randint(0, 2))
    for (r, c), piece in zip(free, pieces):
        grid[r][c] = piece
    if rng.random() < 0.2:
        # A ragged outline: spaces outside the walls on the left.
        grid[0] = [" "] + grid[0][1:]
    lines = ["".join(row).rstrip(" ") or "#" for row in grid]
    if rng.random() < 0.3:
        lines = ["  " + line for line in lines]
    return lines


def make_tree(root, rng):
    names = ["Anna", "Bob", "Joanna", ""]
    words = ["Rose", "Box", "Crown", "Harbour", "Mix", ""]
    made = []
    for folder in ("a", "b", "b/c"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for n in range(4):
            out = []
            if rng.random() < 0.5:
                out.append("; A collection written by the filter check")
                out.append("Title: the whole file")
                out.append("")
            for _ in range(rng.randint(3, 12)):
                # Now and then a level met before: the duplicate finder has groups to count.
                level = rng.choice(made) if made and rng.random() < 0.15 else make_level(rng)
                made.append(level)
                out.extend(level)
                title, author = rng.choice(words), rng.choice(names)
                style = rng.random()
                if style < 0.15:
                    out.append("; Title: " + title)
                elif style < 0.75 and title:
                    out.append(rng.choice(MARKERS_TITLE) + " " + title)
                if author and rng.random() < 0.7:
                    out.append("Author: " + author)
                out.append("")
            ending = rng.choice([".txt", ".xsb", ".sok"])
            with open(os.path.join(root, folder, "set%d%s" % (n, ending)), "w") as handle:
                handle.write("\n".join(out) + "\n")


def run(boxhound, *words):
    done = subprocess.run([boxhound, "--no-html", "--json", *words], capture_output=True)
    if done.returncode not in (0, 1):
        sys.exit("boxhound %s failed (%d): %s" % (" ".join(words), done.returncode,
                                                    done.stderr.decode(errors="replace")))
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def reported(objects):
    return [(o["file"], o["level"]) for o in objects if o["type"] in ("match", "invalid")]


def main():
    boxhound = os.path.abspath(sys.argv[1])
    tree = None
    if "--tree" in sys.argv:
        tree = sys.argv[sys.argv.index("--tree") + 1]
    work = tempfile.mkdtemp(prefix="where-check-")
    tree_generated = tree is None
    if tree is None:
        tree = os.path.join(work, "tree")
        make_tree(tree, random.Random(20261218))
    # Every level as boxhound reads it, in the order its walk meets the files. The filters are
    # compared on the levels that this check reads alike (the same rows under the same number in
    # the same file): the reader is checked elsewhere.
    every = [o for o in run(boxhound, "--where", "level >= 1", tree) if o["type"] == "match"]
    files = list(dict.fromkeys(o["file"] for o in every))
    read_there = {(o["file"], o["level"]): o["rows"] for o in every}
    table = []
    read_apart = 0
    for path in files:
        for level in read_levels(path):
            if read_there.get((path, level["number"])) == level["rows"]:
                table.append(facts(level, path))
            else:
                read_apart += 1
    alike = {(f["file"], f["level"]) for f in table}
    print("levels: %d read by boxhound, %d read alike here, %d read otherwise" %
          (len(every), len(table), read_apart))
    failures = 0
    if tree_generated and (len(table) != len(every) or read_apart):
        print("FAIL: the generated tree is read otherwise here")
        failures += 1
    for expression, passes in FILTERS:
        got = [key for key in reported(run(boxhound, "--where", expression, tree))
               if key in alike]
        want = [(f["file"], f["level"]) for f in table if passes(f)]
        verdict = "ok" if got == want else "FAIL"
        failures += verdict != "ok"
        print("%-4s %6d levels  --where '%s'" % (verdict, len(got), expression))
        if verdict != "ok":
            print("     only boxhound:", sorted(set(got) - set(want))[:5])
            print("     only here:    ", sorted(set(want) - set(got))[:5])
    # The counts of --stats, file by file and for the tree, against those made here from the
    # same levels (on a tree not generated here, the files whose levels this check reads
    # otherwise are left out).
    stats = [o for o in run(boxhound, "--stats", tree) if o["type"] == "stats"]
    apart_files = {path for path in files
                   if len(read_levels(path)) != sum(1 for key in read_there if key[0] == path)}
    by_file = {}
    for f in table:
        by_file.setdefault(f["file"], []).append(f)
    groups = [(o["path"], by_file.get(o["path"], []), o) for o in stats if o["scope"] == "file"
              and o["path"] not in apart_files]
    tree_object = [o for o in stats if o["scope"] == "tree"][0]
    if not apart_files:
        groups.append(("the tree", table, tree_object))
    wrong = 0
    for name, levels, got in groups:
        want = stats_of(levels)
        mine = {key: got[key] for key in want}
        if mine != want:
            wrong += 1
            if wrong <= 3:
                print("     %s: boxhound %s, here %s" % (name, mine, want))
    failures += wrong != 0
    print("%-4s %6d groups  --stats" % ("ok" if wrong == 0 else "FAIL", len(groups)))
    # The duplicate finder counts the same levels, and as duplicates the levels its groups
    # repeat.
    dupes = run(boxhound, "--dupes", "--stats", tree)
    keys = ("levels", "valid", "invalid", "boxes", "width", "height")
    same_counts = ([{k: o[k] for k in keys} for o in dupes if o.get("type") == "stats"] ==
                   [{k: o[k] for k in keys} for o in stats])
    summary = [o["summary"] for o in dupes if "summary" in o][0]
    repeated = sum(t["duplicates"] for t in summary["tiers"] if t["tier"] < 4)
    tree_dupes = [o for o in dupes if o.get("scope") == "tree"][0]["duplicates"]
    agree = same_counts and repeated == tree_dupes
    failures += not agree
    print("%-4s %6d duplicates  --dupes --stats" % ("ok" if agree else "FAIL", tree_dupes))
    # An exported selection searched again with the same pattern finds the same levels.
    exported = os.path.join(work, "selection.txt")
    first = run(boxhound, "--where", "boxes >= 2", "--export", exported, "-p", "$$", tree)
    again = run(boxhound, "-p", "$$", exported)
    rows_first = [o["rows"] for o in first if o["type"] == "match"]
    rows_again = [o["rows"] for o in again if o["type"] == "match"]
    ends = [o for o in again if o["type"] == "end"]
    same = rows_first == rows_again and ends and ends[0]["complete"]
    failures += not same
    print("%-4s %6d levels  exported and searched again" % ("ok" if same else "FAIL",
                                                             len(rows_again)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
