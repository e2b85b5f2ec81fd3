#!/usr/bin/env python3
"""The module map of docs/DEVELOPING.md against the tree: every source file has its row, and
every row names a file that exists.

Source files: every file under engine/, platform/, ui/, solver/, tools/ and web/ (hidden ones aside),
and the C++ sources under cmake/. A row is a table row of the "## Module map" section whose first
cell is a path in backticks: | `solver/lister.h` | ... |.

Usage: check_module_map.py SOURCE_DIR    exit 0 when the map and the tree agree, 1 otherwise
       check_module_map.py --self-test   the check on a small tree with one file of each fault
"""
import os
import re
import sys
import tempfile

FOLDERS = ("engine", "platform", "ui", "solver", "tools", "web")
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|")


def source_files(root):
    found = set()
    for folder in FOLDERS + ("cmake",):
        for here, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "__pycache__"]
            for name in files:
                if name.startswith("."):
                    continue
                if folder == "cmake" and not name.endswith(".cpp"):
                    continue
                found.add(os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/"))
    return found


def map_rows(guide):
    """(line number, path) of each row of the module map section."""
    rows, inside = [], False
    with open(guide, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            if line.startswith("## "):
                inside = line.strip() == "## Module map"
            elif inside:
                match = ROW.match(line)
                if match:
                    rows.append((number, match.group(1)))
    return rows


def problems(root):
    guide = os.path.join(root, "docs", "DEVELOPING.md")
    name = "docs/DEVELOPING.md"
    rows = map_rows(guide)
    found = []
    if not rows:
        return [f"{name}: no module map (a '## Module map' section with rows | `path` | job |)"]
    seen = {}
    for number, path in rows:
        if path in seen:
            found.append(f"{name}:{number}: {path} has a row already (line {seen[path]})")
        seen.setdefault(path, number)
        if not os.path.isfile(os.path.join(root, path)):
            found.append(f"{name}:{number}: the module map names {path}, which does not exist")
    for path in sorted(source_files(root) - set(seen)):
        found.append(f"{name}: no row in the module map for {path} "
                     f"(add | `{path}` | its one job |)")
    return found


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for path in ("engine/a.h", "engine/b.cpp", "platform/qt/c.cpp", "cmake/tool.cpp",
                     "cmake/Flags.cmake", "tools/.hidden.swp", "docs/DEVELOPING.md"):
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            open(os.path.join(root, path), "w").close()
        def guide(rows_in_map):
            with open(os.path.join(root, "docs", "DEVELOPING.md"), "w") as text:
                text.write("# Guide\n\n| `engine/b.cpp` | outside the map: does not count |\n\n"
                           "## Module map\n\n| File | Job |\n|---|---|\n")
                text.writelines(f"| `{p}` | job |\n" for p in rows_in_map)
                text.write("\n## Next\n\n| `engine/gone.cpp` | after the map: does not count |\n")
        guide(["engine/a.h", "engine/b.cpp", "platform/qt/c.cpp", "cmake/tool.cpp"])
        assert problems(root) == [], problems(root)
        guide(["engine/a.h", "engine/gone.h", "platform/qt/c.cpp", "cmake/tool.cpp",
               "engine/a.h"])
        got = problems(root)
        expected = [
            "docs/DEVELOPING.md:10: the module map names engine/gone.h, which does not exist",
            "docs/DEVELOPING.md:13: engine/a.h has a row already (line 9)",
            "docs/DEVELOPING.md: no row in the module map for engine/b.cpp "
            "(add | `engine/b.cpp` | its one job |)",
        ]
        assert got == expected, got
    print("self-test: a complete map passes; a missing, a gone and a doubled row are each named")


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        self_test()
        sys.exit(0)
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[-1])
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    if found:
        sys.exit(1)
    print(f"docs/DEVELOPING.md: the module map names all {len(source_files(sys.argv[1]))} source files")
