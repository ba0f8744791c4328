"""Cartoon figures on a simple rig, shared by the animation generators.

A pose gives the pelvis position and absolute angles for every segment (0 = pointing
down, 90 = pointing to screen-right, 180 = up; see svgkit.direction). The rig turns a pose
into joint positions; the drawing functions dress them as the calaca (a friendly sugar-skull
skeleton) or as a cartoon person.
"""
import math
from dataclasses import dataclass, field

from svgkit import (INK, WHITE, BONE, BONE_SHADE, GOLD, GOLD_LIGHT, MAGENTA, CYAN, LIME, ORANGE,
                    TONES, direction, f, pt)


@dataclass
class Pose:
    px: float                 # pelvis
    py: float
    torso: float = 180        # pelvis -> neck
    head: float = 0           # head tilt in degrees (clockwise positive)
    arm_l: tuple = (-30, -20)  # (upper, fore) of the arm on screen-left
    arm_r: tuple = (30, 20)
    leg_l: tuple = (-8, 0)    # (thigh, shin)
    leg_r: tuple = (8, 0)
    foot_l: float = -90       # direction the foot points
    foot_r: float = 90
    mouth: str = 'smile'      # smile, grin, open, o, wavy, sad
    eyes: str = 'open'        # open, happy, closed, dizzy, wide
    extra: dict = field(default_factory=dict)


@dataclass
class Body:
    torso: float
    neck: float
    head_r: float
    upper_arm: float
    fore_arm: float
    thigh: float
    shin: float
    shoulder: float           # half distance between shoulders
    hip: float                # half distance between hips
    limb: float               # limb stroke width
    ink: float = 2.2          # how much wider the dark outline is than a limb


def seg(p, angle, length):
    dx, dy = direction(angle)
    return p[0] + dx * length, p[1] + dy * length


def joints(pose: Pose, b: Body):
    """Positions of every joint of the pose."""
    pel = (pose.px, pose.py)
    neck = seg(pel, pose.torso, b.torso)
    side = pose.torso - 90               # towards screen-right when upright
    sx, sy = direction(side)
    # shoulders sit a little below the neck
    top = seg(pel, pose.torso, b.torso * .86)
    sh_l = (top[0] - sx * b.shoulder, top[1] - sy * b.shoulder)
    sh_r = (top[0] + sx * b.shoulder, top[1] + sy * b.shoulder)
    hip_l = (pel[0] - sx * b.hip, pel[1] - sy * b.hip)
    hip_r = (pel[0] + sx * b.hip, pel[1] + sy * b.hip)
    el_l = seg(sh_l, pose.arm_l[0], b.upper_arm)
    ha_l = seg(el_l, pose.arm_l[1], b.fore_arm)
    el_r = seg(sh_r, pose.arm_r[0], b.upper_arm)
    ha_r = seg(el_r, pose.arm_r[1], b.fore_arm)
    kn_l = seg(hip_l, pose.leg_l[0], b.thigh)
    an_l = seg(kn_l, pose.leg_l[1], b.shin)
    kn_r = seg(hip_r, pose.leg_r[0], b.thigh)
    an_r = seg(kn_r, pose.leg_r[1], b.shin)
    head = seg(neck, pose.torso, b.neck + b.head_r)
    return dict(pel=pel, neck=neck, head=head, sh_l=sh_l, sh_r=sh_r, el_l=el_l, el_r=el_r,
                ha_l=ha_l, ha_r=ha_r, hip_l=hip_l, hip_r=hip_r, kn_l=kn_l, kn_r=kn_r,
                an_l=an_l, an_r=an_r)


def reach(base, target, l1, l2, bend):
    """Two-segment inverse kinematics: the (upper, lower) angles that bring a limb from
    base to target; bend = +1 puts the middle joint to screen-right, -1 to the left."""
    dx, dy = target[0] - base[0], target[1] - base[1]
    d = min(math.hypot(dx, dy), (l1 + l2) * .999)
    a_target = math.degrees(math.atan2(dx, dy))
    cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    a = math.degrees(math.acos(max(-1, min(1, cos_a))))
    upper = a_target + bend * a
    knee = seg(base, upper, l1)
    lower = math.degrees(math.atan2(target[0] - knee[0], target[1] - knee[1]))
    return upper, lower


def poly(*pts):
    return 'M' + ' L'.join(pt(*p) for p in pts)


# --- faces -------------------------------------------------------------------------------
def eyes(svg, cx, cy, r, kind, iris='#3a2a1a', sep=None):
    sep = sep if sep is not None else r * .42
    ey = cy - r * .1
    er = r * .2
    for sx in (-1, 1):
        x = cx + sx * sep
        if kind == 'closed' or kind == 'happy':
            svg.stroke('M%s Q%s %s' % (pt(x - er, ey + er * .2), pt(x, ey - er * 1.1), pt(x + er, ey + er * .2)),
                       INK, r * .09)
        elif kind == 'dizzy':
            svg.stroke('M%s L%s M%s L%s' % (pt(x - er * .8, ey - er * .8), pt(x + er * .8, ey + er * .8),
                                            pt(x - er * .8, ey + er * .8), pt(x + er * .8, ey - er * .8)), INK, r * .09)
        else:
            big = 1.25 if kind == 'wide' else 1
            svg.ellipse(x, ey, er * .85 * big, er * 1.1 * big, fill=WHITE, stroke=INK, stroke_width=r * .06)
            svg.circle(x + er * .1, ey + er * .15, er * .55 * big, fill=iris)
            svg.circle(x + er * .1, ey + er * .15, er * .3 * big, fill=INK)
            svg.circle(x - er * .15, ey - er * .25, er * .22, fill=WHITE)


def mouth(svg, cx, cy, r, kind, lips=INK):
    my = cy + r * .42
    w = r * .42
    if kind == 'smile':
        svg.stroke('M%s Q%s %s' % (pt(cx - w, my - r * .05), pt(cx, my + r * .32), pt(cx + w, my - r * .05)), INK, r * .09)
    elif kind in ('grin', 'open'):
        d = 'M%s Q%s %s Z' % (pt(cx - w, my - r * .08), pt(cx, my + r * (.5 if kind == 'open' else .42)), pt(cx + w, my - r * .08))
        svg.path(d, fill='#7a1030', stroke=INK, stroke_width=r * .07, stroke_linejoin='round')
        svg.ellipse(cx, my + r * .14, w * .45, r * .09, fill='#ff6f8e')
        svg.path('M%s L%s Q%s %s Z' % (pt(cx - w * .8, my - r * .05), pt(cx + w * .8, my - r * .05), pt(cx, my + r * .1), pt(cx - w * .8, my - r * .05)),
                 fill=WHITE)
    elif kind == 'o':
        svg.ellipse(cx, my + r * .05, r * .13, r * .17, fill='#7a1030', stroke=INK, stroke_width=r * .07)
    elif kind == 'wavy':
        svg.stroke('M%s q%s %s q%s %s q%s %s' % (pt(cx - w, my), pt(w * .33, -r * .12), pt(w * .66, 0),
                                               pt(w * .33, r * .12), pt(w * .66, 0), pt(w * .33, -r * .12), pt(w * .66, 0)), INK, r * .08)
    elif kind == 'sad':
        svg.stroke('M%s Q%s %s' % (pt(cx - w * .8, my + r * .15), pt(cx, my - r * .12), pt(cx + w * .8, my + r * .15)), INK, r * .09)


# --- the calaca --------------------------------------------------------------------------
def bone(svg, a, b, w, ink=2.2):
    svg.stroke(poly(a, b), INK, w + ink)
    svg.stroke(poly(a, b), BONE, w)


def skull(svg, cx, cy, r, tilt=0, eyes_kind='open', mouth_kind='grin', flower=True, stretch=1.12):
    """A round sugar skull, friendly: big eye sockets with sparkling eyes, a heart nose,
    a wide toothy smile and painted decorations."""
    svg.add('<g transform="rotate(%s %s %s)">' % (f(tilt), f(cx), f(cy)))
    ry = r * stretch
    # cranium and jaw
    svg.path('M%s A%s %s 0 1 1 %s Q%s %s Q%s %s Q%s %s Z' % (
        pt(cx - r * .62, cy + ry * .55), f(r), f(ry), pt(cx + r * .62, cy + ry * .55),
        pt(cx + r * .6, cy + ry * .98), pt(cx + r * .2, cy + ry * .98),
        pt(cx, cy + ry * 1.02), pt(cx - r * .2, cy + ry * .98),
        pt(cx - r * .6, cy + ry * .98), pt(cx - r * .62, cy + ry * .55)),
        fill=BONE, stroke=INK, stroke_width=max(1.1, r * .12), stroke_linejoin='round')
    svg.ellipse(cx - r * .35, cy - ry * .45, r * .35, ry * .22, fill=WHITE, fill_opacity=.8)
    # eye sockets with colourful rims
    for sx, rim in ((-1, MAGENTA), (1, CYAN)):
        ex, ey = cx + sx * r * .4, cy + ry * .08
        svg.ellipse(ex, ey, r * .34, ry * .32, fill=rim)
        svg.ellipse(ex, ey, r * .26, ry * .25, fill=INK)
        if eyes_kind in ('happy', 'closed'):
            svg.stroke('M%s Q%s %s' % (pt(ex - r * .15, ey + r * .05), pt(ex, ey - r * .15), pt(ex + r * .15, ey + r * .05)),
                       WHITE, max(.8, r * .08))
        else:
            svg.circle(ex + r * .04, ey - ry * .02, r * .1, fill=WHITE)
            svg.circle(ex - r * .07, ey + ry * .09, r * .045, fill=WHITE)
    # nose: a little heart upside down
    nx, ny = cx, cy + ry * .45
    svg.path('M%s Q%s %s Q%s %s Z' % (pt(nx, ny + r * .12), pt(nx - r * .2, ny - r * .05), pt(nx, ny - r * .03),
                                      pt(nx + r * .2, ny - r * .05), pt(nx, ny + r * .12)), fill=INK)
    # smile with teeth
    my = cy + ry * .7
    w = r * .48
    if mouth_kind == 'open':
        svg.path('M%s Q%s %s Z' % (pt(cx - w, my - r * .05), pt(cx, my + r * .45), pt(cx + w, my - r * .05)),
                 fill=INK)
        svg.path('M%s Q%s %s Z' % (pt(cx - w * .6, my + r * .02), pt(cx, my + r * .1), pt(cx + w * .6, my + r * .02)), fill=WHITE)
    else:
        svg.stroke('M%s Q%s %s' % (pt(cx - w, my - r * .08), pt(cx, my + r * .3), pt(cx + w, my - r * .08)), INK, max(.8, r * .09))
        for k in (-2, -1, 0, 1, 2):
            x = cx + k * w * .33
            svg.stroke(poly((x, my - r * .02 + abs(k) * -.02 * r), (x, my + r * .14 - abs(k) * .03 * r)), INK, max(.5, r * .05))
    # decorations: dots over the brow and a flower on the forehead
    for k in range(5):
        a = math.radians(200 + k * 35)
        svg.circle(cx + math.cos(a) * r * .62, cy + ry * .08 + math.sin(a) * r * .62, r * .055,
                   fill=[GOLD, LIME, ORANGE, LIME, GOLD][k])
    if flower:
        fx, fy = cx, cy - ry * .55
        for k in range(5):
            a = math.radians(-90 + k * 72)
            svg.circle(fx + math.cos(a) * r * .15, fy + math.sin(a) * r * .15, r * .12, fill=ORANGE if k % 2 else GOLD)
        svg.circle(fx, fy, r * .09, fill=MAGENTA)
    svg.add('</g>')


def calaca(svg, pose: Pose, b: Body, maracas=True, bowtie=True, hat=None):
    j = joints(pose, b)
    w = b.limb
    # legs
    for hip, kn, an, foot in ((j['hip_l'], j['kn_l'], j['an_l'], pose.foot_l), (j['hip_r'], j['kn_r'], j['an_r'], pose.foot_r)):
        bone(svg, hip, kn, w, b.ink)
        bone(svg, kn, an, w, b.ink)
        toe = seg(an, foot, b.shin * .45)
        svg.stroke(poly(an, toe), INK, w * 1.9 + b.ink)
        svg.stroke(poly(an, toe), BONE, w * 1.9)
    # pelvis
    pel = j['pel']
    svg.ellipse(pel[0], pel[1], b.hip * 1.7, b.torso * .17, fill=BONE, stroke=INK, stroke_width=b.ink * .5)
    # spine and ribcage
    neck = j['neck']
    bone(svg, pel, neck, w * .8, b.ink)
    cx, cy = (pel[0] * .45 + neck[0] * .55), (pel[1] * .45 + neck[1] * .55)
    rw, rh = b.shoulder * 1.05, b.torso * .36
    tilt = pose.torso - 180
    svg.add('<g transform="rotate(%s %s %s)">' % (f(-tilt), f(cx), f(cy)))
    svg.ellipse(cx, cy, rw, rh, fill=BONE, stroke=INK, stroke_width=b.ink * .5)
    for k in (-1, 0, 1):
        yy = cy + k * rh * .48
        ww = rw * (.78 - abs(k) * .16)
        svg.stroke('M%s Q%s %s' % (pt(cx - ww, yy), pt(cx, yy + rh * .3), pt(cx + ww, yy)), BONE_SHADE if k else INK, max(.6, w * .32))
    svg.stroke(poly((cx, cy - rh * .9), (cx, cy + rh * .9)), INK, max(.6, w * .3))
    svg.add('</g>')
    if bowtie:
        bx, by = seg(neck, pose.torso + 180, b.torso * .04)
        s_ = b.head_r * .45
        svg.path('M%s L%s L%s Z M%s L%s L%s Z' % (pt(bx, by), pt(bx - s_, by - s_ * .6), pt(bx - s_, by + s_ * .6),
                                                 pt(bx, by), pt(bx + s_, by - s_ * .6), pt(bx + s_, by + s_ * .6)),
                 fill=MAGENTA, stroke=INK, stroke_width=b.ink * .4, stroke_linejoin='round')
        svg.circle(bx, by, s_ * .3, fill=GOLD, stroke=INK, stroke_width=b.ink * .3)
    # head (drawn before the arms so raised hands stay in front)
    hx, hy = j['head']
    skull(svg, hx, hy, b.head_r, pose.head, pose.eyes, 'open' if pose.mouth == 'open' else 'grin')
    if hat:
        hat(svg, hx, hy, b.head_r, pose.head)
    # arms and maracas
    for sh, el, ha, colour, k in ((j['sh_l'], j['el_l'], j['ha_l'], ORANGE, 0), (j['sh_r'], j['el_r'], j['ha_r'], LIME, 1)):
        bone(svg, sh, el, w, b.ink)
        bone(svg, el, ha, w, b.ink)
        if maracas:
            ang = (pose.arm_l if k == 0 else pose.arm_r)[1]
            tip = seg(ha, ang, b.fore_arm * .55)
            svg.stroke(poly(ha, tip), INK, w * .9 + b.ink * .75)
            svg.stroke(poly(ha, tip), '#8a4b1c', w * .9)
            top = seg(ha, ang, b.fore_arm * .95)
            rr = b.head_r * .38
            svg.add('<ellipse %s/>' % ' '.join('%s="%s"' % kv for kv in (
                ('cx', f(top[0])), ('cy', f(top[1])), ('rx', f(rr * .78)), ('ry', f(rr)),
                ('fill', colour), ('stroke', INK), ('stroke-width', f(b.ink * .45)),
                ('transform', 'rotate(%s %s %s)' % (f(-ang), f(top[0]), f(top[1]))))))
            svg.circle(top[0] - rr * .25, top[1] - rr * .3, rr * .25, fill=WHITE, fill_opacity=.7)
        svg.circle(ha[0], ha[1], w * .95, fill=BONE, stroke=INK, stroke_width=b.ink * .45)
    return j


# --- a cartoon person ---------------------------------------------------------------------
@dataclass
class Look:
    skin: str = '#f2b27a'
    skin_dark: str = '#d18952'
    hair: str = '#3b2314'
    shirt: str = MAGENTA
    shirt_dark: str = '#b3126a'
    trousers: str = '#2f4db8'
    shoes: str = '#2a1530'
    hair_style: str = 'spiky'    # spiky, curly, cap, bald, bun
    cap: str = CYAN
    star: bool = True            # a star printed on the shirt


def person(svg, pose: Pose, b: Body, look: Look, held=None):
    j = joints(pose, b)
    w = b.limb
    # legs with shoes
    for hip, kn, an, foot in ((j['hip_l'], j['kn_l'], j['an_l'], pose.foot_l), (j['hip_r'], j['kn_r'], j['an_r'], pose.foot_r)):
        d = poly(hip, kn, an)
        svg.stroke(d, INK, w * 1.25 + 3)
        svg.stroke(d, look.trousers, w * 1.25)
        toe = seg(an, foot, b.shin * .42)
        svg.stroke(poly(an, toe), INK, w * 1.25 + 3)
        svg.stroke(poly(an, toe), look.shoes, w * 1.25)
        svg.circle(toe[0] - (toe[0] - an[0]) * .2, toe[1] - b.limb * .25, w * .25, fill=WHITE, fill_opacity=.5)
    # torso: a rounded trapezoid along the spine
    pel, neck = j['pel'], j['neck']
    sx, sy = direction(pose.torso - 90)
    top = seg(pel, pose.torso, b.torso * .92)
    wt, wb = b.shoulder * 1.15, b.hip * 1.6
    pts = [(top[0] - sx * wt, top[1] - sy * wt), (top[0] + sx * wt, top[1] + sy * wt),
           (pel[0] + sx * wb, pel[1] + sy * wb), (pel[0] - sx * wb, pel[1] - sy * wb)]
    from svgkit import rounded_poly_d
    body_d = rounded_poly_d(pts, b.shoulder * .55)
    svg.path(body_d, fill=svg.linear([(0, look.shirt), (1, look.shirt_dark)], top[0], top[1], pel[0], pel[1]),
             stroke=INK, stroke_width=2.2, stroke_linejoin='round')
    if look.star:
        cx, cy = (top[0] + pel[0]) / 2, (top[1] + pel[1]) / 2
        from svgkit import star_points
        svg.polygon(star_points(cx, cy, b.torso * .22, b.torso * .1, 5, -90 - (pose.torso - 180)), fill=GOLD,
                    stroke=INK, stroke_width=1, stroke_linejoin='round')
    # head
    hx, hy = j['head']
    r = b.head_r
    neck_top = seg(neck, pose.torso, b.neck + r * .3)
    svg.stroke(poly(neck, neck_top), INK, r * .5 + 2.4)
    svg.stroke(poly(neck, neck_top), look.skin_dark, r * .5)
    svg.add('<g transform="rotate(%s %s %s)">' % (f(pose.head - (pose.torso - 180)), f(hx), f(hy)))
    if look.hair_style == 'curly':
        for k in range(9):
            a = math.radians(180 + k * 22.5)
            svg.circle(hx + math.cos(a) * r * .95, hy + math.sin(a) * r * .9 + r * .1, r * .38, fill=look.hair, stroke=INK, stroke_width=1.6)
    for sx_ in (-1, 1):   # ears
        svg.circle(hx + sx_ * r * .95, hy + r * .1, r * .22, fill=look.skin, stroke=INK, stroke_width=1.6)
    svg.circle(hx, hy, r, fill=svg.radial([(0, look.skin), (.8, look.skin), (1, look.skin_dark)], hx - r * .2, hy - r * .3, r * 1.3),
               stroke=INK, stroke_width=2)
    if look.hair_style == 'spiky':
        d = 'M%s' % pt(hx - r * 1.02, hy - r * .05)
        spikes = [(-.95, -.75), (-.7, -.6), (-.6, -1.2), (-.3, -.8), (-.05, -1.35), (.2, -.85), (.5, -1.25), (.65, -.65), (1.0, -.7), (1.0, -.1)]
        for ax, ay in spikes:
            d += ' L%s' % pt(hx + ax * r, hy + ay * r)
        d += ' Q%s %s Q%s %s Z' % (pt(hx + r * .5, hy - r * .45), pt(hx, hy - r * .5), pt(hx - r * .6, hy - r * .55), pt(hx - r * 1.02, hy - r * .05))
        svg.path(d, fill=look.hair, stroke=INK, stroke_width=1.8, stroke_linejoin='round')
    elif look.hair_style == 'cap':
        svg.path('M%s A%s %s 0 0 1 %s Z' % (pt(hx - r * 1.0, hy - r * .2), f(r * 1.0), f(r * .95), pt(hx + r * 1.0, hy - r * .2)),
                 fill=look.cap, stroke=INK, stroke_width=1.8)
        svg.path('M%s Q%s %s L%s Z' % (pt(hx + r * .3, hy - r * .3), pt(hx + r * 1.6, hy - r * .35), pt(hx + r * 1.75, hy - r * .05), pt(hx + r * .4, hy - r * .1)),
                 fill=look.cap, stroke=INK, stroke_width=1.8, stroke_linejoin='round')
        svg.circle(hx, hy - r * 1.0, r * .14, fill=GOLD, stroke=INK, stroke_width=1)
    elif look.hair_style == 'curly':
        for k in range(6):
            a = math.radians(200 + k * 28)
            svg.circle(hx + math.cos(a) * r * .7, hy + math.sin(a) * r * .72, r * .3, fill=look.hair)
    # cheeks, eyes, mouth
    svg.circle(hx - r * .55, hy + r * .35, r * .16, fill='#ff7a8a', fill_opacity=.55)
    svg.circle(hx + r * .55, hy + r * .35, r * .16, fill='#ff7a8a', fill_opacity=.55)
    eyes(svg, hx, hy, r, pose.eyes)
    svg.ellipse(hx, hy + r * .18, r * .12, r * .09, fill=look.skin_dark)
    mouth(svg, hx, hy, r, pose.mouth)
    svg.add('</g>')
    # arms with sleeves and hands
    for sh, el, ha, arm in ((j['sh_l'], j['el_l'], j['ha_l'], pose.arm_l), (j['sh_r'], j['el_r'], j['ha_r'], pose.arm_r)):
        d = poly(sh, el, ha)
        svg.stroke(d, INK, w + 3)
        svg.stroke(d, look.skin, w)
        svg.stroke(poly(sh, el), look.shirt, w + .5)
        svg.circle(ha[0], ha[1], w * .85, fill=look.skin, stroke=INK, stroke_width=1.6)
    if held:
        held(svg, j)
    return j
