#!/usr/bin/env python3
"""The content check on throwaway copies of the tree: it passes on the tree as it is, and fails
on each planted fault (a literal text in a template, a literal text in the game's code, a text
id missing from the tables, in a template and in code).

  test-check-texts.py --root REPO --tables GENERATED_RESOURCES
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MENU = "assets/Resources/Prefabs/UI/MenuUI.prefab"
SCREEN_CODE = "src/ui/screens/GameOverUI.cpp"

# (what is planted, file, text replaced, replacement, fragment the check must print)
CASES = [
    ("literal text in a template", MENU, '"textId": 102', '"text": "Play now"',
     'shows the literal text \'Play now\''),
    ("text id missing in a template", MENU, '"textId": 102', '"textId": 9999',
     "uses the text id 9999, which the en table lacks"),
    ("literal text in code", SCREEN_CODE, "Txt_CoinNum->SetText(\"+\" +",
     "Txt_CoinNum->SetText(\"Coins +\" +", 'SetText shows the literal text "Coins +"'),
    ("text id missing in code", SCREEN_CODE, "LocalizedText(kTitleNormal)", "LocalizedText(9998)",
     "uses the text id 9998, which the zh table lacks"),
]


def run_check(root, tables):
    result = subprocess.run([sys.executable, os.path.join(HERE, "check-texts.py"), "--root", root,
                             "--tables", tables], capture_output=True, text=True)
    return result.returncode, result.stdout


def copy_tree(repo, into):
    shutil.copytree(os.path.join(repo, "src"), os.path.join(into, "src"))
    shutil.copytree(os.path.join(repo, "assets/Resources/Prefabs/UI"),
                    os.path.join(into, "assets/Resources/Prefabs/UI"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--tables", required=True)
    args = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory(prefix="check-texts-") as tmp:
        clean = os.path.join(tmp, "clean")
        copy_tree(args.root, clean)
        code, out = run_check(clean, args.tables)
        if code != 0:
            print("FAIL: the tree as it is fails the check:\n" + out)
            failures += 1
        for name, rel, old, new, expected in CASES:
            planted = os.path.join(tmp, name.replace(" ", "-"))
            copy_tree(args.root, planted)
            path = os.path.join(planted, rel)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if old not in text:
                print(f"FAIL: {name}: {rel} no longer holds {old!r} to plant the fault on")
                failures += 1
                continue
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(old, new, 1))
            code, out = run_check(planted, args.tables)
            if code == 0 or expected not in out:
                print(f"FAIL: {name}: exit {code}, expected a line with {expected!r}:\n{out}")
                failures += 1
            else:
                print(f"ok: {name} fails the check")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
