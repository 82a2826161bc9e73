#!/usr/bin/env python3
"""Checks that the folders of src/ stand in layers, and prints the graph.

Each folder of src/ is one CMake library (wash_library in its CMakeLists.txt); a folder may also
hold a program's entry (wash_program), which may include what the program links besides. This
check fails when
  - a file of a folder includes a header of another folder that its library (or, in a program's
    own sources, its program) does not link directly,
  - a library links a folder's library that none of its sources include (a stale link),
  - the links form a circle.

Includes are read twice, so no spelling gets past: every #include directive is resolved the way
the compiler resolves it (a quoted name next to the including file first, then src/, which every
library exports), so "../app/X.h" and <app/X.h> count as includes of app/ like "app/X.h"; and,
when the build folder has a compile_commands.json, every translation unit of src/ is run through
the preprocessor with its own command (-E -H), and each include the compiler really followed,
macros and conditionals applied, is checked as an edge from the file that included it.
It prints the folder graph as the CMake targets state it, lowest layer first.

Usage: check-layers.py [REPO_ROOT] [--build DIR]   (DIR defaults to REPO_ROOT/build; JOBS sets the
preprocessor passes run at once, default 4)
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

args = [a for a in sys.argv[1:]]
build = None
if "--build" in args:
    i = args.index("--build")
    build = args[i + 1]
    del args[i:i + 2]
root = os.path.realpath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
build = os.path.realpath(build or os.path.join(root, "build"))
src = os.path.join(root, "src")
folders = sorted(d for d in os.listdir(src) if os.path.isfile(os.path.join(src, d, "CMakeLists.txt")))

library_call = re.compile(r"wash_library\s*\(\s*(\w+)([^)]*)\)", re.S)
program_call = re.compile(r"wash_program\s*\(\s*([\w-]+)\s+SOURCES([^)]*?)LIBS([^)]*)\)", re.S)
include_line = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
sources_ending = (".h", ".hpp", ".cpp", ".cc", ".c")


def cmake_text(folder):
    return re.sub(r"#.*", "", open(os.path.join(src, folder, "CMakeLists.txt")).read())


def linked_folders(folder):
    match = library_call.search(cmake_text(folder))
    if not match:
        return None
    return {dep for dep in re.findall(r"wash::(\w+)", match.group(2)) if dep in folders}


def program_sources(folder):
    """The program entry files of a folder, each with the folders its program links."""
    out = {}
    for _, sources, libs in program_call.findall(cmake_text(folder)):
        linked = {dep for dep in re.findall(r"wash::(\w+)", libs) if dep in folders}
        for name in sources.split():
            out[os.path.realpath(os.path.join(src, folder, name))] = linked
    return out


def folder_of(path):
    """The src/ folder a file lies in, or None for a file outside src/'s libraries."""
    rel = os.path.relpath(os.path.realpath(path), src)
    if rel.startswith(".."):
        return None
    first = rel.split(os.sep)[0]
    return first if first in folders else None


def resolve(including, quote, name):
    """The file an #include directive names, found as the compiler finds it, or None."""
    candidates = [os.path.join(os.path.dirname(including), name)] if quote == '"' else []
    candidates.append(os.path.join(src, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.realpath(candidate)
    return None


def directive_edges():
    """(including file, included file) for every #include of src/ that names a file of src/."""
    edges = set()
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith(sources_ending):
                    continue
                path = os.path.realpath(os.path.join(dirpath, name))
                for line in open(path, errors="replace"):
                    m = include_line.match(line)
                    if m:
                        target = resolve(path, m.group(1), m.group(2))
                        if target:
                            edges.add((path, target))
    return edges


def preprocessor_command(entry):
    """The entry's compile command turned into a preprocessor pass that prints its include tree."""
    argv = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(argv[0]) in ("ccache", "sccache"):
        argv = argv[1:]
    out, skip = [], False
    for a in argv:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MT", "-MF", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a.startswith(("-o", "-MF", "-MT", "-fcolor")):
            continue
        out.append(a)
    return out + ["-E", "-H", "-o", os.devnull]


def followed_edges(entry):
    """(including file, included file) for every include the compiler followed in one unit."""
    directory = entry.get("directory", build)
    unit = os.path.realpath(os.path.join(directory, entry["file"]))
    run = subprocess.run(preprocessor_command(entry), cwd=directory, capture_output=True, text=True)
    if run.returncode != 0:
        return unit, None, run.stderr.strip().splitlines()[-1:] or ["failed"]
    edges, stack = set(), [unit]
    for line in run.stderr.splitlines():
        m = re.match(r"^(\.+) (.+)$", line)
        if not m:
            continue
        depth = len(m.group(1))
        path = os.path.realpath(os.path.join(directory, m.group(2)))
        del stack[depth:]
        edges.add((stack[-1], path))
        stack.append(path)
    return unit, edges, None


problems = []
links, programs = {}, {}
for folder in folders:
    linked = linked_folders(folder)
    if linked is None:
        problems.append(f"src/{folder}/CMakeLists.txt: no wash_library() call")
        linked = set()
    links[folder] = linked
    programs.update(program_sources(folder))

edges = {(a, b, "includes") for a, b in directive_edges()}
commands = os.path.join(build, "compile_commands.json")
if os.path.isfile(commands):
    units = [e for e in json.load(open(commands))
             if folder_of(os.path.join(e.get("directory", build), e["file"]))]
    jobs = int(os.environ.get("JOBS", "4"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for unit, found, error in pool.map(followed_edges, units):
            if found is None:
                problems.append(f"{os.path.relpath(unit, root)}: the preprocessor failed: {error[0]}")
                continue
            edges |= {(a, b, "includes (as the compiler followed it)") for a, b in found}
    print(f"Includes: the directives of src/ and {len(units)} translation units through the "
          f"preprocessor ({os.path.relpath(commands, root)})")
else:
    print(f"Includes: the directives of src/ only ({os.path.relpath(commands, root)} is missing: "
          "configure the build to check what the compiler follows)")

used = {folder: set() for folder in folders}
seen = set()
for including, included, how in sorted(edges):
    inner, outer = folder_of(including), folder_of(included)
    if not inner or not outer or inner == outer:
        continue
    allowed = links[inner] | programs.get(including, set())
    if outer in links[inner]:
        used[inner].add(outer)
    if outer in allowed or (including, outer) in seen:
        continue
    seen.add((including, outer))
    whose = f"wash::{inner}" + (" nor its program" if including in programs else "")
    problems.append(f"{os.path.relpath(including, root)}: {how} {os.path.relpath(included, root)} "
                    f"but {whose} does not link wash::{outer}")
for folder in folders:
    for dep in sorted(links[folder] - used[folder]):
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
for problem in sorted(set(problems)):
    print("error: " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
