#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the scenes around the levels: content/scenes/Title.json (title), cot1.json (intro
story), cotend.json (end story) and Select.json (main menu, level map, upgrade
screen and disguise shop, lives).

Usage: python3 tools/gen_menu_scenes.py   (standard library only; the output is deterministic)"""
import json
import os

import progress
from ui_scene import INK, REF, WHITE, full, image, obj, rt

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, 'content', 'scenes')

# Chapter scroll requirements: scrolls from the previous chapter (of its 45) that open a chapter.
REQUIREMENTS = progress.requirements()  # {'Rung': ('Truc', 15), ...}, from content/progress.json
CHAPTERS = [('Truc', 'truc', 'Bamboo Forest', 'map_truc'), ('Rung', 'rung', 'Deep Forest', 'map_rung'),
            ('Nui', 'nui', 'Snow Mountains', 'map_nui'), ('Boss', 'boss', 'Orochi Fortress', 'map_boss')]
TILE_STEP, TILE_X0 = 180, 110
ARROW_Y = -165  # px from the middle of the screen: the map's arrows, under the tiles
TAB_NAMES = ['Bamboo', 'Forest', 'Mountain', 'Boss']


def label(name, text, size=32, key=None, r=None, color=WHITE, align="MiddleCenter", extra=None):
    comps = [r or full(), {"class": "Text", "text": text, "fontSize": size, "alignment": align, "color": color}]
    if key:
        comps.append({"class": "LocalizedLabel", "key": key})
    comps += extra or []
    return obj(name, comps)


def outlined(lab, px=2):
    """A label with a dark rim, readable over the busy menu background."""
    lab["components"][1]["outline"] = px
    return lab


def button(name, text, calls, r, key=None, sprite="ui/button_orange", size=30, click="CanvasMain.ClickNomal",
           extra=None, children=None, active=True, color=WHITE):
    on = list(calls) + ([click] if click else [])
    img = {"class": "Image", "sprite": sprite} if sprite else {"class": "Image", "color": [1, 1, 1, 0]}
    comps = [r, img, {"class": "Button", "onClick": on}] + (extra or [])
    kids = ([label("Label", text, size, key, color=color)] if text is not None else []) + (children or [])
    return obj(name, comps, kids, active)


def canvas(name, order, children, extra=None, active=True):
    comps = [{"class": "Canvas", "sortingOrder": order},
             {"class": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REF,
              "matchWidthOrHeight": 0.5}] + (extra or [])
    return obj(name, comps, children, active)


def audio(name, clip, loop=False, volume=1.0, awake=False):
    """A sound source; the looping ones are the scenes' music, under the player's music volume."""
    source = {"class": "AudioSource", "clip": clip, "loop": loop, "volume": volume, "playOnAwake": awake}
    if loop:
        source["group"] = "Music"
    return obj(name, [source])


def loading_panel():
    return canvas("LoadingPanel", 60, [
        image("Dim", color=[0, 0, 0, 0.92]),
        label("Text", "Loading...", 44, "loading", rt((0, 0), (500, 80))),
    ], active=False)


def dialog(name, title, title_key, body, body_key, buttons, first, cancel, active=False, pos=(0, 0), dim=True,
           board_pos=(0, 0), height=440):
    """A paper board `height` px tall: the title at its top, the body under it, then the buttons."""
    kids = [image("Dim", color=[0, 0, 0, 0.55])] if dim else []
    top = height // 2
    board = image("Board", "ui/panel_paper", r=rt(board_pos, (640, height)), children=[
        label("Title", title, 38, title_key, rt((0, top - 60), (560, 60)), INK),
        label("Body", body, 24, body_key, rt((0, top - 160), (560, 120)), INK),
    ] + buttons)
    kids.append(board)
    return obj(name, [rt(pos, (0, 0), (0, 0), (1, 1)), {"class": "FocusScope", "firstSelected": first, "onCancel": cancel}],
               kids, active)


def write(name, objects):
    with open(os.path.join(SCENES, name + '.json'), 'w') as f:
        json.dump({"format": 1, "objects": objects}, f, indent=1)
        f.write('\n')


# ---------------------------------------------------------------- title

def title():
    write('Title', [
        obj("Title", [{"class": "FirstScene", "click": "Title/Click", "themeMusic": "Title/Theme",
                       "loadingPanel": "LoadingPanel"}],
            [audio("Theme", "music/bamboo_theme_1", True, 0.6), audio("Click", "sfx/click")]),
        canvas("Canvas", 0, [
            image("Background", "menus/title_bg"),
            image("Logo", "ui/logo_title", r=rt((0, 110), (768, 300)), raycast=False),
            button("Start", None, ["Title.Play"], full(), click=None, sprite=None,
                   extra=[], children=[
                       label("TapToStart", "Tap to start", 40, "tap_to_start", rt((0, -190), (600, 70)),
                             extra=[{"class": "Blink"}])]),
        ], extra=[{"class": "FocusScope", "firstSelected": "Canvas/Start"}]),
        loading_panel(),
    ])


# ---------------------------------------------------------------- stories

def story_scene(name, panels, controller, extra_buttons, music):
    grid = [(-210, 170), (210, 170), (-210, -150), (210, -150)]
    kids = [image("Background", color=[0.1, 0.08, 0.12, 1]),
            label("Heading", panels[0][3], 30, panels[0][4], rt((0, 330), (1000, 50)))]
    for i, (sprite, caption, key, _, _) in enumerate(panels):
        x, y = grid[i]
        kids.append(image("Panel%d" % (i + 1), sprite, r=rt((x, y), (400, 300)), raycast=False, children=[
            image("Caption", color=[1, 0.97, 0.86, 0.94], r=rt((0, 18), (-16, 44), (0, 0), (1, 0), (0.5, 0)), raycast=False),
            label("CaptionText", caption, 18, key, rt((0, 18), (-24, 44), (0, 0), (1, 0), (0.5, 0)), INK),
        ]))
    kids += extra_buttons
    return kids


def cot1():
    panels = [("menus/story_1", "A quiet village slept under the moon.", "story1_1", "Long ago, in the bamboo valley...", "story1_heading"),
              ("menus/story_2", "Then the soldiers came with fire.", "story1_2", "", ""),
              ("menus/story_3", "The master fell and the scroll was stolen.", "story1_3", "", ""),
              ("menus/story_4", "One young ninja set out to win it back.", "story1_4", "", "")]
    skip = button("Skip", "Skip", ["Story.FinishStoryAnimation"], rt((-30, 30), (200, 70), (1, 0), (1, 0), (1, 0)),
                  "skip", click="Story/Click.Play")
    sounds = ["sfx/tingting", "sfx/portal_thunder", "sfx/crit_hit", "sfx/enemy_death_1", "sfx/checkpoint_chime", "sfx/click"]
    write('cot1', [
        obj("Story", [
            {"class": "CotTruyen", "loadingPanel": "LoadingPanel",
             **{"sound%d" % (i + 1): "Story/Sound%d" % (i + 1) for i in range(6)}},
            {"class": "ScriptSkipAnim", "loadingPanel": "LoadingPanel"},
            {"class": "StoryReel", "panels": ["Canvas/Panel%d" % (i + 1) for i in range(4)], "interval": 2.8,
             "story": "Story"}],
            [audio("Music", "music/menu_theme", True, 0.6, True), audio("Click", "sfx/click")] +
            [audio("Sound%d" % (i + 1), s) for i, s in enumerate(sounds)]),
        canvas("Canvas", 0, story_scene('cot1', panels, "Story", [skip], None),
               extra=[{"class": "FocusScope", "firstSelected": "Canvas/Skip", "onCancel": ["Story.FinishStoryAnimation"]}]),
        loading_panel(),
    ])


def cotend():
    panels = [("menus/story_3", "The fortress fell and Orochi was beaten.", "storyend_1", "The scroll comes home", "storyend_heading"),
              ("menus/story_1", "The village was rebuilt, lamp by lamp.", "storyend_2", "", ""),
              ("menus/story_4", "The young ninja became the new master.", "storyend_3", "", ""),
              ("menus/story_2", "But new shadows gather beyond the snow...", "storyend_4", "", "")]
    buttons = [
        button("Menu", "Menu", ["Story.BackToMain"], rt((-250, 30), (220, 70), (1, 0), (1, 0), (1, 0)), "menu", click="Story/Click.Play"),
        button("Again", "New journey", ["Story.ResetAllLevels"], rt((-30, 30), (220, 70), (1, 0), (1, 0), (1, 0)),
               "new_journey", sprite="ui/button_normal", click="Story/Click.Play", size=26),
    ]
    write('cotend', [
        obj("Story", [
            {"class": "CotTruyenEnd", "themeAudioSource": "Story/Music", "theme2": "music/bamboo_theme_2",
             "theme3": "music/bamboo_theme_3", "loadingPanel": "LoadingPanel"},
            {"class": "StoryReel", "panels": ["Canvas/Panel%d" % (i + 1) for i in range(4)], "interval": 2.8}],
            [audio("Music", "music/bamboo_theme_3", True, 0.6, True), audio("Click", "sfx/click")]),
        canvas("Canvas", 0, story_scene('cotend', panels, "Story", buttons, None),
               extra=[{"class": "FocusScope", "firstSelected": "Canvas/Menu", "onCancel": ["Story.BackToMain"]}]),
        loading_panel(),
    ])


# ---------------------------------------------------------------- menu scene

def counters(prefix, coin_ref, dm_ref):
    return [
        image("CoinIcon", "ui/hud_coin", r=rt((40, -40), (48, 48), (0, 1)), raycast=False),
        label("CoinText", "0", 30, r=rt((130, -40), (130, 48), (0, 1)), align="MiddleLeft"),
        image("GemIcon", "ui/hud_gem", r=rt((240, -40), (48, 48), (0, 1)), raycast=False),
        label("DMText", "0", 30, r=rt((330, -40), (130, 48), (0, 1)), align="MiddleLeft"),
    ]


def main_canvas():
    P = "CanvasMain/MainPanel/"
    quit_btn = button("Quit", "Quit", ["CanvasMain/MainPanel/Quit.OnPress_IE", "CanvasMain/MainPanel/Quit.OnRelease_IE"],
                      rt((170, -270), (300, 76)), "quit", sprite="ui/button_red", click=None,
                      extra=[{"class": "Quit", "ButtonEnabledSprite": P + "Quit:Image", "click": "Audio/ClickNomal",
                              "bang": "CanvasMain/QuitBoard", "Vec3": [0, 0, 0]}])
    main_panel = obj("MainPanel", [full(), {"class": "FocusScope", "firstSelected": P + "Play"}], [
        image("Logo", "ui/logo_title", r=rt((0, 190), (520, 203)), raycast=False),  # below the lives bar
        button("Play", "Play", ["CanvasMain.PlayContinue"], rt((0, 30), (380, 100)), "play", size=40, click=None),
        button("Map", "Map", ["CanvasMain.ShowMap"], rt((-170, -80), (300, 76)), "map"),
        button("Upgrades", "Upgrades & Shop", ["CanvasMain.OpenPanel(Dojo)"], rt((170, -80), (300, 76)),
               "upgrades", sprite="ui/button_normal", size=26),
        button("Settings", "Settings", ["SettingsBoard.Open"], rt((-170, -175), (300, 76)), "settings",
               sprite="ui/button_normal"),
        button("Rate", "Rate us", ["CanvasMain.OpenPanel(RatePanel)"], rt((170, -175), (300, 76)), "rate",
               sprite="ui/button_normal"),
        button("Privacy", "Privacy", ["CanvasMain.Policy"], rt((-170, -270), (300, 76)), "privacy",
               sprite="ui/button_normal"),
        quit_btn,
        # the words under the gift, not across it
        button("FreeGift", None, ["CanvasMain.ShowRewardAd"], rt((-110, -140), (110, 110), (1, 1)), None,
               sprite="menus/icon_gift", active=False,
               children=[outlined(label("Label", "Free gift", 22, "free_gift", rt((0, -72), (180, 30))))]),
    ])
    close = lambda panel: ["CanvasMain.ClosePanel(%s)" % panel]
    settings = dialog("SettingsPanel", "Settings", "settings", "", None, [
        # Shows the language in use in that language; a press moves on to the next one of the file.
        button("Language", "Language: English", ["CanvasMain.ChangeLanguage"], rt((0, 70), (360, 70)), "language_button",
               sprite="ui/button_normal", size=26, click=None),
        button("Music", "Music : On", ["CanvasMain.MusicOnOff"], rt((0, -20), (360, 80)), None),
        button("Privacy", "Privacy policy", ["CanvasMain.Policy"], rt((0, -110), (360, 70)), "privacy_policy",
               sprite="ui/button_normal", size=26),
        # Shown by ConsentBannerButton only where the consent front says a privacy-options entry is required.
        obj("PrivacyOptions", [rt((0, -180), (360, 56)),
                               {"class": "ConsentBannerButton", "button": "CanvasMain/SettingsPanel/Board/PrivacyOptions/Button"}],
            [button("Button", "Privacy options", [], full(), "privacy_options", sprite="ui/button_normal", size=24)]),
        button("Close", "Close", close("SettingsPanel"), rt((230, 160), (120, 56)), "close", sprite="ui/button_red", size=22),
    ], "CanvasMain/SettingsPanel/Board/Music", close("SettingsPanel"))
    rate = dialog("RatePanel", "Rate us", "rate", "Do you like the game? Rate us!", "rate_us", [
        button("RateNow", "Rate now", ["CanvasMain.RateOK"] + close("RatePanel"), rt((0, -40), (300, 70)), "rate_now"),
        button("Later", "Later", ["CanvasMain.RateLater"] + close("RatePanel"), rt((-160, -130), (260, 64)), "later",
               sprite="ui/button_normal", size=26),
        button("No", "No, thanks", ["CanvasMain.RateNo"] + close("RatePanel"), rt((160, -130), (260, 64)), "no_thanks",
               sprite="ui/button_red", size=26),
    ], "CanvasMain/RatePanel/Board/RateNow", close("RatePanel"))
    guide = dialog("Guide", "Welcome, young ninja!", "guide_title",
                   "Press Play to start your journey\nor open the Map to choose a level.\nCollect scrolls to open new lands.",
                   "guide_body", [button("Ok", "OK", close("Guide"), rt((0, -100), (260, 70)), "ok")],
                   "CanvasMain/Guide/Board/Ok", close("Guide"), height=400)
    gift = dialog("AddCoin", "Free gift!", "gift_title", "+200 coins   +10 gems", "gift_body",
                  [button("Ok", "OK", close("AddCoin"), rt((0, -70), (260, 70)), "ok")],
                  "CanvasMain/AddCoin/Board/Ok", close("AddCoin"), height=320)
    Q = "CanvasMain/MainPanel/Quit.QuitBoardAnswer"
    B = "CanvasMain/QuitBoard/Board/"

    def quit_rate(name, cls, answer):
        # The answer is recorded, then the board's sprite button (RateOk / RateLater / RateNo) runs.
        calls = ["%s(%d)" % (Q, answer), B + name + ".OnPress_IE", B + name + ".OnRelease_IE"]
        extra = [{"class": cls, "ButtonEnabledSprite": B + name + ":Image", "click": "Audio/ClickNomal"}]
        return calls, extra
    rate_calls, rate_extra = quit_rate("Rate", "RateOk", 1)
    later_calls, later_extra = quit_rate("Later", "RateLater", 2)
    no_calls, no_extra = quit_rate("No", "RateNo", 3)
    board = dialog("QuitBoard", "Enjoying Bamboo Ninja?", "quit_board_title", "Tell us with a rating before you go.",
                   "quit_board_body", [
                       button("Rate", "Rate now", rate_calls, rt((0, -40), (300, 70)), "rate_now", click=None, extra=rate_extra),
                       button("Later", "Later", later_calls, rt((-160, -130), (260, 64)), "later", sprite="ui/button_normal",
                              size=26, click=None, extra=later_extra),
                       button("No", "No, thanks", no_calls, rt((160, -130), (260, 64)), "no_thanks", sprite="ui/button_red",
                              size=26, click=None, extra=no_extra),
                   ], "CanvasMain/QuitBoard/Board/Rate", ["%s(2)" % Q], active=True, pos=(0, -2000))
    board["components"][0] = rt((0, -2000), (1280, 720))
    # Drawn and hit-tested in this order: the lives bar sits with the menu under every dialog, and
    # each dialog's dim layer takes the taps meant for what it covers.
    lives_bar, lives_panel = lives_widgets()
    return canvas("CanvasMain", 0, [image("Background", "menus/menu_bg")] + counters("CanvasMain", 0, 0) +
                  [main_panel, lives_bar, settings, rate, guide, gift, board, lives_panel],
                  extra=[{"class": "mainlv", "loading": "LoadingPanel", "clickLevel": "Audio/ClickLevel",
                          "clickLevelFalse": "Audio/ClickLevelFalse", "clickPlay": "Audio/ClickPlay",
                          "clickNomal": "Audio/ClickNomal", "clickBuy": "Audio/ClickBuy", "clickWin": "Audio/ClickWin",
                          "themeMusic": "Audio/Theme", "hd": "CanvasMain/Guide", "addcoin": "CanvasMain/AddCoin",
                          "FreeGift": "CanvasMain/MainPanel/FreeGift", "videosHas": 1,
                          "coinText": "CanvasMain/CoinText:Text", "dmText": "CanvasMain/DMText:Text",
                          "musiconoff": "CanvasMain/SettingsPanel/Board/Music/Label:Text",
                          "mainPanel": "CanvasMain/MainPanel", "mapCanvas": "LevelMap"}])


def level_tile(prefix, i, x, y, boss=False, name=None, number=None):
    name = name or "%s%d" % (prefix, i)
    return obj(name, [rt((x, y), (128, 128), (0, 0.5)), {"class": "Image", "sprite": "menus/tile_boss" if boss else "menus/tile_open"},
                      {"class": "Button", "onClick": []},
                      {"class": "LevelButton", "playButton": "LevelMap/PlayButton", "quangSang": "Highlight",
                       "iconLock": "Lock", "mainScript": "CanvasMain"}], [
        image("Highlight", "menus/tile_highlight", r=rt((0, 0), (180, 180)), raycast=False, active=False),
        label("Number", number or ("B" if boss else str(i)), 48, r=rt((0, 4), (128, 80)), color=INK),
        image("Lock", "menus/icon_lock", r=rt((34, -34), (56, 56)), raycast=False),
    ])


def fix_refs(tile, page_path):
    # references inside a tile are paths from the scene root
    base = "%s/Strip/%s" % (page_path, tile["name"])
    lb = tile["components"][3]
    lb["quangSang"] = base + "/Highlight"
    lb["iconLock"] = base + "/Lock"
    return tile


BOSS_PAIR_GAP = 110  # px: Boss1 and Tuyet1 either side of the boss page's middle


def map_page(prefix, key, title_text, bg):
    page_path = "LevelMap/" + key.capitalize()
    n = 1 if prefix == 'Boss' else 15
    tiles = []
    for i in range(1, n + 1):
        if n == 1:
            x, y = 640 - 64 + 64, 0
        else:
            x, y = TILE_X0 + (i - 1) * TILE_STEP, (50 if i % 2 == 0 else -40)
        tiles.append(fix_refs(level_tile(prefix, i, x, y, n == 1), page_path))
    if prefix == 'Boss':
        # The snow level after the boss shares its page, beside it.
        tiles[0]["components"][0] = rt((640 - 64 - BOSS_PAIR_GAP, 0), (128, 128), (0, 0.5))
        tiles.append(fix_refs(level_tile(prefix, 1, 640 - 64 + BOSS_PAIR_GAP, 0, name="Tuyet1", number="S"), page_path))
    width = TILE_X0 * 2 + (n - 1) * TILE_STEP
    lo = min(0, REF[0] - width)
    target = [0.0] if n == 1 else [float(max(lo, min(0, REF[0] / 2 - (TILE_X0 + k * TILE_STEP)))) for k in range(n)]
    slide = {"class": "MainSlideLevels", "content": page_path + "/Strip", "bigLevelName": prefix,
             "scrollTongText": page_path + "/ScrollTotal/Text:Text", "target": target,
             "firstLevel": "%s/Strip/%s1" % (page_path, prefix)}
    kids = [image("Background", "menus/" + bg, raycast=False),
            image("TitleBand", color=[0, 0, 0, 0.4], r=rt((0, -100), (560, 70), (0.5, 1)), raycast=False),
            label("Title", title_text, 44, "chapter_" + key, rt((0, -100), (800, 60), (0.5, 1))),
            obj("ScrollTotal", [rt((-150, -100), (220, 56), (1, 1))], [
                image("Icon", "ui/hud_scroll", r=rt((-70, 0), (48, 48)), raycast=False),
                label("Text", "0/45", 30, r=rt((30, 0), (140, 48)), align="MiddleLeft")]),
            obj("Strip", [rt((0, 0), (width, 200), (0, 0.5), (0, 0.5), (0, 0.5))], tiles)]
    if prefix != 'Boss':
        # below the tiles' rows, so no tile passes under an arrow
        kids += [button("Left", "<", [page_path + ".ScrollLeft"], rt((50, ARROW_Y), (70, 90), (0, 0.5)), None, "ui/button_normal", 40),
                 button("Right", ">", [page_path + ".ScrollRight"], rt((-50, ARROW_Y), (70, 90), (1, 0.5)), None, "ui/button_normal", 40)]
    if prefix in REQUIREMENTS:
        rk, rv = REQUIREMENTS[prefix]
        slide.update({"required": True, "requiredKey": rk, "requiredValue": rv, "requiredText": page_path + "/Required"})
        kids.append(obj("Required", [rt((0, 150), (420, 60)), {"class": "Image", "color": [0, 0, 0, 0.55], "raycastTarget": False}], [
            image("Icon", "ui/hud_scroll", r=rt((-170, 0), (44, 44)), raycast=False),
            label("Text", "Required     x%d" % rv, 28)]))
    return obj(key.capitalize(), [full(), slide], kids, active=False)


def level_map():
    tabs = []
    for i, (prefix, key, title_text, _) in enumerate(CHAPTERS):
        tabs.append(button("Tab" + key.capitalize(), TAB_NAMES[i],
                           ["LevelMap.ShowPage(%d)" % i], rt((-330 + i * 190, 50), (180, 64), (0.5, 0)), "tab_" + key,
                           sprite="ui/button_normal", size=24))
    kids = [map_page(p, k, t, b) for p, k, t, b in CHAPTERS]
    kids += [label("CoinText", "0", 30, r=rt((130, -40), (130, 48), (0, 1)), align="MiddleLeft"),
             image("CoinIcon", "ui/hud_coin", r=rt((40, -40), (48, 48), (0, 1)), raycast=False),
             image("GemIcon", "ui/hud_gem", r=rt((240, -40), (48, 48), (0, 1)), raycast=False),
             label("DMText", "0", 30, r=rt((330, -40), (130, 48), (0, 1)), align="MiddleLeft"),
             button("Back", "Back", ["CanvasMain.ShowMainMenu"], rt((90, 50), (160, 64), (0, 0)), "back", "ui/button_red", 26),
             button("Shop", "Upgrades & Shop", ["CanvasMain.OpenPanel(Dojo)"], rt((-150, -40), (260, 60), (1, 1)),
                    "upgrades", "ui/button_normal", 22)] + tabs
    kids.append(obj("ScrollX3", [rt((-170, 150), (200, 60), (1, 0)),
                                 {"class": "ScrollNumb", "scroll1": "LevelMap/ScrollX3/S1:Image",
                                  "scroll2": "LevelMap/ScrollX3/S2:Image", "scroll3": "LevelMap/ScrollX3/S3:Image"}],
                    [image("S%d" % i, "ui/hud_scroll", r=rt((-64 + (i - 1) * 64, 0), (56, 56)), raycast=False) for i in (1, 2, 3)],
                    active=False))
    kids.append(button("PlayButton", "Play", ["LevelMap/PlayButton.PlayLevelSellected"], rt((-150, 60), (240, 80), (1, 0)),
                       "play", click="CanvasMain.ClickPlayButton", size=34,
                       extra=[{"class": "PlayButton", "ScrollX3": "LevelMap/ScrollX3", "Loadding": "LoadingPanel"}],
                       active=False))
    return canvas("LevelMap", 1, kids, extra=[
        {"class": "LevelChoiseCanvas", "coinText": "LevelMap/CoinText:Text", "dmText": "LevelMap/DMText:Text",
         "playButton": "LevelMap/PlayButton", "ScrollX3": "LevelMap/ScrollX3", "truc": "LevelMap/Truc",
         "rung": "LevelMap/Rung", "nui": "LevelMap/Nui", "boss": "LevelMap/Boss"},
        {"class": "FocusScope", "firstSelected": "LevelMap/PlayButton", "onCancel": ["CanvasMain.ShowMainMenu"]}], active=False)


# ---------------------------------------------------------------- lives

def lives_widgets():
    L = "CanvasMain/LivesPanel"
    widget = obj("Lives", [rt((0, -40), (330, 56), (0.5, 1)), {"class": "Image", "color": [0, 0, 0, 0.45]},
                           {"class": "LivesManager"}], [
        image("Heart", "ui/hud_heart", r=rt((-130, 0), (48, 48)), raycast=False),
        label("TEXT_CURRENT_LIVES", "5", 30, r=rt((-80, 0), (60, 48)), align="MiddleLeft"),
        label("TEXT_TIMER", "Full", 28, r=rt((20, 0), (120, 48))),
        button("More", "+", ["CanvasMain.OpenPanel(LivesPanel)"], rt((130, 0), (48, 48)), None, "ui/button_orange", 30),
    ])
    P = L + ".%s"
    panel = dialog("LivesPanel", "Lives", "lives", "A life comes back every 5 minutes.", "lives_body", [
        button("Use", "Use a life", [P % "UseLife"], rt((-150, 0), (270, 64)), "lives_use", "ui/button_normal", 24, click=None),
        button("Refill", "Refill  100", [P % "RefillLives"], rt((150, 0), (270, 64)), "lives_refill", size=24, click=None,
               children=[image("Coin", "ui/hud_coin", r=rt((100, 0), (36, 36)), raycast=False)]),
        button("Slot", "+1 slot  20", [P % "BuyLifeSlot"], rt((-150, -75), (270, 64)), "lives_slot", size=24, click=None,
               children=[image("Gem", "ui/hud_gem", r=rt((100, 0), (36, 36)), raycast=False)]),
        button("Unlimited", "15 s of \u221e  5", [P % "StartUnlimited"], rt((150, -75), (270, 64)), "lives_unlimited", size=24,
               click=None, children=[image("Gem", "ui/hud_gem", r=rt((110, 0), (36, 36)), raycast=False)]),
        button("Close", "Close", ["CanvasMain.ClosePanel(LivesPanel)"], rt((0, -148), (220, 60)), "close", "ui/button_red", 24),
    ], L + "/Board/Use", ["CanvasMain.ClosePanel(LivesPanel)"], board_pos=(0, -30))
    panel["components"].append({"class": "LivesPanel", "lives": "CanvasMain/Lives:LivesManager", "main": "CanvasMain:mainlv",
                                "refillCoins": 100, "slotGems": 20, "unlimitedGems": 5})
    return [widget, panel]


# ---------------------------------------------------------------- upgrade screen and shop

TREES = [  # page, class, tab text, icon, node prices (coins, gems)
    ("Fi", "StarTreeFi", "Shuriken", "disguises/icon_shuriken",
     [150, 300, 500, 800, 1200, 1800, 2500], [0, 2, 4, 6, 10, 15, 25]),
    ("HP", "StarTreeHP", "Health", "disguises/icon_heart",
     [200, 400, 650, 1000, 1500, 2200, 3000], [0, 3, 5, 8, 12, 18, 30]),
    ("Trans", "StarTreeTrans", "Disguise", "disguises/icon_disguise",
     [120, 250, 400, 650, 1000, 1500, 2200], [0, 2, 3, 5, 8, 12, 20]),
    ("Dash", "StarTreeDash", "Dash", "disguises/icon_dash",
     [150, 300, 500, 800, 1200, 1800, 2600], [0, 2, 4, 6, 10, 15, 25]),
]
PAGES = [t[0] for t in TREES] + ["Shop"]
NODE_X0, NODE_STEP = -480, 160


def page_tab(page):
    """The open page's tab is orange, the others green."""
    return {"class": "PageTab", "tab": "Dojo/Tab%s:Image" % page, "open": "ui/button_orange", "closed": "ui/button_normal"}


def tree_page(page, cls, icon, coins, gems):
    base = "Dojo/" + page
    kids = []
    for i in range(1, 7):  # the chain between the nodes
        x = NODE_X0 + (i - 0.5) * NODE_STEP
        kids.append(image("Link%d" % i, color=[0.55, 0.4, 0.22, 1], r=rt((x, 40), (NODE_STEP - 90, 10)), raycast=False))
    for i in range(1, 8):
        x, y = NODE_X0 + (i - 1) * NODE_STEP, 40 + (28 if i % 2 == 0 else -28)
        kids.append(obj("Node%d" % i, [rt((x, y), (110, 110)), {"class": "Image", "sprite": "disguises/node_ring"},
                                       {"class": "Button", "onClick": ["%s.Sellect(%d)" % (base, i), "CanvasMain.ClickNomal"]}], [
            image("Sel", "disguises/node_selected", r=rt((0, 0), (138, 138)), raycast=False, active=False),
            image("Icon", icon, r=rt((0, 4), (60, 60) if "disguise" not in icon else (44, 66)), raycast=False),
            label("Number", str(i), 22, r=rt((0, -72), (40, 26)), color=WHITE),  # under the ring, clear of the padlock
            image("Bought", "disguises/node_bought", r=rt((0, 0), (110, 110)), raycast=False, active=False),
            image("Lock", "disguises/node_lock", r=rt((0, 0), (110, 110)), raycast=False, active=False),
        ]))
    # The node text wraps in a column narrower than the two effects of the top dash node together,
    # which its blanks push onto a line each.
    info_text = label("InfoText", "", 25, r=rt((-160, 30), (420, 70)), color=INK)
    info_text["components"][1]["wrap"] = True
    info = image("Info", "ui/panel_paper", r=rt((0, -215), (1000, 200)), children=[
        info_text,
        image("CoinIcon", "ui/hud_coin", r=rt((-400, -45), (44, 44)), raycast=False),
        label("CoinPrice", "0", 30, r=rt((-310, -45), (130, 44)), color=INK, align="MiddleLeft"),
        image("GemIcon", "ui/hud_gem", r=rt((-180, -45), (44, 44)), raycast=False),
        label("DMPrice", "0", 30, r=rt((-90, -45), (130, 44)), color=INK, align="MiddleLeft"),
        button("Upgrade", "Upgrade", ["%s.UpgrageIt" % base], rt((320, 0), (260, 90)), "upgrade", size=34, click=None),
    ])
    kids.append(info)
    comp = {"class": cls, "v": ["%s/Node%d/Sel" % (base, i) for i in range(1, 8)],
            "br": ["%s/Node%d/Bought" % (base, i) for i in range(1, 8)],
            "lk": ["%s/Node%d/Lock" % (base, i) for i in range(1, 8)],
            "coinPrice": coins, "dmPrice": gems,
            "Sang": [1, 1, 1, 1], "Toi": [0.42, 0.38, 0.34, 1], "KoDuCoin": [0.5, 0.04, 0.03, 1],  # dark red: reads on the orange button
            "coinPriceText": base + "/Info/CoinPrice:Text", "dmPriceText": base + "/Info/DMPrice:Text",
            "infoText": base + "/Info/InfoText:Text", "upgrageText": base + "/Info/Upgrade/Label:Text",
            "coinText": "Dojo/CoinText:Text", "dmText": "Dojo/DMText:Text", "main": "CanvasMain:mainlv"}
    if cls == "StarTreeDash":
        kids.append(image("Shield", "disguises/shield_badge", r=rt((NODE_X0 + 6 * NODE_STEP, 175), (90, 90)), raycast=False,
                          active=False))
        comp["shield"] = base + "/Shield"
    return obj(page, [full(), comp, page_tab(page)], kids, active=(page == "Fi"))


def shop_page():
    import gen_disguises
    base = "Dojo/Shop"
    tiles = []
    for n, (key, shown, price, mark) in enumerate(gen_disguises.DISGUISES):
        x, y = -440 + (n % 5) * 220, (75 if n < 5 else -145)
        t = base + "/Strip/" + key
        tiles.append(obj(key, [rt((x, y), (200, 210)), {"class": "Image", "sprite": "ui/panel_paper"},
                               {"class": "Button", "onClick": [t + ".Sellect", "CanvasMain.ClickNomal"]},
                               {"class": "ItemScript", "choiseButton": base + "/Confirm:ChoiseBtn", "quangSang": t + "/Highlight",
                                "tPrice": t + "/Price", "tBuyed": t + "/Owned", "tInUse": t + "/InUse", "itemName": key,
                                "price": price, "specChar": mark}], [
            image("Highlight", "menus/tile_highlight", r=rt((0, 0), (236, 246)), raycast=False, active=False),
            image("Icon", "disguises/" + key, r=rt((0, 30), (70, 105)), raycast=False),
            label("Name", shown, 19, "item_" + key, r=rt((0, -42), (190, 28)), color=INK),
            # the price row sits above the paper's lower red rule
            obj("Price", [rt((14, -70), (150, 30)), {"class": "Text", "text": mark or str(price), "fontSize": 24,
                                                      "alignment": "MiddleCenter", "color": INK}] +
                ([{"class": "LocalizedLabel", "key": "shop_" + mark.lower()}] if mark else []),
                [] if mark else [image("Coin", "ui/hud_coin", r=rt((-58, 0), (28, 28)), raycast=False)]),
            label("Owned", "Owned", 22, "shop_owned", r=rt((0, -70), (150, 30)), color=[0.15, 0.5, 0.2, 1]),
            obj("InUse", [rt((0, -70), (150, 30)), {"class": "Image", "color": [0.95, 0.7, 0.15, 1]}],
                [label("Text", "In use", 22, "shop_in_use", color=INK)]),
        ]))
    confirm = button("Confirm", "BUY", [base + "/Confirm.ClickOk"], rt((0, -300), (300, 80)), None, "ui/button_normal", 36,
                     click=None, active=False,
                     extra=[{"class": "ChoiseBtn", "item": [base + "/Strip/%s:ItemScript" % k for k, _, _, _ in gen_disguises.DISGUISES],
                             "TextBtn": base + "/Confirm/Label:Text", "coinText": "Dojo/CoinText:Text",
                             # Dark enough to read on the green button (contrast 4:1 and more).
                             "gold": [0.3, 0.2, 0, 1], "red": [0.5, 0.04, 0.03, 1], "gray": [0.22, 0.22, 0.22, 1],
                             "main": "CanvasMain:mainlv"}])
    portrait = obj("Portrait", [rt((-470, -300), (80, 80)), {"class": "DauBiNgo", "dauThuong": base + "/Portrait/Head",
                                                              "dauBiNgo": base + "/Portrait/Pumpkin"}], [
        image("Head", "disguises/head_ninja", r=rt((0, 0), (80, 80)), raycast=False),
        image("Pumpkin", "disguises/head_pumpkin", r=rt((0, 0), (80, 80)), raycast=False, active=False)])
    return obj("Shop", [full(), page_tab("Shop"), {"class": "ShopCanvas", "coinText": "Dojo/CoinText:Text", "dmText": "Dojo/DMText:Text",
                                 "content": base + "/Strip", "choiseBtn": base + "/Confirm", "beginvalue": 1400}], [
        obj("Strip", [rt((0, -10), (1280, 460))], tiles), confirm, portrait], active=False)


def dojo():
    tabs = []
    for i, page in enumerate(PAGES):
        text = TREES[i][2] if i < len(TREES) else "Shop"
        calls = ["CanvasMain.ClosePanel(Dojo/%s)" % p for p in PAGES if p != page] + ["CanvasMain.OpenPanel(Dojo/%s)" % page]
        tabs.append(button("Tab" + page, text, calls, rt((-440 + i * 220, 245), (200, 60)), "tab_" + page.lower(),
                           "ui/button_normal", 24))
    kids = [image("Background", "menus/menu_bg"), image("Shade", color=[0, 0, 0, 0.35], raycast=False),
            label("Title", "Dojo", 44, "dojo", rt((0, -45), (400, 60), (0.5, 1))),
            image("CoinIcon", "ui/hud_coin", r=rt((40, -40), (48, 48), (0, 1)), raycast=False),
            label("CoinText", "0", 30, r=rt((130, -40), (130, 48), (0, 1)), align="MiddleLeft"),
            image("GemIcon", "ui/hud_gem", r=rt((240, -40), (48, 48), (0, 1)), raycast=False),
            label("DMText", "0", 30, r=rt((330, -40), (130, 48), (0, 1)), align="MiddleLeft"),
            button("Close", "Close", ["CanvasMain.ClosePanel(Dojo)"], rt((-100, -40), (160, 60), (1, 1)), "close",
                   "ui/button_red", 24)]
    kids += tabs
    kids += [tree_page(p, c, ic, co, ge) for p, c, _, ic, co, ge in TREES] + [shop_page()]
    return canvas("Dojo", 2, kids, extra=[{"class": "FocusScope", "firstSelected": "Dojo/TabFi",
                                           "onCancel": ["CanvasMain.ClosePanel(Dojo)"]}], active=False)


def select():
    write('Select', [
        obj("AdController", [{"class": "AdCreator"}]),
        obj("Audio", [], [audio("Theme", "music/menu_theme", True, 0.6), audio("ClickLevel", "sfx/click"),
                          audio("ClickLevelFalse", "sfx/cage_clang", volume=0.7), audio("ClickPlay", "sfx/tingting"),
                          audio("ClickNomal", "sfx/click"), audio("ClickBuy", "sfx/coin_1"),
                          audio("ClickWin", "sfx/checkpoint_chime")]),
        main_canvas(),
        level_map(),
        dojo(),
        # Volumes, window, language and controls; "More..." leads to the settings panel above.
        {"prefab": "prefabs/settings_board.json", "name": "SettingsBoard",
         "overrides": {"": {"SettingsBoard": {"more": "CanvasMain/SettingsPanel"}}}},
        loading_panel(),
    ])


if __name__ == '__main__':
    title()
    cot1()
    cotend()
    select()
