#!/usr/bin/env python3
"""Writes the boss duel templates, the last level of each setting of assets/Data/Campaign.json
(assets/Levels/Level9.json, Level19.json and Level29.json), each with the arena of the
setting's boss in the setting's palette.

Each duel level begins exactly where the template before it in the game scene's level list
(assets/Scenes/Game.json, `_levelList`) finishes: on the ground at that finish marker, reaching a
little behind it (the level check's continuity rule). Re-run it whenever those levels change:

    python3 tools/make_boss_levels.py

A duel level is a flat arena: the run-in, the duel triggers the player stands on during the
exchanges, the boss and its points, and the finish the player runs on to once the boss is down.
What the duels rely on (tools/check_levels checks it):
  * every `_nextWayPoint` (`_nextPointsForMainCharacter` in the winter duel) is one of the marker
    objects the trigger it lands in lists as its boss points, so the player lands exactly on one;
  * the trigger reached by running (where the player stops wherever the contact happened) has
    a single boss point;
  * the lists indexed by an exchange's choice are as long as one another;
  * every trigger is reached from the run-in by some chain of somersaults.
"""

import json
import os
import sys

import campaign
from make_levels import write  # the level files' one-object-per-line layout

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVELS = os.path.join(ROOT, "assets", "Levels")
GAME_SCENE = os.path.join(ROOT, "assets", "Scenes", "Game.json")

# Rotations (degrees about z) that turn the arrow sprite, which points up, toward a direction.
ARROW_ANGLE = {"Up": 0, "RightUpDir": -45, "Right": -90, "RightDownDir": -135, "Down": 180,
               "LeftDownDir": 135, "Left": 90, "LeftUpDir": 45}
DIRECTION = {"LeftDownDir": 0, "RightDownDir": 1, "LeftUpDir": 2, "RightUpDir": 3, "Right": 4,
             "Left": 5, "Up": 6, "Down": 7, "Other": 8}

FEET = 0.1          # the player's origin stands this far above the ground
ARROW_HEIGHT = 3.5  # arrows float above the player's head
ARROW_SIZE = 1.7
ARROW_AHEAD = 1.5   # world units toward the middle of the screen when the camera looks ahead
GROUND_DEPTH = 6.0
GROUND_Z = 1.0
FINISH_LIFT = 1.5   # the finish marker's origin above the ground (the skip advert lands the player 1.5 below it)

SETTINGS = {
    "day": {"earth": [0.5, 0.34, 0.22, 1], "top": [0.38, 0.58, 0.24, 1], "lip": [0.26, 0.47, 0.17, 1],
            "floor": [0.62, 0.46, 0.3, 1], "post": [0.45, 0.12, 0.1, 1]},
    "night": {"earth": [0.26, 0.22, 0.3, 1], "top": [0.2, 0.3, 0.28, 1], "lip": [0.14, 0.22, 0.2, 1],
              "floor": [0.3, 0.26, 0.36, 1], "post": [0.3, 0.1, 0.32, 1]},
    "winter": {"earth": [0.55, 0.6, 0.68, 1], "top": [0.93, 0.96, 1.0, 1], "lip": [0.8, 0.86, 0.94, 1],
               "floor": [0.7, 0.76, 0.84, 1], "post": [0.25, 0.35, 0.55, 1]},
}


def r(v):
    return round(v, 3)


def vec(*v):
    return [r(x) for x in v]


# --- where a level starts --------------------------------------------------------------------

def level_list():
    """The asset paths of the game scene's `_levelList`, in play order."""
    with open(GAME_SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    for entry in scene["objects"]:
        for overrides in entry.get("overrides", {}).values():
            if "_levelList" in overrides:
                return [item["asset"] for item in overrides["_levelList"]]
    raise ValueError("the game scene has no _levelList")


def finish_of(asset):
    """The ground (x, y) under the object tagged "Finish" (or made from Prefabs/Finish) in a level:
    the marker's origin stands FINISH_LIFT above it."""
    with open(os.path.join(ROOT, "assets", asset + ".json"), encoding="utf-8") as f:
        level = json.load(f)

    def walk(o, ox, oy):
        p = o.get("position", [0, 0, 0])
        x, y = ox + p[0], oy + p[1]
        if o.get("tag") == "Finish" or o.get("template") == "Prefabs/Finish":
            return x, round(y - FINISH_LIFT, 3)
        for child in o.get("children", []):
            found = walk(child, x, y)
            if found:
                return found
        return None

    found = walk(level, 0, 0)
    if not found:
        raise ValueError(f"{asset} has no finish")
    return found


def start_of(index):
    """Where level `index` starts: the finish of the level before it in the list."""
    assets = level_list()
    if index < 1 or index > len(assets):
        raise ValueError(f"the level list has no entry before {index}")
    return finish_of(assets[index - 1])


# --- building blocks -------------------------------------------------------------------------

class Arena:
    def __init__(self, index, start, setting):
        self.index = index
        self.sx, self.sy = start
        self.colors = SETTINGS[setting]
        self.objects = []

    def x(self, dx):
        return self.sx + dx

    def point(self, pid, dx, dy=0.0):
        """A marker where a fighter stands (feet on the ground plus `dy`)."""
        self.objects.append({"id": pid, "name": pid[0].upper() + pid[1:], "layer": 2,
                             "position": vec(self.x(dx), self.sy + dy, 0)})
        return {"ref": pid}

    def ground(self, dx0, dx1):
        c = self.colors
        length = dx1 - dx0
        depth = 20.0
        self.objects.append({
            "name": "Ground", "tag": "Ground",
            "position": vec(self.x((dx0 + dx1) / 2), self.sy - depth / 2, GROUND_Z),
            "scale": vec(length, depth, GROUND_DEPTH),
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": 0, "color": c["earth"]}],
            "children": [
                {"name": "Top", "position": [0, round(0.5 - 0.065 / depth, 5), 0], "scale": vec(1.002, 0.15 / depth, 1.002),
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": c["top"]}]},
                {"name": "Lip", "position": [0, round(0.5 - 0.29 / depth, 5), -0.504], "scale": vec(1.002, 0.3 / depth, 0.002),
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": c["lip"], "castShadows": False}]}]})

    def arena_floor(self, dx0, dx1):
        """The duel's dais: looks only, a hair above the ground and behind the running line."""
        c = self.colors
        self.objects.append({"name": "Dais", "layer": 2, "children": [
            {"name": "Floor", "layer": 2, "position": vec(self.x((dx0 + dx1) / 2), self.sy + 0.02, 2.2),
             "scale": vec(dx1 - dx0, 0.04, 2.4),
             "components": [{"type": "MeshRenderer", "mesh": 0, "color": c["floor"], "castShadows": False}]},
            {"name": "PostLeft", "layer": 2, "position": vec(self.x(dx0), self.sy + 1.6, 3.2), "scale": [0.3, 1.6, 0.3],
             "components": [{"type": "MeshRenderer", "mesh": 3, "color": c["post"]}]},
            {"name": "PostRight", "layer": 2, "position": vec(self.x(dx1), self.sy + 1.6, 3.2), "scale": [0.3, 1.6, 0.3],
             "components": [{"type": "MeshRenderer", "mesh": 3, "color": c["post"]}]},
            {"name": "Rope", "layer": 2, "position": vec(self.x((dx0 + dx1) / 2), self.sy + 2.9, 3.2),
             "scale": vec(dx1 - dx0, 0.08, 0.08),
             "components": [{"type": "MeshRenderer", "mesh": 0, "color": [0.9, 0.85, 0.7, 1]}]}]})

    def platform(self, dx, dy, width):
        """A raised deck the player somersaults onto; looks only (the duel holds the player
        kinematic, and the run passes under it)."""
        c = self.colors
        top = self.sy + dy
        self.objects.append({"name": "Platform", "layer": 2, "children": [
            {"name": "Deck", "layer": 2, "position": vec(self.x(dx), top - 0.15, 0.6), "scale": vec(width, 0.3, 2.6),
             "components": [{"type": "MeshRenderer", "mesh": 0, "color": c["floor"]}]},
            {"name": "PostLeft", "layer": 2, "position": vec(self.x(dx - width / 2 + 0.3), self.sy + (dy - 0.3) / 2, 1.6),
             "scale": vec(0.25, dy - 0.3, 0.25), "components": [{"type": "MeshRenderer", "mesh": 3, "color": c["post"]}]},
            {"name": "PostRight", "layer": 2, "position": vec(self.x(dx + width / 2 - 0.3), self.sy + (dy - 0.3) / 2, 1.6),
             "scale": vec(0.25, dy - 0.3, 0.25), "components": [{"type": "MeshRenderer", "mesh": 3, "color": c["post"]}]}]})

    def arrows(self, tid, dx, directions, dy=0.0, shifted=False):
        """One arrow per choice above the player's station at (`dx`, `dy`), hidden until asked for.
        The camera looks ahead of the player unless the duel has `shifted` it back, so an arrow
        stands a little ahead of the player then, toward the middle of the screen."""
        dx += 0.0 if shifted else ARROW_AHEAD
        refs = []
        for i, d in enumerate(directions):
            aid = f"{tid}Arrow{i}"
            self.objects.append({
                "id": aid, "name": f"{tid[0].upper() + tid[1:]}Arrow{i}", "layer": 2, "active": False,
                "position": vec(self.x(dx), self.sy + dy + ARROW_HEIGHT, -0.6),
                "rotation": [0, 0, ARROW_ANGLE[d]], "scale": [ARROW_SIZE, ARROW_SIZE, 1],
                "components": [{"type": "SpriteRenderer", "sprite": "duel_arrow_red", "color": [1, 1, 1, 1],
                                "sortingOrder": 30}]})
            refs.append({"ref": aid})
        return refs

    def trigger(self, tid, dx, width, component, dy=0.0):
        """A duel trigger: a box around the station at (`dx`, `dy`), on the ignore-ray-cast layer,
        low enough that a somersault over or under it stays clear of it."""
        self.objects.append({
            "id": tid, "name": tid[0].upper() + tid[1:], "layer": 2,
            "position": vec(self.x(dx), self.sy + dy, 0),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [width, 2.5, 3], "center": [0, 1.25, 0]},
                           component]})

    def finish(self, dx):
        self.objects.append({"id": "finish", "template": "Prefabs/Finish", "position": vec(self.x(dx), self.sy + FINISH_LIFT, 0)})

    def entry(self):
        return {"name": f"Level{self.index}", "children": self.objects}


def directions(names):
    return [DIRECTION[n] for n in names]


# --- the Sensei (day) --------------------------------------------------------------------------

def sensei_level(index, start, palette):
    """Two stations, L and R, 6 units apart, and the run-in trigger T0 before L. The Sensei starts
    at R' (left of R) and strikes from beside the player: from T0 it somersaults over the player
    to P3 behind it; then it comes to L' (right of L) or R', and the player somersaults over it
    to the other station. Every somersault of the player ends at the next station to the right
    or left, so none passes through another trigger."""
    a = Arena(index, start, palette)
    L, R = 16.0, 22.0
    a.ground(-8, 60)
    a.arena_floor(L - 7, R + 3)
    at_l = a.point("stationL", L, FEET)
    at_r = a.point("stationR", R, FEET)
    p0 = a.point("senseiP0", R - 1.5)      # R': the Sensei's start
    p1 = a.point("senseiP1", L + 1.5)      # L'
    p2 = a.point("senseiP2", R + 4.8)      # the somersault points, behind a station
    p3 = a.point("senseiP3", L - 4.8)
    a.objects.append({"id": "sensei", "template": "Prefabs/Sensei", "position": vec(a.x(R - 1.5), a.sy, 0),
                      "overrides": {"Sensei": {"_senseiHealth": 3, "_senseiPositions": [p0, p1, p2, p3]}}})
    sensei = {"ref": "sensei", "component": "Sensei"}

    def fighting(tid, dx, width, station_dx, next_points, sensei_points, names, side):
        c = {"type": "FightingTrigger", "_sensei": sensei, "_nextWayPoint": next_points,
             "_wayPointsForSensei": sensei_points,
             "_arrows": a.arrows(tid, station_dx, names, shifted=side == "_isRightPoint"),
             "_directions": directions(names)}
        if side:
            c[side] = True
        a.trigger(tid, dx, width, c)

    # From L on the camera is shifted back to keep the Sensei in view on either side.
    # The player turns at every contact after the first. At T0 it faces right while the Sensei
    # lands behind it, so T0 asks for LeftDownDir, which turns the player before the somersault:
    # it then faces the Sensei at L. The other directions asked leave the facing alone.
    fighting("trigger0", L - 2.6, 1.0, L - 3.3, [at_l, at_l], [p3], ["LeftDownDir", "LeftDownDir"], None)
    fighting("triggerL", L, 0.6, L, [at_r, at_r], [at_l, p1], ["RightUpDir", "Right"], "_isRightPoint")
    fighting("triggerR", R, 0.6, R, [at_l, at_l], [at_r, p0], ["LeftUpDir", "Left"], "_isRightPoint")
    a.finish(R + 12)
    return a


# --- the angry ninja (night) ----------------------------------------------------------------------

def angry_ninja_level(index, start, palette):
    """The ninja stands at Q0 right of the arena's centre c or at Q1 left of it and jumps between
    the two after each round's first exchange. The player's stations: the run-in T0, FL and FR
    on the ground at the sides, the strike stations SL and SR beside Q1 and Q0, and the decks PL
    and PR above them. A round goes T0 (or a deck) -> a side station -> the strike station beside
    the ninja -> the deck on the other side, so each trigger always sees the same stage."""
    a = Arena(index, start, palette)
    c = 20.0
    top = 4.5
    a.ground(-8, c + 30)
    a.arena_floor(c - 7, c + 7)
    a.platform(c - 3, top, 2.4)
    a.platform(c + 3, top, 2.4)
    q0 = a.point("ninjaQ0", c + 1.2)
    q1 = a.point("ninjaQ1", c - 1.2)
    q2 = a.point("ninjaQ2", c - 1.2, top)
    q3 = a.point("ninjaQ3", c + 1.2, top)
    st = {name: a.point("station" + name, dx, dy + FEET) for name, dx, dy in
          [("FL", c - 5.5, 0), ("SL", c - 3, 0), ("PL", c - 3, top), ("PR", c + 3, top), ("SR", c + 3, 0),
           ("FR", c + 6, 0)]}
    a.objects.append({"id": "angryNinja", "template": "Prefabs/AngryNinja", "position": vec(a.x(c + 1.2), a.sy, 0),
                      "overrides": {"AngryNinja": {"_allPoses": [q0, q1, q2, q3], "_currentPosStart": q0}}})
    ninja = {"ref": "angryNinja", "component": "AngryNinja"}

    def fighting(tid, dx, dy, width, entries, trigger_pos, side):
        names = [d for _, _, d in entries]
        comp = {"type": "FightingTriggerAngryNinja", "_angryNinja": ninja,
                "_nextWayPoint": [st[dest] for dest, _, _ in entries],
                "_nextPointsForAngryNinja": [q for _, q, _ in entries],
                "_directions": directions(names), "_arrows": a.arrows(tid, dx, names, dy, side == "_isRightPoint"),
                "_triggerPosForAngryNinja": trigger_pos}
        if side:
            comp[side] = True
        a.trigger(tid, dx, width, comp, dy)

    # (destination, the ninja point that belongs to it, the direction asked)
    fighting("trigger0", c - 8, 0, 1.0, [("FL", q1, "Right"), ("FL", q1, "RightUpDir"), ("FL", q1, "RightDownDir")],
             q1, None)
    fighting("triggerFL", c - 5.5, 0, 0.6, [("SL", q1, "Right"), ("SL", q1, "RightDownDir"), ("SL", q1, "RightUpDir")],
             q1, "_isLeftPoint")
    fighting("triggerSL", c - 3, 0, 0.6, [("PR", q1, "RightUpDir"), ("PR", q1, "Up"), ("PR", q1, "RightUpDir")],
             q1, "_isLeftPoint")
    fighting("triggerPR", c + 3, top, 0.6, [("FR", q0, "RightDownDir"), ("FR", q0, "Down"), ("FR", q0, "Right")],
             q0, "_isRightPoint")
    fighting("triggerFR", c + 6, 0, 0.6, [("SR", q0, "Left"), ("SR", q0, "LeftDownDir"), ("SR", q0, "LeftUpDir")],
             q0, "_isRightPoint")
    fighting("triggerSR", c + 3, 0, 0.6, [("PL", q0, "LeftUpDir"), ("PL", q0, "Up"), ("PL", q0, "LeftUpDir")],
             q0, "_isRightPoint")
    fighting("triggerPL", c - 3, top, 0.6, [("FL", q1, "LeftDownDir"), ("FL", q1, "Down"), ("FL", q1, "Left")],
             q1, "_isLeftPoint")
    a.finish(c + 16)
    return a


# --- the winter boss ------------------------------------------------------------------------------

def winter_boss_level(index, start, palette):
    """The boss stands at the arena's centre c and never moves; ML and MR beside it are the
    middle points, where the player strikes. The other stations: the run-in T0, FL and FR on the
    ground at the sides and the decks PL and PR. Each trigger offers a middle point and other
    destinations, so every stage finds what it needs wherever the player stands."""
    a = Arena(index, start, palette)
    c = 20.0
    top = 4.5
    a.ground(-8, c + 30)
    a.arena_floor(c - 7, c + 7)
    a.platform(c - 3.5, top, 2.4)
    a.platform(c + 3.5, top, 2.4)
    st = {name: a.point("station" + name, dx, dy + FEET) for name, dx, dy in
          [("FL", c - 6, 0), ("ML", c - 1.8, 0), ("PL", c - 3.5, top), ("PR", c + 3.5, top), ("MR", c + 1.8, 0),
           ("FR", c + 6, 0)]}
    a.objects.append({"id": "winterBoss", "template": "Prefabs/WinterBoss", "position": vec(a.x(c), a.sy, 0)})
    boss = {"ref": "winterBoss", "component": "WinterBoss"}
    middle = [st["ML"], st["MR"]]

    def fighting(tid, dx, dy, width, entries, side):
        names = [d for _, d in entries]
        comp = {"type": "FighringTriggerWinterBoss", "_winterBoss": boss,
                "_nextPointsForMainCharacter": [st[dest] for dest, _ in entries], "_middlePoses": middle,
                "_directions": directions(names), "_arrows": a.arrows(tid, dx, names, dy, side == "_isRightPoint")}
        if side:
            comp[side] = True
        a.trigger(tid, dx, width, comp, dy)

    fighting("trigger0", c - 8.5, 0, 1.0, [("FL", "Right"), ("FL", "RightUpDir")], None)
    fighting("triggerFL", c - 6, 0, 0.6, [("PL", "RightUpDir"), ("PL", "Up"), ("ML", "Right")], "_isLeftPoint")
    fighting("triggerPL", c - 3.5, top, 0.6,
             [("ML", "RightDownDir"), ("ML", "Down"), ("FL", "LeftDownDir"), ("PR", "Right")], "_isLeftPoint")
    fighting("triggerML", c - 1.8, 0, 0.6, [("PL", "LeftUpDir"), ("PL", "Up")], "_isLeftPoint")
    fighting("triggerPR", c + 3.5, top, 0.6,
             [("MR", "LeftDownDir"), ("MR", "Down"), ("FR", "RightDownDir"), ("PL", "Left")], "_isRightPoint")
    fighting("triggerFR", c + 6, 0, 0.6, [("PR", "LeftUpDir"), ("PR", "Up"), ("MR", "Left")], "_isRightPoint")
    fighting("triggerMR", c + 1.8, 0, 0.6, [("PR", "RightUpDir"), ("PR", "Up")], "_isRightPoint")
    a.finish(c + 16)
    return a


# The arena of each boss, by the campaign's "boss".
ARENAS = {"Sensei": sensei_level, "AngryNinja": angry_ninja_level, "WinterBoss": winter_boss_level}


def duel_plan(settings):
    """(index, builder, palette) for the duel of each setting; raises campaign.CampaignError for a
    boss without an arena or a palette this generator does not know."""
    plan = []
    for s in settings:
        if s["boss"] not in ARENAS:
            raise campaign.CampaignError(f"setting {s['name']}: make_boss_levels.py has no arena for {s['boss']}")
        if s["palette"] not in SETTINGS:
            raise campaign.CampaignError(f"setting {s['name']}: make_boss_levels.py has no palette \"{s['palette']}\"")
        plan.append((s["lastLevel"], ARENAS[s["boss"]], s["palette"]))
    return plan


def main():
    try:
        plan = duel_plan(campaign.load())
    except campaign.CampaignError as e:
        sys.exit(f"make_boss_levels.py: {e}")
    for index, build, palette in plan:
        arena = build(index, start_of(index), palette)
        write(arena.entry(), os.path.join(LEVELS, f"Level{index}.json"))


if __name__ == "__main__":
    main()
