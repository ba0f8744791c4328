#!/usr/bin/env python3
"""Light effects: the firework burst (imlFuego 01-19) and the little twinkling corner
light of the title screen (imlLuz2 01-04). Both on transparent backgrounds."""
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the source folder free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *   # noqa: E402,F403

FIRE_FRAMES = 19
RISE = 3            # frames of the rocket climbing
CX, CY = 50, 46     # where it bursts
RINGS = [           # particles, colour, reach, size
    (16, GOLD, 44, 3.0),
    (12, MAGENTA, 30, 2.6),
    (8, CYAN, 16, 2.2),
]


def firework(i):
    s = Svg(100, 100)
    if i < RISE:                                  # the rocket climbs with a sparkly tail
        t = (i + 1) / (RISE + 1)
        y = lerp(98, CY + 6, t)
        s.stroke('M%s L%s' % (pt(CX, y + 22 * t + 6), pt(CX, y)), s.linear(
            [(0, GOLD, 0), (1, GOLD_LIGHT, .9)], CX, y + 22 * t + 6, CX, y), 2.4)
        s.glow(CX, y, 7, GOLD, .9)
        s.circle(CX, y, 2, fill=WHITE)
        for k in range(3):
            s.sparkle(CX + (k - 1) * 3, y + 8 + k * 5, 2.2, GOLD_LIGHT, .8)
        return s
    # the burst: t runs 0 -> 1 over the remaining frames
    n = FIRE_FRAMES - RISE
    t = (i - RISE) / (n - 1)
    grow = 1 - (1 - min(1.0, t / .55)) ** 2.4        # quick spread that eases out
    fade = 1.0 if t < .45 else max(.1, 1 - (t - .45) / .55)
    droop = 14 * max(0.0, t - .3) ** 1.6
    if t < .25:                                      # the flash at the centre
        s.glow(CX, CY, 34 * (1 - t * 2), WHITE, .9 * (1 - t * 4) + .1)
    s.glow(CX, CY + droop * .5, 46 * grow + 4, GOLD, .28 * fade)
    for ring, (count, colour, reach_, size) in enumerate(RINGS):
        light = TONES[{GOLD: 'gold', MAGENTA: 'magenta', CYAN: 'cyan'}[colour]][0]
        for k in range(count):
            a = 2 * math.pi * (k + .5 * ring) / count
            r = reach_ * grow
            x, y = CX + r * math.cos(a), CY + r * math.sin(a) + droop * (r / 44)
            tail = min(r * .55, 14)
            tx, ty = CX + (r - tail) * math.cos(a), CY + (r - tail) * math.sin(a) + droop * ((r - tail) / 44) * .6
            if fade > 0:
                s.stroke('M%s L%s' % (pt(tx, ty), pt(x, y)), s.linear([(0, colour, 0), (1, colour, .85 * fade)], tx, ty, x, y),
                         size * .9)
                twinkle = .5 + .5 * math.cos(3 * math.pi * t + k * 1.7)
                head = size * (1.1 - .5 * t) * (.7 + .3 * twinkle)
                s.circle(x, y, head * 1.8, fill=colour, fill_opacity=.35 * fade)
                s.circle(x, y, head, fill=light, fill_opacity=fade)
                if t > .35 and (k + ring) % 3 == int(t * 9) % 3:
                    s.sparkle(x, y, head * 2.6, WHITE, fade)
    if t > .3:                                        # glitter falling from the burst
        for k in range(10):
            a = 2 * math.pi * k / 10 + .3
            r = 20 + (k * 7) % 18
            x = CX + r * math.cos(a) * grow
            y = CY + r * math.sin(a) * grow + droop * 1.6 + 6
            s.circle(x, y, .9 + (k % 3) * .3, fill=WHITE, fill_opacity=.8 * fade * (.5 + .5 * math.sin(k + t * 12)))
    return s


def light(i):
    s = Svg(16, 16)
    pulse = [1.0, .75, .55, .75][i]
    s.glow(8, 8, 8, GOLD, .75 * pulse + .1)
    s.sparkle(8, 8, 7.6, GOLD, 1, angle=22.5 * i, thin=.26)
    s.sparkle(8, 8, 5.2 * (.7 + .3 * pulse), WHITE, 1, angle=22.5 * i + 45, thin=.3)
    s.circle(8, 8, 2.1, fill=WHITE)
    return s


if __name__ == '__main__':
    for i in range(FIRE_FRAMES):
        firework(i).save(out('imlFuego', '%02d' % (i + 1)))
    for i in range(4):
        light(i).save(out('imlLuz2', '%02d' % (i + 1)))
