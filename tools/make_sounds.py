#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into assets/Sounds/ as WAV files.

    tools/make_sounds.py              writes every clip into assets/Sounds/
    tools/make_sounds.py --out DIR    writes them into DIR instead

Every clip is 16-bit mono PCM at 22050 Hz. The noise of each clip comes from its own seeded
generator, so a run writes the same bytes every time and the committed files can be made again.
Only the standard library is used.

Building blocks: filtered noise swept in frequency (swooshes of blades and throws), sums of
inharmonic partials with exponential decay (metal, bells, the gong), sines falling in pitch
(thuds and drums), plucked strings (the melodic parts of the two loops).
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


# --- shaping ----------------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(dest, src, at_seconds=0.0, gain=1.0, wrap=False):
    """Adds src into dest from at_seconds on; with wrap, what runs past the end starts over at 0
    (so a loop's last notes ring into its first bar, as they do when the loop repeats)."""
    start = int(at_seconds * RATE)
    n = len(dest)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dest[j] += v * gain
    return dest


def normalise(samples, peak):
    top = max((abs(v) for v in samples), default=0.0)
    if top == 0:
        return samples
    k = peak / top
    return [v * k for v in samples]


def edge_fades(samples, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so a clip never starts or stops with a click."""
    n = len(samples)
    a = max(1, int(fade_in * RATE))
    b = max(1, int(fade_out * RATE))
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(b, n)):
        samples[n - 1 - i] *= i / b
    return samples


def envelope(n, attack, decay_rate):
    """Linear rise over `attack` seconds, then exp(-decay_rate * t)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-decay_rate * (i - a) / RATE))
    return out


# --- sources ----------------------------------------------------------------------------------

def swept_noise(seconds, f_from, f_peak, f_to, q, rng, peak_at=0.4):
    """White noise through a band-pass filter whose centre rises from f_from to f_peak and falls
    to f_to, under a swell that peaks at `peak_at` of the length: the rush of air past a blade."""
    n = int(seconds * RATE)
    low = band = 0.0
    out = []
    for i in range(n):
        t = i / n
        if t < peak_at:
            u = t / peak_at
            fc = f_from * (f_peak / f_from) ** u
            amp = u * u
        else:
            u = (t - peak_at) / (1 - peak_at)
            fc = f_peak * (f_to / f_peak) ** u
            amp = (1 - u) ** 2
        f = 2 * math.sin(math.pi * min(fc, RATE / 6) / RATE)
        x = rng.uniform(-1, 1)
        high = x - low - q * band
        band += f * high
        low += f * band
        out.append(band * amp)
    return out


def partials(seconds, base, ratios, decays, gains, attack=0.001, detune=0.0):
    """Sum of sines at base × ratio, each decaying at its own rate: bells, metal and the gong.
    `detune` adds a slow beat to each partial, as struck metal has."""
    n = int(seconds * RATE)
    out = [0.0] * n
    a = max(1, int(attack * RATE))
    for ratio, decay, gain in zip(ratios, decays, gains):
        f = base * ratio
        if f >= RATE / 2:
            continue
        for i in range(n):
            t = i / RATE
            env = (i / a if i < a else 1.0) * math.exp(-decay * t)
            beat = 1.0 + detune * math.sin(TAU * 1.3 * ratio * t)
            out[i] += gain * env * beat * math.sin(TAU * f * t)
    return out


def falling_sine(seconds, f_from, f_to, drop_rate, decay_rate):
    """A sine whose pitch falls exponentially from f_from towards f_to: kicks, toms, thuds."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        f = f_to + (f_from - f_to) * math.exp(-drop_rate * t)
        phase += TAU * f / RATE
        out.append(math.sin(phase) * math.exp(-decay_rate * t))
    return out


def noise_burst(seconds, cutoff, decay_rate, rng):
    """Low-passed noise with a fast decay: the body of an impact or a snare."""
    n = int(seconds * RATE)
    k = 1 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for i in range(n):
        y += k * (rng.uniform(-1, 1) - y)
        out.append(y * math.exp(-decay_rate * i / RATE))
    return out


def high_noise(seconds, decay_rate, rng):
    """Noise with its lows removed and a fast decay: hi-hats and the tick of a click."""
    n = int(seconds * RATE)
    prev = 0.0
    out = []
    for i in range(n):
        x = rng.uniform(-1, 1)
        out.append((x - prev) * 0.5 * math.exp(-decay_rate * i / RATE))
        prev = x
    return out


def pluck(freq, seconds, rng, damping=0.996, brightness=0.5):
    """A plucked string: a burst of noise circulating in a delay line one period long, averaged a
    little on each pass so the highs die first."""
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # Pre-filter the burst: less bright strings start mellower.
    for i in range(1, period):
        line[i] = brightness * line[i] + (1 - brightness) * line[i - 1]
    out = []
    idx = 0
    for _ in range(int(seconds * RATE)):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        line[idx] = damping * 0.5 * (cur + nxt)
        out.append(cur)
        idx = (idx + 1) % period
    return out


def tone(freq, seconds, attack, decay_rate, harmonics=(1.0,)):
    """A simple additive tone (bass and pads)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay_rate)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for h, g in enumerate(harmonics, start=1):
            v += g * math.sin(TAU * freq * h * t)
        out.append(v * env[i])
    return out


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# --- effects ----------------------------------------------------------------------------------

def sword_swing(seed, length=0.28, top=3200.0, ring=True):
    """A blade cutting the air: a quick swoosh, with a faint steel ring on the edge."""
    rng = random.Random(seed)
    out = mix_into(silence(length + 0.12), swept_noise(length, 500, top, 900, 0.35, rng, peak_at=0.35))
    if ring:
        shing = partials(length + 0.04, 2400 + seed * 37 % 400, (1, 1.51, 2.37), (18, 24, 30), (0.05, 0.03, 0.02))
        mix_into(out, shing, 0.08)
    return out


def enemy_throw(seed):
    """A shuriken leaving the hand: a short high swoosh and a light metallic clink."""
    rng = random.Random(seed)
    out = swept_noise(0.22, 900, 5000, 2500, 0.5, rng, peak_at=0.25)
    clink = partials(0.22, 3100, (1, 2.76, 5.40), (30, 40, 55), (0.35, 0.2, 0.1))
    return mix_into(out, clink, 0.0, 0.6)


def shuriken_hit(seed):
    """A shuriken striking home: a bright clink over a dull thud."""
    rng = random.Random(seed)
    out = partials(0.35, 2600, (1, 2.76, 5.40, 8.93), (14, 22, 30, 40), (0.5, 0.3, 0.2, 0.1), detune=0.05)
    mix_into(out, falling_sine(0.25, 180, 60, 30, 18), 0.0, 0.8)
    mix_into(out, noise_burst(0.08, 2500, 60, rng), 0.0, 0.5)
    return out


def thud(seed, f_from, f_to, length, body_cutoff=900.0):
    """A body falling: a low falling sine and a burst of muffled noise."""
    rng = random.Random(seed)
    out = falling_sine(length, f_from, f_to, 25, 9)
    mix_into(out, noise_burst(length * 0.5, body_cutoff, 22, rng), 0.0, 0.7)
    return out


def enemy_death(seed):
    """A cut and a fall: a slice, then a thud a moment later."""
    rng = random.Random(seed)
    out = silence(0.55)
    mix_into(out, swept_noise(0.12, 1500, 4500, 2000, 0.6, rng, peak_at=0.2), 0.0, 0.6)
    mix_into(out, thud(seed + 100, 140 + 10 * (seed % 3), 45, 0.4), 0.09)
    return out


def bell_chime(notes, spacing, length, decay=5.0):
    """Bell notes one after another: the checkpoint, coins and the next-level cue."""
    out = silence(spacing * (len(notes) - 1) + length)
    for k, note in enumerate(notes):
        bell = partials(length, midi(note), (1, 2, 3, 4.2, 5.4), (decay, decay * 1.6, decay * 2.2, decay * 3, decay * 4),
                        (0.6, 0.3, 0.15, 0.1, 0.05), attack=0.002)
        mix_into(out, bell, k * spacing)
    return out


def click(seed, freq):
    """An interface click: a tick of noise and a very short blip."""
    rng = random.Random(seed)
    out = mix_into(silence(0.07), high_noise(0.03, 250, rng))
    blip = tone(freq, 0.06, 0.001, 80, harmonics=(1.0, 0.3))
    return mix_into(out, blip, 0.0, 0.6)


def gong(seed, base, length):
    """A struck gong: low inharmonic partials with slow, beating decay and a soft mallet noise."""
    rng = random.Random(seed)
    ratios = (1.0, 1.47, 2.09, 2.56, 3.12, 3.85, 4.71)
    decays = (1.6, 2.0, 2.6, 3.2, 3.8, 4.6, 5.5)
    gains = (0.6, 0.45, 0.35, 0.25, 0.18, 0.12, 0.08)
    out = partials(length, base, ratios, decays, gains, attack=0.01, detune=0.12)
    mix_into(out, noise_burst(0.1, 400, 35, rng), 0.0, 0.4)
    return out


def boss_attack(seed):
    """The boss's heavy blow: a long, low swoosh ending in a thump."""
    rng = random.Random(seed)
    out = swept_noise(0.5, 250, 1800, 400, 0.3, rng, peak_at=0.55)
    mix_into(out, falling_sine(0.3, 110, 40, 20, 10), 0.3, 0.8)
    return out


def boss_damage(seed, pitch):
    """The boss wounded: a blade striking armour, a ring and a grunt-like low thud."""
    rng = random.Random(seed)
    out = partials(0.45, pitch, (1, 2.76, 5.40), (10, 16, 24), (0.4, 0.25, 0.12), detune=0.08)
    mix_into(out, noise_burst(0.06, 3500, 70, rng), 0.0, 0.6)
    mix_into(out, falling_sine(0.35, 160, 55, 18, 10), 0.02, 0.9)
    return out


def boss_death(seed):
    """The boss falls: a deep thud under a long gong."""
    out = gong(seed, 82.0, 2.4)
    mix_into(out, thud(seed + 1, 120, 35, 0.6, 600), 0.0, 0.9)
    return out


def player_death(seed, from_boss):
    """The ninja killed: a hit (metal for a shuriken, a heavy blow for the boss) and a fall."""
    rng = random.Random(seed)
    out = silence(0.9)
    if from_boss:
        mix_into(out, swept_noise(0.2, 400, 2200, 600, 0.35, rng, peak_at=0.5), 0.0, 0.7)
        mix_into(out, falling_sine(0.4, 130, 40, 16, 8), 0.15, 1.0)
    else:
        mix_into(out, partials(0.3, 2800, (1, 2.76, 5.4), (16, 24, 34), (0.4, 0.2, 0.1)), 0.0, 0.8)
    mix_into(out, thud(seed + 1, 100, 38, 0.5, 700), 0.35, 0.9)
    return out


def hostage_death(seed):
    """A hostage lost: a falling sad tone over a soft thud."""
    out = silence(1.0)
    for k, note in enumerate((67, 63, 60)):
        mix_into(out, tone(midi(note), 0.45, 0.01, 5, harmonics=(1.0, 0.4, 0.15)), k * 0.18, 0.5)
    mix_into(out, thud(seed, 110, 40, 0.45, 700), 0.05, 0.6)
    return out


# --- music ------------------------------------------------------------------------------------

def drum_kit(seed):
    rng = random.Random(seed)
    return {
        "kick": falling_sine(0.3, 150, 45, 35, 12),
        "snare": mix_into(noise_burst(0.18, 4000, 22, rng), tone(190, 0.12, 0.001, 30), 0.0, 0.4),
        "hat": high_noise(0.05, 90, rng),
        "taiko": mix_into(falling_sine(0.5, 110, 60, 10, 7), noise_burst(0.08, 800, 40, rng), 0.0, 0.5),
        "rim": mix_into(high_noise(0.04, 120, rng), tone(900, 0.04, 0.001, 90), 0.0, 0.5),
    }


def level_theme():
    """Four bars at 120 beats a minute (8 s): a bright pentatonic arpeggio over a bass walking
    the chords, kick on one and three, snare on two and four, eighth-note hats."""
    rng = random.Random(501)
    beat = 0.5
    out = silence(16 * beat)
    kit = drum_kit(502)
    # Chord roots (MIDI) per bar and the arpeggio notes above them.
    bars = [(57, (69, 72, 76, 79)), (53, (69, 72, 77, 81)), (55, (71, 74, 79, 83)), (52, (67, 71, 76, 79))]
    pattern = (0, 1, 2, 3, 2, 1, 3, 2)
    for b, (root, arp) in enumerate(bars):
        t0 = b * 4 * beat
        for s in range(8):
            note = arp[pattern[s]]
            mix_into(out, pluck(midi(note), 0.6, rng, 0.995, 0.6), t0 + s * beat / 2, 0.28, wrap=True)
        for q in range(4):
            bass_note = root - 12 + (7 if q == 2 else 0)
            mix_into(out, tone(midi(bass_note), 0.45, 0.005, 6, harmonics=(1.0, 0.5, 0.2)), t0 + q * beat, 0.35,
                     wrap=True)
            mix_into(out, kit["kick" if q % 2 == 0 else "snare"], t0 + q * beat, 0.6 if q % 2 == 0 else 0.35,
                     wrap=True)
        for e in range(8):
            mix_into(out, kit["hat"], t0 + e * beat / 2, 0.18 if e % 2 else 0.1, wrap=True)
    return out


def boss_theme():
    """Four bars at 140 beats a minute (about 6.9 s): a low drone and a tense minor riff over
    pounding drums, the duel's heartbeat."""
    rng = random.Random(601)
    beat = 60.0 / 140
    out = silence(16 * beat)
    kit = drum_kit(602)
    # A whole number of drone cycles in the loop, so it joins without a click where it repeats.
    length = 16 * beat
    drone_freq = round(midi(38) * length) / length
    drone = tone(drone_freq, length, 0.0, 0.0, harmonics=(1.0, 0.6, 0.35, 0.2, 0.1))
    mix_into(out, drone, 0.0, 0.12)
    riff = (62, 63, 62, 69, 68, 62, 65, 63)
    lifts = (0, 0, 3, -2)
    for b in range(4):
        t0 = b * 4 * beat
        for s, note in enumerate(riff):
            mix_into(out, pluck(midi(note + lifts[b]), 0.4, rng, 0.993, 0.8), t0 + s * beat / 2, 0.3, wrap=True)
        for q in range(4):
            mix_into(out, kit["taiko"], t0 + q * beat, 0.7 if q in (0, 2) else 0.45, wrap=True)
            mix_into(out, tone(midi(26 + lifts[b]), 0.35, 0.005, 7, harmonics=(1.0, 0.7, 0.3)), t0 + q * beat, 0.3,
                     wrap=True)
        for e in range(8):
            if e % 2:
                mix_into(out, kit["rim"], t0 + e * beat / 2, 0.2, wrap=True)
        if b == 3:
            for k in range(4):
                mix_into(out, kit["taiko"], t0 + 3 * beat + k * beat / 4, 0.35, wrap=True)
    return out


# --- output -----------------------------------------------------------------------------------

def clips():
    """Every clip by file name (without .wav), with its peak level."""
    return {
        # The ninja's blades: three swing variants, a double swing, a leaping cut.
        "SwordSwing1": (sword_swing(11, 0.26, 3000), 0.85),
        "SwordSwing2": (sword_swing(12, 0.30, 3600), 0.85),
        "SwordSwing3": (sword_swing(13, 0.24, 2600), 0.85),
        "DoubleAttack": (mix_into(mix_into(silence(0.5), sword_swing(21, 0.24, 3000)), sword_swing(22, 0.26, 3800),
                                  0.2), 0.85),
        "CutEnemyInAir": (mix_into(sword_swing(31, 0.4, 4200), sword_swing(32, 0.2, 2000, ring=False), 0.15, 0.6),
                          0.9),
        # Enemies and their shurikens.
        "EnemyThrowShuriken": (enemy_throw(41), 0.7),
        "ShurikenDamage": (shuriken_hit(42), 0.85),
        "EnemyDeath1": (enemy_death(51), 0.85),
        "EnemyDeath2": (enemy_death(52), 0.85),
        "EnemyDeath3": (enemy_death(53), 0.85),
        # The ninja's deaths.
        "DeathFromShuriken": (player_death(61, False), 0.9),
        "DeathFromBoss": (player_death(62, True), 0.9),
        # Bosses.
        "BossAttack": (boss_attack(71), 0.9),
        "BossDamage1": (boss_damage(72, 1900), 0.85),
        "BossDamage2": (boss_damage(73, 2200), 0.85),
        "BossDamage3": (boss_damage(74, 1650), 0.85),
        "BossDeath": (boss_death(75), 0.9),  # the gong
        # Level events and the interface.
        "HostageDeath": (hostage_death(81), 0.8),
        "CheckPoint": (bell_chime((76, 83), 0.09, 0.7), 0.7),
        "Coin": (bell_chime((88, 95), 0.06, 0.35, decay=9.0), 0.6),
        "UINext": (bell_chime((72, 76, 79), 0.07, 0.5, decay=7.0), 0.65),
        "UIRestart": (click(91, 520), 0.6),
        "UITapToStart": (click(92, 880), 0.6),
        "Click": (click(93, 1200), 0.5),
        # Music loops: seamless, so no fades at their ends.
        "LevelMusic": (level_theme(), 0.7),
        "BossMusic": (boss_theme(), 0.7),
    }


LOOPS = {"LevelMusic", "BossMusic"}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Sounds"), help="output folder")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, (samples, peak) in clips().items():
        samples = normalise(samples, peak)
        if name not in LOOPS:
            samples = edge_fades(samples)
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        total += os.path.getsize(path)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")
    print(f"{total / 1024:.0f} KiB in {os.path.normpath(args.out)}")


if __name__ == "__main__":
    main()
