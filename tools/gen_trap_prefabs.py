# SPDX-License-Identifier: MIT
"""Trap and prop prefabs and animators: content/prefabs/<Kind>.json (the Tiled object type of each)
and content/animators/<name>.json, from one table, so every trap is laid out the same way: the
trap's component, its sprite and animator on the root (animation events reach the component
directly), colliders carrying the hazard tags, sound sources as children.

Run: python3 tools/gen_trap_prefabs.py   (deterministic; also run by generate_content.py)"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_LAYER = 0
TRAP_LAYER = 13
GROUND_LAYER = 10
PICKUP_LAYER = 11
# Touch-only zones and drops: shurikens, the soldiers' sight and the dash pass through them.
IGNORE_RAYCAST_LAYER = 2
SOLID_FOR_RAYS = (1 << 0) | (1 << 8) | (1 << 9) | (1 << 10) | (1 << 16)  # default, player, enemy, ground, platform


def write(path, doc):
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


def sprite(name, order=4, layer=None, **kw):
    c = {"class": "SpriteRenderer", "sprite": "traps/" + name, "sortingOrder": order}
    if layer:
        c["sortingLayer"] = layer
    c.update(kw)
    return c


def animator(name):
    return {"class": "Animator", "controller": "animators/%s.json" % name}


def box(size, offset=(0, 0), trigger=False):
    c = {"class": "BoxCollider2D", "size": list(size), "offset": list(offset)}
    if trigger:
        c["isTrigger"] = True
    return c


def static_body():
    return {"class": "Rigidbody2D", "bodyType": "Static"}


def kinematic_body():
    return {"class": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0}


def audio(name, clip, loop=False, volume=1.0):
    return {"name": name, "components": [{"class": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": False,
                                          "spatialBlend": 0.6, "volume": volume}]}


def node(name, position=(0, 0, 0), components=(), children=(), tag=None, layer=None, active=True, scale=None):
    n = {"name": name, "position": list(position), "components": list(components)}
    if children:
        n["children"] = list(children)
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if not active:
        n["active"] = False
    if scale:
        n["scale"] = list(scale)
    return n


def particles(name, sprite_name, color, burst=10, speed=(1, 3), life=(0.4, 0.8), size=(0.08, 0.18), gravity=0.5,
              loop=False, rate=0, position=(0, 0, 0), spread=360, duration=0.3):
    return node(name, position, [{"class": "ParticleSystem", "duration": duration, "loop": loop, "maxParticles": 60,
                                  "burstCount": burst, "rateOverTime": rate, "startSpeed": list(speed),
                                  "startLifetime": list(life), "startSize": list(size), "gravityModifier": gravity,
                                  "spreadAngle": spread, "sprite": sprite_name, "startColor": color,
                                  "endColor": color[:3] + [0]}])


# ---- animators ----

def one(clip, events=None, loop=True):
    s = {"clip": "traps/" + clip, "loop": loop}
    if events:
        s["events"] = [{"frame": f, "function": fn} for f, fn in events]
    return s


def animators():
    return {
        "bay_gau": {"parameters": {"Hit": {"type": "trigger"}, "Break": {"type": "trigger"}}, "defaultState": "Armed",
                    "states": {"Armed": one("bay_gau_idle"), "Shut": one("bay_gau_hit", loop=False),
                               "Broken": one("bay_gau_break", loop=False)},
                    "anyState": [{"to": "Broken", "conditions": [{"param": "Break"}]},
                                 {"to": "Shut", "conditions": [{"param": "Hit"}]}]},
        # The arc: dark for a while, then lit (Giat on its first frame, StopGiat after the last).
        "may": {"parameters": {}, "defaultState": "Idle",
                "states": {"Idle": {"clip": "traps/may_idle", "fps": 0.5, "loop": False,
                                    "transitions": [{"to": "Firing", "exitTime": 1}]},
                           "Firing": {"clip": "traps/may_fire", "fps": 3, "loop": False,
                                      "events": [{"frame": 0, "function": "Giat"}, {"frame": 2, "function": "StopGiat"}],
                                      "transitions": [{"to": "Idle", "exitTime": 1}]}}},
        "set": {"parameters": {}, "defaultState": "Idle",
                "states": {"Idle": {"clip": "traps/set_idle", "fps": 0.5, "loop": False,
                                    "transitions": [{"to": "Firing", "exitTime": 1}]},
                           "Firing": {"clip": "traps/set_on", "fps": 2, "loop": False,
                                      "events": [{"frame": 0, "function": "FuegoON"}, {"frame": 2, "function": "FuegoOFF"}],
                                      "transitions": [{"to": "Idle", "exitTime": 1}]}}},
        "gai": {"parameters": {"Action": {"type": "trigger"}}, "defaultState": "Idle",
                "states": {"Idle": one("gai_idle"),
                           "Action": one("gai_action", [(0, "PlaySoundTrap1")], loop=False)},
                "anyState": [{"to": "Action", "conditions": [{"param": "Action"}]}]},
        "ong_lua": {"parameters": {}, "defaultState": "Pulse",
                    "states": {"Pulse": {"clip": "traps/ong_lua_pulse", "fps": 0.7, "events": [{"frame": 0, "function": "Trap6PlaySound"}]}}},
        "vent": {"parameters": {}, "defaultState": "Glow",
                 "states": {"Glow": {"clip": "traps/vent_glow", "fps": 2, "events": [{"frame": 2, "function": "Trap7PlaySound"}]}}},
        "cuc_mau": {"parameters": {}, "defaultState": "Swing", "states": {"Swing": one("cuc_mau_swing")}},
        "long_linh": {"parameters": {}, "defaultState": "Stab",
                      "states": {"Stab": {"clip": "enemies/linh_kg_strike", "loop": False, "fps": 4,
                                          "events": [{"frame": 1, "function": "Xien"}]}}},
        "saw": {"parameters": {}, "defaultState": "Spin", "states": {"Spin": one("saw_spin")}},
        "doc": {"parameters": {}, "defaultState": "Flow", "states": {"Flow": one("doc_roi")}},
        "doc_tran": {"parameters": {}, "defaultState": "Flow", "states": {"Flow": one("doc_tran")}},
        "doc_sat": {"parameters": {}, "defaultState": "Flow", "states": {"Flow": one("doc_sat")}},
        "may_arc": {"parameters": {}, "defaultState": "Flicker", "states": {"Flicker": one("may_arc")}},
        "set_fire": {"parameters": {}, "defaultState": "Flicker", "states": {"Flicker": one("set_fire")}},
    }


# ---- prefabs ----

def container(cls, art, tag, loai="Tien"):
    # A trigger: the ninja runs past in front of it; shurikens and the dash still find it.
    return {"format": 1, "name": cls, "tag": tag, "layer": DEFAULT_LAYER,
            "components": [sprite(art), static_body(), box((0.7, 0.85), (0, 0.45), True),
                           {"class": cls, "loai": loai, "tienTo": False, "tuiTien": "prefabs/TuiTien.json",
                            "tuiTienTo": "prefabs/TuiTienTo.json", "enemy": ["prefabs/LinhCamKiem.json"],
                            "bonus": ["prefabs/heart.json", "prefabs/shield_pickup.json", "prefabs/gem.json"],
                            "phiTieu": "prefabs/TuiTien.json", "special": "prefabs/scroll.json", "force": 260.0}]}


def coin_bag(name, art, tag, radius):
    # A body that flies out of the container, with the pickup trigger (its tag pays the reward).
    return {"format": 1, "name": name, "tag": tag, "layer": PICKUP_LAYER,
            "components": [sprite(art, 6), {"class": "Rigidbody2D", "gravityScale": 1, "mass": 1, "constraints": 4},
                           {"class": "CircleCollider2D", "radius": radius, "friction": 0.8},
                           {"class": "CircleCollider2D", "radius": radius + 0.05, "isTrigger": True}]}


def bear_trap():
    return {"format": 1, "name": "TrapBayGau", "tag": "Untagged", "layer": TRAP_LAYER,
            "components": [sprite("bay_gau_open", 6), animator("bay_gau"), box((0.7, 0.3), (0, 0.15), True),
                           {"class": "TrapBayGau", "timeHold": 2.0, "anim": "TrapBayGau"}]}


def cage_trap():
    linh = node("Linh", (0.35, 0.15, 0), [
        {"class": "SpriteRenderer", "sprite": "enemies/linh_kg_strike_0", "sortingOrder": 5, "flipX": False},
        {"class": "Animator", "controller": "animators/long_linh.json"},
        {"class": "TrapLongLinh", "dauGiao": "TrapLong/CaiLong/Linh/DauGiao"}],
        children=[node("DauGiao", (-0.6, 0.6, 0))], scale=(-1, 1, 1))
    cage = node("CaiLong", (0, 3.0, 0), [
        sprite("long_cage", 7), {"class": "Rigidbody2D", "gravityScale": 2, "mass": 5, "constraints": 4},
        box((1.5, 0.2), (0, 0.1)), {"class": "TrapLongCaiLong"}], children=[linh], active=False, layer=TRAP_LAYER)
    return {"format": 1, "name": "TrapLong", "layer": TRAP_LAYER,
            "components": [sprite("long_plate", 6), animator("bay_gau"), box((0.9, 0.3), (0, 0.15), True),
                           {"class": "TrapLong", "timeHold": 30.0, "anim": "TrapLong", "CaiLong": "TrapLong/CaiLong"}],
            "children": [cage]}


def electric_trap():
    arc = node("Arc", (0, -0.15, 0), [sprite("may_arc_0", 7, "Foreground"), animator("may_arc")], active=False)
    return {"format": 1, "name": "TrapMay", "layer": TRAP_LAYER,
            "components": [sprite("may", 6), animator("may"), static_body(), box((1.0, 0.45), (0, -0.25)),
                           {"class": "TrapMay", "StartPoint": "TrapMay/StartPoint", "delay": 0.0, "anim": "TrapMay",
                            "arc": "TrapMay/Arc"}],
            "children": [node("StartPoint", (0, -0.7, 0)), arc], "tag": "Metal"}


def flame_trap():
    fire = node("Fire", (0.35, 0, 0), [sprite("set_fire_0", 7, "Foreground"), animator("set_fire")], active=False)
    return {"format": 1, "name": "TrapSet", "layer": TRAP_LAYER, "tag": "Metal",
            "components": [sprite("set_nozzle", 6), animator("set"), static_body(), box((0.6, 0.5)),
                           {"class": "TrapSet", "tiaSet": "TrapSet/TiaSet", "target": "TrapSet/Target",
                            "layer": SOLID_FOR_RAYS, "anim": "TrapSet", "fire": "TrapSet/Fire"}],
            "children": [node("TiaSet", (0.4, 0, 0)), node("Target", (4.2, 0, 0)), fire]}


def poison_pillar():
    stream = node("DocRoi", (0, 2.25, 0), [sprite("doc_roi_0", 7), animator("doc"), box((0.4, 2.2), (0, 1.1), True)],
                  tag="TrapDoc", layer=TRAP_LAYER)
    spill = node("DocTran", (0, 2.25, 0), [sprite("doc_tran_0", 7), animator("doc_tran"),
                                           box((1.3, 0.7), (0, -0.35), True)], tag="TrapDoc", layer=TRAP_LAYER)
    return {"format": 1, "name": "CotPhunDoc", "layer": GROUND_LAYER, "tag": "Wall",
            "components": [sprite("cot_doc", 5), static_body(), box((0.65, 2.0), (0, 1.0)),
                           {"class": "CotPhunDoc", "DocRoi": "CotPhunDoc/DocRoi", "DocTran": "CotPhunDoc/DocTran",
                            "Trigger": "CotPhunDoc/Nozzle", "layer": SOLID_FOR_RAYS}],
            "children": [node("Nozzle", (0, 2.3, 0)), stream, spill]}


def poison_spray():
    spray = particles("Phun", "traps/doc_sat_0", [0.6, 1, 0.35, 0.8], burst=0, rate=24, speed=(2, 4), life=(0.5, 0.9),
                      size=(0.2, 0.45), gravity=-0.1, loop=True, position=(0, 2.2, 0), spread=30, duration=1)
    sat = node("DocSat", (0, 2.2, 0), [sprite("doc_sat_0", 7), animator("doc_sat"), box((0.8, 1.9), (0, 0.95), True)],
               tag="TrapDoc", layer=TRAP_LAYER, active=False)
    return {"format": 1, "name": "CotPhunDocSole", "layer": GROUND_LAYER, "tag": "Wall",
            "components": [sprite("cot_doc", 5), static_body(), box((0.65, 2.0), (0, 1.0)),
                           {"class": "CotPhunDocSole", "PhunPart": "CotPhunDocSole/Phun", "PhunSau": False,
                            "phunTime": 2.0, "delayt": 0.3, "DocSat": "CotPhunDocSole/DocSat"}],
            "children": [spray, sat]}


def collapsing_ground():
    return {"format": 1, "name": "DatTut", "layer": GROUND_LAYER, "tag": "Wall",
            "components": [sprite("dat_tut", 3), kinematic_body(), box((2.0, 0.55), (0, -0.3)),
                           {"class": "DatTut", "speed": 3.0, "TimeToFall": 0.6, "EndPos": "DatTut/End"}],
            "children": [node("End", (0, -4.0, 0))]}


def door():
    return {"format": 1, "name": "HamMo", "layer": GROUND_LAYER, "tag": "Wood",
            "components": [sprite("ham_mo_frame", 3), static_body(), box((0.9, 3.0), (0, 1.5)),
                           {"class": "HamMo", "cuaHam1": "traps/ham_mo_cracked", "CuaHam": "HamMo/Door"}],
            "children": [node("Door", (0, 0.03, 0), [sprite("ham_mo", 4)])]}


def spikes():
    return {"format": 1, "name": "Trap1", "layer": TRAP_LAYER,
            "components": [sprite("gai_down", 5), animator("gai"), box((1.2, 1.2), (-0.9, 0.6), True),
                           {"class": "Trap1", "anim": "Trap1", "Trap1Sound": "Trap1/Sound", "Dust": "Trap1/Dust",
                            "vec3": "Trap1/DustPoint"}],
            "children": [node("Blades", (0, 0, 0), [box((0.95, 0.35), (0, 0.2))], tag="Trap", layer=TRAP_LAYER),
                         audio("Sound", "sfx/spikes_pop"), node("DustPoint", (0, 0.1, 0)),
                         particles("Dust", "fx/dust_puff", [0.65, 0.55, 0.4, 0.9], burst=10, speed=(0.5, 2),
                                   gravity=0.2, spread=120)]}


def falling_logs():
    logs = [node("Log%d" % i, (x, 2.6 + i * 0.4, 0),
                 [sprite("go_roi", 6), {"class": "Rigidbody2D", "gravityScale": 1.5, "mass": 3, "constraints": 4},
                  box((0.45, 2.4)), {"class": "Trap2Childrent", "trap2Sound": "Trap2/Logs/Log%d/Sound" % i}],
                 children=[audio("Sound", "sfx/log_rumble", volume=0.7)], tag="Trap", layer=TRAP_LAYER)
            for i, x in enumerate((-0.6, 0.1, 0.8))]
    return {"format": 1, "name": "Trap2", "layer": TRAP_LAYER,
            "components": [box((1.0, 3.0), (-2.2, 1.5), True), {"class": "Trap2", "mainTrap": "Trap2/Logs"}],
            "children": [node("Logs", (0, 0, 0), children=logs, active=False)]}


def saw():
    return {"format": 1, "name": "Trap3", "layer": TRAP_LAYER, "tag": "Trap",
            "components": [sprite("saw_0", 6), animator("saw"), {"class": "CircleCollider2D", "radius": 0.5},
                           {"class": "Twist", "twist": 0.0}, {"class": "Trap3", "trap3AudioSource": "Trap3/Sound"}],
            "children": [audio("Sound", "sfx/saw_whirr", loop=True, volume=0.6)]}


def spark_pipe():
    return {"format": 1, "name": "Trap6", "layer": TRAP_LAYER, "tag": "Metal",
            "components": [sprite("ong_lua", 5), animator("ong_lua"), static_body(), box((1.1, 0.35)),
                           {"class": "Trap6", "trap6AudioSource": "Trap6/Sound", "TiaLua": "prefabs/TiaLua.json",
                            "vec3": ["Trap6/A", "Trap6/B"]}],
            "children": [audio("Sound", "sfx/spark_crackle"), node("A", (-0.45, 0.2, 0)), node("B", (0.45, 0.2, 0))]}


def spark_prefab():
    return {"format": 1, "name": "TiaLua", "layer": 15,
            "components": [{"class": "ParticleSystem", "duration": 0.2, "loop": False, "playOnAwake": True,
                            "maxParticles": 16, "burstCount": 10, "rateOverTime": 0, "startSpeed": [1.5, 4],
                            "startLifetime": [0.2, 0.5], "startSize": [0.06, 0.14], "gravityModifier": 0.6,
                            "spreadAngle": 90, "sprite": "traps/tia_lua", "startColor": [1, 0.9, 0.4, 1],
                            "endColor": [1, 0.5, 0.1, 0]}, {"class": "Destroy", "lifetime": 1.0}]}


def lava_vent():
    return {"format": 1, "name": "Trap7", "layer": TRAP_LAYER,
            "components": [sprite("vent_0", 5), animator("vent"), box((0.9, 1.6), (0, 0.8), True),
                           {"class": "Trap7", "trap7AudioSource": "Trap7/Sound", "TiaLua": "Trap7/Fire", "Up": "Trap7/Up"}],
            "children": [audio("Sound", "sfx/vent_roar"), node("Up", (0, 0.3, 0)),
                         particles("Fire", "traps/tia_lua", [1, 0.6, 0.2, 1], burst=24, speed=(2, 5), life=(0.4, 0.8),
                                   size=(0.1, 0.22), gravity=-0.2, spread=25, duration=0.6)], "tag": "TrapLua"}


def blood_blob():
    return {"format": 1, "name": "CucMau", "layer": IGNORE_RAYCAST_LAYER,
            "components": [sprite("cuc_mau_0", 5), animator("cuc_mau"), box((0.6, 0.6), (0, -0.55), True),
                           {"class": "CucMau", "anim": "CucMau"}]}


def pinwheel():
    return {"format": 1, "name": "Twist", "components": [sprite("chong_chong", 2), {"class": "Twist", "twist": 90.0}]}


def tornado():
    return {"format": 1, "name": "RotateTornado",
            "components": [sprite("loc_xoay", 2), {"class": "RotateTornado", "pivot": [0, 50, 0], "speed": 30.0}]}


def weather(kind):
    return {"format": 1, "name": "Weather_" + kind,
            "components": [sprite("weather_" + kind, 30, "Foreground", tiledSize=[90, 12]), {"class": "WeatherLoop"}]}


def gate(kieu):
    return {"format": 1, "name": "CongChao", "layer": IGNORE_RAYCAST_LAYER,
            "components": [{"class": "SpriteRenderer", "sprite": "items/CongChao", "sortingOrder": 1},
                           box((1.0, 3.0), (0, 1.5), True),
                           {"class": "CongChao", "AudioFinish": "CongChao/Sound", "kieu": kieu}],
            "children": [audio("Sound", "sfx/finish_fanfare")]}


def prefabs():
    p = {
        "CaiLo": container("CaiLo", "cai_lo", "Su"),
        "ThungGo": container("ThungGo", "thung_go", "ThungGo"),
        "TuiTien": coin_bag("TuiTien", "tui_tien", "Money", 0.2),
        "TuiTienTo": coin_bag("TuiTienTo", "tui_tien_to", "TienTo", 0.3),
        "TrapBayGau": bear_trap(),
        "TrapLong": cage_trap(),
        "TrapMay": electric_trap(),
        "TrapSet": flame_trap(),
        "CotPhunDoc": poison_pillar(),
        "CotPhunDocSole": poison_spray(),
        "DatTut": collapsing_ground(),
        "HamMo": door(),
        "Trap1": spikes(),
        "Trap2": falling_logs(),
        "Trap3": saw(),
        "Trap6": spark_pipe(),
        "TiaLua": spark_prefab(),
        "Trap7": lava_vent(),
        "CucMau": blood_blob(),
        "Twist": pinwheel(),
        "RotateTornado": tornado(),
        "CongChao": gate("baibth"),
    }
    for kind in ("rain", "snow", "leaves"):
        p["Weather_" + kind] = weather(kind)
    return p


TRAP_CLASSES = {"CaiLo", "ThungGo", "TrapBayGau", "TrapLong", "TrapMay", "TrapSet", "CotPhunDoc", "CotPhunDocSole",
                "DatTut", "HamMo", "Trap1", "Trap2", "Trap3", "Trap6", "Trap7", "CucMau", "Twist", "RotateTornado",
                "CongChao", "WeatherLoop"}


def tiled_type(v):
    if isinstance(v, bool):
        return "bool"
    if isinstance(v, int):
        return "int"
    if isinstance(v, float):
        return "float"
    return "string"


def object_types(docs):
    """Tiled object types (Tiled's objecttypes.json, importable in its project settings): one per
    trap prefab, its settings as "Class.field" properties with the prefab's values as defaults.
    References inside the prefab and lists are left out; a map may still set them by hand."""
    out = []
    for name, doc in sorted(docs.items()):
        for comp in doc["components"]:
            cls = comp["class"]
            if cls not in TRAP_CLASSES:
                continue
            props = []
            for field, value in comp.items():
                if field == "class" or isinstance(value, (list, dict)):
                    continue
                if isinstance(value, str) and value.startswith(name + "/"):
                    continue  # a part of the prefab itself
                props.append({"name": "%s.%s" % (cls, field), "type": tiled_type(value), "value": value})
            out.append({"name": name, "color": "#ffe0a040", "properties": props})
    return out


def build(root=ROOT):
    for name, doc in animators().items():
        write(os.path.join(root, "content", "animators", name + ".json"), doc)
    docs = prefabs()
    for name, doc in docs.items():
        write(os.path.join(root, "content", "prefabs", name + ".json"), doc)
    write(os.path.join(root, "content", "levels", "trap_objecttypes.json"), object_types(docs))


if __name__ == "__main__":
    build()
