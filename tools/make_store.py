#!/usr/bin/env python3
"""Writes the store, the dojo and the characters' equipment into the game's assets.

Reads the prices, power and speed shares and the dojo's clicker chain from
assets/Data/StoreTable.json, and writes:
  assets/Prefabs/LevelFlow.json   the store screen (StorePanel) and the dojo (BasePanel) of the
                                  interface, the interface manager's store fields, the rooms
                                  manager on the level flow's root
  assets/Prefabs/Player.json      the skins, the eight sword models and the rag-doll's figure
  assets/Animations/Demonstration.controller.json  the demonstration character's swings
  assets/Scenes/Game.json         the Store, and the stage with the demonstration character
Only those parts of LevelFlow.json and Game.json are rewritten; the rest of each file stays as
it is. Run it again after changing the table.

Skins are a figure (mesh id) and eight material slots: 0 suit, 1 hood, 2 sleeves, 3 trousers,
4 boots, 5 face (eye slit, visor or face), 6 accent (headband, belt), 7 trim (ears, helmet
crest, shoulder pads, mask). The slots' colours are read from assets/Data/SkinLooks.json, which
also says what each skin adds to the body and how its store portrait looks (drawn by the front
end, app/frontend/skin_looks.cpp).
"""

import json
import math
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
TABLE = json.loads((ASSETS / "Data" / "StoreTable.json").read_text())

# --- looks -------------------------------------------------------------------------------------

# The skins' mesh ids and the colours of their material slots 0..7 (suit, hood, sleeves,
# trousers, boots, face, accent, trim) are kept in assets/Data/SkinLooks.json, which the front end
# reads too for the additions and the store's portraits. The enemies wear dark cloth with red
# masks and trousers; a skin keeps clear of that look (ASHEN is pale ash with a teal band) so the
# player's ninja never reads as one of them.
SKIN_LOOKS = json.loads((ASSETS / "Data" / "SkinLooks.json").read_text())
SLOT_NAMES = ["suit", "hood", "sleeves", "trousers", "boots", "face", "accent", "trim"]
SKINS = [(skin["mesh"], [tuple(skin["colors"][slot]) for slot in SLOT_NAMES]) for skin in SKIN_LOOKS["skins"]]
LOCKED_SHADE = tuple(SKIN_LOOKS["lockedShade"])

STEEL, STEEL_DARK = (0.88, 0.92, 0.97), (0.62, 0.68, 0.78)
GOLD, WOOD, WRAP = (0.8, 0.66, 0.26), (0.45, 0.28, 0.14), (0.16, 0.1, 0.12)
CUBE, SPHERE, CAPSULE, CYLINDER = 0, 1, 2, 3

# Each sword: parts (name, mesh, position, rotation, scale, colour, emissive) in the hand's
# frame, the blade along +z. Cylinders stand along y, so grips are turned 90 degrees about x.
def blade(length, width, start=0.1, thick=0.022, colour=STEEL, edge=STEEL_DARK):
    z = start + length / 2
    return [("Blade", CUBE, [0, 0, z], None, [thick, width, length], colour, True),
            ("Edge", CUBE, [0, width * 0.4, z], None, [thick + 0.002, width * 0.24, length], edge, False)]

def grip(length, colour=WRAP, radius=0.045):
    return [("Grip", CYLINDER, [0, 0, 0.02 - length / 2 + 0.06], [90, 0, 0], [radius, length / 2, radius], colour, False)]

SWORDS = [
    ("Katana", grip(0.22) + [("Pommel", SPHERE, [0, 0, -0.14], None, [0.06, 0.06, 0.05], GOLD, False),
                             ("Guard", CYLINDER, [0, 0, 0.09], None, [0.11, 0.11, 0.02], GOLD, False)] + blade(0.9, 0.075)),
    ("Sai", grip(0.2, (0.7, 0.12, 0.1)) + [("Pommel", SPHERE, [0, 0, -0.12], None, [0.05, 0.05, 0.05], GOLD, False),
                                           ("ProngL", CUBE, [0, 0.075, 0.13], [-40, 0, 0], [0.024, 0.024, 0.16], STEEL, True),
                                           ("ProngR", CUBE, [0, -0.075, 0.13], [40, 0, 0], [0.024, 0.024, 0.16], STEEL, True),
                                           ("TipL", CUBE, [0, 0.13, 0.22], None, [0.022, 0.022, 0.09], STEEL, True),
                                           ("TipR", CUBE, [0, -0.13, 0.22], None, [0.022, 0.022, 0.09], STEEL, True),
                                           ("Spike", CYLINDER, [0, 0, 0.38], [90, 0, 0], [0.03, 0.28, 0.03], STEEL, True)]),
    ("Ninjato", grip(0.22, (0.05, 0.05, 0.06)) + [("Guard", CUBE, [0, 0, 0.09], None, [0.13, 0.13, 0.025], (0.12, 0.12, 0.14), False)]
     + blade(0.72, 0.07, colour=(0.8, 0.84, 0.9))),
    ("Odachi", grip(0.36, (0.55, 0.1, 0.12)) + [("Pommel", SPHERE, [0, 0, -0.26], None, [0.06, 0.06, 0.05], GOLD, False),
                                                ("Guard", CYLINDER, [0, 0, 0.09], None, [0.14, 0.14, 0.025], GOLD, False)]
     + blade(1.45, 0.085)),
    ("Tanto", grip(0.16, WOOD) + [("Guard", CYLINDER, [0, 0, 0.07], None, [0.08, 0.08, 0.018], (0.3, 0.3, 0.32), False)]
     + blade(0.36, 0.06, start=0.08)),
    ("Rapier", grip(0.2, (0.25, 0.14, 0.08), 0.035) + [("Cup", SPHERE, [0, 0, 0.1], None, [0.17, 0.17, 0.09], GOLD, False),
                                                       ("Bow", CUBE, [0, -0.08, 0.0], [0, 0, 0], [0.014, 0.014, 0.2], GOLD, False),
                                                       ("Quillon", CUBE, [0, 0, 0.12], None, [0.018, 0.26, 0.018], GOLD, False)]
     + blade(1.05, 0.03, start=0.14, thick=0.014)),
    ("Sword", grip(0.22, (0.3, 0.2, 0.12)) + [("Pommel", SPHERE, [0, 0, -0.13], None, [0.08, 0.08, 0.08], (0.7, 0.7, 0.74), False),
                                              ("Crossguard", CUBE, [0, 0, 0.1], None, [0.05, 0.34, 0.05], (0.7, 0.7, 0.74), False)]
     + blade(0.88, 0.12, start=0.12, thick=0.026)),
    ("EpicSword", grip(0.24, (0.2, 0.08, 0.3)) + [("Gem", SPHERE, [0, 0, 0.1], None, [0.09, 0.09, 0.09], (1.0, 0.3, 0.9), True),
                                                 ("WingL", CUBE, [0, 0.14, 0.13], [-30, 0, 0], [0.04, 0.2, 0.06], (0.95, 0.78, 0.3), False),
                                                 ("WingR", CUBE, [0, -0.14, 0.13], [30, 0, 0], [0.04, 0.2, 0.06], (0.95, 0.78, 0.3), False)]
     + blade(1.15, 0.15, start=0.14, thick=0.03, colour=(0.55, 0.95, 1.0), edge=(0.75, 0.45, 1.0))),
]
SWORD_FIELDS = ["_katanas", "_sai", "_ninjato", "_odachi", "_tanto", "_rapier", "_sword", "_epicSword"]

# The two gradient keys of each trail colour (gameplay/swords_trail.cpp), for the swatches.
TRAILS = [((0, 0.6912, 1), (0.3647, 1, 0.9815)), ((0, 1, 0.1465), (0.6736, 1, 0.3647)),
          ((1, 0, 0), (1, 0.322, 0)), ((1, 0.6267, 0), (1, 0.9713, 0.3647)),
          ((1, 0, 0.767), (1, 0.3647, 0.6696)), ((0.6877, 0, 1), (0.8785, 0.3647, 1)),
          ((0, 0.4433, 0.1596), (0.3647, 1, 0.5483)), ((0.06, 0.06, 0.08), (0.4716, 0.4716, 0.4716))]

# The coin counters' figures, as the play screen's.
MONEY_GOLD = (1.0, 0.9, 0.45)

def rgba(c, a=1):
    return [round(float(v), 4) for v in c] + [a]

# --- JSON helpers ------------------------------------------------------------------------------

def obj(name, components=None, children=None, id=None, active=None, **keys):
    o = {}
    if id:
        o["id"] = id
    o["name"] = name
    if active is not None:
        o["active"] = active
    o.update(keys)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o

def mesh_part(name, mesh, pos, rot, scale, colour, emissive, layer):
    keys = {"layer": layer, "position": [round(v, 4) for v in pos], "scale": [round(v, 4) for v in scale]}
    if rot:
        keys["rotation"] = rot
    comp = {"type": "MeshRenderer", "mesh": mesh, "color": rgba(colour)}
    if emissive:
        comp["emissive"] = True
    return obj(name, [comp], **keys)

def rect(amin=(0.5, 0.5), amax=None, size=(0, 0), pos=(0, 0), pivot=None):
    r = {"type": "UIRect", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r

STRETCH = dict(amin=(0, 0), amax=(1, 1))

def image(colour, sprite=None, hit=False, alpha=1, **extra):
    i = {"type": "UIImage", "color": rgba(colour, alpha)}
    if sprite:
        i["sprite"] = sprite
    if not hit:
        i["raycastTarget"] = False
    i.update(extra)
    return i

def text(value, size, colour=(1, 1, 1), bold=True, outline=0.75, align=4):
    t = {"type": "UIText", "text": value, "fontSize": size, "color": rgba(colour), "alignment": align, "bold": bold}
    if outline:
        t.update({"outline": True, "outlineColor": [0, 0, 0, outline], "outlineWidth": 3})
    return t

def on_click(method, arg=None, target="canvas", component="UIManager"):
    call = {"target": {"ref": target, "component": component}, "method": method}
    if arg is not None:
        call["arg"] = arg
    return {"type": "UIButton", "onClick": [call]}

def label(name, value, size, r, colour=(1, 1, 1), **kw):
    return obj(name, [r, text(value, size, colour, **kw)])

def shape(name, colour, r, sprite=None, alpha=1):
    return obj(name, [r, image(colour, sprite, alpha=alpha)])

# --- characters --------------------------------------------------------------------------------

def skin_fields(main_ref, ragdoll_ref):
    return {"type": "CharacterSkinManager",
            "_meshSkins": [mesh for mesh, _ in SKINS],
            "_skinMaterials": [{"materials": [{"name": f"{mesh}_{SLOT_NAMES[i]}", "color": rgba(c)}
                                              for i, c in enumerate(colours)]} for mesh, colours in SKINS],
            "_skinnedMeshRendererMain": {"ref": main_ref, "component": "SkinnedMeshRenderer"},
            "_skinnedMeshRendererRagDoll": ({"ref": ragdoll_ref, "component": "SkinnedMeshRenderer"}
                                            if ragdoll_ref else None),
            # A locked skin is previewed in its colours dimmed by this shade, not as a black
            # silhouette (app/frontend/skin_looks.cpp dims the card's portrait alike).
            "_blackMaterial": {"name": "locked", "color": rgba(LOCKED_SHADE)}}

def default_materials():
    return [{"name": f"{SKINS[0][0]}_{SLOT_NAMES[i]}", "color": rgba(c)} for i, c in enumerate(SKINS[0][1])]

def sword_groups(prefix, layer):
    groups, field_refs = [], {}
    for (name, parts), field in zip(SWORDS, SWORD_FIELDS):
        gid = f"{prefix}{name}"
        groups.append(obj(name, children=[mesh_part(*p, layer) for p in parts], id=gid, layer=layer,
                          active=name == "Katana"))
        field_refs[field] = [{"ref": gid}]
    return groups, field_refs

def trail_objects(layer, prefix="trail", active=False):
    return [obj("TrailTip", [{"type": "TrailRenderer", "time": 0.22, "width": 0.36,
                              "startColor": [0, 0.6912, 1, 0.95], "endColor": [0.3647, 1, 0.9815, 0]}],
                id=f"{prefix}Tip", layer=layer, active=active, position=[0, 0, 0.98]),
            obj("TrailMid", [{"type": "TrailRenderer", "time": 0.16, "width": 0.26,
                              "startColor": [0, 0.6912, 1, 0.7], "endColor": [0.3647, 1, 0.9815, 0]}],
                id=f"{prefix}Mid", layer=layer, active=active, position=[0, 0, 0.6])]

def trails_field(prefix="trail"):
    return {"type": "SwordsTrail", "_trails": [{"ref": f"{prefix}Tip", "component": "TrailRenderer"},
                                               {"ref": f"{prefix}Mid", "component": "TrailRenderer"}]}

def write_player():
    path = ASSETS / "Prefabs" / "Player.json"
    player = json.loads(path.read_text())
    comps = [c for c in player["components"] if c["type"] not in ("CharacterSkinManager", "SwordManager", "SwordsTrail")]
    for c in comps:
        if c["type"] == "PlayerController":
            c["_swordsTrail"] = {"ref": "player", "component": "SwordsTrail"}
    groups, sword_refs = sword_groups("sword", 2)
    comps += [skin_fields("model", "ragdollBody"), dict({"type": "SwordManager"}, **sword_refs), trails_field()]
    player["components"] = comps
    for child in player["children"]:
        if child.get("id") == "model":
            for c in child["components"]:
                if c["type"] == "SkinnedMeshRenderer":
                    c["mesh"] = SKINS[0][0]
                    c["materials"] = default_materials()
            # The skin draws the headband and the belt itself.
            kept = [k for k in child.get("children", []) if k.get("name") not in ("Headband", "Belt")]
            for k in kept:
                if k.get("id") == "sword":
                    k["components"] = [c for c in k["components"] if c["type"] != "SwordsTrail"]
                    k["children"] = groups + trail_objects(2)
            child["children"] = kept
        if child.get("id") == "ragdoll":
            root = child["children"][0]
            pieces = []
            for piece in root["children"]:
                if piece["name"] == "RagdollBody":
                    continue
                piece["components"] = [c for c in piece.get("components", []) if c["type"] != "MeshRenderer"]
                if piece["components"]:
                    pieces.append(piece)
            # The figure lies on the rag-doll's root body, its feet where the standing figure's
            # are: the skin shows on the fallen ninja too.
            pieces.append(obj("RagdollBody", [{"type": "SkinnedMeshRenderer", "mesh": SKINS[0][0],
                                               "materials": default_materials()}],
                              id="ragdollBody", layer=2, position=[0, -0.95, 0], rotation=[0, 90, 0]))
            root["children"] = pieces
    path.write_text(dump_template(player))

def dump_template(o, indent=0):
    """An object entry as the hand-written templates lay it out: its own keys on one line, one
    line per component, and its children indented below."""
    pad = " " * indent
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    out = pad + "{" + json.dumps(head)[1:-1]
    if "components" in o:
        out += ',\n' + pad + ' "components": [\n' + ",\n".join(pad + "   " + json.dumps(c) for c in o["components"]) + "]"
    if "children" in o:
        out += ',\n' + pad + ' "children": [\n' + ",\n".join(dump_template(c, indent + 3) for c in o["children"]) + "]"
    out += "}"
    return out + ("\n" if indent == 0 else "")

def stage_object():
    groups, sword_refs = sword_groups("demoSword", 0)
    wall = (0.5, 0.33, 0.2)
    beam = (0.3, 0.18, 0.1)
    paper = (0.96, 0.92, 0.8)
    stage = obj("StoreStage", [{"type": "CameraStage", "_offset": [0, 0, 7]},
                               {"type": "TrailShowcase", "_animator": {"ref": "demo", "component": "Animator"}}],
                id="stage", active=False,
        children=[
            # Wall and floor reach past what the store screen leaves open at any shape, a phone's
            # or a wide window's (where the stage stands further off), so the level behind never
            # shows around the stage.
            mesh_part("Wall", CUBE, [0, 2.6, 2.6], None, [26, 6, 0.1], wall, False, 0),
            mesh_part("Floor", CUBE, [0, -3, 0.8], None, [26, 6, 3.6], (0.34, 0.22, 0.13), False, 0),
            mesh_part("PaperLeft", CUBE, [-1.55, 2.2, 2.5], None, [1.2, 2.6, 0.05], paper, False, 0),
            mesh_part("PaperRight", CUBE, [1.55, 2.2, 2.5], None, [1.2, 2.6, 0.05], paper, False, 0),
            mesh_part("BeamLeft", CUBE, [-0.85, 2.1, 2.45], None, [0.12, 5, 0.08], beam, False, 0),
            mesh_part("BeamRight", CUBE, [0.85, 2.1, 2.45], None, [0.12, 5, 0.08], beam, False, 0),
            mesh_part("BeamTop", CUBE, [0, 3.45, 2.44], None, [7, 0.14, 0.08], beam, False, 0),
            mesh_part("Banner", CUBE, [0, 2.3, 2.47], None, [0.9, 2.0, 0.04], (0.72, 0.12, 0.12), False, 0),
            mesh_part("BannerSun", CYLINDER, [0, 2.55, 2.43], [90, 0, 0], [0.5, 0.02, 0.5], (0.98, 0.8, 0.25), False, 0),
            mesh_part("Pedestal", CYLINDER, [0, 0.11, 0.2], None, [1.5, 0.13, 1.1], (0.24, 0.16, 0.1), False, 0),
            mesh_part("PedestalTop", CYLINDER, [0, 0.24, 0.2], None, [1.3, 0.02, 0.95], (0.8, 0.66, 0.3), False, 0),
            obj("Demonstration", [
                    {"type": "Animator", "controller": "Animations/Demonstration"},
                    {"type": "SkinnedMeshRenderer", "mesh": SKINS[0][0], "materials": default_materials()},
                    skin_fields("demo", None),
                    dict({"type": "SwordManager"}, **sword_refs),
                    trails_field("demoTrail")],
                id="demo", position=[0, 0.25, 0.2], rotation=[0, 215, 0], scale=[0.8, 0.8, 0.8],
                children=[obj("Sword", [{"type": "JointFollower", "_animator": {"ref": "demo", "component": "Animator"},
                                         "_joint": 17}], children=groups + trail_objects(0, "demoTrail", True))]),
        ])
    return stage

def write_demonstration_controller():
    clips = ["Player_Attack_ComboFirst", "Player_Attack_SingleSecond", "Player_Attack_ComboThird",
             "Player_Attack_FromTop", "Player_Attack_SingleThird"]
    controller = {
        "parameters": [{"name": "Demonstration", "type": "trigger"},
                       {"name": "DemonstrationType", "type": "int", "default": 0}],
        "states": [{"name": "Idle", "clip": "Animations/Player_Idle"}] +
                  [{"name": f"Swing{i}", "clip": f"Animations/{c}", "loop": False} for i, c in enumerate(clips)],
        "defaultState": "Idle",
        "transitions": [t for i in range(len(clips)) for t in (
            {"from": "*", "to": f"Swing{i}", "canTransitionToSelf": True, "duration": 0.05,
             "conditions": [{"param": "Demonstration"}, {"param": "DemonstrationType", "op": "==", "value": i}]},
            {"from": f"Swing{i}", "to": "Idle", "exitTime": 1.0, "duration": 0.15})],
    }
    (ASSETS / "Animations" / "Demonstration.controller.json").write_text(json.dumps(controller, indent=1) + "\n")

# --- store screen ------------------------------------------------------------------------------

CARD_H = 160
PAGE_TITLES = ["CHARACTERS", "WEAPONS", "COLORS"]

def card(kind, n, item, x, y, w):
    prefix = {"skin": "Skin", "sword": "Sword", "trail": "Color"}[kind]
    cid = f"{kind}Card{n}"
    if kind == "skin":
        picture = [obj("Portrait", [rect((0.5, 1), size=(w - 14, 96), pos=(0, -8), pivot=(0.5, 1)),
                                    image((1, 1, 1), f"skin_portrait_{n}_locked", preserveAspect=True)],
                       id=f"{cid}Portrait")]
    elif kind == "sword":
        picture = [sword_icon(n, w)]
    else:
        head, tail = TRAILS[n]
        picture = [obj("Swatch", [rect((0.5, 1), size=(w - 28, 90), pos=(0, -12), pivot=(0.5, 1)),
                                  image((0.08, 0.09, 0.14), "rounded")],
                       children=[shape("Tail", tail, rect((0.5, 0.5), size=(w - 48, 24), pos=(0, -16)), "rounded"),
                                 shape("Head", head, rect((0.5, 0.5), size=(w - 48, 30), pos=(0, 14)), "rounded"),
                                 shape("Glint", (1, 1, 1), rect((0.5, 0.5), size=(w - 80, 6), pos=(-4, 22)), "rounded", 0.55)])]
    buy = obj(f"{prefix}Buy{n}", [rect((0, 0), (1, 0), (-14, 56), (0, 8), (0.5, 0)),
                                  image((1, 1, 1), "storebuy_idle", hit=True),
                                  dict(on_click("BuyItem", n), interactable=False, enabled=False)],
              id=f"{cid}Buy",
              children=[obj("Coin", [rect((0, 0.5), size=(34, 34), pos=(10, 2), pivot=(0, 0.5)),
                                     image((1, 1, 1), "coin", preserveAspect=True)], id=f"{cid}Coin"),
                        obj("Price", [rect(STRETCH["amin"], STRETCH["amax"], (-44, 0), (20, 2)),
                                      text(str(item["price"]), 30)], id=f"{cid}Price"),
                        obj("Name", [rect(STRETCH["amin"], STRETCH["amax"], (0, 0), (0, 2)),
                                     text(item["label"], 22)], id=f"{cid}Name", active=False)])
    # The marker sits inside the card's top right corner, so a card keeps within its column
    # raised or not.
    marker = obj("Marker", [rect((1, 1), size=(34, 34), pos=(-3, -3), pivot=(1, 1)), image((0.92, 0.18, 0.16), "circle")],
                 id=f"{cid}Marker", active=False,
                 children=[label("Mark", "!", 26, rect(STRETCH["amin"], STRETCH["amax"]), outline=0)])
    body = obj("Body", [rect(STRETCH["amin"], STRETCH["amax"])],
               children=[obj("Frame", [rect(STRETCH["amin"], STRETCH["amax"]), image((0.22, 0.26, 0.42), "card")],
                             id=f"{cid}Frame")] + picture + [buy, marker])
    store_card = {"type": "StoreCard", "_prise": item["price"], "_power": item["power"], "_speed": item["speed"],
                  "_worningIcon": {"ref": f"{cid}Marker"},
                  "_priseText": {"ref": f"{cid}Price", "component": "UIText"},
                  "_nameText": {"ref": f"{cid}Name"},
                  "_coinImage": {"ref": f"{cid}Coin", "component": "UIImage"},
                  "_frameImage": {"ref": f"{cid}Frame", "component": "UIImage"},
                  "_buyButtonImage": {"ref": f"{cid}Buy", "component": "UIImage"},
                  "_buyButton": {"ref": f"{cid}Buy", "component": "UIButton"},
                  "_selectedFrameSprite": "storecard_raised", "_notSelectedFrameSprite": "card",
                  "_selectedButtonBuySprite": "storebuy_coins", "_notSelectedBuyButtonFrameSprite": "storebuy_idle",
                  "_rewardedBuyButtonSprite": "storebuy_advert",
                  "_coinSprite": "coin", "_rewardSprite": "ad_badge"}
    if kind == "skin":
        store_card.update({"_skinsImages": {"ref": f"{cid}Portrait", "component": "UIImage"},
                           "_openedSkinIconSprite": f"skin_portrait_{n}",
                           "_hidedSkinIconSprite": f"skin_portrait_{n}_locked"})
    return obj(f"{prefix}Card{n}", [rect((0.5, 0.5), size=(w, CARD_H), pos=(x, y)),
                                    image((0, 0, 0), hit=True, alpha=0), store_card, on_click("SelectedCard", n)],
               id=cid, children=[body])

def sword_extent(parts):
    lo = min(p[2][2] - p[4][2] / 2 for p in parts)
    hi = max(p[2][2] + p[4][2] / 2 for p in parts)
    return lo, hi

def sword_icon(n, w):
    """The sword lying across the card, drawn from its model's parts seen from the side and
    blown up to read at a glance: it spans most of the card (a longer sword a little more of
    it, so lengths still compare) and is drawn several times thicker than life, at one
    thickness scale for every sword, so a broad blade still looks broader than a rapier's."""
    name, parts = SWORDS[n]
    longest = max(hi - lo for lo, hi in (sword_extent(p) for _, p in SWORDS))
    lo, hi = sword_extent(parts)
    span = (w - 22) * (0.62 + 0.38 * (hi - lo) / longest)
    units = span / (hi - lo)  # pixels per model unit along the sword
    across = 3.6 * (w - 22) / longest  # pixels per model unit across it
    mid = (lo + hi) / 2
    children = []
    for pname, mesh, pos, rot, scale, colour, emissive in parts:
        if pname == "Edge":
            continue
        if mesh == CYLINDER and rot:  # a grip: its length is the cylinder's height (y)
            length, height = scale[1] * 2, scale[0]
        elif mesh == CYLINDER:  # a round guard: a disc seen edge-on
            length, height = max(scale[2], 0.02), scale[0]
        elif rot:  # a tilted piece (a sai's prong, a hilt's wing): the box around it
            a = math.radians(rot[0])
            length = scale[2] * abs(math.cos(a)) + scale[1] * abs(math.sin(a))
            height = scale[2] * abs(math.sin(a)) + scale[1] * abs(math.cos(a))
        else:
            length, height = scale[2], scale[1]
        px = (pos[2] - mid) * units
        py = pos[1] * across
        lw, lh = max(length * units, 6), max(height * across, 7)
        sprite = "circle" if mesh == SPHERE else "rounded" if pname in ("Blade", "Grip", "Spike") else None
        children.append(shape(pname, colour, rect((0.5, 0.5), size=(round(lw, 1), round(lh, 1)), pos=(round(px, 1), round(py, 1))), sprite))
    return obj("Icon", [rect((0.5, 1), size=(w - 14, 96), pos=(0, -8), pivot=(0.5, 1))], children=children)

# The cards fill the middle 600 units of the page; the page arrows stand in the 60 units on each
# side, 4 from the edge and 12 clear of every card (a raised one too): more than the narrowest
# gap between two cards, so no arrow looks stuck to the card beside it.
CARDS_WIDTH = 600
ARROW_W, ARROW_INSET = 44, 4
# Where the pages off the screen wait: far enough out that a wide (landscape) canvas does not
# show them beside the current one.
PAGE_AWAY = 1440

def soon_arrow():
    """On the last page, where the right arrow would be: more pages are to come. A tap flashes
    the store's "soon" badge on it."""
    x = CARDS_WIDTH / 2 + (360 - CARDS_WIDTH / 2 - ARROW_INSET) - ARROW_W / 2
    # The badge is wider than the button: centred over it, but kept 2 units inside the screen.
    badge_w = 56
    badge_x = min(0, 358 - (x + badge_w / 2))
    badge = obj("SoonShopIcon", [rect((0.5, 1), size=(badge_w, 30), pos=(round(badge_x, 1), -14)),
                                 image((1.0, 0.82, 0.2), "soon_badge", alpha=0)],
                id="soonShopIcon")
    return obj("MoreSoon", [rect((0.5, 0.5), size=(ARROW_W, 120), pos=(round(x, 1), 0)),
                            image((0.36, 0.4, 0.52), "button", hit=True), on_click("SoonIcon", True)],
               children=[obj("Icon", [rect(STRETCH["amin"], STRETCH["amax"], (-16, -64), (0, -10)),
                                      image((1, 1, 1), "level_locked", preserveAspect=True)]), badge])

def page(name, pid, kind, items, x, columns, extra=()):
    w = 112 if columns == 5 else 134
    gap = (CARDS_WIDTH - columns * w) / (columns - 1)
    cards = []
    for n, item in enumerate(items):
        row, col = divmod(n, columns)
        cx = -CARDS_WIDTH / 2 + w / 2 + col * (w + gap)
        cy = 95 - row * 250
        cards.append(card(kind, n, item, round(cx, 1), cy, w))
    # Lifted clear of the advert banner at the bottom of the screen.
    return obj(name, [rect((0.5, 0.5), size=(720, 600), pos=(x, 50))], id=pid, children=cards + list(extra))

def store_panel():
    header = obj("StoreHeader", [rect((0, 1), (1, 1), (0, 256), (0, 0), (0.5, 1)), image((0.09, 0.1, 0.19), "")],
        children=[
            obj("StoreClose", [rect((0, 1), size=(96, 84), pos=(18, -18), pivot=(0, 1)), image((0.88, 0.24, 0.22), "button", hit=True),
                               on_click("Shop", False)],
                children=[obj("Icon", [rect(STRETCH["amin"], STRETCH["amax"], (-40, -40)), image((1, 1, 1), "arrow_left", preserveAspect=True)])]),
            label("StoreTitle", "STORE", 40, rect((0.5, 1), size=(300, 84), pos=(0, -18), pivot=(0.5, 1)), colour=(1.0, 0.82, 0.3)),
            obj("TitleRibbon", [rect((0.5, 0), size=(520, 84), pos=(0, 20), pivot=(0.5, 0)), image((0.96, 0.58, 0.16), "title_bar")],
                # The title keeps clear of the page marker on the ribbon's corner.
                children=[obj("StorePageName", [rect(STRETCH["amin"], STRETCH["amax"], (-100, 0)), text("CHARACTERS", 46)], id="storePageName")]),
            obj("PageMarker", [rect((0.5, 0), size=(40, 40), pos=(250, 90)), image((0.92, 0.18, 0.16), "circle")],
                id="warningIcon", active=False,
                children=[label("Mark", "!", 24, rect(STRETCH["amin"], STRETCH["amax"]), outline=0)]),
            obj("StoreCoins", [rect((1, 1), size=(180, 60), pos=(-16, -30), pivot=(1, 1)), image((0.05, 0.05, 0.1), "rounded", alpha=0.7)],
                children=[obj("Coin", [rect((0, 0.5), size=(46, 46), pos=(8, 0), pivot=(0, 0.5)), image((1, 1, 1), "coin", preserveAspect=True)]),
                          obj("StoreMoneyText", [rect(STRETCH["amin"], STRETCH["amax"], (-60, 0), (26, 0)), text("0", 36, MONEY_GOLD, align=5)],
                              id="storeMoneyText")]),
        ])

    def bar(name, fid, caption, colour, y):
        return obj(name, [rect((0.5, 0), size=(470, 30), pos=(70, y), pivot=(0.5, 0))], children=[
            label("Caption", caption, 26, rect((0, 0.5), size=(130, 34), pos=(-140, 0), pivot=(0, 0.5)), align=3),
            shape("Back", (0.05, 0.05, 0.1), rect(STRETCH["amin"], STRETCH["amax"]), "rounded", 0.85),
            obj("Fill", [rect(STRETCH["amin"], STRETCH["amax"], (-8, -8)), image(colour, "rounded", fillMethod=1, fillAmount=0.3)], id=fid)])

    bars = obj("Bars", [rect((0, 0), (1, 0), (0, 90), (0, 610), (0.5, 0)), image((0.05, 0.06, 0.12), "", alpha=0.6)], children=[
        bar("PowerBar", "powerFill", "POWER", (0.95, 0.32, 0.22), 50),
        bar("SpeedBar", "speedFill", "SPEED", (0.25, 0.7, 1.0), 12)])

    items = TABLE["skins"], TABLE["swords"], TABLE["trails"]
    pages = obj("Pages", [rect(STRETCH["amin"], STRETCH["amax"])], children=[
        page("SkinPage", "scrollPanelSkin", "skin", items[0], 0, 5),
        page("WeaponPage", "scrollPanelSword", "sword", items[1], PAGE_AWAY, 4),
        page("ColorPage", "scrollPanelSwordTail", "trail", items[2], PAGE_AWAY, 4, [soon_arrow()])])

    def arrow(name, aid, right, active):
        return obj(name, [rect((1 if right else 0, 0.5), size=(ARROW_W, 120), pos=(-ARROW_INSET if right else ARROW_INSET, 50),
                               pivot=(1 if right else 0, 0.5)),
                          image((0.96, 0.58, 0.16), "button", hit=True), on_click("ChangeShopPage", right)],
                   id=aid, active=active,
                   children=[obj("Icon", [rect(STRETCH["amin"], STRETCH["amax"], (-16, -64)),
                                          image((1, 1, 1), "arrow_right" if right else "arrow_left", preserveAspect=True)])])

    body = obj("StoreBody", [rect((0, 0), (1, 0), (0, 610), (0, 0), (0.5, 0)), image((0.13, 0.15, 0.26), "")],
               children=[pages, arrow("StoreLeft", "leftBtn", False, False), arrow("StoreRight", "rightBtn", True, True)])
    # A clear sheet under everything catches the taps that hit no card or button, so none reaches
    # the tap prompt behind the store.
    blocker = obj("Dim", [rect(STRETCH["amin"], STRETCH["amax"], (0, 800)), image((0, 0, 0), hit=True, alpha=0)])
    return obj("StorePanel", [rect(STRETCH["amin"], STRETCH["amax"])], id="storePanel", active=False,
               children=[blocker, bars, body, header])

# --- the dojo ----------------------------------------------------------------------------------

DARK_WOOD, RED, PAPER_C, GOLD_C = (0.3, 0.18, 0.1), (0.82, 0.18, 0.14), (0.96, 0.93, 0.84), (0.95, 0.76, 0.25)
# An open clicker's outline of its item, and its name above the price tag.
OUTLINE_C, OUTLINE_ALPHA, CAPTION_SIZE = (0.22, 0.13, 0.07), 0.22, 22
ROOM_INNER_HALF = 322

def parts(*shapes):
    """Shapes of an item: (name, colour, size, position, sprite), placed in the item's rect."""
    return list(shapes)

def item_shapes(pieces, item_size):
    # Anchored by fractions of the item's rect, so they grow and shrink with it (the reveal's
    # bounce scales the item's own rect only).
    out = []
    w, h = item_size
    for name, colour, size, pos, sprite in pieces:
        lo = (round(0.5 + (pos[0] - size[0] / 2) / w, 4), round(0.5 + (pos[1] - size[1] / 2) / h, 4))
        hi = (round(0.5 + (pos[0] + size[0] / 2) / w, 4), round(0.5 + (pos[1] + size[1] / 2) / h, 4))
        out.append(shape(name, colour, rect(lo, hi), sprite))
    return out

ROOM_ITEMS = [  # position in the room, size, shapes
    ((0, -330), (440, 100), parts(("Mat", (0.74, 0.8, 0.46), (440, 100), (0, 0), "rounded"),
                                  ("Border", (0.32, 0.42, 0.2), (420, 8), (0, 0), None))),
    ((-255, 330), (70, 150), parts(("String", DARK_WOOD, (4, 60), (0, 45), None), ("Body", RED, (64, 84), (0, -10), "rounded"),
                                   ("Cap", DARK_WOOD, (48, 12), (0, 34), None), ("Foot", DARK_WOOD, (48, 12), (0, -54), None),
                                   ("Glow", (1, 0.86, 0.4), (30, 40), (0, -10), "circle"))),
    ((0, 250), (120, 230), parts(("Rod", DARK_WOOD, (134, 12), (0, 108), "rounded"), ("Paper", PAPER_C, (110, 210), (0, 0), None),
                                 ("Ink", (0.1, 0.1, 0.12), (56, 56), (0, 40), "circle"), ("Stroke", (0.1, 0.1, 0.12), (10, 90), (0, -40), "rounded"),
                                 ("RodLow", DARK_WOOD, (134, 12), (0, -108), "rounded"))),
    ((-262, -200), (110, 130), parts(("Pot", (0.56, 0.3, 0.2), (92, 40), (0, -45), "rounded"), ("Trunk", DARK_WOOD, (14, 50), (0, -5), None),
                                     ("Leaves", (0.2, 0.55, 0.25), (100, 56), (0, 32), "circle"), ("Leaves2", (0.26, 0.64, 0.3), (60, 40), (24, 44), "circle"))),
    ((255, 330), (70, 150), parts(("String", DARK_WOOD, (4, 60), (0, 45), None), ("Body", RED, (64, 84), (0, -10), "rounded"),
                                  ("Cap", DARK_WOOD, (48, 12), (0, 34), None), ("Foot", DARK_WOOD, (48, 12), (0, -54), None),
                                  ("Glow", (1, 0.86, 0.4), (30, 40), (0, -10), "circle"))),
    ((-125, 200), (66, 230), parts(("Cloth", (0.2, 0.3, 0.62), (62, 220), (0, 0), None), ("Sun", GOLD_C, (44, 44), (0, 50), "circle"),
                                   ("Rod", DARK_WOOD, (80, 10), (0, 112), "rounded"))),
    ((190, 50), (190, 110), parts(("Back", DARK_WOOD, (190, 16), (0, -40), "rounded"), ("LegL", DARK_WOOD, (12, 96), (-80, 0), None),
                                  ("LegR", DARK_WOOD, (12, 96), (80, 0), None), ("Blade1", (0.85, 0.9, 0.96), (170, 8), (8, 24), "rounded"),
                                  ("Grip1", (0.2, 0.1, 0.1), (40, 12), (-70, 24), "rounded"), ("Blade2", (0.85, 0.9, 0.96), (150, 8), (14, -4), "rounded"),
                                  ("Grip2", (0.55, 0.1, 0.1), (36, 12), (-60, -4), "rounded"))),
    ((262, -205), (80, 120), parts(("Neck", (0.2, 0.35, 0.7), (30, 40), (0, 38), None), ("Body", (0.26, 0.46, 0.82), (80, 86), (0, -10), "circle"),
                                   ("Band", (0.92, 0.92, 0.96), (60, 10), (0, -6), None))),
    ((0, 15), (160, 150), parts(("Frame", DARK_WOOD, (150, 12), (0, 66), None), ("PostL", DARK_WOOD, (12, 140), (-70, 0), None),
                                ("PostR", DARK_WOOD, (12, 140), (70, 0), None), ("Gong", GOLD_C, (96, 96), (0, -4), "circle"),
                                ("Boss", (0.8, 0.56, 0.16), (34, 34), (0, -4), "circle"))),
    ((150, 200), (96, 200), parts(("Rod", DARK_WOOD, (108, 10), (0, 96), "rounded"), ("Paper", PAPER_C, (90, 180), (0, 0), None),
                                  ("Ink", RED, (40, 40), (0, 30), "circle"), ("Stroke", (0.1, 0.1, 0.12), (8, 60), (0, -40), "rounded"))),
    ((-130, -240), (110, 170), parts(("Post", (0.55, 0.36, 0.2), (20, 150), (0, -10), None), ("Arms", (0.55, 0.36, 0.2), (110, 16), (0, 30), None),
                                     ("Head", (0.7, 0.5, 0.3), (56, 56), (0, 62), "circle"), ("Base", DARK_WOOD, (70, 14), (0, -80), None))),
    ((130, -250), (110, 110), parts(("Body", RED, (100, 76), (0, -8), "rounded"), ("Top", (0.92, 0.86, 0.72), (100, 30), (0, 30), "circle"),
                                    ("Rim", GOLD_C, (100, 8), (0, -40), None))),
    ((0, -195), (80, 130), parts(("Plinth", DARK_WOOD, (80, 24), (0, -52), None), ("Body", GOLD_C, (44, 60), (0, -10), "rounded"),
                                 ("Head", GOLD_C, (34, 34), (0, 36), "circle"), ("Shine", (1, 0.95, 0.7), (10, 30), (-10, -6), "rounded"))),
    ((-262, 60), (140, 160), parts(("Frame", DARK_WOOD, (140, 160), (0, 0), None), ("Pane", PAPER_C, (124, 144), (0, 0), None),
                                   ("BarV", DARK_WOOD, (6, 144), (0, 0), None), ("BarH", DARK_WOOD, (124, 6), (0, 0), None),
                                   ("Moon", (1, 0.92, 0.6), (36, 36), (-28, 34), "circle"))),
    ((-225, -415), (100, 56), parts(("Cushion", (0.62, 0.16, 0.3), (96, 50), (0, 0), "rounded"), ("Tassel", GOLD_C, (14, 14), (40, 18), "circle"))),
    ((235, -390), (100, 160), parts(("Stand", DARK_WOOD, (12, 150), (0, -4), None), ("Chest", (0.4, 0.42, 0.48), (80, 70), (0, 20), "rounded"),
                                    ("Helm", (0.4, 0.42, 0.48), (50, 40), (0, 70), "circle"), ("Crest", GOLD_C, (44, 10), (0, 88), "rounded"),
                                    ("Skirt", (0.6, 0.14, 0.12), (86, 30), (0, -26), None))),
]

def dojo_panel():
    room_items, clickers = [], []
    for n, ((x, y), size, shapes) in enumerate(ROOM_ITEMS):
        iid = f"roomItem{n}"
        room_items.append(obj(f"RoomItem{n}", [rect((0.5, 0.5), size=size, pos=(x, y)), {"type": "RoomItem", "_index": n}],
                              id=iid, scale=[0, 0, 0], children=item_shapes(shapes, size)))
    for n, entry in enumerate(TABLE["room"]):
        (x, y), size, _ = ROOM_ITEMS[n]
        cid = f"roomClicker{n}"
        # The clicker (the price tag) stands on its item's place, a little below its centre, with
        # a faint outline of the item it buys and the item's name above the tag, so the room
        # shows from the start what each tag would put where.
        caption = entry["item"].upper()
        half = len(caption) * 0.62 * CAPTION_SIZE / 2 + 6
        caption_x = max(-ROOM_INNER_HALF + half, min(ROOM_INNER_HALF - half, x)) - x
        ghost = obj("Outline", [rect((0.5, 0.5), size=size, pos=(0, 6))],
                    children=item_shapes([(p[0], OUTLINE_C, p[2], p[3], p[4]) for p in ROOM_ITEMS[n][2]], size))
        for piece in ghost["children"]:
            piece["components"][1]["color"][3] = OUTLINE_ALPHA
        name = label("Name", caption, CAPTION_SIZE, rect((0.5, 0.5), size=(2 * half, 32), pos=(caption_x, 48)))
        # The button's face is a child drawn after the outline, so the outline lies under the
        # tag; the coin and the price lie on the face.
        face = obj("Face", [rect(STRETCH["amin"], STRETCH["amax"]), image((1, 1, 1), "dojo_clicker", hit=True)], id=f"{cid}Face",
                   children=[obj("Coin", [rect((0.06, 0.18), (0.34, 0.82)), image((1, 1, 1), "coin", preserveAspect=True)], id=f"{cid}Coin"),
                             obj("Price", [rect(STRETCH["amin"], STRETCH["amax"], (-46, 0), (20, 2)), text(str(entry["price"]), 28)],
                                 id=f"{cid}Price")])
        clickers.append(obj(f"RoomClicker{n}", [
            rect((0.5, 0.5), size=(124, 58), pos=(x, y - 6)),
            {"type": "UIButton", "targetGraphic": {"ref": f"{cid}Face", "component": "UIImage"},
             "onClick": [{"target": {"ref": cid, "component": "RoomClicker"}, "method": "Clicker"}]},
            {"type": "RoomClicker", "_roomItem": {"ref": f"roomItem{n}", "component": "RoomItem"}, "_room": {"ref": "room1", "component": "Room"},
             "_clickers": [{"ref": f"roomClicker{k}"} for k in entry["opens"]],
             "_moneyText": {"ref": f"{cid}Price", "component": "UIText"}, "_price": entry["price"], "_index": n,
             "_buyButton": {"ref": cid, "component": "UIButton"}, "_coinImage": {"ref": f"{cid}Coin", "component": "UIImage"},
             "_activeBtnSprite": "dojo_clicker", "_rewardBtnSprite": "storebuy_advert", "_coinSprite": "coin", "_rewardSprite": "ad_badge"}],
            id=cid, active=False, children=[ghost, face, name]))
    wall, floor = (0.86, 0.74, 0.56), (0.6, 0.42, 0.26)
    # Its title ribbon, standing out above the top, keeps clear of the coin counter.
    room = obj("Room", [rect((0.5, 0.5), size=(680, 960), pos=(0, 40)), image((0.2, 0.12, 0.08), "panel"),
                        {"type": "Room", "_roomClickers": [{"ref": f"roomClicker{n}", "component": "RoomClicker"} for n in range(len(TABLE["room"]))],
                         "_roomItems": [{"ref": f"roomItem{n}"} for n in range(len(ROOM_ITEMS))]}],
               id="room1",
               children=[shape("Wall", wall, rect((0.5, 0.5), size=(644, 620), pos=(0, 150))),
                         shape("Floor", floor, rect((0.5, 0.5), size=(644, 300), pos=(0, -312))),
                         shape("Skirting", DARK_WOOD, rect((0.5, 0.5), size=(644, 18), pos=(0, -160))),
                         shape("PillarL", DARK_WOOD, rect((0.5, 0.5), size=(22, 620), pos=(-190, 150))),
                         shape("PillarR", DARK_WOOD, rect((0.5, 0.5), size=(22, 620), pos=(190, 150))),
                         shape("Lintel", DARK_WOOD, rect((0.5, 0.5), size=(644, 24), pos=(0, 410))),
                         shape("Board1", (0.55, 0.38, 0.23), rect((0.5, 0.5), size=(644, 4), pos=(0, -240))),
                         shape("Board2", (0.55, 0.38, 0.23), rect((0.5, 0.5), size=(644, 4), pos=(0, -330))),
                         shape("Board3", (0.55, 0.38, 0.23), rect((0.5, 0.5), size=(644, 4), pos=(0, -420))),
                         obj("TitleRibbon", [rect((0.5, 1), size=(460, 84), pos=(0, 30), pivot=(0.5, 1)), image((0.96, 0.58, 0.16), "title_bar")],
                             children=[label("Title", "DOJO", 50, rect(STRETCH["amin"], STRETCH["amax"]))])]
               + room_items + clickers)
    # The dojo's counter lies exactly over the play screen's (same place, coin and figures) on an
    # opaque plate, so the one behind the dim never shows through as a faint second counter.
    coins = obj("DojoCoins", [rect((1, 1), size=(220, 64), pos=(-20, -20), pivot=(1, 1)), image((0.05, 0.05, 0.1), "hud_bar")],
                children=[obj("Coin", [rect((0, 0.5), size=(64, 64), pos=(26, 0)), image((1, 1, 1), "coin", preserveAspect=True)]),
                          obj("DojoMoneyText", [rect(STRETCH["amin"], STRETCH["amax"], (-96, 0), (26, 0)), text("0", 42, MONEY_GOLD, align=5)],
                              id="dojoMoneyText")])
    close = obj("DojoClose", [rect((0.5, 0), size=(280, 84), pos=(0, 96), pivot=(0.5, 0)), image((0.88, 0.24, 0.22), "button", hit=True),
                              on_click("ActiveBasePanel", False)],
                children=[label("Label", "CLOSE", 38, rect(STRETCH["amin"], STRETCH["amax"]))])
    # A further room is to come: its button flashes the dojo's "soon" badge.
    soon = obj("SoonBaseIcon", [rect((1, 1), size=(78, 36), pos=(-14, -4)), image((1.0, 0.82, 0.2), "soon_badge", alpha=0)], id="soonBaseIcon")
    next_room = obj("NextRoom", [rect((0.5, 0), size=(150, 84), pos=(250, 96), pivot=(0.5, 0)), image((0.36, 0.4, 0.52), "button", hit=True),
                                 on_click("SoonIcon", False)],
                    children=[obj("Icon", [rect((0, 0.5), size=(32, 32), pos=(24, 0)), image((1, 1, 1), "level_locked", preserveAspect=True)]),
                              label("Label", "ROOM 2", 22, rect(STRETCH["amin"], STRETCH["amax"], (-44, 0), (20, 0))), soon])
    return obj("BasePanel", [rect(STRETCH["amin"], STRETCH["amax"])], id="basePanel", active=False,
               children=[obj("Dim", [rect(STRETCH["amin"], STRETCH["amax"], (0, 800)), image((0.02, 0.02, 0.06), alpha=0.85, hit=True)]),
                         room, coins, close, next_room])

# --- splicing into the shared files ------------------------------------------------------------

DECODER = json.JSONDecoder()

def find_value(text, pattern):
    m = re.search(pattern, text)
    if not m:
        raise SystemExit(f"make_store.py: {pattern!r} not found")
    value, end = DECODER.raw_decode(text, m.start())
    return m.start(), end, value

def one_line(o):
    return json.dumps(o)

def write_level_flow():
    path = ASSETS / "Prefabs" / "LevelFlow.json"
    s = path.read_text()
    # The rooms screen, followed by the store screen.
    start, end, _ = find_value(s, r'\{"id": "basePanel"')
    m = re.compile(r'\s*,\s*(?=\{"id": "storePanel")').match(s, end)
    if m:
        _, end, _ = find_value(s[m.end():], r'\{"id": "storePanel"')
        end += m.end()
    s = s[:start] + one_line(dojo_panel()) + ",\n                " + one_line(store_panel()) + s[end:]
    # The interface manager's store fields.
    start, end, ui = find_value(s, r'\{"type": "UIManager"')
    store_fields = {"_room1": {"ref": "room1", "component": "Room"},
               "_shopPanel": {"ref": "storePanel"},
               "_skinStoreCard": [{"ref": f"skinCard{n}", "component": "StoreCard"} for n in range(len(TABLE["skins"]))],
               "_swordTrailStoreCard": [{"ref": f"trailCard{n}", "component": "StoreCard"} for n in range(len(TABLE["trails"]))],
               "_swordsStoreCard": [{"ref": f"swordCard{n}", "component": "StoreCard"} for n in range(len(TABLE["swords"]))],
               "_storePageName": {"ref": "storePageName", "component": "UIText"},
               "_scrollPanelSkin": {"ref": "scrollPanelSkin"}, "_scrollPanelSwordTail": {"ref": "scrollPanelSwordTail"},
               "_scrollPanelSword": {"ref": "scrollPanelSword"}, "_leftBtn": {"ref": "leftBtn"}, "_rightBtn": {"ref": "rightBtn"},
               "_warningIcon": {"ref": "warningIcon"},
               "_powerFillImage": {"ref": "powerFill", "component": "UIImage"},
               "_speedFillImage": {"ref": "speedFill", "component": "UIImage"},
               "_moneyTexts": [{"ref": "storeMoneyText", "component": "UIText"}, {"ref": "dojoMoneyText", "component": "UIText"}]}
    # The interface's own fields keep their line; the store's follow on a line of their own.
    own = {k: v for k, v in ui.items() if k not in store_fields}
    s = s[:start] + one_line(own)[:-1] + ",\n        " + one_line(store_fields)[1:] + s[end:]
    # The rooms manager beside the game controller, which hands it out.
    start, end, gc = find_value(s, r'\{"type": "GameController"')
    gc["_roomsManager"] = {"ref": "flow", "component": "RoomsManager"}
    rooms = {"type": "RoomsManager", "_rooms": [{"ref": "room1", "component": "Room"}]}
    tail = re.compile(r',\s*\{"type": "RoomsManager"[^\n]*').match(s, end)
    s = s[:start] + one_line(gc) + ",\n   " + one_line(rooms) + s[tail.end() if tail else end:]
    path.write_text(s)

def write_game_scene():
    path = ASSETS / "Scenes" / "Game.json"
    s = path.read_text()
    store = {"id": "store", "name": "Store", "components": [{
        "type": "Store", "_demonstrationAnimation": {"ref": "demo", "component": "Animator"},
        "_mainCharacterSkin": {"ref": "player", "component": "CharacterSkinManager"},
        "_demonstrationCharacterSkin": {"ref": "demo", "component": "CharacterSkinManager"},
        "_mainCharacterSword": {"ref": "player", "component": "SwordManager"},
        "_demonstrationCharacterSword": {"ref": "demo", "component": "SwordManager"},
        "_mainCharacterSwordTrail": {"ref": "player", "component": "SwordsTrail"},
        "_demonstrationCharacterSwordTrail": {"ref": "demo", "component": "SwordsTrail"}}]}
    stage = stage_object()
    for pattern in (r'\{"id": "store", "name": "Store"', r'\{"id": "stage", "name": "StoreStage"'):
        m = re.search(pattern, s)
        if m:
            _, end = DECODER.raw_decode(s, m.start())
            tail = re.compile(r',?\n    ').match(s, end)
            s = s[:m.start()] + s[tail.end() if tail else end:]
    anchor = s.index('{"id": "player", "template": "Prefabs/Player"')
    line_end = s.index("\n", anchor)
    s = s[:line_end + 1] + "\n    " + one_line(stage) + ",\n    " + one_line(store) + "," + s[line_end + 1:]
    # The interface (inside the level flow's template) sees the stage through an override.
    if '"UIManager": {"_UICamera"' not in s:
        s = s.replace('"overrides": {\n       "GameController": {',
                      '"overrides": {\n       "UIManager": {"_UICamera": {"ref": "stage"}},\n       "GameController": {', 1)
    path.write_text(s)

if __name__ == "__main__":
    write_player()
    write_demonstration_controller()
    write_level_flow()
    write_game_scene()
