#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the SPDX licence line at the top of every source file of the project that lacks it:
C++ (src/, tests/, bench/), Python (tools/) and shell scripts (scripts/, tools/). A shebang stays
the first line. Run with --check to list the files without the line (exit code 1 when any).

Usage: python3 tools/add_spdx.py [--check]"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LICENSE = 'MIT'
TAG = 'SPDX-License-Identifier:'
GROUPS = [
    # C++: a blank line after it, so the formatter never reads it as part of the file's first comment.
    (('src', 'tests', 'bench'), ('.cpp', '.h', '.hpp'), '// ', '\n'),
    (('tools', 'scripts'), ('.py', '.sh'), '# ', ''),
]


def files():
    for dirs, exts, comment, gap in GROUPS:
        for d in dirs:
            for p in sorted((ROOT / d).rglob('*')):
                if p.is_file() and p.suffix in exts and 'fixtures' not in p.parts:
                    yield p, comment, gap


def main():
    check = '--check' in sys.argv
    missing = []
    for path, comment, gap in files():
        text = path.read_text(encoding='utf-8')
        line = '%s%s %s\n' % (comment, TAG, LICENSE)
        if gap and text.startswith(line) and not text.startswith(line + gap):
            missing.append(path)  # an older header without its blank line
            if not check:
                path.write_text(line + gap + text[len(line):], encoding='utf-8')
            continue
        if TAG in '\n'.join(text.split('\n')[:2]):  # first line, or second after a shebang
            continue
        missing.append(path)
        if check:
            continue
        line += gap
        if text.startswith('#!'):
            first, _, rest = text.partition('\n')
            text = first + '\n' + line + rest
        else:
            text = line + text
        path.write_text(text, encoding='utf-8')
    for p in missing:
        print(p.relative_to(ROOT))
    if check:
        sys.exit(1 if missing else 0)
    print('%d files given the SPDX line' % len(missing), file=sys.stderr)


if __name__ == '__main__':
    main()
