#!/usr/bin/env python3
"""Writes the animation clips of the player, the enemies, the hostage and the bosses into assets/Animations/.

    tools/make_clips.py              writes every clip into assets/Animations/
    tools/make_clips.py --out DIR    writes them into DIR instead
    tools/make_clips.py --only Player_Run Enemy_Throw    writes only these files

Each clip is a few key poses on the rig of engine/animation/rig.h. Between them the script
draws smooth curves through every Euler channel (monotone cubic, so a value never overshoots
its neighbouring keys and a knee kept bent stays bent), samples them 60 times a second and
keeps only the samples a straight blend between the kept ones would miss by more than a
fraction of a degree. Looping clips wrap their curves, so the last key equals the first. Only
the standard library is used; the output is the same on every run.

Sign conventions (the figure faces +z, its right side is +x, degrees relative to the rest pose
with the arms hanging down):
    spine, chest, neck, head   +x bends forward, +y turns to the figure's right, +z leans left
    upperArm                   -x raises the arm forward (-90 level, -180 straight up), +x swings
                               it back; +z takes the right arm out to the side, -z the left
    forearm                    -x bends the elbow (never +x)
    hand                       +x tips the sword down, -x up (the blade runs along the hand's +z,
                               straight forward when the arm hangs)
    thigh                      -x lifts the leg forward, +x takes it back
    shin                       +x bends the knee (never -x)
    foot                       +x points the toes down, -x up
    hips (rotation)            turns the whole body: +x pitches it forward, +y turns it right
    hips position              offset of the hips in metres: +y up, +z forward

Timing that other code relies on:
  * The attack clips carry a "Hit" event at the moment the blade strikes. The player waits
    length / waitTimeForCut seconds before cutting the enemy (ChoosingPathAndAttack in
    gameplay/player_controller.cpp), so that is where the blow is put; when the cut comes after
    the clip's end, the clip ends on the stroke's follow-through and holds it, with the Hit at
    the end.
  * The enemy's throw starts at the frame the shuriken leaves (Enemy::OpenFire spawns it at the
    BulletPoint of assets/Prefabs/Enemy.json, 0.45 m in front at 1.55 m): its first key has the
    throwing hand there, and its "Release" event is at 0. In Enemy.controller.json the throw
    comes in without a cross-fade, and the aim's fade is shorter than the time before the throw
    (half a second of real time at a tenth of the speed), as a trigger waits while a fade runs.
"""

import argparse
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, os.pardir, "assets", "Animations")

SAMPLE_RATE = 60      # curve samples per second before thinning
ANGLE_TOLERANCE = 0.4  # degrees a thinned track may miss a sample by
POSITION_TOLERANCE = 0.002  # metres, for the hips position
ANKLE_HEIGHT = 0.06   # height of the foot's bone over the ground at rest (rig.h), metres

# --- the rig (engine/animation/rig.h) -------------------------------------------------------------

# name: (parent, offset in the parent's frame, bone length)
RIG = {
    "hips": (None, (0.0, 0.95, 0.0), 0.12),
    "spine": ("hips", (0.0, 0.10, 0.0), 0.20),
    "chest": ("spine", (0.0, 0.20, 0.0), 0.25),
    "neck": ("chest", (0.0, 0.25, 0.0), 0.08),
    "head": ("neck", (0.0, 0.08, 0.0), 0.22),
    "upperArmL": ("chest", (-0.19, 0.22, 0.0), 0.28),
    "forearmL": ("upperArmL", (0.0, -0.28, 0.0), 0.25),
    "handL": ("forearmL", (0.0, -0.25, 0.0), 0.09),
    "upperArmR": ("chest", (0.19, 0.22, 0.0), 0.28),
    "forearmR": ("upperArmR", (0.0, -0.28, 0.0), 0.25),
    "handR": ("forearmR", (0.0, -0.25, 0.0), 0.09),
    "thighL": ("hips", (-0.10, -0.02, 0.0), 0.44),
    "shinL": ("thighL", (0.0, -0.44, 0.0), 0.43),
    "footL": ("shinL", (0.0, -0.43, 0.04), 0.18),
    "thighR": ("hips", (0.10, -0.02, 0.0), 0.44),
    "shinR": ("thighR", (0.0, -0.44, 0.0), 0.43),
    "footR": ("shinR", (0.0, -0.43, 0.04), 0.18),
    "weapon": ("handR", (0.0, -0.07, 0.0), 0.0),
}
JOINTS = list(RIG)


def _axis_angle(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def _qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def euler_quat(e):
    """The rotation the engine makes of Euler degrees: z first, then x, then y."""
    return _qmul(_qmul(_axis_angle((0, 1, 0), e[1]), _axis_angle((1, 0, 0), e[0])),
                 _axis_angle((0, 0, 1), e[2]))


def _rotate(q, v):
    w, x, y, z = q
    p = _qmul(_qmul(q, (0.0, v[0], v[1], v[2])), (w, -x, -y, -z))
    return p[1:]


def _angle_between(a, b):
    dot = abs(sum(x * y for x, y in zip(a, b)))
    return math.degrees(2 * math.acos(min(1.0, dot)))


def _slerp(a, b, f):
    dot = sum(x * y for x, y in zip(a, b))
    if dot < 0:
        b, dot = tuple(-v for v in b), -dot
    if dot > 0.9995:
        q = tuple(x + (y - x) * f for x, y in zip(a, b))
    else:
        theta = math.acos(dot)
        sa, sb = math.sin((1 - f) * theta), math.sin(f * theta)
        q = tuple((x * sa + y * sb) / math.sin(theta) for x, y in zip(a, b))
    n = math.sqrt(sum(v * v for v in q))
    return tuple(v / n for v in q)


def joint_frames(pose):
    """Object-space (position, rotation) of every joint for a pose."""
    frames = {}
    for name, (parent, offset, _) in RIG.items():
        local = euler_quat(pose.get(name, (0, 0, 0)))
        if parent is None:
            hx, hy, hz = pose.get("pos", (0, 0, 0))
            frames[name] = ((offset[0] + hx, offset[1] + hy, offset[2] + hz), local)
        else:
            ppos, prot = frames[parent]
            d = _rotate(prot, offset)
            frames[name] = ((ppos[0] + d[0], ppos[1] + d[1], ppos[2] + d[2]), _qmul(prot, local))
    return frames


def lowest_foot(pose):
    """Height of the lowest end of either foot's bone (ankle or toes), metres."""
    frames = joint_frames(pose)
    low = math.inf
    for foot in ("footL", "footR"):
        pos, rot = frames[foot]
        toe = _rotate(rot, (0, 0, RIG[foot][2]))
        low = min(low, pos[1], pos[1] + toe[1])
    return low


# --- poses ------------------------------------------------------------------------------------------

def pose(*bases, **joints):
    """A pose: the bases merged in order, then the joints given (Euler triples; "pos" is the
    hips offset)."""
    out = {}
    for b in bases:
        out.update(b)
    out.pop(GROUND, None)  # a pose made from a planted one is planted only if asked again
    for name, value in joints.items():
        if name != "pos" and name not in RIG:
            raise ValueError(f"unknown joint {name}")
        out[name] = tuple(float(v) for v in value)
    return out


GROUND = "ground"  # in a pose: the lift over the ground it is planted with


def planted(p, lift=0.0):
    """The pose with its hips raised or lowered so the lowest foot stands on the ground, plus
    `lift` metres (for the moments in the air). Between two planted keys of a clip every
    sample is planted in the same way, so the feet do not sink between them."""
    x, y, z = p.get("pos", (0, 0, 0))
    y += ANKLE_HEIGHT - lowest_foot(p) + lift
    out = pose(p, pos=(x, y, z))
    out[GROUND] = lift
    return out


def flat_foot(thigh, shin):
    """Foot angle that keeps the sole level for a leg bent only forwards and backwards, under
    hips that are not turned."""
    return (-(thigh + shin), 0, 0)


# --- curves -----------------------------------------------------------------------------------------

def _tangents(times, values, loop, length):
    """Fritsch-Carlson tangents: zero at turning points, so no overshoot between keys."""
    n = len(values)
    if loop:
        ts = [times[-2] - length] + times + [times[1] + length]
        vs = [values[-2]] + values + [values[1]]
    else:
        ts, vs = times, values
    secants = [(vs[i + 1] - vs[i]) / (ts[i + 1] - ts[i]) for i in range(len(vs) - 1)]
    m = []
    for i in range(len(vs)):
        if i == 0 or i == len(vs) - 1:
            m.append(0.0)
            continue
        a, b = secants[i - 1], secants[i]
        if a * b <= 0:
            m.append(0.0)
        else:
            # Weighted harmonic mean keeps the curve monotone on uneven key spacing.
            h0, h1 = ts[i] - ts[i - 1], ts[i + 1] - ts[i]
            w1, w2 = 2 * h1 + h0, h1 + 2 * h0
            m.append((w1 + w2) / (w1 / a + w2 / b))
    return m[1:-1] if loop else m


def _curve(times, values, loop, length):
    m = _tangents(times, values, loop, length)

    def at(t):
        if t <= times[0]:
            return values[0]
        if t >= times[-1]:
            return values[-1]
        i = max(k for k in range(len(times) - 1) if times[k] <= t)
        h = times[i + 1] - times[i]
        s = (t - times[i]) / h
        h00 = 2 * s ** 3 - 3 * s ** 2 + 1
        h10 = s ** 3 - 2 * s ** 2 + s
        h01 = -2 * s ** 3 + 3 * s ** 2
        h11 = s ** 3 - s ** 2
        return h00 * values[i] + h10 * h * m[i] + h01 * values[i + 1] + h11 * h * m[i + 1]

    return at


def _thin(samples, error):
    """Keeps the fewest samples such that blending between kept neighbours misses none of the
    dropped ones by more than the tolerance."""
    kept = [0]
    i = 0
    while i < len(samples) - 1:
        j = i + 1
        while j + 1 < len(samples) and all(error(samples[i], samples[j + 1], samples[k])
                                           for k in range(i + 1, j + 1)):
            j += 1
        kept.append(j)
        i = j
    return [samples[k] for k in kept]


def _angle_ok(a, b, mid):
    f = (mid[0] - a[0]) / (b[0] - a[0])
    blend = _slerp(euler_quat(a[1]), euler_quat(b[1]), f)
    return _angle_between(blend, euler_quat(mid[1])) <= ANGLE_TOLERANCE


def _position_ok(a, b, mid):
    f = (mid[0] - a[0]) / (b[0] - a[0])
    return all(abs(x + (y - x) * f - z) <= POSITION_TOLERANCE for x, y, z in zip(a[1], b[1], mid[1]))


# --- clips ------------------------------------------------------------------------------------------

class Clip:
    def __init__(self, file, name, length, loop=False):
        self.file, self.name, self.length, self.loop = file, name, length, loop
        self.keys = []
        self.events = []

    def key(self, t, p):
        if self.keys and t <= self.keys[-1][0]:
            raise ValueError(f"{self.file}: key times must increase ({t})")
        if not 0 <= t <= self.length:
            raise ValueError(f"{self.file}: key at {t} outside the clip")
        self.keys.append((t, p))
        return self

    def event(self, t, name):
        self.events.append((t, name))
        return self

    def _keys(self):
        keys = list(self.keys)
        if self.loop and keys[-1][0] < self.length:
            keys.append((self.length, keys[0][1]))
        return keys

    def bake(self):
        """The tracks as written: per joint a thinned list of (time, Euler), and the hips'
        (time, position) list or None."""
        keys = self._keys()
        times = [t for t, _ in keys]
        n = int(round(self.length * SAMPLE_RATE))
        grid = sorted({round(self.length * i / n, 5) for i in range(n + 1)} | {round(t, 5) for t in times})
        used = sorted({j for _, p in keys for j in p if j in RIG}, key=JOINTS.index)

        def curves(get):
            return [_curve(times, [get(p)[c] for _, p in keys], self.loop, self.length) for c in range(3)]

        joint_curves = {j: curves(lambda p, j=j: p.get(j, (0, 0, 0))) for j in used}
        pos_curves = curves(lambda p: p.get("pos", (0, 0, 0)))
        ground = [(t, p[GROUND]) for t, p in keys if GROUND in p]
        lift = _curve([t for t, _ in ground], [v for _, v in ground], self.loop and len(ground) == len(keys),
                      self.length) if ground else None

        def planted_span(t):
            return any(GROUND in keys[i][1] and GROUND in keys[i + 1][1] and keys[i][0] <= t <= keys[i + 1][0]
                       for i in range(len(keys) - 1))

        poses, positions = [], []
        for t in grid:
            p = {j: tuple(round(c(t), 2) for c in joint_curves[j]) for j in used}
            x, y, z = (c(t) for c in pos_curves)
            if planted_span(t):
                p["pos"] = (x, y, z)
                y += ANKLE_HEIGHT + lift(t) - lowest_foot(p)
            poses.append(p)
            positions.append((round(x, 4), round(y, 4), round(z, 4)))

        def track(samples, ok):
            if all(s[1] == samples[0][1] for s in samples):
                return [samples[0]]
            return _thin(samples, ok)

        tracks = {j: track([(t, p[j]) for t, p in zip(grid, poses)], _angle_ok) for j in used}
        hips = None
        if any("pos" in p for _, p in keys):
            hips = track(list(zip(grid, positions)), _position_ok)
        return tracks, hips

    def write(self, folder):
        tracks, hips = self.bake()

        def num(v):
            text = f"{v:.5f}".rstrip("0").rstrip(".")
            return "0" if text == "-0" else text

        lines = ["{", f'  "name": "{self.name}",', f'  "length": {num(self.length)},',
                 f'  "loop": {"true" if self.loop else "false"},', '  "joints": {']
        for i, (joint, keys) in enumerate(tracks.items()):
            lines.append(f'    "{joint}": [')
            lines += [f'      {{"t": {num(t)}, "euler": [{", ".join(num(v) for v in e)}]}}'
                      + ("," if k + 1 < len(keys) else "") for k, (t, e) in enumerate(keys)]
            lines.append("    ]" + ("," if i + 1 < len(tracks) else ""))
        lines.append("  }" + ("," if hips or self.events else ""))
        if hips:
            lines.append('  "hips": [')
            lines += [f'    {{"t": {num(t)}, "pos": [{", ".join(num(v) for v in p)}]}}'
                      + ("," if k + 1 < len(hips) else "") for k, (t, p) in enumerate(hips)]
            lines.append("  ]" + ("," if self.events else ""))
        if self.events:
            lines.append('  "events": [')
            lines += [f'    {{"t": {num(t)}, "name": "{name}"}}' + ("," if k + 1 < len(self.events) else "")
                      for k, (t, name) in enumerate(self.events)]
            lines.append("  ]")
        lines.append("}")
        path = os.path.join(folder, self.file + ".clip.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return path


# --- the player -------------------------------------------------------------------------------------

def leg(side, thigh, shin, foot=None, spread=0.0):
    """One leg bent in the walking plane; `foot` None keeps the sole level."""
    s = -1 if side == "L" else 1
    return {f"thigh{side}": (thigh, 0, s * spread), f"shin{side}": (shin, 0, 0),
            f"foot{side}": (foot, 0, 0) if foot is not None else flat_foot(thigh, shin)}


def player_idle():
    # A guard with both hands on the hilt, the blade up and forward, feet apart.
    guard = pose(leg("L", -28, 30, spread=4), leg("R", 14, 16, spread=4),
                 spine=(8, 0, 0), chest=(4, -12, 0), head=(-10, 12, 0),
                 upperArmR=(-28, 0, -8), forearmR=(-62, 0, 0), handR=(28, 0, 0),
                 upperArmL=(-42, 0, 28), forearmL=(-64, 0, 0))
    inhale = pose(guard, spine=(5, 0, 0), chest=(-2, -12, 0), head=(-6, 12, 0),
                  upperArmR=(-34, 0, -8), upperArmL=(-48, 0, 28), handR=(20, 0, 0))
    # Breathing in over a second and out again, the blade's tip rising and falling with it.
    clip = Clip("Player_Idle", "Idle", 2.0, loop=True)
    clip.key(0, planted(guard)).key(1.0, planted(inhale, 0.015))
    return clip


def run_leg(side, phase):
    """A leg through a running stride; phase 0 is the foot striking the ground ahead."""
    # (phase, thigh, shin, foot)
    cycle = [(0.0, -38, 14, -8), (0.125, -16, 38, -10), (0.25, 12, 22, 0), (0.375, 38, 30, 34),
             (0.5, 26, 96, 30), (0.625, -22, 118, 20), (0.75, -62, 80, 0), (0.875, -58, 30, -10)]
    p = phase % 1.0
    for at, thigh, shin, foot in cycle:
        if abs(at - p) < 1e-6:
            return leg(side, thigh, shin, foot)
    raise ValueError(f"no stride key at phase {phase}")


def player_run():
    clip = Clip("Player_Run", "Run", 0.6, loop=True)
    for i in range(8):
        phase = i / 8
        # Each arm swings against the leg on its side; the sword arm swings less, the blade held
        # up in front.
        swing = math.cos(2 * math.pi * phase)  # +1: left leg forward, so right arm forward
        p = pose(run_leg("L", phase), run_leg("R", phase + 0.5),
                 spine=(16, -4 * swing, 0), chest=(6, -8 * swing, 0), head=(-20, 6 * swing, 0),
                 upperArmL=(-10 + 48 * swing, 0, -8), forearmL=(-85 + 10 * swing, 0, 0),
                 upperArmR=(-10 - 28 * swing, 0, 12), forearmR=(-80, 0, 0), handR=(10, 0, 0))
        # Lowest at the loading of each stride, highest in the flight between them.
        lift = {0: 0.0, 1: -0.02, 2: 0.0, 3: 0.05}[i % 4]
        clip.key(0.6 * phase, planted(p, lift))
    return clip


def held(clip, pose_a, pose_b):
    """A looping clip holding one pose with a slight sway: `pose_a` at the start and the end,
    `pose_b` halfway."""
    return clip.key(0, pose_a).key(clip.length / 2, pose_b)


def player_path_dash():
    # Dashing low along the path, the blade held forward at the hip, the free arm back.
    dash = pose(leg("L", -62, 88), leg("R", 32, 52),
                spine=(30, 0, 0), chest=(8, 6, 0), neck=(-6, 0, 0), head=(-30, -4, 0),
                upperArmR=(-78, 0, 14), forearmR=(-12, 0, 0), handR=(40, 0, 0),
                upperArmL=(24, 0, -14), forearmL=(-24, 0, 0))
    sway = pose(dash, leg("L", -56, 82), leg("R", 36, 58), upperArmL=(30, 0, -14), spine=(32, 0, 0))
    return held(Clip("Player_Path_Dash", "Path_Dash", 0.4, loop=True), planted(dash),
                planted(sway, 0.02))


def player_path_sweep():
    # After the sweeping cut: turned towards the sword arm, held out to the side, the blade level.
    sweep = pose(leg("L", -58, 80, spread=6), leg("R", 34, 50, spread=6),
                 spine=(26, 0, 0), chest=(6, 28, 0), neck=(-4, -10, 0), head=(-28, -16, 0),
                 upperArmR=(-10, 0, 78), forearmR=(-8, 0, 0), handR=(20, 0, 0),
                 upperArmL=(-64, 0, -10), forearmL=(-30, 0, 0))
    sway = pose(sweep, leg("L", -52, 76, spread=6), leg("R", 38, 56, spread=6), upperArmR=(-4, 0, 82),
                chest=(6, 32, 0))
    return held(Clip("Player_Path_Sweep", "Path_Sweep", 0.4, loop=True), planted(sweep),
                planted(sway, 0.02))


def player_path_raised():
    # Leaping on with the sword raised over the head in both hands, ready to come down.
    raised = pose(leg("L", -84, 112, foot=20), leg("R", -18, 96, foot=30),
                  spine=(16, 0, 0), chest=(4, 10, 0), head=(-18, 0, 0),
                  upperArmR=(-172, 0, -12), forearmR=(-46, 0, 0), handR=(-10, 0, 0),
                  upperArmL=(-168, 0, 22), forearmL=(-58, 0, 0))
    sway = pose(raised, leg("L", -78, 104, foot=20), leg("R", -24, 102, foot=30), upperArmR=(-176, 0, -12))
    return held(Clip("Player_Path_Raised", "Path_Raised", 0.4, loop=True), planted(raised, 0.1),
                planted(sway, 0.13))


# The poses the attacks start from and come back to: a low guard, sword forward.
READY = pose(leg("L", -40, 50, spread=4), leg("R", 18, 30, spread=4),
             spine=(14, 0, 0), chest=(4, 0, 0), head=(-14, 0, 0),
             upperArmR=(-50, 0, 8), forearmR=(-30, 0, 0), handR=(30, 0, 0),
             upperArmL=(-30, 0, -10), forearmL=(-50, 0, 0))

# Sword raised over the right shoulder, blade down the back.
OVER_SHOULDER = dict(upperArmR=(-178, 0, 14), forearmR=(-70, 0, 0), handR=(0, 0, 0))
# The blow of a downward stroke: arm forward and down, the blade level in front.
STRIKE_LOW = dict(upperArmR=(-62, 0, 0), forearmR=(-4, 0, 0), handR=(28, 0, 0))


def hit_time(length, wait_for_cut):
    """When the blow lands: where the game cuts the enemy, length / waitTimeForCut after the
    attack starts (see the file's doc string), or the clip's end when the cut comes after it."""
    return min(length, length / wait_for_cut)


def player_combo_first():
    # A diagonal stroke down from over the right shoulder, stepping in.
    length = 0.8
    hit = hit_time(length, 1.2)
    windup = pose(READY, OVER_SHOULDER, leg("L", -30, 36, spread=4), leg("R", 16, 34, spread=4),
                  spine=(4, 0, 0), chest=(-6, 30, 0), head=(-8, -24, 0),
                  upperArmL=(-150, 0, 30), forearmL=(-90, 0, 0))
    blow = pose(READY, STRIKE_LOW, leg("L", -62, 62, spread=6), leg("R", 34, 20, spread=6),
                spine=(26, 0, 0), chest=(8, -10, 0), head=(-26, 8, 0),
                upperArmL=(-50, 0, 20), forearmL=(-40, 0, 0))
    follow = pose(blow, spine=(32, 0, 0), chest=(10, -26, 0), upperArmR=(-18, 0, -24), forearmR=(-10, 0, 0),
                  handR=(36, 0, 0), upperArmL=(10, 0, -20))
    clip = Clip("Player_Attack_ComboFirst", "Attack_ComboFirst", length)
    clip.key(0, planted(READY)).key(0.42, planted(windup)).key(hit - 0.17, planted(windup))
    clip.key(hit, planted(blow)).key(length, planted(follow))
    return clip.event(hit, "Hit")


def player_combo_second():
    # A backhand sweep from the left hip out to the right, ending low and held: the cut comes
    # after the clip.
    length = 0.5
    hit = hit_time(length, 0.5)
    windup = pose(READY, leg("L", -34, 44, spread=4), leg("R", 20, 34, spread=4),
                  spine=(10, 0, 0), chest=(0, -42, 0), head=(-10, 30, 0),
                  upperArmR=(-95, -55, 0), forearmR=(-70, 0, 0), handR=(20, 0, 0),
                  upperArmL=(-20, 0, -30), forearmL=(-60, 0, 0))
    sweep = pose(READY, leg("L", -76, 86, spread=10), leg("R", 42, 18, spread=10),
                 spine=(24, 0, 0), chest=(6, 20, 0), head=(-24, -20, 0),
                 upperArmR=(-85, 30, 0), forearmR=(-4, 0, 0), handR=(80, 0, 0),
                 upperArmL=(-70, 0, -20), forearmL=(-20, 0, 0))
    settle = pose(sweep, chest=(8, 24, 0), upperArmR=(-80, 36, 0))
    clip = Clip("Player_Attack_ComboSecond", "Attack_ComboSecond", length)
    clip.key(0, planted(READY)).key(0.3, planted(windup)).key(0.43, planted(sweep))
    clip.key(length, planted(settle))
    return clip.event(hit, "Hit")


def player_combo_third():
    # A rising stroke from low behind up through the front, rising onto the toes.
    length = 0.7
    hit = hit_time(length, 1.2)
    windup = pose(READY, leg("L", -64, 96, spread=4), leg("R", 26, 72, spread=4),
                  spine=(30, 0, 0), chest=(10, 20, 0), head=(-34, -14, 0),
                  upperArmR=(-4, 0, 14), forearmR=(-6, 0, 0), handR=(-20, 0, 0),
                  upperArmL=(-40, 0, -10), forearmL=(-60, 0, 0))
    blow = pose(READY, leg("L", -34, 30, spread=4), leg("R", 20, 10, foot=20, spread=4),
                spine=(10, 0, 0), chest=(0, -6, 0), head=(-16, 4, 0),
                upperArmR=(-34, 0, 6), forearmR=(-4, 0, 0), handR=(2, 0, 0),
                upperArmL=(20, 0, -20), forearmL=(-40, 0, 0))
    follow = pose(blow, leg("L", -20, 10, foot=24, spread=4), leg("R", 10, 6, foot=36, spread=4),
                  spine=(-4, 0, 0), chest=(-8, -14, 0), head=(-4, 8, 0),
                  upperArmR=(-160, 0, 10), forearmR=(-20, 0, 0), handR=(-10, 0, 0),
                  upperArmL=(30, 0, -30))
    clip = Clip("Player_Attack_ComboThird", "Attack_ComboThird", length)
    clip.key(0, planted(READY)).key(0.36, planted(windup)).key(hit - 0.14, planted(windup))
    clip.key(hit, planted(blow)).key(length, planted(follow))
    return clip.event(hit, "Hit")


def player_from_top():
    # A leap with the sword raised in both hands, chopping down from above, landing in a crouch.
    length = 1.2
    hit = hit_time(length, 4.0)
    crouch = pose(READY, leg("L", -60, 100), leg("R", -20, 90), spine=(30, 0, 0), head=(-34, 0, 0),
                  upperArmR=(-40, 0, 10), forearmR=(-70, 0, 0), handR=(10, 0, 0), upperArmL=(30, 0, -10))
    rise = pose(leg("L", -76, 110, foot=30), leg("R", -40, 100, foot=30),
                spine=(0, 0, 0), chest=(-10, 0, 0), head=(-6, 0, 0), **OVER_SHOULDER,
                upperArmL=(-176, 0, 24), forearmL=(-70, 0, 0))
    chop = pose(leg("L", -84, 104, foot=20), leg("R", -50, 110, foot=20),
                spine=(34, 0, 0), chest=(10, 0, 0), head=(-36, 0, 0),
                upperArmR=(-70, 0, -4), forearmR=(-2, 0, 0), handR=(48, 0, 0),
                upperArmL=(-70, 0, 24), forearmL=(-20, 0, 0))
    fall = pose(chop, leg("L", -60, 70), leg("R", -30, 60), spine=(40, 0, 0),
                upperArmR=(-50, 0, 10), handR=(20, 0, 0), upperArmL=(-20, 0, 10))
    land = pose(READY, leg("L", -70, 110), leg("R", 10, 100), spine=(34, 0, 0), chest=(8, 0, 0),
                head=(-36, 0, 0), upperArmR=(-66, 0, 12), forearmR=(-6, 0, 0), handR=(16, 0, 0),
                upperArmL=(20, 0, -20))
    clip = Clip("Player_Attack_FromTop", "Attack_FromTop", length)
    clip.key(0, planted(crouch)).key(0.18, planted(rise, 0.42)).key(hit, planted(chop, 0.3))
    clip.key(0.5, planted(fall, 0.12)).key(0.64, planted(land)).key(length, planted(READY))
    return clip.event(hit, "Hit")


def player_single_first():
    # A jump with a whole turn, the sword held out level, cutting as the turn comes round.
    length = 0.9
    hit = hit_time(length, 1.2)
    crouch = pose(READY, leg("L", -56, 96), leg("R", -10, 80), spine=(26, 0, 0),
                  upperArmR=(-20, 0, 40), forearmR=(-30, 0, 0), upperArmL=(-20, 0, -40))
    spin_arms = dict(upperArmR=(-20, 0, 86), forearmR=(-4, 0, 0), handR=(10, 0, 0),
                     upperArmL=(-40, 0, -70), forearmL=(-20, 0, 0))
    tuck = pose(leg("L", -80, 120, foot=30), leg("R", -50, 110, foot=30), spine=(10, 0, 0), head=(-10, 0, 0),
                **spin_arms)
    clip = Clip("Player_Attack_SingleFirst", "Attack_SingleFirst", length)
    clip.key(0, planted(READY)).key(0.2, planted(crouch))
    clip.key(0.36, planted(pose(tuck, hips=(0, 90, 0)), 0.36))
    clip.key(0.52, planted(pose(tuck, hips=(0, 190, 0)), 0.46))
    clip.key(0.66, planted(pose(tuck, hips=(0, 280, 0)), 0.34))
    blow = pose(READY, STRIKE_LOW, leg("L", -60, 70), leg("R", -10, 60), spine=(24, 0, 0),
                chest=(6, -20, 0), head=(-24, 10, 0), upperArmR=(-50, 0, 30), hips=(0, 350, 0),
                upperArmL=(-30, 0, -40))
    clip.key(hit, planted(blow, 0.12))
    follow = pose(READY, leg("L", -66, 104), leg("R", 20, 96), spine=(32, 0, 0), chest=(8, -30, 0),
                  head=(-34, 20, 0), upperArmR=(-50, 0, -20), forearmR=(-10, 0, 0), handR=(6, 0, 0),
                  hips=(0, 360, 0))
    clip.key(length, planted(follow))
    return clip.event(hit, "Hit")


def player_single_second():
    # Two quick strokes: down from the right shoulder, then back up and across.
    length = 0.7
    hit = hit_time(length, 1.2)
    windup = pose(READY, OVER_SHOULDER, chest=(-4, 26, 0), spine=(8, 0, 0), head=(-10, -20, 0))
    first = pose(READY, STRIKE_LOW, leg("L", -54, 56, spread=4), leg("R", 26, 24, spread=4),
                 spine=(24, 0, 0), chest=(8, -14, 0), head=(-24, 10, 0))
    low = pose(first, spine=(30, 0, 0), chest=(10, -34, 0), upperArmR=(-10, 0, -40), forearmR=(-30, 0, 0),
               handR=(30, 0, 0))
    second = pose(first, leg("L", -60, 64, spread=4), leg("R", 30, 20, spread=4), chest=(6, 20, 0),
                  upperArmR=(-96, 0, 40), forearmR=(-4, 0, 0), handR=(60, 0, 0), head=(-20, -14, 0))
    follow = pose(second, chest=(0, 36, 0), spine=(18, 0, 0), upperArmR=(-150, 0, 50), forearmR=(-20, 0, 0),
                  handR=(20, 0, 0))
    clip = Clip("Player_Attack_SingleSecond", "Attack_SingleSecond", length)
    clip.key(0, planted(READY)).key(0.14, planted(windup)).key(0.27, planted(first))
    clip.key(0.4, planted(low)).key(hit, planted(second)).key(length, planted(follow))
    return clip.event(hit, "Hit")


def player_single_third():
    # A drawing cut: crouched with the hands at the left hip, then a long lunge as the blade
    # whips out across to the right.
    length = 1.0
    hit = hit_time(length, 1.8)
    draw = pose(READY, leg("L", -50, 80, spread=6), leg("R", 24, 70, spread=6),
                spine=(24, 0, 0), chest=(4, -40, 0), neck=(0, 10, 0), head=(-26, 24, 0),
                upperArmR=(-30, 0, -44), forearmR=(-96, 0, 0), handR=(20, 150, 0),
                upperArmL=(-20, 0, 10), forearmL=(-80, 0, 0))
    lunge = pose(leg("L", -84, 88, spread=8), leg("R", 50, 6, spread=8), pos=(0, 0, 0.34),
                 spine=(20, 0, 0), chest=(6, 26, 0), head=(-22, -22, 0),
                 upperArmR=(-90, 0, 36), forearmR=(-2, 0, 0), handR=(70, 0, 0),
                 upperArmL=(36, 0, -30), forearmL=(-10, 0, 0))
    follow = pose(lunge, chest=(8, 20, 0), upperArmR=(-70, 36, 0), forearmR=(-6, 0, 0), handR=(50, 0, 0),
                  upperArmL=(44, 0, -36), pos=(0, 0, 0.38))
    clip = Clip("Player_Attack_SingleThird", "Attack_SingleThird", length)
    clip.key(0, planted(READY)).key(0.3, planted(draw)).key(hit - 0.13, planted(draw))
    clip.key(hit, planted(lunge)).key(0.72, planted(follow))
    clip.key(length, planted(pose(follow, pos=(0, 0, 0.3))))
    return clip.event(hit, "Hit")


def player_salto():
    # A forward somersault, tucked, landing on bent legs ready to run on.
    crouch = pose(leg("L", -56, 90), leg("R", -40, 84), spine=(34, 0, 0), head=(-30, 0, 0),
                  upperArmR=(-30, 0, 10), forearmR=(-60, 0, 0), handR=(10, 0, 0),
                  upperArmL=(40, 0, -10), forearmL=(-20, 0, 0))
    takeoff = pose(leg("L", -20, 20, foot=40), leg("R", -10, 16, foot=40), spine=(10, 0, 0), head=(-10, 0, 0),
                   upperArmR=(-160, 0, 14), forearmR=(-20, 0, 0), upperArmL=(-160, 0, -14),
                   forearmL=(-20, 0, 0), hips=(20, 0, 0))
    tuck = pose(leg("L", -124, 136, foot=20), leg("R", -118, 138, foot=20), spine=(36, 0, 0),
                chest=(10, 0, 0),
                head=(10, 0, 0), upperArmR=(-70, 0, 10), forearmR=(-80, 0, 0), handR=(30, 0, 0),
                upperArmL=(-70, 0, -10), forearmL=(-80, 0, 0))
    opening = pose(leg("L", -70, 80), leg("R", -50, 70), spine=(24, 0, 0), head=(-20, 0, 0),
                   upperArmR=(-60, 0, 30), forearmR=(-30, 0, 0),
                   upperArmL=(-60, 0, -30), forearmL=(-30, 0, 0),
                   hips=(340, 0, 0))
    land = pose(crouch, leg("L", -60, 96), leg("R", -30, 90), spine=(30, 0, 0),
                upperArmR=(-40, 0, 20), upperArmL=(-40, 0, -20), hips=(360, 0, 0))
    ready = pose(land, run_leg("L", 0.875), run_leg("R", 0.375), spine=(18, 0, 0), head=(-20, 0, 0),
                 upperArmR=(-10, 0, 12), forearmR=(-80, 0, 0), handR=(10, 0, 0))
    clip = Clip("Player_Salto", "Salto", 0.8)
    clip.key(0, planted(crouch)).key(0.1, planted(takeoff, 0.16))
    clip.key(0.22, pose(tuck, hips=(100, 0, 0), pos=(0, 0.62, 0.05)))
    clip.key(0.34, pose(tuck, hips=(200, 0, 0), pos=(0, 0.72, 0.08)))
    clip.key(0.46, pose(tuck, hips=(290, 0, 0), pos=(0, 0.56, 0.08)))
    clip.key(0.58, planted(opening, 0.14)).key(0.68, planted(land)).key(0.8, planted(ready))
    return clip


def player_death():
    # Struck: thrown back, the knees give, a fall onto the back, a small bounce, still.
    stand = planted(pose(READY))
    struck = pose(leg("L", -20, 24), leg("R", 10, 20),
                  spine=(-14, 0, 0), chest=(-12, 10, 0), head=(-24, 0, 0),
                  upperArmR=(-70, 0, 30), forearmR=(-30, 0, 0), handR=(20, 0, 0),
                  upperArmL=(-60, 0, -30), forearmL=(-30, 0, 0))
    buckle = pose(struck, leg("L", -40, 70), leg("R", -20, 60),
                  hips=(-14, 0, 0), spine=(6, 0, 0), head=(-10, 0, 0))
    falling = pose(leg("L", -50, 60), leg("R", -30, 50), hips=(-50, 0, 0), spine=(-4, 0, 0), head=(10, 0, 0),
                   upperArmR=(-150, 0, 40), forearmR=(-20, 0, 0),
                   upperArmL=(-150, 0, -40), forearmL=(-20, 0, 0),
                   pos=(0, -0.4, -0.2))
    down = pose(leg("L", -40, 56, foot=20), leg("R", -16, 30, foot=20), hips=(-88, 0, 0), spine=(-4, 0, 0),
                head=(16, 0, 0), upperArmR=(-10, 0, 85), forearmR=(-20, 0, 0), handR=(0, 90, 0),
                upperArmL=(-20, 0, -80), forearmL=(-10, 0, 0), pos=(0, -0.78, -0.3))
    bounce = pose(down, hips=(-80, 0, 0), head=(6, 0, 0), pos=(0, -0.72, -0.3))
    still = pose(down, leg("L", -34, 52, foot=24), leg("R", -10, 24, foot=20), head=(10, 30, 0))
    clip = Clip("Player_Death", "Death", 1.0)
    clip.key(0, stand).key(0.1, planted(struck)).key(0.26, planted(buckle)).key(0.46, falling)
    clip.key(0.64, down).key(0.74, bounce).key(1.0, still)
    return clip


# --- the enemies and the hostage (they face the player: left in the level) -------------------------

ENEMY_STAND = pose(leg("L", -6, 6, spread=3), leg("R", 4, 5, spread=3),
                   spine=(3, 0, 0), upperArmR=(-8, 0, 8), forearmR=(-24, 0, 0),
                   upperArmL=(-8, 0, -8), forearmL=(-24, 0, 0))
# A fighting guard: knees bent, left foot forward, fists up.
ENEMY_GUARD = pose(leg("L", -30, 34, spread=6), leg("R", 18, 30, spread=6),
                   spine=(12, 0, 0), chest=(0, 14, 0), head=(-12, -10, 0),
                   upperArmR=(-46, 0, 14), forearmR=(-110, 0, 0), handR=(10, 0, 0),
                   upperArmL=(-60, 0, -12), forearmL=(-96, 0, 0))


def enemy_idle():
    # Standing easy: breathing, the weight shifting from foot to foot, a look round.
    clip = Clip("Enemy_Idle", "Idle", 2.0, loop=True)
    clip.key(0, planted(ENEMY_STAND))
    clip.key(0.5, planted(pose(ENEMY_STAND, leg("L", -10, 12, spread=3), spine=(5, 0, 4), chest=(-3, 0, 0),
                               head=(4, 24, 0), upperArmR=(-12, 0, 12), upperArmL=(-14, 0, -12),
                               pos=(-0.03, 0, 0)), 0.01))
    clip.key(1.0, planted(pose(ENEMY_STAND, spine=(5, 0, 0), head=(10, 0, 0))))
    clip.key(1.5, planted(pose(ENEMY_STAND, leg("R", -8, 12, spread=3), spine=(5, 0, -4), chest=(-3, 0, 0),
                               head=(2, -24, 0), upperArmR=(-14, 0, 12), upperArmL=(-12, 0, -12),
                               pos=(0.03, 0, 0)), 0.01))
    return clip


def enemy_stance():
    # The guard, bouncing on the knees twice per loop, the fists bobbing.
    clip = Clip("Enemy_Stance", "Stance", 1.5, loop=True)
    low = pose(ENEMY_GUARD, leg("L", -36, 44, spread=6), leg("R", 22, 40, spread=6),
               upperArmR=(-50, 0, 14), upperArmL=(-64, 0, -12))
    clip.key(0, planted(ENEMY_GUARD)).key(0.375, planted(low)).key(0.75, planted(ENEMY_GUARD))
    clip.key(1.125, planted(pose(low, head=(-14, -6, 0))))
    return clip


def enemy_aim_pose():
    """Turned side on, the throwing arm drawn back behind the head with the shuriken, the other
    arm pointing at the target."""
    return pose(leg("L", -28, 18, spread=8), leg("R", 22, 30, spread=8),
                spine=(-4, 0, 0), chest=(-4, 34, 0), neck=(0, -14, 0), head=(-4, -20, 0),
                upperArmR=(-160, 0, 34), forearmR=(-104, 0, 0), handR=(20, 0, 0),
                upperArmL=(-86, -30, 0), forearmL=(-8, 0, 0))


def enemy_aim(file, name, turn):
    # Holding the aim, the drawn arm cocking a little further and back; `turn` faces the other
    # way round (the target behind).
    aim = pose(enemy_aim_pose(), hips=(0, turn, 0))
    cocked = pose(aim, chest=(-6, 38, 0), upperArmR=(-166, 0, 36), forearmR=(-110, 0, 0),
                  upperArmL=(-88, -32, 0))
    clip = Clip(file, name, 1.0, loop=True)
    return clip.key(0, planted(aim)).key(0.5, planted(cocked))


def enemy_throw():
    # Starts at the release, the throwing hand out in front at head height where the shuriken
    # leaves it; the arm follows through down across the body, then the guard again.
    release = pose(leg("L", -40, 30, spread=8), leg("R", 28, 20, spread=8),
                   spine=(10, 0, 0), chest=(0, -22, 0), neck=(0, 10, 0), head=(-10, 10, 0),
                   upperArmR=(-102, 0, -10), forearmR=(-60, 0, 0), handR=(20, 0, 0),
                   upperArmL=(-30, 30, -10), forearmL=(-60, 0, 0))
    follow = pose(release, leg("L", -50, 46, spread=8), leg("R", 34, 30, foot=30, spread=8),
                  spine=(30, 0, 0), chest=(6, -30, 0), head=(-26, 14, 0),
                  upperArmR=(-30, 0, -30), forearmR=(-10, 0, 0), handR=(10, 0, 0),
                  upperArmL=(20, 20, -20), forearmL=(-70, 0, 0))
    clip = Clip("Enemy_Throw", "Throw", 0.5)
    clip.key(0, planted(release)).key(0.12, planted(follow)).key(0.22, planted(follow))
    clip.key(0.5, planted(ENEMY_GUARD))
    return clip.event(0, "Release")


def enemy_attack():
    # A leaping blow at the player: crouch, jump forward with the arm raised, chop down, land.
    crouch = pose(ENEMY_GUARD, leg("L", -50, 90, spread=6), leg("R", -4, 80, spread=6), spine=(26, 0, 0),
                  upperArmR=(-150, 0, 20), forearmR=(-60, 0, 0))
    leap = pose(leg("L", -70, 90, foot=20), leg("R", 20, 80, foot=30), spine=(0, 0, 0), chest=(-8, 20, 0),
                head=(-4, -10, 0), upperArmR=(-176, 0, 10), forearmR=(-50, 0, 0),
                upperArmL=(-70, 0, -20), forearmL=(-40, 0, 0), pos=(0, 0, 0.12))
    chop = pose(leg("L", -60, 60), leg("R", 24, 40, foot=20), spine=(30, 0, 0), chest=(8, -20, 0),
                head=(-24, 10, 0), upperArmR=(-40, 0, -10), forearmR=(-10, 0, 0),
                upperArmL=(20, 0, -20), forearmL=(-40, 0, 0), pos=(0, 0, 0.2))
    clip = Clip("Enemy_Attack_2", "Attack_2", 0.6)
    clip.key(0, planted(ENEMY_GUARD)).key(0.14, planted(crouch)).key(0.32, planted(leap, 0.3))
    clip.key(0.46, planted(chop, 0.08)).key(0.6, planted(pose(chop, pos=(0, 0, 0.16))))
    return clip


# Kneeling, the hands tied behind the back.
KNEEL = pose(leg("L", -4, 96, foot=88, spread=4), leg("R", -4, 96, foot=88, spread=4),
             spine=(8, 0, 0), head=(10, 0, 0),
             upperArmL=(34, 0, 12), forearmL=(-70, -40, 0), upperArmR=(34, 0, -12), forearmR=(-70, 40, 0),
             pos=(0, -0.42, 0))


def hostage_tied():
    # Struggling against the rope: pulling one way, then the other, head down between.
    pull_left = pose(KNEEL, spine=(4, -18, 6), chest=(-4, -12, 0), head=(-6, -36, 0),
                     upperArmL=(46, 0, 10), upperArmR=(42, 0, -16), pos=(0, -0.4, 0))
    pull_right = pose(KNEEL, spine=(4, 18, -6), chest=(-4, 12, 0), head=(-6, 36, 0),
                      upperArmL=(42, 0, 16), upperArmR=(46, 0, -10), pos=(0, -0.4, 0))
    slump = pose(KNEEL, spine=(16, 0, 0), chest=(6, 0, 0), head=(24, 0, 0), pos=(0, -0.43, 0))
    clip = Clip("Hostage_Tied", "Tied", 2.0, loop=True)
    clip.key(0, KNEEL).key(0.3, pull_left).key(0.55, KNEEL).key(0.85, pull_right).key(1.15, KNEEL)
    clip.key(1.6, slump)
    return clip


def hostage_free():
    # Freed: jumping for joy with both arms up, waving.
    arms_up = dict(upperArmL=(-160, 0, -26), forearmL=(-16, 0, 0),
                   upperArmR=(-160, 0, 26), forearmR=(-16, 0, 0),
                   head=(-14, 0, 0))
    crouch = pose(leg("L", -44, 70, spread=4), leg("R", -36, 66, spread=4), spine=(16, 0, 0), **arms_up)
    push = pose(leg("L", -6, 8, foot=30, spread=4), leg("R", -4, 6, foot=30, spread=4), spine=(-4, 0, 0),
                **arms_up)
    air = pose(leg("L", -24, 40, foot=30, spread=6), leg("R", -16, 36, foot=30, spread=6), spine=(-6, 0, 0),
               **dict(arms_up, upperArmL=(-170, 0, -40), upperArmR=(-170, 0, 40), head=(-20, 0, 0)))
    clip = Clip("Hostage_Free", "Free", 1.0, loop=True)
    clip.key(0, planted(crouch)).key(0.16, planted(push)).key(0.3, planted(air, 0.22))
    clip.key(0.46, planted(pose(air, upperArmL=(-162, 0, -18), upperArmR=(-162, 0, 18)), 0.26))
    clip.key(0.62, planted(push, 0.02)).key(0.78, planted(pose(crouch, spine=(20, 0, 0))))
    return clip


def hostage_death():
    # Struck while kneeling: a jolt back, then a fall forward onto the face, still tied.
    jolt = pose(KNEEL, spine=(-16, 0, 0), chest=(-8, 0, 0), head=(-30, 0, 0), pos=(0, -0.42, 0))
    # The knees stay where they kneel: the thighs tip forward over them as the body goes down.
    tipping = pose(KNEEL, leg("L", -4, 58, foot=90, spread=4), leg("R", -4, 58, foot=90, spread=4),
                   hips=(36, 0, 0), spine=(14, 0, 0), head=(-10, 0, 0), pos=(0, -0.47, 0.23))
    down = pose(KNEEL, leg("L", -6, 10, foot=90, spread=6), leg("R", -4, 16, foot=86, spread=6),
                hips=(86, 0, 0), spine=(2, 0, 0), head=(-20, 60, 0), pos=(0, -0.79, 0.44))
    clip = Clip("Hostage_Death", "Death", 0.8)
    clip.key(0, KNEEL).key(0.12, jolt).key(0.36, tipping).key(0.56, down)
    clip.key(0.64, pose(down, spine=(-8, 0, 0), head=(-30, 60, 0), pos=(0, -0.77, 0.44))).key(0.8, down)
    return clip


# --- the bosses (they face the player as the enemies do) ---------------------------------------------

def flip(file, name, length, crouch, tuck, land):
    """A somersault over `length` seconds: down into `crouch`, one turn tucked in the air
    (the hips rising and falling), down into `land`."""
    clip = Clip(file, name, length)
    clip.key(0, planted(crouch))
    for i, (turn, rise) in enumerate([(70, 0.5), (160, 0.8), (250, 0.8), (320, 0.5)]):
        clip.key(length * (0.18 + 0.14 * i), pose(tuck, hips=(turn, 0, 0), pos=(0, rise, 0.05)))
    clip.key(length * 0.82, planted(pose(land, hips=(360, 0, 0))))
    clip.key(length, planted(pose(land, hips=(360, 0, 0), spine=(12, 0, 0))))
    return clip


def recoil(file, name, length, stand, struck):
    """Struck: thrown back into `struck` at once, then standing again."""
    clip = Clip(file, name, length)
    return clip.key(0, planted(stand)).key(length * 0.2, planted(struck)).key(length, planted(stand))


def fall(file, name, length, stand, struck, down):
    """The last blow: struck, the knees give, down on the ground and still."""
    kneel = pose(struck, leg("L", -70, 110, foot=30), leg("R", -10, 110, foot=60), spine=(30, 0, 0),
                 head=(-10, 0, 0))
    clip = Clip(file, name, length)
    clip.key(0, planted(stand)).key(length * 0.12, planted(struck)).key(length * 0.4, planted(kneel))
    return clip.key(length * 0.75, down).key(length, pose(down, head=(10, 24, 0)))


# The Sensei: an old master, upright, hands clasped behind the back until it fights.
SENSEI_STAND = pose(leg("L", -8, 10, spread=4), leg("R", 6, 8, spread=4),
                    spine=(10, 0, 0), chest=(6, 0, 0), head=(-14, 0, 0),
                    upperArmR=(30, 0, 10), forearmR=(-80, -30, 0), upperArmL=(30, 0, -10), forearmL=(-80, 30, 0))
SENSEI_GUARD = pose(leg("L", -34, 40, spread=6), leg("R", 20, 30, spread=6), spine=(14, 0, 0), head=(-16, 0, 0),
                    upperArmR=(-70, 0, 10), forearmR=(-40, 0, 0), handR=(-30, 0, 0),
                    upperArmL=(-40, 0, -10), forearmL=(-90, 0, 0))
SENSEI_STRUCK = pose(leg("L", -14, 24), leg("R", 12, 20), spine=(-16, 0, 0), chest=(-10, 0, 0), head=(-26, 0, 0),
                     upperArmR=(-60, 0, 40), forearmR=(-30, 0, 0), upperArmL=(-50, 0, -40), forearmL=(-30, 0, 0))
SENSEI_DOWN = pose(leg("L", -30, 40, foot=20), leg("R", -10, 20, foot=20), hips=(-88, 0, 0), spine=(-4, 0, 0),
                   head=(16, 0, 0), upperArmR=(-10, 0, 80), forearmR=(-20, 0, 0),
                   upperArmL=(-20, 0, -80), forearmL=(-10, 0, 0), pos=(0, -0.78, -0.3))


def sensei_idle():
    clip = Clip("Sensei_Idle", "Idle", 3.0, loop=True)
    return clip.key(0, planted(SENSEI_STAND)).key(1.5, planted(pose(SENSEI_STAND, spine=(7, 0, 0), head=(-8, 8, 0))))


def sensei_run():
    # Running low with the striking hand held ready in front.
    clip = Clip("Sensei_Run", "Run", 0.6, loop=True)
    for i in range(8):
        phase = i / 8
        swing = math.cos(2 * math.pi * phase)
        p = pose(run_leg("L", phase), run_leg("R", phase + 0.5), spine=(22, -4 * swing, 0), head=(-24, 0, 0),
                 upperArmR=(-60, 0, 10), forearmR=(-50, 0, 0), handR=(-30, 0, 0),
                 upperArmL=(-10 + 40 * swing, 0, -8), forearmL=(-80, 0, 0))
        clip.key(0.6 * phase, planted(p, {0: 0.0, 1: -0.02, 2: 0.0, 3: 0.05}[i % 4]))
    return clip


def sensei_salto():
    tuck = pose(leg("L", -120, 130, foot=20), leg("R", -116, 134, foot=20), spine=(36, 0, 0), head=(10, 0, 0),
                upperArmR=(-60, 0, 10), forearmR=(-90, 0, 0), upperArmL=(-60, 0, -10), forearmL=(-90, 0, 0))
    crouch = pose(SENSEI_GUARD, leg("L", -56, 90), leg("R", -40, 84), spine=(30, 0, 0))
    return flip("Sensei_Salto", "Salto", 1.0, crouch, tuck, pose(crouch, spine=(24, 0, 0)))


def sensei_attack():
    # A step in and an open-palm strike straight from the shoulder.
    strike = pose(leg("L", -50, 40, spread=6), leg("R", 30, 20, spread=6), spine=(20, 0, 0), chest=(0, -24, 0),
                  head=(-20, 20, 0), upperArmR=(-90, 0, 0), forearmR=(-4, 0, 0), handR=(-60, 0, 0),
                  upperArmL=(30, 0, -20), forearmL=(-90, 0, 0))
    clip = Clip("Sensei_Attack", "Attack", 0.6)
    clip.key(0, planted(SENSEI_GUARD)).key(0.18, planted(pose(SENSEI_GUARD, chest=(0, 30, 0), upperArmR=(-40, 0, 30))))
    return clip.key(0.3, planted(strike)).key(0.45, planted(strike)).key(0.6, planted(SENSEI_GUARD))


def sensei_getting_hit():
    return recoil("Sensei_GettingHit", "GettingHit", 0.5, SENSEI_GUARD, SENSEI_STRUCK)


def sensei_dying():
    return fall("Sensei_Dying", "Dying", 1.2, SENSEI_GUARD, SENSEI_STRUCK, SENSEI_DOWN)


# The angry ninja: crouched low, a sai in each hand held point forward.
NINJA_GUARD = pose(leg("L", -50, 70, spread=8), leg("R", 26, 50, spread=8), spine=(24, 0, 0), head=(-26, 0, 0),
                   upperArmR=(-70, 0, 20), forearmR=(-50, 0, 0), handR=(-20, 0, 0),
                   upperArmL=(-80, 0, -20), forearmL=(-40, 0, 0), handL=(-20, 0, 0))
NINJA_STRUCK = pose(SENSEI_STRUCK, upperArmR=(-70, 0, 50), upperArmL=(-70, 0, -50))


def angry_ninja_idle():
    clip = Clip("AngryNinja_Idle", "Idle", 1.2, loop=True)
    low = pose(NINJA_GUARD, leg("L", -56, 80, spread=8), leg("R", 30, 58, spread=8), spine=(28, 0, 0))
    return clip.key(0, planted(NINJA_GUARD)).key(0.6, planted(low))


def angry_ninja_throw():
    # The arm flung forward from behind the head, the sai leaving the hand.
    wind = pose(NINJA_GUARD, chest=(0, 40, 0), upperArmR=(-170, 0, 30), forearmR=(-100, 0, 0))
    release = pose(NINJA_GUARD, leg("L", -56, 50, spread=8), spine=(30, 0, 0), chest=(0, -30, 0),
                   upperArmR=(-100, 0, -10), forearmR=(-10, 0, 0))
    clip = Clip("AngryNinja_Throw", "Throw", 0.6)
    clip.key(0, planted(NINJA_GUARD)).key(0.25, planted(wind)).key(0.4, planted(release))
    return clip.key(0.6, planted(NINJA_GUARD))


def angry_ninja_strike():
    # Both sais thrust forward in a lunge.
    lunge = pose(leg("L", -80, 60, spread=6), leg("R", 40, 20, spread=6), spine=(34, 0, 0), head=(-30, 0, 0),
                 upperArmR=(-95, 0, 6), forearmR=(-4, 0, 0), upperArmL=(-95, 0, -6), forearmL=(-4, 0, 0),
                 pos=(0, 0, 0.3))
    clip = Clip("AngryNinja_Strike", "Strike", 0.7)
    clip.key(0, planted(NINJA_GUARD)).key(0.3, planted(pose(NINJA_GUARD, upperArmR=(-40, 0, 30), upperArmL=(-40, 0, -30))))
    return clip.key(0.45, planted(lunge)).key(0.55, planted(lunge)).key(0.7, planted(NINJA_GUARD))


def angry_ninja_jump():
    tuck = pose(leg("L", -124, 136, foot=20), leg("R", -118, 138, foot=20), spine=(40, 0, 0), head=(10, 0, 0),
                upperArmR=(-50, 0, 20), forearmR=(-60, 0, 0), upperArmL=(-50, 0, -20), forearmL=(-60, 0, 0))
    return flip("AngryNinja_Jump", "Jump", 1.0, NINJA_GUARD, tuck, NINJA_GUARD)


def angry_ninja_hited():
    return recoil("AngryNinja_Hited", "Hited", 0.5, NINJA_GUARD, NINJA_STRUCK)


def angry_ninja_death():
    return fall("AngryNinja_Death", "Death", 1.2, NINJA_GUARD, NINJA_STRUCK, SENSEI_DOWN)


# The winter samurai: a wide, heavy stance, the great sword upright in both hands.
SAMURAI_GUARD = pose(leg("L", -30, 36, spread=12), leg("R", 22, 30, spread=12), spine=(6, 0, 0), head=(-8, 0, 0),
                     upperArmR=(-40, 0, 14), forearmR=(-70, 0, 0), handR=(-40, 0, 0),
                     upperArmL=(-44, 0, -26), forearmL=(-70, 0, 0))
SAMURAI_STRUCK = pose(SAMURAI_GUARD, spine=(-12, 0, 0), head=(-20, 0, 0), upperArmL=(-30, 0, -50))
SAMURAI_DOWN = pose(leg("L", -90, 120, foot=40, spread=10), leg("R", -20, 130, foot=70, spread=10),
                    spine=(50, 0, 0), head=(30, 0, 0), upperArmR=(-20, 0, 30), forearmR=(-20, 0, 0),
                    upperArmL=(-10, 0, -30), forearmL=(-20, 0, 0), pos=(0, -0.5, 0.2))


def winter_boss_idle():
    clip = Clip("WinterBoss_Idle", "Idle", 2.4, loop=True)
    return clip.key(0, planted(SAMURAI_GUARD)).key(1.2, planted(pose(SAMURAI_GUARD, spine=(3, 0, 0), head=(-4, 0, 0))))


def winter_throw(file, name, arm_x):
    # The free hand flicks a shuriken; `arm_x` is where the arm points when it lets go.
    wind = pose(SAMURAI_GUARD, chest=(0, 30, 0), upperArmL=(-150, 0, -40), forearmL=(-90, 0, 0))
    release = pose(SAMURAI_GUARD, chest=(0, -20, 0), upperArmL=(arm_x, 0, -10), forearmL=(-6, 0, 0))
    clip = Clip(file, name, 0.7)
    clip.key(0, planted(SAMURAI_GUARD)).key(0.2, planted(wind)).key(0.35, planted(release))
    return clip.key(0.7, planted(SAMURAI_GUARD))


def winter_boss_sword_attack():
    # The great sword raised over the head, then brought down in one heavy cut.
    raised = pose(SAMURAI_GUARD, spine=(-6, 0, 0), upperArmR=(-170, 0, 10), forearmR=(-40, 0, 0), handR=(-20, 0, 0),
                  upperArmL=(-170, 0, -10), forearmL=(-40, 0, 0))
    cut = pose(leg("L", -60, 50, spread=12), leg("R", 30, 30, spread=12), spine=(40, 0, 0), head=(-30, 0, 0),
               upperArmR=(-60, 0, 4), forearmR=(-4, 0, 0), handR=(30, 0, 0),
               upperArmL=(-60, 0, -4), forearmL=(-4, 0, 0))
    clip = Clip("WinterBoss_SwordAttack", "SwordAttack", 0.9)
    clip.key(0, planted(SAMURAI_GUARD)).key(0.35, planted(raised)).key(0.5, planted(cut))
    return clip.key(0.7, planted(cut)).key(0.9, planted(SAMURAI_GUARD))


def winter_boss_get_hit():
    return recoil("WinterBoss_GetHit", "GetHit", 0.5, SAMURAI_GUARD, SAMURAI_STRUCK)


def winter_boss_death():
    return fall("WinterBoss_Death", "Death", 1.4, SAMURAI_GUARD, SAMURAI_STRUCK, SAMURAI_DOWN)


CLIPS = [player_idle, player_run, player_path_dash, player_path_sweep, player_path_raised,
         player_combo_first, player_combo_second, player_combo_third, player_from_top,
         player_single_first, player_single_second, player_single_third, player_salto, player_death,
         enemy_idle, enemy_stance, lambda: enemy_aim("Enemy_Aim", "Aim", 0),
         lambda: enemy_aim("Enemy_AimBack", "AimBack", 180), enemy_throw, enemy_attack,
         hostage_tied, hostage_free, hostage_death,
         sensei_idle, sensei_run, sensei_salto, sensei_attack, sensei_getting_hit, sensei_dying,
         angry_ninja_idle, angry_ninja_throw, angry_ninja_strike, angry_ninja_jump, angry_ninja_hited,
         angry_ninja_death, winter_boss_idle, lambda: winter_throw("WinterBoss_Throw", "Throw", -90),
         lambda: winter_throw("WinterBoss_ThrowUp", "ThrowUp", -140), winter_boss_sword_attack,
         winter_boss_get_hit, winter_boss_death]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write into")
    parser.add_argument("--only", nargs="*", help="file names (without .clip.json) to write")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for make in CLIPS:
        clip = make()
        if args.only and clip.file not in args.only:
            continue
        print(clip.write(args.out))


if __name__ == "__main__":
    main()
