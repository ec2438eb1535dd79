#!/usr/bin/env python3
"""Writes the pictures of the start menu (art/menu/), the map (art/map/) and the ad stand-in's
test ads (art/ads/) as SVG text.

Every shape is written by hand below, in the house style (outline #6B4A3A, light from the upper
left). Generated, rather than typed file by file, where pictures share parts: the door's frames
differ only in how far the two halves have swung, the title's letters are strokes laid out in a
row, and Tumbo's head appears on the title and on the map. Run by hand after a change and
commit the outputs:  python3 tools/art/screens_art.py [--out ASSETS]
"""

import random

import house_style
from house_style import CHEEK, EYE, INK

OUT = house_style.ART  # where the pictures go; --out changes it


def svg(w, h, body, comment, defs=""):
    return house_style.svg(w, h, body, comment, "screens_art.py", defs)


def write(rel, text):
    house_style.write(OUT, rel, text)


# ---- Tumbo's head (title and map token) ---------------------------------------------------------

HIPPO = "#B9A5DE"
HIPPO_LIGHT = "#D9CCF2"
HIPPO_DARK = "#9A84C6"


def tumbo_head(cx, cy, s=1.0):
    """A baby hippo's head, about 200 x 180 at s = 1, centred on (cx, cy); a red bow tie below."""
    def p(x, y):
        return f"{cx + x * s:.1f} {cy + y * s:.1f}"

    def n(v):
        return f"{v * s:.1f}"
    return f"""  <!-- Tumbo's head -->
  <ellipse cx="{cx - 62 * s:.1f}" cy="{cy - 70 * s:.1f}" rx="{n(22)}" ry="{n(20)}" fill="{HIPPO}" stroke="{INK}" stroke-width="{n(6)}"/>
  <ellipse cx="{cx + 62 * s:.1f}" cy="{cy - 70 * s:.1f}" rx="{n(22)}" ry="{n(20)}" fill="{HIPPO}" stroke="{INK}" stroke-width="{n(6)}"/>
  <ellipse cx="{cx - 62 * s:.1f}" cy="{cy - 68 * s:.1f}" rx="{n(10)}" ry="{n(9)}" fill="#FFC2D4"/>
  <ellipse cx="{cx + 62 * s:.1f}" cy="{cy - 68 * s:.1f}" rx="{n(10)}" ry="{n(9)}" fill="#FFC2D4"/>
  <ellipse cx="{cx}" cy="{cy - 18 * s:.1f}" rx="{n(86)}" ry="{n(70)}" fill="{HIPPO}" stroke="{INK}" stroke-width="{n(6)}"/>
  <ellipse cx="{cx}" cy="{cy + 36 * s:.1f}" rx="{n(96)}" ry="{n(54)}" fill="{HIPPO_LIGHT}" stroke="{INK}" stroke-width="{n(6)}"/>
  <ellipse cx="{cx - 30 * s:.1f}" cy="{cy + 18 * s:.1f}" rx="{n(9)}" ry="{n(12)}" fill="{HIPPO_DARK}"/>
  <ellipse cx="{cx + 30 * s:.1f}" cy="{cy + 18 * s:.1f}" rx="{n(9)}" ry="{n(12)}" fill="{HIPPO_DARK}"/>
  <path d="M{p(-34, 50)} Q{p(0, 76)} {p(34, 50)}" fill="none" stroke="{INK}" stroke-width="{n(6)}" stroke-linecap="round"/>
  <ellipse cx="{cx - 36 * s:.1f}" cy="{cy - 40 * s:.1f}" rx="{n(14)}" ry="{n(18)}" fill="{EYE}"/>
  <ellipse cx="{cx + 36 * s:.1f}" cy="{cy - 40 * s:.1f}" rx="{n(14)}" ry="{n(18)}" fill="{EYE}"/>
  <circle cx="{cx - 31 * s:.1f}" cy="{cy - 47 * s:.1f}" r="{n(5.5)}" fill="#FFFFFF"/>
  <circle cx="{cx + 41 * s:.1f}" cy="{cy - 47 * s:.1f}" r="{n(5.5)}" fill="#FFFFFF"/>
  <ellipse cx="{cx - 74 * s:.1f}" cy="{cy + 10 * s:.1f}" rx="{n(16)}" ry="{n(10)}" fill="{CHEEK}" fill-opacity="0.8"/>
  <ellipse cx="{cx + 74 * s:.1f}" cy="{cy + 10 * s:.1f}" rx="{n(16)}" ry="{n(10)}" fill="{CHEEK}" fill-opacity="0.8"/>
  <ellipse cx="{cx - 34 * s:.1f}" cy="{cy - 70 * s:.1f}" rx="{n(26)}" ry="{n(10)}" fill="#FFFFFF" fill-opacity="0.4"/>
  <path d="M{p(0, 98)} L{p(-34, 82)} Q{p(-42, 98)} {p(-34, 114)} Z M{p(0, 98)} L{p(34, 82)} Q{p(42, 98)} {p(34, 114)} Z"
        fill="#FF4D6D" stroke="{INK}" stroke-width="{n(5)}" stroke-linejoin="round"/>
  <circle cx="{cx}" cy="{cy + 98 * s:.1f}" r="{n(9)}" fill="#FF8FAB" stroke="{INK}" stroke-width="{n(4)}"/>
"""


# ---- start menu: the title ------------------------------------------------------------------

# Centre lines of the letters, baseline at y = 100, capitals from y = 0, small letters from 30.
LETTERS = {
    "R": (64, "M0 100 L0 0 L30 0 Q62 0 62 27 Q62 54 30 54 L0 54 M30 54 L64 100"),
    "o": (64, "M0 65 Q0 30 32 30 Q64 30 64 65 Q64 100 32 100 Q0 100 0 65 Z"),
    "l": (16, "M0 -4 L0 82 Q0 100 16 100"),
    "e": (62, "M4 68 L60 68 Q60 30 32 30 Q2 30 2 66 Q2 100 34 100 Q50 100 60 90"),
    "r": (46, "M0 100 L0 30 M0 62 Q6 30 46 32"),
    "C": (74, "M74 16 Q60 0 42 0 Q0 0 0 50 Q0 100 42 100 Q60 100 74 84"),
    "a": (58, "M58 30 L58 100 M58 66 Q58 30 30 30 Q0 30 0 65 Q0 100 30 100 Q58 100 58 66"),
    "f": (48, "M48 6 Q42 0 34 0 Q16 0 16 24 L16 100 M0 42 L44 42"),
}
LETTER_COLOURS = ["#FF8FAB", "#FFE066", "#6FD3FF", "#BDEBD9", "#FFC46B"]


def lettering(text, x0, y0, scale, gap=24, space=54):
    """Round bubble letters: a wide dark stroke, the colour inside, a shine on top."""
    x = 0.0
    parts = []
    for ch in text:
        if ch == " ":
            x += space
            continue
        w, d = LETTERS[ch]
        parts.append((x, d))
        x += w + gap
    width = x - gap
    out = ""
    for layer, (stroke, colour, opacity) in enumerate(
            [(40, INK, 1), (26, None, 1), (8, "#FFFFFF", 0.5)]):
        for i, (lx, d) in enumerate(parts):
            c = colour or LETTER_COLOURS[i % len(LETTER_COLOURS)]
            dy = -5 if layer == 2 else 0
            dx = -4 if layer == 2 else 0
            out += (f'  <path transform="translate({x0 + lx * scale + dx:.1f} {y0 + dy:.1f}) scale({scale})" d="{d}" '
                    f'fill="none" stroke="{c}" stroke-width="{stroke / scale:.1f}" stroke-opacity="{opacity}" '
                    f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return out, width * scale


def title():
    w, h = 900, 330
    scale = 0.82
    _, width = lettering("Roller Cafe", 0, 0, scale)
    text, _ = lettering("Roller Cafe", (w - width) / 2, 161, scale)
    body = f"""  <!-- Tumbo peeking over the top left of a cream board with a caramel rim -->
{tumbo_head(150, 74, 0.62)}  <rect x="20" y="102" width="860" height="220" rx="92" fill="#A8653F"/>
  <rect x="20" y="92" width="860" height="220" rx="92" fill="#E9A86A" stroke="{INK}" stroke-width="8"/>
  <rect x="44" y="112" width="812" height="180" rx="74" fill="#FFF3DE" stroke="{INK}" stroke-width="6"/>
  <rect x="72" y="124" width="756" height="156" rx="62" fill="none" stroke="#FFE3B8" stroke-width="6" stroke-dasharray="18 14"/>
  <path d="M250 122 L700 122" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>
  <ellipse cx="104" cy="96" rx="20" ry="14" fill="{HIPPO}" stroke="{INK}" stroke-width="5"/>
  <ellipse cx="196" cy="96" rx="20" ry="14" fill="{HIPPO}" stroke="{INK}" stroke-width="5"/>
  <path d="M98 90 L98 100 M110 90 L110 100 M190 90 L190 100 M202 90 L202 100" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>
{text}  <path d="M846 72 L854 92 L876 94 L860 108 L864 130 L846 118 L828 130 L832 108 L816 94 L838 92 Z" fill="#FFE066" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
"""
    return svg(w, h, body, "The game's title, \"Roller Cafe\", in bubble letters on a board, with Tumbo.")


# ---- start menu: the door -------------------------------------------------------------------

DOOR_W, DOOR_H = 340, 470
OPENINGS = [0.0, 0.3, 0.62, 0.9, 1.0]  # how far the halves have swung, frame by frame


def door(opened):
    """The cafe's double door in its arch; the halves swing out toward the viewer, so each
    narrows toward its hinge while its free edge grows a little taller (nearer)."""
    left, right, top, bottom = 34, 306, 40, 456
    mid = (left + right) / 2
    half = mid - left
    body = f"""  <!-- the arch and the warm room behind -->
  <path d="M14 462 L14 150 Q14 14 170 14 Q326 14 326 150 L326 462 Z" fill="#C98450" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>
  <path d="M{left} {bottom} L{left} 160 Q{left} {top} 170 {top} Q{right} {top} {right} 160 L{right} {bottom} Z" fill="url(#room)" stroke="{INK}" stroke-width="6"/>
"""
    if opened > 0:
        body += f"""  <path d="M{left + 3} 380 L{right - 3} 380 L{right - 3} {bottom - 3} L{left + 3} {bottom - 3} Z" fill="#E9A86A"/>
  <path d="M{left + 3} 418 L{right - 3} 418 M90 380 L70 {bottom - 3} M170 380 L170 {bottom - 3} M250 380 L270 {bottom - 3}" stroke="#C98450" stroke-width="5"/>
  <ellipse cx="170" cy="170" rx="{90 * opened:.1f}" ry="{60 * opened:.1f}" fill="#FFFFFF" fill-opacity="0.35"/>
  <path d="M170 40 L170 112" stroke="{INK}" stroke-width="4"/>
  <path d="M136 132 Q136 106 170 106 Q204 106 204 132 Z" fill="#BDEBD9" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <circle cx="170" cy="138" r="9" fill="#FFE066" stroke="{INK}" stroke-width="3"/>
  <rect x="238" y="190" width="44" height="54" rx="8" fill="#FFC2D4" stroke="{INK}" stroke-width="4"/>
  <circle cx="260" cy="212" r="9" fill="#FFE066"/>
  <path d="M84 378 L84 300 Q84 290 94 290 L100 290 M84 340 L112 340 L112 378" fill="none" stroke="#A8653F" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M120 320 L220 320 M170 320 L170 378" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <ellipse cx="170" cy="316" rx="64" ry="14" fill="#FFC2D4" stroke="{INK}" stroke-width="5"/>
  <path d="M150 300 Q150 286 164 286 L176 286 Q190 286 190 300 Z" fill="#BDEBD9" stroke="{INK}" stroke-width="4"/>
"""
    # The halves: hinge edges on the frame, free edges moving out and growing.
    w = half * (1 - opened) + 10 * opened
    grow = 16 * opened
    shade = ["#E9A86A", "#E29C5E", "#D99152", "#CF8648", "#C98450"][OPENINGS.index(opened)]
    for side in (-1, 1):
        hinge = left if side < 0 else right
        free = hinge - side * w
        x0, x1 = (hinge, free) if side < 0 else (free, hinge)
        t_h, t_f = 160, 160 - grow  # top of the straight part at hinge and free edges
        if opened == 0:
            # Closed: the two halves share the arch's round top.
            if side < 0:
                shape = f"M{left} {bottom} L{left} 160 Q{left} {top} 170 {top} L{mid} {bottom} Z"
            else:
                shape = f"M{right} {bottom} L{right} 160 Q{right} {top} 170 {top} L{mid} {bottom} Z"
        else:
            hx, fx = hinge, free
            shape = (f"M{hx} {bottom} L{hx} {t_h} Q{hx} {top + 8} {(hx + fx) / 2:.1f} {top + 8 - grow * 0.6:.1f} "
                     f"Q{fx:.1f} {top + 8 - grow:.1f} {fx:.1f} {t_f:.1f} L{fx:.1f} {bottom + grow:.1f} Z")
        body += f'  <path d="{shape}" fill="{shade}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
        if w > 40:
            # A round window and a handle on each half, squeezed as the half turns.
            cx = (x0 + x1) / 2
            sq = w / half
            body += (f'  <ellipse cx="{cx:.1f}" cy="150" rx="{44 * sq:.1f}" ry="46" fill="#FFE9A8" stroke="{INK}" stroke-width="5"/>\n'
                     f'  <path d="M{cx - 44 * sq:.1f} 150 L{cx + 44 * sq:.1f} 150 M{cx:.1f} 104 L{cx:.1f} 196" stroke="{INK}" stroke-width="4"/>\n'
                     f'  <ellipse cx="{cx - 14 * sq:.1f}" cy="132" rx="{12 * sq:.1f}" ry="8" fill="#FFFFFF" fill-opacity="0.6"/>\n'
                     f'  <rect x="{cx - 46 * sq:.1f}" y="250" width="{92 * sq:.1f}" height="150" rx="{16 * sq:.1f}" fill="none" stroke="#A8653F" stroke-width="5"/>\n')
            knob = free + side * 16 * sq
            body += f'  <circle cx="{knob:.1f}" cy="300" r="{11 * max(sq, 0.5):.1f}" fill="#FFD166" stroke="{INK}" stroke-width="4"/>\n'
    if opened == 0:
        body += f"""  <path d="M{mid} {top + 2} L{mid} {bottom}" stroke="{INK}" stroke-width="6"/>
  <path d="M96 64 Q130 46 166 48" stroke="#FFFFFF" stroke-width="8" stroke-opacity="0.45" stroke-linecap="round" fill="none"/>
  <path d="M124 226 L216 226 L216 262 Q216 274 204 274 L136 274 Q124 274 124 262 Z" fill="#FFF3DE" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M144 226 L160 206 L180 206 L196 226" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M170 236 C162 228 150 238 170 256 C190 238 178 228 170 236 Z" fill="#FF4D6D"/>
"""
    body += f'  <rect x="4" y="{DOOR_H - 16}" width="{DOOR_W - 8}" height="14" rx="7" fill="#A8653F" stroke="{INK}" stroke-width="5"/>\n'
    defs = """    <linearGradient id="room" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFE9A8"/>
      <stop offset="1" stop-color="#FFC46B"/>
    </linearGradient>
"""
    names = {0.0: "closed", 1.0: "open"}
    what = names.get(opened, f"opening, {int(opened * 100)} % of the way")
    return svg(DOOR_W, DOOR_H, body, f"The cafe's double door, {what}; the warm room shows behind.", defs)


# ---- start menu: the cafe front -------------------------------------------------------------

def cloud(x, y, s=1.0):
    return (f'  <g transform="translate({x} {y}) scale({s})">\n'
            f'    <path d="M0 60 Q0 24 40 28 Q52 0 90 6 Q124 -6 140 28 Q182 24 182 60 Q182 84 150 84 L30 84 Q0 84 0 60 Z" '
            f'fill="#FFFFFF" stroke="#B9D9EE" stroke-width="5"/>\n'
            f'  </g>\n')


def flowers(x, y, n, rng, colours=("#FF8FAB", "#FFE066", "#FFFFFF", "#FF4D6D")):
    out = ""
    for i in range(n):
        cx = x + i * 26 + rng.randint(-4, 4)
        cy = y + rng.randint(-6, 4)
        out += f'  <circle cx="{cx}" cy="{cy}" r="10" fill="{colours[i % len(colours)]}" stroke="{INK}" stroke-width="3"/>\n'
        out += f'  <circle cx="{cx}" cy="{cy}" r="3.5" fill="#FFC46B"/>\n'
    return out


def window_with_curtains(x, y, w, h):
    return f"""  <rect x="{x - 14}" y="{y - 14}" width="{w + 28}" height="{h + 28}" rx="26" fill="#C98450" stroke="{INK}" stroke-width="6"/>
  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="16" fill="url(#glow)" stroke="{INK}" stroke-width="5"/>
  <path d="M{x + w / 2} {y} L{x + w / 2} {y + h} M{x} {y + h * 0.45} L{x + w} {y + h * 0.45}" stroke="#C98450" stroke-width="10"/>
  <path d="M{x + w / 2} {y} L{x + w / 2} {y + h} M{x} {y + h * 0.45} L{x + w} {y + h * 0.45}" stroke="{INK}" stroke-width="3"/>
  <path d="M{x + 2} {y + 2} L{x + w * 0.3} {y + 2} Q{x + w * 0.22} {y + h * 0.4} {x + w * 0.12} {y + h * 0.55} Q{x + w * 0.16} {y + h * 0.8} {x + w * 0.2} {y + h - 2} L{x + 2} {y + h - 2} Z" fill="#FF8FAB" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M{x + w - 2} {y + 2} L{x + w * 0.7} {y + 2} Q{x + w * 0.78} {y + h * 0.4} {x + w * 0.88} {y + h * 0.55} Q{x + w * 0.84} {y + h * 0.8} {x + w * 0.8} {y + h - 2} L{x + w - 2} {y + h - 2} Z" fill="#FF8FAB" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <rect x="{x - 24}" y="{y + h + 10}" width="{w + 48}" height="46" rx="14" fill="#A8653F" stroke="{INK}" stroke-width="6"/>
  <path d="M{x - 16} {y + h + 10} Q{x + w / 2} {y + h - 6} {x + w + 16} {y + h + 10}" fill="#5CCB7A" stroke="{INK}" stroke-width="5"/>
"""


def awning(x0, x1, y, drop=70):
    """Pink and white stripes with a scalloped edge."""
    out = ""
    n = int((x1 - x0) // 60)
    step = (x1 - x0) / n
    for i in range(n):
        a = x0 + i * step
        c = "#FF8FAB" if i % 2 == 0 else "#FFFFFF"
        out += (f'  <path d="M{a:.1f} {y} L{a + step:.1f} {y} L{a + step + 8:.1f} {y + drop} '
                f'Q{a + step / 2 + 4:.1f} {y + drop + 34} {a + 4:.1f} {y + drop} Z" fill="{c}" stroke="{INK}" '
                f'stroke-width="5" stroke-linejoin="round"/>\n')
    out += f'  <rect x="{x0 - 12}" y="{y - 16}" width="{x1 - x0 + 24}" height="24" rx="12" fill="#C98450" stroke="{INK}" stroke-width="6"/>\n'
    return out


def tree(x, y, s=1.0, crown="#7CDB93", dark="#4FAE6E"):
    return f"""  <g transform="translate({x} {y}) scale({s})">
    <rect x="-18" y="-120" width="36" height="130" rx="14" fill="#A8653F" stroke="{INK}" stroke-width="6"/>
    <circle cx="-50" cy="-150" r="62" fill="{dark}" stroke="{INK}" stroke-width="6"/>
    <circle cx="52" cy="-146" r="60" fill="{dark}" stroke="{INK}" stroke-width="6"/>
    <circle cx="0" cy="-196" r="76" fill="{crown}" stroke="{INK}" stroke-width="6"/>
    <ellipse cx="-30" cy="-232" rx="30" ry="14" fill="#FFFFFF" fill-opacity="0.4"/>
  </g>
"""


def menu_background():
    w, h = 2400, 1080
    ground = 890
    rng = random.Random(7)
    defs = """    <linearGradient id="glow" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFF3C4"/>
      <stop offset="1" stop-color="#FFD08A"/>
    </linearGradient>
"""
    body = f"""  <!-- sky, sun from the upper left, clouds -->
  <rect x="0" y="0" width="{w}" height="{h}" fill="#DDF3FF"/>
  <circle cx="430" cy="130" r="130" fill="#FFF6B0" fill-opacity="0.6"/>
  <circle cx="430" cy="130" r="62" fill="#FFE066" stroke="#FFC46B" stroke-width="6"/>
{cloud(640, 60, 1.1)}{cloud(1760, 110, 0.9)}{cloud(2100, 40, 0.7)}{cloud(120, 330, 0.6)}
  <!-- far hills and the street -->
  <path d="M0 720 Q240 600 480 700 Q760 580 1000 700 L1400 700 Q1660 590 1920 690 Q2180 600 2400 700 L2400 {ground} L0 {ground} Z" fill="#BDEBD9" stroke="{INK}" stroke-width="5"/>
{tree(180, ground, 1.15)}{tree(2230, ground, 1.05, "#9EDC8A", "#5CCB7A")}
  <!-- the cafe -->
  <path d="M470 300 L1200 190 L1930 300 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
  <path d="M560 290 L1200 206 L1840 290" fill="none" stroke="#FFC2D4" stroke-width="10" stroke-linecap="round"/>
  <rect x="520" y="290" width="1360" height="{ground - 290}" rx="20" fill="#FFF3DE" stroke="{INK}" stroke-width="8"/>
  <path d="M540 380 L1860 380" stroke="#FFE3B8" stroke-width="6"/>
  <rect x="520" y="{ground - 70}" width="1360" height="70" fill="#FFE3B8" stroke="{INK}" stroke-width="6"/>
  <rect x="470" y="276" width="1460" height="34" rx="17" fill="#E9A86A" stroke="{INK}" stroke-width="7"/>
{awning(580, 940, 430)}{awning(1460, 1820, 430)}{window_with_curtains(620, 530, 280, 200)}{window_with_curtains(1500, 530, 280, 200)}{flowers(610, 790, 12, rng)}{flowers(1490, 790, 12, rng)}
  <!-- the doorway; the door itself is its own picture, drawn over it -->
  <path d="M1010 {ground} L1010 560 Q1010 420 1200 420 Q1390 420 1390 560 L1390 {ground} Z" fill="#A8653F" stroke="{INK}" stroke-width="7"/>
  <path d="M980 {ground} L980 560 Q980 394 1200 394 Q1420 394 1420 560 L1420 {ground}" fill="none" stroke="#E9A86A" stroke-width="20"/>
  <path d="M980 {ground} L980 560 Q980 394 1200 394 Q1420 394 1420 560 L1420 {ground}" fill="none" stroke="{INK}" stroke-width="5"/>
  <!-- a lamp on each side of the door -->
  <path d="M940 470 L940 520 M1460 470 L1460 520" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
  <circle cx="940" cy="540" r="24" fill="#FFE066" stroke="{INK}" stroke-width="6"/>
  <circle cx="1460" cy="540" r="24" fill="#FFE066" stroke="{INK}" stroke-width="6"/>
  <!-- the pavement -->
  <rect x="0" y="{ground}" width="{w}" height="{h - ground}" fill="#F2D9C4"/>
  <path d="M0 {ground} L{w} {ground}" stroke="{INK}" stroke-width="8"/>
  <rect x="0" y="{ground + 8}" width="{w}" height="26" fill="#E8C9AE"/>
"""
    for i in range(0, w, 160):
        off = 80 if (i // 160) % 2 else 0
        body += f'  <path d="M{i + off} {ground + 34} L{i + off - 40} {h}" stroke="#E0BFA2" stroke-width="5"/>\n'
    body += f'  <path d="M0 {ground + 110} L{w} {ground + 110}" stroke="#E0BFA2" stroke-width="5"/>\n'
    body += f"""  <!-- a chalkboard with a cup drawn on it, and a plant pot -->
  <path d="M1560 {ground + 6} L1600 760 M1720 {ground + 6} L1680 760" stroke="#A8653F" stroke-width="14" stroke-linecap="round"/>
  <rect x="1570" y="700" width="140" height="130" rx="16" fill="#5B6B63" stroke="{INK}" stroke-width="7"/>
  <path d="M1610 740 L1610 790 Q1610 800 1620 800 L1650 800 Q1660 800 1660 790 L1660 740 Z M1660 752 Q1682 752 1682 768 Q1682 784 1660 784" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>
  <path d="M1622 730 Q1628 718 1622 706 M1644 730 Q1650 718 1644 706" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>
  <path d="M760 {ground + 4} L740 800 L860 800 L840 {ground + 4} Z" fill="#E9875A" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <circle cx="800" cy="764" r="46" fill="#5CCB7A" stroke="{INK}" stroke-width="6"/>
  <circle cx="780" cy="748" r="12" fill="#FF8FAB" stroke="{INK}" stroke-width="3"/>
  <circle cx="822" cy="770" r="12" fill="#FFE066" stroke="{INK}" stroke-width="3"/>
"""
    return svg(w, h, body, "The start menu: the cafe's front on a sunny street; the door is drawn apart.", defs)


# ---- the map --------------------------------------------------------------------------------

# Where the cafes stand on the map picture (pixels of the 2400 x 1080 picture).
LOCATIONS = [(480, 770), (990, 560), (1480, 420), (1920, 700)]


def mountain(x, base, peak_h, width, snow=True):
    top = base - peak_h
    half = width / 2
    out = (f'  <path d="M{x - half} {base} L{x - 30} {top + 14} Q{x} {top - 6} {x + 30} {top + 14} L{x + half} {base} Z" '
           f'fill="#B8C6EA" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n')
    if snow:
        # The cap follows the slopes down to a third of the height, with a wavy lower edge.
        sy = top + peak_h * 0.34
        k = (sy - (top + 14)) / (base - (top + 14))
        sx = 30 + k * (half - 30)
        out += (f'  <path d="M{x - 30} {top + 14} Q{x} {top - 6} {x + 30} {top + 14} L{x + sx:.1f} {sy:.1f} '
                f'Q{x + sx * 0.6:.1f} {sy + 26:.1f} {x + sx * 0.25:.1f} {sy + 4:.1f} Q{x:.1f} {sy + 30:.1f} {x - sx * 0.25:.1f} {sy + 4:.1f} '
                f'Q{x - sx * 0.6:.1f} {sy + 26:.1f} {x - sx:.1f} {sy:.1f} Z" '
                f'fill="#FFFFFF" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n')
    out += (f'  <path d="M{x - 40} {top + 70} L{x - half * 0.55:.1f} {base - 40}" stroke="#FFFFFF" stroke-width="8" '
            f'stroke-opacity="0.45" stroke-linecap="round"/>\n')
    return out


def snowman(x, y):
    return (f'  <circle cx="{x}" cy="{y - 34}" r="34" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/>\n'
            f'  <circle cx="{x}" cy="{y - 90}" r="26" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/>\n'
            f'  <circle cx="{x - 9}" cy="{y - 96}" r="4" fill="{EYE}"/>\n'
            f'  <circle cx="{x + 9}" cy="{y - 96}" r="4" fill="{EYE}"/>\n'
            f'  <path d="M{x} {y - 88} L{x + 20} {y - 84} L{x} {y - 80} Z" fill="#FF8A3D" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>\n'
            f'  <path d="M{x - 26} {y - 68} Q{x} {y - 58} {x + 26} {y - 68} L{x + 30} {y - 50}" fill="none" stroke="#FF4D6D" stroke-width="10" stroke-linecap="round"/>\n')


def pine(x, y, s=1.0, snow=True):
    cap = (f'    <path d="M0 -118 L-20 -86 L20 -86 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
           if snow else "")
    return f"""  <g transform="translate({x} {y}) scale({s})">
    <rect x="-8" y="-20" width="16" height="26" rx="5" fill="#A8653F" stroke="{INK}" stroke-width="4"/>
    <path d="M0 -118 L-44 -16 L44 -16 Z" fill="#4FAE6E" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
    <path d="M0 -118 L-32 -56 L32 -56 Z" fill="#5CCB7A" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
{cap}  </g>
"""


def castle(x, base):
    return f"""  <!-- a pink castle behind the city -->
  <rect x="{x - 150}" y="{base - 220}" width="300" height="220" fill="#FFC2D4" stroke="{INK}" stroke-width="6"/>
  <path d="M{x - 150} {base - 220} l0 -30 l40 0 l0 30 m40 0 l0 -30 l40 0 l0 30 m40 0 l0 -30 l40 0 l0 30 m40 0 l0 -30 l30 0 l0 30" fill="#FFC2D4" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="{x - 220}" y="{base - 330}" width="90" height="330" rx="10" fill="#E3D4FF" stroke="{INK}" stroke-width="6"/>
  <rect x="{x + 130}" y="{base - 330}" width="90" height="330" rx="10" fill="#E3D4FF" stroke="{INK}" stroke-width="6"/>
  <path d="M{x - 232} {base - 328} L{x - 175} {base - 430} L{x - 118} {base - 328} Z" fill="#FF8FAB" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M{x + 118} {base - 328} L{x + 175} {base - 430} L{x + 232} {base - 328} Z" fill="#FF8FAB" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M{x - 175} {base - 430} L{x - 175} {base - 480} L{x - 135} {base - 466} L{x - 175} {base - 452}" fill="#FF4D6D" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M{x + 175} {base - 430} L{x + 175} {base - 480} L{x + 215} {base - 466} L{x + 175} {base - 452}" fill="#FFE066" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M{x - 40} {base} L{x - 40} {base - 70} Q{x - 40} {base - 110} {x} {base - 110} Q{x + 40} {base - 110} {x + 40} {base - 70} L{x + 40} {base} Z" fill="#C98450" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="{x - 175}" cy="{base - 250}" rx="18" ry="26" fill="#FFE9A8" stroke="{INK}" stroke-width="4"/>
  <ellipse cx="{x + 175}" cy="{base - 250}" rx="18" ry="26" fill="#FFE9A8" stroke="{INK}" stroke-width="4"/>
"""


def house(x, base, colour, roof):
    return (f'  <rect x="{x - 60}" y="{base - 130}" width="120" height="130" rx="10" fill="{colour}" stroke="{INK}" stroke-width="6"/>\n'
            f'  <path d="M{x - 76} {base - 124} L{x} {base - 200} L{x + 76} {base - 124} Z" fill="{roof}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'  <rect x="{x - 34}" y="{base - 100}" width="30" height="34" rx="6" fill="#FFE9A8" stroke="{INK}" stroke-width="4"/>\n'
            f'  <rect x="{x + 8}" y="{base - 100}" width="30" height="34" rx="6" fill="#FFE9A8" stroke="{INK}" stroke-width="4"/>\n')


def map_background():
    w, h = 2400, 1080
    rng = random.Random(11)
    body = f"""  <!-- sky and clouds -->
  <rect x="0" y="0" width="{w}" height="{h}" fill="#DDF3FF"/>
{cloud(120, 60, 0.9)}{cloud(1100, 40, 0.8)}{cloud(2050, 80, 1.0)}
  <!-- the sea to the horizon (centre left), with a sailing boat -->
  <path d="M600 362 Q610 330 660 330 L1420 330 L1420 690 L600 690 Z" fill="#6FD3FF"/>
  <path d="M660 330 L1420 330" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <path d="M740 400 Q765 386 790 400 Q815 414 840 400 M930 372 Q955 358 980 372 Q1005 386 1030 372 M800 500 Q825 486 850 500 Q875 514 900 500 M1020 450 Q1045 436 1070 450" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>
  <path d="M860 440 L960 440 Q950 470 920 470 L900 470 Q870 470 860 440 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M910 436 L910 350 L960 424 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <!-- the city's far side: a castle and houses (right) -->
{castle(2080, 520)}
  <!-- the snowy mountains (centre right) -->
{mountain(1380, 600, 470, 560)}{mountain(1660, 620, 380, 480)}{mountain(1180, 620, 300, 380)}
  <!-- the land: the green meadow (left), the beach, the snowy slope, the city square (right) -->
  <path d="M0 330 Q160 300 330 340 Q520 380 640 350 C700 420 630 560 760 660 Q800 700 880 700 L0 1080 Z" fill="#9EDC8A" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M680 620 Q980 720 1250 610 L1380 1080 L0 1080 L0 900 Q400 760 680 620 Z" fill="#FFE3B8" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M1040 600 Q1180 560 1300 520 Q1480 480 1720 560 L1800 1080 L1250 1080 Q1220 820 1040 600 Z" fill="#F4F8FF" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M1700 560 Q1900 520 2400 540 L2400 1080 L1760 1080 Q1800 800 1700 560 Z" fill="#F2D9C4" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M0 1080 L0 900 Q200 820 420 860 Q560 900 700 1080 Z" fill="#BDEBD9" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
"""
    # City cobbles and houses, meadow flowers and trees, snowy pines, beach shells.
    for i in range(14):
        x = 1820 + (i % 7) * 82 + (40 if i // 7 else 0)
        y = 900 + (i // 7) * 80
        body += f'  <rect x="{x}" y="{y}" width="60" height="34" rx="12" fill="#E8C9AE"/>\n'
    body += house(1800, 560, "#FFF3DE", "#6FD3FF") + house(2300, 580, "#FFE3B8", "#FF8FAB")
    body += tree(120, 560, 0.8) + tree(300, 420, 0.55, "#9EDC8A", "#5CCB7A") + tree(660, 1000, 0.6)
    for fx, fy in [(200, 700), (330, 900), (90, 960), (560, 560), (250, 560)]:
        body += flowers(fx, fy, 4, rng)
    body += pine(1160, 720, 0.9) + pine(1300, 880, 1.1) + pine(1640, 660, 0.8) + pine(1700, 900, 0.9)
    body += pine(1120, 930, 0.8, snow=False) + snowman(1560, 1000)
    for dx, dy in [(1400, 640), (1500, 820), (1290, 1000), (1620, 760)]:
        body += (f'  <path d="M{dx - 60} {dy} Q{dx} {dy - 26} {dx + 60} {dy}" fill="none" stroke="#C9E4F7" '
                 f'stroke-width="8" stroke-linecap="round"/>\n')
    for sx, sy in [(860, 880), (1000, 960), (760, 1000)]:
        body += (f'  <path d="M{sx} {sy} q14 -30 28 0 z" fill="#FFC2D4" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')
    # A beach parasol.
    body += (f'  <path d="M1100 820 L1100 720" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>\n'
             f'  <path d="M1036 736 Q1100 660 1164 736 Q1148 726 1132 736 Q1116 726 1100 736 Q1084 726 1068 736 Q1052 726 1036 736 Z" '
             f'fill="#FF8FAB" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'  <path d="M1100 688 Q1084 712 1084 732 M1100 688 Q1116 712 1116 732" fill="none" stroke="#FFFFFF" stroke-width="5"/>\n')
    # The road: a dark rim, the caramel path, a dashed middle; it winds through every cafe.
    road = ("M-30 980 C180 960 300 800 480 790 C680 780 780 590 990 580 "
            "C1200 570 1250 440 1480 440 C1700 440 1720 720 1920 720 C2100 720 2260 860 2440 880")
    body += f"""  <!-- the road through the four cafes -->
  <path d="{road}" fill="none" stroke="{INK}" stroke-width="78" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="{road}" fill="none" stroke="#E9A86A" stroke-width="64" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="{road}" fill="none" stroke="#FFF3DE" stroke-width="8" stroke-dasharray="30 26" stroke-linecap="round"/>
"""
    # A soft spot under each cafe, where its icon stands.
    for x, y in LOCATIONS:
        body += f'  <ellipse cx="{x}" cy="{y + 10}" rx="120" ry="34" fill="{INK}" fill-opacity="0.18"/>\n'
    return svg(w, h, body, "The map: a winding road through a meadow, a seaside, snowy mountains and a castle town. "
               "The cafes stand at " + ", ".join(f"({x}, {y})" for x, y in LOCATIONS) + " in pixels.")


def cup_sign(x, y):
    return (f'  <circle cx="{x}" cy="{y}" r="26" fill="#FFF3DE" stroke="{INK}" stroke-width="5"/>\n'
            f'  <path d="M{x - 13} {y - 8} L{x - 11} {y + 10} Q{x - 10} {y + 14} {x - 4} {y + 14} L{x + 4} {y + 14} '
            f'Q{x + 10} {y + 14} {x + 11} {y + 10} L{x + 13} {y - 8} Z" fill="#FF8FAB" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M{x + 12} {y - 4} Q{x + 22} {y - 4} {x + 20} {y + 4} Q{x + 18} {y + 9} {x + 10} {y + 8}" fill="none" stroke="{INK}" stroke-width="4"/>\n')


def cafe_meadow():
    body = f"""  <!-- a cottage cafe with a round pink roof and a striped awning -->
  <rect x="40" y="110" width="180" height="130" rx="14" fill="#FFF3DE" stroke="{INK}" stroke-width="6"/>
  <path d="M22 124 Q130 0 238 124 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M70 100 Q130 46 190 100" fill="none" stroke="#FFC2D4" stroke-width="8" stroke-linecap="round"/>
  <rect x="104" y="164" width="52" height="76" rx="20" fill="#C98450" stroke="{INK}" stroke-width="5"/>
  <circle cx="144" cy="206" r="5" fill="#FFE066"/>
  <rect x="54" y="156" width="38" height="38" rx="10" fill="#FFE9A8" stroke="{INK}" stroke-width="5"/>
  <rect x="168" y="156" width="38" height="38" rx="10" fill="#FFE9A8" stroke="{INK}" stroke-width="5"/>
  <path d="M44 134 L216 134 L222 150 Q205 164 190 150 Q173 164 156 150 Q139 164 122 150 Q105 164 88 150 Q71 164 54 150 Q42 160 38 150 Z" fill="#BDEBD9" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M30 240 Q60 222 90 240 Z M170 240 Q200 222 230 240 Z" fill="#5CCB7A" stroke="{INK}" stroke-width="4"/>
  <circle cx="48" cy="226" r="8" fill="#FFE066" stroke="{INK}" stroke-width="3"/>
  <circle cx="214" cy="226" r="8" fill="#FF4D6D" stroke="{INK}" stroke-width="3"/>
{cup_sign(130, 82)}"""
    return svg(260, 250, body, "The meadow's cafe, a cottage with a pink roof.")


def cafe_seaside():
    body = f"""  <!-- a striped beach hut on stilts under a parasol, a life ring on the wall -->
  <path d="M64 200 L64 244 M196 200 L196 244 M130 200 L130 244" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>
  <path d="M64 200 L64 244 M196 200 L196 244 M130 200 L130 244" stroke="#C98450" stroke-width="5" stroke-linecap="round"/>
  <rect x="46" y="100" width="168" height="104" rx="12" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>
  <path d="M76 104 L76 200 M136 104 L136 200 M196 104 L196 200" stroke="#6FD3FF" stroke-width="22"/>
  <rect x="46" y="100" width="168" height="104" rx="12" fill="none" stroke="{INK}" stroke-width="6"/>
  <path d="M30 108 L130 40 L230 108 Z" fill="#FFE066" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="100" y="140" width="60" height="64" rx="16" fill="#FF8FAB" stroke="{INK}" stroke-width="5"/>
  <circle cx="74" cy="160" r="20" fill="none" stroke="{INK}" stroke-width="16"/>
  <circle cx="74" cy="160" r="20" fill="none" stroke="#FF4D6D" stroke-width="9" stroke-dasharray="15.7 15.7"/>
  <path d="M214 30 L214 200" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <path d="M164 64 Q214 4 256 64 Q243 56 235 64 Q224 54 214 64 Q203 54 193 64 Q184 56 164 64 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
{cup_sign(130, 82)}"""
    return svg(260, 250, body, "The seaside's cafe, a beach hut on stilts.")


def cafe_mountain():
    body = f"""  <!-- a log chalet with a heavy snowy roof and a smoking chimney -->
  <path d="M178 24 Q168 10 178 0 M196 28 Q188 14 198 4" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>
  <rect x="170" y="40" width="30" height="54" rx="6" fill="#C98450" stroke="{INK}" stroke-width="5"/>
  <rect x="44" y="116" width="172" height="124" rx="10" fill="#C98450" stroke="{INK}" stroke-width="6"/>
  <path d="M48 148 L212 148 M48 178 L212 178 M48 208 L212 208" stroke="#A8653F" stroke-width="6"/>
  <path d="M20 130 L130 36 L240 130 Z" fill="#A8653F" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M14 132 L130 30 L246 132 Q232 148 214 136 Q196 150 178 136 Q160 150 140 136 Q120 150 100 136 Q80 150 62 136 Q42 150 28 138 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="104" y="164" width="52" height="76" rx="18" fill="#FFC46B" stroke="{INK}" stroke-width="5"/>
  <rect x="56" y="164" width="36" height="36" rx="8" fill="#FFE9A8" stroke="{INK}" stroke-width="5"/>
  <rect x="168" y="164" width="36" height="36" rx="8" fill="#FFE9A8" stroke="{INK}" stroke-width="5"/>
  <path d="M40 240 Q130 226 220 240" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>
{cup_sign(130, 96)}"""
    return svg(260, 250, body, "The mountain's cafe, a chalet under snow.")


def cafe_city():
    body = f"""  <!-- a little castle cafe: a mint tower with a pink roof and a flag, a lemon awning -->
  <path d="M130 14 L130 -20" stroke="{INK}" stroke-width="5"/>
  <rect x="40" y="110" width="180" height="130" rx="8" fill="#BDEBD9" stroke="{INK}" stroke-width="6"/>
  <path d="M40 110 l0 -24 l26 0 l0 24 M146 110 l0 -24 l26 0 l0 24 M194 110 l0 -24 l26 0 l0 24" fill="#BDEBD9" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="88" y="40" width="84" height="90" rx="8" fill="#BDEBD9" stroke="{INK}" stroke-width="6"/>
  <path d="M80 44 L130 -2 L180 44 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M130 -2 L130 -30 L162 -20 L130 -10" fill="#FF4D6D" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M104 240 L104 196 Q104 166 130 166 Q156 166 156 196 L156 240 Z" fill="#C98450" stroke="{INK}" stroke-width="5"/>
  <path d="M46 150 L214 150 L220 164 Q204 178 188 164 Q172 178 156 164 Q140 178 124 164 Q108 178 92 164 Q76 178 60 164 Q48 174 40 164 Z" fill="#FFE066" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <rect x="56" y="186" width="30" height="36" rx="10" fill="#FFE9A8" stroke="{INK}" stroke-width="5"/>
  <rect x="174" y="186" width="30" height="36" rx="10" fill="#FFE9A8" stroke="{INK}" stroke-width="5"/>
{cup_sign(130, 86)}"""
    # The flag pole reaches above the picture's top; keep it inside by moving everything down.
    body = f'  <g transform="translate(0 34)">\n{body}  </g>\n'
    return svg(260, 284, body, "The castle town's cafe, a little tower with a flag.")


def character_icon():
    body = f"""  <ellipse cx="90" cy="196" rx="62" ry="12" fill="{INK}" fill-opacity="0.25"/>
{tumbo_head(90, 86, 0.72)}"""
    return svg(180, 210, body, "Tumbo's head, the little marker that walks the map from cafe to cafe.")


def map_title_board():
    body = f"""  <!-- a wooden board hung on two ropes from above, a map pin at its left; the game writes the title -->
  <path d="M120 0 L150 70 M600 0 L570 70" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
  <path d="M120 0 L150 70 M600 0 L570 70" stroke="#E9A86A" stroke-width="3" stroke-linecap="round"/>
  <rect x="14" y="72" width="692" height="160" rx="50" fill="#A8653F"/>
  <rect x="14" y="62" width="692" height="160" rx="50" fill="#E9A86A" stroke="{INK}" stroke-width="8"/>
  <rect x="40" y="84" width="640" height="116" rx="36" fill="#FFF3DE" stroke="{INK}" stroke-width="5"/>
  <path d="M140 98 L560 98" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>
  <circle cx="150" cy="70" r="10" fill="#FFD166" stroke="{INK}" stroke-width="4"/>
  <circle cx="570" cy="70" r="10" fill="#FFD166" stroke="{INK}" stroke-width="4"/>
  <path d="M92 190 Q60 150 60 128 Q60 100 92 100 Q124 100 124 128 Q124 150 92 190 Z" fill="#FF4D6D" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <circle cx="92" cy="128" r="12" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>
  <path d="M628 108 L634 124 L651 125 L638 136 L642 153 L628 144 L614 153 L618 136 L605 125 L622 124 Z" fill="#FFE066" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
"""
    return svg(720, 240, body, "The map's title board; the title is the game's text, written on it.")


# ---- the ad stand-in's test ads (art/ads/) -------------------------------------------------------

def ad_stars(points):
    return "".join(
        f'  <path d="M{x} {y - 18 * s:.1f} L{x + 6 * s:.1f} {y - 6 * s:.1f} L{x + 19 * s:.1f} {y - 5 * s:.1f} '
        f'L{x + 9 * s:.1f} {y + 4 * s:.1f} L{x + 12 * s:.1f} {y + 17 * s:.1f} L{x} {y + 10 * s:.1f} '
        f'L{x - 12 * s:.1f} {y + 17 * s:.1f} L{x - 9 * s:.1f} {y + 4 * s:.1f} L{x - 19 * s:.1f} {y - 5 * s:.1f} '
        f'L{x - 6 * s:.1f} {y - 6 * s:.1f} Z" fill="#FFE066" stroke="{INK}" stroke-width="4" '
        f'stroke-linejoin="round"/>\n' for x, y, s in points)


def ad_cup(cx, cy, s=1.0):
    """A pink cup of cocoa with steam, about 160 x 170 at s = 1, its foot at (cx, cy)."""
    def n(v):
        return f"{v * s:.1f}"
    return f"""  <!-- a cup of cocoa -->
  <path d="M{cx - 22 * s:.1f} {cy - 120 * s:.1f} q-14 -20 0 -40 M{cx + 18 * s:.1f} {cy - 124 * s:.1f} q-14 -20 0 -40" fill="none" stroke="#FFFFFF" stroke-width="{n(9)}" stroke-linecap="round"/>
  <ellipse cx="{cx}" cy="{cy}" rx="{n(80)}" ry="{n(14)}" fill="#E9A86A" stroke="{INK}" stroke-width="{n(5)}"/>
  <path d="M{cx + 48 * s:.1f} {cy - 80 * s:.1f} q42 -4 38 26 q-4 26 -44 22" fill="none" stroke="{INK}" stroke-width="{n(14)}" stroke-linecap="round"/>
  <path d="M{cx + 48 * s:.1f} {cy - 80 * s:.1f} q42 -4 38 26 q-4 26 -44 22" fill="none" stroke="#FF8FAB" stroke-width="{n(6)}" stroke-linecap="round"/>
  <path d="M{cx - 60 * s:.1f} {cy - 100 * s:.1f} L{cx + 60 * s:.1f} {cy - 100 * s:.1f} Q{cx + 56 * s:.1f} {cy - 8 * s:.1f} {cx} {cy - 8 * s:.1f} Q{cx - 56 * s:.1f} {cy - 8 * s:.1f} {cx - 60 * s:.1f} {cy - 100 * s:.1f} Z" fill="#FF8FAB" stroke="{INK}" stroke-width="{n(6)}" stroke-linejoin="round"/>
  <ellipse cx="{cx}" cy="{cy - 100 * s:.1f}" rx="{n(60)}" ry="{n(12)}" fill="#A8653F" stroke="{INK}" stroke-width="{n(5)}"/>
  <path d="M{cx - 14 * s:.1f} {cy - 60 * s:.1f} c-10 -12 6 -22 14 -10 c8 -12 24 -2 14 10 l-14 14 z" fill="#FFFFFF"/>
  <ellipse cx="{cx - 36 * s:.1f}" cy="{cy - 74 * s:.1f}" rx="{n(8)}" ry="{n(18)}" fill="#FFFFFF" fill-opacity="0.45"/>
"""


def ad_card():
    """The full-screen test ad's card, 1300 x 760: the game writes the words on its middle and
    sets the tag, "learn more" and the close button on it."""
    body = f"""  <rect x="8" y="22" width="1284" height="730" rx="70" fill="#A8653F"/>
  <rect x="8" y="8" width="1284" height="730" rx="70" fill="#E9A86A" stroke="{INK}" stroke-width="8"/>
  <rect x="34" y="32" width="1232" height="680" rx="52" fill="#FFF3DE" stroke="{INK}" stroke-width="5"/>
  <rect x="60" y="56" width="1180" height="632" rx="40" fill="none" stroke="#FFE3B8" stroke-width="8" stroke-dasharray="26 22" stroke-linecap="round"/>
  <path d="M34 540 Q300 480 650 530 Q1000 580 1266 520 L1266 660 Q1266 712 1214 712 L86 712 Q34 712 34 660 Z" fill="#BDEBD9"/>
  <path d="M120 80 L560 80" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" stroke-opacity="0.8"/>
{ad_stars([(90, 480, 1.0), (1240, 460, 0.8)])}{tumbo_head(190, 610, 0.62)}{ad_cup(1130, 680, 0.8)}"""
    return svg(1300, 760, body, "The test ad's card: a cream board with Tumbo and a cup of cocoa; "
               "the game writes the words.")


def ad_banner():
    """The test banner, 640 x 100 (stretched to the banner's size); the game writes its words."""
    body = f"""  <rect x="4" y="10" width="632" height="86" rx="30" fill="#C98450"/>
  <rect x="4" y="4" width="632" height="86" rx="30" fill="#FFF3DE" stroke="{INK}" stroke-width="5"/>
  <rect x="30" y="14" width="220" height="10" rx="5" fill="#FFFFFF" fill-opacity="0.8"/>
{tumbo_head(52, 50, 0.3)}{ad_stars([(596, 48, 0.9)])}"""
    return svg(640, 100, body, "The test banner: a cream bar with Tumbo's head and a star.")


def ad_close(cross):
    """The big round close button, 200 x 200: red with a white cross, or without it while it
    counts down (the game writes the seconds)."""
    defs = """    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FF8C9E"/>
      <stop offset="1" stop-color="#FF4D6D"/>
    </linearGradient>
"""
    mark = ("""  <path d="M70 66 L130 126 M130 66 L70 126" stroke="#FFFFFF" stroke-width="24" stroke-linecap="round"/>
""" if cross else "")
    body = f"""  <circle cx="100" cy="108" r="88" fill="#C7404D"/>
  <circle cx="100" cy="98" r="88" fill="url(#face)" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="72" cy="52" rx="34" ry="16" fill="#FFFFFF" fill-opacity="0.45"/>
{mark}"""
    return svg(200, 200, body, "The test ad's big close button" + (", its white cross." if cross
               else " while it counts down."), defs)


def ad_pill(w, h, fill, edge, comment):
    body = f"""  <rect x="4" y="{h * 0.12:.0f}" width="{w - 8}" height="{h * 0.84:.0f}" rx="{h * 0.42:.0f}" fill="{edge}"/>
  <rect x="4" y="4" width="{w - 8}" height="{h * 0.84:.0f}" rx="{h * 0.42:.0f}" fill="{fill}" stroke="{INK}" stroke-width="5"/>
  <rect x="{h * 0.4:.0f}" y="{h * 0.14:.0f}" width="{w * 0.4:.0f}" height="{h * 0.12:.0f}" rx="{h * 0.06:.0f}" fill="#FFFFFF" fill-opacity="0.45"/>
"""
    return svg(w, h, body, comment)


def good_night():
    """Tumbo asleep under the moon: what the menu shows once the day's play time is up."""
    cx, cy, k = 300, 250, 1.1

    def eye(x):
        # A closed eye: the open one painted over in his colour, then a sleepy arc.
        return (f'  <ellipse cx="{cx + x * k:.1f}" cy="{cy - 40 * k:.1f}" rx="{17 * k:.1f}" ry="{21 * k:.1f}" fill="{HIPPO}"/>\n'
                f'  <path d="M{cx + (x - 16) * k:.1f} {cy - 42 * k:.1f} Q{cx + x * k:.1f} {cy - 28 * k:.1f} {cx + (x + 16) * k:.1f} {cy - 42 * k:.1f}" '
                f'fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>\n')

    def star(x, y, r):
        pts = []
        for i in range(10):
            import math
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append(f"{x + rr * math.cos(a):.1f} {y - rr * math.sin(a):.1f}")
        return f'  <path d="M{" L".join(pts)} Z" fill="#FFE066" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'

    zs = "".join(
        f'  <path d="M{x} {y} L{x + w} {y} L{x} {y + w} L{x + w} {y + w}" fill="none" stroke="#FFFFFF" '
        f'stroke-width="{w / 5:.1f}" stroke-linecap="round" stroke-linejoin="round"/>\n'
        for x, y, w in [(430, 150, 34), (474, 100, 44), (520, 40, 56)])
    body = f"""  <!-- a night sky in a rounded frame, the moon and stars, Tumbo asleep in his nightcap -->
  <rect x="10" y="20" width="580" height="420" rx="90" fill="#3D4A8A" stroke="{INK}" stroke-width="8"/>
  <rect x="34" y="44" width="532" height="372" rx="70" fill="#5566B0"/>
  <path d="M120 70 Q70 120 100 180 Q140 230 200 200 Q140 190 130 140 Q125 100 160 72 Q140 62 120 70 Z" fill="#FFF3B0" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
{star(260, 90, 20)}{star(400, 300, 14)}{star(80, 320, 16)}{star(520, 230, 12)}{tumbo_head(cx, cy, k)}{eye(-36)}{eye(36)}  <!-- the nightcap, its bobble hanging to his right -->
  <path d="M{cx - 95 * k:.1f} {cy - 62 * k:.1f} Q{cx - 40 * k:.1f} {cy - 190 * k:.1f} {cx + 110 * k:.1f} {cy - 150 * k:.1f} Q{cx + 60 * k:.1f} {cy - 120 * k:.1f} {cx + 95 * k:.1f} {cy - 62 * k:.1f} Z" fill="#6FD3FF" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M{cx - 100 * k:.1f} {cy - 60 * k:.1f} Q{cx} {cy - 84 * k:.1f} {cx + 100 * k:.1f} {cy - 60 * k:.1f}" fill="none" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round"/>
  <circle cx="{cx + 118 * k:.1f}" cy="{cy - 146 * k:.1f}" r="{18 * k:.1f}" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/>
{zs}"""
    return svg(600, 450, body, "Tumbo asleep under the moon: the menu's good night when the day's play time is up.")


def main():
    global OUT
    OUT = house_style.art_out(house_style.arguments("Writes the start menu's and the map's pictures.")
                              .parse_args())
    write("menu/background.svg", menu_background())
    write("menu/title.svg", title())
    names = ["door_closed", "door_opening_1", "door_opening_2", "door_opening_3", "door_open"]
    for name, opened in zip(names, OPENINGS):
        write(f"menu/{name}.svg", door(opened))
    write("menu/good_night.svg", good_night())
    write("map/background.svg", map_background())
    write("map/cafe_meadow.svg", cafe_meadow())
    write("map/cafe_seaside.svg", cafe_seaside())
    write("map/cafe_mountain.svg", cafe_mountain())
    write("map/cafe_city.svg", cafe_city())
    write("map/character_icon.svg", character_icon())
    write("map/title_board.svg", map_title_board())
    write("ads/card.svg", ad_card())
    write("ads/banner.svg", ad_banner())
    write("ads/close.svg", ad_close(True))
    write("ads/close_wait.svg", ad_close(False))
    write("ads/tag.svg", ad_pill(380, 80, "#FFE066", "#E0B83A", "The lemon tag that marks a test ad."))
    write("ads/learn_more.svg", ad_pill(460, 110, "#BDEBD9", "#7FC4A8",
                                        "The quiet mint learn-more button of a test ad."))


if __name__ == "__main__":
    main()
