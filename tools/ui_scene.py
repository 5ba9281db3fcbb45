# SPDX-License-Identifier: MIT
"""Building blocks of the UI scene and prefab generators (gen_menu_scenes.py, gen_rate_dialogs.py):
rect transforms, objects and images written as the engine's scene JSON, and the colours and
reference resolution the menus share. Standard library only."""

WHITE = [1, 1, 1, 1]
INK = [0.16, 0.1, 0.05, 1]  # the dark brown of texts on paper boards
REF = [1280, 720]  # reference resolution of every canvas scaler (pixels)


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"class": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    """Stretched over the whole parent."""
    return rt((0, 0), (0, 0), (0, 0), (1, 1))


def obj(name, comps, children=None, active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["components"] = comps
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def image(name, sprite=None, color=None, r=None, children=None, active=True, raycast=True):
    c = {"class": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    return obj(name, [r or full(), c], children, active)
