#!/usr/bin/env python3
"""Checks that the folders of src/ stand in layers, and prints the graph.

Each folder of src/ is one CMake library (wash_library in its CMakeLists.txt); a folder may also
hold a program's entry (wash_program), which may include what the program links besides. This
check fails when
  - a folder includes a header of another folder that its library (or, in a program's own
    sources, its program) does not link directly,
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
program_call = re.compile(r"wash_program\s*\(\s*([\w-]+)\s+SOURCES([^)]*?)LIBS([^)]*)\)", re.S)
include_line = re.compile(r'#\s*include\s+"([^"/]+)/')


def linked_folders(folder):
    text = open(os.path.join(src, folder, "CMakeLists.txt")).read()
    text = re.sub(r"#.*", "", text)
    match = library_call.search(text)
    if not match:
        return None
    return {dep for dep in re.findall(r"wash::(\w+)", match.group(2)) if dep in folders}


def program_sources(folder):
    """The program entry files of a folder, each with the folders its program links."""
    text = re.sub(r"#.*", "", open(os.path.join(src, folder, "CMakeLists.txt")).read())
    out = {}
    for _, sources, libs in program_call.findall(text):
        linked = {dep for dep in re.findall(r"wash::(\w+)", libs) if dep in folders}
        for name in sources.split():
            out[os.path.join(src, folder, name)] = linked
    return out


def included_folders(folder, skip=()):
    found = {}
    for dirpath, _, files in os.walk(os.path.join(src, folder)):
        for name in files:
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".c")):
                continue
            path = os.path.join(dirpath, name)
            if path in skip:
                continue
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
    programs = program_sources(folder)
    included = included_folders(folder, skip=programs)
    for dep in sorted(set(included) - linked):
        problems.append(f"{included[dep]}: includes {dep}/ but wash::{folder} does not link wash::{dep}")
    for path, program_links in programs.items():
        for line in open(path, errors="replace") if os.path.isfile(path) else []:
            m = include_line.search(line)
            if not m or m.group(1) not in folders or m.group(1) == folder:
                continue
            if m.group(1) in linked:
                included.setdefault(m.group(1), os.path.relpath(path, root))  # the library's link serves it
            elif m.group(1) not in program_links:
                problems.append(f"{os.path.relpath(path, root)}: includes {m.group(1)}/ but neither "
                                f"wash::{folder} nor its program links wash::{m.group(1)}")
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
