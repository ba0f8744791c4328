#!/usr/bin/env python3
"""The answer windows: the cheering figure for a right answer (imlAniCorre 01-07), the
banana-peel mishap for a wrong one (imlAniInco a-g), and each window's background and
"Aceptar" button face."""
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the source folder free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *                         # noqa: E402,F403
from figures import Body, Look, Pose, person, reach, seg   # noqa: E402

CHEER_FRAMES = 7
CONFETTI_COLOURS = [GOLD, MAGENTA, CYAN, LIME, ORANGE, WHITE]


def stage_panel(s, w, h, inner, outer, rays_colour, turn, rays=16, floor=None):
    """The framed little stage every animation frame stands on."""
    s.rect(0, 0, w, h, rx=14, fill=INK)
    s.rect(2, 2, w - 4, h - 4, rx=12, fill=s.radial([(0, inner), (1, outer)], w / 2, h * .42, max(w, h) * .7))
    rr = min(w, h) * .47
    sunburst(s, w / 2, h * .42, rr, rays, rays_colour, .16, turn)
    if floor:
        s.path('M2,%s H%s V%s Q%s %s %s %s H14 Q2 %s 2 %s Z' % (f(floor), f(w - 2), f(h - 14), f(w - 2), f(h - 2), f(w - 14), f(h - 2), f(h - 2), f(h - 14)),
               fill=s.vgrad('#3a1a5c', '#1a0a30', floor, h))
        s.line(2, floor, w - 2, floor, stroke=WHITE, stroke_opacity=.25, stroke_width=1.5)
    s.rect(2, 2, w - 4, h - 4, rx=12, fill='none', stroke=GOLD, stroke_width=2.5)
    s.rect(6, 5, w - 12, 10, rx=5, fill=WHITE, fill_opacity=.1)


# --- right answer ------------------------------------------------------------------------
CHEER_BODY = Body(torso=24, neck=2, head_r=13.5, upper_arm=12, fore_arm=11, thigh=13, shin=12.5,
                  shoulder=9, hip=5, limb=5, ink=3)
CHEER_LOOK = Look(skin='#f6c08e', skin_dark='#d99560', hair='#5a2d0c', shirt=MAGENTA, shirt_dark='#a0105e',
                  trousers='#2f4db8', hair_style='spiky')


def cheer_frame(i):
    W, H = 106, 117
    p = i / CHEER_FRAMES
    s = Svg(W, H)
    stage_panel(s, W, H, '#7b2fc0', '#2a0c4a', '#ffd9ff', 360 / 16 * p, floor=104)
    b = CHEER_BODY
    floor = 108
    air = math.sin(math.pi * p)                       # 0 on the ground, 1 at the top of the jump
    crouch = max(0.0, math.cos(2 * math.pi * p)) ** 2   # 1 when landing / taking off
    cx = W / 2
    py = floor - (b.thigh + b.shin) * .97 + 7 * crouch - 20 * air
    spread = 8 + 5 * air
    ank_y = min(floor - 3, py + (b.thigh + b.shin) * .95 - 9 * air)
    hip_l, hip_r = (cx - b.hip, py), (cx + b.hip, py)
    leg_l = reach(hip_l, (cx - spread, ank_y), b.thigh, b.shin, -1)
    leg_r = reach(hip_r, (cx + spread, ank_y), b.thigh, b.shin, +1)
    up = smooth(min(1.0, air * 1.4))
    arm_l = (lerp(-70, -150, up), lerp(-175, -165, up) + 10 * math.sin(2 * math.pi * p))
    arm_r = (lerp(70, 150, up), lerp(175, 165, up) - 10 * math.sin(2 * math.pi * p))
    pose = Pose(cx, py, torso=180, head=6 * math.sin(2 * math.pi * p), arm_l=arm_l, arm_r=arm_r,
                leg_l=leg_l, leg_r=leg_r, foot_l=-75, foot_r=75,
                mouth='open', eyes='happy' if air > .5 else 'open')
    # shadow shrinking as the figure rises
    s.ellipse(cx, floor - 1, 20 - 8 * air, 3 - air, fill=INK, fill_opacity=.45)
    person(s, pose, b, CHEER_LOOK)
    # confetti raining down; one cycle moves every piece by exactly one wrap
    rng = Rng(4242)
    for k in range(22):
        x0, y0 = rng.uniform(6, W - 6), rng.uniform(0, H)
        colour = rng.choice(CONFETTI_COLOURS)
        kind = k % 3
        spin = rng.choice([-1, 1]) * 360
        drift = rng.uniform(2, 5)
        y = 8 + (y0 + p * (H - 16)) % (H - 16)
        x = x0 + drift * math.sin(2 * math.pi * (p + k / 7))
        confetti_piece(s, x, y, rng.uniform(1.6, 2.6), rng.uniform(0, 180) + spin * p, colour, kind)
    # twinkles taking turns
    for k, (x, y) in enumerate(((14, 22), (92, 18), (88, 70), (16, 76))):
        t = .5 + .5 * math.cos(2 * math.pi * (p - k / 4))
        s.sparkle(x, y, 3 + 4 * t, WHITE, .4 + .6 * t)
    return s


def button_face(W, H, top, bottom, rim, name):
    """A light glossy pill seen through a 105x25 button: keep the middle band clean."""
    s = Svg(W, H)
    cy = H / 2
    s.rect(0, 0, W, H, fill=s.vgrad(top, bottom, cy - 13, cy + 13))
    s.rect(0, cy - 12, W, 9, fill=WHITE, fill_opacity=.55)
    s.rect(0, cy - 12, W, 3.5, fill=WHITE, fill_opacity=.5)
    s.line(0, cy + 11.5, W, cy + 11.5, stroke=rim, stroke_width=1.5, stroke_opacity=.7)
    for x in (8, W - 8):
        s.sparkle(x, cy - 5, 4, WHITE, .9)
    return s


def corre_fondo():
    W, H = 600, 415
    s = Svg(W, H)
    cx, cy = 69, 74                   # the centre of the animation frame
    s.rect(0, 0, W, H, fill=s.radial([(0, '#8a3ad6'), (.35, '#4a1780'), (1, '#16062a')], cx + 40, cy, 420))
    sunburst(s, cx, cy, 700, 30, '#ffd9ff', .09)
    s.glow(cx, cy, 150, GOLD, .4)
    # a gold ring behind the frame
    s.circle(cx, cy, 86, fill='none', stroke=GOLD, stroke_width=4, stroke_opacity=.55)
    bulbs(s, [(cx + 86 * math.cos(math.radians(a)), cy + 86 * math.sin(math.radians(a))) for a in range(0, 360, 30)], 3.2)
    rng = Rng(99)
    for k in range(70):
        x, y = rng.uniform(0, 320), rng.uniform(0, 200)
        if x < 150 and y < 150:
            continue
        confetti_piece(s, x, y, rng.uniform(1.8, 3.2), rng.uniform(0, 180), rng.choice(CONFETTI_COLOURS), k % 3)
    for x, y, r in ((170, 24, 9), (284, 40, 7), (260, 160, 8), (160, 150, 6), (220, 96, 5)):
        s.sparkle(x, y, r, WHITE)
    s.save(out('imlAniCorre', 'fondo'))


# --- wrong answer --------------------------------------------------------------------------
OOPS_BODY = Body(torso=24, neck=2, head_r=13.5, upper_arm=12, fore_arm=11, thigh=14, shin=13,
                 shoulder=9, hip=5, limb=5, ink=3)
OOPS_LOOK = Look(skin='#e7a56e', skin_dark='#c07a44', hair='#222', shirt=CYAN, shirt_dark=CYAN_DARK,
                 trousers='#6a3d1e', shoes='#3a1a0a', hair_style='cap', cap=ORANGE, star=False)
OOPS_HATLESS = Look(**{**OOPS_LOOK.__dict__, 'hair_style': 'spiky', 'hair': '#2a1a10'})
FLOOR = 106


def cap(s, x, y, angle):
    s.add('<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), f(angle)))
    s.path('M-9,4 A9,9 0 0 1 9,4 Z', fill=ORANGE, stroke=INK, stroke_width=1.6)
    s.path('M5,2 Q16,1 17,5 L6,5 Z', fill=ORANGE, stroke=INK, stroke_width=1.6)
    s.circle(0, -5, 1.4, fill=GOLD, stroke=INK, stroke_width=.8)
    s.add('</g>')


def banana(s, x, y, angle=0, scale=1.0, peeled=True):
    """A banana peel lying flat: yellow skin with three floppy flaps."""
    s.add('<g transform="translate(%s %s) rotate(%s) scale(%s)">' % (f(x), f(y), f(angle), f(scale)))
    flaps = ['M0,0 Q-10,-2 -13,4 Q-7,3 0,2Z', 'M0,0 Q10,-3 13,3 Q6,3 0,2Z', 'M0,0 Q-2,-9 3,-12 Q3,-6 2,0Z']
    for d in flaps:
        s.path(d, fill=GOLD, stroke=INK, stroke_width=1.4, stroke_linejoin='round')
    s.path('M-3,0 Q0,4 3,0 Z', fill='#f6e7a8', stroke=INK, stroke_width=1.2)
    s.path('M1,-11 L3,-14', stroke='#5a3a12', stroke_width=2, stroke_linecap='round', fill='none')
    s.add('</g>')


def cloud(s, x, y, w, colour='#8e9ab8'):
    for dx, dy, r in ((-.32, .1, .24), (0, -.1, .32), (.3, .06, .25), (-.1, .15, .22), (.15, .18, .22)):
        s.circle(x + dx * w, y + dy * w, r * w + 1.6, fill=INK)
    for dx, dy, r in ((-.32, .1, .24), (0, -.1, .32), (.3, .06, .25), (-.1, .15, .22), (.15, .18, .22)):
        s.circle(x + dx * w, y + dy * w, r * w, fill=colour)
    s.circle(x - .05 * w, y - .18 * w, .14 * w, fill=WHITE, fill_opacity=.35)


def dizzy_stars(s, cx, cy, rx, ry, turn, n=4):
    for k in range(n):
        a = math.radians(turn + k * 360 / n)
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        s.star(x, y, 4.2 if math.sin(a) > 0 else 3.2, GOLD, stroke=INK, stroke_width=1)


def impact(s, x, y, r, text):
    s.polygon(star_points(x, y, r, r * .62, 9, -80), fill=WHITE, stroke=INK, stroke_width=2, stroke_linejoin='round')
    s.polygon(star_points(x, y, r * .8, r * .5, 9, -80), fill=GOLD)
    s.label(x, y + r * .2, text, r * .5, fill=MAGENTA_DARK, anchor='middle')


def oops_pose(key):
    b = OOPS_BODY
    if key == 'a':      # strolling along, whistling
        pel = (40, FLOOR - 26)
        return Pose(*pel, torso=182, head=-4, arm_l=(25, 55), arm_r=(-25, -5),
                    leg_l=reach((pel[0] - 2, pel[1]), (30, FLOOR - 3), b.thigh, b.shin, 1),
                    leg_r=reach((pel[0] + 2, pel[1]), (52, FLOOR - 3), b.thigh, b.shin, 1),
                    foot_l=95, foot_r=95, mouth='o', eyes='happy')
    if key == 'b':      # the front foot lands on the peel
        pel = (54, FLOOR - 25)
        return Pose(*pel, torso=192, head=-8, arm_l=(-40, -70), arm_r=(45, 80),
                    leg_l=reach((pel[0] - 2, pel[1]), (40, FLOOR - 3), b.thigh, b.shin, 1),
                    leg_r=reach((pel[0] + 2, pel[1]), (73, FLOOR - 5), b.thigh, b.shin, 1),
                    foot_l=100, foot_r=80, mouth='o', eyes='wide')
    if key == 'c':      # whoosh: the foot shoots forward
        pel = (58, FLOOR - 30)
        return Pose(*pel, torso=218, head=-15, arm_l=(-150, -125), arm_r=(160, 195),
                    leg_l=(-5, 15), leg_r=(95, 115), foot_l=90, foot_r=160, mouth='open', eyes='wide')
    if key == 'd':      # flat out in the air
        pel = (70, FLOOR - 46)
        return Pose(*pel, torso=-108, head=-20, arm_l=(-170, -200), arm_r=(-150, -120),
                    leg_l=(130, 150), leg_r=(110, 125), foot_l=180, foot_r=160, mouth='open', eyes='wide')
    if key == 'e':      # crash
        pel = (74, FLOOR - 14)
        return Pose(*pel, torso=-90, head=-12, arm_l=(-60, -100), arm_r=(-160, -130),
                    leg_l=(140, 110), leg_r=(118, 95), foot_l=170, foot_r=150, mouth='o', eyes='dizzy')
    # f, g: sitting up
    pel = (50, FLOOR - 9)
    return Pose(*pel, torso=196, head=10 if key == 'f' else -6, arm_l=(-35, -15), arm_r=(145, -150 if key == 'f' else 150),
                leg_l=(82, 98), leg_r=(70, 102), foot_l=170, foot_r=175,
                mouth='wavy', eyes='dizzy' if key == 'f' else 'closed')


def oops_frame(key, index):
    W, H = 118, 118
    s = Svg(W, H)
    stage_panel(s, W, H, '#2d4fa8', '#120a33', '#bfe4ff', 0, rays=14, floor=FLOOR - 2)
    b = OOPS_BODY
    pose = oops_pose(key)
    if key in 'ab':
        s.ellipse(pose.px + 4, FLOOR - 1, 20, 3, fill=INK, fill_opacity=.45)
    if key == 'a':
        banana(s, 80, FLOOR - 3)
    elif key == 'b':
        banana(s, 76, FLOOR - 3, -6)
    elif key == 'c':
        s.ellipse(60, FLOOR - 1, 20, 3, fill=INK, fill_opacity=.4)
        banana(s, 98, 72, 40)
        for k in range(3):
            s.stroke('M%s q-8,2 -16,0' % pt(96 - k * 4, 86 + k * 6), WHITE, 2, .7)
    elif key == 'd':
        s.ellipse(62, FLOOR - 1, 30, 3, fill=INK, fill_opacity=.3)
        banana(s, 104, 28, 130)
        for k in range(4):
            s.stroke('M%s h-18' % pt(100 - k * 3, 74 + k * 7), WHITE, 2, .6)
    elif key == 'e':
        s.ellipse(58, FLOOR, 40, 3.4, fill=INK, fill_opacity=.45)
        banana(s, 60, 40, 200)
        for x, y, r in ((12, FLOOR - 4, 5), (22, FLOOR - 8, 4), (104, FLOOR - 6, 4)):
            s.circle(x, y, r, fill='#d6cfe8', fill_opacity=.8, stroke=INK, stroke_width=1)
    else:
        s.ellipse(64, FLOOR - 1, 34, 3.2, fill=INK, fill_opacity=.45)
    if key in 'efg':
        cap(s, 96 if key == 'e' else 100, FLOOR - 6, 15 if key == 'e' else -8)
    j = person(s, pose, b, OOPS_LOOK if key in 'abc' else OOPS_HATLESS)
    hx, hy = j['head']
    if key == 'a':   # whistled notes
        for k, (dx, dy) in enumerate(((16, -18), (25, -26))):
            s.stroke('M%s v-7 l5,-2 v7' % pt(hx + dx, hy + dy), INK, 1.6)
            s.ellipse(hx + dx - 1.5, hy + dy, 2.4, 1.8, fill=INK)
    if key == 'b':
        s.label(hx + 16, hy - 12, '!', 20, fill=GOLD, stroke=INK, stroke_width=1.2)
    if key == 'c':
        s.label(hx + 14, hy - 16, '¡¿?!', 12, fill=WHITE, stroke=INK, stroke_width=.8)
    if key == 'd':   # the cap flies off
        cap(s, 22, 18, -30)
    if key == 'e':
        impact(s, 22, 52, 15, '¡PAF!')
        dizzy_stars(s, hx, hy - 16, 12, 4, 20)
    if key == 'f':
        dizzy_stars(s, hx, hy - 17, 14, 4.5, 65, 5)
    if key == 'g':
        banana(s, hx + 1, hy - 12, 8, .95)
        cloud(s, hx + 4, 22, 26)
        for k in range(6):
            x = hx - 8 + k * 4.2
            y = 34 + (k * 7) % 13
            s.stroke('M%s l-1.2,4.5' % pt(x, y), CYAN, 1.8)
    return s


def inco_fondo():
    W, H = 600, 415
    s = Svg(W, H)
    cx, cy = 75, 75
    s.rect(0, 0, W, H, fill=s.radial([(0, '#3a5fc0'), (.4, '#1d2d78'), (1, '#0b0a26')], cx + 30, cy, 420))
    sunburst(s, cx, cy, 700, 26, '#bfe4ff', .07)
    s.glow(cx, cy, 140, CYAN, .3)
    s.circle(cx, cy, 90, fill='none', stroke=CYAN, stroke_width=3, stroke_opacity=.45)
    # gentle rain streaks and a few clouds
    rng = Rng(31)
    for _ in range(60):
        x, y = rng.uniform(0, 330), rng.uniform(0, 200)
        if (x - cx) ** 2 + (y - cy) ** 2 < 95 ** 2:
            continue
        s.stroke('M%s l-3,10' % pt(x, y), '#9fd8ff', 1.6, .45)
    for x, y, w in ((200, 30, 44), (280, 120, 36), (190, 165, 30)):
        cloud(s, x, y, w, '#6c7aa6')
    for x, y, r in ((160, 110, 5), (292, 22, 6)):
        s.sparkle(x, y, r, WHITE, .8)
    s.save(out('imlAniInco', 'fondo'))


if __name__ == '__main__':
    for i in range(CHEER_FRAMES):
        cheer_frame(i).save(out('imlAniCorre', '%02d' % (i + 1)))
    button_face(100, 92, '#f2ffd8', '#b8ec6c', LIME_DARK, 'corre').save(out('imlAniCorre', 'boton'))
    corre_fondo()
    for n, key in enumerate('abcdefg'):
        oops_frame(key, n).save(out('imlAniInco', key))
    button_face(100, 92, '#fff3ea', '#ffc2a6', '#c94f00', 'inco').save(out('imlAniInco', 'boton'))
    inco_fondo()
