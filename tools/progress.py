# SPDX-License-Identifier: MIT
"""The chapters, levels and save keys of the game, read from content/progress.json (the copy of
src/game/shared/Progress.h that the tools share; a game test keeps the two equal).

    import progress
    progress.catalogue()      # scene names in play order: truc1..truc15, rung1.., nui1.., Boss1, Tuyet1
    progress.page_of("rung4") # "Rung"
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = json.load(open(os.path.join(ROOT, "content", "progress.json"), encoding="utf-8"))
CHAPTERS = DATA["chapters"]
FINAL_LEVELS = DATA["finalLevels"]
KEYS = DATA["keys"]


def scene_name(level):
    """The scene of a catalogue level: a chapter level's scene starts in lower case ("Truc7" -> "truc7")."""
    return level if level in FINAL_LEVELS else level[0].lower() + level[1:]


def levels():
    """The catalogue names in play order ("Truc1".."Nui15", "Boss1", "Tuyet1")."""
    return [f"{c['prefix']}{i}" for c in CHAPTERS for i in range(1, c["levels"] + 1)] + list(FINAL_LEVELS)


def catalogue():
    """The level scenes in play order."""
    return [scene_name(n) for n in levels()]


def page_of(level):
    """The map page of a level (scene or catalogue name)."""
    for c in CHAPTERS:
        p = c["prefix"]
        if level[:len(p)].lower() == p.lower() and level[len(p):].isdigit():
            return c["page"]
    if level in FINAL_LEVELS:
        return DATA["finalPage"]
    raise KeyError(f"{level} is no catalogue level")


def requirements():
    """Page -> (previous page, scrolls of it that open the page's first level), for the gated pages."""
    pages = [(c["page"], c["requiredScrolls"]) for c in CHAPTERS] + [(DATA["finalPage"], DATA["finalRequiredScrolls"])]
    return {page: (pages[i - 1][0], need) for i, (page, need) in enumerate(pages) if need}
