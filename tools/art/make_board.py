#!/usr/bin/env python3
"""Board and window furniture: the board backdrop, the score podium, the category button
light, the answer push-button, the music switch faces, the network pictures and the
background of the character, score and honour-roll windows."""
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the source folder free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *   # noqa: E402,F403


def curtain(s, x0, x1, top, bottom, folds, flip=False):
    """Velvet stage curtain: vertical folds with light and shade."""
    w = (x1 - x0) / folds
    for k in range(folds):
        x = x0 + k * w
        paint = s.linear([(0, '#5c0632'), (.35, '#e0247a'), (.55, '#ff5aa8'), (1, '#6a0838')], x, 0, x + w, 0)
        s.rect(x - .5, top, w + 1, bottom - top, fill=paint)
    # the gathered hem
    edge = x1 if not flip else x0
    s.rect(min(x0, x1), bottom - 10, abs(x1 - x0), 10, fill='#4a0428', fill_opacity=.6)
    s.line(edge, top, edge, bottom, stroke=INK, stroke_width=4)


def preguntas():
    W, H = 715, 476
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.vgrad('#2a0f4d', '#0d0520', 0, H))
    # a video wall of glowing squares behind the board
    for r in range(9):
        for c in range(14):
            x, y = 40 + c * 46, 50 + r * 40
            glow = .5 + .5 * math.sin(c * .7 + r * .9)
            col = [CYAN, MAGENTA, VIOLET, CYAN_DARK][(c + r) % 4]
            s.rect(x, y, 40, 34, rx=5, fill=col, fill_opacity=.12 + .2 * glow)
    s.glow(W / 2, H * .45, 330, '#b066ff', .35)
    # spotlight beams from above
    for x, col, lean in ((150, CYAN, 12), (357, GOLD, 0), (565, MAGENTA, -12)):
        top_w, bot_w = 14, 120
        dx = lean * 8
        s.polygon([(x - top_w, 20), (x + top_w, 20), (x + dx + bot_w, H), (x + dx - bot_w, H)],
                  fill=s.linear([(0, col, .35), (1, col, 0)], 0, 20, 0, H))
    # floor with a glossy stripe and lights
    s.rect(0, H - 60, W, 60, fill=s.vgrad('#4a1d7a', '#12062a', H - 60, H))
    s.rect(0, H - 60, W, 4, fill=GOLD, fill_opacity=.8)
    bulbs(s, [(30 + k * 41.5, H - 28) for k in range(16)], 5)
    # curtains at the sides
    curtain(s, 0, 62, 0, H - 60, 3)
    curtain(s, W - 62, W, 0, H - 60, 3, flip=True)
    # the top valance with marquee lamps
    s.rect(0, 0, W, 34, fill=s.vgrad('#ff5aa8', '#8a0a4a', 0, 34))
    s.path('M0,34 ' + ' '.join('Q%s %s' % (pt(x + 22, 54), pt(x + 44, 34)) for x in range(0, W, 44)) + ' V34 Z',
           fill='#b3126a', stroke=INK, stroke_width=2)
    s.rect(0, 30, W, 5, fill=GOLD)
    bulbs(s, [(22 + k * 37.5, 15) for k in range(19)], 4.5)
    s.save(out('imlJuego', 'preguntas'))


def panel():
    W, H = 133, 146
    s = Svg(W, H)
    # body of the podium
    body = rounded_poly_d([(14, 54), (119, 54), (110, 136), (23, 136)], 6)
    s.path(body, fill=s.linear([(0, '#7a1fd0'), (.5, '#c02aa8'), (1, '#5a158f')], 14, 0, 119, 0), stroke=INK, stroke_width=3)
    for x in (34, 52, 81, 99):
        s.line(x, 60, x + (66.5 - x) * .12, 130, stroke=WHITE, stroke_width=2, stroke_opacity=.18)
    s.glow(66.5, 92, 36, GOLD, .55)
    s.star(66.5, 93, 21, GOLD, stroke=INK, stroke_width=2.5, stroke_linejoin='round')
    s.star(66.5, 91, 12, GOLD_LIGHT)
    bulbs(s, [(30 + k * 18.2, 124) for k in range(5)], 3.2)
    # base
    s.rect(14, 134, 105, 10, rx=4, fill=s.vgrad('#3a1a5c', NIGHT, 134, 144), stroke=INK, stroke_width=2)
    # desk top
    s.rect(5, 44, 123, 13, rx=6, fill=s.vgrad(GOLD_LIGHT, GOLD_DARK, 44, 57), stroke=INK, stroke_width=2.5)
    s.rect(10, 46, 113, 3.5, rx=2, fill=WHITE, fill_opacity=.6)
    # the score display: dark glass with a cyan glow rim (the score is written here)
    s.rect(8, 6, 117, 38, rx=9, fill=INK)
    s.rect(11, 9, 111, 32, rx=7, fill=s.vgrad('#0c1d3a', '#050a18', 9, 41), stroke=CYAN, stroke_width=2)
    s.rect(14, 11, 105, 8, rx=4, fill=WHITE, fill_opacity=.08)
    for x in (17, 116):
        s.circle(x, 25, 2, fill=CYAN, fill_opacity=.8)
    s.save(out('imlJuego', 'panel'))


def bot1():
    W, H = 123, 113
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.radial([(0, '#fff8ea'), (.55, '#ffe6c6'), (1, '#ffcf9a')], W / 2, H * .42, 80))
    # faint diagonal light stripes
    d = ''
    for k in range(-6, 12):
        x = k * 16
        d += 'M%s L%s L%s L%s Z ' % (pt(x, 0), pt(x + 7, 0), pt(x + 7 + H * .5, H), pt(x + H * .5, H))
    s.path(d, fill=WHITE, fill_opacity=.22)
    s.ellipse(W / 2, H * .3, 52, 14, fill=WHITE, fill_opacity=.35)
    # tiny twinkles near the edges only (the middle carries the category name)
    for x, y, r in ((9, 12, 5), (112, 14, 4), (10, 100, 4), (113, 98, 5), (61, 8, 3), (62, 106, 3)):
        s.sparkle(x, y, r, '#ffb347', .7)
    s.rect(1, 1, W - 2, H - 2, fill='none', stroke='#ffb366', stroke_width=2, stroke_opacity=.6)
    s.save(out('imlJuego', 'bot1'))


def push_button():
    s = Svg(32, 32)
    s.circle(16, 16, 15.5, fill=INK)
    s.circle(16, 16, 14.2, fill=s.linear([(0, GOLD_LIGHT), (.5, GOLD), (1, GOLD_DARK)], 0, 2, 0, 30))
    s.circle(16, 16.6, 11, fill=INK, fill_opacity=.55)
    s.circle(16, 16, 10.6, fill=s.radial([(0, '#ff8ccb'), (.5, MAGENTA), (1, MAGENTA_DARK)], 13, 12, 13))
    s.ellipse(14.5, 11.5, 6.2, 3.8, fill=s.linear([(0, WHITE, .9), (1, WHITE, .1)], 0, 7.7, 0, 15.3))
    s.circle(20.5, 21, 1.4, fill=WHITE, fill_opacity=.5)
    s.save(out('imlcalaca', 'boton'))


def note_glyph(s, x, y, size, colour, ink=INK):
    """Two beamed eighth notes."""
    k = size / 20
    heads = [(x + 2 * k, y + 15 * k), (x + 13 * k, y + 13 * k)]
    d = 'M%s V%s L%s V%s' % (pt(heads[0][0] + 3.4 * k, heads[0][1]), f(y + 2 * k), pt(heads[1][0] + 3.4 * k, y), f(heads[1][1]))
    s.stroke(d, ink, 4.2 * k)
    for hx, hy in heads:
        s.ellipse(hx, hy, 4.4 * k, 3.4 * k, fill=ink, transform='rotate(-20 %s %s)' % (f(hx), f(hy)))
    s.stroke(d, colour, 2 * k)
    s.stroke('M%s L%s' % (pt(heads[0][0] + 3.4 * k, y + 3 * k), pt(heads[1][0] + 3.4 * k, y + 1 * k)), colour, 3 * k, cap='butt')
    for hx, hy in heads:
        s.ellipse(hx, hy, 3.4 * k, 2.5 * k, fill=colour, transform='rotate(-20 %s %s)' % (f(hx), f(hy)))


def music_face(on):
    """The title-screen music switch: a round lamp button with a note. `on` = the bright
    face shown while the music is off (click to play); otherwise a dimmed note with a slash."""
    s = Svg(32, 32)
    s.circle(16, 16, 15.5, fill=INK)
    s.circle(16, 16, 14.3, fill=s.linear([(0, '#ffe97a'), (1, GOLD_DARK)], 0, 2, 0, 30))
    if on:
        s.circle(16, 16, 11.6, fill=s.radial([(0, '#b36bff'), (1, '#3b1270')], 13, 12, 15))
        s.glow(16, 16, 11, CYAN, .45)
        note_glyph(s, 8.4, 7.2, 17, '#c6ffef')
        s.sparkle(24.5, 8.5, 3.4, WHITE)
    else:
        s.circle(16, 16, 11.6, fill=s.radial([(0, '#4d3a66'), (1, '#1c0f30')], 13, 12, 15))
        note_glyph(s, 8.4, 7.2, 17, '#9a8fb0')
        s.stroke('M9,23 L23,9', INK, 5)
        s.stroke('M9,23 L23,9', RED, 2.8)
    s.ellipse(13.5, 9, 6, 2.6, fill=WHITE, fill_opacity=.35)
    s.save(out('imlbase', 'musica' if on else 'sinmusica'))


def computer(s, x, y, screen):
    """A little desktop computer: monitor on a stand and a keyboard; (x, y) = top-left."""
    s.rect(x, y, 24, 19, rx=3, fill=s.vgrad('#e9e4f4', '#a79cc4', y, y + 19), stroke=INK, stroke_width=1.8)
    s.rect(x + 3, y + 3, 18, 12, rx=1.5, fill=s.vgrad(screen, '#06324a', y + 3, y + 15))
    s.path('M%s l8,-4 v4 Z' % pt(x + 4, y + 14), fill=WHITE, fill_opacity=.35)
    s.rect(x + 9, y + 19, 6, 4, fill='#8a80a8', stroke=INK, stroke_width=1.4)
    s.rect(x + 4, y + 22.5, 16, 3, rx=1.5, fill='#c8c0dc', stroke=INK, stroke_width=1.4)
    s.rect(x + 1, y + 27, 22, 5, rx=1.5, fill='#e9e4f4', stroke=INK, stroke_width=1.4)
    for k in range(5):
        s.line(x + 4 + k * 4, y + 29.5, x + 6 + k * 4, y + 29.5, stroke='#7a6f9a', stroke_width=1.2)


def red():
    s = Svg(59, 54)
    s.glow(29.5, 27, 26, CYAN, .25)
    # the cable first, so it runs behind both machines
    d = 'M13,45 C13,53 29,51 29.5,44 C30,37 46,36 46,45'
    s.stroke(d, INK, 4.4)
    s.stroke(d, LIME, 2.4)
    computer(s, 1, 4, '#5fe6ff')
    computer(s, 34, 14, '#ff7ac0')
    s.sparkle(29.5, 44, 4, WHITE)
    s.save(out('imlRed', 'red'))


def red_fondo():
    W, H = 403, 219
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.linear([(0, '#0a0a26'), (.6, '#1a1050'), (1, '#2d0f52')], 0, 0, W, H))
    s.glow(310, 120, 170, CYAN, .3)
    s.glow(360, 40, 90, MAGENTA, .25)
    rng = Rng(7)
    nodes = [(rng.uniform(140, 395), rng.uniform(10, 210)) for _ in range(16)]
    for i, (x, y) in enumerate(nodes):
        for x2, y2 in nodes[i + 1:]:
            if math.hypot(x - x2, y - y2) < 85:
                s.line(x, y, x2, y2, stroke=CYAN, stroke_width=1.4, stroke_opacity=.35)
    for i, (x, y) in enumerate(nodes):
        col = [CYAN, MAGENTA, LIME, GOLD][i % 4]
        s.glow(x, y, 9, col, .6)
        s.circle(x, y, 2.6, fill=WHITE)
    for k in range(0, W, 24):
        s.line(k, 0, k, H, stroke=WHITE, stroke_opacity=.04, stroke_width=1)
    for k in range(0, H, 24):
        s.line(0, k, W, k, stroke=WHITE, stroke_opacity=.04, stroke_width=1)
    s.save(out('imlRed', 'fondo'))


def personajes_fondo():
    W, H = 600, 415
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.linear([(0, '#140a2e'), (.5, '#0c0820'), (1, '#05040f')], 0, 0, 0, H))
    # soft spotlight where the portrait frame stands
    s.glow(156, 225, 170, '#7a3cff', .35)
    s.polygon([(136, 0), (176, 0), (260, 330), (52, 330)], fill=s.linear([(0, '#c9a6ff', .22), (1, '#c9a6ff', 0)], 0, 0, 0, 330))
    s.ellipse(156, 335, 110, 16, fill='#7a3cff', fill_opacity=.25)
    # a faint studio grid on the right
    for k in range(0, W, 30):
        s.line(k, 0, k, H, stroke='#6a5acd', stroke_opacity=.07, stroke_width=1)
    for k in range(0, H, 30):
        s.line(0, k, W, k, stroke='#6a5acd', stroke_opacity=.07, stroke_width=1)
    # a thin gold line and small dim lamps along the top and bottom edges
    s.rect(0, 0, W, 6, fill=GOLD, fill_opacity=.5)
    s.rect(0, H - 6, W, 6, fill=GOLD, fill_opacity=.5)
    for k in range(24):
        x = 12 + k * 25
        s.circle(x, 16, 2.2, fill=GOLD_LIGHT, fill_opacity=.5)
        s.circle(x, H - 16, 2.2, fill=GOLD_LIGHT, fill_opacity=.5)
    rng = Rng(5)
    for _ in range(36):
        s.circle(rng.uniform(0, W), rng.uniform(24, H - 24), rng.uniform(.6, 1.6), fill=WHITE, fill_opacity=rng.uniform(.15, .4))
    s.save(out('imlPersonajes', 'fondo'))


if __name__ == '__main__':
    preguntas()
    panel()
    bot1()
    push_button()
    music_face(True)
    music_face(False)
    red()
    red_fondo()
    personajes_fondo()
