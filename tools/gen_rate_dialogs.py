#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the dialogs of the rate prompts: content/prefabs/RateDialog.json (the rate prompt),
BonusRateDialog.json (the star prompt with its gift) and StoreReview.json (the store's review
sheet of the review stand-in). The two prompts are drawn like the game's own boards (paper panel,
ink titles, the orange / grey / red buttons); their texts come from the localization file.

The prompts wire their buttons by tag: RATE (rate now), CLOSERATE (close), FEEDBACKRATE (send
feedback), RATEOK / RATEKO (the first screen's yes / no) and, in the bonus dialog, DISLIKERATE.

Usage: python3 tools/gen_rate_dialogs.py   (standard library only; the output is deterministic)"""
import json
import os

from ui_scene import INK, REF, WHITE, full, image, obj, rt

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, 'content', 'prefabs')
CURVE = [[0, 0], [0.7, 1.08], [1, 1]]


def label(name, text, size, key, r=None, color=INK):
    return obj(name, [r or full(), {"class": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
                                    "color": color}, {"class": "LocalizedText", "key": key}])


def button(name, tag, text, key, r, sprite="ui/button_orange", size=28, children=None):
    kids = [label("Label", text, size, key, color=WHITE)] if text else []
    return obj(name, [r, {"class": "Image", "sprite": sprite}, {"class": "Button"}], kids + (children or []), tag=tag)


def close_x():
    return button("Close", "CLOSERATE", "X", "rate_close_x", rt((280, 180), (64, 64)), "ui/button_red", 30)


def screen(name, title, title_key, body, body_key, kids, body_y=60, active=True):
    return obj(name, [full()], [
        label("Title", title, 36, title_key, rt((0, 160), (540, 56))),
        label("Body", body, 24, body_key, rt((0, body_y), (560, 90))),
    ] + kids, active=active)


def dialog(name, board_kids, extra):
    return {"format": 1, "name": name, "components": [
        {"class": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 420},
        {"class": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REF,
         "matchWidthOrHeight": 0.5},
        {"class": "Popup", "animContainer": name + "/Board", "animCurve": CURVE, "animDuration": 0.3}] + extra,
        "children": [
            image("Dim", color=[0, 0, 0, 0.55]),
            image("Board", "ui/panel_paper", r=rt((0, 0), (640, 440)), children=board_kids + [close_x()]),
        ]}


def answers(yes_text, yes_key, no_text, no_key, yes_tag, no_tag):
    return [button("Yes", yes_tag, yes_text, yes_key, rt((150, -120), (260, 72))),
            button("No", no_tag, no_text, no_key, rt((-150, -120), (260, 72)), "ui/button_normal")]


def rate_dialog():
    P = "RateDialog/Board/"
    kids = [
        screen("OkKoScreen", "Enjoying Bamboo Ninja?", "rate_enjoy_title",
               "Is the ninja's journey fun so far?", "rate_enjoy_body",
               answers("Yes!", "rate_yes", "Not really", "rate_not_really", "RATEOK", "RATEKO")),
        screen("RateScreen", "Rate Bamboo Ninja", "rate_title", "A rating helps other ninjas find the game.",
               "rate_body", [button("Rate", "RATE", "Rate now", "rate_now", rt((0, -120), (300, 72)))], active=False),
        screen("OpenerScreen", "Thank you!", "rate_thanks_title",
               "Would you rate us on the store?\nIt takes a few seconds.", "rate_thanks_body",
               answers("Rate now", "rate_now", "Later", "later", "RATE", "CLOSERATE")),
        screen("FeedbackScreen", "Help us improve", "rate_feedback_title",
               "Tell us what to make better:\nwe read every mail.", "rate_feedback_body",
               answers("Send feedback", "rate_send_feedback", "No, thanks", "no_thanks", "FEEDBACKRATE", "CLOSERATE")),
    ]
    return dialog("RateDialog", kids, [{"class": "RatePopup", "_okKoRateScreen": P + "OkKoScreen",
                                         "_RateScreen": P + "RateScreen", "_rateOpenerScreen": P + "OpenerScreen",
                                         "_sendFeedbackScreen": P + "FeedbackScreen"}])


def star_row(prefix):
    stars = []
    for i in range(5):
        path = prefix + "Stars/Star%d" % (i + 1)
        stars.append(obj("Star%d" % (i + 1), [rt((-180 + 90 * i, 0), (84, 84)), {"class": "Image", "color": [1, 1, 1, 0]},
                                              {"class": "Button"},
                                              {"class": "BonusRateStar", "EmptyStar": path + "/Empty",
                                               "FullStar": path + "/Full", "StarButton": path + ":Button"}],
                         [image("Empty", "rate/star_empty", raycast=False),
                          image("Full", "rate/star_full", raycast=False, active=False)]))
    return obj("Stars", [rt((0, -40), (460, 90))], stars)


def bonus_dialog():
    P = "BonusRateDialog/Board/"
    gift = image("Gift", "menus/icon_gift", r=rt((0, -128), (80, 80)), raycast=False)
    gift_up = image("Gift", "menus/icon_gift", r=rt((0, -30), (84, 84)), raycast=False)
    kids = [
        screen("StarScreen", "Rate us, get a gift!", "bonus_title", "Tap the stars: +150 coins and +5 gems", "bonus_body",
               [star_row(P + "StarScreen/"), gift], body_y=80),
        screen("OkKoScreen", "Enjoying Bamboo Ninja?", "rate_enjoy_title", "Answer and get +150 coins and +5 gems",
               "bonus_okko_body", answers("Yes!", "rate_yes", "Not really", "rate_not_really", "RATEOK", "RATEKO")),
        screen("OpenerScreen", "Your gift is ready!", "bonus_gift_title",
               "Thank you! Would you share\nyour rating on the store?", "bonus_gift_body",
               answers("Rate now", "rate_now", "Later", "later", "RATE", "CLOSERATE") + [gift_up]),
        screen("FeedbackScreen", "Your gift is ready!", "bonus_gift_title",
               "Thank you! Tell us how we\ncan make the game better.", "bonus_feedback_body",
               answers("Send feedback", "rate_send_feedback", "No, thanks", "no_thanks", "FEEDBACKRATE", "DISLIKERATE") + [gift_up]),
        screen("AlreadyReceivedScreen", "Gift already received", "bonus_received_title",
               "You have your gift. Would you\nrate us on the store?", "bonus_received_body",
               answers("Rate now", "rate_now", "Later", "later", "RATE", "CLOSERATE")),
        screen("OpenerPostBonusScreen", "Thank you!", "rate_thanks_title",
               "Would you rate us on the store?\nIt takes a few seconds.", "rate_thanks_body",
               answers("Rate now", "rate_now", "Later", "later", "RATE", "CLOSERATE")),
    ]
    return dialog("BonusRateDialog", kids, [{"class": "BonusRatePopup", "_okKoRateScreen": P + "OkKoScreen",
                                              "_starRateScreen": P + "StarScreen", "_rateOpenerScreen": P + "OpenerScreen",
                                              "_sendFeedbackScreen": P + "FeedbackScreen",
                                              "_alreadyReceivedBonusScreen": P + "AlreadyReceivedScreen",
                                              "_rateOpenerPostBonusScreen": P + "OpenerPostBonusScreen"}])


def store_review():
    """The store's own sheet (not the game's style): white card, five stars, submit."""
    stars = [obj("Star%d" % (i + 1), [rt((-160 + 80 * i, 0), (68, 68)), {"class": "Image", "sprite": "rate/star_full",
                                                                        "color": [0.78, 0.78, 0.8, 1]},
                                      {"class": "Button"}]) for i in range(5)]
    text = lambda name, t, size, r, color: obj(name, [r, {"class": "Text", "text": t, "fontSize": size, "color": color}])
    return {"format": 1, "name": "StoreReview", "components": [
        {"class": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 460},
        {"class": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REF}],
        "children": [
            image("Shade", color=[0, 0, 0, 0.5]),
            obj("Panel", [rt((0, -120), (720, 380)), {"class": "Image", "color": [1, 1, 1, 1]}], [
                text("Store", "Store review (stand-in)", 18, rt((0, 160), (660, 30)), [0.4, 0.42, 0.45, 1]),
                text("Title", "Rate this app", 32, rt((0, 118), (660, 50)), [0.12, 0.12, 0.14, 1]),
                text("Body", "Tell others what you think", 22, rt((0, 76), (660, 36)), [0.3, 0.3, 0.34, 1]),
                obj("Stars", [rt((0, 0), (420, 80))], stars),
                obj("NotNow", [rt((-150, -120), (220, 64)), {"class": "Image", "color": [1, 1, 1, 1]}, {"class": "Button"}],
                    [text("Label", "Not now", 24, full(), [0.1, 0.45, 0.3, 1])]),
                obj("Submit", [rt((150, -120), (220, 64)), {"class": "Image", "color": [0.1, 0.52, 0.34, 1]}, {"class": "Button"}],
                    [text("Label", "Submit", 24, full(), WHITE)]),
            ]),
        ]}


def write(name, doc):
    with open(os.path.join(PREFABS, name + '.json'), 'w') as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write('\n')


if __name__ == '__main__':
    write('RateDialog', rate_dialog())
    write('BonusRateDialog', bonus_dialog())
    write('StoreReview', store_review())
