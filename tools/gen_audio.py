# SPDX-License-Identifier: MIT
"""Synthesised sound effects, voice grunts and the looping music themes of every chapter.

Writes 16-bit PCM mono 22050 Hz WAV files under content/audio/ and clips.json.
Everything is generated from fixed seeds, so reruns give identical files."""
import array
import json
import math
import os
import random
import wave

SR = 22050
TAU = 2 * math.pi


# -- primitives ---------------------------------------------------------------

def zeros(sec):
    return [0.0] * int(sec * SR)


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    o = int(at * SR)
    n = len(dst)
    for i, v in enumerate(src):
        j = o + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain
    return dst


def env_exp(n, attack, decay):
    a = max(1, int(attack * SR))
    k = math.exp(-1.0 / max(1e-4, decay * SR))
    out = []
    v = 1.0
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            v *= k
            out.append(v)
    return out


def tone(sec, f0, f1=None, shape='sine', attack=0.005, decay=0.2, vib=0.0, vib_f=5.5, harm=None):
    """Oscillator with an exponential pitch glide f0 -> f1 and a decay envelope."""
    n = int(sec * SR)
    f1 = f0 if f1 is None else f1
    e = env_exp(n, attack, decay)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        if vib:
            f *= 1 + vib * math.sin(TAU * vib_f * i / SR)
        ph += f / SR
        p = ph % 1.0
        if shape == 'sine':
            s = math.sin(TAU * p)
        elif shape == 'tri':
            s = 4 * abs(p - 0.5) - 1
        elif shape == 'square':
            s = 1.0 if p < 0.5 else -1.0
        elif shape == 'saw':
            s = 2 * p - 1
        else:
            s = 0.0
        if harm:
            for k, a in harm:
                s += a * math.sin(TAU * p * k)
        out.append(s * e[i])
    return out


def noise(sec, seed, attack=0.002, decay=0.1):
    rnd = random.Random(seed)
    n = int(sec * SR)
    e = env_exp(n, attack, decay)
    return [(rnd.random() * 2 - 1) * e[i] for i in range(n)]


def lowpass(x, fc):
    a = 1 - math.exp(-TAU * fc / SR)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, fc):
    lp = lowpass(x, fc)
    return [a - b for a, b in zip(x, lp)]


def sweep_lp(x, f0, f1):
    """Low-pass whose cut-off glides from f0 to f1 over the clip."""
    n = len(x)
    y, out = 0.0, []
    for i, v in enumerate(x):
        fc = f0 * (f1 / f0) ** (i / max(1, n - 1))
        a = 1 - math.exp(-TAU * fc / SR)
        y += a * (v - y)
        out.append(y)
    return out


class Biquad:
    def __init__(self, f, q):
        self.set(f, q)
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def set(self, f, q):
        w = TAU * f / SR
        al = math.sin(w) / (2 * q)
        a0 = 1 + al
        self.b0, self.b2 = al / a0, -al / a0
        self.a1, self.a2 = -2 * math.cos(w) / a0, (1 - al) / a0

    def run(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def bandpass(x, f, q):
    b = Biquad(f, q)
    return [b.run(v) for v in x]


def pluck(sec, f, seed, bright=0.5, decay=0.996):
    """Karplus-Strong string (koto-like)."""
    rnd = random.Random(seed)
    p = max(2, int(SR / f))
    buf = [rnd.uniform(-1, 1) for _ in range(p)]
    # soften the excitation
    for _ in range(int((1 - bright) * 3)):
        buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(p)]
    out = []
    n = int(sec * SR)
    i = 0
    for _ in range(n):
        v = buf[i]
        nxt = buf[(i + 1) % p]
        buf[i] = decay * 0.5 * (v + nxt)
        out.append(v)
        i = (i + 1) % p
    return out


def mul(x, k):
    return [v * k for v in x]


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def fade(x, fin=0.002, fout=0.02):
    n = len(x)
    a, b = int(fin * SR), int(fout * SR)
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def echo(x, delay, fb, wet, tail=0.0, wrap=False):
    d = int(delay * SR)
    n = len(x)
    out = x + [0.0] * (0 if wrap else int(tail * SR))
    m = len(out)
    buf = [0.0] * m
    passes = 3 if wrap else 1
    for _ in range(passes):
        for i in range(m):
            j = i - d
            prev = buf[j % m] if (wrap or j >= 0) else 0.0
            buf[i] = (out[i] if i < m else 0.0) + prev * fb
    return [out[i] + (buf[i] - out[i]) * wet for i in range(m)] if n else out


def reverb(x, wet=0.25, wrap=False, tail=0.6):
    """Tiny Schroeder-style reverb (parallel combs)."""
    n = len(x)
    out_len = n if wrap else n + int(tail * SR)
    src = x + [0.0] * (out_len - n)
    acc = [0.0] * out_len
    for dly, fb in ((0.0297, 0.78), (0.0371, 0.76), (0.0411, 0.74), (0.0437, 0.72)):
        d = int(dly * SR)
        buf = [0.0] * out_len
        for _ in range(2 if wrap else 1):
            for i in range(out_len):
                j = i - d
                prev = buf[j] if j >= 0 else (buf[j + out_len] if wrap else 0.0)
                buf[i] = src[i] + prev * fb
        for i in range(out_len):
            acc[i] += buf[i]
    return [src[i] + acc[i] * wet * 0.25 for i in range(out_len)]


def write(path, x, peak=0.89):
    m = max(1e-9, max(abs(v) for v in x))
    k = peak / m
    a = array.array('h', (int(max(-32767, min(32767, v * k * 32767))) for v in x))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(a.tobytes())


# -- voice (formant synthesis) ------------------------------------------------

VOWELS = {'a': (800, 1250, 2600), 'u': (350, 850, 2300), 'e': (500, 1800, 2550), 'o': (520, 900, 2450),
          'i': (300, 2200, 3000), 'ae': (680, 1650, 2500)}


def voice(parts, seed, pitch=210.0, breath=0.25, gain=1.0):
    """parts: list of (vowel_from, vowel_to, dur, pitch_from, pitch_to, h_onset, stop)."""
    rnd = random.Random(seed)
    out = []
    for (v0, v1, dur, p0, p1, hon, stop) in parts:
        n = int(dur * SR)
        f_a, f_b = VOWELS[v0], VOWELS[v1]
        bqs = [Biquad(f, 6.0) for f in f_a]
        gains = (1.0, 0.6, 0.25)
        ph = 0.0
        lp = 0.0
        h_n = int(hon * SR)
        for i in range(n):
            t = i / n
            glide = min(1.0, t * 2.5)
            for k in range(3):
                if i % 64 == 0:
                    bqs[k].set(f_a[k] + (f_b[k] - f_a[k]) * glide, 6.0)
            f = pitch * (p0 + (p1 - p0) * t) * (1 + 0.015 * math.sin(TAU * 6 * i / SR))
            ph += f / SR
            saw = 2 * (ph % 1.0) - 1
            lp += 0.35 * (saw - lp)
            voiced = lp
            # amplitude: quick rise, hold, fall (abrupt for stops)
            if i < h_n:
                a_v = 0.0
                a_n = 0.9 * (i / max(1, h_n))
            else:
                a_v = min(1.0, (i - h_n) / (0.02 * SR))
                a_n = breath * (1 - t)
            tail = 1.0 - max(0.0, (t - (0.9 if stop else 0.55)) / (0.1 if stop else 0.45))
            src = voiced * a_v * tail + (rnd.random() * 2 - 1) * a_n * max(0.0, tail)
            s = sum(g * b.run(src) for g, b in zip(gains, bqs))
            out.append(s)
        if stop:
            out.extend([0.0] * int(0.03 * SR))
            click = noise(0.02, seed + 9, 0.001, 0.005)
            out.extend(mul(click, 0.05))
    return fade(out, 0.003, 0.03)


# -- sound effects --------------------------------------------------------------

def whoosh(sec, f0, f1, seed, q=1.2, decay=None):
    n = noise(sec, seed, sec * 0.35, decay or sec * 0.4)
    b = Biquad(f0, q)
    out = []
    for i, v in enumerate(n):
        if i % 32 == 0:
            b.set(f0 * (f1 / f0) ** (i / len(n)), q)
        out.append(b.run(v))
    return fade(out)


def thud(sec, f0, f1, seed, nz=0.3):
    return fade(mix(tone(sec, f0, f1, 'sine', 0.002, sec * 0.3), mul(lowpass(noise(sec, seed, 0.001, 0.03), 1500), nz)))


def ting(f, sec=0.6, seed=1):
    return fade(mix(tone(sec, f, f, 'sine', 0.001, 0.18), mul(tone(sec, f * 2.76, f * 2.76, 'sine', 0.001, 0.07), 0.4),
                    mul(tone(sec, f * 5.4, None, 'sine', 0.001, 0.03), 0.2)))


def metal_hit(seed, f=1800):
    parts = [mul(tone(0.5, f * r, None, 'sine', 0.001, 0.12 / r), 1 / r) for r in (1.0, 1.47, 2.09, 2.56)]
    return fade(mix(*parts, mul(highpass(noise(0.05, seed, 0.0005, 0.01), 3000), 0.8)))


def arpeggio(notes, step, sec_each, shape='tri', decay=0.25, vib=0.0):
    out = zeros(step * len(notes) + sec_each)
    for k, f in enumerate(notes):
        add(out, tone(sec_each, f, None, shape, 0.004, decay, vib=vib), k * step, 0.6)
    return fade(out)


def mnote(semi, base=440.0):
    return base * 2 ** (semi / 12.0)


def build_sfx(d):
    S = {}

    def put(name, x, desc):
        write(os.path.join(d, name + '.wav'), x)
        S['sfx/' + name] = desc

    put('jump_whoosh', whoosh(0.28, 500, 2200, 1), 'short rising air whoosh of a ground jump')
    put('double_jump_whoosh', whoosh(0.34, 700, 3000, 2, 2.0), 'spinning whoosh of the double jump')
    put('land_thud', thud(0.22, 140, 60, 3), 'soft landing thud')
    for k in range(3):
        put('footstep_%d' % (k + 1), fade(mix(mul(lowpass(noise(0.09, 10 + k, 0.001, 0.02), 900 + 300 * k), 1.0),
                                             tone(0.09, 110 + 20 * k, 70, 'sine', 0.001, 0.02))), 'footstep on grass/earth, variant %d' % (k + 1))
    put('dash_swoosh', whoosh(0.4, 2500, 400, 4, 0.9), 'fast falling swoosh of the dash')
    put('wall_slide', fade(mul(bandpass(noise(1.0, 5, 0.05, 2.0), 1400, 0.8), 1.0), 0.05, 0.1), 'looping-friendly scrape while sliding down a wall')
    put('shuriken_throw', whoosh(0.22, 3000, 5000, 6, 3.0), 'thin swish of a thrown shuriken')
    put('shuriken_hit_wood', fade(mix(bandpass(noise(0.15, 7, 0.001, 0.04), 700, 2.0), mul(tone(0.15, 320, 260, 'tri', 0.001, 0.04), 0.6))), 'shuriken thunks into wood')
    put('shuriken_hit_metal', metal_hit(8), 'shuriken clangs off metal (sparks)')
    for k in range(2):
        put('shuriken_hit_flesh_%d' % (k + 1), fade(mix(lowpass(noise(0.16, 9 + k, 0.001, 0.05), 1100 - 250 * k),
                                                         mul(tone(0.12, 180 - 30 * k, 90, 'sine', 0.001, 0.04), 0.8))), 'wet hit on an enemy, variant %d' % (k + 1))
    put('shuriken_hit_ground', fade(mix(lowpass(noise(0.2, 11, 0.001, 0.05), 2200), mul(tone(0.1, 900, 500, 'tri', 0.001, 0.02), 0.3))), 'shuriken hits stone/earth, small debris')
    put('hit_ceramic', fade(mix(*[mul(tone(0.35, f, None, 'sine', 0.001, 0.05), 0.5) for f in (2300, 3100, 4200)], highpass(noise(0.3, 12, 0.001, 0.06), 2500))), 'ceramic jar shatters')
    put('hit_barrel', fade(mix(bandpass(noise(0.35, 13, 0.001, 0.09), 500, 1.5), thud(0.3, 120, 60, 14, 0.2))), 'wooden barrel breaks')
    put('hit_snow', fade(lowpass(noise(0.35, 15, 0.02, 0.12), 3000)), 'soft snow/smoke puff')
    put('crit_hit', fade(mix(metal_hit(16, 900), thud(0.3, 200, 50, 17, 0.6))), 'heavy critical strike')
    put('coin_1', fade(mix(ting(1568, 0.5), add(zeros(0.5), ting(2093, 0.42), 0.07))), 'coin pickup ting')
    put('coin_2', fade(mix(ting(1760, 0.5), add(zeros(0.5), ting(2349, 0.42), 0.06))), 'coin pickup ting (higher)')
    put('tingting', fade(mix(ting(2093, 0.7), add(zeros(0.7), ting(2637, 0.55), 0.09), add(zeros(0.7), ting(3136, 0.45), 0.18))), 'triple ting')
    put('gem_sparkle', arpeggio([mnote(s, 880) for s in (0, 4, 7, 12, 16, 19)], 0.045, 0.4, 'sine', 0.12), 'sparkling gem pickup arpeggio')
    put('scroll_pickup', reverb(arpeggio([mnote(s, 523.25) for s in (0, 2, 4, 7, 9, 12)], 0.07, 0.6, 'tri', 0.25), 0.35), 'magical pentatonic run for a scroll')
    put('heart_pickup', arpeggio([mnote(s, 523.25) for s in (0, 7, 12)], 0.09, 0.5, 'sine', 0.22, 0.01), 'warm three-note heart pickup')
    put('shield_pickup', fade(mix(whoosh(0.6, 300, 1500, 18, 4.0), mul(tone(0.6, 440, 880, 'tri', 0.05, 0.4, 0.02), 0.5))), 'shimmering shield-up')
    put('checkpoint_chime', reverb(arpeggio([mnote(s, 659.25) for s in (0, 5, 7, 12)], 0.11, 0.8, 'sine', 0.4), 0.35), 'bright checkpoint chime')
    put('revive_chime', reverb(arpeggio([mnote(s, 392.0) for s in (0, 4, 7, 12, 16, 19, 24)], 0.07, 0.9, 'sine', 0.45, 0.01), 0.4), 'rising revival chime at the checkpoint')
    # deaths
    put('death_1', fade(mix(voice([('a', 'o', 0.5, 1.2, 0.6, 0.02, False)], 20, 230), mul(thud(0.4, 120, 40, 21), 0.6))), 'ninja death cry, falling pitch')
    put('death_2', fade(mix(voice([('u', 'a', 0.45, 1.1, 0.55, 0.0, False)], 22, 250), mul(thud(0.4, 100, 40, 23), 0.6))), 'ninja death groan')
    put('death_3', fade(mix(voice([('e', 'u', 0.55, 1.3, 0.5, 0.03, False)], 24, 220), mul(thud(0.5, 90, 35, 25), 0.7))), 'ninja death yelp')
    put('death_killzone', fade(mix(voice([('a', 'a', 0.9, 1.4, 0.5, 0.0, False)], 26, 240), mul(whoosh(0.9, 2000, 300, 27), 0.5))), 'long falling scream for a kill zone')
    put('death_poison', fade(mix(voice([('o', 'u', 0.6, 0.9, 0.6, 0.0, False)], 28, 200), mul(bandpass(noise(0.6, 29, 0.05, 0.3), 600, 3.0), 0.6))), 'gurgling poison death')
    put('death_burn', fade(mix(voice([('a', 'e', 0.5, 1.4, 1.0, 0.0, False)], 30, 260), mul(lowpass(noise(0.8, 31, 0.02, 0.4), 2500), 0.7))), 'yelp with crackling fire')
    put('explosion', fade(mix(lowpass(noise(1.4, 32, 0.002, 0.35), 900), mul(tone(1.2, 90, 30, 'sine', 0.002, 0.3), 1.2)), 0.001, 0.2), 'bomb explosion boom')
    put('bomb_fuse', fade(mul(highpass(noise(0.8, 33, 0.01, 2.0), 3500), 0.6), 0.01, 0.05), 'hissing fuse being lit')
    put('click', fade(mix(tone(0.05, 1800, 1200, 'sine', 0.0005, 0.01), mul(noise(0.02, 34, 0.0005, 0.004), 0.3))), 'UI button click')
    put('lives_warning', reverb(mix(arpeggio([mnote(s, 440) for s in (7, 3, 0)], 0.16, 0.5, 'square', 0.2)), 0.2), 'three-lives-left warning (revive offer) sting')
    put('game_over', reverb(arpeggio([mnote(s, 392) for s in (7, 6, 5, 0)], 0.28, 0.9, 'tri', 0.45, 0.01), 0.3), 'descending game-over sting')
    put('finish_fanfare', build_fanfare(), 'level finish fanfare (pentatonic, gong)')
    put('portal_thunder', fade(mix(lowpass(noise(1.6, 35, 0.01, 0.5), 600), mul(metal_hit(36, 300), 0.5)), 0.005, 0.3), 'thunder strike when the finish portal opens')
    zap = zeros(0.6)
    rnd = random.Random(37)
    for k in range(14):
        add(zap, tone(0.05, rnd.uniform(60, 140), None, 'square', 0.0005, 0.02), k * 0.04, 0.5)
    put('electric_zap', fade(mix(zap, mul(highpass(noise(0.6, 38, 0.001, 0.3), 2000), 0.6))), 'electric trap zap')
    put('fire_whoosh', fade(mix(whoosh(0.9, 300, 900, 39, 0.7, 0.5), mul(lowpass(noise(0.9, 40, 0.05, 0.5), 400), 1.0))), 'fire trap roar')
    put('trap_snap', fade(mix(metal_hit(41, 1200), thud(0.2, 300, 80, 42, 1.0))), 'bear trap snapping shut')
    put('cage_clang', fade(mix(metal_hit(43, 500), metal_hit(44, 760))), 'iron cage clang')
    put('cage_land', fade(mix(metal_hit(45, 380), thud(0.5, 80, 40, 46, 0.8))), 'falling cage lands heavily')
    for k in range(2):
        put('enemy_slash_%d' % (k + 1), fade(mix(whoosh(0.25, 1500 + 500 * k, 5000, 47 + k, 2.0), mul(metal_hit(49 + k, 2600), 0.25))), 'enemy sword slash, variant %d' % (k + 1))
        put('enemy_thrust_%d' % (k + 1), fade(whoosh(0.22, 800 + 300 * k, 2500, 51 + k, 1.5)), 'enemy spear thrust, variant %d' % (k + 1))
        put('enemy_death_%d' % (k + 1), fade(mix(voice([('o', 'u', 0.45, 1.0, 0.55, 0.0, False)], 53 + k, 125 + 20 * k), mul(thud(0.3, 100, 40, 55 + k), 0.5))), 'soldier death grunt, variant %d' % (k + 1))
        put('enemy_goback_%d' % (k + 1), voice([('e', 'e', 0.16, 1.1, 1.0, 0.03, True), ('a', 'a', 0.3, 1.15, 0.8, 0.0, False)], 57 + k, 135 + 15 * k), 'soldier shouts while pushed back, variant %d' % (k + 1))
        put('enemy_shout_%d' % (k + 1), voice([('i', 'a', 0.35, 1.2, 0.9, 0.0, False)], 59 + k, 130 + 15 * k), 'spear guard battle cry, variant %d' % (k + 1))
    put('gun_reload', fade(mix(metal_hit(61, 2200), add(zeros(0.3), metal_hit(62, 1700), 0.12))), 'gunner reloads (two clicks)')
    put('gun_shot', fade(mix(lowpass(noise(0.5, 63, 0.001, 0.09), 2500), mul(tone(0.3, 160, 50, 'sine', 0.001, 0.06), 1.0))), 'gun shot')
    put('arrow_fire', whoosh(0.3, 1500, 4000, 64, 2.5), 'archer looses an arrow')
    buzz = zeros(0.45)
    for k in range(9):
        add(buzz, tone(0.05, 220 + 30 * (k % 3), None, 'square', 0.002, 0.03), k * 0.045, 0.35)
    put('bee_sting', fade(mix(bandpass(buzz, 600, 2.0), mul(whoosh(0.12, 3000, 6000, 67, 3.0), 0.6))), 'buzz and sharp sting of a bee or flyer')
    put('bow_draw', fade(mix(bandpass(noise(0.35, 68, 0.05, 0.25), 900, 4.0), mul(tone(0.35, 180, 240, 'tri', 0.05, 0.2), 0.3))), 'archer draws the bowstring')
    put('logo_sting', reverb(mix(arpeggio([mnote(s, 523.25) for s in (0, 7, 12, 16)], 0.08, 1.0, 'sine', 0.5), mul(metal_hit(65, 600), 0.3)), 0.4), 'publisher logo sting')
    put('transform_puff', fade(mix(lowpass(noise(0.5, 66, 0.01, 0.15), 2500), mul(tone(0.4, 300, 900, 'sine', 0.01, 0.15), 0.3))), 'puff of smoke of the disguise')
    return S


def build_trap_sfx(d):
    """The small traps' own sounds (spikes, falling logs, saw blade, sparking pipe, lava vent)."""
    S = {}

    def put(name, x, desc):
        write(os.path.join(d, name + '.wav'), x)
        S['sfx/' + name] = desc

    put('spikes_pop', fade(mix(metal_hit(80, 1500), mul(whoosh(0.18, 1200, 3500, 81, 2.0), 0.5))), 'spikes shoot out of the floor')
    put('log_rumble', fade(mix(lowpass(noise(1.0, 82, 0.05, 0.5), 300), thud(0.6, 90, 40, 83, 0.6)), 0.02, 0.3), 'logs roll and tumble down')
    whirr = zeros(1.0)
    for k in range(20):  # twenty blade passes a second: a seamless one-second loop
        add(whirr, mul(bandpass(noise(0.05, 84 + k, 0.002, 0.03), 2400, 3.0), 0.8), k * 0.05)
    put('saw_whirr', mix(whirr, mul(tone(1.0, 180, None, 'saw', 0.0, 10.0), 0.15)), 'saw blade whirr (seamless loop)')
    crackle = zeros(0.5)
    rnd = random.Random(110)
    for k in range(16):
        add(crackle, mul(highpass(noise(0.02, 111 + k, 0.0005, 0.01), 3000), rnd.uniform(0.4, 1.0)), rnd.uniform(0, 0.45))
    put('spark_crackle', fade(crackle), 'electric sparks crackle from a pipe')
    put('vent_roar', fade(mix(lowpass(noise(0.8, 130, 0.05, 0.4), 700), mul(whoosh(0.8, 200, 800, 131, 0.8, 0.4), 0.6)), 0.02, 0.2), 'lava vent bursts with fire')
    return S


def build_fanfare():
    out = zeros(2.6)
    base = 523.25
    seq = [(0, 0.0, 0.18), (4, 0.15, 0.18), (7, 0.3, 0.18), (12, 0.45, 0.7), (9, 0.9, 0.18), (12, 1.05, 1.2)]
    for s, t, ln in seq:
        add(out, tone(ln + 0.3, mnote(s, base), None, 'saw', 0.01, ln * 0.8, 0.006), t, 0.22)
        add(out, tone(ln + 0.3, mnote(s - 12, base), None, 'tri', 0.01, ln * 0.9), t, 0.3)
    add(out, metal_hit(70, 220), 1.05, 0.5)
    return fade(reverb(lowpass(out, 5000), 0.3), 0.002, 0.3)


VOICE_LINES = {
    'jump_voice_1': ([('u', 'u', 0.16, 1.15, 0.95, 0.05, True)], 'hup!'),
    'jump_voice_2': ([('a', 'a', 0.22, 1.2, 0.9, 0.06, False)], 'hah!'),
    'jump_voice_3': ([('i', 'a', 0.24, 1.1, 1.0, 0.0, False)], 'yah!'),
    'jump_voice_4': ([('e', 'e', 0.12, 1.25, 1.2, 0.03, True), ('a', 'a', 0.2, 1.3, 0.95, 0.0, False)], 'hi-yah!'),
    'jump_voice_5': ([('o', 'o', 0.18, 1.1, 0.85, 0.05, True)], 'hop!'),
    'jump_voice_6': ([('ae', 'ae', 0.2, 1.3, 1.05, 0.02, True)], 'tah!'),
    'dash_voice_1': ([('a', 'a', 0.3, 1.05, 0.8, 0.07, False)], 'haaah!'),
    'dash_voice_2': ([('i', 'a', 0.32, 1.2, 0.85, 0.0, False)], 'yaah!'),
    'dash_voice_3': ([('e', 'e', 0.13, 1.3, 1.2, 0.03, True), ('a', 'a', 0.26, 1.35, 0.9, 0.0, False)], 'hi-yaah!'),
    'dash_voice_4': ([('u', 'a', 0.3, 0.9, 1.1, 0.06, False)], 'wah-ha!'),
    'checkpoint_voice_1': ([('o', 'o', 0.16, 1.0, 1.1, 0.0, True), ('e', 'e', 0.22, 1.15, 1.0, 0.0, False)], 'okay!'),
    'checkpoint_voice_2': ([('a', 'i', 0.32, 1.1, 0.95, 0.04, False)], 'hai!'),
    'checkpoint_voice_3': ([('i', 'o', 0.2, 1.0, 1.2, 0.0, True), ('o', 'o', 0.2, 1.2, 1.0, 0.0, False)], 'yosh!'),
}


def build_voices(d):
    S = {}
    for k, (name, (parts, txt)) in enumerate(sorted(VOICE_LINES.items())):
        pitch = 215 + (k * 37 % 60)
        x = voice(parts, 100 + k, pitch)
        write(os.path.join(d, name + '.wav'), x)
        S['sfx/' + name] = 'ninja voice grunt "%s" (formant synthesis)' % txt
    return S


# -- music ----------------------------------------------------------------------

PENTA = [0, 2, 4, 7, 9]          # major pentatonic degrees (semitones)


def penta_note(deg, root):
    octv, idx = divmod(deg, 5)
    return root * 2 ** ((PENTA[idx] + 12 * octv) / 12.0)


def flute(sec, f, seed):
    n = int(sec * SR)
    rnd = random.Random(seed)
    out = []
    ph = 0.0
    att = int(0.06 * SR)
    rel = int(0.12 * SR)
    lp = 0.0
    for i in range(n):
        vib = 1 + 0.006 * math.sin(TAU * 5.2 * i / SR) * min(1.0, i / (0.25 * SR))
        ph += f * vib / SR
        p = TAU * ph
        s = math.sin(p) + 0.25 * math.sin(2 * p) + 0.08 * math.sin(3 * p)
        lp += 0.2 * ((rnd.random() * 2 - 1) - lp)
        a = min(1.0, i / att) * min(1.0, (n - i) / rel)
        out.append((s + lp * 0.35) * a)
    return out


def drum(kind, seed):
    if kind == 'taiko':
        return fade(mix(tone(0.5, 110, 55, 'sine', 0.002, 0.16), mul(lowpass(noise(0.1, seed, 0.001, 0.02), 800), 0.5)))
    if kind == 'wood':
        return fade(mix(tone(0.12, 900, 800, 'sine', 0.001, 0.025), mul(bandpass(noise(0.05, seed, 0.001, 0.01), 1500, 3), 0.6)))
    return fade(mul(highpass(noise(0.08, seed, 0.001, 0.02), 6000), 0.7))     # shaker


def music(seed, bpm, bars, root, lead_style, density=1.0, drums=True):
    beat = 60.0 / bpm
    length = beat * 4 * bars
    out = zeros(length)
    rnd = random.Random(seed)
    # chord roots as pentatonic degrees, one per bar
    prog = [0, 3, 4, 2][:] if lead_style == 0 else ([0, 2, 3, 1] if lead_style == 1 else [0, 4, 3, 1])
    # koto arpeggio
    for b in range(bars):
        deg0 = prog[b % 4]
        pattern = [0, 2, 4, 5, 4, 2, 5, 7] if lead_style != 2 else [0, 4, 2, 5, 7, 5, 4, 2]
        for k, off in enumerate(pattern):
            if rnd.random() > 0.85 * density + 0.15:
                continue
            t = b * 4 * beat + k * beat / 2
            f = penta_note(deg0 + off - 5, root)
            add(out, pluck(1.2, f, seed * 1000 + b * 10 + k, 0.6, 0.995), t, 0.28, wrap=True)
    # bass on the bar
    for b in range(bars):
        f = penta_note(prog[b % 4] - 10, root)
        add(out, tone(beat * 3.5, f, None, 'tri', 0.02, beat * 2.0), b * 4 * beat, 0.35, wrap=True)
    # flute melody: phrases of pentatonic steps, resolving on the root
    t = 0.0
    deg = 5
    total = bars * 4
    step_beats = [1, 1, 0.5, 0.5, 2, 1.5, 0.5, 3]
    k = 0
    while t < total - 0.01:
        ln = step_beats[(k + seed) % len(step_beats)]
        if t + ln > total:
            ln = total - t
        bar = int(t // 4)
        if bar % 4 == 3 and (t % 4) >= 2:
            deg = 5 + prog[bar % 4] % 5 if rnd.random() < 0.5 else 5
        else:
            deg = max(2, min(10, deg + rnd.choice([-2, -1, -1, 1, 1, 2, 0])))
        if rnd.random() < 0.12 and ln <= 1:
            pass    # a rest
        else:
            f = penta_note(deg, root)
            add(out, flute(ln * beat * 1.05 + 0.05, f, seed * 7 + k), t * beat, 0.32, wrap=True)
        t += ln
        k += 1
    if drums:
        for b in range(bars):
            for q in range(8):
                tt = b * 4 * beat + q * beat / 2
                if q in (0, 5) or (q == 3 and b % 2):
                    add(out, drum('taiko', seed + b * 8 + q), tt, 0.55, wrap=True)
                if q in (2, 6):
                    add(out, drum('wood', seed + b * 8 + q), tt, 0.25, wrap=True)
                add(out, drum('shaker', seed + b * 8 + q), tt, 0.12 if q % 2 else 0.2, wrap=True)
    out = reverb(out, 0.35, wrap=True)
    return out


def build_music(d):
    S = {}
    themes = [
        ('bamboo_theme_1', 11, 92, 12, 293.66, 0, 1.0, True, 'bamboo theme 1: calm D pentatonic, flute over koto arpeggios'),
        ('bamboo_theme_2', 12, 104, 12, 329.63, 1, 0.9, True, 'bamboo theme 2: brisk E pentatonic, taiko-driven'),
        ('bamboo_theme_3', 13, 84, 10, 261.63, 2, 0.8, True, 'bamboo theme 3: gentle C pentatonic, sparse plucks'),
        ('menu_theme', 14, 80, 4, 392.0, 0, 0.7, False, 'short calm menu loop, no drums'),
        ('boss_theme', 15, 132, 12, 220.0, 1, 1.0, True, 'boss theme: driving low A pentatonic over heavy taiko'),
    ]
    for name, seed, bpm, bars, root, style, dens, drums, desc in themes:
        x = music(seed, bpm, bars, root, style, dens, drums)
        write(os.path.join(d, name + '.wav'), x, 0.8)
        S['music/' + name] = desc + ' (seamless loop, %.1f s)' % (len(x) / SR)
    return S


# -- chapter themes (forest, mountain, snow) ----------------------------------------
# Each chapter has its own scale and instruments, so that the three sets differ in mood before
# any note is compared: the forest is minor and hushed (breathy flute over koto, woodblocks), the
# mountain wide and heroic (horn and drone over heavy taiko), the snow glassy and slow (bells and
# a soft pad, hardly any drums).

SCALES = {
    'minor': [0, 3, 5, 7, 10],      # minor pentatonic
    'yo': [0, 2, 5, 7, 9],          # bright, open
    'in': [0, 1, 5, 7, 8],          # dark, tense
    'hirajoshi': [0, 2, 3, 7, 8],   # cold, still
}


def scale_note(deg, root, scale):
    octv, idx = divmod(deg, len(scale))
    return root * 2 ** ((scale[idx] + 12 * octv) / 12.0)


def shakuhachi(sec, f, seed):
    """Breathy bamboo flute: more air, slower and deeper vibrato than the bamboo chapter's flute."""
    n = int(sec * SR)
    rnd = random.Random(seed)
    out, ph, lp = [], 0.0, 0.0
    att, rel = int(0.12 * SR), int(0.2 * SR)
    for i in range(n):
        vib = 1 + 0.011 * math.sin(TAU * 4.1 * i / SR) * min(1.0, i / (0.4 * SR))
        ph += f * vib / SR
        p = TAU * ph
        s = math.sin(p) + 0.12 * math.sin(2 * p)
        lp += 0.35 * ((rnd.random() * 2 - 1) - lp)
        a = min(1.0, i / att) * min(1.0, (n - i) / rel)
        out.append((s + lp * 0.7) * a)
    return out


def bell(sec, f, decay=0.9):
    """Glassy bell: inharmonic partials, each fading at its own rate."""
    parts = [mul(tone(sec, f * r, None, 'sine', 0.002, decay / (1 + 0.6 * k)), g)
             for k, (r, g) in enumerate(((1.0, 1.0), (2.0, 0.35), (2.76, 0.3), (5.4, 0.12)))]
    return mix(*parts)


def horn(sec, f):
    """Soft brass: a low-passed saw with a slow swell."""
    x = tone(sec, f, None, 'saw', min(0.25, sec * 0.3), sec * 0.9, 0.004)
    return lowpass(lowpass(x, f * 3.0), f * 4.0)


def lead_voice(kind, sec, f, seed):
    if kind == 'shaku':
        return shakuhachi(sec, f, seed)
    if kind == 'horn':
        return horn(sec, f)
    if kind == 'bell':
        return bell(sec + 0.8, f, 0.5 + sec * 0.3)
    return flute(sec, f, seed)


# Drum hits per half-beat (8 per bar): taiko, woodblock and shaker steps, and their gains.
DRUM_PATTERNS = {
    'forest': ((0, 3), (2, 5, 7), (1, 3, 5, 7), 0.35, 0.3, 0.1),
    'mountain': ((0, 1, 4, 6), (2,), (0, 2, 4, 6), 0.75, 0.2, 0.14),
    'march': ((0, 2, 3, 4, 6), (1, 5), tuple(range(8)), 0.6, 0.22, 0.12),
    'snow': ((0,), (), (2, 6), 0.18, 0.0, 0.08),
}


def chapter_music(t):
    """One looping theme from its description `t` (see build_music)."""
    scale = SCALES[t['scale']]
    beat = 60.0 / t['bpm']
    bars = t['bars']
    out = zeros(beat * 4 * bars)
    rnd = random.Random(t['seed'])
    root = t['root']
    prog = t['prog']
    # drone: root and fifth under the whole loop, swelling with each bar
    if t.get('drone'):
        for b in range(bars):
            f = scale_note(prog[b % len(prog)] - 10, root, scale)
            for r, g in ((1.0, 0.22), (1.5, 0.12)):
                add(out, tone(beat * 4.4, f * r, None, 'tri', beat * 1.2, beat * 3.0), b * 4 * beat, g * t['drone'], wrap=True)
    # accompaniment: koto plucks or bells on the half beats
    for b in range(bars):
        deg0 = prog[b % len(prog)]
        for k, off in enumerate(t['arp']):
            if off is None or rnd.random() > t['density']:
                continue
            tt = b * 4 * beat + k * beat / 2
            f = scale_note(deg0 + off - 5, root, scale)
            if t['comp'] == 'bell':
                add(out, bell(1.6, f * 2, 0.7), tt, 0.16, wrap=True)
            else:
                add(out, pluck(1.2, f, t['seed'] * 1000 + b * 10 + k, 0.6, 0.995), tt, 0.28, wrap=True)
    # bass on the bar
    for b in range(bars):
        f = scale_note(prog[b % len(prog)] - 10, root, scale)
        add(out, tone(beat * 3.5, f, None, 'tri', 0.02, beat * 2.0), b * 4 * beat, 0.32 * t.get('bass', 1.0), wrap=True)
    # lead: stepwise phrases that come home to the root at the end of every fourth bar
    total, pos, deg, k = bars * 4, 0.0, 5, 0
    steps = t['rhythm']
    while pos < total - 0.01:
        ln = min(steps[k % len(steps)], total - pos)
        bar = int(pos // 4)
        if bar % 4 == 3 and (pos % 4) >= 2:
            deg = 5
        else:
            deg = max(2, min(10, deg + rnd.choice([-2, -1, -1, 1, 1, 2, 0])))
        if rnd.random() >= t.get('rests', 0.12) or ln > 1:
            f = scale_note(deg, root, scale)
            add(out, lead_voice(t['lead'], ln * beat * 1.05 + 0.05, f, t['seed'] * 7 + k), pos * beat,
                t.get('lead_gain', 0.3), wrap=True)
        pos += ln
        k += 1
    if t.get('drums'):
        taiko, wood, shaker, gt, gw, gs = DRUM_PATTERNS[t['drums']]
        for b in range(bars):
            for q in range(8):
                tt = b * 4 * beat + q * beat / 2
                s = t['seed'] + b * 8 + q
                if q in taiko:
                    add(out, drum('taiko', s), tt, gt, wrap=True)
                if q in wood:
                    add(out, drum('wood', s), tt, gw, wrap=True)
                if q in shaker:
                    add(out, drum('shaker', s), tt, gs, wrap=True)
    return reverb(out, t.get('reverb', 0.35), wrap=True)


# name, description and the theme's parameters; keys differ within and across chapters.
CHAPTER_THEMES = [
    ('forest_theme_1', 'forest theme 1: hushed A minor pentatonic, breathy flute over koto and woodblocks',
     dict(seed=21, bpm=88, bars=8, root=220.0, scale='minor', prog=[0, 3, 2, 4], arp=[0, 2, 4, 2, 5, 4, 2, 1],
          density=0.8, comp='pluck', lead='shaku', rhythm=[2, 1, 1, 3, 1, 2, 0.5, 1.5], drums='forest', drone=0.6)),
    ('forest_theme_2', 'forest theme 2: restless E minor pentatonic, quick koto runs and taiko',
     dict(seed=22, bpm=112, bars=10, root=164.81, scale='minor', prog=[0, 2, 3, 1], arp=[0, 2, 4, 5, 4, 2, 5, 7],
          density=0.95, comp='pluck', lead='flute', rhythm=[1, 0.5, 0.5, 1, 2, 1, 0.5, 1.5], drums='march')),
    ('forest_theme_3', 'forest theme 3: dark B minor pentatonic, slow drone and distant bells, no drums',
     dict(seed=23, bpm=70, bars=6, root=246.94, scale='minor', prog=[0, 4, 3, 0], arp=[0, None, 4, None, 2, None, 5, None],
          density=0.9, comp='bell', lead='shaku', rhythm=[3, 1, 2, 2, 4], drone=1.0, rests=0.2, reverb=0.5)),
    ('mountain_theme_1', 'mountain theme 1: heroic G yo scale, horn over drone and heavy taiko',
     dict(seed=31, bpm=96, bars=8, root=196.0, scale='yo', prog=[0, 3, 4, 2], arp=[0, 4, 2, 5, 0, 4, 2, 5],
          density=0.75, comp='pluck', lead='horn', rhythm=[2, 1, 1, 4, 1, 1, 2], drums='mountain', drone=0.8, lead_gain=0.4)),
    ('mountain_theme_2', 'mountain theme 2: tense F in scale, driving taiko march and koto',
     dict(seed=32, bpm=124, bars=10, root=174.61, scale='in', prog=[0, 1, 3, 0], arp=[0, 2, 4, 2, 5, 4, 2, 4],
          density=0.9, comp='pluck', lead='flute', rhythm=[1, 1, 0.5, 0.5, 2, 1, 1, 1], drums='march', bass=1.3)),
    ('mountain_theme_3', 'mountain theme 3: wide B-flat yo scale, flute above the clouds, sparse taiko',
     dict(seed=33, bpm=78, bars=7, root=233.08, scale='yo', prog=[0, 4, 3, 1], arp=[0, None, 4, 2, None, 5, 4, None],
          density=0.85, comp='pluck', lead='flute', rhythm=[3, 1, 2, 1, 1, 4], drums='forest', drone=1.0, reverb=0.45)),
    ('snow_theme_1', 'snow theme 1: still F-sharp hirajoshi, bells over a soft pad, no drums',
     dict(seed=41, bpm=68, bars=6, root=369.99, scale='hirajoshi', prog=[0, 3, 2, 4], arp=[0, None, 2, 4, None, 5, None, 2],
          density=0.9, comp='bell', lead='bell', rhythm=[2, 2, 1, 3, 2, 4], drone=0.9, rests=0.25, reverb=0.55, lead_gain=0.22)),
    ('snow_theme_2', 'snow theme 2: gentle C-sharp hirajoshi, flute and bell arpeggios, a soft shaker',
     dict(seed=42, bpm=84, bars=7, root=277.18, scale='hirajoshi', prog=[0, 2, 4, 1], arp=[0, 2, 4, 5, 4, 2, 5, 4],
          density=0.8, comp='bell', lead='flute', rhythm=[2, 1, 1, 2, 2, 1, 3], drums='snow', drone=0.6, reverb=0.5)),
    ('snow_theme_3', 'snow theme 3: glassy E-flat hirajoshi, a slow breathy flute in a long echo',
     dict(seed=43, bpm=62, bars=5, root=311.13, scale='hirajoshi', prog=[0, 4, 3, 2], arp=[0, None, None, 4, None, None, 2, None],
          density=1.0, comp='bell', lead='shaku', rhythm=[4, 2, 2, 3, 1, 4], drone=1.0, rests=0.3, reverb=0.6, bass=0.7)),
]


def build_chapter_music(d, only=None):
    S = {}
    for name, desc, t in CHAPTER_THEMES:
        if only and name not in only:
            continue
        x = chapter_music(t)
        write(os.path.join(d, name + '.wav'), x, 0.8)
        S['music/' + name] = desc + ' (seamless loop, %.1f s)' % (len(x) / SR)
    return S


GROUPS = {
    'AudioClip_Jump': ['sfx/jump_voice_%d' % i for i in range(1, 7)],
    'AudioClip_DashOk': ['sfx/dash_voice_%d' % i for i in range(1, 5)],
    'AudioClip_Checkpoint': ['sfx/checkpoint_voice_%d' % i for i in range(1, 4)],
    'AudioClip_Death': ['sfx/death_1', 'sfx/death_2', 'sfx/death_3'],
    'AudioClip_DeathKillZone': ['sfx/death_killzone'],
    'AudioClip_DeathDoc': ['sfx/death_poison'],
    'AudioClip_DeathChay': ['sfx/death_burn'],
    'AudioClip_3mang': ['sfx/lives_warning'],
    'AudioClip_gameOver': ['sfx/game_over'],
    'AudioClip_FootStep': ['sfx/footstep_1', 'sfx/footstep_2', 'sfx/footstep_3'],
    'AudioClip_EnemyXienkg': ['sfx/enemy_shout_1', 'sfx/enemy_shout_2'],
    'AudioClip_EnemyXienkk': ['sfx/enemy_thrust_1', 'sfx/enemy_thrust_2'],
    'AudioClip_EnemyChem': ['sfx/enemy_slash_1', 'sfx/enemy_slash_2'],
    'AudioClip_EnemyChemK': ['sfx/enemy_slash_2', 'sfx/enemy_thrust_1'],
    'AudioClip_EnemyDeath': ['sfx/enemy_death_1', 'sfx/enemy_death_2'],
    'AudioClip_EnemiesGback_clip': ['sfx/enemy_goback_1', 'sfx/enemy_goback_2'],
    'AudioClip_DinhBayGau': ['sfx/death_1', 'sfx/death_3'],
    'AudioClip_DinhBayLong': ['sfx/death_2'],
    'AudioClip_Set': ['sfx/electric_zap'],
    'AudioFuego_Set': ['sfx/fire_whoosh'],
    'tingting': ['sfx/tingting'],
    # One slot per chapter theme index the level controller draws: Truc 0-2, Nui 3-5, Rung 6-8,
    # Boss 9-11, Tuyet 12-14.
    'themeMusicClip': ['music/bamboo_theme_%d' % i for i in (1, 2, 3)] + ['music/mountain_theme_%d' % i for i in (1, 2, 3)] +
                      ['music/forest_theme_%d' % i for i in (1, 2, 3)] + ['music/boss_theme'] * 3 +
                      ['music/snow_theme_%d' % i for i in (1, 2, 3)],
    'menuMusic': ['music/menu_theme'],
    'MauFiteuClips': ['sfx/shuriken_hit_flesh_1', 'sfx/shuriken_hit_flesh_2'],
    'MauXanhClips': ['sfx/shuriken_hit_flesh_2'],
    'CritClips': ['sfx/crit_hit'],
    'DatDaClips': ['sfx/shuriken_hit_ground'],
    'TiaLuaClips': ['sfx/shuriken_hit_metal'],
    'ManhGoClips': ['sfx/shuriken_hit_wood'],
    'ManhSuClips': ['sfx/hit_ceramic'],
    'KhoiTuyetClips': ['sfx/transform_puff'],
    'TienVangClips': ['sfx/coin_1', 'sfx/coin_2'],
    'HoiSinhClip': ['sfx/revive_chime'],
    'AnMauClip': ['sfx/heart_pickup'],
    'BVClip': ['sfx/shield_pickup'],
    'DMClip': ['sfx/gem_sparkle'],
    'scrollClip': ['sfx/scroll_pickup'],
    'boomNoClip': ['sfx/explosion'],
    'boomXiClip': ['sfx/bomb_fuse'],
    'enterCpClip': ['sfx/checkpoint_chime'],
    'damBayGauClip': ['sfx/trap_snap'],
    'LinhLongClip': ['sfx/cage_clang'],
    'LongRoiClip': ['sfx/cage_land'],
    'ThungGoClip': ['sfx/hit_barrel'],
    'AudioSource_Click': ['sfx/click'],
    'AudioFinish': ['sfx/finish_fanfare'],
    'samsetClip': ['sfx/portal_thunder'],
    'logoSoundClip': ['sfx/logo_sting'],
    'PlayerJump': ['sfx/jump_whoosh'],
    'PlayerDoubleJump': ['sfx/double_jump_whoosh'],
    'PlayerLand': ['sfx/land_thud'],
    'PlayerDash': ['sfx/dash_swoosh'],
    'PlayerFi': ['sfx/shuriken_throw'],
    'PlayerWall': ['sfx/wall_slide'],
    'napdan': ['sfx/gun_reload'],
    'bandan': ['sfx/gun_shot'],
    'fireA': ['sfx/arrow_fire'],
    'readyA': ['sfx/bow_draw'],
    'dieA': ['sfx/enemy_death_1'],
    'EnemyDiesAudio': ['sfx/bee_sting'],
}


def build(audio_dir):
    clips = {}
    clips.update(build_sfx(os.path.join(audio_dir, 'sfx')))
    clips.update(build_trap_sfx(os.path.join(audio_dir, 'sfx')))
    clips.update(build_voices(os.path.join(audio_dir, 'sfx')))
    clips.update(build_music(os.path.join(audio_dir, 'music')))
    clips.update(build_chapter_music(os.path.join(audio_dir, 'music')))
    for g, members in GROUPS.items():
        for m in members:
            assert m in clips, (g, m)
    doc = {"sampleRate": SR, "format": "wav, 16-bit PCM, mono",
           "clips": dict(sorted(clips.items())), "groups": GROUPS}
    with open(os.path.join(audio_dir, 'clips.json'), 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
    return clips
