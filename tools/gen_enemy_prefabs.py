# SPDX-License-Identifier: MIT
"""Enemy prefabs and animators: content/prefabs/<Kind>.json and content/animators/<kind>.json
for every opponent kind, from one table, so each kind's parts (body, collider, visual with its
animator and event relay, eye point, border markers, sounds) are laid out the same way.

Border markers are children of the prefab at their default offsets; a placed soldier detaches
them when it is created, and a map may point the fields at markers of its own instead.

Run: python3 tools/gen_enemy_prefabs.py   (deterministic; also run by generate_content.py)"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENEMY_LAYER = 9
PROJECTILE_LAYER = 14


def write(path, doc):
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


# ---- animators ----

def soldier_animator(sheet, strike_events=None, extra_params=None, shield=False):
    params = {"Follow": {"type": "bool", "default": False}, "Attack": {"type": "trigger"},
              "Hit": {"type": "trigger"}, "Die": {"type": "trigger"}}
    if extra_params:
        params.update(extra_params)
    back = [{"to": "Chase", "conditions": [{"param": "Follow"}], "exitTime": 1},
            {"to": "Walk", "conditions": [{"param": "Follow", "op": "ifNot"}], "exitTime": 1}]
    states = {
        "Walk": {"clip": "enemies/%s_walk" % sheet,
                 "transitions": [{"to": "Chase", "conditions": [{"param": "Follow"}]}]},
        "Chase": {"clip": "enemies/%s_chase" % sheet,
                  "transitions": [{"to": "Walk", "conditions": [{"param": "Follow", "op": "ifNot"}]}]},
        "Hit": {"clip": "enemies/%s_hit" % sheet, "fps": 4, "transitions": back},
        "Die": {"clip": "enemies/%s_die" % sheet, "loop": False},
    }
    any_state = [{"to": "Die", "conditions": [{"param": "Die"}]}, {"to": "Hit", "conditions": [{"param": "Hit"}]}]
    if strike_events is not None:
        states["Strike"] = {"clip": "enemies/%s_strike" % sheet, "loop": False,
                            "events": [{"frame": f, "function": fn} for f, fn in strike_events], "transitions": back}
        any_state.append({"to": "Strike", "conditions": [{"param": "Attack"}]})
    if shield:
        states["Guard"] = {"clip": "enemies/%s_idle" % sheet, "fps": 3, "transitions": back}
        any_state.append({"to": "Guard", "conditions": [{"param": "Action"}]})
    return {"parameters": params, "defaultState": "Walk", "states": states, "anyState": any_state}


def animators():
    a = {
        "linh_kiem": soldier_animator("linh_kiem", [(1, "Chem")]),
        "linh_dash": soldier_animator("linh_dash", [(1, "Chem")]),
        "linh_kg": soldier_animator("linh_kg", [(1, "Xien")]),
        "linh_sung": soldier_animator("linh_sung", [(1, "Ban"), (2, "nap")]),
        "linh_kk": soldier_animator("linh_kk"),
        "linh_gai": soldier_animator("linh_gai", None, {"Up": {"type": "bool", "default": True},
                                                        "Action": {"type": "trigger"},
                                                        "Died": {"type": "bool", "default": False}}, shield=True),
        "linh_bom": {
            "parameters": {"Nem": {"type": "trigger"}, "Die": {"type": "trigger"}},
            "defaultState": "Idle",
            "states": {
                "Idle": {"clip": "enemies/linh_bom_idle"},
                "Throw": {"clip": "enemies/linh_bom_strike", "loop": False, "events": [{"frame": 1, "function": "NemBom"}],
                          "transitions": [{"to": "Idle", "exitTime": 1}]},
                "Die": {"clip": "enemies/linh_bom_die", "loop": False}},
            "anyState": [{"to": "Die", "conditions": [{"param": "Die"}]}, {"to": "Throw", "conditions": [{"param": "Nem"}]}]},
    }
    for name in ("ban_ten", "sniper"):
        a[name] = {
            "parameters": {"ban": {"type": "trigger"}, "die": {"type": "trigger"}},
            "defaultState": "Idle",
            "states": {
                "Idle": {"clip": "enemies/%s_idle" % name},
                "Fire": {"clip": "enemies/%s_fire" % name, "loop": False,
                         "events": [{"frame": 0, "function": "ReadyToFire"}, {"frame": 2, "function": "FireOneShot"}],
                         "transitions": [{"to": "Idle", "exitTime": 1}]},
                "Die": {"clip": "enemies/%s_die" % name, "loop": False}},
            "anyState": [{"to": "Die", "conditions": [{"param": "die"}]}, {"to": "Fire", "conditions": [{"param": "ban"}]}]}
    a["ong"] = {"parameters": {"Attack": {"type": "bool"}, "Dead": {"type": "bool"}}, "defaultState": "Fly",
                "states": {"Fly": {"clip": "enemies/ong_fly", "transitions": [{"to": "Dead", "conditions": [{"param": "Dead"}]}]},
                           "Dead": {"clip": "enemies/ong_dead", "loop": False}}}
    a["fly"] = {"parameters": {"Awake": {"type": "bool"}, "Dead": {"type": "bool"}}, "defaultState": "Fly",
                "states": {"Fly": {"clip": "enemies/fly_flap", "transitions": [{"to": "Dead", "conditions": [{"param": "Dead"}]}]},
                           "Dead": {"clip": "enemies/fly_dead", "loop": False}}}
    a["crawler"] = {"parameters": {}, "defaultState": "Walk", "states": {"Walk": {"clip": "enemies/crawler_walk"}}}
    return a


# ---- prefabs ----

def body(kind="Dynamic", gravity=1.0, mass=4.0, constraints=4):
    return {"class": "Rigidbody2D", "bodyType": kind, "gravityScale": gravity, "mass": mass, "constraints": constraints}


def box(size, offset, trigger=False):
    c = {"class": "BoxCollider2D", "size": size, "offset": offset, "friction": 0}
    if trigger:
        c["isTrigger"] = True
    return c


def visual(root, sprite, controller, relay=None, position=(0, 0, 0), children=None):
    comps = [{"class": "SpriteRenderer", "sprite": "enemies/" + sprite, "sortingOrder": 8},
             {"class": "Animator", "controller": "animators/%s.json" % controller}]
    if relay:
        comps.append({"class": relay, "mainScript": root})
    v = {"name": "Visual", "position": list(position), "components": comps}
    if children:
        v["children"] = children
    return v


def marker(name, x, y=0.0):
    return {"name": name, "position": [x, y, 0]}


def audio(name, clip=None):
    c = {"class": "AudioSource", "playOnAwake": False, "spatialBlend": 0.6}
    if clip:
        c["clip"] = clip
    return {"name": name, "components": [c]}


SOLDIERS = [
    # prefab, class, sheet, relay, settings
    ("LinhCamKiem", "LinhCamKiem", "linh_kiem", "LinhCamKiemAnimation",
     {"speed": 1.5, "speedFollow": 3.2, "hp": 2, "watchDistance": 6.0, "attackDistance": 1.4}),
    ("LinhDash", "LinhDash", "linh_dash", "LinhDashAnimator",
     {"speed": 1.8, "speedFollow": 3.6, "hp": 1, "watchDistance": 7.0, "attackDistance": 1.4}),
    ("LinhGacKG", "LinhGacKG", "linh_kg", "LinhGacKGAnimator",
     {"speed": 1.2, "speedFollow": 2.8, "hp": 2, "watchDistance": 6.0, "attackDistance": 2.0}),
    ("LinhGacSung", "LinhGacSung", "linh_sung", "LinhGacSungAnimation",
     {"speed": 1.0, "speedFollow": 1.2, "hp": 1, "watchDistance": 9.0, "attackDistance": 8.0, "attackingTime": 2.5}),
    ("LinhGacKK", "LinhGacKK", "linh_kk", None,
     {"speed": 1.5, "speedFollow": 5.0, "hp": 2, "watchDistance": 7.0, "attackDistance": 0.8}),
    ("LinhGai", "LinhGai", "linh_gai", None,
     {"speed": 1.2, "speedFollow": 4.0, "hp": 2, "watchDistance": 7.0, "attackDistance": 0.8}),
]


def soldier_prefab(name, cls, sheet, relay, settings):
    # The sight and muzzle points hang off the visual, which the soldier mirrors to turn: they turn with it.
    me = {"class": cls, "boderInL": name + "/InL", "boderInR": name + "/InR", "boderOutL": name + "/OutL",
          "boderOutR": name + "/OutR", "startPoint": name + "/Visual/Eye", "anim": name + "/Visual",
          "MySpriteOBJ": name + "/Visual"}
    me.update(settings)
    points = [marker("Eye", 0.2, 0.55)]
    if cls == "LinhGacSung":
        points.append(marker("GunHead", 0.9, 0.62))
    children = [visual(name, sheet + "_walk_0", sheet, relay, children=points),
                marker("InL", -3), marker("InR", 3), marker("OutL", -7), marker("OutR", 7)]
    if cls == "LinhGacSung":
        children += [audio("Gun")]
        me.update({"GunHead": name + "/Visual/GunHead", "audios": name + "/Gun", "napdan": "sfx/gun_reload",
                   "bandan": "sfx/gun_shot"})
    if cls == "LinhGai":
        shield = {"name": "Shield", "tag": "Trap2", "layer": ENEMY_LAYER, "position": [0.45, 0.1, 0],
                  "components": [{"class": "SpriteRenderer", "sprite": "enemies/gai_shield_up", "sortingOrder": 9},
                                 box([0.35, 0.95], [0, 0.5], trigger=True),
                                 {"class": "LinhGaiShield", "mainEnemyScript": name}]}
        children.append(shield)
        me.update({"shield": name + "/Shield", "bodyDestroy": [name + "/Shield"]})
    return {"format": 1, "name": name, "tag": "Enemy", "layer": ENEMY_LAYER,
            "components": [body(), box([0.55, 1.0], [0, 0.55]), me], "children": children}


def thrower_prefab():
    name = "LinhNemBom"
    blood = {"name": "Blood", "active": False, "position": [0, 0.05, 0], "scale": [3, 1, 1],
             "components": [{"class": "SpriteRenderer", "sprite": "fx/blood_drop", "sortingOrder": 7}]}
    return {"format": 1, "name": name, "tag": "Enemy", "layer": ENEMY_LAYER,
            "components": [body("Kinematic", 0, 1, 4), box([0.55, 1.0], [0, 0.55]),
                           {"class": "LinhNemBom", "hp": 1, "startPoint": name + "/Throw", "outL": name + "/OutL",
                            "anim": name + "/Visual", "maufun": name + "/Blood", "nhinTrai": True, "nemDelay": 2.5,
                            "quaBomTrai": "prefabs/LuuDanTrai.json", "quaBomPhai": "prefabs/LuuDanPhai.json",
                            "gocban": 50}],
            "children": [visual(name, "linh_bom_idle_0", "linh_bom", "LinhNemBomAnimator"),
                         marker("Throw", -0.3, 1.3), marker("OutL", -12), blood]}


def grenade_prefab(name, gravity):
    return {"format": 1, "name": name, "layer": PROJECTILE_LAYER,
            "components": [{"class": "SpriteRenderer", "sprite": "enemies/luu_dan", "sortingOrder": 9},
                           {"class": "Rigidbody2D", "gravityScale": gravity, "mass": 0.3, "isBullet": True},
                           {"class": "CircleCollider2D", "radius": 0.17},
                           {"class": "LuuDan", "ExplorRadius": 3.0}]}


def shooter_prefab(name, cls, sheet, extra):
    me = {"class": cls, "startPoint": name + "/Eye", "endPoint": name + "/Aim", "maxDistance": 12.0, "cooldown": 2.0,
          "audioS": name + "/Voice", "fireA": "sfx/arrow_fire", "readyA": "sfx/bow_draw", "dieA": "sfx/enemy_death_1",
          "anim": name, "maufun": name + "/Blood"}
    me.update(extra)
    children = [marker("Eye", 0.5, 0.6), marker("Aim", 1.5, 0.6), audio("Voice"),
                {"name": "Blood", "active": False, "position": [0, 0.05, 0], "scale": [3, 1, 1],
                 "components": [{"class": "SpriteRenderer", "sprite": "fx/blood_drop", "sortingOrder": 7}]}]
    if cls == "Sniper":
        children.append(marker("GunHead", 1.0, 0.62))
        me["GunHead"] = name + "/GunHead"
    # Facing left by default (the ninja comes from the left): the root is mirrored.
    return {"format": 1, "name": name, "tag": "Enemy", "layer": ENEMY_LAYER, "scale": [-1, 1, 1],
            "components": [box([0.55, 1.0], [0, 0.55]),
                           {"class": "SpriteRenderer", "sprite": "enemies/%s_idle_0" % sheet, "sortingOrder": 8},
                           {"class": "Animator", "controller": "animators/%s.json" % sheet}, me],
            "children": children}


def bee_prefab():
    name = "OngDan"
    return {"format": 1, "name": name, "tag": "Ong", "layer": ENEMY_LAYER,
            "components": [body("Kinematic", 0, 1, 4), {"class": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
                           {"class": "OngDan", "speed": 2.5, "AwakeDistance": 7.0, "AnimatorController": name + "/Visual",
                            "EnemyDiesAudio": name + "/Voice"}],
            "children": [{"name": "Visual", "scale": [0.8, 0.8, 1],
                          "components": [{"class": "SpriteRenderer", "sprite": "enemies/ong_0", "sortingOrder": 9},
                                         {"class": "Animator", "controller": "animators/ong.json"}]},
                         audio("Voice", "sfx/bee_sting")]}


def flyer_prefab(name, cls):
    return {"format": 1, "name": name, "tag": "Enemy", "layer": ENEMY_LAYER,
            "components": [body("Dynamic", 0, 1, 4), {"class": "CircleCollider2D", "radius": 0.38},
                           {"class": cls, "speed": 2.0, "AwakeDistance": 8.0, "AnimatorController": name + "/Visual",
                            "EnemyDiesAudio": name + "/Voice", "MySpriteOBJ": name + "/Visual",
                            "ParticleTrail": name + "/Trail"}],
            "children": [{"name": "Visual", "components": [
                             {"class": "SpriteRenderer", "sprite": "enemies/fly_0", "sortingOrder": 9},
                             {"class": "Animator", "controller": "animators/fly.json"}]},
                         {"name": "Trail", "components": [{"class": "ParticleSystem", "sprite": "fx/soft_dot",
                                                            "rateOverTime": 0, "startLifetime": [0.4, 0.6],
                                                            "startSize": [0.1, 0.2], "playOnAwake": True}]},
                         audio("Voice", "sfx/bee_sting")]}


def crawler_prefab():
    name = "EnemyOnGround"
    return {"format": 1, "name": name, "layer": ENEMY_LAYER,
            "components": [{"class": "SpriteRenderer", "sprite": "enemies/crawler_0", "sortingOrder": 8},
                           {"class": "Animator", "controller": "animators/crawler.json"},
                           {"class": "EnemyOnGround", "speed": 1.0, "MovePosition": name + "/End"}],
            "children": [marker("End", 4)]}


def prefabs():
    p = {name: soldier_prefab(name, cls, sheet, relay, s) for name, cls, sheet, relay, s in SOLDIERS}
    p["LinhNemBom"] = thrower_prefab()
    # The arc search predicts with the world gravity / 11 (left) and / 9 (right): the grenades fall so.
    p["LuuDanTrai"] = grenade_prefab("LuuDanTrai", round(1 / 11.0, 6))
    p["LuuDanPhai"] = grenade_prefab("LuuDanPhai", round(1 / 9.0, 6))
    p["BanTen"] = shooter_prefab("BanTen", "BanTen", "ban_ten", {})
    p["Sniper"] = shooter_prefab("Sniper", "Sniper", "sniper", {"fireA": "sfx/gun_shot", "readyA": "sfx/gun_reload"})
    p["OngDan"] = bee_prefab()
    p["Enemy_FlyA"] = flyer_prefab("Enemy_FlyA", "Enemy_FlyA")
    p["Enemy_FlyingA"] = flyer_prefab("Enemy_FlyingA", "Enemy_FlyingA")
    p["EnemyOnGround"] = crawler_prefab()
    return p


def build(root=ROOT):
    for name, doc in animators().items():
        write(os.path.join(root, "content", "animators", name + ".json"), doc)
    for name, doc in prefabs().items():
        write(os.path.join(root, "content", "prefabs", name + ".json"), doc)


if __name__ == "__main__":
    build()
