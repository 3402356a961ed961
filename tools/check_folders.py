#!/usr/bin/env python3
"""Fails when the folders of the program include each other against their order.

The folders stand in the order in which they use each other: platform, base, gfx, script, app,
then scene, sound, save, screens. A file may include its own folder and the folders before it,
never one after it, so the include graph between folders can have no circle and the platform
layer includes no game folder. app/main.cpp is the program's root and sees every subsystem.
"""
import os
import re
import sys

ORDER = ["platform", "base", "gfx", "script", "app", "scene", "sound", "save", "screens"]
RANK = {name: i for i, name in enumerate(ORDER)}
ROOTS = {"app/main.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]+"')


def edges(top):
    """(file, line number, from folder, to folder) for every include between two folders."""
    for folder in ORDER:
        for dirpath, _, files in os.walk(os.path.join(top, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".hpp", ".cc", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, top).replace(os.sep, "/")
                if rel in ROOTS:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1) in RANK and m.group(1) != folder:
                            yield rel, number, folder, m.group(1)


def find_circle(graph):
    """A list of folders that form a circle, or None."""
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, stack)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    graph = {}
    upward = []
    for rel, number, src, dst in edges(top):
        graph.setdefault(src, set()).add(dst)
        if RANK[dst] > RANK[src]:
            upward.append(f"{rel}:{number}: {src}/ includes {dst}/")
    circle = find_circle(graph)
    if circle:
        print("the folders include each other in a circle: " + " -> ".join(circle))
    for line in upward:
        print(line)
    if circle or upward:
        print("folders may include only themselves and the folders before them: " + ", ".join(ORDER))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
