#!/usr/bin/env python3
"""Portraits of the 24 characters (imlPersonajes 01-24), head and shoulders, 154x115.

Each character is a short recipe (skin, hair, face, clothes, headwear, the thing they
carry) read from the table below; the drawing parts are shared so that every portrait
has the same cartoon style: big friendly head, dark ink outlines, a coloured spotlight
behind. The table follows assets/content/Personajes.csv (IDPersonaje = file number)."""
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the source folder free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *   # noqa: E402,F403

W, H = 154, 115
HX, HY = 64, 51          # head centre
RX, RY = 22, 25          # face radii
LW = 2.2                 # outline width

SKIN = {  # light, shade
    'light': ('#f9d9bb', '#e0a982'), 'olive': ('#eec39a', '#cf9466'), 'tan': ('#dca374', '#b8794b'),
    'brown': ('#b87a4b', '#8f5630'), 'dark': ('#8a5431', '#64381c'), 'deep': ('#6b3d22', '#4a2612'),
}


def ink(**kw):
    kw.setdefault('stroke', INK)
    kw.setdefault('stroke_width', LW)
    kw.setdefault('stroke_linejoin', 'round')
    return kw


# --- background & body -------------------------------------------------------------------
def background(s, hue):
    light, mid, dark = TONES[hue]
    s.rect(0, 0, W, H, fill=s.radial([(0, mid), (.45, dark), (1, NIGHT)], HX, HY - 5, 120))
    sunburst(s, HX, HY, 170, 20, light, .13, turn=-90)
    s.glow(HX, HY, 70, WHITE, .25)
    for x, y, r in ((12, 14, 4.5), (140, 12, 4), (146, 58, 3), (8, 70, 3)):
        s.sparkle(x, y, r, WHITE, .8)


def body(s, c):
    kind = c.get('clothes', 'shirt')
    col = c.get('shirt', CYAN)
    d = 'M4,116 C6,97 20,87 44,84 L84,84 C108,87 122,97 124,116 Z'
    shade = c.get('shirt_dark', '#00000055')
    s.path(d, **ink(fill=s.vgrad(col, shade if shade.startswith('#') and len(shade) == 7 else col, 84, 116)))
    if kind == 'stripes':                         # sailor jersey / striped poncho
        for k, y in enumerate(range(90, 116, 6)):
            s.path('M%s L%s' % (pt(6 + (116 - y) * .1, y), pt(122 - (116 - y) * .1, y)),
                   stroke=c['stripe'][k % len(c['stripe'])], stroke_width=3, fill='none')
        s.path(d, fill='none', **ink())
    if kind == 'poncho':
        s.path('M14,116 L64,96 L114,116 Z', fill=c['stripe'][0])
        for k, off in enumerate((0, 6, 12)):
            s.path('M%s L64,%s L%s' % (pt(18 + off * 2.5, 116), f(100 + off), pt(110 - off * 2.5, 116)),
                   stroke=c['stripe'][(k + 1) % len(c['stripe'])], stroke_width=2.5, fill='none')
        s.path(d, fill='none', **ink())
    if kind == 'shawl':                           # flamenco shawl with flowers and fringe
        s.path('M6,116 C10,100 30,90 64,104 C98,90 118,100 122,116 Z', **ink(fill=c['stripe'][0]))
        for x, y in ((26, 104), (44, 110), (84, 110), (102, 104)):
            for k in range(5):
                a = math.radians(k * 72)
                s.circle(x + 3 * math.cos(a), y + 3 * math.sin(a), 2.2, fill=c['stripe'][1])
            s.circle(x, y, 1.6, fill=GOLD)
        for x in range(12, 118, 4):
            s.line(x, 112, x + 1, 116, stroke=c['stripe'][1], stroke_width=1.2)
    if kind == 'apron':
        s.path('M40,116 L42,92 L86,92 L88,116 Z', **ink(fill=WHITE))
        s.line(42, 92, 50, 84, stroke=WHITE, stroke_width=3)
        s.line(86, 92, 78, 84, stroke=WHITE, stroke_width=3)
    if kind == 'floral':
        rng = Rng(c['id'] * 17)
        for _ in range(14):
            x, y = rng.uniform(12, 118), rng.uniform(92, 114)
            col2 = rng.choice(c['stripe'])
            for k in range(4):
                a = math.radians(k * 90 + 45)
                s.circle(x + 2.2 * math.cos(a), y + 2.2 * math.sin(a), 1.8, fill=col2)
            s.circle(x, y, 1.2, fill=WHITE)
    if kind == 'vest':
        s.path('M12,116 C14,100 24,90 44,86 L52,116 Z', **ink(fill=c['stripe'][0]))
        s.path('M116,116 C114,100 104,90 84,86 L76,116 Z', **ink(fill=c['stripe'][0]))
    if kind == 'raincoat':
        s.path('M46,84 L64,100 L82,84', fill='none', **ink(stroke_width=2))
        s.line(64, 100, 64, 116, stroke=INK, stroke_width=2)
        for y in (104, 111):
            s.circle(70, y, 1.6, fill=INK)
    if kind == 'huipil':                          # embroidered square neckline
        s.path('M42,85 L46,100 L82,100 L86,85', fill='none', stroke=c['stripe'][0], stroke_width=5)
        for k in range(9):
            x = 46 + k * 4.5
            s.star(x, 100, 2.2, c['stripe'][k % 2 + 1], points=4)
        for x in range(16, 116, 8):
            s.path('M%s l3,-4 l3,4 Z' % pt(x, 112), fill=c['stripe'][(x // 8) % 3])
    if kind == 'palms':
        for x, y in ((24, 100), (50, 108), (96, 104), (112, 110)):
            s.stroke('M%s q2,-8 0,-12' % pt(x, y + 6), '#8a4b1c', 2)
            for a in (-60, -20, 20, 60):
                dx, dy = direction(180 + a)
                s.stroke('M%s q%s %s' % (pt(x, y - 6), pt(dx * 5, dy * 2), pt(dx * 7, dy * 5 + 3)), LIME_DARK, 2.2)
    if kind == 'jersey':                          # baseball shirt with a big number
        s.path('M56,84 L64,94 L72,84', fill='none', stroke=RED, stroke_width=3)
        s.label(64, 112, '7', 15, fill=RED, anchor='middle', stroke=INK, stroke_width=.8)
        for x in (22, 106):
            s.line(x, 92, x + (4 if x < 60 else -4), 116, stroke=RED, stroke_width=2)
    if kind == 'coat':                            # doctor's white coat with lapels
        s.path('M44,84 L58,112 L52,116 L40,116 L30,96 Z', **ink(fill='#f2f4f8'))
        s.path('M84,84 L70,112 L76,116 L88,116 L98,96 Z', **ink(fill='#f2f4f8'))
    if kind == 'charro':
        for x in (30, 98):
            for k in range(3):
                s.circle(x, 96 + k * 7, 2, fill='#e6e6f0', stroke=INK, stroke_width=.8)
        s.path('M30,92 Q64,110 98,92', fill='none', stroke='#c0c0d0', stroke_width=2)
    if kind == 'hiviz':
        s.path('M22,116 L30,90 L48,86 L52,116 Z', **ink(fill=ORANGE))
        s.path('M106,116 L98,90 L80,86 L76,116 Z', **ink(fill=ORANGE))
        for x0, x1 in ((26, 50), (78, 102)):
            s.line(x0 + 2, 104, x1, 104, stroke='#f0f0f0', stroke_width=3)
    if kind == 'sweater':
        for k in range(6):
            x = 24 + k * 16
            s.path('M%s l5,-5 l5,5 l-5,5 Z' % pt(x, 104), fill=c['stripe'][k % 2], stroke=INK, stroke_width=.8)
        s.path('M44,86 Q64,96 84,86', fill='none', stroke=c['stripe'][0], stroke_width=4)
    # collar for plain shirts
    if kind in ('shirt', 'raincoat', 'palms'):
        s.path('M48,84 L56,94 L64,86 L72,94 L80,84 Z', **ink(fill=c.get('collar', WHITE)))


def neck(s, c):
    light, shade = SKIN[c['skin']]
    s.path('M54,68 L54,86 Q64,92 74,86 L74,68 Z', **ink(fill=shade))


# --- head --------------------------------------------------------------------------------
def hair_back(s, c):
    st, col = c.get('hair', 'short'), c.get('hair_col', '#3b2314')
    if st == 'long':
        s.path('M%s C%s %s %s Z' % (pt(HX - RX - 4, HY - 4), pt(HX - RX - 10, HY + 40), pt(HX + RX + 10, HY + 40), pt(HX + RX + 4, HY - 4)),
               **ink(fill=col))
        s.path('M%s L%s L%s L%s Z' % (pt(HX - RX - 6, HY), pt(HX - RX - 8, HY + 44), pt(HX + RX + 8, HY + 44), pt(HX + RX + 6, HY)), **ink(fill=col))
    elif st == 'braids':
        for sx in (-1, 1):
            x = HX + sx * (RX + 2)
            for k in range(6):
                s.ellipse(x + sx * 1, HY + 6 + k * 8, 4.6, 5, **ink(fill=col, stroke_width=1.6))
            s.circle(x + sx * 1, HY + 54, 3, fill=c.get('accent', MAGENTA), stroke=INK, stroke_width=1.2)
    elif st == 'shortbraids':
        for sx in (-1, 1):
            x = HX + sx * (RX + 3)
            for k in range(3):
                s.ellipse(x, HY + 4 + k * 7, 4, 4.6, **ink(fill=col, stroke_width=1.6))
            s.circle(x, HY + 25, 2.6, fill=c.get('accent', GOLD), stroke=INK, stroke_width=1.2)
    elif st == 'ponytail':
        s.path('M%s Q%s %s Q%s %s Z' % (pt(HX + RX - 4, HY - 14), pt(HX + RX + 22, HY - 6), pt(HX + RX + 14, HY + 26),
                                       pt(HX + RX + 6, HY + 4), pt(HX + RX - 4, HY - 14)), **ink(fill=col))
    elif st == 'bob':
        s.path('M%s C%s %s %s C%s %s %s Z' % (pt(HX - RX - 5, HY + 14), pt(HX - RX - 10, HY - 40), pt(HX + RX + 10, HY - 40), pt(HX + RX + 5, HY + 14),
                                             pt(HX + 10, HY + 20), pt(HX - 10, HY + 20), pt(HX - RX - 5, HY + 14)), **ink(fill=col))
    elif st == 'curly':
        for k in range(11):
            a = math.radians(150 + k * 24)
            s.circle(HX + math.cos(a) * (RX + 2), HY - 2 + math.sin(a) * (RY + 1), 8.5, **ink(fill=col, stroke_width=1.6))
        for sx in (-1, 1):
            s.circle(HX + sx * (RX + 4), HY + 12, 7.5, **ink(fill=col, stroke_width=1.6))
    elif st == 'dreads':
        for k in range(9):
            x = HX - RX - 4 + k * 6.6
            if abs(x - HX) < RX - 6:
                continue
            s.path('M%s q-2,18 1,34' % pt(x, HY - 4), fill='none', stroke=INK, stroke_width=6.5, stroke_linecap='round')
            s.path('M%s q-2,18 1,34' % pt(x, HY - 4), fill='none', stroke=col, stroke_width=4, stroke_linecap='round')


def ears(s, c):
    light, shade = SKIN[c['skin']]
    for sx in (-1, 1):
        s.ellipse(HX + sx * (RX + 1), HY + 4, 4.5, 6, **ink(fill=light))
        s.ellipse(HX + sx * (RX + 1), HY + 4, 2, 3, fill=shade)
        if c.get('earrings'):
            s.circle(HX + sx * (RX + 1), HY + 14, 3.6, fill='none', stroke=GOLD, stroke_width=1.8)


def face(s, c):
    light, shade = SKIN[c['skin']]
    chin = c.get('chin', 1.0)
    d = 'M%s C%s %s %s C%s %s %s Z' % (
        pt(HX - RX, HY), pt(HX - RX, HY - RY * 1.35), pt(HX + RX, HY - RY * 1.35), pt(HX + RX, HY),
        pt(HX + RX, HY + RY * .95 * chin), pt(HX - RX, HY + RY * .95 * chin), pt(HX - RX, HY))
    s.path(d, **ink(fill=s.radial([(0, light), (.75, light), (1, shade)], HX - 5, HY - 8, RX * 1.5)))
    if c.get('age', 0) >= 2:      # a few friendly wrinkles
        for sx in (-1, 1):
            s.stroke('M%s q%s,2 %s,5' % (pt(HX + sx * 15, HY + 0), f(sx * 2), f(sx * 1)), shade, 1.2)
        s.stroke('M%s q5,-2 10,0' % pt(HX - 5, HY - 14), shade, 1.1)
    if c.get('stubble'):
        s.path('M%s C%s %s %s Q%s %s Z' % (pt(HX - RX + 2, HY + 8), pt(HX - RX + 4, HY + 30), pt(HX + RX - 4, HY + 30), pt(HX + RX - 2, HY + 8),
                                          pt(HX, HY + 14), pt(HX - RX + 2, HY + 8)), fill=shade, fill_opacity=.35)
    if c.get('blush', True):
        s.ellipse(HX - 13, HY + 11, 4.5, 3, fill='#ff6f7f', fill_opacity=.45)
        s.ellipse(HX + 13, HY + 11, 4.5, 3, fill='#ff6f7f', fill_opacity=.45)
    if c.get('flour'):
        for x, y, r in ((HX - 14, HY + 12, 2.6), (HX - 10, HY + 15, 1.6), (HX + 14, HY + 10, 2.2), (HX + 4, HY - 16, 1.8)):
            s.circle(x, y, r, fill=WHITE, fill_opacity=.85)
    if c.get('freckles'):
        for x, y in ((-15, 8), (-12, 10), (-16, 11), (15, 8), (12, 10), (16, 11)):
            s.circle(HX + x, HY + y, .8, fill='#a0522d')


def eyes(s, c):
    kind = c.get('eyes', 'open')
    iris = c.get('iris', '#4a2c17')
    y = HY + 1
    for sx in (-1, 1):
        x = HX + sx * 9
        k = kind
        if kind == 'wink':
            k = 'open' if sx < 0 else 'shut'
        if k in ('happy', 'shut'):
            s.stroke('M%s q4,-5 8,0' % pt(x - 4, y + 1), INK, 2)
        else:
            big = 1.25 if k == 'wide' else 1.0
            s.ellipse(x, y, 3.8 * big, 4.8 * big, **ink(fill=WHITE, stroke_width=1.4))
            s.circle(x + .4, y + .6, 2.7 * big, fill=iris)
            s.circle(x + .4, y + .6, 1.4 * big, fill=INK)
            s.circle(x - .8, y - 1, .9 * big, fill=WHITE)
    # eyebrows
    bw = c.get('brow_w', 2)
    bcol = c.get('brow', c.get('hair_col', '#3b2314'))
    lift = -3 if kind == 'wide' else 0
    for sx in (-1, 1):
        x = HX + sx * 9
        s.stroke('M%s q%s,-3 %s,0' % (pt(x - 4.5 * sx, y - 8 + lift), f(4.5 * sx), f(9 * sx)), bcol, bw)


def nose(s, c):
    light, shade = SKIN[c['skin']]
    s.path('M%s q-4,3 0,4' % pt(HX, HY + 6), fill='none', stroke=shade, stroke_width=1.8, stroke_linecap='round')
    s.ellipse(HX + 1, HY + 9.5, 3, 2, fill=shade, fill_opacity=.6)


def mouth(s, c):
    kind = c.get('mouth', 'smile')
    y = HY + 16
    if kind == 'smile':
        s.stroke('M%s q8,7 16,0' % pt(HX - 8, y), INK, 2)
        if c.get('dimple'):
            s.stroke('M%s q1.5,1 1,3' % pt(HX + 10, y - 1), INK, 1.1)
    elif kind in ('grin', 'laugh', 'huge'):
        w = {'grin': 9, 'laugh': 10, 'huge': 13}[kind]
        dep = {'grin': 8, 'laugh': 12, 'huge': 11}[kind]
        s.path('M%s q%s,%s %s,0 Z' % (pt(HX - w, y - 1), f(w), f(dep * 1.5), f(2 * w)), **ink(fill='#7a1030', stroke_width=1.8))
        s.path('M%s q%s,%s %s,0 Z' % (pt(HX - w + 2, y - .5), f(w - 2), f(dep * .45), f(2 * w - 4)), fill=WHITE)
        if kind != 'grin':
            s.ellipse(HX, y + dep * .55, w * .45, 2.2, fill='#ff6f8e')
    elif kind == 'o':
        s.ellipse(HX, y + 1, 3, 3.8, **ink(fill='#7a1030', stroke_width=1.6))
    elif kind == 'smirk':
        s.stroke('M%s q7,5 14,-3' % pt(HX - 6, y), INK, 2)


def facial_hair(s, c):
    col = c.get('beard_col', c.get('hair_col', '#3b2314'))
    if c.get('beard'):
        d = 'M%s C%s %s %s C%s %s %s Q%s %s Z' % (
            pt(HX - RX + 1, HY + 4), pt(HX - RX, HY + 34), pt(HX + RX, HY + 34), pt(HX + RX - 1, HY + 4),
            pt(HX + 12, HY + 14), pt(HX - 12, HY + 14), pt(HX - RX + 1, HY + 4), pt(HX - RX + 1, HY + 4), pt(HX - RX + 1, HY + 4))
        s.path(d, **ink(fill=col))
        s.path('M%s q8,5 14,0 q-7,6 -14,0 Z' % pt(HX - 7, HY + 19), fill='#7a1030')
    if c.get('mustache'):
        big = c['mustache']
        for sx in (-1, 1):
            s.path('M%s Q%s %s Q%s %s Q%s %s Z' % (
                pt(HX, HY + 11), pt(HX + sx * 7 * big, HY + 8), pt(HX + sx * 12 * big, HY + 15 + big),
                pt(HX + sx * 9 * big, HY + 14.5 + big), pt(HX + sx * 6 * big, HY + 14), pt(HX + sx * 2, HY + 15), pt(HX, HY + 13)),
                **ink(fill=col, stroke_width=1.6))


def hair_front(s, c):
    st, col = c.get('hair', 'short'), c.get('hair_col', '#3b2314')
    top = HY - RY * 1.0
    if st in ('short', 'ponytail', 'long', 'braids', 'shortbraids', 'bun', 'bob', 'curly', 'spiky'):
        if st == 'curly':
            for k in range(7):
                s.circle(HX - 17 + k * 5.7, top + 4 + (k % 2) * 2, 6, **ink(fill=col, stroke_width=1.4))
            return
        if st == 'spiky':
            d = 'M%s' % pt(HX - RX - 1, HY - 2)
            for ax, ay in ((-.9, -.9), (-.55, -.75), (-.45, -1.3), (-.1, -.95), (.1, -1.45), (.35, -.95), (.6, -1.25), (.75, -.7), (1.05, -.5)):
                d += ' L%s' % pt(HX + ax * RX, HY + ay * RY)
            d += ' L%s Q%s %s Z' % (pt(HX + RX + 1, HY - 2), pt(HX, HY - RY * .7), pt(HX - RX - 1, HY - 2))
            s.path(d, **ink(fill=col))
            return
        # a cap of hair with a side parting
        d = 'M%s C%s %s %s C%s %s %s C%s %s %s Z' % (
            pt(HX - RX - 1, HY + 2), pt(HX - RX - 4, HY - RY * 1.5), pt(HX + RX + 4, HY - RY * 1.5), pt(HX + RX + 1, HY + 2),
            pt(HX + RX - 3, HY - 12), pt(HX + 4, HY - 18), pt(HX - 6, HY - 16),
            pt(HX - 14, HY - 16), pt(HX - RX + 2, HY - 10), pt(HX - RX - 1, HY + 2))
        s.path(d, **ink(fill=col))
        s.stroke('M%s q8,-6 18,-4' % pt(HX - 12, top + 6), WHITE, 1.6, .35)
        if st == 'bun':
            s.circle(HX, top - 6, 9, **ink(fill=col))
            s.stroke('M%s q6,-4 10,0' % pt(HX - 6, top - 9), WHITE, 1.4, .35)
    elif st == 'bald':
        for sx in (-1, 1):
            s.path('M%s q%s,-6 %s,-14 q%s,4 %s,10 Z' % (pt(HX + sx * (RX + 1), HY + 4), f(sx * 2), f(sx * 1), f(sx * -3), f(sx * -4)),
                   **ink(fill=c.get('hair_col', '#999'), stroke_width=1.6))
        s.ellipse(HX - 8, HY - 19, 6, 3, fill=WHITE, fill_opacity=.45)
    elif st == 'buzz':
        d = 'M%s C%s %s %s Q%s %s Z' % (pt(HX - RX, HY - 4), pt(HX - RX, HY - RY * 1.42), pt(HX + RX, HY - RY * 1.42), pt(HX + RX, HY - 4),
                                        pt(HX, HY - 16), pt(HX - RX, HY - 4))
        s.path(d, **ink(fill=col))
    elif st == 'dreads':
        d = 'M%s C%s %s %s Q%s %s Z' % (pt(HX - RX - 2, HY - 2), pt(HX - RX - 2, HY - RY * 1.45), pt(HX + RX + 2, HY - RY * 1.45), pt(HX + RX + 2, HY - 2),
                                        pt(HX, HY - 20), pt(HX - RX - 2, HY - 2))
        s.path(d, **ink(fill=col))


def glasses(s, c):
    g = c.get('glasses')
    if not g:
        return
    y = HY + 1
    if g == 'round':
        for sx in (-1, 1):
            s.circle(HX + sx * 9, y, 6.2, fill=WHITE, fill_opacity=.18, stroke=INK, stroke_width=1.8)
        s.stroke('M%s q3,-2 6,0' % pt(HX - 3, y - 1), INK, 1.6)
    elif g == 'thick':
        for sx in (-1, 1):
            s.rect(HX + sx * 9 - 7, y - 5.5, 14, 11, rx=4, fill=WHITE, fill_opacity=.15, stroke=c.get('glasses_col', LIME_DARK), stroke_width=3)
        s.line(HX - 2, y - 1, HX + 2, y - 1, stroke=c.get('glasses_col', LIME_DARK), stroke_width=3)
    elif g == 'goggles':     # diving goggles pushed up on the forehead
        yy = HY - 17
        s.rect(HX - RX - 1, yy - 1.5, 2 * RX + 2, 3, fill='#222')
        for sx in (-1, 1):
            s.rect(HX + sx * 8.5 - 7.5, yy - 5, 15, 10, rx=4.5, fill=s.vgrad('#b5f3ff', CYAN_DARK, yy - 5, yy + 5), stroke=INK, stroke_width=1.8)
            s.ellipse(HX + sx * 8.5 - 3, yy - 2, 2.5, 1.4, fill=WHITE, fill_opacity=.7)


# --- headwear ------------------------------------------------------------------------------
def brim_hat(s, cx, y, brim, crown_w, crown_h, col, band, straw=False, tilt=0):
    s.add('<g transform="rotate(%s %s %s)">' % (f(tilt), f(cx), f(y)))
    s.ellipse(cx, y, brim, brim * .2, **ink(fill=s.vgrad(col, band if straw else col, y - 6, y + 6)))
    s.path('M%s C%s %s %s Q%s %s C%s %s %s Q%s %s Z' % (
        pt(cx - crown_w / 2, y), pt(cx - crown_w / 2, y - crown_h * .8), pt(cx - crown_w * .35, y - crown_h * 1.05), pt(cx - crown_w * .12, y - crown_h),
        pt(cx, y - crown_h * .82), pt(cx + crown_w * .12, y - crown_h),
        pt(cx + crown_w * .35, y - crown_h * 1.05), pt(cx + crown_w / 2, y - crown_h * .8), pt(cx + crown_w / 2, y),
        pt(cx, y + 3), pt(cx - crown_w / 2, y)), **ink(fill=col))
    s.path('M%s Q%s %s L%s Q%s %s Z' % (pt(cx - crown_w / 2 + .5, y - 5), pt(cx, y - 2), pt(cx + crown_w / 2 - .5, y - 5),
                                       pt(cx + crown_w / 2 - .4, y - 1), pt(cx, y + 2), pt(cx - crown_w / 2 + .4, y - 1)), fill=band)
    if straw:
        for k in range(-3, 4):
            s.line(cx + k * brim * .25, y - brim * .12, cx + k * brim * .29, y + brim * .12, stroke='#b07a1c', stroke_width=1, stroke_opacity=.6)
    s.add('</g>')


def headwear(s, c):
    h = c.get('hat')
    top = HY - RY
    if h == 'palm':
        brim_hat(s, HX, top + 8, 44, 32, 20, '#f1d58a', '#8a4b1c', straw=True, tilt=-4)
    elif h == 'widebrim':
        brim_hat(s, HX, top + 6, 40, 30, 16, '#c98a4a', '#5a2d0c', tilt=6)
    elif h == 'straw':
        brim_hat(s, HX, top + 7, 38, 30, 15, '#f4dc8c', CYAN_DARK, straw=True)
    elif h == 'stack':     # three toquilla straw hats, one on top of another
        for k in range(3):
            brim_hat(s, HX + (k - 1) * 2, top + 7 - k * 8, 33 - k * 3, 28 - k * 2, 10, '#f6e3a6', ['#2a1a10', MAGENTA_DARK, CYAN_DARK][k], straw=True, tilt=(k - 1) * 5)
    elif h == 'turban':
        s.path('M%s C%s %s %s Q%s %s Z' % (pt(HX - RX - 4, HY - 6), pt(HX - RX - 8, top - 26), pt(HX + RX + 8, top - 26), pt(HX + RX + 4, HY - 6),
                                          pt(HX, HY - 16), pt(HX - RX - 4, HY - 6)), **ink(fill=GOLD))
        for k in range(3):
            s.stroke('M%s Q%s %s' % (pt(HX - RX - 2 + k * 4, HY - 10 - k * 6), pt(HX, top - 12 - k * 4), pt(HX + RX - k * 6, HY - 14 - k * 5)), GOLD_DARK, 1.6)
        s.circle(HX + 8, top - 6, 5, **ink(fill=ORANGE))
    elif h == 'beanie':
        s.path('M%s C%s %s %s Z' % (pt(HX - RX - 3, HY - 6), pt(HX - RX, top - 24), pt(HX + RX, top - 24), pt(HX + RX + 3, HY - 6)), **ink(fill='#2f5fd0'))
        s.rect(HX - RX - 4, HY - 12, 2 * RX + 8, 9, rx=4, **ink(fill='#2448a8'))
        for k in range(9):
            s.line(HX - RX + k * 5.5, HY - 11, HX - RX + k * 5.5, HY - 4, stroke='#6c8fe8', stroke_width=1.2)
        s.circle(HX, top - 12, 5.5, **ink(fill='#6c8fe8'))
    elif h == 'beret':
        s.path('M%s C%s %s %s C%s %s %s Z' % (pt(HX - RX - 6, HY - 12), pt(HX - RX, top - 16), pt(HX + RX + 10, top - 14), pt(HX + RX + 6, HY - 10),
                                             pt(HX + 6, HY - 15), pt(HX - 6, HY - 15), pt(HX - RX - 6, HY - 12)), **ink(fill='#1d1d26'))
        s.stroke('M%s l1,-4' % pt(HX + 2, top - 8), INK, 2.5)
    elif h in ('cap_back', 'cap'):
        col = c.get('cap_col', RED)
        s.path('M%s C%s %s %s Z' % (pt(HX - RX - 1, HY - 9), pt(HX - RX, top - 18), pt(HX + RX, top - 18), pt(HX + RX + 1, HY - 9)), **ink(fill=col))
        if h == 'cap':
            s.path('M%s Q%s %s L%s Z' % (pt(HX - RX - 2, HY - 10), pt(HX, HY - 4), pt(HX + RX + 14, HY - 9), pt(HX + RX + 1, HY - 10)), **ink(fill=col))
            s.ellipse(HX, top - 4, 6, 4, fill=WHITE, fill_opacity=.5)
        else:
            s.path('M%s q-16,0 -20,-5 q10,-5 20,-2 Z' % pt(HX - RX + 6, HY - 12), **ink(fill=col))
            s.rect(HX + 4, HY - 14, 8, 4, rx=2, fill=WHITE, stroke=INK, stroke_width=1)
        s.circle(HX, top - 9.5, 2, **ink(fill=col, stroke_width=1))
    elif h == 'hardhat':
        s.path('M%s C%s %s %s Z' % (pt(HX - RX - 2, HY - 8), pt(HX - RX, top - 22), pt(HX + RX, top - 22), pt(HX + RX + 2, HY - 8)), **ink(fill='#f4f6fa'))
        s.rect(HX - RX - 7, HY - 11, 2 * RX + 14, 5, rx=2.5, **ink(fill='#e0e4ec'))
        s.path('M%s q0,-12 0,-20' % pt(HX, HY - 11), fill='none', stroke='#c7ccd8', stroke_width=3)
        s.ellipse(HX - 8, top - 8, 5, 3, fill=WHITE, fill_opacity=.8)
    elif h == 'scarf':     # flowered headscarf tied at the nape
        col = c.get('scarf_col', MAGENTA)
        s.path('M%s C%s %s %s Q%s %s Z' % (pt(HX - RX - 3, HY + 2), pt(HX - RX - 6, top - 22), pt(HX + RX + 6, top - 22), pt(HX + RX + 3, HY + 2),
                                          pt(HX, HY - 14), pt(HX - RX - 3, HY + 2)), **ink(fill=col))
        for x, y in ((HX - 10, top - 2), (HX + 8, top - 6), (HX - 2, top - 10), (HX + 14, top + 4), (HX - 16, top + 8)):
            s.circle(x, y, 2.4, fill=WHITE, fill_opacity=.8)
            s.circle(x, y, 1, fill=GOLD)
        s.path('M%s l-8,10 l6,2 Z M%s l-10,6 l4,5 Z' % (pt(HX - RX - 2, HY + 2), pt(HX - RX - 2, HY + 2)), **ink(fill=col, stroke_width=1.6))
    elif h == 'dreadscarf':
        s.path('M%s C%s %s %s Q%s %s Z' % (pt(HX - RX - 3, HY - 10), pt(HX - RX - 8, top - 30), pt(HX + RX + 8, top - 30), pt(HX + RX + 3, HY - 10),
                                          pt(HX, HY - 18), pt(HX - RX - 3, HY - 10)), **ink(fill=LIME_DARK))
        s.stroke('M%s Q%s %s' % (pt(HX - RX, HY - 16), pt(HX, top - 18), pt(HX + RX, HY - 16)), LIME, 2.4)
        s.path('M%s l9,-8 l3,7 Z' % pt(HX + RX, HY - 14), **ink(fill=LIME_DARK, stroke_width=1.6))
    elif h == 'hairnet':
        d = 'M%s C%s %s %s Q%s %s Z' % (pt(HX - RX - 2, HY - 2), pt(HX - RX - 4, top - 22), pt(HX + RX + 4, top - 22), pt(HX + RX + 2, HY - 2),
                                        pt(HX, HY - 14), pt(HX - RX - 2, HY - 2))
        s.path(d, fill=WHITE, fill_opacity=.25, stroke='#f0f0f0', stroke_width=1.6)
        for k in range(-3, 4):
            s.line(HX + k * 7, top - 15 + abs(k) * 2, HX + k * 7 + 4, HY - 6, stroke=WHITE, stroke_width=.8, stroke_opacity=.6)
            s.line(HX + k * 7 + 4, top - 15 + abs(k) * 2, HX + k * 7, HY - 6, stroke=WHITE, stroke_width=.8, stroke_opacity=.6)
    elif h == 'montera':   # flat embroidered Andean hat
        s.path('M%s L%s L%s L%s Z' % (pt(HX - RX - 10, top + 2), pt(HX + RX + 10, top + 2), pt(HX + RX + 2, top - 8), pt(HX - RX - 2, top - 8)),
               **ink(fill=s.vgrad('#ff4f9a', MAGENTA_DARK, top - 8, top + 2)))
        s.rect(HX - RX - 8, top - 1, 2 * RX + 16, 3, fill=GOLD)
        for k in range(9):
            s.circle(HX - RX - 4 + k * 6.5, top - 4, 1.4, fill=[GOLD, CYAN, LIME][k % 3])
        for sx in (-1, 1):
            s.stroke('M%s q%s,10 %s,22' % (pt(HX + sx * (RX + 6), top + 2), f(sx * 2), f(sx * -2)), GOLD, 1.6)
            s.circle(HX + sx * (RX + 4), top + 25, 2.4, fill=MAGENTA, stroke=INK, stroke_width=1)
    elif h == 'charro':
        brim_hat(s, HX, top + 7, 46, 30, 20, '#23232e', '#c0c0d0', tilt=-3)
        for k in range(-4, 5):
            s.circle(HX + k * 9.5, top + 7 + abs(k) * .5, 1.2, fill='#d0d0e0')
    if c.get('flower'):    # Rocío's red flower by the bun
        fx, fy = HX + 16, HY - 24
        for k in range(6):
            a = math.radians(k * 60)
            s.circle(fx + 4.5 * math.cos(a), fy + 4.5 * math.sin(a), 4, **ink(fill=RED, stroke_width=1.2))
        s.circle(fx, fy, 3, fill='#a8141e')
        s.circle(fx, fy, 1.2, fill=GOLD)
    if c.get('ribbon'):    # woven ribbon in long hair
        s.path('M%s Q%s %s' % (pt(HX - RX - 2, HY - 8), pt(HX, HY - 20), pt(HX + RX + 2, HY - 8)), fill='none', stroke=MAGENTA, stroke_width=3.2)
        s.path('M%s Q%s %s' % (pt(HX - RX - 2, HY - 8), pt(HX, HY - 20), pt(HX + RX + 2, HY - 8)), fill='none', stroke=GOLD, stroke_width=1.2, stroke_dasharray='3,2')
    if c.get('bow'):       # Lupita's red bow
        bx, by = HX, HY + 31
        s.path('M%s l-9,-5 v10 Z M%s l9,-5 v10 Z' % (pt(bx, by), pt(bx, by)), **ink(fill=RED, stroke_width=1.6))
        s.circle(bx, by, 2.6, **ink(fill='#a8141e', stroke_width=1.2))


# --- things they carry --------------------------------------------------------------------
def hand(s, c, x, y, r=6):
    light, shade = SKIN[c['skin']]
    s.circle(x, y, r, **ink(fill=light))
    for k in range(3):
        s.line(x - r * .6 + k * r * .55, y - r * .2, x - r * .5 + k * r * .55, y + r * .5, stroke=shade, stroke_width=1)


def prop(s, c):
    p = c.get('prop')
    if p == 'jar':           # black clay cántaro
        s.path('M118,116 C100,114 102,84 118,82 L116,74 L130,74 L128,82 C144,84 146,114 128,116 Z', **ink(fill=s.radial([(0, '#5a5a66'), (1, '#15151c')], 118, 92, 30)))
        s.rect(114, 70, 18, 5, rx=2, **ink(fill='#2a2a33'))
        for k in range(3):
            s.stroke('M%s q12,4 24,0' % pt(111, 92 + k * 6), '#8a8a99', 1, .6)
        hand(s, c, 108, 100)
        hand(s, c, 140, 100)
    elif p == 'grapes':
        s.rect(104, 78, 26, 34, rx=3, **ink(fill='#3a6fd8', transform='rotate(-10 117 95)'))
        s.line(108, 84, 126, 81, stroke=WHITE, stroke_width=1.2, transform='rotate(-10 117 95)')
        s.line(108, 90, 126, 87, stroke=WHITE, stroke_width=1.2, transform='rotate(-10 117 95)')
        for k, (dx, dy) in enumerate(((0, 0), (7, 0), (14, 0), (3.5, 6), (10.5, 6), (7, 12), (0, -6), (14, -6))):
            s.circle(128 + dx - 7, 94 + dy, 4.2, **ink(fill='#7b2fa0', stroke_width=1.4))
            s.circle(126.5 + dx - 7, 92.5 + dy, 1.2, fill=WHITE, fill_opacity=.6)
        s.stroke('M128,86 q1,-5 4,-8', '#5a3a12', 2)
        s.path('M131,80 q6,-4 10,0 q-5,4 -10,0 Z', **ink(fill=LIME_DARK, stroke_width=1.2))
    elif p == 'ladle':
        s.stroke('M112,116 L134,46', INK, 7)
        s.stroke('M112,116 L134,46', '#c98a4a', 4.5)
        s.ellipse(136, 40, 8, 10, **ink(fill='#c98a4a', transform='rotate(20 136 40)'))
        s.ellipse(136, 40, 5, 7, fill='#8a5a2a', transform='rotate(20 136 40)')
        hand(s, c, 120, 94)
    elif p == 'mangoes':     # basin on the head: drawn with the headwear
        pass
    elif p == 'rod':
        s.stroke('M104,116 L148,10', INK, 5)
        s.stroke('M104,116 L148,10', '#8a4b1c', 3)
        s.stroke('M148,10 Q152,40 140,60', '#e6e6f0', 1)
        s.circle(140, 62, 3, **ink(fill=RED, stroke_width=1.2))
        s.circle(118, 84, 5, **ink(fill='#9a9aa8', stroke_width=1.4))
        hand(s, c, 112, 98)
    elif p == 'maracas':
        for x, y, col, a in ((112, 72, MAGENTA, -25), (138, 80, LIME, 20)):
            s.stroke('M%s l%s,24' % (pt(x, y + 8), f(-a * .2)), INK, 5)
            s.stroke('M%s l%s,24' % (pt(x, y + 8), f(-a * .2)), '#c98a4a', 3)
            s.ellipse(x, y, 8, 10, **ink(fill=col, transform='rotate(%s %s %s)' % (f(a), f(x), f(y))))
            s.path('M%s q4,-3 8,0' % pt(x - 4, y - 3), fill='none', stroke=WHITE, stroke_width=1.5)
            hand(s, c, x - a * .2, y + 30)
        for x, y in ((124, 56), (100, 62), (148, 64)):
            s.stroke('M%s q2,-3 0,-6' % pt(x, y), WHITE, 1.4, .8)
    elif p == 'compass':
        s.stroke('M52,86 Q64,100 76,86', '#5a3a12', 1.4)
        s.circle(64, 100, 6.5, **ink(fill=GOLD))
        s.circle(64, 100, 4.5, fill=WHITE)
        s.path('M64,96.5 L65.5,100 L64,103.5 L62.5,100 Z', fill=RED)
    elif p == 'camera':
        s.rect(100, 78, 42, 28, rx=4, **ink(fill='#2a2a33'))
        s.rect(100, 84, 42, 8, fill='#8a5a2a')
        s.rect(106, 72, 12, 7, rx=2, **ink(fill='#3a3a44'))
        s.circle(121, 93, 11, **ink(fill='#c0c0d0'))
        s.circle(121, 93, 7.5, fill=s.radial([(0, '#6fb6ff'), (1, '#0a1030')], 119, 91, 8))
        s.circle(118, 90, 2, fill=WHITE, fill_opacity=.8)
        s.rect(134, 74, 6, 4, rx=1, fill=GOLD)
        hand(s, c, 100, 104)
    elif p == 'telescope':   # a small folding telescope pointing to the stars
        s.add('<g transform="rotate(-38 124 78)">')
        s.rect(100, 72, 22, 11, rx=2, **ink(fill='#6a3dc8'))
        s.rect(121, 70, 14, 15, rx=2, **ink(fill='#8a5cf0'))
        s.rect(134, 68, 6, 19, rx=2, **ink(fill=GOLD))
        s.add('</g>')
        s.stroke('M112,116 L116,90 M130,116 L122,92', INK, 2)
        s.sparkle(146, 30, 5, WHITE)
        s.sparkle(134, 18, 3, GOLD_LIGHT)
    elif p == 'loom':        # the woven band of a backstrap loom across the front
        s.rect(70, 94, 84, 22, **ink(fill=WHITE))
        for k in range(7):
            s.rect(70, 95 + k * 3, 84, 2.2, fill=[RED, GOLD, CYAN, MAGENTA, LIME, ORANGE, CYAN_DARK][k])
        for x in range(74, 154, 8):
            s.path('M%s l3,-3 l3,3 l-3,3 Z' % pt(x, 105), fill=WHITE, fill_opacity=.8)
        s.stroke('M70,94 L70,116', '#8a4b1c', 4)
        hand(s, c, 84, 98)
    elif p == 'cuatro':      # a little Puerto Rican cuatro guitar
        s.add('<g transform="rotate(-30 118 96)">')
        s.rect(120, 92, 38, 6, rx=2, **ink(fill='#8a4b1c'))
        s.path('M94,88 C92,80 104,80 106,86 C108,80 120,82 120,95 C120,108 108,110 106,104 C104,110 92,108 94,100 Z', **ink(fill='#e0a060'))
        s.circle(110, 95, 3.5, fill=INK)
        for k in range(4):
            s.line(104, 93 + k * 1.3, 158, 93 + k * 1.3, stroke='#eee', stroke_width=.5)
        s.add('</g>')
        hand(s, c, 100, 104)
        for x, y in ((136, 30), (146, 44)):
            s.stroke('M%s v-8 l5,-2 v8' % pt(x, y), WHITE, 1.6)
            s.ellipse(x - 1.5, y, 2.4, 1.8, fill=WHITE)
    elif p == 'turtle':
        s.ellipse(124, 98, 20, 14, **ink(fill=LIME))
        s.circle(144, 92, 6.5, **ink(fill='#b8f070'))
        s.circle(146, 90, 1.3, fill=INK)
        s.ellipse(124, 96, 15, 10, fill=LIME_DARK)
        for x, y in ((118, 93), (130, 93), (124, 100)):
            s.circle(x, y, 3.5, fill=LIME)
        s.ellipse(108, 108, 5, 3.5, **ink(fill='#b8f070'))
    elif p == 'basket':      # steaming basket of chipá
        for k, x in enumerate((112, 124, 136)):
            s.stroke('M%s q-4,-6 0,-12 q4,-6 0,-12' % pt(x, 82), WHITE, 1.8, .55)
        s.path('M100,86 L148,86 L142,114 L106,114 Z', **ink(fill='#c98a4a'))
        for k in range(4):
            s.line(103 + k, 93 + k * 6, 145 - k, 93 + k * 6, stroke='#8a5a2a', stroke_width=1.2)
        for x in (110, 121, 132, 140):
            s.circle(x, 85, 6, **ink(fill='#f1c27a', stroke_width=1.4))
            s.circle(x - 1.5, 83, 1.5, fill=WHITE, fill_opacity=.6)
    elif p == 'glove':
        s.path('M104,116 C96,96 108,80 124,80 C142,80 150,96 144,116 Z', **ink(fill='#a0522d'))
        for k in range(4):
            s.path('M%s q0,-12 4,-14 q4,2 4,14' % pt(108 + k * 8.5, 90), **ink(fill='#b8683a', stroke_width=1.4))
        s.circle(124, 102, 7, **ink(fill=WHITE, stroke_width=1.4))
        s.stroke('M118,99 q6,4 12,0 M118,105 q6,-4 12,0', RED, 1)
    elif p == 'thermos':
        s.rect(112, 72, 20, 42, rx=5, **ink(fill='#d8342a'))
        s.rect(110, 66, 24, 8, rx=3, **ink(fill='#9a9aa8'))
        s.rect(115, 86, 14, 12, rx=2, fill=WHITE, fill_opacity=.85)
        s.path('M118,92 q4,-6 8,0', fill='none', stroke='#5a3a12', stroke_width=1.6)
        for x in (118, 126):
            s.stroke('M%s q-3,-5 0,-10 q3,-5 0,-10' % pt(x, 62), WHITE, 1.6, .6)
        hand(s, c, 108, 100)
    elif p == 'bread':
        s.path('M94,100 L150,94 L152,102 L96,108 Z', **ink(fill='#b0b4c0'))
        for x, col in ((104, '#e8a04a'), (118, '#f0b860'), (132, '#d98a3a'), (144, '#f0c878')):
            s.ellipse(x, 94, 7, 5.5, **ink(fill=col, stroke_width=1.4))
            s.path('M%s q3,-3 6,0 M%s q3,-3 6,0' % (pt(x - 4, 93), pt(x - 2, 95)), fill='none', stroke='#fff2d0', stroke_width=1)
        hand(s, c, 98, 108)
    elif p == 'oar':
        s.stroke('M92,116 L150,30', INK, 6)
        s.stroke('M92,116 L150,30', '#c98a4a', 4)
        s.ellipse(146, 36, 6, 14, **ink(fill='#e0a060', transform='rotate(34 146 36)'))
        hand(s, c, 112, 88)
    elif p == 'blueprint':
        s.add('<g transform="rotate(-22 122 96)">')
        s.rect(98, 88, 50, 14, rx=7, **ink(fill='#3a7ad8'))
        s.ellipse(148, 95, 4, 7, **ink(fill='#bcd8ff'))
        for k in range(3):
            s.line(104 + k * 12, 90, 106 + k * 12, 100, stroke=WHITE, stroke_width=1, stroke_opacity=.6)
        s.add('</g>')
        hand(s, c, 112, 104)
    elif p == 'stethoscope':
        s.path('M46,84 Q44,104 58,108 M82,84 Q84,104 70,108', fill='none', stroke='#2a2a33', stroke_width=2.4)
        s.circle(64, 110, 4.5, **ink(fill='#c0c0d0'))
        s.rect(104, 82, 30, 34, rx=2, **ink(fill='#f8f4e0', transform='rotate(8 119 99)'))
        s.path('M110,92 q6,-6 12,0 q-6,6 -12,0 Z', fill=RED, transform='rotate(8 119 99)')
        s.line(110, 102, 128, 102, stroke='#3a7ad8', stroke_width=1.2, transform='rotate(8 119 99)')
        s.line(110, 107, 124, 107, stroke='#3a7ad8', stroke_width=1.2, transform='rotate(8 119 99)')
    elif p == 'spyglass':
        s.add('<g transform="rotate(-30 122 90)">')
        s.rect(96, 86, 20, 9, rx=2, **ink(fill='#d8a83a'))
        s.rect(115, 84, 18, 13, rx=2, **ink(fill='#c0902a'))
        s.rect(132, 82, 16, 17, rx=2, **ink(fill=GOLD))
        s.ellipse(148, 90.5, 3, 8.5, **ink(fill='#bcd8ff'))
        s.add('</g>')
        hand(s, c, 104, 104)
        s.path('M136,22 q4,-4 8,0 q4,-4 8,0', fill='none', stroke=WHITE, stroke_width=1.6)
    elif p == 'trumpet':
        s.add('<g transform="rotate(-20 118 92)">')
        s.rect(96, 88, 40, 5, rx=2, **ink(fill=GOLD))
        s.path('M134,90.5 L150,80 L150,101 Z', **ink(fill=GOLD_LIGHT))
        s.ellipse(150, 90.5, 3, 10.5, **ink(fill=GOLD_DARK))
        for k in range(3):
            s.rect(108 + k * 6, 80, 3.5, 9, rx=1, **ink(fill=GOLD, stroke_width=1.4))
        s.add('</g>')
        hand(s, c, 112, 104)
    elif p == 'llama':       # Pepa the llama peeking in
        s.path('M118,116 C116,96 120,84 124,72 L140,72 C142,86 146,100 150,116 Z', **ink(fill='#f6efe2'))
        s.ellipse(132, 64, 13, 10, **ink(fill='#f6efe2'))
        for sx in (-1, 1):
            s.ellipse(132 + sx * 7, 50, 3, 7, **ink(fill='#f6efe2', transform='rotate(%s %s 50)' % (f(sx * 12), f(132 + sx * 7))))
        s.ellipse(138, 68, 6, 4.5, fill='#e8dcc8')
        s.circle(127, 61, 1.9, fill=INK)
        s.circle(136, 61, 1.9, fill=INK)
        s.path('M137,70 q2,2 4,0', fill='none', stroke=INK, stroke_width=1.2)
        for k, col in enumerate((MAGENTA, GOLD, CYAN)):
            s.circle(124 + k * 8, 52 - (k == 1) * 2, 2.5, fill=col, stroke=INK, stroke_width=.8)
        s.rect(124, 80, 20, 5, fill=MAGENTA, stroke=INK, stroke_width=1)


def basin(s, c):
    """Yeni's basin of mangoes balanced on her turban."""
    top = HY - RY - 16
    for x, y in ((HX - 14, top - 4), (HX - 3, top - 7), (HX + 9, top - 5), (HX + 2, top - 1)):
        s.ellipse(x, y, 7.5, 6, **ink(fill=s.radial([(0, GOLD), (1, ORANGE)], x - 2, y - 2, 8), stroke_width=1.4))
        s.ellipse(x - 2.5, y - 2.5, 2.2, 1.2, fill=WHITE, fill_opacity=.5)
        s.path('M%s q2,-4 5,-3 q-2,3 -5,3 Z' % pt(x + 1, y - 5), fill=LIME_DARK)
    s.path('M%s L%s L%s L%s Z' % (pt(HX - 24, top), pt(HX + 24, top), pt(HX + 18, top + 8), pt(HX - 18, top + 8)), **ink(fill='#c0c8d8'))
    s.rect(HX - 25, top - 1.5, 50, 3, rx=1.5, fill='#e6eaf2')


# --- the cast -------------------------------------------------------------------------------
CAST = {
    1: dict(hue='red', skin='olive', hair='bun', hair_col='#1e1410', flower=True, earrings=True, eyes='happy', mouth='laugh',
            clothes='shawl', shirt='#1e1e2a', stripe=[RED, GOLD], chin=.95),
    2: dict(hue='orange', skin='brown', hair='short', hair_col='#e8e8e8', hat='palm', mustache=1.2, beard_col='#f4f4f4', brow='#f4f4f4',
            eyes='wink', mouth='smile', age=2, clothes='shirt', shirt='#f4f0e6', prop='jar', brow_w=3),
    3: dict(hue='violet', skin='light', hair='curly', hair_col='#7a4a22', hat='widebrim', freckles=True, mouth='grin',
            clothes='shirt', shirt=LIME, shirt_dark='#4f8f10', prop='grapes'),
    4: dict(hue='gold', skin='tan', hair='bald', hair_col='#9a9aa8', glasses='round', mouth='o', age=2, brow='#9a9aa8',
            clothes='apron', shirt='#d8342a', prop='ladle', chin=1.05),
    5: dict(hue='lime', skin='deep', hat='turban', hair='none', mouth='huge', eyes='happy', earrings=True,
            clothes='floral', shirt=MAGENTA, stripe=[GOLD, CYAN, WHITE], prop='mangoes'),
    6: dict(hue='cyan', skin='light', hair='short', hair_col='#c8501e', hat='beanie', beard=True, beard_col='#d2601e', brow='#c8501e',
            clothes='raincoat', shirt=GOLD, shirt_dark=GOLD_DARK, collar=GOLD_LIGHT, prop='rod', mouth='smile'),
    7: dict(hue='magenta', skin='brown', hair='bun', hair_col='#c9c9d4', glasses='thick', glasses_col='#2a9a3a', age=2, mouth='grin',
            clothes='shirt', shirt=ORANGE, shirt_dark='#c94f00', prop='maracas', brow='#a0a0aa'),
    8: dict(hue='orange', skin='olive', hair='ponytail', hair_col='#2a1a10', mouth='o', chin=1.08, stubble=True, brow_w=3, blush=False,
            clothes='poncho', shirt='#8a1e1e', stripe=[GOLD, RED, CYAN, LIME], prop='compass'),
    9: dict(hue='cyan', skin='light', hair='bob', hair_col='#f2f2f6', hat='beret', age=2, mouth='grin', brow='#c8c8d0',
            clothes='shirt', shirt='#7a3fb8', prop='camera'),
    10: dict(hue='violet', skin='tan', hair='braids', hair_col='#1e1410', eyes='wide', mouth='o', accent=GOLD,
             clothes='sweater', shirt='#7a2fb0', shirt_dark='#4a1870', stripe=[WHITE, MAGENTA], prop='telescope'),
    11: dict(hue='gold', skin='dark', hair='short', hair_col='#1e1410', hat='stack', mustache=1.1, mouth='smile',
             clothes='vest', shirt='#f4f0e6', stripe=['#7a4a22'], eyes='open'),
    12: dict(hue='magenta', skin='tan', hair='long', hair_col='#14101a', ribbon=True, mouth='grin', eyes='happy',
             clothes='huipil', shirt=WHITE, shirt_dark='#e0e0ec', stripe=[MAGENTA, CYAN, GOLD], prop='loom'),
    13: dict(hue='cyan', skin='brown', hair='short', hair_col='#1e1410', hat='cap_back', cap_col=RED, mouth='grin', eyes='wink',
             clothes='palms', shirt='#ffcf4a', shirt_dark=ORANGE, collar=GOLD_LIGHT, prop='cuatro'),
    14: dict(hue='cyan', skin='tan', hair='buzz', hair_col='#5a3a1e', glasses='goggles', mouth='huge',
             clothes='shirt', shirt='#21b8a8', shirt_dark='#127a70', prop='turtle'),
    15: dict(hue='orange', skin='olive', hat='scarf', scarf_col=MAGENTA, hair='none', mouth='grin', age=2, chin=1.1,
             clothes='floral', shirt='#3a7ad8', stripe=[GOLD, WHITE, MAGENTA], prop='basket'),
    16: dict(hue='red', skin='dark', hair='curly', hair_col='#1e1410', mouth='grin', eyes='wide', chin=.9,
             clothes='jersey', shirt='#f6f6fa', shirt_dark='#c8c8d4', prop='glove'),
    17: dict(hue='lime', skin='tan', hair='short', hair_col='#2a1a10', hat='cap', cap_col='#2a9a3a', mustache=1.4, mouth='smile', eyes='happy',
             clothes='shirt', shirt='#e6d8b8', prop='thermos', chin=1.05),
    18: dict(hue='gold', skin='olive', hair='bun', hair_col='#3b2314', hat='hairnet', flour=True, dimple=True, mouth='smile',
             clothes='apron', shirt='#ff8ab8', prop='bread'),
    19: dict(hue='cyan', skin='brown', hair='short', hair_col='#2a1a10', hat='straw', mouth='smirk', age=1,
             clothes='shirt', shirt='#8fd0ff', shirt_dark='#4a98d8', prop='oar'),
    20: dict(hue='orange', skin='deep', hair='shortbraids', hair_col='#14101a', hat='hardhat', mouth='smirk', accent=CYAN,
             clothes='hiviz', shirt='#3a4a8a', prop='blueprint'),
    21: dict(hue='lime', skin='deep', hair='dreads', hair_col='#2a1a10', hat='dreadscarf', mouth='grin', chin=1.1,
             clothes='coat', shirt='#5aa0e8', prop='stethoscope'),
    22: dict(hue='cyan', skin='light', hair='short', hair_col='#a8a8b0', beard=True, beard_col='#b8b8c0', brow='#8a8a94', age=2, brow_w=3,
             clothes='stripes', shirt='#f0f0f8', stripe=['#1e3a8a', '#f0f0f8'], prop='spyglass', eyes='happy'),
    23: dict(hue='red', skin='olive', hair='bun', hair_col='#1e1410', hat='charro', bow=True, mouth='smile', eyes='open',
             clothes='charro', shirt='#1e1e2a', prop='trumpet', chin=.95),
    24: dict(hue='magenta', skin='tan', hair='braids', hair_col='#1e1410', hat='montera', mouth='laugh', eyes='happy', accent=MAGENTA,
             clothes='sweater', shirt=RED, shirt_dark='#8a1018', stripe=[GOLD, WHITE], prop='llama', chin=.92),
}


def portrait(n):
    c = dict(CAST[n], id=n)
    s = Svg(W, H)
    background(s, c['hue'])
    hair_back(s, c)
    neck(s, c)
    body(s, c)
    ears(s, c)
    face(s, c)
    eyes(s, c)
    nose(s, c)
    facial_hair(s, c)
    mouth(s, c)
    if c.get('glasses') != 'goggles':
        glasses(s, c)
    hair_front(s, c)
    headwear(s, c)
    if c.get('glasses') == 'goggles':
        glasses(s, c)
    if c.get('prop') == 'mangoes':
        basin(s, c)
    prop(s, c)
    s.rect(1, 1, W - 2, H - 2, fill='none', stroke=GOLD, stroke_width=2, stroke_opacity=.9)
    return s


if __name__ == '__main__':
    for n in sorted(CAST):
        portrait(n).save(out('imlPersonajes', '%02d' % n))
