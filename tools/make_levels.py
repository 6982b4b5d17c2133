#!/usr/bin/env python3
"""Writes the level templates assets/Levels/Level0.json ... Level8.json.

Each level is a walk along the ground from the point where the previous level finished (level 0
from the player's default checkpoint, feet at (-35.5, 1.6)): flat stretches, slopes, enemy groups
with the slow-motion zone before them, checkpoints, a rope, a crate and a switchback (the
direction triggers: the player drops to a floor below, runs back to the left, drops again and
runs on to the right). The finish of one level is where the next one starts, so the stored
checkpoint carries the player over.

Layout rules the game relies on (tools/check_levels and tests/game/levels check them):
  * ground boxes are tagged "Ground"; every trigger that is not a target sits on layer 2, so a
    line drawn across a group reaches its enemies;
  * a group's enemies stand 4 to 10 units after its zone, within the screen when the player
    enters the zone, spread out so that one straight stroke at mid-body height crosses them all;
  * a hostage stands on a scaffold above the group, clear of that stroke and of the dash, which
    runs along the ground through every enemy; its second path climbs to the hostage;
  * the path lists hold a placeholder (the player) and then one point per enemy and one after.

Run from the repository root:  python3 tools/make_levels.py
"""

import json
import math
import os

START = (-35.5, 1.5)      # level 0: top of the ground under the default checkpoint (feet at 1.6)
GROUND_THICKNESS = 2.0    # floors with another floor below them
DEEP_GROUND = 20.0        # other ground reaches below the bottom of the screen
FILLER_STEP = 2.0         # width of the blocks under a slope
GROUND_DEPTH = 6.0        # along z; the ground reaches a little in front of the play plane
GROUND_Z = 1.0
ZONE_LENGTH = 14.0        # ground a group needs: zone, enemies, the dash's landing
DROP = 5.0                # height of each drop of a switchback
HOSTAGE_HEIGHT = 3.3      # hostage's feet above the group's ground

EARTH = [0.5, 0.34, 0.22, 1]
STRATA = [0.42, 0.28, 0.18, 1]
GRASS = [0.38, 0.58, 0.24, 1]
GRASS_LIP = [0.26, 0.47, 0.17, 1]     # the turf's edge on the face towards the camera
STONE = [0.5, 0.5, 0.55, 1]
ROCK = [[0.55, 0.55, 0.6, 1], [0.47, 0.47, 0.52, 1]]
WOOD = [0.58, 0.4, 0.22, 1]
DARK_WOOD = [0.36, 0.23, 0.13, 1]
LEAVES = [[0.24, 0.5, 0.2, 1], [0.31, 0.58, 0.22, 1], [0.2, 0.44, 0.22, 1]]
BLOSSOM = [0.95, 0.62, 0.72, 1]     # now and then a tree in flower


def r(v):
    return round(v, 3)


def vec(*v):
    return [r(x) for x in v]


class Level:
    def __init__(self, index, start):
        self.index = index
        self.x, self.y = start
        self.ground = []       # (x0, y0, x1, y1, material)
        self.objects = []      # object entries, in play order
        self.counts = {}
        self.flat_from = None

    # --- naming ------------------------------------------------------------------------------

    def next_id(self, kind):
        n = self.counts.get(kind, 0)
        self.counts[kind] = n + 1
        return f"{kind}{n}"

    # --- ground ------------------------------------------------------------------------------

    def flat(self, length, material=None):
        self.add_ground(self.x, self.y, self.x + length, self.y, material)
        self.x += length

    def slope(self, length, rise):
        self.add_ground(self.x, self.y, self.x + length, self.y + rise)
        self.x += length
        self.y += rise

    def add_ground(self, x0, y0, x1, y1, material=None):
        last = self.ground[-1] if self.ground else None
        # Consecutive flat pieces at the same height make one box.
        if (last and y0 == y1 and last[1] == last[3] == y0 and abs(last[2] - x0) < 1e-6
                and last[4] == material):
            self.ground[-1] = (last[0], y0, x1, y1, material)
        else:
            self.ground.append((x0, y0, x1, y1, material))

    def overlaps(self, piece, below):
        """Whether another piece lies under (below=True) or over `piece`, sharing some x."""
        x0, y0, x1, y1, _ = piece
        for other in self.ground:
            if other is piece:
                continue
            ox0, oy0, ox1, oy1, _ = other
            if min(ox1, x1) - max(ox0, x0) <= 0.01:
                continue
            if (max(oy0, oy1) < min(y0, y1)) if below else (min(oy0, oy1) > max(y0, y1)):
                return True
        return False

    def ground_entries(self, n, piece):
        """The box of one piece, and what fills the view below it where no floor runs there: a
        flat piece reaches down out of sight itself; a slope stays thin (a deep tilted box would
        reach sideways under its neighbours) and stands on a staircase of filler blocks."""
        x0, y0, x1, y1, material = piece
        length = math.hypot(x1 - x0, y1 - y0)
        angle = math.atan2(y1 - y0, x1 - x0)
        open_below = not self.overlaps(piece, below=True)
        t = DEEP_GROUND if open_below and y0 == y1 else GROUND_THICKNESS
        # The top face runs from (x0, y0) to (x1, y1); the box hangs below it.
        cx = (x0 + x1) / 2 + math.sin(angle) * t / 2
        cy = (y0 + y1) / 2 - math.cos(angle) * t / 2
        entry = {
            "name": f"Ground{n:02d}", "tag": "Ground",
            "position": vec(cx, cy, GROUND_Z),
            "rotation": vec(0, 0, math.degrees(angle)),
            "scale": vec(length, t, GROUND_DEPTH),
            "components": [
                {"type": "BoxCollider"},
                {"type": "MeshRenderer", "mesh": 0, "color": material or EARTH}],
        }
        if material is None:
            # The turf stands a hair above the box's top face, so the two never fight for a pixel;
            # a darker lip of it hangs over the face towards the camera.
            grass, lift, lip = 0.15, 0.01, 0.3
            entry["children"] = [{
                "name": "Grass", "position": [0, round(0.5 + (lift - grass / 2) / t, 5), 0],
                "scale": vec(1.002, grass / t, 1.002),
                "components": [{"type": "MeshRenderer", "mesh": 0, "color": GRASS}]}, {
                "name": "GrassLip", "position": [0, round(0.5 + (lift - grass - lip / 2) / t, 5), round(-0.5 - 0.004, 4)],
                "scale": vec(1.002, lip / t, 0.002),
                "components": [{"type": "MeshRenderer", "mesh": 0, "color": GRASS_LIP, "castShadows": False}]}]
        if t == DEEP_GROUND:
            # Darker layers of earth on the face towards the camera.
            entry.setdefault("children", []).extend(
                {"name": f"Stratum{k}", "position": [0, round(0.5 - depth / t, 5), round(-0.5 - 0.002, 4)],
                 "scale": [1, round(0.6 / t, 5), 0.002],
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": STRATA, "castShadows": False}]}
                for k, depth in enumerate((3.5, 7.5)))
        entries = [entry]
        if y0 != y1 and open_below:
            steps = max(1, math.ceil((x1 - x0) / FILLER_STEP))
            bottom = min(y0, y1) - DEEP_GROUND
            for i in range(steps):
                a = x0 + (x1 - x0) * i / steps
                b = x0 + (x1 - x0) * (i + 1) / steps
                # Just under the lower edge of the slope over this step: the slope box covers it.
                top = min(y0 + (a - x0) * (y1 - y0) / (x1 - x0), y0 + (b - x0) * (y1 - y0) / (x1 - x0)) - 0.3
                entries.append({"name": f"Ground{n:02d}Filler{i}", "layer": 2,
                                "position": vec((a + b) / 2, (top + bottom) / 2, GROUND_Z),
                                "scale": vec(b - a + 0.02, top - bottom, GROUND_DEPTH - 0.02),
                                "components": [{"type": "MeshRenderer", "mesh": 0, "color": EARTH}]})
        return entries

    def scenery(self):
        """Trees, bushes and rocks behind the running line on open ground; looks only. (The hills
        far off are the game scene's backdrop, which follows the camera.)"""
        props = []
        mesh = lambda name, pos, scale, kind, color: {
            "name": name, "layer": 2, "position": vec(*pos), "scale": vec(*scale),
            "components": [{"type": "MeshRenderer", "mesh": kind, "color": color}]}
        for piece in self.ground:
            x0, y0, x1, y1, material = piece
            if y0 != y1 or material or self.overlaps(piece, below=True) or self.overlaps(piece, below=False):
                continue
            x = x0 + 4
            while x < x1 - 2:
                k = len(props)
                size = 1 + (k % 3) * 0.15
                leaves = BLOSSOM if k % 7 == 3 else LEAVES[k % 3]
                props.append({"name": f"Tree{k}", "layer": 2, "position": vec(x, y0, 3.2 - (k % 2) * 0.6),
                              "children": [
                                  mesh("Trunk", (0, 1.5, 0), (0.35, 1.5, 0.35), 3, DARK_WOOD),
                                  mesh("Crown", (0, 3.6 * size, 0), (2.5 * size, 2.2 * size, 2.4 * size), 1, leaves),
                                  mesh("CrownSide", (-0.95 * size, 3.05 * size, 0.25), (1.7 * size, 1.5 * size, 1.7 * size),
                                       1, leaves),
                                  mesh("CrownTop", (0.45 * size, 4.55 * size, -0.1), (1.6 * size, 1.4 * size, 1.6 * size),
                                       1, leaves)]})
                # A bush and a rock between this tree and the next, at the back of the ground.
                gap = 11 + (k % 3) * 3
                if x + gap / 2 < x1 - 1:
                    props.append(mesh(f"Bush{k}", (x + gap / 2, y0 + 0.35, 3.4), (1.5, 0.9, 1.1), 1, LEAVES[(k + 1) % 3]))
                if x + gap * 0.75 < x1 - 1:
                    props.append(mesh(f"Rock{k}", (x + gap * 0.75, y0 + 0.15, 2.9), (0.8, 0.5, 0.7), 1, ROCK[k % 2]))
                x += gap
        return {"name": "Scenery", "layer": 2, "children": props}

    # --- markers and props -------------------------------------------------------------------

    def checkpoint(self):
        self.objects.append({"id": self.next_id("checkPoint"), "template": "Prefabs/CheckPoint",
                             "position": vec(self.x + 1, self.y, 0)})
        self.flat(4)

    def rope(self):
        self.objects.append({"id": self.next_id("rope"), "template": "Prefabs/Rope",
                             "position": vec(self.x + 2, self.y, 0)})
        self.flat(5)

    def cube(self):
        # Beside the running line (z = 1.8), so it neither stops the player nor a drawn line.
        self.objects.append({
            "id": self.next_id("cube"), "name": "Cube", "tag": "Cube",
            "position": vec(self.x + 2, self.y + 0.6, 1.8), "rotation": [0, 20, 0],
            "scale": [1.2, 1.2, 1.2],
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": 0, "color": WOOD}],
            "children": [
                {"name": "BandTop", "position": [0, 0.35, 0], "scale": [1.02, 0.1, 1.02],
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": DARK_WOOD}]},
                {"name": "BandBottom", "position": [0, -0.35, 0], "scale": [1.02, 0.1, 1.02],
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": DARK_WOOD}]}]})
        self.flat(5)

    def switchback(self):
        """The floor ends at the current point. The player drops DROP units onto a floor that
        runs back under it, turns at the first direction trigger, runs left off that floor,
        drops again and turns right at the second trigger, then runs on under both floors."""
        x, y = self.x, self.y
        # The floor above the lower ones is a piece of its own, so it alone is made thin.
        x0, y0, x1, y1, material = self.ground[-1]
        if x0 < x - 20 and y0 == y1 == y:
            self.ground[-1] = (x0, y, x - 20, y, material)
            self.ground.append((x - 20, y, x, y, material))
        b, c = y - DROP, y - 2 * DROP
        self.add_ground(x - 6, b, x + 12, b, STONE)
        self.objects.append({"id": self.next_id("directionTrigger"), "template": "Prefabs/DirectionTrigger",
                             "position": vec(x + 10, b, 0)})
        self.add_ground(x - 18, c, x + 14, c)
        self.objects.append({"id": self.next_id("directionTrigger"), "template": "Prefabs/DirectionTrigger",
                             "position": vec(x - 16, c, 0)})
        self.x, self.y = x + 14, c

    def finish(self):
        self.flat(3)
        self.objects.append({"id": "finish", "template": "Prefabs/Finish", "position": vec(self.x, self.y, 0)})
        # Room for the next level to begin under the player before this one is gone.
        self.flat(8)

    # --- enemy groups ------------------------------------------------------------------------

    def group(self, types, hostage=None, jump=None, tutorial=None, rise=0.0):
        """An enemy group: the zone at the current point, the enemies (attack types `types`)
        after it on ground rising by `rise` over the group's length, the hostage above the gap
        after enemy `hostage`, and the jump attack before cut `jump`. A tutorial group is either
        "single" (one enemy, its lesson laid out here) or "template" (the two enemies where the
        tutorial zone template shows them)."""
        gid = self.next_id("group")
        x0, y0 = self.x, self.y
        slope = rise / ZONE_LENGTH
        n = len(types)
        if tutorial == "template":
            xs = [x0 + 7, x0 + 10]     # where the tutorial template's highlights and arrows are
        elif n == 1:
            xs = [x0 + 6.5]
        else:
            first, last = x0 + 4, x0 + {2: 7.5, 3: 8.5, 4: 9}[n]
            xs = [first + (last - first) * i / (n - 1) for i in range(n)]
        ground_at = lambda x: y0 + (x - x0) * slope
        if hostage is not None:
            # Above the gap after enemy `hostage` (after the last one: a little beyond it).
            hx = (xs[hostage] + xs[hostage + 1]) / 2 if hostage + 1 < n else xs[hostage] + 1.5
            hy = ground_at(hx) + HOSTAGE_HEIGHT

        enemies = []
        for i, (ex, kind) in enumerate(zip(xs, types)):
            eid = f"{gid}Enemy{i}"
            enemies.append({"id": eid, "template": "Prefabs/Enemy", "name": f"Enemy{i}",
                            "position": vec(ex, ground_at(ex), 0),
                            "overrides": {"Enemy": {"_attackType": kind}}})

        # The template tutorial lays its highlights out from a zone standing on the ground; the
        # other zones stand a little higher so their boxes reach well above the group.
        zone_pos = (x0, y0) if tutorial == "template" else (x0, y0 + 2)
        rel = lambda x, y: vec(x - zone_pos[0], y - zone_pos[1], 0)
        path = [("PathStart", rel(x0, y0))]
        hostage_path = [("PathStart", rel(x0, y0))]
        for i, ex in enumerate(xs):
            if jump == i:
                # The jump attack comes down on the enemy from above.
                jx = ex - 1.2
                path.append((f"PathJump{i}", rel(jx, ground_at(jx) + 2.2)))
            path.append((f"PathEnemy{i}", rel(ex, ground_at(ex))))
            hostage_path.append((f"HostagePathEnemy{i}", rel(ex, ground_at(ex))))
            if hostage == i:
                hostage_path.append(("HostagePathHostage", rel(hx, hy)))
        end_x = xs[-1] + 2.5
        path.append(("PathEnd", rel(end_x, ground_at(end_x))))
        hostage_path.append(("HostagePathEnd", rel(end_x, ground_at(end_x))))

        def point_entries(points):
            return [{"id": f"{gid}{name}", "name": name, "layer": 2, "position": p} for name, p in points]

        children = point_entries(path)
        if hostage is not None:
            children += point_entries(hostage_path[1:])
        refs = lambda points: [{"ref": f"{gid}{name}"} for name, _ in points]
        mode = {"_enemiesList": [{"ref": e["id"], "component": "Enemy"} for e in enemies],
                "_pathPoints": refs(path)}
        if hostage is not None:
            mode["_hostage"] = {"ref": f"{gid}Hostage", "component": "Hostage"}
            mode["_pathPointsIfHostage"] = [{"ref": f"{gid}PathStart"}] + refs(hostage_path[1:])
        if jump is not None:
            mode["_needToJumpFromTop"] = True
            mode["_whichEnemyNeedToJump"] = jump

        members = []
        if tutorial == "single":
            members.append(self.single_tutorial_zone(gid, zone_pos, mode, xs[0], children))
        elif tutorial == "template":
            members.append({"id": f"{gid}Zone", "template": "Prefabs/TutorialZone", "name": "TutorialZone",
                            "position": vec(*zone_pos, 0), "children": children,
                            "overrides": {"SlowMotionMode": mode,
                                          "Tutorial": {"_enemies": mode["_enemiesList"]}}})
        else:
            members.append({"id": f"{gid}Zone", "template": "Prefabs/SlowMotionZone", "name": "SlowMotionZone",
                            "position": vec(*zone_pos, 0), "children": children,
                            "overrides": {"SlowMotionMode": mode}})
        members += enemies
        if hostage is not None:
            members.append({"id": f"{gid}Hostage", "template": "Prefabs/Hostage", "position": vec(hx, hy, 0)})
            members.append(self.scaffold(hx, hy, ground_at(hx)))

        self.objects.append({"name": f"Group{gid[len('group'):]}", "children": members})
        if rise:
            self.slope(ZONE_LENGTH, rise)
        else:
            self.flat(ZONE_LENGTH)

    def single_tutorial_zone(self, gid, zone_pos, mode, ex, children):
        """A one-enemy lesson (the enemy at x = `ex`): the set-up of the tutorial zone template
        with a single highlight, arrow and finger point. The template shows two, and an instance
        cannot hide the arrows it does not use."""
        # In front of the play plane (z < 0), like the template's hints.
        rel = lambda x, y, z: vec(x - zone_pos[0], y - zone_pos[1], z)
        ground = zone_pos[1] - 2
        children = children + [
            {"id": f"{gid}Finger", "name": "Finger", "layer": 2, "position": rel(zone_pos[0] + 3.5, ground + 0.8, -1),
             "scale": [1.2, 1.2, 1],
             "components": [{"type": "SpriteRenderer", "sprite": "tutorial_finger", "color": [1, 1, 1, 1],
                             "sortingOrder": 20}]},
            {"id": f"{gid}FingerPoint0", "name": "FingerPoint0", "layer": 2,
             "position": rel(ex + 2.5, ground + 0.8, -1)},
            {"id": f"{gid}Arrow0", "name": "Arrow0", "layer": 2, "position": rel(ex, ground + 3.4, -0.5),
             "scale": [0.8, 0.8, 1],
             "components": [{"type": "SpriteRenderer", "sprite": "tutorial_arrow_down", "color": [1, 0.9, 0.3, 1],
                             "sortingOrder": 15}]},
            {"id": f"{gid}Highlight0", "name": "Highlight0", "layer": 2, "position": rel(ex, ground + 1, -0.5),
             "components": [{"type": "ParticleEffect", "playOnAwake": False, "looping": True, "rate": 40,
                             "lifetime": 0.4, "startSpeed": 1.5, "spread": 180, "size": 0.15,
                             "color": [1, 0.9, 0.2, 1]}]},
        ]
        # SlowMotionMode before Tutorial: the tutorial's time scale (0) is the one that stays.
        return {"id": f"{gid}Zone", "name": "TutorialZone", "layer": 2, "position": vec(*zone_pos, 0),
                "components": [
                    {"type": "BoxCollider", "isTrigger": True, "size": [1, 20, 6]},
                    dict({"type": "SlowMotionMode"}, **mode),
                    {"type": "Tutorial", "_finger": {"ref": f"{gid}Finger"},
                     "_enemyParticles": [{"ref": f"{gid}Highlight0", "component": "ParticleEffect"}],
                     "_enemies": mode["_enemiesList"],
                     "_arrows": [{"ref": f"{gid}Arrow0"}],
                     "_pointsForFinger": [{"ref": f"{gid}FingerPoint0"}]}],
                "children": children}

    def scaffold(self, hx, hy, ground):
        """What the hostage stands on: looks only, no colliders, so neither the player nor a
        drawn line meets it."""
        height = hy - ground
        mesh = lambda name, pos, scale, color: {"name": name, "layer": 2, "position": vec(*pos), "scale": vec(*scale),
                                                "components": [{"type": "MeshRenderer", "mesh": 0, "color": color}]}
        return {"name": "Scaffold", "layer": 2, "children": [
            mesh("Platform", (hx, hy - 0.1, 0.3), (1.8, 0.2, 1.6), WOOD),
            mesh("PostLeft", (hx - 0.75, ground + (height - 0.2) / 2, 1.0), (0.16, height - 0.2, 0.16), DARK_WOOD),
            mesh("PostRight", (hx + 0.75, ground + (height - 0.2) / 2, 1.0), (0.16, height - 0.2, 0.16), DARK_WOOD),
        ]}

    # --- output ------------------------------------------------------------------------------

    def entry(self):
        ground = {"name": "Ground",
                  "children": [e for i, g in enumerate(self.ground) for e in self.ground_entries(i, g)]}
        return {"name": f"Level{self.index}", "children": [ground] + self.objects + [self.scenery()]}

    def finish_point(self):
        for o in self.objects:
            if o.get("id") == "finish":
                return o["position"][0], o["position"][1]
        raise ValueError(f"level {self.index} has no finish")


# Attack types: 0 ComboAttackFirst, 1 ComboAttackSecond, 2 ComboAttackThird, 3 AttackFromTop,
# 4 SingleAttackFirst, 5 SingleAttackSecond, 6 SingleAttackThird.
def level0(l):
    l.flat(8)
    l.group([0], tutorial="single")
    l.flat(4)
    l.checkpoint()
    l.rope()
    l.group([4, 1])
    l.flat(4)
    l.cube()
    l.switchback()
    l.flat(6)
    l.finish()


def level1(l):
    l.flat(6)
    l.group([2, 0], tutorial="template")
    l.flat(3)
    l.slope(10, 2)
    l.flat(4)
    l.checkpoint()
    l.group([5, 1, 6])
    l.rope()
    l.switchback()
    l.cube()
    l.finish()


def level2(l):
    l.flat(6)
    l.slope(12, 3)
    l.group([1, 4])
    l.checkpoint()
    l.group([3, 2, 0], jump=0)
    l.slope(10, -2)
    l.rope()
    l.switchback()
    l.flat(4)
    l.group([6, 5, 1])
    l.cube()
    l.finish()


def level3(l):
    l.flat(6)
    l.group([0, 2, 4], hostage=1)
    l.checkpoint()
    l.slope(12, 3)
    l.group([5, 1])
    l.rope()
    l.switchback()
    l.flat(3)
    l.group([2, 3, 6, 0], jump=1)
    l.cube()
    l.finish()


def level4(l):
    l.flat(6)
    l.group([4, 0])
    l.slope(14, 4)
    l.group([1, 5, 2], hostage=0)
    l.checkpoint()
    l.rope()
    l.switchback()
    l.flat(3)
    l.group([6, 0, 4])
    l.checkpoint()
    l.slope(12, 3)
    l.group([2, 1, 5, 6], hostage=2)
    l.cube()
    l.finish()


def level5(l):
    l.flat(6)
    l.group([0, 4, 2], rise=2)
    l.flat(3)
    l.group([5, 1, 6, 0], hostage=1)
    l.checkpoint()
    l.cube()
    l.switchback()
    l.flat(3)
    l.group([3, 2], jump=0)
    l.rope()
    l.slope(12, 3)
    l.finish()


def level6(l):
    l.flat(6)
    l.slope(10, 2.5)
    l.group([1, 6, 4], hostage=1)
    l.checkpoint()
    l.group([2, 0], hostage=0)
    l.rope()
    l.switchback()
    l.flat(3)
    l.group([5, 3, 1, 0], jump=1)
    l.cube()
    l.slope(10, 2.5)
    l.finish()


def level7(l):
    l.flat(6)
    l.group([4, 2, 0])
    l.slope(12, 3)
    l.group([6, 1, 5, 2], hostage=2)
    l.checkpoint()
    l.rope()
    l.group([0, 3], jump=1)
    l.switchback()
    l.flat(3)
    l.checkpoint()
    l.group([1, 4, 6, 5], hostage=1, rise=2)
    l.cube()
    l.finish()


def level8(l):
    l.flat(6)
    l.group([2, 5, 0, 4])
    l.slope(12, 3)
    l.group([1, 6, 2, 0], hostage=1)
    l.checkpoint()
    l.cube()
    l.switchback()
    l.flat(3)
    l.group([3, 4, 1], jump=0)
    l.checkpoint()
    l.rope()
    l.slope(14, 4)
    l.group([5, 0, 6, 2], hostage=2)
    l.finish()


LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8]


def write(entry, path):
    """One object per line, so the files read and diff well."""
    def dump(o, indent):
        pad = " " * indent
        if "children" not in o:
            return pad + json.dumps(o, ensure_ascii=False)
        head = {k: v for k, v in o.items() if k != "children"}
        text = json.dumps(head, ensure_ascii=False)[:-1]
        sep = ", " if head else ""
        kids = ",\n".join(dump(c, indent + 2) for c in o["children"])
        return f'{pad}{text}{sep}"children": [\n{kids}\n{pad}]}}'
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(entry, 0) + "\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Levels")
    os.makedirs(root, exist_ok=True)
    start = START
    for i, build in enumerate(LEVELS):
        level = Level(i, start)
        # Ground reaching back behind the start: the player stands on it when it arrives from the
        # previous finish, a little before the finish marker.
        level.x -= 6
        level.flat(6)
        build(level)
        write(level.entry(), os.path.join(root, f"Level{i}.json"))
        start = level.finish_point()


if __name__ == "__main__":
    main()
