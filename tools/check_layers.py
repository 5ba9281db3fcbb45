#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the one-way layer rule of the sources: a layer includes only the layers below it.

    app -> game -> framework -> platform -> engine

(engine includes none of the others; platform neither framework, game nor app; framework no game
or app header; game no app header). Inside the game the folders stand the same way:

    opponents -> level -> shared      menus -> shared

(shared includes no other game folder; level and menus stand side by side, neither includes the
other; opponents build on level; nothing includes opponents from below). Prints every offending
include as file:line and exits 1 when there is one. Usage: check_layers.py [SOURCE_ROOT]   (default: the repository's src/)
"""
import pathlib
import re
import sys

# For each layer, the layers its files must not include.
FORBIDDEN = {
    "engine": ("platform", "framework", "game", "app"),
    "platform": ("framework", "game", "app"),
    "framework": ("game", "app"),
    "game": ("app",),
    "game/shared": ("game/level", "game/menus", "game/opponents"),
    "game/level": ("game/menus", "game/opponents"),
    "game/menus": ("game/level", "game/opponents"),
    "game/opponents": ("game/menus",),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def violations(root: pathlib.Path):
    for layer, banned in FORBIDDEN.items():
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc", ".inl"):
                continue
            for n, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and any(m.group(1) == b or m.group(1).startswith(b + "/") for b in banned):
                    yield f"{path.relative_to(root)}:{n}: {layer} includes {m.group(1)}"


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not root.is_dir():
        print(f"check_layers: no source directory {root}", file=sys.stderr)
        return 2
    bad = list(violations(root))
    for v in bad:
        print(v, file=sys.stderr)
    if bad:
        print(f"check_layers: {len(bad)} include(s) against the layer order app -> game -> framework -> platform -> engine"
              " (in game: opponents -> level -> shared, menus -> shared)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
