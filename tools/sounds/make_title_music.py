#!/usr/bin/env python3
"""Writes the title tune of Tribulon as a General MIDI file (type 1).

A bouncy brass game-show theme in C major, 138 beats per minute, 35 bars (about 61 s):
intro fanfare, theme, theme again, bridge, theme with a big ending. Tracks: conductor,
brass melody, glockenspiel sparkle, piano stabs, string pad, bass, drums (channel 10).
The output depends on nothing but this file: run it twice, get the same bytes.

The game synthesizes the tune while the title screen waits, so it is kept light: the
string pad plays the chord without doubling the root an octave down (the bass has it), and
its release is a quarter of the instrument's own. With the General MIDI soundfont's long
string tails, the pad alone used to keep some fifty voices sounding at once.

usage: make_title_music.py OUT.mid
"""
import struct
import sys

PPQ = 480           # ticks per quarter note
BPM = 138
BEATS_PER_BAR = 4

# ---------------------------------------------------------------------------------------
# Harmony. A bar is a list of (chord name, beats).
CHORDS = {
    'C':   [60, 64, 67],     'Am':  [57, 60, 64],     'F':   [57, 60, 65],
    'G':   [55, 59, 62],     'G7':  [55, 59, 62, 65], 'Dm7': [57, 60, 62, 65],
    'Em':  [55, 59, 64],     'Dm':  [57, 62, 65],     'E7':  [56, 59, 62, 64],
}
ROOT = {'C': 36, 'Am': 33, 'F': 41, 'G': 43, 'G7': 43, 'Dm7': 38, 'Em': 40, 'Dm': 38, 'E7': 40}
FIFTH = {'C': 43, 'Am': 40, 'F': 36, 'G': 38, 'G7': 38, 'Dm7': 45, 'Em': 35, 'Dm': 45, 'E7': 35}

def bars(*names):
    out = []
    for n in names:
        out.append([(n, 4)] if isinstance(n, str) else list(n))
    return out

CADENCE = [('Dm7', 2), ('G7', 2)]
INTRO = bars('C', 'G7')
THEME_HALF = bars('C', 'Am', 'F', 'G', 'C', 'E7', CADENCE, 'G7')
THEME_FULL = bars('C', 'Am', 'F', 'G', 'C', 'E7', CADENCE, 'C')
BRIDGE = bars('F', 'G', 'Em', 'Am', 'Dm', 'G', 'C', 'G7')
FINALE = bars('C', 'Am', 'F', 'G', 'C', 'E7', CADENCE, 'C')
OUTRO = bars('C')

SECTIONS = [('intro', INTRO), ('a1', THEME_HALF), ('a2', THEME_FULL), ('b', BRIDGE),
            ('a3', FINALE), ('outro', OUTRO)]

# ---------------------------------------------------------------------------------------
# Melody: per bar, (pitch or None for a rest, beats); each bar adds up to 4 beats.
R = None
M_INTRO = [[(72, .75), (72, .75), (72, .5), (R, .5), (74, .5), (76, .5), (77, .5)],
           [(79, 2), (R, 1), (67, .5), (71, .5)]]
M_BOUNCE = [(67, .5), (72, .5), (76, .5), (79, 1), (76, .5), (79, 1)]
M_THEME = [M_BOUNCE,
           [(81, 1.5), (79, .5), (76, 1), (72, 1)],
           [(77, .5), (77, .5), (76, .5), (77, .5), (81, 1), (77, 1)],
           [(79, 3), (R, 1)],
           M_BOUNCE,
           [(83, 1.5), (81, .5), (80, 1), (76, 1)],
           [(77, 1), (81, 1), (79, 1), (74, 1)]]
M_A1 = M_THEME + [[(74, 1), (71, 1), (67, 1.5), (R, .5)]]
M_A2 = M_THEME + [[(72, 3), (R, 1)]]
M_B = [[(81, .5), (81, .5), (R, .5), (81, .5), (79, .5), (77, 1), (72, .5)],
       [(74, .5), (74, .5), (R, .5), (74, .5), (76, .5), (77, 1), (79, .5)],
       [(79, .5), (79, .5), (R, .5), (79, .5), (77, .5), (76, 1), (71, .5)],
       [(72, 3), (R, 1)],
       [(77, .5), (77, .5), (76, .5), (74, .5), (77, 1), (81, 1)],
       [(79, 1), (77, 1), (76, 1), (74, 1)],
       [(76, 1), (79, 1), (84, 1), (79, 1)],
       [(79, .5), (81, .5), (83, .5), (84, .5), (86, 2)]]
M_A3 = M_THEME[:6] + [[(77, 1), (81, 1), (83, 1), (86, 1)],
                      [(84, .75), (84, .75), (84, .5), (R, .5), (79, .5), (84, 1)]]
M_OUTRO = [[(84, 3.5), (R, .5)]]
MELODY = M_INTRO + M_A1 + M_A2 + M_B + M_A3 + M_OUTRO

# General MIDI program numbers (0-based) and channels
BRASS, GLOCK, PIANO, STRINGS, BASS = 61, 9, 1, 48, 33
KICK, SNARE, HAT, OPEN_HAT, CRASH, RIDE, TOM_LO, TOM_MID, TOM_HI, CLAP = 36, 38, 42, 46, 49, 51, 45, 47, 50, 39


def t(beats):
    return int(round(beats * PPQ))


class Track:
    def __init__(self, name, channel=None, program=None, volume=100, pan=64):
        self.events = []  # (tick, order, bytes)
        self.channel = channel
        self.meta(0, 0x03, name.encode('ascii'))
        if channel is not None:
            self.add(0, 1, bytes([0xB0 | channel, 7, volume]))
            self.add(0, 1, bytes([0xB0 | channel, 10, pan]))
            self.add(0, 1, bytes([0xB0 | channel, 91, 40]))   # a little reverb
            if program is not None:
                self.add(0, 2, bytes([0xC0 | channel, program]))

    def add(self, tick, order, data):
        self.events.append((tick, order, data))

    def meta(self, tick, kind, data):
        self.add(tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data)

    def shorten_release(self, timecents):
        """Adds `timecents` to the release of the channel's instrument (-1200 halves it) with
        the SoundFont NRPN: controller 99 = 120, 98 = 38 (release of the volume envelope),
        then the value around 8192 in units of 2 timecents on controllers 6 and 38."""
        data = 8192 + timecents // 2
        for cc, value in ((99, 120), (98, 38), (6, data >> 7), (38, data & 0x7F)):
            self.add(0, 4, bytes([0xB0 | self.channel, cc, value]))

    def note(self, start, length, pitch, velocity):
        c = self.channel
        self.add(start, 5, bytes([0x90 | c, pitch, velocity]))
        self.add(start + max(1, length), 3, bytes([0x80 | c, pitch, 0]))   # offs before ons

    def chunk(self):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - last) + data
            last = tick
        body += vlq(0) + b'\xFF\x2F\x00'
        return b'MTrk' + struct.pack('>I', len(body)) + bytes(body)


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def song():
    flat = [(name, i, bar) for name, section in SECTIONS for i, bar in enumerate(section)]
    total_bars = len(flat)
    assert len(MELODY) == total_bars, (len(MELODY), total_bars)
    end = t(total_bars * BEATS_PER_BAR)

    conductor = Track('Tribulon')
    conductor.meta(0, 0x51, struct.pack('>I', 60_000_000 // BPM)[1:])
    conductor.meta(0, 0x58, bytes([4, 2, 24, 8]))
    conductor.meta(0, 0x59, bytes([0, 0]))               # C major
    conductor.meta(end, 0x01, b'fin')

    melody = Track('Trompetas', 0, BRASS, 110, 64)
    glock = Track('Campanitas', 1, GLOCK, 70, 90)
    piano = Track('Piano', 2, PIANO, 88, 44)
    pad = Track('Cuerdas', 3, STRINGS, 62, 84)
    pad.shorten_release(-2400)
    bass = Track('Bajo', 4, BASS, 105, 64)
    drums = Track('Bateria', 9, None, 100, 64)

    # melody (+ glockenspiel an octave up in the second theme and the finale)
    for b, bar in enumerate(MELODY):
        section = flat[b][0]
        pos = b * BEATS_PER_BAR
        assert abs(sum(d for _, d in bar) - BEATS_PER_BAR) < 1e-9, (b, bar)
        for pitch, beats in bar:
            if pitch is not None:
                accent = 112 if (pos % 1) == 0 else 96
                melody.note(t(pos), t(beats) - 20, pitch, accent)
                if section in ('a2', 'a3', 'outro'):
                    glock.note(t(pos), t(min(beats, 1)), pitch + 12, 80)
            pos += beats

    # accompaniment
    for b, (section, i, bar) in enumerate(flat):
        pos = b * BEATS_PER_BAR
        last_of_section = i == len(dict(SECTIONS)[section]) - 1
        for name, beats in bar:
            chord = CHORDS[name]
            for p in chord:
                pad.note(t(pos), t(beats) - 10, p, 52)
            if section == 'outro':
                for p in chord + [72]:
                    piano.note(t(pos), t(3.5), p, 100)
                bass.note(t(pos), t(3.5), ROOT[name] - 12 if ROOT[name] >= 40 else ROOT[name], 110)
                bass.note(t(pos), t(3.5), ROOT[name], 100)
            elif section == 'intro':
                for hit, length in ((0, .6), (.75, .6), (1.5, .4)):
                    if hit < beats:
                        for p in chord:
                            piano.note(t(pos + hit), t(length), p + 12, 105)
                        bass.note(t(pos + hit), t(length), ROOT[name], 110)
            else:
                # piano: off-beat stabs; bass: root - fifth "oom-pah" in eighths, walking up at bar ends
                for k in range(int(beats * 2)):
                    at = pos + k * .5
                    if k % 2 == 1:
                        for p in chord:
                            piano.note(t(at), t(.35), p + 12, 84 + (8 if k == 1 else 0))
                line = [ROOT[name], ROOT[name], FIFTH[name], ROOT[name] + 12,
                        ROOT[name], ROOT[name] + 7, FIFTH[name], ROOT[name] + 4]
                for k in range(int(beats * 2)):
                    if k % 2 == 0 or section in ('b', 'a3'):
                        bass.note(t(pos + k * .5), t(.45), line[k % 8], 104 if k % 2 == 0 else 84)
            pos += beats

        # drums for this bar
        start = b * BEATS_PER_BAR
        if section == 'outro':
            drums.note(t(start), t(1), CRASH, 120)
            drums.note(t(start), t(1), KICK, 120)
            for k in range(12):                       # snare roll into the last hit
                drums.note(t(start + 1 + k * .1667), t(.1), SNARE, 60 + k * 4)
            drums.note(t(start + 3), t(1), CRASH, 127)
            drums.note(t(start + 3), t(1), KICK, 127)
            continue
        if i == 0:
            drums.note(t(start), t(1), CRASH, 110)
        fill = last_of_section and section != 'intro' or (section == 'intro' and i == 1)
        for k in range(8):
            at = start + k * .5
            if fill and k >= 4:
                tom = [TOM_HI, TOM_HI, TOM_MID, TOM_LO][k - 4]
                drums.note(t(at), t(.25), tom, 100 + (k - 4) * 6)
                drums.note(t(at + .25), t(.25), SNARE if k < 7 else tom, 80)
                continue
            if k in (0, 4) or (k == 5 and section in ('b', 'a3')):
                drums.note(t(at), t(.25), KICK, 112)
            if k in (2, 6):
                drums.note(t(at), t(.25), SNARE, 105)
                if section in ('b', 'a3'):
                    drums.note(t(at), t(.25), CLAP, 70)
            cymbal = RIDE if section == 'b' else (OPEN_HAT if k == 7 else HAT)
            drums.note(t(at), t(.25), cymbal, 90 if k % 2 == 0 else 64)

    tracks = [conductor, melody, glock, piano, pad, bass, drums]
    header = b'MThd' + struct.pack('>IHHH', 6, 1, len(tracks), PPQ)
    return header + b''.join(tr.chunk() for tr in tracks)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], 'wb') as f:
        f.write(song())


if __name__ == '__main__':
    main()
