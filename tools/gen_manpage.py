#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the bamboo-ninja(6) man page from the executable's own help texts.

Usage: python3 tools/gen_manpage.py path/to/bamboo-ninja out.6
The sections are the --help of the program and of its subcommands, so the page never drifts from
the options the program accepts. Deterministic: no dates, the folders are printed in their
$XDG_... form (HOME is set to "~" while the help is read)."""
import os
import subprocess
import sys

SUBCOMMANDS = ['prefs', 'backend']


def help_text(exe, *words):
    env = dict(os.environ)
    env['HOME'] = '~'
    for var in ('XDG_DATA_HOME', 'XDG_CONFIG_HOME', 'XDG_STATE_HOME'):
        env.pop(var, None)
    out = subprocess.run([exe, *words, '--help'], env=env, check=True, capture_output=True, text=True)
    return out.stdout


def roff_escape(line):
    line = line.replace('\\', '\\\\').replace('-', '\\-')
    if line.startswith(('.', "'")):
        line = '\\&' + line
    return line


def block(text):
    """Help text kept as laid out (no filling), one roff line per line."""
    lines = ['.nf']
    for raw in text.rstrip('\n').split('\n'):
        lines.append(roff_escape(raw) if raw.strip() else '')
    lines.append('.fi')
    return lines


def main():
    exe, out = sys.argv[1], sys.argv[2]
    version = subprocess.run([exe, '--version'], check=True, capture_output=True, text=True).stdout.strip()
    page = ['.TH BAMBOO\\-NINJA 6 "" "%s" "Games"' % roff_escape(version),
            '.SH NAME', 'bamboo\\-ninja \\- 2D side\\-scrolling ninja platformer',
            '.SH SYNOPSIS', '.B bamboo\\-ninja', '[\\fIOPTIONS\\fR]', '.br',
            '.B bamboo\\-ninja prefs', '\\fIdump\\fR|\\fIget\\fR|\\fIset\\fR ...', '.br',
            '.B bamboo\\-ninja backend', '\\fIREQUEST\\fR \\-\\-server \\fIURL\\fR ...',
            '.SH DESCRIPTION',
            'Without options the game opens its window. Controls: arrows or A/D move, Space/Up/W jump, '
            'J or X shuriken, K or C dash, L or V disguise, hold H or B to buy a checkpoint, Esc pauses; '
            'F11 or Alt+Enter switches to fullscreen.',
            '.SH OPTIONS']
    page += block(help_text(exe))
    for sub in SUBCOMMANDS:
        page += ['.SH COMMAND: %s' % sub.upper()]
        page += block(help_text(exe, sub))
    page += ['.SH SEE ALSO', 'The automation protocol: docs/automation.md in the source tree.', '']
    with open(out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(page))


if __name__ == '__main__':
    main()
