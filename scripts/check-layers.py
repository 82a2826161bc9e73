#!/usr/bin/env python3
"""Checks that the folders of src/ stand in layers, and prints the graph.

Each folder of src/ is one CMake library (wash_library in its CMakeLists.txt). This check fails when
  - a folder includes a header of another folder that its library does not link directly,
  - a library links a folder's library that none of its sources include (a stale link),
  - the links form a circle.
It prints the folder graph as the CMake targets state it, lowest layer first.
Usage: check-layers.py [REPO_ROOT]
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
src = os.path.join(root, "src")
folders = sorted(d for d in os.listdir(src) if os.path.isfile(os.path.join(src, d, "CMakeLists.txt")))

library_call = re.compile(r"wash_library\s*\(\s*(\w+)([^)]*)\)", re.S)
include_line = re.compile(r'#\s*include\s+"([^"/]+)/')


def linked_folders(folder):
    text = open(os.path.join(src, folder, "CMakeLists.txt")).read()
    text = re.sub(r"#.*", "", text)
    match = library_call.search(text)
    if not match:
        return None
    return {dep for dep in re.findall(r"wash::(\w+)", match.group(2)) if dep in folders}


def included_folders(folder):
    found = {}
    for dirpath, _, files in os.walk(os.path.join(src, folder)):
        for name in files:
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".c")):
                continue
            path = os.path.join(dirpath, name)
            for line in open(path, errors="replace"):
                m = include_line.search(line)
                if m and m.group(1) in folders and m.group(1) != folder:
                    found.setdefault(m.group(1), os.path.relpath(path, root))
    return found


problems = []
links = {}
for folder in folders:
    linked = linked_folders(folder)
    if linked is None:
        problems.append(f"src/{folder}/CMakeLists.txt: no wash_library() call")
        linked = set()
    links[folder] = linked
    included = included_folders(folder)
    for dep in sorted(set(included) - linked):
        problems.append(f"{included[dep]}: includes {dep}/ but wash::{folder} does not link wash::{dep}")
    for dep in sorted(linked - set(included)):
        problems.append(f"src/{folder}/CMakeLists.txt: links wash::{dep} but nothing in {folder}/ includes it")

# Depth-first walk: a grey node met again is a circle.
state, order = {}, []


def visit(folder, path):
    state[folder] = "grey"
    for dep in sorted(links[folder]):
        if state.get(dep) == "grey":
            circle = path[path.index(dep):] + [dep]
            problems.append("circle: " + " -> ".join(circle))
        elif dep not in state:
            visit(dep, path + [dep])
    state[folder] = "black"
    order.append(folder)


for folder in folders:
    if folder not in state:
        visit(folder, [folder])

print("Folder graph (each library and the libraries it links):")
for folder in order:
    print(f"  {folder:18} <- {' '.join(sorted(links[folder])) or '(none)'}")
for problem in problems:
    print("error: " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
