"""Drawing kit shared by Tribulon's picture generators.

Everything the game shows is drawn with these few pieces so that every list speaks the
same visual language: one palette, thick rounded outlines in a dark plum ink, glows made
of layered translucent shapes and radial gradients (Qt's SVG Tiny renderer has no filters),
sparkles, and the "TRIBULON" lettering built from stroked paths (no fonts needed).
"""
import math
import os

# --- palette -----------------------------------------------------------------------------
INK = '#1e0b2c'          # outlines
NIGHT = '#120722'        # darkest backgrounds
PLUM = '#2d1247'
VIOLET = '#4a1d7a'
GOLD = '#ffc61a'
GOLD_LIGHT = '#fff08a'
GOLD_DARK = '#e08a00'
ORANGE = '#ff8a1c'
MAGENTA = '#ff2e9a'
MAGENTA_DARK = '#b3126a'
CYAN = '#19d3ff'
CYAN_DARK = '#0a7fc2'
LIME = '#8bea1e'
LIME_DARK = '#3f9a0c'
WHITE = '#ffffff'
BONE = '#fbf6e9'
BONE_SHADE = '#d9cfb8'
RED = '#ff3b3b'
SALMON = '#ffe0c0'

# each bright colour with its light and dark companions (for gradients)
TONES = {
    'gold':    ('#fff3a0', GOLD, GOLD_DARK),
    'magenta': ('#ff9ad0', MAGENTA, MAGENTA_DARK),
    'cyan':    ('#b5f3ff', CYAN, CYAN_DARK),
    'lime':    ('#dcff9a', LIME, LIME_DARK),
    'orange':  ('#ffd09a', ORANGE, '#c94f00'),
    'violet':  ('#c7a2ff', '#8a4dff', '#4a1d9a'),
    'red':     ('#ffb0a0', RED, '#a8141e'),
}


def f(v):
    """A number as SVG text: at most two decimals, no trailing zeros."""
    s = '%.2f' % v
    s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pt(x, y):
    return f(x) + ',' + f(y)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        out.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return ' '.join(out)


class Svg:
    """One picture. Shapes are appended as text; gradients get unique ids."""

    def __init__(self, w, h, title=None):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0
        self.title = title

    # -- plumbing
    def add(self, text):
        self.body.append(text)
        return self

    def uid(self, stem='g'):
        self._ids += 1
        return '%s%d' % (stem, self._ids)

    def group(self, transform=None, opacity=None):
        """Context manager: shapes appended inside become one <g>."""
        svg = self

        class _G:
            def __enter__(self_):
                svg.add('<g %s>' % attrs(transform=transform, opacity=opacity))
                return svg

            def __exit__(self_, *a):
                svg.add('</g>')
        return _G()

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                'width="%d" height="%d" viewBox="0 0 %d %d">' % (self.w, self.h, self.w, self.h))
        parts = [head]
        if self.title:
            parts.append('<title>%s</title>' % self.title)
        if self.defs:
            parts.append('<defs>')
            parts.extend(self.defs)
            parts.append('</defs>')
        parts.extend(self.body)
        parts.append('</svg>')
        return '\n'.join(parts) + '\n'

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as fh:
            fh.write(self.text())

    # -- paints
    def linear(self, stops, x1, y1, x2, y2):
        """stops: list of (offset, colour[, opacity]); coordinates in user space."""
        gid = self.uid('lg')
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" %s>%s</linearGradient>' % (
            gid, attrs(x1=x1, y1=y1, x2=x2, y2=y2), _stops(stops)))
        return 'url(#%s)' % gid

    def radial(self, stops, cx, cy, r, fx=None, fy=None):
        gid = self.uid('rg')
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" %s>%s</radialGradient>' % (
            gid, attrs(cx=cx, cy=cy, r=r, fx=fx, fy=fy), _stops(stops)))
        return 'url(#%s)' % gid

    def vgrad(self, top, bottom, y1, y2, mid=None):
        stops = [(0, top), (1, bottom)] if mid is None else [(0, top), (.5, mid), (1, bottom)]
        return self.linear(stops, 0, y1, 0, y2)

    # -- shapes
    def rect(self, x, y, w, h, rx=None, **kw):
        return self.add('<rect %s/>' % attrs(x=x, y=y, width=w, height=h, rx=rx, ry=rx, **kw))

    def circle(self, cx, cy, r, **kw):
        return self.add('<circle %s/>' % attrs(cx=cx, cy=cy, r=r, **kw))

    def ellipse(self, cx, cy, rx, ry, **kw):
        return self.add('<ellipse %s/>' % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw))

    def path(self, d, **kw):
        return self.add('<path %s/>' % attrs(d=d, **kw))

    def line(self, x1, y1, x2, y2, **kw):
        return self.add('<line %s/>' % attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw))

    def polygon(self, points, **kw):
        return self.add('<polygon %s/>' % attrs(points=' '.join(pt(x, y) for x, y in points), **kw))

    def polyline(self, points, **kw):
        return self.add('<polyline %s/>' % attrs(points=' '.join(pt(x, y) for x, y in points), **kw))

    def label(self, x, y, s, size, fill=WHITE, anchor='start', weight='bold', family='Liberation Sans', **kw):
        return self.add('<text %s>%s</text>' % (
            attrs(x=x, y=y, font_family=family, font_size=size, font_weight=weight,
                  text_anchor=anchor, fill=fill, **kw), s))

    # -- composite helpers
    def stroke(self, d, colour, width, opacity=None, cap='round', join='round'):
        return self.path(d, fill='none', stroke=colour, stroke_width=width, stroke_opacity=opacity,
                         stroke_linecap=cap, stroke_linejoin=join)

    def inked(self, d, colour, width, ink=INK, ink_width=None):
        """A thick rounded stroke with a dark outline: the cartoon limb/letter stroke."""
        self.stroke(d, ink, ink_width if ink_width else width + 3)
        return self.stroke(d, colour, width)

    def glow(self, cx, cy, r, colour, strength=0.8):
        """A soft round glow made with a radial gradient."""
        paint = self.radial([(0, colour, strength), (.35, colour, strength * .45), (1, colour, 0)], cx, cy, r)
        return self.circle(cx, cy, r, fill=paint)

    def sparkle(self, cx, cy, r, colour=WHITE, opacity=1, angle=0, thin=0.18):
        """A four-pointed twinkle."""
        return self.path(sparkle_d(cx, cy, r, angle, thin), fill=colour, fill_opacity=opacity)

    def star(self, cx, cy, r, colour, points=5, inner=0.48, angle=-90, **kw):
        return self.polygon(star_points(cx, cy, r, r * inner, points, angle), fill=colour, **kw)

    def shine(self, cx, cy, rx, ry, opacity=0.55, angle=0):
        """A glossy white highlight ellipse."""
        paint = self.radial([(0, WHITE, opacity), (1, WHITE, 0)], cx, cy, max(rx, ry))
        tr = 'rotate(%s %s %s)' % (f(angle), f(cx), f(cy)) if angle else None
        return self.add('<ellipse %s/>' % attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=paint, transform=tr))


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else None
        out.append('<stop %s/>' % attrs(offset=off, stop_color=col, stop_opacity=op))
    return ''.join(out)


# --- geometry ----------------------------------------------------------------------------
def sparkle_d(cx, cy, r, angle=0, thin=0.18):
    """A four-pointed twinkle: long thin rays with a small waist."""
    return 'M' + ' L'.join(pt(x, y) for x, y in star_points(cx, cy, r, r * thin, 4, angle - 90)) + 'Z'


def star_points(cx, cy, r_out, r_in, n=5, angle=-90):
    pts = []
    for k in range(2 * n):
        a = math.radians(angle + k * 180 / n)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_poly_d(points, r):
    """A closed path through points with corners rounded by radius r."""
    n = len(points)
    d = ''
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d += ('M' if i == 0 else 'L') + pt(*a) + ' Q' + pt(*p1) + ' ' + pt(*b) + ' '
    return d + 'Z'


def direction(angle_deg):
    """Unit vector for an angle measured from straight down, counter-clockwise on screen
    towards +x: 0 = down, 90 = right, 180 = up, -90 = left."""
    a = math.radians(angle_deg)
    return math.sin(a), math.cos(a)


def lerp(a, b, t):
    return a + (b - a) * t


def smooth(t):
    return t * t * (3 - 2 * t)


# --- lettering ---------------------------------------------------------------------------
# Centre lines of chunky rounded capitals on a 100-unit body, drawn with a stroke of 26.
# (advance, path)
STROKE = 26
GLYPHS = {
    'T': (70, 'M13,13 H57 M35,13 V87'),
    'R': (68, 'M13,87 V13 H37 A18.5,18.5 0 0 1 37,50 H13 M36,50 L55,87'),
    'I': (26, 'M13,13 V87'),
    'B': (67, 'M13,50 H35 A18.5,18.5 0 0 1 35,87 H13 V13 H32 A18.5,18.5 0 0 1 32,50'),
    'U': (66, 'M13,13 V67 A20,20 0 0 0 53,67 V13'),
    'L': (56, 'M13,13 V87 H45'),
    'O': (74, 'M13,50 A24,37 0 0 1 61,50 A24,37 0 0 1 13,50 Z'),
    'N': (68, 'M13,87 V13 L55,87 V13'),
    '?': (62, 'M13,30 A18,18 0 1 1 40,45 Q31,50 31,60 V62 M31,86 V87'),
}
LOGO_COLOURS = ['gold', 'magenta', 'cyan', 'lime', 'orange', 'gold', 'magenta', 'cyan']


def text_width(s, gap=14):
    return sum(GLYPHS[c][0] for c in s) + gap * (len(s) - 1)


def logo(svg, x, y, height, word='TRIBULON', colours=None, bounce=True, gap=14, glow=True,
         ink=INK, rim=WHITE, tilt=4.0, extrude=True):
    """Draws the word in chunky rounded capitals. (x, y) is the top-left of the letter
    body, height its height. Each letter has its own bright gradient, a white rim, a dark
    ink outline, a 3-D drop and a glossy shine; letters bob up and down like a marquee."""
    colours = colours or LOGO_COLOURS
    s = height / 100.0
    pos = 0.0
    letters = []
    for i, c in enumerate(word):
        adv, d = GLYPHS[c]
        dy = (-4 if i % 2 == 0 else 4) if bounce else 0
        rot = (-tilt if i % 2 == 0 else tilt) if bounce else 0
        letters.append((c, d, adv, pos, dy, rot, colours[i % len(colours)]))
        pos += adv + gap

    def tr(pos_, adv, dy, rot, ox=0, oy=0):
        cx, cy = adv / 2, 50
        return 'translate(%s %s) scale(%s) translate(%s %s) rotate(%s %s %s)' % (
            f(x + ox), f(y + oy), f(s), f(pos_), f(dy), f(rot), f(cx), f(cy))

    if glow:   # one soft halo behind the whole word
        for w_, op in ((STROKE + 44, .10), (STROKE + 30, .14), (STROKE + 18, .2)):
            for c, d, adv, p, dy, rot, col in letters:
                svg.add('<path %s/>' % attrs(d=d, transform=tr(p, adv, dy, rot), fill='none',
                        stroke=TONES[col][1], stroke_width=w_, stroke_opacity=op,
                        stroke_linecap='round', stroke_linejoin='round'))
    if extrude:   # a solid dark drop towards bottom-right
        for k in (3, 2, 1):
            for c, d, adv, p, dy, rot, col in letters:
                svg.add('<path %s/>' % attrs(d=d, transform=tr(p, adv, dy, rot, ox=k * 2 * s * 1.6, oy=k * 3 * s * 1.6),
                        fill='none', stroke=ink, stroke_width=STROKE + 12,
                        stroke_linecap='round', stroke_linejoin='round'))
    for c, d, adv, p, dy, rot, col in letters:
        light, mid, dark = TONES[col]
        paint = svg.linear([(0, light), (.45, mid), (1, dark)], 0, 4, 0, 96)
        t_ = tr(p, adv, dy, rot)
        svg.add('<g transform="%s">' % t_)
        svg.stroke(d, ink, STROKE + 12)
        svg.stroke(d, rim, STROKE + 5)
        svg.stroke(d, paint, STROKE)
        # gloss: a thin light line riding the upper part of every stroke
        svg.add('<path %s/>' % attrs(d=d, transform='translate(-2 -6)', fill='none', stroke=WHITE,
                stroke_width=STROKE * .28, stroke_opacity=.55, stroke_linecap='round', stroke_linejoin='round'))
        svg.add('</g>')
    return pos - gap


def question_mark(svg, cx, cy, height, colour='magenta', opacity=1.0, rotate=0, flat=False):
    adv, d = GLYPHS['?']
    s = height / 100
    light, mid, dark = TONES[colour]
    if flat:   # a single translucent stroke: a watermark
        svg.add('<g transform="translate(%s %s) rotate(%s) scale(%s) translate(%s -50)">' % (
            f(cx), f(cy), f(rotate), f(s), f(-adv / 2)))
        svg.stroke(d, mid, STROKE * .6, opacity)
        svg.add('</g>')
        return
    paint = svg.linear([(0, light), (.5, mid), (1, dark)], 0, 0, 0, 100)
    svg.add('<g transform="translate(%s %s) rotate(%s) scale(%s) translate(%s -50)" opacity="%s">' % (
        f(cx), f(cy), f(rotate), f(s), f(-adv / 2), f(opacity)))
    svg.stroke(d, INK, STROKE + 12)
    svg.stroke(d, WHITE, STROKE + 5)
    svg.stroke(d, paint, STROKE)
    svg.add('<path %s/>' % attrs(d=d, transform='translate(-2 -6)', fill='none', stroke=WHITE,
            stroke_width=STROKE * .28, stroke_opacity=.5, stroke_linecap='round', stroke_linejoin='round'))
    svg.add('</g>')


# --- backgrounds -------------------------------------------------------------------------
def sunburst(svg, cx, cy, r, rays, colour, opacity, turn=0.0):
    """Alternating wedge rays around (cx, cy)."""
    d = ''
    for k in range(rays):
        a0 = math.radians(turn + k * 360 / rays)
        a1 = math.radians(turn + (k + .5) * 360 / rays)
        d += 'M%s L%s L%s Z ' % (pt(cx, cy), pt(cx + r * math.cos(a0), cy + r * math.sin(a0)),
                                 pt(cx + r * math.cos(a1), cy + r * math.sin(a1)))
    return svg.path(d, fill=colour, fill_opacity=opacity)


def bulbs(svg, points, r, on=GOLD_LIGHT, glow_colour=GOLD, lit=None):
    """Marquee lamps: a glow, a warm bulb and a glint each."""
    for i, (x, y) in enumerate(points):
        is_lit = lit(i) if lit else True
        if is_lit:
            svg.glow(x, y, r * 2.6, glow_colour, .55)
        svg.circle(x, y, r + 1.2, fill=INK)
        svg.circle(x, y, r, fill=svg.radial([(0, WHITE), (.4, on), (1, glow_colour)], x - r * .3, y - r * .3, r * 1.3)
                   if is_lit else '#6b4a2a')
        svg.circle(x - r * .35, y - r * .35, r * .3, fill=WHITE, fill_opacity=.8 if is_lit else .3)


def confetti_piece(svg, x, y, size, angle, colour, kind):
    if kind == 0:
        svg.rect(x - size, y - size * .45, size * 2, size * .9, rx=size * .25, fill=colour,
                 transform='rotate(%s %s %s)' % (f(angle), f(x), f(y)))
    elif kind == 1:
        svg.circle(x, y, size * .75, fill=colour)
    else:
        svg.star(x, y, size * 1.1, colour, transform='rotate(%s %s %s)' % (f(angle), f(x), f(y)))


class Rng:
    """A small deterministic random source (the pictures must not change between runs)."""

    def __init__(self, seed):
        self.s = seed & 0x7fffffff or 1

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7fffffff
        return self.s / 0x80000000

    def uniform(self, a, b):
        return a + (b - a) * self.next()

    def choice(self, seq):
        return seq[int(self.next() * len(seq)) % len(seq)]


ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art'))


def out(folder, name):
    return os.path.join(ART, folder, name + '.svg')


def logo_centered(svg, cx, cy, width, word='TRIBULON', **kw):
    """The word in logo lettering, centred on (cx, cy), its ink outline spanning `width`."""
    gap = kw.get('gap', 14)
    units = text_width(word, gap) + 12          # the ink outline reaches 6 units past each side
    s = width / units
    logo(svg, cx - text_width(word, gap) * s / 2, cy - 50 * s, 100 * s, word, **kw)
    return 100 * s
