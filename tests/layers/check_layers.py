#!/usr/bin/env python3
"""Fails when a source of a folder includes a header of a folder it may not include.

The folders and what each may include are listed once, in cmake/layers.txt, which also gives the
order the build adds them in; the README's layout table names every one of them.
"""
import pathlib
import re
import sys


def read_layers(root):
    """The folders with the set of folders each may include; None for a folder that may include any."""
    allowed = {}
    for line in (root / "cmake" / "layers.txt").read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, _, below = line.partition(":")
        names = below.split()
        allowed[folder.strip()] = None if names == ["*"] else set(names)
    return allowed


def readme_layout(root):
    """The rows of the README's layout table."""
    text = (root / "README.md").read_text(encoding="utf-8")
    table = text.split("| folder | what it holds |", 1)[-1].split("\n\n", 1)[0]
    return table


INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')


def violations(root):
    layers = read_layers(root)
    order = list(layers)
    for folder, allowed in layers.items():
        for below in sorted(allowed or ()):
            if below not in layers or order.index(below) > order.index(folder):
                yield f"cmake/layers.txt: {folder} may include {below}, which is not listed before it"
    layout = readme_layout(root)
    for folder in order:
        if f"`{folder}/`" not in layout:
            yield f"README.md: the layout table does not name {folder}/"
    for folder, allowed in sorted(layers.items()):
        if allowed is None:
            continue
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(1) != folder and match.group(1) not in allowed:
                    yield f"{path.relative_to(root)}:{number}: {folder} includes {match.group(1)}/"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(violations(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
