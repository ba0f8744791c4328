#!/usr/bin/env python3
"""Title and logo pictures: the title screen, the small board banner, the About logo and
About background, and the application icon."""
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the source folder free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *   # noqa: E402,F403

ICON = os.path.normpath(os.path.join(ART, '..', 'icons', 'tribulon.svg'))


def spotlight(svg, x, y, angle, length, spread, colour, opacity):
    """A cone of light from (x, y), pointing at `angle` (0 = down), fading with distance."""
    dx, dy = direction(angle)
    ex, ey = x + dx * length, y + dy * length
    nx, ny = -dy, dx
    w = length * math.tan(math.radians(spread / 2))
    paint = svg.linear([(0, colour, opacity), (.6, colour, opacity * .35), (1, colour, 0)], x, y, ex, ey)
    svg.polygon([(x + nx * 4, y + ny * 4), (ex + nx * w, ey + ny * w), (ex - nx * w, ey - ny * w),
                 (x - nx * 4, y - ny * 4)], fill=paint)
    svg.glow(x, y, 26, colour, .9)
    svg.circle(x, y, 7, fill=WHITE)


def ribbon(svg, cx, cy, w, h, text, size):
    """A magenta banner with folded ends and a gold edge, white lettering."""
    x0, x1 = cx - w / 2, cx + w / 2
    tail = h * .9
    for sign in (-1, 1):
        ex = cx + sign * (w / 2 - 10)
        svg.polygon([(ex, cy - h / 2 + 10), (ex + sign * tail * 1.4, cy - h / 2 + 10),
                     (ex + sign * tail * .9, cy + 10), (ex + sign * tail * 1.4, cy + h / 2 + 10),
                     (ex, cy + h / 2 + 10)], fill=MAGENTA_DARK, stroke=INK, stroke_width=4, stroke_linejoin='round')
        svg.polygon([(ex, cy + h / 2), (ex - sign * 12, cy + h / 2), (ex, cy + h / 2 + 10)], fill='#6a0a3e')
    body = svg.vgrad('#ff6cba', MAGENTA_DARK, cy - h / 2, cy + h / 2, mid=MAGENTA)
    svg.rect(x0 + 10, cy - h / 2, w - 20, h, rx=6, fill=body, stroke=INK, stroke_width=4)
    svg.rect(x0 + 16, cy - h / 2 + 5, w - 32, h - 10, rx=4, fill='none', stroke=GOLD, stroke_width=2.5)
    svg.rect(x0 + 20, cy - h / 2 + 7, w - 40, h * .28, rx=4, fill=WHITE, fill_opacity=.22)
    svg.label(cx + 2, cy + size * .36 + 2, text, size, fill=INK, anchor='middle', fill_opacity=.6)
    svg.label(cx, cy + size * .36, text, size, fill=WHITE, anchor='middle')


def stage_floor(svg, cx, top, w, h, rows=2):
    """An elliptic stage with a lit rim of bulbs and a glossy top."""
    svg.ellipse(cx, top + h * .55, w / 2 + 10, h * .55, fill=NIGHT)
    svg.ellipse(cx, top + h * .5, w / 2, h * .5, fill=svg.vgrad('#5b2a8c', '#1b0a33', top, top + h), stroke=INK, stroke_width=4)
    svg.ellipse(cx, top + h * .42, w / 2 - 22, h * .36, fill=svg.radial(
        [(0, '#b58cff', .55), (.6, '#7c43d6', .25), (1, '#4a1d7a', 0)], cx, top + h * .42, w / 2 - 22))
    pts = []
    n = 22
    for k in range(n):
        a = math.pi * (k + .5) / n
        pts.append((cx - (w / 2 - 6) * math.cos(a), top + h * .5 + (h * .5 - 6) * math.sin(a)))
    bulbs(svg, pts, 4.5)


def presentacion():
    W, H = 800, 600
    s = Svg(W, H, 'Tribulon')
    s.rect(0, 0, W, H, fill=s.radial([(0, '#4b1b7d'), (.55, '#22093f'), (1, '#0b0316')], 400, 250, 520))
    sunburst(s, 400, 250, 700, 28, '#b066ff', .10, turn=-90)
    # spotlights from the rigging
    spotlight(s, 70, -10, -32, 640, 22, CYAN, .35)
    spotlight(s, 730, -10, 32, 640, 22, MAGENTA, .35)
    spotlight(s, 250, -20, -8, 560, 16, GOLD, .22)
    spotlight(s, 550, -20, 8, 560, 16, LIME, .2)
    # a giant faint question mark behind everything
    question_mark(s, 400, 250, 440, 'violet', .25, flat=True)
    # floating question marks
    for cx, cy, hgt, col, rot in ((92, 200, 120, 'cyan', -16), (712, 205, 120, 'magenta', 14),
                                  (170, 440, 70, 'gold', -10), (640, 450, 72, 'lime', 12),
                                  (300, 95, 54, 'orange', -8), (520, 90, 54, 'gold', 10)):
        s.glow(cx, cy, hgt * .75, TONES[col][1], .35)
        question_mark(s, cx, cy, hgt, col, 1, rot)
    stage_floor(s, 400, 455, 620, 140)
    # the logo, with a gold plate behind it
    s.glow(400, 265, 330, GOLD, .28)
    logo_centered(s, 400, 262, 700)
    ribbon(s, 400, 372, 540, 50, '¡EL GRAN CONCURSO DE PREGUNTAS!', 23)
    # sparkles
    rng = Rng(2024)
    for _ in range(34):
        x, y = rng.uniform(20, 780), rng.uniform(20, 580)
        if 170 < y < 420 and 60 < x < 740:
            continue
        r = rng.uniform(4, 13)
        s.sparkle(x, y, r, rng.choice([WHITE, GOLD_LIGHT, '#b5f3ff', '#ffc2e6']), rng.uniform(.6, 1), rng.uniform(0, 45))
    for x, y, r in ((150, 170, 22), (655, 160, 20), (405, 170, 16), (250, 330, 14), (560, 335, 14)):
        s.glow(x, y, r * 1.6, WHITE, .6)
        s.sparkle(x, y, r, WHITE)
    s.save(out('imlbase', 'presentacion'))


def mini():
    W, H = 127, 36
    s = Svg(W, H, 'Tribulon')
    s.rect(1, 1, W - 2, H - 2, rx=9, fill=s.vgrad('#3b1663', NIGHT, 0, H), stroke=GOLD, stroke_width=2)
    s.rect(4, 3.5, W - 8, 9, rx=5, fill=WHITE, fill_opacity=.12)
    for x in (7, W - 7):
        s.glow(x, H / 2, 5, GOLD, .9)
        s.circle(x, H / 2, 2, fill=GOLD_LIGHT)
    logo_centered(s, W / 2, H / 2 + .5, 108, glow=False, extrude=False, tilt=3)
    s.save(out('imlJuego', 'mini'))


def trb():
    W, H = 576, 164
    s = Svg(W, H, 'Tribulon')
    s.glow(W / 2, H / 2, 280, GOLD, .22)
    logo_centered(s, W / 2, H / 2 - 2, 548)
    for x, y, r in ((26, 22, 13), (552, 28, 12), (150, 146, 9), (430, 12, 10), (300, 150, 7)):
        s.sparkle(x, y, r, WHITE)
    s.save(out('imlAcerca', 'trb'))


def acerca_fondo():
    W, H = 800, 600
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.linear([(0, '#1a0833'), (.55, '#2d0f52'), (1, '#120424')], 0, 0, W, H))
    sunburst(s, 640, 300, 700, 24, '#9a5cff', .09)
    s.glow(640, 300, 330, MAGENTA, .25)
    # a calm dark panel on the left where the credits are written
    s.rect(-20, 60, 440, 470, rx=30, fill=NIGHT, fill_opacity=.55, stroke='#7b4bc4', stroke_width=3, stroke_opacity=.6)
    # bulbs along the top and bottom edges
    bulbs(s, [(20 + k * 38.3, 18) for k in range(20)], 5, lit=lambda i: i % 2 == 0)
    bulbs(s, [(20 + k * 38.3, 508) for k in range(20)], 5, lit=lambda i: i % 2 == 1)
    for cx, cy, hgt, col, rot in ((520, 130, 80, 'cyan', -12), (690, 420, 100, 'gold', 10),
                                  (500, 430, 60, 'magenta', 8), (700, 130, 56, 'lime', 14)):
        s.glow(cx, cy, hgt * .8, TONES[col][1], .3)
        question_mark(s, cx, cy, hgt, col, 1, rot)
    rng = Rng(77)
    for _ in range(40):
        x, y = rng.uniform(440, 790), rng.uniform(40, 490)
        s.sparkle(x, y, rng.uniform(3, 10), rng.choice([WHITE, GOLD_LIGHT, '#b5f3ff']), rng.uniform(.5, 1), rng.uniform(0, 45))
    for _ in range(30):
        x, y = rng.uniform(10, 430), rng.uniform(40, 500)
        s.circle(x, y, rng.uniform(.8, 2), fill=WHITE, fill_opacity=rng.uniform(.2, .5))
    s.save(out('imlAcerca', 'fondo'))


def icon():
    W = 256
    s = Svg(W, W, 'Tribulon')
    s.rect(8, 8, 240, 240, rx=52, fill=INK)
    s.rect(14, 14, 228, 228, rx=46, fill=s.radial([(0, '#6a2bb0'), (.6, '#2d0f52'), (1, NIGHT)], 128, 110, 190))
    sunburst(s, 128, 128, 112, 16, '#c08cff', .14)
    s.rect(14, 14, 228, 228, rx=46, fill='none', stroke=GOLD, stroke_width=8)
    s.glow(128, 120, 120, GOLD, .35)
    # a big "T" in the logo lettering with a magenta question mark beside it
    logo(s, 58, 52, 150, 'T', colours=['gold'], bounce=False, glow=False)
    question_mark(s, 184, 168, 84, 'magenta', 1, 12)
    s.sparkle(58, 52, 20, WHITE)
    s.sparkle(206, 62, 14, WHITE)
    s.save(ICON)


if __name__ == '__main__':
    presentacion()
    mini()
    trb()
    acerca_fondo()
    icon()
