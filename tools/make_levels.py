#!/usr/bin/env python3
"""Writes the level templates assets/Levels/Level0.json ... Level29.json (the ordinary levels;
9, 19 and 29 are the boss duels).

The campaign's settings, their levels and palettes come from assets/Data/Campaign.json (read by
tools/campaign.py, and by the game): today three settings of ten levels, day (0-9), night (10-19)
and winter (20-29). The first level of each setting starts at the player's default checkpoint
(feet at (-35.5, 1.6)); every other level starts where the one before it finished, so the stored
checkpoint carries the player over.

Each level is a walk along the ground: flat stretches, slopes, drops off a ledge, switchbacks
(the player drops onto a deck that runs back under it, turns at a direction trigger, runs left
off the deck, drops again and turns right), enemy groups with the slow-motion zone before them,
checkpoints, ropes and crates. The levels climb a curve of difficulty: groups of one to five,
the attack types and the jump attack brought in one at a time and then mixed, hostages standing
in line with their group (a careless straight stroke crosses them and must go round), crates in
the play plane that stop a stroke's ray cast, and an easy level after each boss.

Layout rules the game relies on (tools/check_levels and tests/tools/level_check_test.cpp check them):
  * ground boxes are tagged "Ground"; every trigger that is not a target sits on layer 2, so a
    line drawn across a group reaches its enemies;
  * a group's enemies stand 3.5 to 10.5 units after its zone, on the screen when the player enters
    the zone (the camera looks ahead of the player);
  * a hostage in a group stands on the ground between two of its enemies, at least 5.5 units
    after the zone (a player running on in slow motion reaches her only after several seconds);
    the dash swings in front of her (z = -1.3) and her second path runs into her;
  * a crate stands on the ground between two enemies, and the dash leaps over it;
  * a crate may hang over an enemy from a rope the player runs through before the zone: the
    crate drops and knocks that enemy out (no cut, no kill, no coins) before the slow motion
    begins, so the group is finished without it, and the dash leaps over the fallen crate;
  * the path lists hold a placeholder (the player), a point for each enemy, hostage and crate
    (and the jump's point before its enemy) and one after;
  * the finish marker's origin is 1.5 above the ground: the skip advert puts the player at the
    marker + (1, -1.5, 0), standing on the ground inside the marker's trigger.

Run from the repository root:  python3 tools/make_levels.py
"""

import json
import math
import os
import sys

import campaign

START = (-35.5, 1.5)      # levels 0, 10, 20: top of the ground under the default checkpoint
GROUND_THICKNESS = 2.0    # floors with another floor below them
DEEP_GROUND = 20.0        # other ground reaches below the bottom of the screen
FILLER_STEP = 2.0         # width of the blocks under a slope
GROUND_DEPTH = 6.0        # along z; the ground reaches a little in front of the play plane
GROUND_Z = 1.0
ZONE_LENGTH = 14.0        # ground a group needs at least: zone, enemies, the dash's landing
FIRST_SLOT = 3.5          # where a group's first enemy stands, after its zone
LAST_SLOT = 10.5          # the farthest a group reaches, after its zone (still on the screen)
CLEAR_SLOT = 5.5          # hostages and crates stand at least this far after the zone
HOSTAGE_SWING = -1.3      # z of the dash where it passes in front of a hostage
CRATE_SIZE = 1.1
ROPE_LEAD = 6.0           # a dropping crate's rope hangs this far before its zone
CRATE_HANG = 2.1          # a hanging crate's bottom above the ground (just over an enemy's head)
GANTRY_TOP = 4.0          # the bottom of the beam a dropping crate's rope runs along
FINISH_LIFT = 1.5         # the finish marker's origin above the ground

# Attack types: 0 ComboAttackFirst, 1 ComboAttackSecond, 2 ComboAttackThird, 3 AttackFromTop,
# 4 SingleAttackFirst, 5 SingleAttackSecond, 6 SingleAttackThird.

WOOD = [0.58, 0.4, 0.22, 1]
DARK_WOOD = [0.36, 0.23, 0.13, 1]
ROPE = [0.55, 0.4, 0.22, 1]
PAPER = [0.96, 0.88, 0.66, 1]


class Palette:
    """How one setting's ground and scenery look."""

    def __init__(self, name, top, lip, earth, strata, rock, leaves, trunk, trees, extra):
        self.name = name
        self.top, self.lip = top, lip          # the ground's top layer and its edge facing us
        self.earth, self.strata = earth, strata
        self.rock = rock                       # two shades
        self.leaves = leaves                   # three shades
        self.trunk = trunk
        self.trees = trees                     # "leafy" or "pine"
        self.extra = extra                     # "blossom", "lanterns" or "snow"


DAY = Palette("day", top=[0.38, 0.58, 0.24, 1], lip=[0.26, 0.47, 0.17, 1], earth=[0.5, 0.34, 0.22, 1],
              strata=[0.42, 0.28, 0.18, 1], rock=[[0.55, 0.55, 0.6, 1], [0.47, 0.47, 0.52, 1]],
              leaves=[[0.24, 0.5, 0.2, 1], [0.31, 0.58, 0.22, 1], [0.2, 0.44, 0.22, 1]],
              trunk=DARK_WOOD, trees="leafy", extra="blossom")
NIGHT = Palette("night", top=[0.27, 0.45, 0.3, 1], lip=[0.18, 0.34, 0.22, 1], earth=[0.4, 0.3, 0.24, 1],
                strata=[0.32, 0.23, 0.19, 1], rock=[[0.45, 0.46, 0.54, 1], [0.38, 0.39, 0.47, 1]],
                leaves=[[0.15, 0.36, 0.24, 1], [0.2, 0.42, 0.27, 1], [0.13, 0.31, 0.24, 1]],
                trunk=[0.3, 0.2, 0.13, 1], trees="leafy", extra="lanterns")
WINTER = Palette("winter", top=[0.93, 0.95, 0.99, 1], lip=[0.8, 0.86, 0.95, 1], earth=[0.42, 0.35, 0.32, 1],
                 strata=[0.34, 0.28, 0.27, 1], rock=[[0.56, 0.58, 0.64, 1], [0.48, 0.5, 0.57, 1]],
                 leaves=[[0.13, 0.33, 0.27, 1], [0.16, 0.38, 0.3, 1], [0.11, 0.29, 0.25, 1]],
                 trunk=[0.33, 0.23, 0.16, 1], trees="pine", extra="snow")
SNOW = [0.95, 0.97, 1.0, 1]
BLOSSOM = [0.95, 0.62, 0.72, 1]


def r(v):
    return round(v, 3)


def vec(*v):
    return [r(x) for x in v]


def mesh(name, pos, scale, kind, color, rotation=None, emissive=False, shadows=True):
    """A looks-only mesh object on the ignore-ray-cast layer."""
    renderer = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if emissive:
        renderer["emissive"] = True
    if not shadows:
        renderer["castShadows"] = False
    entry = {"name": name, "layer": 2, "position": vec(*pos), "scale": vec(*scale), "components": [renderer]}
    if rotation:
        entry["rotation"] = vec(*rotation)
    return entry


class Level:
    def __init__(self, index, start, palette):
        self.index = index
        self.palette = palette
        self.x, self.y = start
        self.ground = []       # (x0, y0, x1, y1, material): material None is the setting's top
        self.objects = []      # object entries, in play order
        self.props = []        # looks-only objects placed by the level's pieces
        self.counts = {}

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

    def drop(self, height):
        """The floor ends here: the player runs off the edge and falls `height` units onto the
        ground that goes on from below it."""
        self.y -= height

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

    def floor_under(self, x, y):
        """Top of the highest ground below height `y` at `x`, or None."""
        best = None
        for x0, y0, x1, y1, _ in self.ground:
            if x0 <= x <= x1:
                top = y0 + (x - x0) * (y1 - y0) / (x1 - x0) if x1 != x0 else y0
                if top < y - 0.01 and (best is None or top > best):
                    best = top
        return best

    def ground_entries(self, n, piece):
        """The box of one piece, and what fills the view below it where no floor runs there: a
        flat piece reaches down out of sight itself; a slope stays thin (a deep tilted box would
        reach sideways under its neighbours) and stands on a staircase of filler blocks. A floor
        with another floor below it stands on posts."""
        x0, y0, x1, y1, material = piece
        pal = self.palette
        length = math.hypot(x1 - x0, y1 - y0)
        angle = math.atan2(y1 - y0, x1 - x0)
        open_below = not self.overlaps(piece, below=True)
        t = DEEP_GROUND if open_below and y0 == y1 else GROUND_THICKNESS
        color = {None: pal.earth, "wood": WOOD, "rock": pal.rock[0]}[material]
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
                {"type": "MeshRenderer", "mesh": 0, "color": color}],
        }
        children = []
        if material in (None, "rock"):
            # The turf (or snow) stands a hair above the box's top face, so the two never fight
            # for a pixel; a darker lip of it hangs over the face towards the camera.
            top, lift, lip = (0.22 if pal.extra == "snow" else 0.15), 0.01, 0.3
            children += [{
                "name": "Top", "position": [0, round(0.5 + (lift - top / 2) / t, 5), 0],
                "scale": vec(1.002, top / t, 1.002),
                "components": [{"type": "MeshRenderer", "mesh": 0, "color": pal.top}]}, {
                "name": "TopLip", "position": [0, round(0.5 + (lift - top - lip / 2) / t, 5), round(-0.5 - 0.004, 4)],
                "scale": vec(1.002, lip / t, 0.002),
                "components": [{"type": "MeshRenderer", "mesh": 0, "color": pal.lip, "castShadows": False}]}]
        if material == "wood":
            # Planks: dark seams across the deck's front face.
            seams = max(1, int(length / 0.9))
            children += [{
                "name": f"Seam{k}", "position": [round(-0.5 + (k + 0.5) / seams, 4), 0, round(-0.5 - 0.003, 4)],
                "scale": [round(0.04 / length, 5), 1, 0.002],
                "components": [{"type": "MeshRenderer", "mesh": 0, "color": DARK_WOOD, "castShadows": False}]}
                for k in range(seams)]
        if t == DEEP_GROUND or material == "rock":
            # Darker layers of earth (or rock) on the face towards the camera.
            shade = pal.strata if material is None else pal.rock[1]
            depths = (3.5, 7.5) if t == DEEP_GROUND else (0.75, 1.45)
            children += [
                {"name": f"Stratum{k}", "position": [0, round(0.5 - depth / t, 5), round(-0.5 - 0.002, 4)],
                 "scale": [1, round((0.6 if t == DEEP_GROUND else 0.22) / t, 5), 0.002],
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": shade, "castShadows": False}]}
                for k, depth in enumerate(depths)]
        if children:
            entry["children"] = children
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
                                "components": [{"type": "MeshRenderer", "mesh": 0, "color": pal.earth}]})
        if not open_below:
            entries += self.posts(n, piece, t, material)
        return entries

    def posts(self, n, piece, thickness, material):
        """Looks-only posts from under a raised floor down to the floor below it, behind the
        running line, so the floor is seen to stand on something."""
        x0, y0, x1, y1, _ = piece
        color = DARK_WOOD if material != "rock" else self.palette.rock[1]
        width = 0.3 if material != "rock" else 1.2
        out = []
        count = max(2, int((x1 - x0) / 6) + 1)
        for k in range(count):
            x = x0 + 0.6 + (x1 - x0 - 1.2) * k / (count - 1)
            top = y0 + (x - x0) * (y1 - y0) / (x1 - x0) - thickness
            floor = self.floor_under(x, top)
            if floor is None or top - floor < 0.3:
                continue
            for z in (1.6, 3.4):
                out.append(mesh(f"Ground{n:02d}Post{k}{'Back' if z > 3 else ''}", (x, (top + floor) / 2, z),
                                (width, top - floor, width), 0, color, shadows=False))
        return out

    # --- scenery -----------------------------------------------------------------------------

    def tree(self, k, x, y, z):
        pal = self.palette
        size = 1 + (k % 3) * 0.15
        if pal.trees == "pine":
            # Tiers of a pine, seen from the side, each with snow on its top.
            parts = [mesh("Trunk", (0, 0.9, 0), (0.35, 1.8, 0.35), 3, pal.trunk)]
            for tier, (h, w) in enumerate(((1.9, 2.6), (3.0, 2.0), (4.0, 1.4))):
                w *= size
                parts.append(mesh(f"Tier{tier}", (0, h * size, 0), (w / 1.414, w / 1.414, w * 0.8), 0,
                                  pal.leaves[(k + tier) % 3], rotation=(0, 0, 45)))
                # A smaller white diamond whose tip stands just above the tier's: snow on its top.
                cap = w * 0.42
                parts.append(mesh(f"Snow{tier}", (0, h * size + w / 2 - cap / 2 + 0.05, -0.02),
                                  (cap / 1.414, cap / 1.414, w * 0.82), 0, SNOW, rotation=(0, 0, 45)))
            return {"name": f"Tree{k}", "layer": 2, "position": vec(x, y, z), "children": parts}
        leaves = BLOSSOM if pal.extra == "blossom" and k % 7 == 3 else pal.leaves[k % 3]
        return {"name": f"Tree{k}", "layer": 2, "position": vec(x, y, z), "children": [
            mesh("Trunk", (0, 1.5, 0), (0.35, 1.5, 0.35), 3, pal.trunk),
            mesh("Crown", (0, 3.6 * size, 0), (2.5 * size, 2.2 * size, 2.4 * size), 1, leaves),
            mesh("CrownSide", (-0.95 * size, 3.05 * size, 0.25), (1.7 * size, 1.5 * size, 1.7 * size), 1, leaves),
            mesh("CrownTop", (0.45 * size, 4.55 * size, -0.1), (1.6 * size, 1.4 * size, 1.6 * size), 1, leaves)]}

    def small_prop(self, k, x, y, z):
        """Something low to look at: a stone lantern at night, a bush, a rock (snowed on in winter)."""
        pal = self.palette
        if pal.extra == "lanterns" and k % 2 == 0:
            return {"name": f"Lantern{k}", "layer": 2, "position": vec(x, y, z), "children": [
                mesh("Foot", (0, 0.15, 0), (0.6, 0.3, 0.6), 0, pal.rock[1]),
                mesh("Pillar", (0, 0.6, 0), (0.25, 0.7, 0.25), 0, pal.rock[0]),
                mesh("Light", (0, 1.15, 0), (0.5, 0.4, 0.5), 0, [1.0, 0.82, 0.42, 1], emissive=True),
                mesh("Roof", (0, 1.45, 0), (0.85, 0.2, 0.85), 0, pal.rock[1])]}
        if k % 2 == 0:
            bush = mesh(f"Bush{k}", (x, y + 0.35, z), (1.5, 0.9, 1.1), 1, pal.leaves[(k + 1) % 3])
            if pal.extra == "snow":
                bush["children"] = [mesh("Snow", (0, 0.38, 0), (0.8, 0.35, 0.8), 1, SNOW)]
            return bush
        rock = mesh(f"Rock{k}", (x, y + 0.15, z), (0.8, 0.5, 0.7), 1, pal.rock[k % 2])
        if pal.extra == "snow":
            rock["children"] = [mesh("Snow", (0, 0.35, 0), (0.75, 0.35, 0.75), 1, SNOW)]
        return rock

    def scenery(self):
        """Trees, bushes, rocks and lanterns behind the running line; looks only. Open ground gets
        trees; ground under another floor or on a deck gets low props only. (The hills far off
        are the game scene's backdrop, which follows the camera.)"""
        props = list(self.props)
        k = 0
        for piece in self.ground:
            x0, y0, x1, y1, material = piece
            if y0 != y1:
                continue
            covered = self.overlaps(piece, below=False)
            trees = material is None and not covered and not self.overlaps(piece, below=True)
            x = x0 + 3
            while x < x1 - 2:
                if trees:
                    props.append(self.tree(k, x, y0, 3.2 - (k % 2) * 0.6))
                    gap = 10 + (k % 3) * 2.5
                    if x + gap / 2 < x1 - 1:
                        props.append(self.small_prop(k, x + gap / 2, y0, 3.0))
                else:
                    gap = 6 + (k % 2) * 2
                    props.append(self.small_prop(k, x, y0, 2.8))
                k += 1
                x += gap
        return {"name": "Scenery", "layer": 2, "children": props}

    # --- markers and props -------------------------------------------------------------------

    def checkpoint(self):
        self.objects.append({"id": self.next_id("checkPoint"), "template": "Prefabs/CheckPoint",
                             "position": vec(self.x + 1, self.y, 0)})
        self.flat(4)

    def rope_at(self, x, y, children=None):
        """A rope on the ground at (x, y); returns its id."""
        rope = {"id": self.next_id("rope"), "template": "Prefabs/Rope", "position": vec(x, y, 0)}
        if children:
            rope["children"] = children
        self.objects.append(rope)
        return rope["id"]

    def branch_rope(self):
        """A rope hanging from a tree's branch over the running line."""
        x, y = self.x + 2.5, self.y
        self.rope_at(x, y)
        pal = self.palette
        tree = self.tree(self.counts.get("branchTree", 0) + 50, x - 0.8, y, 3.0)
        tree["name"] = f"BranchTree{self.next_id('branchTree')}"
        tree["children"].append(mesh("Branch", (0.5, 2.95, -1.6), (0.2, 1.8, 0.2), 3, pal.trunk,
                                     rotation=(90, 0, 0)))
        self.props.append(tree)
        self.flat(6)

    def rope_gate(self, ropes=2):
        """A wooden arch with `ropes` ropes hanging from its beam across the running line."""
        x0, y = self.x + 2, self.y
        for i in range(ropes):
            self.rope_at(x0 + i * 0.7, y)
        mid = x0 + (ropes - 1) * 0.35
        self.props.append({"name": f"RopeGate{self.next_id('ropeGate')}", "layer": 2,
                           "position": vec(mid, y, 0), "children": [
                               mesh("PostFront", (0, 1.6, -1.7), (0.3, 3.2, 0.3), 0, DARK_WOOD),
                               mesh("PostBack", (0, 1.6, 1.7), (0.3, 3.2, 0.3), 0, DARK_WOOD),
                               mesh("Beam", (0, 3.05, 0), (0.4, 0.3, 4.2), 0, WOOD)]})
        self.flat(6)

    def rope_line(self, ropes=3):
        """Ropes hanging from a line strung between two tall poles, with paper lanterns at night."""
        x0, y = self.x + 2, self.y
        for i in range(ropes):
            self.rope_at(x0 + i * 1.1, y)
        span = (ropes - 1) * 1.1
        parts = [mesh("PoleLeft", (-0.8, 1.6, 0.4), (0.2, 3.2, 0.2), 3, DARK_WOOD),
                 mesh("PoleRight", (span + 0.8, 1.6, 0.4), (0.2, 3.2, 0.2), 3, DARK_WOOD),
                 mesh("Line", (span / 2, 2.95, 0.2), (span + 1.6, 0.05, 0.05), 0, ROPE)]
        if self.palette.extra == "lanterns":
            parts += [mesh(f"PaperLantern{i}", (i * 1.1 + 0.55, 2.7, 0.2), (0.35, 0.45, 0.35), 1, PAPER,
                           emissive=True) for i in range(ropes - 1)]
        self.props.append({"name": f"RopeLine{self.next_id('ropeLine')}", "layer": 2,
                           "position": vec(x0, y, 0), "children": parts})
        self.flat(ropes * 1.1 + 4)

    def switchback(self, drop=5.0, deck="wood", deck_length=18.0):
        """The floor ends at the current point. The player drops `drop` units onto a deck that
        runs back under it, turns at the first direction trigger, runs left off the deck, drops
        again and turns right at the second trigger, then runs on under both floors."""
        x, y = self.x, self.y
        # The floor above the lower ones is a piece of its own, so it alone is made thin.
        x0, y0, x1, y1, material = self.ground[-1]
        if x0 < x - 20 and y0 == y1 == y:
            self.ground[-1] = (x0, y, x - 20, y, material)
            self.ground.append((x - 20, y, x, y, material))
        b, c = y - drop, y - 2 * drop
        left = x + 12 - deck_length
        self.add_ground(left, b, x + 12, b, deck)
        self.objects.append({"id": self.next_id("directionTrigger"), "template": "Prefabs/DirectionTrigger",
                             "position": vec(x + 10, b, 0)})
        self.add_ground(left - 12, c, x + 14, c)
        self.objects.append({"id": self.next_id("directionTrigger"), "template": "Prefabs/DirectionTrigger",
                             "position": vec(left - 10, c, 0)})
        self.x, self.y = x + 14, c

    def finish(self):
        self.flat(3)
        self.objects.append({"id": "finish", "template": "Prefabs/Finish",
                             "position": vec(self.x, self.y + FINISH_LIFT, 0)})
        # Room for the next level to begin under the player before this one is gone.
        self.flat(8)

    # --- enemy groups ------------------------------------------------------------------------

    def group(self, slots, jump=None, tutorial=None, rise=0.0):
        """An enemy group: the zone at the current point and after it, on ground rising by `rise`
        over the group's length, its slots from left to right. `slots` is a list: an attack type
        (an enemy), "H" (the hostage, in line with the enemies), "C" (a crate), "R" (a rope the
        dash cuts through) or ("D", attack type) (an enemy under a crate that a rope before the
        zone drops on it; at most one a group). `jump` is the cut (counted from 0) the jump
        attack comes before. A
        tutorial group is either "single" (one enemy, its lesson laid out here) or "template"
        (the two enemies where the tutorial zone template shows them)."""
        gid = self.next_id("group")
        kinds = ["E" if isinstance(s, int) else "D" if isinstance(s, tuple) else s for s in slots]
        types = [s if isinstance(s, int) else s[1] for s in slots if isinstance(s, (int, tuple))]
        if "D" in kinds:
            # The cut the jump comes before would shift with the enemy knocked out.
            assert kinds.count("D") == 1 and jump is None and not rise and tutorial is None, \
                f"level {self.index}: a dropping crate stands alone in a plain group on the flat"
            self.flat(ROPE_LEAD + 1)   # the rope hangs over flat ground
        x0, y0 = self.x, self.y
        if tutorial == "template":
            xs = [x0 + 7, x0 + 10]     # where the tutorial template's highlights and arrows are
        elif len(slots) == 1:
            xs = [x0 + 6.5]
        else:
            # Enemies 1.2 apart, 1.6 where a hostage, a crate or a rope comes between; a rope
            # hangs half-way between its neighbours.
            xs = [x0 + FIRST_SLOT]
            for i in range(1, len(kinds)):
                if kinds[i] == "R":
                    xs.append(xs[-1] + 0.8)
                elif kinds[i - 1] == "R":
                    xs.append(xs[-1] + 0.8)
                else:
                    wide = any(k in "HCD" for k in kinds[i - 1:i + 1])
                    xs.append(xs[-1] + (1.6 if wide else 1.2))
            # Hostages and crates (a dropped one too) keep clear of the player running on in
            # slow motion.
            lag = max([CLEAR_SLOT - (x - x0) for x, k in zip(xs, kinds) if k in "HCD"] + [0])
            xs = [x + lag for x in xs]
        assert kinds[0] == "E" and kinds[-1] == "E", f"level {self.index}: a group begins and ends with enemies"
        assert xs[-1] <= x0 + LAST_SLOT + 1e-6, f"level {self.index}: group {slots} reaches past the screen"
        length = max(ZONE_LENGTH, xs[-1] - x0 + 3)
        slope = rise / length
        ground_at = lambda x: y0 + (x - x0) * slope

        # The template tutorial lays its highlights out from a zone standing on the ground; the
        # other zones stand a little higher so their boxes reach well above the group.
        zone_pos = (x0, y0) if tutorial == "template" else (x0, y0 + 2)
        rel = lambda x, y, z=0.0: vec(x - zone_pos[0], y - zone_pos[1], z)

        enemies, members = [], []
        path = [("PathStart", rel(x0, y0))]
        hostage_path = []
        hostage = None
        cut = 0
        for i, (x, kind) in enumerate(zip(xs, kinds)):
            g = ground_at(x)
            if kind in "ED":
                eid = f"{gid}Enemy{cut}"
                enemies.append({"id": eid, "template": "Prefabs/Enemy", "name": f"Enemy{cut}",
                                "position": vec(x, g, 0),
                                "overrides": {"Enemy": {"_attackType": types[cut]}}})
                if jump == cut:
                    # The jump attack comes down on the enemy from above.
                    path.append((f"PathJump{cut}", rel(x - 1.2, ground_at(x - 1.2) + 2.2)))
                if kind == "D":
                    # The enemy is gone by the dash; it leaps over the crate lying there instead.
                    over = rel(x, g + CRATE_SIZE + 1.2)
                    path.append((f"PathOverCrate{i}", over))
                    hostage_path.append((f"HostagePathOverCrate{i}", over))
                    members.append(self.dropping_crate(x, g, x0, y0))
                else:
                    path.append((f"PathEnemy{cut}", rel(x, g)))
                    hostage_path.append((f"HostagePathEnemy{cut}", rel(x, g)))
                cut += 1
            elif kind == "H":
                hostage = (x, g)
                # The dash swings in front of her; her own path runs into her.
                path.append(("PathPastHostage", rel(x, g, HOSTAGE_SWING)))
                hostage_path.append(("HostagePathHostage", rel(x, g)))
                members.append({"id": f"{gid}Hostage", "template": "Prefabs/Hostage", "position": vec(x, g, 0)})
                members.append(self.hostage_post(x, g))
            elif kind == "C":
                path.append((f"PathOverCrate{i}", rel(x, g + CRATE_SIZE + 1.2)))
                hostage_path.append((f"HostagePathOverCrate{i}", rel(x, g + CRATE_SIZE + 1.2)))
                members.append(self.crate(x, g))
            elif kind == "R":
                self.rope_at(x, g)
                self.props.append({"name": f"RopeBeam{self.next_id('ropeBeam')}", "layer": 2,
                                   "position": vec(x, g, 0), "children": [
                                       mesh("PostBack", (0, 1.7, 1.8), (0.25, 3.4, 0.25), 0, DARK_WOOD),
                                       mesh("Arm", (0, 3.2, 0.8), (0.22, 0.22, 2.2), 0, DARK_WOOD)]})
        end_x = xs[-1] + 2.5
        path.append(("PathEnd", rel(end_x, ground_at(end_x))))
        hostage_path.append(("HostagePathEnd", rel(end_x, ground_at(end_x))))

        def point_entries(points):
            return [{"id": f"{gid}{name}", "name": name, "layer": 2, "position": p} for name, p in points]

        children = point_entries(path)
        if hostage:
            children += point_entries(hostage_path)
        refs = lambda points: [{"ref": f"{gid}{name}"} for name, _ in points]
        mode = {"_enemiesList": [{"ref": e["id"], "component": "Enemy"} for e in enemies],
                "_pathPoints": refs(path)}
        if hostage:
            mode["_hostage"] = {"ref": f"{gid}Hostage", "component": "Hostage"}
            mode["_pathPointsIfHostage"] = [{"ref": f"{gid}PathStart"}] + refs(hostage_path)
        if jump is not None:
            mode["_needToJumpFromTop"] = True
            mode["_whichEnemyNeedToJump"] = jump

        if tutorial == "single":
            zone = self.single_tutorial_zone(gid, zone_pos, mode, xs[0], children)
        elif tutorial == "template":
            zone = {"id": f"{gid}Zone", "template": "Prefabs/TutorialZone", "name": "TutorialZone",
                    "position": vec(*zone_pos, 0), "children": children,
                    "overrides": {"SlowMotionMode": mode, "Tutorial": {"_enemies": mode["_enemiesList"]}}}
        else:
            zone = {"id": f"{gid}Zone", "template": "Prefabs/SlowMotionZone", "name": "SlowMotionZone",
                    "position": vec(*zone_pos, 0), "children": children, "overrides": {"SlowMotionMode": mode}}
        self.objects.append({"name": f"Group{gid[len('group'):]}", "children": [zone] + enemies + members})
        if rise:
            self.slope(length, rise)
        else:
            self.flat(length)

    def crate(self, x, g):
        """A crate in the play plane: its collider stops a drawn line's ray cast, so a stroke must
        go round it."""
        return {
            "id": self.next_id("cube"), "name": "Cube", "tag": "Cube",
            "position": vec(x, g + CRATE_SIZE / 2, 0), "scale": [CRATE_SIZE] * 3,
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": 0, "color": WOOD}],
            "children": [
                {"name": "BandTop", "position": [0, 0.35, 0], "scale": [1.02, 0.1, 1.02],
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": DARK_WOOD}]},
                {"name": "BandBottom", "position": [0, -0.35, 0], "scale": [1.02, 0.1, 1.02],
                 "components": [{"type": "MeshRenderer", "mesh": 0, "color": DARK_WOOD}]}]}

    def dropping_crate(self, x, g, x0, y0):
        """A crate hanging over the enemy at (x, g), on a rope that runs along a beam and hangs
        down to the running line ROPE_LEAD before the zone at (x0, y0). Running through the rope
        takes it away (the cords along the beam are the rope's own children), and the crate
        drops onto the enemy."""
        xr, span = x0 - ROPE_LEAD, x - (x0 - ROPE_LEAD)
        top = GANTRY_TOP - 0.05     # the cord runs just under the beam
        crate_top = g - y0 + CRATE_HANG + CRATE_SIZE
        rope_id = self.rope_at(xr, y0, children=[
            mesh("CordUp", (0, (2.8 + top) / 2, 0), (0.05, (top - 2.8) / 2, 0.05), 3, ROPE),
            mesh("CordAlong", (span / 2, top, 0), (0.05, span / 2, 0.05), 3, ROPE, rotation=(0, 0, 90)),
            mesh("CordDown", (span, (crate_top + top) / 2, 0), (0.05, (top - crate_top) / 2, 0.05), 3, ROPE)])
        beam_length = span + 1.6
        self.props.append({"name": f"CrateGantry{self.next_id('crateGantry')}", "layer": 2,
                           "position": vec(xr - 0.5, y0, 0), "children": [
                               mesh("PostNear", (0, (GANTRY_TOP + 0.3) / 2, 0.6), (0.25, GANTRY_TOP + 0.3, 0.25), 0,
                                    DARK_WOOD),
                               mesh("PostFar", (beam_length, (GANTRY_TOP + 0.3) / 2, 0.6),
                                    (0.25, GANTRY_TOP + 0.3, 0.25), 0, DARK_WOOD),
                               mesh("Beam", (beam_length / 2, GANTRY_TOP + 0.15, 0.3), (beam_length + 0.3, 0.3, 0.9),
                                    0, WOOD)]})
        crate = self.crate(x, g)
        crate["position"] = vec(x, g + CRATE_HANG + CRATE_SIZE / 2, 0)
        # Held (kinematic) until the rope goes; it falls flat, in the play plane.
        crate["components"] = [
            {"type": "Rigidbody", "isKinematic": True, "mass": 20, "constraints": 60},
            {"type": "HangingCrate", "_rope": {"ref": rope_id}}] + crate["components"]
        return crate

    def hostage_post(self, x, g):
        """The post she is tied to, behind her; looks only."""
        return {"name": "HostagePost", "layer": 2, "position": vec(x, g, 0.6), "children": [
            mesh("Post", (0, 1.0, 0), (0.2, 2.0, 0.2), 3, DARK_WOOD),
            mesh("Rope", (0, 0.8, -0.05), (0.5, 0.08, 0.5), 3, ROPE)]}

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

    # --- output ------------------------------------------------------------------------------

    def entry(self):
        ground = {"name": "Ground",
                  "children": [e for i, g in enumerate(self.ground) for e in self.ground_entries(i, g)]}
        return {"name": f"Level{self.index}", "children": [ground] + self.objects + [self.scenery()]}

    def finish_point(self):
        """Where the next level starts: on the ground under the finish marker."""
        for o in self.objects:
            if o.get("id") == "finish":
                return o["position"][0], r(o["position"][1] - FINISH_LIFT)
        raise ValueError(f"level {self.index} has no finish")


# --- the day: the lessons ------------------------------------------------------------------------

def level0(l):
    l.flat(6)
    l.group([0], tutorial="single")
    l.checkpoint()
    l.branch_rope()
    l.group([0])
    l.flat(3)
    l.slope(10, 1.5)
    l.flat(4)
    l.group([0, 0])
    l.flat(4)
    l.finish()


def level1(l):
    l.flat(5)
    l.group([0, 0], tutorial="template")
    l.flat(3)
    l.group([4])
    l.checkpoint()
    l.flat(4)
    l.drop(2.5)
    l.flat(6)
    l.group([4, 0])
    l.rope_gate(1)
    l.slope(8, 1.5)
    l.group([0, 4, 0])
    l.finish()


def level2(l):
    l.flat(5)
    l.group([1])
    l.slope(10, 2)
    l.group([1, 0])
    l.checkpoint()
    l.flat(3)
    l.switchback()
    l.flat(4)
    l.group([4, 1, 0])
    l.rope_line(2)
    l.group([1, 1, 4], rise=1.5)
    l.finish()


def level3(l):
    l.flat(5)
    l.group([3], jump=0)
    l.flat(3)
    l.group([0, 3], jump=1)
    l.checkpoint()
    l.slope(8, -2)
    l.flat(3)
    l.group([0, "H", 4])
    l.branch_rope()
    l.drop(3)
    l.flat(5)
    l.group([1, 4, 0, 1])
    l.finish()


def level4(l):
    l.flat(5)
    l.group([5])
    l.flat(3)
    l.group([5, "H", 0])
    l.checkpoint()
    l.slope(12, 2.5)
    l.group([0, 5, "R", 4, 1])
    l.flat(2)
    l.switchback(drop=4.5)
    l.flat(3)
    l.group([1, 3, "H", 5], jump=1)
    l.finish()


def level5(l):
    l.flat(5)
    l.group([2, 2])
    l.flat(2)
    l.group([2, "C", 4])
    l.checkpoint()
    l.rope_gate(2)
    l.slope(10, -2.5)
    l.group([1, "H", 2, 5], rise=1)
    l.drop(3)
    l.flat(4)
    l.group([4, ("D", 0), 2, 1])
    l.finish()


def level6(l):
    l.flat(5)
    l.group([6])
    l.slope(10, 2)
    l.group([6, 1, "H", 4])
    l.checkpoint()
    l.switchback(deck="rock")
    l.flat(3)
    l.group([0, "C", 6, 2], jump=2)
    l.branch_rope()
    l.group([5, 6, 0, 4], rise=-1.5)
    l.finish()


def level7(l):
    l.flat(5)
    l.group([0, 4, 1, 5, 2])
    l.slope(10, 2.5)
    l.group([3, 6, "H", 0], jump=0)
    l.checkpoint()
    l.rope_line(3)
    l.drop(3.5)
    l.flat(4)
    l.group([2, "C", 5, "H", 1])
    l.slope(8, -2)
    l.group([6, 4, 0], jump=2)
    l.finish()


def level8(l):
    l.flat(5)
    l.group([1, 5, 6, 2])
    l.flat(2)
    l.group([4, "H", 0, "C", 2])
    l.checkpoint()
    l.switchback(drop=5.5)
    l.flat(3)
    l.group([5, 3, 1, 6, 0], jump=1)
    l.slope(10, 2.5)
    l.group([2, "R", 4, "H", 6, 1])
    l.checkpoint()
    l.flat(3)
    l.group([0, 6, "C", 5, 3], jump=3, rise=1.5)
    l.finish()


# --- the night: a breather, then harder and more mixed -----------------------------------------------

def level10(l):
    l.flat(6)
    l.group([0])
    l.branch_rope()
    l.group([4, 0])
    l.checkpoint()
    l.slope(8, 1.5)
    l.flat(3)
    l.group([1, "H", 0])
    l.finish()


def level11(l):
    l.flat(5)
    l.group([2, 5])
    l.rope_line(2)
    l.group([0, "H", 4, 1])
    l.checkpoint()
    l.drop(3)
    l.flat(5)
    l.group([6, "C", 3], jump=1)
    l.slope(10, 2)
    l.group([1, 2, 5, 0])
    l.finish()


def level12(l):
    l.flat(5)
    l.group([4, ("D", 4), 4])
    l.slope(12, 3)
    l.group([5, "H", 6, "C", 0])
    l.checkpoint()
    l.switchback(deck="rock", deck_length=20)
    l.flat(3)
    l.group([3, 1, "H", 2], jump=0)
    l.rope_gate(2)
    l.group([0, 6, 4, 5, 1])
    l.finish()


def level13(l):
    l.flat(5)
    l.group([1, "C", 6])
    l.flat(2)
    l.group([2, 3, 5, "H", 4], jump=1)
    l.checkpoint()
    l.slope(8, -2)
    l.drop(2.5)
    l.flat(4)
    l.group([0, "H", 1, "R", 6])
    l.slope(10, 2)
    l.group([5, 4, "C", 2, 0], rise=1.5)
    l.finish()


def level14(l):
    l.flat(5)
    l.group([6, 6, 0, 0])
    l.rope_line(3)
    l.group([4, "H", 2, 1], rise=-1.5)
    l.checkpoint()
    l.switchback(drop=4.5)
    l.flat(3)
    l.group([3, 5, "C", 6], jump=0)
    l.flat(2)
    l.group([1, "H", 0, 4, 2])
    l.checkpoint()
    l.slope(10, 2.5)
    l.group([2, 1, 6, 5, 3], jump=4)
    l.finish()


def level15(l):
    l.flat(5)
    l.group([5, "H", 5])
    l.drop(3)
    l.flat(4)
    l.group([0, 3, "C", 1, 4], jump=1)
    l.checkpoint()
    l.branch_rope()
    l.slope(12, 3)
    l.group([6, 2, "H", 0, "R", 5])
    l.switchback(deck="rock")
    l.flat(3)
    l.group([4, 1, 6, 2, 0])
    l.finish()


def level16(l):
    l.flat(5)
    l.group([2, 4, "H", 6, 1])
    l.slope(10, -2.5)
    l.group([3, "C", 5, 0], jump=0)
    l.checkpoint()
    l.rope_gate(2)
    l.drop(3.5)
    l.flat(4)
    l.group([1, "H", 2, "C", 4])
    l.checkpoint()
    l.switchback(drop=5.5)
    l.flat(3)
    l.group([6, 0, 5, 3, 2], jump=3, rise=1.5)
    l.finish()


def level17(l):
    l.flat(5)
    l.group([0, 6, 3, 5], jump=2)
    l.flat(2)
    l.group([4, "H", 1, "C", 2])
    l.checkpoint()
    l.slope(12, 3)
    l.group([5, "R", 6, "H", 0, 4])
    l.rope_line(3)
    l.drop(3)
    l.flat(4)
    l.group([2, 3, "C", 1, 6], jump=1)
    l.checkpoint()
    l.flat(3)
    l.group([0, 5, "H", 4, 2], rise=-1.5)
    l.finish()


def level18(l):
    l.flat(5)
    l.group([6, 5, 4, 1, 0])
    l.slope(10, 2.5)
    l.group([3, "C", 2, "H", 6], jump=0)
    l.checkpoint()
    l.switchback(deck="rock", drop=5.5)
    l.flat(3)
    l.group([1, "H", 4, 0, 5])
    l.branch_rope()
    l.group([2, 6, "C", 3, 0], jump=3)
    l.checkpoint()
    l.slope(8, -2)
    l.flat(3)
    l.group([5, "H", 1, "R", 4, 2])
    l.finish()


# --- the winter: a breather, then the hardest ----------------------------------------------------------

def level20(l):
    l.flat(6)
    l.group([4])
    l.rope_gate(1)
    l.group([0, 1])
    l.checkpoint()
    l.slope(8, 1.5)
    l.flat(3)
    l.group([2, "H", 0])
    l.finish()


def level21(l):
    l.flat(5)
    l.group([5, 1, 0])
    l.slope(10, 2)
    l.group([4, "H", 6, 2])
    l.checkpoint()
    l.switchback()
    l.flat(3)
    l.group([3, "C", 0, 5], jump=0)
    l.branch_rope()
    l.group([6, 2, 1, 4, 0], rise=1.5)
    l.finish()


def level22(l):
    l.flat(5)
    l.group([0, "C", 2, "H", 4])
    l.drop(3)
    l.flat(4)
    l.group([1, 5, 3, 6], jump=2)
    l.checkpoint()
    l.rope_line(3)
    l.slope(12, 3)
    l.group([2, "H", 0, "R", 5])
    l.flat(2)
    l.group([4, 6, "C", 1, 3], jump=4)
    l.finish()


def level23(l):
    l.flat(5)
    l.group([6, "H", 5, 4])
    l.slope(10, -2.5)
    l.group([3, 0, "C", 2, 1], jump=0)
    l.checkpoint()
    l.switchback(deck="rock", deck_length=20)
    l.flat(3)
    l.group([5, "H", 6, "C", 0])
    l.checkpoint()
    l.rope_gate(2)
    l.group([1, 2, 3, 4, 5], jump=2, rise=1.5)
    l.finish()


def level24(l):
    l.flat(5)
    l.group([2, 1, "H", 0, 6])
    l.flat(2)
    l.group([4, "C", 5, "R", 3], jump=2)
    l.checkpoint()
    l.drop(3.5)
    l.flat(4)
    l.group([0, "H", 2, "C", 1])
    l.slope(12, 3)
    l.group([6, 5, 4, 3, 2], jump=3)
    l.checkpoint()
    l.switchback(drop=4.5)
    l.flat(3)
    l.group([1, "H", 6, 0, 4])
    l.finish()


def level25(l):
    l.flat(5)
    l.group([3, 6, "C", 0, 5], jump=0)
    l.branch_rope()
    l.group([1, "H", 4, "C", 2])
    l.checkpoint()
    l.slope(10, -2)
    l.drop(3)
    l.flat(4)
    l.group([2, 0, "H", 6, 1], rise=1.5)
    l.checkpoint()
    l.switchback(deck="rock")
    l.flat(3)
    l.group([5, 4, "R", 3, 0, 6], jump=2)
    l.finish()


def level26(l):
    l.flat(5)
    l.group([4, "H", 2, 5, 1])
    l.rope_line(3)
    l.group([6, 3, "C", 0, 2], jump=1)
    l.checkpoint()
    l.slope(12, 3)
    l.group([0, "C", 5, "H", 6])
    l.checkpoint()
    l.switchback(drop=5.5)
    l.flat(3)
    l.group([1, 2, 3, "H", 4], jump=2)
    l.flat(2)
    l.group([5, 0, 6, 4, 2], rise=-1.5)
    l.finish()


def level27(l):
    l.flat(5)
    l.group([2, "C", 6, "H", 3], jump=2)
    l.drop(3)
    l.flat(4)
    l.group([5, 1, 0, 4, 6])
    l.checkpoint()
    l.rope_gate(2)
    l.slope(10, 2.5)
    l.group([4, "H", 0, "R", 2, 1])
    l.checkpoint()
    l.switchback(deck="rock", drop=5.5)
    l.flat(3)
    l.group([3, 5, "C", 6, 0], jump=0)
    l.flat(2)
    l.group([1, "H", 2, "C", 4])
    l.finish()


def level28(l):
    l.flat(5)
    l.group([6, 5, "H", 4, 3])
    l.slope(10, 2.5)
    l.group([3, "C", 2, 1, 0], jump=0)
    l.checkpoint()
    l.switchback(drop=5)
    l.flat(3)
    l.group([0, "H", 4, "C", 5])
    l.branch_rope()
    l.group([2, 6, 1, "H", 3], jump=3, rise=1.5)
    l.checkpoint()
    l.drop(3.5)
    l.flat(4)
    l.group([4, 5, "C", 6, 0, 1], jump=3)
    l.checkpoint()
    l.flat(3)
    l.group([5, "H", 3, 2, 0], jump=1)
    l.finish()


# The duels, the last level of each setting (9, 19 and 29; None here), are written by
# tools/make_boss_levels.py, which lays each one out from the finish of the level before it: run
# it after this generator.
LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, None,
          level10, level11, level12, level13, level14, level15, level16, level17, level18, None,
          level20, level21, level22, level23, level24, level25, level26, level27, level28, None]
PALETTES = {p.name: p for p in (DAY, NIGHT, WINTER)}


def level_plan(settings):
    """(index, builder, palette, first of its setting) for each level of the campaign; raises
    campaign.CampaignError when LEVELS or PALETTES do not fit the campaign."""
    if len(LEVELS) != campaign.level_count(settings):
        raise campaign.CampaignError(f"the campaign has {campaign.level_count(settings)} levels, "
                                     f"but make_levels.py builds {len(LEVELS)}")
    plan = []
    for i, build in enumerate(LEVELS):
        setting = campaign.setting_of(settings, i)
        duel = i == setting["lastLevel"]
        if (build is None) != duel:
            raise campaign.CampaignError(f"level {i}: make_levels.py builds the ordinary levels and none of the "
                                         "duels (the last level of each setting)")
        if setting["palette"] not in PALETTES:
            raise campaign.CampaignError(f"setting {setting['name']}: make_levels.py has no palette "
                                         f"\"{setting['palette']}\"")
        plan.append((i, build, PALETTES[setting["palette"]], i == setting["firstLevel"]))
    return plan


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
    try:
        plan = level_plan(campaign.load())
    except campaign.CampaignError as e:
        sys.exit(f"make_levels.py: {e}")
    start = START
    for i, build, palette, first in plan:
        if first:
            start = START
        if build is None:
            continue
        level = Level(i, start, palette)
        # Ground reaching back behind the start: the player stands on it when it arrives from the
        # previous finish, a little before the finish marker.
        level.x -= 6
        level.flat(6)
        build(level)
        write(level.entry(), os.path.join(root, f"Level{i}.json"))
        start = level.finish_point()


if __name__ == "__main__":
    main()
