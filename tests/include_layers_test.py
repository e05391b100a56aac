#!/usr/bin/python3
"""The game's folders are floors: a file includes only from its own folder or
from the floors below it, and no chain of includes between units comes back
to where it started.

Usage: include_layers_test.py SOURCE_ROOT
"""

import os
import re
import sys
import tempfile
import unittest

# From the ground up. Folders on the same floor stay out of each other.
FLOORS = [["core"], ["entities"], ["render"], ["game"], ["gameplay", "presentation"], ["app"]]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def floor_of(folder):
    for level, folders in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def read_includes(root):
    """Each source file of the floors, as 'folder/name.ext', with the project
    headers it includes."""
    includes = {}
    for folders in FLOORS:
        for folder in folders:
            path = os.path.join(root, folder)
            for name in sorted(os.listdir(path)):
                if name.endswith((".h", ".cpp")):
                    with open(os.path.join(path, name), encoding="utf-8") as source:
                        includes[f"{folder}/{name}"] = INCLUDE.findall(source.read())
    return includes


def upward_includes(includes):
    """Includes that reach a higher floor, or a neighbour on the same floor."""
    found = []
    for source, targets in includes.items():
        folder = source.split("/")[0]
        for target in targets:
            target_folder = target.split("/")[0]
            if target_folder == folder or floor_of(target_folder) is None:
                continue
            if floor_of(target_folder) >= floor_of(folder):
                found.append(f"{source} includes {target}")
    return found


def unit_of(path):
    return os.path.splitext(path)[0]


def include_circle(includes):
    """A chain of units (a header and its source are one unit) that leads back
    to its start, or an empty list."""
    graph = {}
    for source, targets in includes.items():
        edges = graph.setdefault(unit_of(source), set())
        edges.update(unit_of(t) for t in targets if unit_of(t) != unit_of(source))
    state = {}
    path = []

    def visit(unit):
        state[unit] = "open"
        path.append(unit)
        for next_unit in sorted(graph.get(unit, ())):
            if state.get(next_unit) == "open":
                return path[path.index(next_unit):] + [next_unit]
            if next_unit not in state:
                circle = visit(next_unit)
                if circle:
                    return circle
        path.pop()
        state[unit] = "done"
        return []

    for unit in sorted(graph):
        if unit not in state:
            circle = visit(unit)
            if circle:
                return circle
    return []


def write_tree(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as out:
            out.write(text)
    for folders in FLOORS:
        for folder in folders:
            os.makedirs(os.path.join(root, folder), exist_ok=True)


class IncludeLayers(unittest.TestCase):
    root = None

    def test_the_game_includes_only_downward(self):
        self.assertEqual(upward_includes(read_includes(self.root)), [])

    def test_the_game_has_no_include_circle(self):
        self.assertEqual(include_circle(read_includes(self.root)), [])

    def test_a_planted_upward_include_and_circle_are_found(self):
        cases = [
            ("ground reaching up", {"core/clock.cpp": '#include "game/game.h"\n'},
             ["core/clock.cpp includes game/game.h"], []),
            ("an entity reaching the drawing", {"entities/player.h": '#include "render/ink_reading.h"\n'},
             ["entities/player.h includes render/ink_reading.h"], []),
            ("the drawing reaching the game", {"render/drawing.cpp": '#include "game/game.h"\n'},
             ["render/drawing.cpp includes game/game.h"], []),
            ("neighbours on one floor", {"gameplay/enemy.cpp": '#include "presentation/hud.h"\n'},
             ["gameplay/enemy.cpp includes presentation/hud.h"], []),
            ("two units of one folder in a circle",
             {"app/input.cpp": '#include "app/input.h"\n#include "app/frame_step.h"\n',
              "app/frame_step.cpp": '#include "app/input.h"\n', "app/input.h": "", "app/frame_step.h": ""},
             [], ["app/frame_step", "app/input", "app/frame_step"]),
            ("system headers and downward includes",
             {"app/main.cpp": '#include <SDL.h>\n#include "game/game.h"\n#include "core/list.h"\n'}, [], []),
        ]
        for name, files, upward, circle in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                includes = read_includes(root)
                self.assertEqual(upward_includes(includes), upward)
                self.assertEqual(include_circle(includes), circle)


if __name__ == "__main__":
    IncludeLayers.root = sys.argv.pop(1)
    unittest.main()
