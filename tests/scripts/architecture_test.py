#!/usr/bin/env python3
"""docs/architecture.md against the code: every folder, file and symbol it names exists where it
says, its message table is every send and listen of the code, and each settings key is defined
and written by its one owner folder only.

Usage: architecture_test.py REPO_ROOT   (runs under CTest)
"""
import os
import re
import sys
import unittest

ROOT = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else ".")
SRC = os.path.join(ROOT, "src")
PAGE = os.path.join(ROOT, "docs", "architecture.md")
PATH_START = ("src/", "tests/", "tools/", "assets/", "docs/", "scripts/", "packaging/", "bench/")
SOURCE_ENDING = (".h", ".hpp", ".cpp", ".inl")


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def page_sections():
    """The page's "## " sections by title, each its text."""
    sections, title = {}, ""
    for line in read(PAGE).splitlines():
        if line.startswith("## "):
            title = line[3:].strip()
            sections[title] = []
        elif title:
            sections[title].append(line)
    return {k: "\n".join(v) for k, v in sections.items()}


def ticked(text):
    return re.findall(r"`([^`]+)`", text)


def table_rows(text):
    """The cells of a markdown table's body rows."""
    rows = []
    for line in text.splitlines():
        if line.startswith("|") and not line.startswith("|---"):
            rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows[1:]


def source_files():
    for dirpath, _, files in os.walk(SRC):
        for name in files:
            if name.endswith(SOURCE_ENDING):
                yield os.path.join(dirpath, name)


SOURCES = {path: read(path) for path in source_files()}


def defines(text, symbol):
    """True when `symbol` (Name or Scope::Name) is spelled in `text`, or its parts are."""
    symbol = symbol.rstrip("()")
    if symbol in text:
        return True
    parts = symbol.split("::")
    return all(re.search(r"\b" + re.escape(p) + r"\b", text) for p in parts)


def is_symbol(token):
    return re.fullmatch(r"[A-Za-z_]\w*(::[A-Za-z_]\w*)*(\(\))?", token) is not None


def is_path(token):
    return token.startswith(PATH_START)


def bare_file(token):
    """A file named without its folder ("WaterGun.h"), found below src/, or None."""
    if "/" in token or not token.endswith(SOURCE_ENDING):
        return None
    found = [p for p in SOURCES if os.path.basename(p) == token]
    return found[0] if len(found) == 1 else None


class ArchitecturePage(unittest.TestCase):
    sections = page_sections()

    def test_every_named_path_exists(self):
        for token in ticked(read(PAGE)):
            if is_path(token):
                with self.subTest(token):
                    self.assertTrue(os.path.exists(os.path.join(ROOT, token)), f"{token} does not exist")

    def test_the_layer_table_lists_every_library_folder(self):
        listed = {row[1].strip("`/").removeprefix("src/") for row in table_rows(self.sections["Layers"])}
        folders = {d for d in os.listdir(SRC) if os.path.isfile(os.path.join(SRC, d, "CMakeLists.txt"))}
        self.assertEqual(listed, folders)

    def test_each_step_of_a_worked_path_names_files_that_hold_its_symbols(self):
        steps = re.split(r"\n(?=\d+\. )|\n\n", self.sections["Worked paths"])
        checked = 0
        for step in steps:
            tokens = ticked(step)
            files = [os.path.join(ROOT, t) for t in tokens if is_path(t) and t.endswith(SOURCE_ENDING)]
            files += [f for f in map(bare_file, tokens) if f]
            if not files:
                continue
            text = "\n".join(read(f) for f in files if os.path.isfile(f))
            for token in tokens:
                if is_symbol(token) and not bare_file(token):
                    checked += 1
                    with self.subTest(step=step.split("\n")[0][:60], symbol=token):
                        self.assertTrue(defines(text, token),
                                        f"{token} is in none of {[os.path.relpath(f, ROOT) for f in files]}")
        self.assertGreater(checked, 40, "the worked paths name too few symbols to check")

    def test_the_upward_links_are_installed_where_the_table_says(self):
        links = read(os.path.join(SRC, "app", "UpwardLinks.cpp"))
        everything = "\n".join(SOURCES.values())
        for row in table_rows(self.sections["Calls that go up"]):
            for token in (t for cell in row[1:] for t in ticked(cell) if is_symbol(t)):
                with self.subTest(token):
                    where = links if token.startswith("App::Install") else everything
                    self.assertTrue(defines(where, token), token)

    def test_the_message_table_is_every_send_and_listen(self):
        pattern = re.compile(r"MessageCenter::(SendMessage|AddListener)\w*(?:<[^>]*>)?\(\s*MessageID::(\w+)")
        in_code = set()
        for path, text in SOURCES.items():
            if "/framework/message/" in path:
                continue
            for kind, name in pattern.findall(text):
                in_code.add((kind, name, os.path.relpath(path, ROOT)))
        on_page = set()
        for row in table_rows(self.sections["Messages"]):
            name = row[0].strip('"')
            on_page |= {("SendMessage", name, f) for f in ticked(row[2])}
            on_page |= {("AddListener", name, f) for f in ticked(row[3])}
        self.assertEqual(sorted(on_page - in_code), [], "on the page but not in the code")
        self.assertEqual(sorted(in_code - on_page), [], "in the code but not on the page")

    def test_each_settings_key_has_one_owner_folder(self):
        rows = table_rows(self.sections["Settings keys"])
        keys = {row[0].strip('"'): (row[1].strip("`"), ticked(row[2])) for row in rows}
        self.assertEqual(len(keys), len(rows), "a key has two rows")
        # Where each key's text is defined: only in its owner folder.
        defined_in = {}
        for path, text in SOURCES.items():
            folder = os.path.relpath(path, SRC).split(os.sep)[0]
            for key in keys:
                if re.search(r'=\s*"' + re.escape(key) + '"', text):
                    defined_in.setdefault(key, set()).add(folder)
        for key, (owner, files) in keys.items():
            with self.subTest(key):
                self.assertEqual(defined_in.get(key), {owner})
                for f in files:
                    self.assertTrue(f.startswith(f"src/{owner}/"), f)
                    self.assertRegex(read(os.path.join(ROOT, f)), r"\.Set(Int|String)\(")
        # A write names its key through a constant; the constant must be its own folder's.
        constant = re.compile(r"(\w+)\s*=\s*\"([^\"]+)\"")
        owner_of_constant = {}
        for path, text in SOURCES.items():
            folder = os.path.relpath(path, SRC).split(os.sep)[0]
            for name, value in constant.findall(text):
                if value in keys:
                    owner_of_constant[name] = folder
        write = re.compile(r"\.Set(?:Int|String)\(\s*(?:[\w:]*::)?(\w+)")
        writers = set()
        for path, text in SOURCES.items():
            if "/engine/" in path or "SettingsStore" not in text and "store." not in text:
                continue
            folder = os.path.relpath(path, SRC).split(os.sep)[0]
            for name in write.findall(text):
                if name in owner_of_constant:
                    writers.add(folder)
                    with self.subTest(file=os.path.relpath(path, ROOT), key=name):
                        self.assertEqual(owner_of_constant[name], folder,
                                         f"{folder}/ writes a key of {owner_of_constant[name]}/")
        self.assertEqual(writers - {owner for owner, _ in keys.values()}, set())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
