#!/usr/bin/env python3
"""The content check of the game's texts.

Fails (exit 1, one line per fault) when
  - a screen template (assets/Resources/Prefabs/UI) gives a text component a literal "text" with
    letters in it: player-facing words come from the text tables by "textId";
  - the game's sources (src/ above src/engine) pass a string literal with letters to a text
    widget (SetText) or to the SDK stand-in's painter (Label);
  - a text id used by a template ("textId") or by the sources (GetTextContent, LocalizedText or
    Words with a number or named constants "kName = 12") is missing from a language's table.

  check-texts.py --root REPO --tables GENERATED_RESOURCES
"""
import argparse
import glob
import json
import os
import re
import sys
import unicodedata

LANGUAGE_FOLDERS = {"en": "", "zh": "Lang/zh"}
# Template components that show a text (the toolkit's text and the game's own text widget).
TEXT_COMPONENTS = ("Text", "UIText")
TEXT_CALL = re.compile(r"\b(SetText|Label)\s*\(")
ID_CALL = re.compile(r"\b(GetTextContent|LocalizedText|Words)\s*\(")
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def has_letters(text):
    return any(unicodedata.category(c).startswith("L") for c in text)


def call_arguments(source, start):
    """The text between the parenthesis at `start` and its partner."""
    depth = 0
    for i in range(start, min(len(source), start + 2000)):
        if source[i] == "(":
            depth += 1
        elif source[i] == ")":
            depth -= 1
            if depth == 0:
                return source[start + 1:i]
    return source[start + 1:start + 2000]


def strip_comments(source):
    source = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), source, flags=re.S)
    return re.sub(r"//[^\n]*", "", source)


def load_tables(tables):
    ids = {}
    for lang, folder in LANGUAGE_FOLDERS.items():
        path = os.path.join(tables, folder, "LocalizationTool", "text_config.json")
        try:
            with open(path, encoding="utf-8") as f:
                items = json.load(f)["textConfigAssetItems"]
            ids[lang] = {item["ID"] for item in items if item.get("Content")}
        except (OSError, ValueError, KeyError) as e:
            ids[lang] = set()
            print(f"check-texts: the {lang} table {path} cannot be read ({e})")
    return ids


def walk_template(node, path, used, faults):
    for comp in node.get("components", []):
        props = comp.get("properties", {})
        if comp.get("type") in TEXT_COMPONENTS:
            where = f"{path}: object \"{node.get('name', '?')}\""
            if "textId" in props:
                used.append((props["textId"], where))
            elif has_letters(props.get("text", "")):
                faults.append(f"{where} shows the literal text {props['text']!r}; "
                              "give it a \"textId\" from the text table")
    for child in node.get("children", []):
        walk_template(child, path, used, faults)


def check_sources(root, used, faults):
    constants = {}
    files = []
    for path in sorted(glob.glob(os.path.join(root, "src", "**", "*.*"), recursive=True)):
        if not path.endswith((".cpp", ".h")):
            continue
        with open(path, encoding="utf-8") as f:
            source = strip_comments(f.read())
        files.append((os.path.relpath(path, root), source))
        for name, value in re.findall(r"\b(\w+)\s*=\s*(\d+)\s*[,;]", source):
            constants.setdefault(name, int(value))
    for rel, source in files:
        # The engine shows texts it is given (templates, callers); the game's words start above it.
        game_code = not rel.startswith(os.path.join("src", "engine") + os.sep)
        for m in TEXT_CALL.finditer(source if game_code else ""):
            args = call_arguments(source, m.end() - 1)
            line = source.count("\n", 0, m.start()) + 1
            for literal in STRING.findall(args):
                if has_letters(literal):
                    faults.append(f"{rel}:{line}: {m.group(1)} shows the literal text "
                                  f"\"{literal}\"; look it up by id in the text table")
        for m in ID_CALL.finditer(source):
            args = call_arguments(source, m.end() - 1)
            line = source.count("\n", 0, m.start()) + 1
            # A number, or the named constants (kName) the argument picks from.
            if args.strip().isdigit():
                used.append((int(args), f"{rel}:{line}"))
            for token in re.findall(r"\bk[A-Z]\w*", STRING.sub("", args)):
                if token in constants:
                    used.append((constants[token], f"{rel}:{line}"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--tables", required=True)
    args = parser.parse_args()

    faults, used = [], []
    templates = sorted(glob.glob(os.path.join(args.root, "assets/Resources/Prefabs/UI/*.prefab")))
    for path in templates:
        rel = os.path.relpath(path, args.root)
        try:
            with open(path, encoding="utf-8") as f:
                walk_template(json.load(f), rel, used, faults)
        except ValueError as e:
            faults.append(f"{rel}: not a JSON template ({e})")
    check_sources(args.root, used, faults)

    tables = load_tables(args.tables)
    for text_id, where in used:
        for lang, ids in tables.items():
            if text_id not in ids:
                faults.append(f"{where} uses the text id {text_id}, which the {lang} table lacks")
    for fault in faults:
        print("check-texts: " + fault)
    if faults:
        return 1
    print(f"check-texts: {len(templates)} templates and the sources use "
          f"{len({i for i, _ in used})} text ids, all in every language's table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
