#!/usr/bin/env python3
"""Fails when a source of a folder includes a header of a folder above it in the layer order.

Layers, lowest first: platform; core; settings; compile; ext; link; services; pages; then ui and app.
update and engine sit beside them with the few folders named here; sim uses the link's frame layer,
the compile opcode table and the engine; services and pages run the engine for the path preview.
"""
import pathlib
import re
import sys

ORDER = ["platform", "core", "settings", "compile", "ext", "link", "services", "pages"]
# Folders each folder may include besides its own.
ALLOWED = {folder: set(ORDER[:i]) for i, folder in enumerate(ORDER)}
ALLOWED["update"] = {"platform"}
ALLOWED["engine"] = {"platform", "core", "settings", "compile"}
# The offline path preview: zelc and the editor's preview pane compile and run programs.
ALLOWED["services"].add("engine")
ALLOWED["pages"].add("engine")
ALLOWED["sim"] = {"platform", "core", "settings", "compile", "link", "engine"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')


def violations(root):
    for folder, allowed in sorted(ALLOWED.items()):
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
