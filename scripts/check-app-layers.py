#!/usr/bin/env python3
"""Lists every include in app/ that climbs from a lower floor to a higher one.

The program's folders stand in floors (the layout table of doc/layout.md shows the
same order). A file may include its own floor and the floors below; a room
that must reach a higher one does so through a hook or registration the
higher room installs, never through an include. A test in app/tests/<folder>/
is judged as the folder it mirrors, and so is an include of a test header.

Exit status 1 with one line per climbing include, 0 when there is none.
Run from anywhere: paths are taken from the repository root.
"""
import os
import re
import sys

# The floors, lowest first.
FLOORS = [
    ("core services", ["core", "resources"]),
    ("project side", ["project", "sheet", "projectdata", "dataseries", "templates", "document"]),
    ("views", ["plotviews", "lists", "report", "projectcreation", "dialogs", "taskpane", "plottasks",
               "modeledits"]),
    ("shell", ["shell", "automation", "main", "tools"]),
]

FLOOR_OF = {folder: level for level, (_, folders) in enumerate(FLOORS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(app/[^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")


def folder_of(path):
    """The app/ folder a file under app/ belongs to; None for a file that
    lies directly in app/ or app/tests/ (shared by every floor)."""
    parts = path.split("/")
    if len(parts) > 1 and parts[1] == "tests":
        parts = parts[1:]
    return parts[1] if len(parts) > 2 else None


def floor_name(level):
    return FLOORS[level][0]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.chdir(root)
    arrows = []
    unknown = set()
    for directory, subdirectories, files in os.walk("app"):
        subdirectories.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, name).replace(os.sep, "/")
            source = folder_of(path)
            if source is None:
                source_level = 0
            elif source in FLOOR_OF:
                source_level = FLOOR_OF[source]
            else:
                unknown.add(source)
                continue
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = folder_of(match.group(1))
                    if target is None:
                        continue
                    if target not in FLOOR_OF:
                        unknown.add(target)
                        continue
                    if FLOOR_OF[target] > source_level:
                        arrows.append(f"{path}:{number}: {source} ({floor_name(source_level)}) includes "
                                      f"{match.group(1)} ({floor_name(FLOOR_OF[target])})")
    for folder in sorted(unknown):
        arrows.append(f"app/{folder}/: a folder with no floor (add it to FLOORS in {sys.argv[0]} and doc/layout.md)")
    for arrow in arrows:
        print(arrow)
    if arrows:
        print(f"{len(arrows)} include(s) climb the floors of app/", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
