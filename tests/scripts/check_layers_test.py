#!/usr/bin/env python3
"""The layer check (scripts/check-layers.py) on small synthetic trees: an include of a higher
folder fails it in every spelling the compiler accepts, a macro include only the preprocessor
pass can see fails it too, and a tree that keeps its layers passes.

Usage: check_layers_test.py REPO_ROOT   (runs under CTest; needs a C++ compiler on PATH)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "..", "scripts", "check-layers.py")
COMPILER = shutil.which("c++") or shutil.which("g++") or shutil.which("clang++")

# engine <- ui <- app; each folder one library with one header and one source.
BASE = {
    "src/engine/CMakeLists.txt": "wash_library(engine)\n",
    "src/engine/E.h": "#pragma once\ninline int E() { return 1; }\n",
    "src/engine/E.cpp": '#include "engine/E.h"\n',
    "src/ui/CMakeLists.txt": "wash_library(ui PUBLIC wash::engine)\n",
    "src/ui/U.h": '#pragma once\n#include "engine/E.h"\n',
    "src/ui/screens/U.cpp": '#include "ui/U.h"\n',
    "src/app/CMakeLists.txt": "wash_library(app PUBLIC wash::ui wash::engine)\n",
    "src/app/A.h": '#pragma once\n#include "ui/U.h"\n',
    "src/app/A.cpp": '#include "app/A.h"\n#include "engine/E.h"\n',
}


class LayerCheck(unittest.TestCase):
    def run_check(self, changes, with_build=True):
        with tempfile.TemporaryDirectory() as root:
            files = dict(BASE, **changes)
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            if with_build:
                os.makedirs(os.path.join(root, "build"))
                units = [{"directory": os.path.join(root, "build"), "file": os.path.join(root, rel),
                          "command": f"{COMPILER} -std=c++20 -I{root}/src -c {root}/{rel} -o x.o"}
                         for rel in files if rel.endswith(".cpp")]
                with open(os.path.join(root, "build", "compile_commands.json"), "w") as f:
                    json.dump(units, f)
            run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            return run.returncode, run.stderr

    def test_a_tree_in_layers_passes(self):
        code, errors = self.run_check({})
        self.assertEqual(code, 0, errors)

    def test_an_upward_include_fails_in_every_spelling(self):
        cases = [
            ("quoted below src/", '#include "app/A.h"\n'),
            ("angle brackets", "#include <app/A.h>\n"),
            ("relative to the including file", '#include "../../app/A.h"\n'),
        ]
        for spelling, line in cases:
            for with_build in (False, True):
                with self.subTest(spelling=spelling, with_build=with_build):
                    code, errors = self.run_check({"src/ui/screens/U.cpp": '#include "ui/U.h"\n' + line},
                                                  with_build)
                    self.assertEqual(code, 1)
                    self.assertIn("src/ui/screens/U.cpp", errors)
                    self.assertIn("wash::ui does not link wash::app", errors)

    def test_an_include_through_a_macro_fails_the_preprocessor_pass(self):
        header = {"src/ui/U.h": '#pragma once\n#include "engine/E.h"\n#define HIGHER <app/A.h>\n#include HIGHER\n'}
        code, _ = self.run_check(header, with_build=False)
        self.assertEqual(code, 0, "the directives alone cannot see through the macro")
        code, errors = self.run_check(header)
        self.assertEqual(code, 1)
        self.assertIn("src/ui/U.h: includes (as the compiler followed it) src/app/A.h", errors)

    def test_a_header_reached_through_a_linked_folder_is_not_an_include_of_it(self):
        # app links ui and engine; a unit of app meets engine/E.h through ui/U.h, which is
        # ui's include, not app's: dropping app's link of engine then only leaves app/A.cpp's
        # own include of engine failing.
        code, errors = self.run_check({"src/app/CMakeLists.txt": "wash_library(app PUBLIC wash::ui)\n"})
        self.assertEqual(code, 1)
        self.assertIn("src/app/A.cpp: includes", errors)
        self.assertNotIn("src/ui/U.h", errors)

    def test_a_program_entry_may_include_what_its_program_links(self):
        # engine/main.cpp is the entry of a program that links ui: it may include ui/, the
        # library's own sources still may not.
        program = {"src/engine/CMakeLists.txt":
                   "wash_library(engine)\nwash_program(tool SOURCES main.cpp LIBS wash::engine wash::ui)\n",
                   "src/engine/main.cpp": '#include "ui/U.h"\nint main() { return 0; }\n'}
        code, errors = self.run_check(program)
        self.assertEqual(code, 0, errors)
        code, errors = self.run_check(dict(program, **{"src/engine/E.cpp": '#include "ui/U.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn("src/engine/E.cpp", errors)
        self.assertNotIn("main.cpp", errors)

    def test_a_stale_link_and_a_circle_fail(self):
        cases = [
            ("stale", {"src/ui/CMakeLists.txt": "wash_library(ui PUBLIC wash::engine wash::app)\n"},
             "links wash::app but nothing in ui/ includes it"),
            ("circle", {"src/engine/CMakeLists.txt": "wash_library(engine PUBLIC wash::ui)\n",
                        "src/engine/E.cpp": '#include "engine/E.h"\n#include "ui/U.h"\n'},
             "circle: "),
        ]
        for name, changes, message in cases:
            with self.subTest(name):
                code, errors = self.run_check(changes)
                self.assertEqual(code, 1)
                self.assertIn(message, errors)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
