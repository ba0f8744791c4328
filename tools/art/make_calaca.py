#!/usr/bin/env python3
"""The calaca: 22 frames of the dancing skeleton of the question window (imlcalaca 02-23)
and the tall About-window figure in a bow tie and sombrero (imlAcerca/morra).

The dance is one cycle of a smooth periodic motion sampled 22 times, so frame 23 leads
back into frame 02 without a jump: hips sway, knees bounce, feet take turns stepping,
both maracas shake in opposite phase and the head bobs."""
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the source folder free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *            # noqa: E402,F403
from figures import Body, Pose, calaca, reach   # noqa: E402

FRAMES = 22


def dance_pose(phase, base_x, floor, b, stride, lift):
    """The pose at `phase` in [0, 1) of the dance cycle."""
    th = 2 * math.pi * phase
    px = base_x + stride * .55 * math.sin(th)
    py = floor - (b.thigh + b.shin) * .93 + lift * .35 * (1 + math.cos(2 * th))
    torso = 180 + 7 * math.sin(th)
    lean = math.radians(torso - 180)
    # feet: planted apart, each lifting on its half of the cycle
    lift_l = lift * max(0.0, math.sin(th)) ** 1.5
    lift_r = lift * max(0.0, -math.sin(th)) ** 1.5
    hip = b.hip
    hip_l = (px - hip * math.cos(lean), py - hip * math.sin(lean))
    hip_r = (px + hip * math.cos(lean), py + hip * math.sin(lean))
    an_l = (base_x - stride, floor - b.shin * .2 - lift_l)
    an_r = (base_x + stride, floor - b.shin * .2 - lift_r)
    leg_l = reach(hip_l, an_l, b.thigh, b.shin, -1)
    leg_r = reach(hip_r, an_r, b.thigh, b.shin, +1)
    arm_l = (-118 + 28 * math.sin(th), -150 + 26 * math.sin(th + 1.1))
    arm_r = (118 + 28 * math.sin(th), 150 + 26 * math.sin(th + 1.1))
    return Pose(px, py, torso=torso, head=11 * math.sin(th + .6), arm_l=arm_l, arm_r=arm_r,
                leg_l=leg_l, leg_r=leg_r, foot_l=-70 - 15 * max(0, math.sin(th)),
                foot_r=70 + 15 * max(0, -math.sin(th)), mouth='grin', eyes='open')


def frame(i):
    W, H = 47, 55
    s = Svg(W, H)
    b = Body(torso=12.5, neck=.5, head_r=9.2, upper_arm=7, fore_arm=6.3, thigh=7.6, shin=7.2,
             shoulder=5, hip=2.8, limb=2.1, ink=2.0)
    phase = i / FRAMES
    pose = dance_pose(phase, 23.5, 53.2, b, stride=5.2, lift=3.2)
    # a soft floor shadow
    s.ellipse(23.5 + 1.2 * math.sin(2 * math.pi * phase), 53.3, 13, 1.7, fill=INK, fill_opacity=.35)
    calaca(s, pose, b, bowtie=False)
    return s


def sombrero(svg, cx, cy, r, tilt):
    """A festive sombrero sitting on the skull."""
    svg.add('<g transform="rotate(%s %s %s)">' % (f(tilt), f(cx), f(cy)))
    by = cy - r * .78
    svg.ellipse(cx, by, r * 1.9, r * .38, fill=svg.vgrad(GOLD_LIGHT, GOLD_DARK, by - r * .4, by + r * .4), stroke=INK, stroke_width=r * .07)
    svg.ellipse(cx, by - r * .04, r * 1.55, r * .24, fill=MAGENTA, fill_opacity=.85)
    svg.ellipse(cx, by - r * .08, r * 1.35, r * .18, fill=GOLD)
    crown = 'M%s Q%s %s Q%s %s Q%s %s Z' % (pt(cx - r * .72, by), pt(cx - r * .7, by - r * 1.15), pt(cx, by - r * 1.2),
                                           pt(cx + r * .7, by - r * 1.15), pt(cx + r * .72, by), pt(cx, by + r * .12), pt(cx - r * .72, by))
    svg.path(crown, fill=svg.vgrad(GOLD_LIGHT, GOLD, by - r * 1.2, by), stroke=INK, stroke_width=r * .07, stroke_linejoin='round')
    svg.path('M%s Q%s %s L%s Q%s %s Z' % (pt(cx - r * .7, by - r * .3), pt(cx, by - r * .15), pt(cx + r * .7, by - r * .3),
                                          pt(cx + r * .69, by - r * .52), pt(cx, by - r * .37), pt(cx - r * .69, by - r * .52)),
             fill=CYAN, stroke=INK, stroke_width=r * .04)
    for k in range(-2, 3):
        svg.circle(cx + k * r * .26, by - r * .41 + abs(k) * r * .02, r * .06, fill=WHITE)
    for k in range(7):
        a = math.radians(200 + k * 23)
        svg.circle(cx + math.cos(a) * r * 1.65, by + math.sin(a) * r * .3 + r * .12, r * .07, fill=[CYAN, LIME, MAGENTA][k % 3])
    svg.add('</g>')


def morra():
    W, H = 187, 334
    s = Svg(W, H)
    # a stage-door panel behind the figure
    s.rect(0, 0, W, H, fill=s.radial([(0, '#6a2bb0'), (.55, '#2d0f52'), (1, NIGHT)], 93, 150, 260))
    sunburst(s, 93, 130, 260, 18, '#c08cff', .12)
    s.glow(93, 120, 120, MAGENTA, .35)
    s.rect(4, 4, W - 8, H - 8, rx=15, fill='none', stroke=GOLD, stroke_width=5)
    bulbs(s, [(18 + k * 30.2, 16) for k in range(6)], 4)
    s.ellipse(93, 316, 62, 8, fill=INK, fill_opacity=.5)
    b = Body(torso=74, neck=3, head_r=44, upper_arm=40, fore_arm=36, thigh=46, shin=44,
             shoulder=27, hip=15, limb=11, ink=7)
    floor = 314
    pel_y = floor - (b.thigh + b.shin) * .95
    hip_l, hip_r = (93 - b.hip, pel_y), (93 + b.hip, pel_y)
    pose = Pose(93, pel_y, torso=180, head=-8,
                arm_l=(-40, 30),                 # hand on the hip
                arm_r=(140, 175),                # waving hello
                leg_l=reach(hip_l, (70, floor - 10), b.thigh, b.shin, -1),
                leg_r=reach(hip_r, (118, floor - 10), b.thigh, b.shin, +1),
                foot_l=-80, foot_r=80, mouth='open', eyes='open')
    calaca(s, pose, b, maracas=False, hat=sombrero)
    # motion lines by the waving hand
    s.stroke('M150,40 Q160,50 158,64', WHITE, 3, .8)
    s.stroke('M162,30 Q176,46 172,66', WHITE, 3, .6)
    for x, y, r in ((28, 60, 9), (160, 250, 8), (20, 230, 6), (170, 120, 6)):
        s.sparkle(x, y, r, WHITE)
    s.save(out('imlAcerca', 'morra'))


if __name__ == '__main__':
    for i in range(FRAMES):
        frame(i).save(out('imlcalaca', '%02d' % (i + 2)))
    morra()
