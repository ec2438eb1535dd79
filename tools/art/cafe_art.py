#!/usr/bin/env python3
"""Writes the cafe's sprites (room, furniture, decorations, food, cafe UI) as SVG text.

Run by hand from the repository root: python3 tools/art/cafe_art.py [--out ASSETS] [function ...]
The outputs are committed; edit the pictures here, not in the SVG files.

Scale: every picture is drawn at 300 drawing units per world unit, and its width and height
attributes give 100 pixels per world unit, so the engine shows it at its world size. Outlines
are 6 units (the bunny's), inner lines 4. Food is drawn twice its table size, because the
game shows dishes at half scale.
"""

import math
import os
import xml.dom.minidom

import house_style
from house_style import EYE, INK

S = 300  # drawing units per world unit
OUT = house_style.ART  # where the pictures go; --out changes it

WRITTEN = []


def write(rel, w, h, note, body):
    """rel: path under art/ without .svg; w, h: world units; body: SVG elements."""
    vw, vh = round(w * S), round(h * S)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w * 100)}" height="{round(h * 100)}" '
            f'viewBox="0 0 {vw} {vh}">\n'
            f'  <!-- {note} Made by tools/art/cafe_art.py. -->\n{body.rstrip()}\n</svg>\n')
    xml.dom.minidom.parseString(text)  # well-formed, for every reader and not only the lenient one
    path = os.path.join(OUT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    WRITTEN.append(rel)


def ol(w=6):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def rect(x, y, w, h, r, fill, sw=6, extra=""):
    stroke = ol(sw) if sw else ""
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" {stroke} {extra}/>\n'


def ell(cx, cy, rx, ry, fill, sw=6, extra=""):
    stroke = ol(sw) if sw else ""
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" {stroke} {extra}/>\n'


def circ(cx, cy, r, fill, sw=6, extra=""):
    stroke = ol(sw) if sw else ""
    return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" {stroke} {extra}/>\n'


def path(d, fill, sw=6, extra=""):
    stroke = ol(sw) if sw else ""
    return f'  <path d="{d}" fill="{fill}" {stroke} {extra}/>\n'


def line(d, color=INK, sw=4, extra=""):
    return (f'  <path d="{d}" fill="none" stroke="{color}" stroke-width="{sw}" '
            f'stroke-linecap="round" stroke-linejoin="round" {extra}/>\n')


def shine(x, y, w, h):
    """The one soft highlight, light from the upper left."""
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{min(w, h) / 2}" fill="#FFFFFF" fill-opacity="0.45"/>\n'


def heart(cx, cy, s, fill, sw=4):
    """A heart centred on (cx, cy), s wide."""
    k = s / 100
    d = (f"M{cx} {cy + 40 * k} C{cx - 55 * k} {cy + 5 * k} {cx - 45 * k} {cy - 42 * k} {cx - 20 * k} {cy - 40 * k} "
         f"C{cx - 8 * k} {cy - 39 * k} {cx} {cy - 28 * k} {cx} {cy - 22 * k} "
         f"C{cx} {cy - 28 * k} {cx + 8 * k} {cy - 39 * k} {cx + 20 * k} {cy - 40 * k} "
         f"C{cx + 45 * k} {cy - 42 * k} {cx + 55 * k} {cy + 5 * k} {cx} {cy + 40 * k} Z")
    return path(d, fill, sw)


def star(cx, cy, r, fill, sw=6, inner=0.5):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    return path("M" + " L".join(pts) + " Z", fill, sw)


def coin(cx, cy, r, sw=6):
    """A lemon coin with a rim and a little heart stamped on it."""
    return (circ(cx, cy + r * 0.12, r, "#E0A020", sw) + circ(cx, cy, r, "#FFE066", sw) +
            circ(cx, cy, r * 0.7, "none", 0, f'stroke="#F2B705" stroke-width="{max(3, r * 0.12):.0f}"') +
            heart(cx, cy + r * 0.02, r * 0.75, "#FFC233", 0) +
            f'  <ellipse cx="{cx - r * 0.4}" cy="{cy - r * 0.45}" rx="{r * 0.28}" ry="{r * 0.15}" fill="#FFFFFF" '
            f'fill-opacity="0.6" transform="rotate(-35 {cx - r * 0.4} {cy - r * 0.45})"/>\n')


def face(cx, cy, k, mood="happy"):
    """Eyes, cheeks and a mouth in the house style; k scales (1 = the bunny's)."""
    ex = 40 * k
    b = (f'  <ellipse cx="{cx - ex}" cy="{cy}" rx="{15 * k}" ry="{19 * k}" fill="{EYE}"/>\n'
         f'  <ellipse cx="{cx + ex}" cy="{cy}" rx="{15 * k}" ry="{19 * k}" fill="{EYE}"/>\n'
         f'  <circle cx="{cx - ex + 5 * k}" cy="{cy - 7 * k}" r="{6 * k}" fill="#FFFFFF"/>\n'
         f'  <circle cx="{cx + ex + 5 * k}" cy="{cy - 7 * k}" r="{6 * k}" fill="#FFFFFF"/>\n'
         f'  <ellipse cx="{cx - ex - 24 * k}" cy="{cy + 36 * k}" rx="{18 * k}" ry="{11 * k}" fill="#FF9EB8" fill-opacity="0.8"/>\n'
         f'  <ellipse cx="{cx + ex + 24 * k}" cy="{cy + 36 * k}" rx="{18 * k}" ry="{11 * k}" fill="#FF9EB8" fill-opacity="0.8"/>\n')
    if mood == "happy":
        b += path(f"M{cx - 30 * k} {cy + 38 * k} Q{cx} {cy + 78 * k} {cx + 30 * k} {cy + 38 * k} Z", "#FF6F91", 5 * k)
    elif mood == "sad":
        b += line(f"M{cx - 26 * k} {cy + 62 * k} Q{cx} {cy + 40 * k} {cx + 26 * k} {cy + 62 * k}", INK, 6 * k)
        # brows up in the middle
        b += line(f"M{cx - ex - 18 * k} {cy - 30 * k} L{cx - ex + 14 * k} {cy - 40 * k}", INK, 5 * k)
        b += line(f"M{cx + ex + 18 * k} {cy - 30 * k} L{cx + ex - 14 * k} {cy - 40 * k}", INK, 5 * k)
    elif mood == "sleep":
        b = (line(f"M{cx - ex - 14 * k} {cy} Q{cx - ex} {cy + 12 * k} {cx - ex + 14 * k} {cy}", EYE, 6 * k) +
             line(f"M{cx + ex - 14 * k} {cy} Q{cx + ex} {cy + 12 * k} {cx + ex + 14 * k} {cy}", EYE, 6 * k) +
             f'  <ellipse cx="{cx - ex - 20 * k}" cy="{cy + 30 * k}" rx="{16 * k}" ry="{10 * k}" fill="#FF9EB8" fill-opacity="0.8"/>\n'
             f'  <ellipse cx="{cx + ex + 20 * k}" cy="{cy + 30 * k}" rx="{16 * k}" ry="{10 * k}" fill="#FF9EB8" fill-opacity="0.8"/>\n' +
             line(f"M{cx - 12 * k} {cy + 34 * k} Q{cx} {cy + 44 * k} {cx + 12 * k} {cy + 34 * k}", INK, 5 * k))
    return b


# The meadow's floor; each place of the map has its own colours of the same planks.
MEADOW_FLOOR = {"base": "#E9A86A", "back": "#B86F3C", "light": "#F4C48E", "seam": "#C98450",
                "knot": "#F2B97C"}


def plank_floor(rel, note, c):
    """24 x 6.6, planks that grow toward the viewer (seen slightly from above)."""
    w, h = 24.0 * S, 6.6 * S
    b = f'  <rect x="0" y="0" width="{w}" height="{h}" fill="{c["base"]}"/>\n'
    b += f'  <rect x="0" y="0" width="{w}" height="40" fill="{c["back"]}"/>\n'
    rows = [150, 170, 195, 225, 260, 300, 345, 395]
    y = 40
    seam = []
    for i, rh in enumerate(rows):
        b += f'  <rect x="0" y="{y}" width="{w}" height="10" fill="{c["light"]}"/>\n'
        plank = 560 + i * 60
        off = (i % 2) * plank / 2
        x = off + 180
        while x < w:
            seam.append(f'    <rect x="{x:.0f}" y="{y + 10}" width="10" height="{rh - 14}" rx="5"/>\n')
            x += plank
        y += rh
        b += f'  <rect x="0" y="{y - 8}" width="{w}" height="8" fill="{c["seam"]}"/>\n'
    b += f'  <g fill="{c["seam"]}">\n' + "".join(seam) + '  </g>\n'
    b += f'  <g fill="{c["knot"]}">\n'
    for i, (x, yy) in enumerate([(420, 120), (1500, 300), (2900, 140), (4300, 330), (5300, 110), (900, 600),
                                 (2300, 760), (3700, 560), (5000, 900), (1600, 1150), (3100, 1300),
                                 (4600, 1500), (700, 1700), (2500, 1780), (5400, 1600), (6300, 400), (6800, 1200),
                                 (6100, 1800), (7000, 700)]):
        b += f'    <ellipse cx="{x}" cy="{yy}" rx="{90 + 10 * (i % 4)}" ry="12"/>\n'
    b += '  </g>\n'
    write(rel, 24.0, 6.6, note, b)


def window_sprite(rel, note, view, glass="#9EDCFF", ring=False):
    """2.8 x 2.2, a window without curtains (they are a decoration of their own); view is what
    shows through the glass, drawn inside (70, 70)-(770, 570). ring: the frame is painted again
    over the view's corners, for a view that does not round them itself."""
    b = rect(20, 20, 800, 600, 70, "#FFFFFF")
    b += rect(70, 70, 700, 500, 44, glass, 0)
    b += view
    if ring:
        b += path("M90 20 L750 20 Q820 20 820 90 L820 550 Q820 620 750 620 L90 620 Q20 620 20 550 L20 90 "
                  "Q20 20 90 20 Z M114 70 Q70 70 70 114 L70 526 Q70 570 114 570 L726 570 Q770 570 770 526 "
                  "L770 114 Q770 70 726 70 Z", "#FFFFFF", 0, 'fill-rule="evenodd"')
    b += rect(408, 70, 24, 500, 0, "#FFFFFF", 0)
    b += rect(70, 300, 700, 24, 0, "#FFFFFF", 0)
    b += rect(70, 70, 700, 500, 44, "none", 5)
    b += rect(20, 20, 800, 600, 70, "none")
    b += rect(0, 590, 840, 60, 26, "#E9A86A")
    b += rect(30, 600, 500, 12, 6, "#F2B97C", 0)
    write(rel, 2.8, 2.2, note, b)


# ---------------------------------------------------------------------------------------------
# The room

def room():
    # Back wall: 24 x 4.6 (wide enough for a phone's 2.17:1 screen). Cream paper with soft
    # stripes, a wood wainscot below a rail.
    w, h = 24.0 * S, 4.6 * S
    b = f'  <rect x="0" y="0" width="{w}" height="{h}" fill="#FFF3DE"/>\n'
    b += '  <g fill="#FFE9C7">\n'
    for x in range(60, int(w), 240):
        b += f'    <rect x="{x}" y="60" width="110" height="{h - 500}"/>\n'
    b += '  </g>\n  <g fill="#FFD9E3">\n'
    for i, x in enumerate(range(175, int(w), 240)):
        y = 200 + (i % 3) * 260
        b += f'    <circle cx="{x}" cy="{y}" r="14"/>\n'
    b += '  </g>\n'
    # cornice
    b += f'  <rect x="-10" y="0" width="{w + 20}" height="54" fill="#FFC2D4" stroke="{INK}" stroke-width="6"/>\n'
    b += f'  <rect x="-10" y="54" width="{w + 20}" height="14" fill="#E8A0B4"/>\n'
    # wainscot
    top = h - 440
    b += f'  <rect x="-10" y="{top}" width="{w + 20}" height="450" fill="#E9A86A" stroke="{INK}" stroke-width="6"/>\n'
    b += '  <g fill="#F2B97C" stroke="#C98450" stroke-width="6">\n'
    for x in range(40, int(w) - 100, 300):
        b += f'    <rect x="{x}" y="{top + 70}" width="240" height="290" rx="26"/>\n'
    b += '  </g>\n'
    b += f'  <rect x="-10" y="{top - 34}" width="{w + 20}" height="44" rx="20" fill="#C98450" stroke="{INK}" stroke-width="6"/>\n'
    b += f'  <rect x="0" y="{top - 26}" width="{w}" height="10" fill="#E9A86A"/>\n'
    b += f'  <rect x="-10" y="{h - 44}" width="{w + 20}" height="50" fill="#A8653F" stroke="{INK}" stroke-width="6"/>\n'
    write("cafe/room/wall", 24.0, 4.6, "The cafe's back wall: striped cream paper, a wood wainscot, a pink cornice.", b)

    plank_floor("cafe/room/floor", "Warm plank floor that widens toward the front.", MEADOW_FLOOR)

    # Entrance door with a striped awning: 2.4 x 3.4, its bottom edge on the floor line.
    b = ""
    b += rect(90, 230, 540, 790, 40, "#C98450")  # frame
    b += rect(140, 280, 440, 740, 30, "#BDEBD9")  # door leaf
    b += rect(140, 880, 440, 140, 0, "#9ADBC3", 0)
    b += rect(140, 280, 440, 740, 30, "none")
    b += rect(200, 640, 320, 200, 24, "#A6E3CC", 4)
    b += circ(360, 450, 110, "#FFFFFF")
    b += circ(360, 450, 86, "#9EDCFF", 0)
    b += f'  <ellipse cx="330" cy="420" rx="34" ry="20" fill="#FFFFFF" fill-opacity="0.6"/>\n'
    b += line("M360 364 L360 536 M274 450 L446 450", "#FFFFFF", 10)
    b += circ(510, 700, 24, "#FFE066")
    b += shine(165, 300, 30, 160)
    # awning: stripes and a scalloped hem
    b += path("M40 200 L680 200 L640 60 Q630 40 600 40 L120 40 Q90 40 80 60 Z", "#FFFFFF")
    stripes = ""
    for i in range(5):
        x0 = 120 + i * 120
        stripes += f"M{x0} 42 L{x0 + 60} 42 L{x0 + 60 + 8 * (i - 2)} 198 L{x0 - 8 * (2 - i) + 0} 198 Z "
    b += path(stripes, "#FF8FAB", 0)
    b += path("M40 200 L680 200 L640 60 Q630 40 600 40 L120 40 Q90 40 80 60 Z", "none")
    hem = "M40 196"
    for i in range(8):
        x = 40 + i * 80
        hem += f" Q{x + 40} 290 {x + 80} 196"
    b += path(hem + " Z", "#FF8FAB")
    b += f'  <rect x="70" y="205" width="580" height="12" fill="#FFFFFF" fill-opacity="0.5"/>\n'
    write("cafe/room/door", 2.4, 3.4, "The entrance door with a pink striped awning; its bottom edge stands on the floor line.", b)

    # Window without curtains (curtains are a decoration of their own): 2.8 x 2.2.
    view = path("M70 460 Q240 380 420 450 Q600 380 770 440 L770 526 Q770 570 726 570 L114 570 Q70 570 70 526 Z", "#BDEBD9", 0)
    view += circ(590, 190, 64, "#FFE066", 0, 'stroke="#FFB703" stroke-width="8"')
    view += ('  <g fill="#FFFFFF">\n    <circle cx="220" cy="250" r="44"/><circle cx="272" cy="224" r="54"/>'
             '<circle cx="326" cy="254" r="40"/><rect x="190" y="250" width="170" height="44" rx="22"/>\n  </g>\n')
    for x, y, c in ((150, 500, "#FFFFFF"), (250, 530, "#FFC2D4"), (350, 490, "#FFFFFF"), (520, 520, "#FFC2D4"),
                    (630, 490, "#FFFFFF"), (720, 530, "#FFE066")):
        view += flower(x, y, 30, c, "#FFE066" if c != "#FFE066" else "#FF8FAB", 5, 4)
    window_sprite("cafe/room/window", "A sunny meadow through the cafe window, with flowers in the grass.", view)

    # A welcome mat for the floor in front of the door: 2.2 x 0.5.
    b = ell(330, 84, 310, 56, "#E87595")
    b += ell(330, 74, 310, 56, "#FF8FAB")
    b += ell(330, 74, 260, 38, "none", 0, 'stroke="#FFFFFF" stroke-width="6" stroke-dasharray="18 14"')
    b += heart(330, 76, 60, "#FFFFFF", 4)
    write("cafe/room/door_mat", 2.2, 0.5, "A pink welcome mat for the floor in front of the door.", b)

    # A wall shelf with a teapot, two cups and a cookie jar, for a bare wall: 2.4 x 1.0.
    b = rect(20, 220, 680, 36, 18, "#C98450")
    b += path("M80 256 L110 256 L110 290 Q110 296 104 296 Z", "#A8653F", 5)
    b += path("M640 256 L610 256 L610 290 Q610 296 616 296 Z", "#A8653F", 5)
    # teapot
    b += line("M108 136 Q56 130 62 172 Q68 206 104 200", INK, 18) + line("M108 136 Q60 134 66 172 Q72 200 104 196", "#BDEBD9", 8)
    b += path("M250 196 Q290 184 300 126 L316 120 Q314 196 256 216 Z", "#BDEBD9")
    b += path("M100 220 Q90 110 180 104 Q270 110 260 220 Z", "#BDEBD9")
    b += rect(140, 86, 80, 24, 12, "#7ED9B6", 5) + circ(180, 78, 12, "#FFE066", 5)
    b += heart(180, 170, 56, "#FFFFFF", 0)
    b += ell(140, 140, 14, 24, "#FFFFFF", 0, 'fill-opacity="0.45"')
    # two cups
    for x, c in ((340, "#FFC2D4"), (440, "#FFE066")):
        b += path(f"M{x + 60} 170 Q{x + 84} 172 {x + 80} 190 Q{x + 76} 206 {x + 56} 204", "none", 0, f'stroke="{INK}" stroke-width="14" stroke-linecap="round"')
        b += path(f"M{x + 60} 170 Q{x + 78} 174 {x + 75} 190 Q{x + 72} 202 {x + 56} 200", "none", 0, f'stroke="{c}" stroke-width="6" stroke-linecap="round"')
        b += path(f"M{x} 160 L{x + 64} 160 Q{x + 64} 220 {x + 32} 220 Q{x} 220 {x} 160 Z", c)
    # cookie jar
    b += rect(560, 120, 110, 100, 30, "#DDF3FF")
    b += rect(572, 100, 86, 28, 12, "#FF8FAB", 5)
    b += circ(592, 180, 18, "#E9A86A", 4) + circ(636, 186, 18, "#E9A86A", 4) + circ(614, 150, 16, "#E9A86A", 4)
    write("cafe/room/wall_shelf", 2.4, 1.0, "A wall shelf with a mint teapot, two cups and a cookie jar.", b)


# ---------------------------------------------------------------------------------------------
# The kitchen: its back wall (seen through the hatch), the wall with the hatch, the bar counter.

def kitchen():
    # Behind the hatch: 3.6 x 1.9. Mint tiles, a shelf with pots, a copper hood.
    w, h = 3.6 * S, 1.9 * S
    b = f'  <rect x="0" y="0" width="{w}" height="{h}" fill="#DDF5EC"/>\n'
    b += '  <g stroke="#BDEBD9" stroke-width="6">\n'
    for x in range(0, int(w) + 1, 90):
        b += f'    <line x1="{x}" y1="0" x2="{x}" y2="{h}"/>\n'
    for y in range(0, int(h) + 1, 90):
        b += f'    <line x1="0" y1="{y}" x2="{w}" y2="{y}"/>\n'
    b += '  </g>\n'
    # hood over the stove
    b += path("M380 0 L700 0 L760 130 Q764 150 744 150 L336 150 Q316 150 320 130 Z", "#F2B97C")
    b += rect(300, 140, 480, 40, 20, "#C98450")
    # shelf with pots and jars
    b += rect(40, 180, 230, 26, 13, "#C98450")
    b += path("M70 180 L70 120 Q70 104 86 104 L150 104 Q166 104 166 120 L166 180 Z", "#FF8FAB", 5)
    b += rect(62, 96, 112, 18, 9, "#FFC2D4", 5)
    b += rect(190, 110, 60, 70, 18, "#FFE066", 5)
    b += rect(196, 96, 48, 18, 8, "#FFFFFF", 5)
    b += rect(810, 180, 240, 26, 13, "#C98450")
    b += rect(840, 104, 70, 76, 22, "#BDEBD9", 5)
    b += rect(846, 90, 58, 18, 8, "#FFFFFF", 5)
    b += rect(940, 120, 80, 60, 16, "#FFC2D4", 5)
    # hanging ladle and spoon
    b += line("M860 250 L860 330", INK, 10) + line("M860 250 L860 330", "#FFFFFF", 4)
    b += ell(860, 346, 26, 18, "#FFFFFF", 5)
    b += line("M940 250 L940 340", INK, 10) + line("M940 250 L940 340", "#C98450", 4)
    b += ell(940, 354, 14, 20, "#C98450", 5)
    b += rect(820, 236, 160, 20, 10, "#A8653F", 5)
    write("cafe/kitchen/kitchen_back", 3.6, 1.9, "The kitchen behind the hatch: tiles, a hood, shelves with pots.", b)

    # The wall with the hatch: 9.0 x 3.3 under a striped awning, the hole (even-odd) where the
    # chef shows from the chest up. The hatch's centre is 1.2 right of and 0.22 below the
    # sprite's centre; its sill (where dishes appear) 0.99 below. A swing door on the left.
    w, h = 9.0 * S, 3.3 * S
    E, D = 720, 150  # the hatch part is drawn in its own frame, moved by (E, D)
    hx0, hx1, hy0, hy1 = 470, 1510, 170, 650
    r = 70

    def hole_path(dx, dy, grow=0):
        x0, x1, y0, y1 = hx0 + dx - grow, hx1 + dx + grow, hy0 + dy - grow, hy1 + dy
        return (f"M{x0 + r} {y0} L{x1 - r} {y0} Q{x1} {y0} {x1} {y0 + r} L{x1} {y1} L{x0} {y1} "
                f"L{x0} {y0 + r} Q{x0} {y0} {x0 + r} {y0} Z")

    outer = f"M20 {D + 20} L{w - 20} {D + 20} L{w - 20} {h} L20 {h} Z"
    b = f'  <path d="{outer} {hole_path(E, D)}" fill="#FFC2D4" fill-rule="evenodd" {ol(6)}/>\n'
    b += '  <g fill="#FFB3C8">\n'
    for x in range(60, int(w) - 40, 150):
        if hx0 + E - 60 < x < hx1 + E:
            b += f'    <rect x="{x}" y="{D + 40}" width="80" height="{hy0 - 70}" rx="30"/>\n'
        else:
            b += f'    <rect x="{x}" y="{D + 60}" width="80" height="{h - D - 100}" rx="36"/>\n'
    b += '  </g>\n'
    # the swing door to the kitchen, with a round window
    b += rect(170, D + 110, 380, h - D - 100, 40, "#C98450")
    b += rect(200, D + 140, 320, h - D - 130, 26, "#BDEBD9")
    b += line(f"M360 {D + 150} L360 {h - 4}", "#7ED9B6", 6)
    b += circ(280, D + 280, 52, "#FFFFFF") + circ(440, D + 280, 52, "#FFFFFF")
    b += circ(280, D + 280, 38, "#9EDCFF", 0) + circ(440, D + 280, 38, "#9EDCFF", 0)
    b += rect(330, D + 420, 20, 70, 10, "#FFE066", 4) + rect(370, D + 420, 20, 70, 10, "#FFE066", 4)
    # the hatch's frame, sill, sign, menu board and a heart plate, in the hatch's own frame
    b += f'  <g transform="translate({E} {D})">\n'
    frame = hole_path(0, 0, 40)
    b += f'  <path d="{frame} {hole_path(0, 0)}" fill="#FFFFFF" fill-rule="evenodd" {ol(6)}/>\n'
    b += rect(hx0 - 80, hy1 - 10, hx1 - hx0 + 160, 64, 30, "#E9A86A")
    b += rect(hx0 - 50, hy1, 600, 14, 7, "#F2B97C", 0)
    b += rect(1600, 200, 300, 360, 36, "#7A5A4A")
    b += rect(1626, 226, 248, 308, 24, "#8F6D5B", 0)
    b += circ(1690, 300, 30, "#FFC2D4", 4) + line("M1740 300 L1840 300", "#FFFFFF", 10)
    b += circ(1690, 380, 30, "#FFE066", 4) + line("M1740 380 L1820 380", "#FFFFFF", 10)
    b += circ(1690, 460, 30, "#BDEBD9", 4) + line("M1740 460 L1830 460", "#FFFFFF", 10)
    b += circ(240, 330, 110, "#FFFFFF")
    b += heart(240, 336, 120, "#FF8FAB", 5)
    b += '  </g>\n'
    # the awning along the top, and the chef's-hat sign hanging from it
    b += rect(0, 14, w, 60, 28, "#C98450")
    stripes = ""
    for x in range(0, int(w), 180):
        stripes += f"M{x + 20} 60 L{x + 110} 60 L{x + 110} 150 L{x + 20} 150 Z "
    b += rect(10, 56, w - 20, 100, 0, "#FFFFFF")
    b += path(stripes, "#FF8FAB", 0)
    hem = f"M10 150"
    n = 15
    step = (w - 20) / n
    for i in range(n):
        x = 10 + i * step
        hem += f" Q{x + step / 2:.0f} 236 {x + step:.0f} 150"
    b += path(hem + f" L{w - 10} 56 L10 56 Z", "none")
    b += path(hem + " Z", "#FF8FAB")
    b += rect(20, 64, w - 40, 14, 7, "#FFFFFF", 0, 'fill-opacity="0.5"')
    cx, cy = E + (hx0 + hx1) / 2, D + 30
    b += line(f"M{cx - 110} 160 L{cx - 110} {cy + 10} M{cx + 110} 160 L{cx + 110} {cy + 10}", INK, 6)
    b += rect(cx - 150, cy, 300, 110, 40, "#FFE066")
    b += path(f"M{cx - 50} {cy + 88} L{cx - 50} {cy + 62} Q{cx - 84} {cy + 62} {cx - 80} {cy + 38} Q{cx - 74} {cy + 14} {cx - 42} {cy + 22} "
              f"Q{cx - 30} {cy - 4} {cx} {cy} Q{cx + 30} {cy - 4} {cx + 42} {cy + 22} Q{cx + 74} {cy + 14} {cx + 80} {cy + 38} "
              f"Q{cx + 84} {cy + 62} {cx + 50} {cy + 62} L{cx + 50} {cy + 88} Z", "#FFFFFF", 5)
    b += line(f"M{cx - 50} {cy + 74} L{cx + 50} {cy + 74}", INK, 4)
    write("cafe/kitchen/kitchen_wall", 9.0, 3.3,
          "The kitchen wall under a striped awning, with its hatch (a hole: the chef and the kitchen back show through).", b)

    # The bar counter in front of the hatch: 10.0 x 2.0, four places marked by cream mats at
    # -1.73, -0.37, +1.0 and +2.37 from the centre, and room for the cash register at +3.93.
    w, h = 10.0 * S, 2.0 * S
    b = rect(50, 90, w - 100, h - 100, 40, "#FF8FAB")
    b += '  <g fill="#FFC2D4">\n'
    for x in range(110, int(w) - 150, 240):
        b += f'    <rect x="{x}" y="200" width="120" height="{h - 260}" rx="60"/>\n'
    b += '  </g>\n'
    b += heart(1600, 390, 150, "#FFFFFF", 5)
    b += rect(10, 20, w - 20, 100, 46, "#A8653F")
    b += rect(10, 10, w - 20, 90, 44, "#C98450")
    b += rect(50, 22, 900, 22, 11, "#E9A86A", 0)
    for i in range(4):
        x = 980 + i * 410
        b += ell(x, 58, 150, 26, "#FFF3DE", 4)
    write("cafe/kitchen/bar_counter", 10.0, 2.0,
          "The bar counter: a wood top with four cream mats where finished dishes wait.", b)


# ---------------------------------------------------------------------------------------------
# Tables, tablecloths and chairs by upgrade level (0 plain wood, 1 painted, 2 with trim, 3 fancy).
# Table and tablecloth share one 3.0 x 1.5 canvas: the sprite's centre is the table's position,
# the top surface lies 0.3 above it (where the game sets dishes, 0.5 up) and the floor 0.7 below.
# A chair is 1.3 x 2.44: the seat surface is 0.5 below the centre and 0.2 right of it (the left
# chair's seat point); the floor is the bottom edge. The right chair is the same sprite flipped.

TABLE_W, TABLE_H = 3.0, 1.5
TOP_Y = 135  # top surface, drawing units from the top
FLOOR_Y = 435


def table_sprites():
    # 0: a plain plank table on four straight legs.
    b = ""
    for x in (120, 760):
        b += rect(x, 190, 40, 240, 14, "#A8653F")
    for x in (210, 670):
        b += rect(x, 190, 34, 200, 12, "#8A5234", 5)
    b += path("M70 84 L830 84 Q860 84 860 110 L860 200 Q860 226 830 226 L70 226 Q40 226 40 200 L40 110 Q40 84 70 84 Z", "#C98450")
    b += path("M70 70 L830 70 Q856 70 856 96 L856 168 Q856 194 830 194 L70 194 Q44 194 44 168 L44 96 Q44 70 70 70 Z", "#F7DBB0")
    b += line("M60 112 L840 112 M60 152 L840 152", "#E2B47E", 5)
    b += shine(90, 82, 300, 18)
    write("cafe/furniture/table_0", TABLE_W, TABLE_H, "Table, level 0: plain planks on four straight legs.", b)

    # 1: painted cream with mint legs and a mint edge.
    b = ""
    for x in (110, 770):
        b += path(f"M{x} 196 L{x + 44} 196 L{x + 36} 430 L{x + 8} 430 Z", "#7ED9B6")
    for x in (220, 660):
        b += path(f"M{x} 196 L{x + 36} 196 L{x + 30} 390 L{x + 6} 390 Z", "#5FC59E", 5)
    b += rect(40, 150, 820, 76, 38, "#7ED9B6")
    b += rect(40, 70, 820, 130, 60, "#FFF3DE")
    b += rect(70, 84, 380, 22, 11, "#FFFFFF", 0)
    write("cafe/furniture/table_1", TABLE_W, TABLE_H, "Table, level 1: painted cream, mint edge and legs.", b)

    # 2: a round table with a pink edge, a scalloped trim and turned legs.
    b = ""
    for x, short in ((150, 0), (714, 0), (300, 40), (564, 40)):
        y1 = 430 - short
        b += path(f"M{x} 200 L{x + 36} 200 Q{x + 50} 270 {x + 30} {y1 - 60} Q{x + 44} {y1 - 20} {x + 30} {y1} "
                  f"L{x + 6} {y1} Q{x - 8} {y1 - 20} {x + 6} {y1 - 60} Q{x - 14} 270 {x} 200 Z",
                  "#FF8FAB" if not short else "#E87595", 5)
    b += ell(450, 150, 430, 84, "#FF8FAB")
    hem = "M40 150"
    for i in range(10):
        x = 40 + i * 82
        hem += f" Q{x + 41} {262 - abs(i - 4.5) * 8} {x + 82} 150"
    b += path(hem + " Z", "#FFFFFF", 5)
    b += ell(450, 134, 430, 80, "#FFE3B8")
    b += ell(450, 134, 370, 58, "none", 0, 'stroke="#FFC2D4" stroke-width="10"')
    b += ell(330, 110, 150, 16, "#FFF3DE", 0)
    write("cafe/furniture/table_2", TABLE_W, TABLE_H, "Table, level 2: round, with a scalloped white trim and turned pink legs.", b)

    # 3: a fancy pedestal table with a golden rim and curly feet.
    b = ""
    b += ell(450, 418, 200, 20, "#C98450", 5)
    b += path("M450 360 Q340 380 290 424 Q270 440 250 424 Q240 410 262 404 Q330 372 420 330 Z", "#FFC2D4", 5)
    b += path("M450 360 Q560 380 610 424 Q630 440 650 424 Q660 410 638 404 Q570 372 480 330 Z", "#FFC2D4", 5)
    b += path("M410 200 L490 200 Q470 260 488 330 Q500 370 450 372 Q400 370 412 330 Q430 260 410 200 Z", "#FF8FAB", 5)
    b += ell(450, 300, 44, 16, "#FFE066", 5)
    b += ell(450, 156, 436, 86, "#FFB703")
    b += ell(450, 146, 436, 84, "#FFE066")
    b += ell(450, 134, 410, 72, "#FFF7E8")
    b += ell(450, 134, 360, 56, "none", 0, 'stroke="#FFD1DC" stroke-width="8" stroke-dasharray="20 16"')
    b += ell(320, 108, 150, 15, "#FFFFFF", 0)
    write("cafe/furniture/table_3", TABLE_W, TABLE_H, "Table, level 3: a cream pedestal table with a golden rim and curly feet.", b)


def tablecloth_sprites():
    # Each cloth fits the table of the same level; same canvas as the table.
    # 0: a plain white cloth on the plank table.
    b = path(f"M40 84 Q44 60 80 60 L820 60 Q856 60 860 84 L870 200 {_wave(870, 30, 200, 8, 70)} Z", "#FFFFFF")
    b += path("M70 76 L830 76 Q846 76 848 92 L852 150 L48 150 L52 92 Q54 76 70 76 Z", "#F4F4F0", 0)
    b += line("M80 172 L820 172", "#DDF3FF", 8)
    b += shine(90, 74, 320, 16)
    write("cafe/furniture/tablecloth_0", TABLE_W, TABLE_H, "Tablecloth for a level 0 table: plain white.", b)

    # 1: pink gingham.
    b = path(f"M36 90 Q40 58 90 58 L810 58 Q860 58 864 90 L876 214 {_wave(876, 24, 214, 9, 60)} Z", "#FFC2D4")
    b += '  <g fill="#FF8FAB" fill-opacity="0.55">\n'
    for x in range(60, 860, 80):
        b += f'    <rect x="{x}" y="60" width="40" height="150"/>\n'
    for y in (70, 150):
        b += f'    <rect x="40" y="{y}" width="830" height="36"/>\n'
    b += '  </g>\n'
    b += path(f"M36 90 Q40 58 90 58 L810 58 Q860 58 864 90 L876 214 {_wave(876, 24, 214, 9, 60)} Z", "none")
    b += shine(90, 70, 300, 16)
    write("cafe/furniture/tablecloth_1", TABLE_W, TABLE_H, "Tablecloth for a level 1 table: pink gingham.", b)

    # 2: a round mint cloth with a lace hem.
    lace = ""
    for i in range(12):
        x = 40 + i * 68 + 34
        lace += circ(x, 262 - abs(i - 5.5) * 5, 16, "#FFFFFF", 4)
    b = lace
    b += path(f"M20 140 Q20 52 450 50 Q880 52 880 140 L880 230 {_wave(880, 20, 230, 12, 44, sag=24)} Z", "#BDEBD9")
    b += ell(450, 134, 420, 76, "#DDF5EC", 4)
    b += ell(330, 108, 150, 16, "#FFFFFF", 0, 'fill-opacity="0.7"')
    write("cafe/furniture/tablecloth_2", TABLE_W, TABLE_H, "Tablecloth for a level 2 table: round mint cloth with a lace hem.", b)

    # 3: cream damask with a golden fringe and a pink runner.
    b = path(f"M16 140 Q16 46 450 44 Q884 46 884 140 L884 250 {_wave(884, 16, 250, 14, 40, sag=30)} Z", "#FFF7E8")
    b += '  <g fill="#FFE066">\n'
    for i in range(28):
        x = 26 + i * 31
        b += f'    <rect x="{x}" y="{270 - abs(i - 13.5) * 2.4 + (i % 2) * 6:.0f}" width="12" height="40" rx="6"/>\n'
    b += '  </g>\n'
    b += path(f"M16 140 Q16 46 450 44 Q884 46 884 140 L884 250 {_wave(884, 16, 250, 14, 40, sag=30)} Z", "none")
    b += path("M360 62 L540 62 L548 300 L450 340 L352 300 Z", "#FF8FAB", 5)
    b += path("M380 70 L520 70 L526 284 L450 314 L374 284 Z", "none", 0, 'stroke="#FFFFFF" stroke-width="6" stroke-dasharray="14 12"')
    b += ell(450, 134, 420, 78, "none", 0, 'stroke="#FFD9A0" stroke-width="6"')
    b += ell(250, 104, 110, 14, "#FFFFFF", 0)
    write("cafe/furniture/tablecloth_3", TABLE_W, TABLE_H, "Tablecloth for a level 3 table: cream with a golden fringe and a pink runner.", b)


def _wave(x0, x1, y, n, depth, sag=0):
    """A scalloped hem from x0 to x1 at height y, n bumps, bulging down by depth."""
    d = ""
    step = (x1 - x0) / n
    for i in range(n):
        xa = x0 + i * step
        mid = xa + step / 2
        t = abs((i + 0.5) / n - 0.5) * 2
        yy = y + sag * (1 - t * t)
        d += f" Q{mid:.0f} {yy + depth:.0f} {xa + step:.0f} {yy:.0f}"
    return d


def chair_write(level, back, seat, note):
    # The whole chair, and its seat alone for a scene that draws the seat over a sitting guest.
    write(f"cafe/furniture/chair_{level}", 1.3, 2.44, note, back + seat)
    write(f"cafe/furniture/chair_{level}_front", 1.3, 2.44, note.replace("Chair,", "Seat (front part) of the chair,"), seat)


def chair_sprites():
    # Left chair: the backrest to the left, the seat reaching toward the table.
    sy = 516  # seat surface
    # 0: a plain wooden chair with two slats.
    b = ""
    b += rect(80, 300, 30, 430, 12, "#8A5234", 5)            # back post (behind)
    b += rect(300, 530, 28, 196, 12, "#8A5234", 5)            # far front leg
    b += rect(200, 530, 30, 196, 12, "#A8653F")               # near back leg
    b += rect(340, 530, 30, 200, 12, "#A8653F")               # near front leg
    b += rect(100, 300, 30, 240, 12, "#A8653F")               # near back post
    b += rect(60, 330, 200, 40, 18, "#F7DBB0") + rect(60, 410, 200, 36, 18, "#F7DBB0")
    back, b = b, ""
    b += path(f"M80 {sy - 16} L370 {sy - 16} Q384 {sy - 16} 384 {sy} L384 {sy + 22} Q384 {sy + 36} 370 {sy + 36} L80 {sy + 36} Q66 {sy + 36} 66 {sy + 22} L66 {sy} Q66 {sy - 16} 80 {sy - 16} Z", "#A8653F")
    b += path(f"M84 {sy - 26} L366 {sy - 26} Q380 {sy - 26} 380 {sy - 12} Q380 {sy + 2} 366 {sy + 2} L84 {sy + 2} Q70 {sy + 2} 70 {sy - 12} Q70 {sy - 26} 84 {sy - 26} Z", "#F7DBB0")
    b += shine(92, sy - 22, 120, 10)
    chair_write(0, back, b, "Chair, level 0: plain wood with two slats. Seat 0.5 below and 0.2 right of the centre.")

    # 1: painted pink with a cream cushion and a round back.
    b = ""
    b += rect(300, 530, 28, 196, 12, "#E87595", 5)
    b += path("M210 530 L240 530 L232 728 L214 728 Z", "#FF8FAB")
    b += path("M346 530 L376 530 L372 728 L352 728 Z", "#FF8FAB")
    b += rect(96, 330, 30, 210, 12, "#FF8FAB")
    b += rect(44, 250, 230, 170, 80, "#FF8FAB")
    b += rect(74, 280, 170, 110, 54, "#FFC2D4", 0)
    b += heart(159, 336, 70, "#FFFFFF", 4)
    back, b = b, ""
    b += rect(60, sy - 14, 326, 48, 22, "#E87595")
    b += rect(66, sy - 44, 316, 56, 28, "#FFF3DE")
    b += shine(96, sy - 36, 130, 12)
    chair_write(1, back, b, "Chair, level 1: painted pink with a heart back and a cream cushion.")

    # 2: mint with a white trim, a tall arched back and a striped cushion.
    b = ""
    b += path("M300 530 L328 530 Q340 620 318 726 L302 726 Q316 620 300 530 Z", "#4FB891", 5)
    b += path("M206 530 L240 530 Q250 620 232 728 L212 728 Q228 620 206 530 Z", "#7ED9B6")
    b += path("M346 530 L380 530 Q390 620 372 728 L352 728 Q368 620 346 530 Z", "#7ED9B6")
    b += path("M40 540 L40 250 Q40 160 160 160 Q280 160 280 250 L280 540 Z", "#7ED9B6")
    b += path("M70 520 L70 260 Q70 196 160 196 Q250 196 250 260 L250 520 Z", "#FFFFFF", 4)
    b += path("M96 500 L96 270 Q96 226 160 226 Q224 226 224 270 L224 500 Z", "#DDF5EC", 0)
    b += circ(160, 300, 22, "#FFC2D4", 4)
    back, b = b, ""
    b += rect(56, sy - 14, 336, 50, 22, "#4FB891")
    b += rect(60, sy - 50, 328, 62, 30, "#FFC2D4")
    b += '  <g fill="#FFFFFF" fill-opacity="0.8">\n'
    for x in (110, 170, 230, 290, 350):
        b += f'    <rect x="{x}" y="{sy - 48}" width="24" height="58"/>\n'
    b += '  </g>\n'
    b += rect(60, sy - 50, 328, 62, 30, "none")
    chair_write(2, back, b, "Chair, level 2: mint with a white-trimmed arched back and a striped cushion.")

    # 3: a fancy lemon armchair with a buttoned back, golden trim and curly legs.
    b = ""
    b += path("M300 560 Q330 640 300 724 L322 724 Q352 640 326 560 Z", "#E0A020", 5)
    b += path("M212 560 Q240 650 206 726 Q196 736 184 726 Q214 650 190 560 Z", "#FFB703")
    b += path("M352 560 Q386 650 360 726 Q372 736 384 726 Q404 650 378 560 Z", "#FFB703")
    b += path("M26 560 L26 280 Q26 170 160 160 Q294 170 294 280 L294 560 Z", "#FFB703")
    b += path("M50 540 L50 286 Q50 194 160 188 Q270 194 270 286 L270 540 Z", "#FFE066", 5)
    b += '  <g fill="#E0A020">\n'
    for (x, y) in ((110, 270), (210, 270), (160, 340), (110, 410), (210, 410), (160, 460)):
        b += f'    <circle cx="{x}" cy="{y}" r="10"/>\n'
    b += '  </g>\n'
    b += line("M110 270 L160 340 L210 270 M110 410 L160 340 L210 410 M110 410 L160 460 L210 410", "#F2C94C", 4)
    b += heart(160, 188, 80, "#FF8FAB", 5)
    back, b = b, ""
    b += path(f"M40 {sy + 40} Q30 {sy - 10} 70 {sy - 40} L360 {sy - 40} Q390 {sy - 10} 384 {sy + 40} Z", "#FF8FAB")
    b += rect(40, sy + 20, 344, 40, 20, "#FFB703")
    b += ell(200, sy - 30, 100, 10, "#FFFFFF", 0, 'fill-opacity="0.5"')
    # an arm toward the viewer
    b += path(f"M20 {sy + 50} L20 {sy - 120} Q20 {sy - 170} 64 {sy - 170} Q108 {sy - 170} 108 {sy - 120} L108 {sy + 50} Z", "#FFE066")
    b += circ(64, sy - 150, 22, "#FFB703", 5)
    chair_write(3, back, b, "Chair, level 3: a lemon armchair with a buttoned back, golden trim and curly legs.")


# ---------------------------------------------------------------------------------------------
# Decorations. Flowers stand on the table's centre (bottom edge = the table top); lamps hang from
# the top edge; plants, the entertainment objects and the perch stand on their bottom edge.

def flower_sprites():
    # 0.6 x 0.9 each.
    def vase(fill, rim):
        return (path("M58 200 Q40 236 60 262 L120 262 Q140 236 122 200 Z", fill) +
                rect(50, 186, 80, 22, 11, rim, 5) + shine(66, 214, 12, 30))

    def stem(d):
        return line(d, "#2EB67D", 7)

    # tulips in a pink vase
    b = stem("M90 196 Q86 140 60 96") + stem("M90 196 L92 80") + stem("M90 196 Q98 140 124 104")
    b += path("M70 182 Q40 150 52 132 Q70 150 84 180 Z", "#7ED9B6", 4)
    for (x, y, c) in ((56, 90, "#FF4D6D"), (92, 72, "#FF8FAB"), (126, 98, "#FFB703")):
        b += path(f"M{x - 22} {y - 14} L{x - 11} {y - 2} L{x} {y - 20} L{x + 11} {y - 2} L{x + 22} {y - 14} "
                  f"Q{x + 24} {y + 18} {x} {y + 22} Q{x - 24} {y + 18} {x - 22} {y - 14} Z", c, 5)
    b += vase("#FFC2D4", "#FF8FAB")
    write("cafe/decor/flowers_0", 0.6, 0.9, "Three tulips in a pink vase, for a table.", b)

    # daisies in a mint jar
    b = stem("M90 196 Q80 140 54 110") + stem("M90 196 Q96 130 126 96") + stem("M90 196 L90 70")
    for (x, y, r) in ((54, 104, 26), (126, 92, 24), (90, 64, 28)):
        petals = ""
        for i in range(8):
            a = i * math.pi / 4
            petals += (f'  <ellipse cx="{x + r * 0.62 * math.cos(a):.1f}" cy="{y + r * 0.62 * math.sin(a):.1f}" rx="{r * 0.42:.1f}" ry="{r * 0.26:.1f}" '
                       f'fill="#FFFFFF" stroke="{INK}" stroke-width="3.5" transform="rotate({i * 45} {x + r * 0.62 * math.cos(a):.1f} {y + r * 0.62 * math.sin(a):.1f})"/>\n')
        b += petals + circ(x, y, r * 0.34, "#FFE066", 4)
    b += vase("#BDEBD9", "#7ED9B6")
    write("cafe/decor/flowers_1", 0.6, 0.9, "White daisies in a mint jar, for a table.", b)

    # a round pink bouquet in a lemon pot
    b = stem("M90 196 L72 140") + stem("M90 196 L110 140")
    b += path("M40 150 Q30 110 60 96 Q70 60 100 70 Q136 62 142 100 Q160 130 136 156 Q90 172 40 150 Z", "#7ED9B6", 5)
    for (x, y, c) in ((70, 106, "#FF8FAB"), (110, 96, "#FF4D6D"), (96, 134, "#FFC2D4"), (128, 128, "#FF8FAB"), (56, 140, "#FFC2D4")):
        b += circ(x, y, 20, c, 4) + line(f"M{x - 8} {y} Q{x} {y - 10} {x + 8} {y} Q{x} {y + 8} {x - 4} {y}", INK, 3)
    b += vase("#FFE066", "#FFB703")
    write("cafe/decor/flowers_2", 0.6, 0.9, "A round bouquet of roses in a lemon pot, for a table.", b)


def lamp_sprites():
    # simple: 0.9 x 1.7, a cone shade on a cord
    b = line("M135 0 L135 260", INK, 10) + line("M135 0 L135 260", "#A8653F", 4)
    b += rect(110, 250, 50, 34, 10, "#C98450", 5)
    b += circ(135, 380, 40, "#FFF7C2", 5)
    b += path("M100 280 L170 280 L250 410 Q252 424 238 424 L32 424 Q18 424 20 410 Z", "#FFE066")
    b += path("M106 292 L130 292 L70 408 L44 408 Z", "#FFFFFF", 0, 'fill-opacity="0.45"')
    write("cafe/decor/lamp_simple", 0.9, 1.7, "A simple hanging lamp: a lemon cone shade on a cord; hangs from its top edge.", b)

    # new: 1.2 x 1.9, a dome shade with a scalloped hem and a warm glow
    b = ('  <defs>\n    <radialGradient id="glow" cx="50%" cy="50%" r="50%">\n'
         '      <stop offset="0" stop-color="#FFF3B0" stop-opacity="0.9"/>\n'
         '      <stop offset="1" stop-color="#FFF3B0" stop-opacity="0"/>\n    </radialGradient>\n  </defs>\n')
    b += ell(180, 440, 176, 130, "url(#glow)", 0)
    b += line("M180 0 L180 200", INK, 10) + line("M180 0 L180 200", "#A8653F", 4)
    b += circ(180, 200, 16, "#FFB703", 5)
    b += circ(180, 420, 44, "#FFFBE0", 5)
    dome = "M40 400 Q40 220 180 214 Q320 220 320 400"
    hem = ""
    for i in range(7):
        x = 320 - i * 40
        hem += f" Q{x - 20} 444 {x - 40} 400"
    b += path(dome + hem + " Z", "#FF8FAB")
    b += path("M70 380 Q80 260 170 240 Q110 280 104 380 Z", "#FFFFFF", 0, 'fill-opacity="0.45"')
    b += line("M60 360 Q180 330 300 360", "#FFC2D4", 10)
    b += circ(180, 210, 8, "#FFE066", 0)
    write("cafe/decor/lamp_new", 1.2, 1.9, "The new lamp: a pink dome with a scalloped hem and a warm glow; hangs from its top edge.", b)

    # the cord a lamp hangs on, from the ceiling down to the lamp's own cord; stretched in y
    b = line("M15 0 L15 300", INK, 10) + line("M15 0 L15 300", "#A8653F", 4)
    write("cafe/decor/lamp_cord", 0.1, 1.0, "A lamp's cord, 1 unit long, to stretch to the ceiling.", b)


def plant_sprite():
    # 1.3 x 2.3, a round leafy plant in a striped pot
    b = ""
    stems = "M195 520 Q180 400 110 300 M195 520 Q200 380 280 290 M195 520 Q190 300 160 160 M195 520 Q210 300 250 130 M195 520 L200 80"
    b += line(stems, "#2EB67D", 9)
    for (x, y, r, rot) in ((100, 290, 78, -40), (290, 280, 78, 40), (140, 170, 70, -20), (260, 140, 70, 30),
                           (195, 80, 66, 0), (90, 400, 64, -60), (300, 400, 64, 60)):
        b += (f'  <ellipse cx="{x}" cy="{y}" rx="{r * 0.62:.0f}" ry="{r}" fill="#5BC98F" {ol(6)} transform="rotate({rot} {x} {y})"/>\n'
              f'  <path d="M{x} {y + r * 0.8:.0f} L{x} {y - r * 0.7:.0f}" stroke="#2E9E6A" stroke-width="5" stroke-linecap="round" transform="rotate({rot} {x} {y})"/>\n'
              f'  <ellipse cx="{x - r * 0.2:.0f}" cy="{y - r * 0.3:.0f}" rx="{r * 0.16:.0f}" ry="{r * 0.34:.0f}" fill="#FFFFFF" fill-opacity="0.4" transform="rotate({rot} {x} {y})"/>\n')
    b += path("M70 500 L320 500 L290 680 Q288 688 278 688 L112 688 Q102 688 100 680 Z", "#FFC2D4")
    b += '  <g fill="#FF8FAB">\n    <rect x="92" y="560" width="206" height="26"/>\n    <rect x="100" y="620" width="190" height="22"/>\n  </g>\n'
    b += path("M70 500 L320 500 L290 680 Q288 688 278 688 L112 688 Q102 688 100 680 Z", "none")
    b += rect(54, 480, 282, 50, 24, "#FF8FAB")
    write("cafe/decor/plant", 1.3, 2.3, "A round leafy plant in a striped pink pot; stands on its bottom edge.", b)

    # a second, smaller plant: 0.9 x 1.4, a round cactus with a pink flower in a mint pot
    b = rect(90, 40, 90, 300, 45, "#5BC98F")
    b += ell(70, 200, 40, 60, "#5BC98F", 6, 'transform="rotate(-20 70 200)"')
    b += ell(200, 170, 36, 52, "#5BC98F", 6, 'transform="rotate(20 200 170)"')
    b += rect(90, 40, 90, 300, 45, "#5BC98F")
    b += line("M135 70 L135 320 M112 100 L112 310 M158 100 L158 310", "#2E9E6A", 4)
    b += '  <g fill="#FFFFFF">\n    <circle cx="112" cy="150" r="4"/><circle cx="158" cy="210" r="4"/><circle cx="135" cy="260" r="4"/><circle cx="112" cy="240" r="4"/><circle cx="158" cy="130" r="4"/>\n  </g>\n'
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        b += circ(round(135 + 18 * math.cos(a)), round(36 + 18 * math.sin(a)), 14, "#FF8FAB", 4)
    b += circ(135, 36, 10, "#FFE066", 4)
    b += rect(108, 80, 14, 120, 7, "#FFFFFF", 0, 'fill-opacity="0.4"')
    b += path("M40 300 L230 300 L210 410 Q208 418 198 418 L72 418 Q62 418 60 410 Z", "#BDEBD9")
    b += heart(135, 362, 60, "#FFFFFF", 4)
    b += rect(26, 284, 218, 40, 20, "#7ED9B6")
    write("cafe/decor/plant_small", 0.9, 1.4, "A small round cactus with a pink flower in a mint pot; stands on its bottom edge.", b)


def picture_sprite():
    # 1.9 x 1.5, a framed picture: green hills, a little cottage, the sun
    b = rect(14, 14, 542, 422, 50, "#E9A86A")
    b += rect(40, 40, 490, 370, 34, "#C98450", 0)
    b += rect(60, 60, 450, 330, 24, "#DDF3FF", 5)
    b += circ(420, 130, 40, "#FFE066", 0, 'stroke="#FFB703" stroke-width="6"')
    b += path("M62 300 Q170 210 300 290 Q400 230 508 280 L508 366 Q508 388 486 388 L84 388 Q62 388 62 366 Z", "#7ED9B6", 0)
    b += path("M62 340 Q250 280 508 330 L508 366 Q508 388 486 388 L84 388 Q62 388 62 366 Z", "#5BC98F", 0)
    b += rect(170, 220, 100, 80, 8, "#FFF3DE", 4)
    b += path("M156 226 L220 176 L284 226 Z", "#FF8FAB", 4)
    b += rect(206, 254, 28, 46, 6, "#C98450", 3)
    b += rect(60, 60, 450, 330, 24, "none", 5)
    b += rect(14, 14, 542, 422, 50, "none")
    b += ('  <g fill="#FFFFFF">\n    <circle cx="130" cy="120" r="22"/><circle cx="156" cy="110" r="28"/>'
          '<circle cx="184" cy="124" r="20"/><rect x="116" y="122" width="80" height="20" rx="10"/>\n  </g>\n')
    b += shine(40, 26, 160, 14)
    write("cafe/decor/picture", 1.9, 1.5, "A framed picture of green hills and a little cottage, for the wall.", b)


def curtain_sprite():
    # 3.6 x 2.6: two drapes and a valance, for the window (2.8 x 2.2) that shows in the middle
    w = 3.6 * S
    b = ""
    left = "M40 80 L250 80 Q220 300 300 470 Q230 560 240 760 L60 760 Q20 520 40 80 Z"
    b += path(left, "#FF8FAB")
    b += line("M110 100 Q90 400 120 740 M180 100 Q170 380 200 520", "#E87595", 6)
    b += f'  <g transform="translate({w} 0) scale(-1 1)">\n' + path(left, "#FF8FAB") + line("M110 100 Q90 400 120 740 M180 100 Q170 380 200 520", "#E87595", 6) + '  </g>\n'
    # tiebacks
    b += rect(200, 440, 130, 40, 20, "#FFE066", 5)
    b += rect(w - 330, 440, 130, 40, 20, "#FFE066", 5)
    # rod and valance
    b += rect(0, 30, w, 36, 18, "#C98450")
    b += circ(22, 48, 26, "#FFB703") + circ(w - 22, 48, 26, "#FFB703")
    val = f"M40 60 L{w - 40} 60 L{w - 40} 130"
    n = 8
    step = (w - 80) / n
    for i in range(n):
        x = w - 40 - i * step
        val += f" Q{x - step / 2:.0f} 210 {x - step:.0f} 130"
    b += path(val + " Z", "#FFC2D4")
    b += line(f"M60 90 L{w - 60} 90", "#FFFFFF", 6, 'stroke-dasharray="16 14"')
    write("cafe/decor/curtains", 3.6, 2.6, "Pink curtains with a valance, hung around the window.", b)


def carpet_sprite():
    # 9.0 x 2.4, an oval rug seen from above at a slant
    w, h = 9.0 * S, 2.4 * S
    cx, cy = w / 2, h / 2
    b = '  <g fill="#FFF3DE">\n'
    for i in range(60):
        a = i * 2 * math.pi / 60
        x = cx + (w / 2 - 26) * math.cos(a)
        y = cy + (h / 2 - 26) * math.sin(a)
        b += f'    <circle cx="{x:.0f}" cy="{y:.0f}" r="20" stroke="#E8C9A0" stroke-width="4"/>\n'
    b += '  </g>\n'
    b += ell(cx, cy + 10, w / 2 - 40, h / 2 - 40, "#E87595", 0)
    b += ell(cx, cy, w / 2 - 40, h / 2 - 40, "#FF8FAB")
    b += ell(cx, cy, w / 2 - 110, h / 2 - 90, "#FFC2D4", 0)
    b += ell(cx, cy, w / 2 - 170, h / 2 - 130, "none", 0, 'stroke="#FFFFFF" stroke-width="10" stroke-dasharray="30 24"')
    b += ell(cx, cy, w / 2 - 520, h / 2 - 200, "#FFF3DE", 0)
    for i, dx in enumerate((-900, -500, 500, 900)):
        b += heart(cx + dx, cy, 110, "#FF8FAB" if i % 2 else "#FFFFFF", 0)
    b += heart(cx, cy, 150, "#FF8FAB", 0)
    write("cafe/decor/carpet", 9.0, 2.4, "A big oval pink rug for the middle of the floor.", b)


def entertainment_sprites():
    # 1: a gramophone on a little cabinet, 1.4 x 2.0
    b = rect(60, 360, 300, 230, 30, "#C98450")
    b += rect(90, 390, 240, 150, 20, "#E9A86A", 5)
    b += circ(210, 465, 24, "#FFE066", 5)
    b += rect(80, 580, 30, 20, 6, "#A8653F", 4) + rect(310, 580, 30, 20, 6, "#A8653F", 4)
    b += rect(40, 320, 340, 50, 20, "#A8653F")
    b += ell(200, 310, 130, 24, "#5A3F33", 5)
    b += ell(200, 306, 40, 8, "#FF4D6D", 0)
    b += line("M300 300 Q320 220 250 190", INK, 14) + line("M300 300 Q320 220 250 190", "#FFB703", 7)
    # a flower-shaped horn: its bell narrows to the tone arm, its mouth opens up and to the left
    b += path("M178 40 Q196 140 246 186 L262 204 Q236 208 200 196 Q120 176 40 140 Z", "#FF8FAB")
    b += f'  <ellipse cx="110" cy="90" rx="84" ry="48" fill="#FFE066" {ol(6)} transform="rotate(-35 110 90)"/>\n'
    b += f'  <ellipse cx="116" cy="96" rx="50" ry="26" fill="#F2B705" transform="rotate(-35 116 96)"/>\n'
    b += line("M150 120 Q190 160 240 190", "#FFC2D4", 6)
    # music notes
    b += ell(330, 110, 22, 16, "#6FD3FF", 5) + line("M350 106 L350 30 L386 40", INK, 6)
    b += ell(270, 60, 16, 12, "#FF8FAB", 4) + line("M284 56 L284 6", INK, 5)
    write("cafe/decor/entertainment_1", 1.4, 2.0, "Entertainment, level 1: a gramophone with a pink horn on a little cabinet.", b)

    # 2: an aquarium on a wooden stand, 2.0 x 2.1
    b = rect(70, 420, 460, 200, 30, "#C98450")
    b += rect(100, 450, 180, 140, 18, "#E9A86A", 4) + rect(320, 450, 180, 140, 18, "#E9A86A", 4)
    b += circ(262, 520, 10, "#FFE066", 3) + circ(338, 520, 10, "#FFE066", 3)
    b += rect(40, 60, 520, 370, 40, "#9EDCFF")
    b += path("M44 360 Q150 330 300 356 Q450 330 556 360 L556 390 Q556 426 520 426 L80 426 Q44 426 44 390 Z", "#FFE3B8", 0)
    b += '  <g fill="#E9A86A">\n    <circle cx="120" cy="392" r="14"/><circle cx="170" cy="400" r="10"/><circle cx="420" cy="396" r="14"/><circle cx="470" cy="404" r="9"/>\n  </g>\n'
    b += path("M110 370 Q90 300 120 250 Q100 200 130 150 Q150 210 130 260 Q160 320 140 370 Z", "#5BC98F", 4)
    b += path("M460 370 Q440 310 470 260 Q450 210 480 180 Q500 240 480 280 Q506 330 490 370 Z", "#5BC98F", 4)
    # fish: an orange one and a pink one, with big friendly eyes
    b += path("M200 200 Q260 150 330 200 Q260 250 200 200 Z", "#FFA552", 5)
    b += path("M200 200 L160 170 L166 230 Z", "#FFA552", 5)
    b += circ(300, 192, 10, EYE, 0) + circ(303, 188, 4, "#FFFFFF", 0)
    b += path("M340 290 Q390 258 436 290 Q390 322 340 290 Z", "#FF8FAB", 5)
    b += path("M436 290 L470 268 L468 312 Z", "#FF8FAB", 5)
    b += circ(362, 284, 8, EYE, 0) + circ(364, 281, 3, "#FFFFFF", 0)
    b += '  <g fill="#FFFFFF" stroke="#6FB8E0" stroke-width="4">\n    <circle cx="350" cy="160" r="12"/><circle cx="366" cy="126" r="9"/><circle cx="356" cy="98" r="6"/>\n  </g>\n'
    b += rect(40, 60, 520, 370, 40, "none")
    b += rect(30, 40, 540, 40, 20, "#7ED9B6")
    b += rect(70, 100, 26, 200, 13, "#FFFFFF", 0, 'fill-opacity="0.5"')
    write("cafe/decor/entertainment_2", 2.0, 2.1, "Entertainment, level 2: an aquarium with two fish on a wooden stand.", b)

    # 3: the parrot's perch, 1.6 x 2.6. The parrot's feet go on the bar, whose top is 0.67 above the centre.
    b = ell(240, 750, 170, 26, "#A8653F")
    b += rect(220, 170, 40, 590, 18, "#C98450")
    b += rect(226, 180, 12, 560, 6, "#E9A86A", 0)
    b += rect(40, 190, 400, 36, 18, "#E9A86A")
    b += circ(40, 208, 24, "#FFB703") + circ(440, 208, 24, "#FFB703")
    b += path("M330 226 L330 280 Q330 330 380 330 Q430 330 430 280 L430 226", "none", 0, f'stroke="{INK}" stroke-width="6"')
    b += path("M340 280 L420 280 Q420 320 380 320 Q340 320 340 280 Z", "#6FD3FF")
    b += '  <g fill="#E9A86A">\n    <circle cx="366" cy="286" r="7"/><circle cx="386" cy="290" r="7"/><circle cx="402" cy="284" r="6"/>\n  </g>\n'
    b += rect(150, 560, 180, 30, 15, "#E9A86A")
    b += circ(240, 168, 30, "#FF8FAB")
    write("cafe/decor/entertainment_3", 1.6, 2.6,
          "Entertainment, level 3: the parrot's perch with a seed cup; the parrot stands on the bar, 0.67 above the centre.", b)


def clock_sprites():
    # face 1.4 x 1.4; hands pointing up, pivot at the image centre
    c = 210
    b = circ(c, c + 8, 196, "#E87595", 0)
    b += circ(c, c, 196, "#FF8FAB")
    b += circ(c, c, 160, "#FFF7E8")
    for i in range(12):
        a = i * math.pi / 6
        x, y = c + 128 * math.sin(a), c - 128 * math.cos(a)
        if i % 3 == 0:
            b += circ(round(x), round(y), 16, "#FFC46B", 4)
        else:
            b += circ(round(x), round(y), 8, "#C98450", 0)
    b += f'  <ellipse cx="150" cy="120" rx="50" ry="22" fill="#FFFFFF" fill-opacity="0.6" transform="rotate(-35 150 120)"/>\n'
    write("cafe/decor/clock_face", 1.4, 1.4, "The wall clock's face; its hands are separate sprites turned about its centre.", b)
    # minute hand: 0.2 x 1.1 (pivot = centre = the clock's centre)
    b = path("M30 165 L24 40 Q30 14 36 40 Z", "#6B4A3A", 0)
    b += line("M30 180 L30 36", INK, 14) + line("M30 176 L30 40", "#FF8A3D", 6)
    b += circ(30, 165, 18, "#FF8A3D", 5) + circ(30, 165, 6, "#FFE066", 0)
    write("cafe/decor/clock_minute_hand", 0.2, 1.1, "The clock's minute hand, pointing up; the pivot is the image centre.", b)
    # hour hand: 0.2 x 0.8
    b = line("M30 130 L30 46", INK, 22) + line("M30 126 L30 50", "#C98450", 12)
    b += circ(30, 120, 14, "#C98450", 5)
    write("cafe/decor/clock_hour_hand", 0.2, 0.8, "The clock's hour hand, pointing up; the pivot is the image centre.", b)


def money_sprites():
    # the coin that flies to the register: 0.4 x 0.4
    b = coin(60, 56, 46)
    write("cafe/money/coin", 0.4, 0.4, "A lemon coin with a heart.", b)
    # the cash register: 1.6 x 1.4
    b = rect(40, 230, 400, 170, 30, "#FF8FAB")                      # body
    b += rect(20, 330, 440, 80, 26, "#E87595")                      # drawer
    b += rect(190, 356, 100, 22, 11, "#FFE066", 4)
    b += path("M70 240 L100 120 Q104 104 120 104 L360 104 Q376 104 380 120 L410 240 Z", "#FFC2D4")  # key deck
    for row, y in enumerate((140, 180, 218)):
        for i in range(5):
            x = 130 + i * 55 - (row - 1) * 8
            b += rect(x, y, 40, 26, 10, "#FFFFFF" if (i + row) % 2 else "#FFF3DE", 4)
    b += rect(150, 26, 180, 84, 24, "#FFF7E8")                      # display
    b += rect(168, 42, 144, 52, 16, "#BDEBD9", 4)
    b += coin(240, 68, 20, 4)
    b += rect(380, 120, 22, 90, 11, "#C98450", 5) + circ(391, 112, 22, "#FF4D6D", 5)  # crank
    b += shine(70, 246, 140, 14)
    write("cafe/money/cash_register", 1.6, 1.4, "A pink cash register with a little coin in its window; coins fly to it.", b)
    # the wastebasket: 0.9 x 1.1
    b = path("M40 90 L230 90 L210 316 Q208 326 196 326 L74 326 Q62 326 60 316 Z", "#BDEBD9")
    b += line("M90 120 L100 300 M135 120 L135 300 M180 120 L170 300", "#7ED9B6", 8)
    b += path("M40 90 L230 90 L210 316 Q208 326 196 326 L74 326 Q62 326 60 316 Z", "none")
    b += path("M96 88 Q80 40 120 30 Q140 10 164 30 Q196 34 180 88 Z", "#FFFFFF", 5)   # crumpled paper
    b += line("M118 50 L136 62 L154 46", INK, 4)
    b += rect(26, 70, 218, 36, 18, "#7ED9B6")
    b += shine(70, 130, 14, 120)
    write("cafe/money/wastebasket", 0.9, 1.1, "The mint wastebasket with a crumpled paper on top.", b)


# ---------------------------------------------------------------------------------------------
# Food. Every food, plate and the coins of an eaten plate share one 2.0 x 1.6 canvas, so the
# dish's renderers sit at one position: the plate lies at the bottom, food rests on it or, with
# no plate, stands where the plate would be. Lines are doubled: the game shows dishes at half
# scale on the tables and in the waiter's hands, 0.62 on the bar.

FW, FH = 2.0, 1.6
O2 = 10  # outline at double size (before the 4/3 zoom below)
I2 = 7   # inner lines at double size


def fwrite(rel, note, body):
    # Drawn on a 450 x 360 grid, zoomed to the 600 x 480 canvas.
    write(rel, FW, FH, note, '  <g transform="scale(1.3333)">\n' + body + '  </g>\n')


def plate(cx=225, cy=300, rx=200, ry=46, fill="#FFFFFF", rim="#DDF3FF"):
    return (ell(cx, cy + 12, rx * 0.6, ry * 0.6, "#E4E4E0", O2) + ell(cx, cy, rx, ry, fill, O2) +
            ell(cx, cy - 2, rx * 0.7, ry * 0.62, "none", 0, f'stroke="{rim}" stroke-width="{I2 + 1}"'))


def food_sprites():
    fwrite("food/plate", "A round white plate with a sky-blue rim.", plate())
    fwrite("food/saucer", "A small lemon saucer, under the cups and the cupcake once eaten.",
          ell(225, 312, 120, 28, "#F2C94C", O2) + ell(225, 304, 130, 30, "#FFE066", O2) +
          ell(225, 302, 80, 16, "none", 0, f'stroke="#FFF3B0" stroke-width="{I2}"'))

    # coins and a few crumbs left on an eaten plate
    b = '  <g fill="#E9A86A">\n    <circle cx="120" cy="296" r="8"/><circle cx="150" cy="312" r="6"/><circle cx="300" cy="310" r="7"/><circle cx="330" cy="294" r="5"/>\n  </g>\n'
    b += coin(190, 282, 36, O2 - 2) + coin(262, 284, 36, O2 - 2) + coin(226, 250, 38, O2 - 2)
    fwrite("food/coins", "Three coins and crumbs on an eaten plate.", b)

    # pancakes: three golden pancakes, butter, syrup and a strawberry (on a plate)
    b = ""
    for i, y in enumerate((280, 240, 200)):
        b += ell(225, y + 14, 160 - i * 6, 34, "#C98450", O2)
        b += ell(225, y, 160 - i * 6, 34, "#FFC46B", O2)
    b += path("M110 196 Q120 250 140 236 Q150 270 170 240 Q200 280 225 226 Q250 270 280 230 Q300 266 320 226 "
              "Q340 230 344 196 Q320 170 225 168 Q130 170 110 196 Z", "#C9712E", O2)
    b += path("M190 176 L250 162 L272 184 L212 198 Z", "#FFF3B0", I2)
    b += path("M300 150 Q330 120 350 150 Q356 190 322 200 Q292 190 300 150 Z", "#FF4D6D", I2)
    b += path("M306 146 L322 128 L340 146", "#2EB67D", 6)
    b += ell(160, 190, 34, 10, "#FFFFFF", 0, 'fill-opacity="0.5"')
    fwrite("food/pancakes", "A stack of pancakes with butter, syrup and a strawberry; served on a plate.", b)

    # a slice of pink layer cake with a cherry (on a plate)
    b = path("M90 290 L300 300 L360 250 L170 236 Z", "#FFF3DE", O2)          # the top of the wedge
    b += path("M90 290 L300 300 L300 200 L90 190 Z", "#FFC2D4", O2)          # the front face
    b += path("M300 300 L360 250 L360 150 L300 200 Z", "#FF8FAB", O2)        # the side
    b += path("M90 190 L300 200 L360 150 L170 130 Z", "#FFFFFF", O2)         # cream on top
    b += line("M92 240 L298 250", "#FFFFFF", 16) + line("M300 250 L358 202", "#FFF3DE", 14)
    b += line("M90 190 Q110 214 128 194 Q148 218 168 196 Q190 220 210 198 Q232 222 252 200 Q274 224 300 200", INK, I2)
    b += circ(250, 140, 30, "#FF4D6D", O2) + line("M250 112 Q258 82 280 76", "#2EB67D", 8)
    b += circ(240, 130, 8, "#FFFFFF", 0)
    b += ell(170, 164, 40, 10, "#FFFFFF", 0)
    fwrite("food/cake_slice", "A slice of pink layer cake with cream and a cherry; served on a plate.", b)

    # a tall nest of spaghetti with tomato sauce, a meatball and a basil leaf (on a plate)
    b = path("M70 292 Q60 230 110 206 Q130 150 190 140 Q225 120 260 140 Q320 150 340 206 Q390 230 380 292 Q225 316 70 292 Z", "#FFE9A6", O2)
    b += line("M96 282 Q116 236 156 268 Q176 216 220 266 Q248 214 290 264 Q320 224 354 280 "
              "M110 236 Q140 196 182 230 Q214 186 256 226 Q290 190 330 232 "
              "M150 190 Q180 166 214 188 Q246 160 290 192", "#F2C14E", 6)
    b += path("M146 170 Q164 130 225 132 Q288 130 304 170 Q292 204 225 204 Q158 204 146 170 Z", "#FF6B5E", I2)
    b += path("M170 196 Q160 214 172 222 Q184 214 176 196 Z", "#FF6B5E", 4)
    b += path("M270 198 Q262 220 276 226 Q288 216 280 198 Z", "#FF6B5E", 4)
    b += circ(225, 154, 32, "#C98450", I2) + circ(214, 143, 10, "#E9A86A", 0)
    b += path("M252 126 Q272 90 306 96 Q294 130 252 126 Z", "#2EB67D", 6) + line("M258 122 L292 102", "#1E9E6A", 4)
    b += circ(168, 176, 7, "#FFFFFF", 0, 'fill-opacity="0.6"')
    fwrite("food/pasta", "Spaghetti with tomato sauce, meatballs and a basil leaf; served on a plate.", b)

    # ice cream: two scoops and a wafer cone in a glass cup (no plate)
    b = path("M150 330 L300 330 L272 300 L178 300 Z", "#DDF3FF", O2)
    b += rect(214, 236, 22, 70, 10, "#DDF3FF", O2)
    b += path("M110 170 Q110 246 225 252 Q340 246 340 170 Z", "#DDF3FF", O2)
    b += path("M122 180 Q130 236 225 240 Q320 236 328 180 Z", "#FFF3DE", 0)
    b += path("M290 150 L350 40 L362 60 L312 160 Z", "#E9A86A", O2)
    b += line("M310 100 L336 110 M300 124 L326 132", "#C98450", 5)
    b += circ(180, 150, 58, "#FFC2D4", O2) + circ(268, 146, 56, "#BDEBD9", O2)
    b += circ(224, 96, 52, "#FFF3DE", O2)
    b += circ(224, 42, 22, "#FF4D6D", O2) + line("M224 22 Q230 6 246 4", "#2EB67D", 7)
    b += ell(160, 130, 16, 9, "#FFFFFF", 0, 'fill-opacity="0.6"') + ell(204, 78, 14, 8, "#FFFFFF", 0, 'fill-opacity="0.6"')
    b += rect(140, 180, 20, 50, 10, "#FFFFFF", 0, 'fill-opacity="0.6"')
    fwrite("food/ice_cream", "Three scoops of ice cream and a wafer in a glass cup; no plate.", b)

    # orange juice with a striped straw and an orange slice (no plate)
    b = path("M300 40 L270 150", "none", 0, f'stroke="{INK}" stroke-width="26" stroke-linecap="round"')
    b += path("M300 40 L270 150", "none", 0, 'stroke="#FFFFFF" stroke-width="14" stroke-linecap="round"')
    b += path("M296 56 L290 78 M284 100 L278 122", "none", 0, 'stroke="#FF4D6D" stroke-width="14"')
    b += path("M150 110 L300 110 L286 320 Q284 334 270 334 L180 334 Q166 334 164 320 Z", "#DDF3FF", O2)
    b += path("M158 150 L292 150 L282 316 Q280 326 270 326 L180 326 Q170 326 168 316 Z", "#FFB347", 0)
    b += line("M158 150 L292 150", "#FFD27F", 8)
    b += circ(310, 124, 44, "#FFB347", O2) + circ(310, 124, 30, "#FFE08A", 0)
    b += line("M310 96 L310 152 M282 124 L338 124 M290 104 L330 144 M330 104 L290 144", "#FFB347", 4)
    b += rect(176, 170, 18, 120, 9, "#FFFFFF", 0, 'fill-opacity="0.6"')
    fwrite("food/juice", "A glass of orange juice with a striped straw and an orange slice; no plate.", b)

    # a cupcake: pink swirl, sprinkles, a cherry, a mint paper cup (no plate)
    b = path("M130 220 L320 220 L290 330 Q288 338 278 338 L172 338 Q162 338 160 330 Z", "#7ED9B6", O2)
    b += line("M168 232 L184 332 M206 232 L212 334 M244 232 L238 334 M282 232 L266 332", "#5FC59E", I2)
    b += path("M112 222 Q96 180 140 166 Q130 120 180 116 Q190 70 240 80 Q290 76 296 124 Q344 130 330 172 "
              "Q360 196 336 226 Q225 246 112 222 Z", "#FF8FAB", O2)
    b += line("M140 196 Q225 214 320 190 M170 148 Q230 164 290 144", "#FFC2D4", 10)
    for (x, y, c, r) in ((160, 180, "#FFE066", 0), (210, 134, "#6FD3FF", 30), (280, 170, "#FFFFFF", -20), (240, 200, "#FFE066", 50),
                         (300, 206, "#6FD3FF", 10), (190, 210, "#FFFFFF", 70)):
        b += f'  <rect x="{x - 12}" y="{y - 5}" width="24" height="10" rx="5" fill="{c}" transform="rotate({r} {x} {y})"/>\n'
    b += circ(238, 64, 28, "#FF4D6D", O2) + line("M238 38 Q244 14 266 10", "#2EB67D", 7) + circ(228, 56, 8, "#FFFFFF", 0)
    fwrite("food/cupcake", "A cupcake with a pink swirl, sprinkles and a cherry in a mint paper cup; no plate.", b)

    # cocoa with cream in a mint mug (no plate), a seventh dish for a longer menu
    b = path("M310 170 Q380 170 374 230 Q368 286 300 280", "none", 0, f'stroke="{INK}" stroke-width="34" stroke-linecap="round"')
    b += path("M310 170 Q364 174 358 230 Q352 274 300 270", "none", 0, 'stroke="#7ED9B6" stroke-width="16" stroke-linecap="round"')
    b += path("M110 140 L330 140 Q330 330 220 334 Q110 330 110 140 Z", "#7ED9B6", O2)
    b += ell(220, 140, 110, 26, "#8B5A3C", O2)
    b += path("M140 140 Q130 100 170 96 Q180 60 222 70 Q262 58 272 96 Q310 100 300 140 Q220 160 140 140 Z", "#FFFFFF", O2)
    b += heart(220, 250, 90, "#FFFFFF", 0)
    b += rect(130, 170, 18, 80, 9, "#FFFFFF", 0, 'fill-opacity="0.5"')
    fwrite("food/cocoa", "A mint mug of cocoa with whipped cream; no plate.", b)


# ---------------------------------------------------------------------------------------------
# Cafe UI: the arrow, the order bubble and its tinted indicator, the closed sign, the panels, the
# results badges and icons, and the collect-all-money prompt.

ORANGE_DEFS = ('  <defs>\n    <linearGradient id="orange" x1="0" y1="0" x2="0" y2="1">\n'
               '      <stop offset="0" stop-color="#FFC46B"/>\n      <stop offset="1" stop-color="#FF8A3D"/>\n'
               '    </linearGradient>\n  </defs>\n')


def ui_sprites():
    # arrow: 0.9 x 1.0, a fat orange arrow pointing down (the game bounces it)
    d = "M95 30 Q95 14 111 14 L159 14 Q175 14 175 30 L175 130 L224 130 Q246 130 232 148 L150 270 Q135 288 120 270 L38 148 Q24 130 46 130 L95 130 Z"
    b = ORANGE_DEFS
    b += f'  <path d="{d}" fill="#D9622B" transform="translate(0 10)"/>\n'
    b += f'  <path d="{d}" fill="url(#orange)" stroke="#B8501F" stroke-width="8" stroke-linejoin="round"/>\n'
    b += rect(110, 30, 22, 96, 11, "#FFFFFF", 0, 'fill-opacity="0.45"')
    write("ui_cafe/arrow", 0.9, 1.0, "The bouncy orange arrow over the selected guest and the free tables.", b)

    # order bubble: 1.8 x 1.6; the food picture sits at the image centre
    cloud = ("M150 340 Q80 340 80 270 Q70 220 112 196 Q96 130 160 112 Q190 58 262 74 Q318 40 370 90 "
             "Q440 90 448 160 Q490 196 466 250 Q480 320 410 340 Q380 380 320 366 Q270 396 220 366 Q170 380 150 340 Z")
    b = path(cloud, "#FFFFFF", 7)
    b += circ(110, 392, 26, "#FFFFFF", 6) + circ(64, 442, 16, "#FFFFFF", 6)
    b += ell(170, 140, 40, 16, "#DDF3FF", 0, 'transform="rotate(-20 170 140)"')
    write("ui_cafe/order_bubble", 1.8, 1.6, "The order bubble: a thought cloud whose centre holds the food picture.", b)
    # indicator: a band inside the cloud's rim, white so the game tints it (red ordered, yellow ready)
    b = (f'  <path d="{cloud}" fill="none" stroke="#FFFFFF" stroke-width="26" stroke-linejoin="round" '
         f'transform="translate(27 24) scale(0.9)"/>\n')
    b += (f'  <path d="{cloud}" fill="none" stroke="#E4E4E4" stroke-width="5" stroke-linejoin="round" '
          f'transform="translate(41 37) scale(0.85)"/>\n')
    b += circ(110, 392, 13, "#FFFFFF", 0) + circ(64, 442, 7, "#FFFFFF", 0)
    write("ui_cafe/order_indicator", 1.8, 1.6,
          "The order bubble's indicator: a white band inside the cloud's rim that the game tints.", b)

    # closed sign: 2.2 x 1.7, hangs from a nail; a sleepy moon says the cafe is closed
    b = circ(330, 26, 14, "#A8653F", 5)
    b += line("M330 26 L120 180 M330 26 L540 180", INK, 6)
    b += rect(40, 170, 580, 300, 70, "#C98450")
    b += rect(40, 160, 580, 290, 70, "#FF8FAB")
    b += rect(70, 190, 520, 230, 50, "none", 0, 'stroke="#FFFFFF" stroke-width="8" stroke-dasharray="22 16"')
    b += circ(120, 180, 14, "#FFE066", 5) + circ(540, 180, 14, "#FFE066", 5)
    b += path("M250 210 Q160 230 166 320 Q176 410 274 420 Q350 420 380 360 Q320 390 280 360 Q236 320 250 260 Q256 230 250 210 Z", "#FFE066")
    b += line("M228 312 Q238 322 248 312", EYE, 7) + ell(232, 344, 12, 7, "#FF9EB8", 0, 'fill-opacity="0.8"')
    b += line("M262 360 Q272 368 284 362", INK, 5)
    b += '  <g fill="#FFFFFF">\n'
    b += star(440, 250, 30, "#FFFFFF", 5) + star(500, 320, 20, "#FFFFFF", 4) + star(420, 360, 16, "#FFFFFF", 4)
    b += '  </g>\n'
    b += line("M360 230 L392 230 L360 262 L392 262", "#FFFFFF", 8)
    b += shine(90, 176, 200, 18)
    write("ui_cafe/closed_sign", 2.2, 1.7, "The closed sign: a pink board with a sleeping moon, hanging from a nail.", b)


def panel_sprites():
    # Nine-slice panels: the border (frame, corner radius, depth edge) lies within the insets
    # reported with each; the middle stretches.
    # start panel: 9.0 x 6.0 (900 x 600 px), a wood-framed cream board; insets 110 px all round
    w, h = 9.0 * S, 6.0 * S
    b = rect(12, 30, w - 24, h - 42, 260, "#A8653F")
    b += rect(12, 12, w - 24, h - 42, 260, "#E9A86A", 9)
    b += rect(90, 90, w - 180, h - 198, 190, "#FFF7E8", 8)
    b += rect(300, 34, w - 600, 30, 15, "#FFFFFF", 0, 'fill-opacity="0.45"')
    write("ui_cafe/start_panel", 9.0, 6.0, "The start panel: a wood-framed cream board (nine-slice, insets 110 px).", b)
    # results panel: 10.0 x 7.0 (1000 x 700 px), a cream card with a pink rim; insets 110 px
    w, h = 10.0 * S, 7.0 * S
    b = rect(12, 36, w - 24, h - 48, 260, "#E87595")
    b += rect(12, 12, w - 24, h - 48, 260, "#FFC2D4", 9)
    b += rect(80, 80, w - 160, h - 184, 200, "#FFF7E8", 8)
    b += rect(110, 100, w - 220, h - 224, 180, "none", 0, 'stroke="#FFD9E3" stroke-width="10" stroke-dasharray="36 24"')
    b += rect(300, 32, w - 600, 30, 15, "#FFFFFF", 0, 'fill-opacity="0.45"')
    write("ui_cafe/results_panel", 10.0, 7.0, "The results panel: a cream card with a pink rim (nine-slice, insets 110 px).", b)
    # a row plate for one number on the results panel: 6.0 x 1.2 (nine-slice, insets 60 px)
    w, h = 6.0 * S, 1.2 * S
    b = rect(10, 20, w - 20, h - 30, 150, "#F2D3B8") + rect(10, 10, w - 20, h - 30, 150, "#FFFFFF", 7)
    write("ui_cafe/results_row", 6.0, 1.2, "A white pill for one line of the results (nine-slice, insets 60 px).", b)


def badge_sprites():
    # win: 3.4 x 2.4, a smiling sun with three stars in an arc
    b = ""
    for i in range(12):
        a = i * math.pi / 6
        x, y = 510 + 250 * math.cos(a), 440 + 250 * math.sin(a)
        b += (f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="40" ry="22" fill="#FFB703" {ol(6)} '
              f'transform="rotate({i * 30} {x:.0f} {y:.0f})"/>\n')
    b += circ(510, 440, 200, "#FFE066")
    b += face(510, 420, 1.6, "happy")
    b += star(160, 250, 110, "#FFE066", 7) + star(860, 250, 110, "#FFE066", 7) + star(510, 110, 100, "#FFE066", 7)
    b += ell(440, 330, 50, 22, "#FFFFFF", 0, 'fill-opacity="0.45" transform="rotate(-30 440 330)"')
    write("ui_cafe/badge_win", 3.4, 2.4, "A won day: a smiling sun and three stars.", b)
    # lose: 2.6 x 2.2, a gentle sad little cloud
    b = path("M180 560 Q70 560 80 460 Q40 380 120 330 Q120 220 240 220 Q300 130 420 170 Q540 140 590 250 "
             "Q710 270 690 390 Q740 480 650 550 Q620 590 560 570 L180 560 Z", "#DDF3FF", 7)
    b += face(390, 390, 1.5, "sad")
    b += path("M560 470 Q548 500 560 512 Q572 500 560 470 Z", "#6FD3FF", 4)
    write("ui_cafe/badge_lose", 2.6, 2.2, "A lost day: a gentle, sad little cloud.", b)
    write("ui_cafe/star", 1.0, 1.0, "A fat lemon star.", star(150, 160, 130, "#FFE066", 8) +
          ell(110, 110, 24, 12, "#FFFFFF", 0, 'fill-opacity="0.6" transform="rotate(-30 110 110)"'))


def icon_sprites():
    # 1.0 x 1.0 icons for the panels' numbers
    # day: a calendar page with a sun
    b = rect(40, 60, 220, 210, 34, "#FFFFFF")
    b += path("M40 94 Q40 60 74 60 L226 60 Q260 60 260 94 L260 120 L40 120 Z", "#FF8FAB", 6)
    b += circ(100, 56, 14, "#C98450", 5) + circ(200, 56, 14, "#C98450", 5)
    b += circ(150, 196, 44, "#FFE066", 0, 'stroke="#FFB703" stroke-width="8"')
    write("ui_cafe/icon_day", 1.0, 1.0, "Icon of the day: a calendar page with a sun.", b)
    # target: a flag over a coin
    b = coin(150, 190, 82)
    b += line("M78 40 L78 260", INK, 14) + line("M78 40 L78 260", "#C98450", 6)
    b += path("M82 40 L200 62 L82 110 Z", "#FF4D6D")
    write("ui_cafe/icon_target", 1.0, 1.0, "Icon of the day's target: a red flag over a coin.", b)
    # earnings: a stack of coins with a sparkle
    b = ""
    for i, y in enumerate((238, 206, 174, 142)):
        b += ell(130, y + 14, 80, 26, "#E0A020", 6) + ell(130, y, 80, 26, "#FFE066", 6)
    b += coin(218, 208, 52)
    b += star(230, 70, 34, "#FFFFFF", 5)
    write("ui_cafe/icon_earned", 1.0, 1.0, "Icon of today's earnings: a stack of coins.", b)
    # bank: a pink piggy bank
    b = ell(150, 170, 110, 84, "#FFC2D4")
    b += rect(90, 228, 34, 50, 14, "#FF8FAB", 5) + rect(180, 228, 34, 50, 14, "#FF8FAB", 5)
    b += ell(150, 170, 110, 84, "#FFC2D4")
    b += path("M88 98 L98 60 L126 92 Z", "#FF8FAB", 5)
    b += ell(250, 176, 28, 32, "#FF8FAB", 6)
    b += circ(242, 172, 6, EYE, 0) + circ(258, 180, 6, EYE, 0)
    b += circ(200, 142, 10, EYE, 0) + circ(203, 138, 4, "#FFFFFF", 0)
    b += rect(120, 94, 60, 14, 7, INK, 0)
    b += line("M40 170 Q20 150 34 134", INK, 6)
    b += coin(150, 50, 32, 5)
    write("ui_cafe/icon_bank", 1.0, 1.0, "Icon of the bank: a pink piggy bank with a coin going in.", b)
    # total: a treasure chest full of coins
    b = coin(100, 110, 38, 5) + coin(170, 96, 40, 5) + coin(220, 120, 34, 5)
    b += rect(40, 130, 220, 140, 26, "#C98450")
    b += rect(40, 130, 220, 40, 18, "#A8653F")
    b += rect(130, 150, 40, 50, 10, "#FFE066", 5)
    b += line("M80 174 L80 266 M220 174 L220 266", "#A8653F", 8)
    write("ui_cafe/icon_total", 1.0, 1.0, "Icon of the all-time total: a treasure chest full of coins.", b)


def pause_sprite():
    # 1.0 x 1.0: the pause sign a child knows from every player, two fat rounded bars
    b = rect(62, 50, 64, 200, 30, "#FFFFFF", 9) + rect(174, 50, 64, 200, 30, "#FFFFFF", 9)
    write("ui_cafe/icon_pause", 1.0, 1.0, "The pause button's sign: two rounded white bars.", b)
    # 1.0 x 1.0: play on, a fat rounded white triangle
    b = path("M92 58 Q92 34 114 46 L238 130 Q258 150 238 170 L114 254 Q92 266 92 242 Z", "#FFFFFF", 9)
    write("ui_cafe/icon_play", 1.0, 1.0, "The play-on button's sign: a rounded white triangle.", b)


def prompt_sprite():
    # 2.6 x 2.2: a hand pointing down at coins on a table corner
    b = path("M60 520 Q60 480 100 480 L740 480 Q780 480 780 520 L780 560 L60 560 Z", "#E9A86A")
    b += rect(60, 540, 720, 60, 20, "#C98450")
    b += rect(100, 600, 40, 50, 10, "#C98450") + rect(700, 600, 40, 50, 10, "#C98450")
    b += coin(330, 440, 56) + coin(460, 446, 56) + coin(394, 376, 58)
    for (x, y) in ((250, 330), (540, 320)):
        b += line(f"M{x - 16} {y} L{x + 16} {y} M{x} {y - 16} L{x} {y + 16}", "#FFB703", 8)
    # the hand, seen from the back: a round fist with the index finger pointing down, a sky cuff
    skin = "#FFE3C8"
    b += rect(396, 120, 52, 196, 26, skin, 7)                         # index finger
    b += ell(422, 298, 16, 10, "#FFFFFF", 0, 'fill-opacity="0.6"')    # its nail
    b += rect(330, 60, 190, 150, 66, skin, 7)                         # the fist
    b += ell(336, 150, 40, 54, skin, 7, 'transform="rotate(25 336 150)"')  # thumb
    b += line("M446 120 Q470 134 500 122 M446 158 Q470 172 498 160", INK, 5)  # curled fingers
    b += rect(344, 70, 90, 26, 13, "#FFFFFF", 0, 'fill-opacity="0.45"')
    b += rect(320, 14, 210, 62, 28, "#6FD3FF", 6)
    b += rect(340, 24, 100, 16, 8, "#FFFFFF", 0, 'fill-opacity="0.5"')
    write("ui_cafe/collect_prompt", 2.6, 2.2, "The collect-all-money prompt: a hand pointing at coins on a table.", b)


# ---------------------------------------------------------------------------------------------
# The places of the map. The meadow is the room above; the cafe that moves on to the seaside,
# the snowy mountains and the castle town gets its own wallpaper, floor and view, and a few
# things of the place: a garland under the ceiling, a piece for the left wall (above the
# waiting line's heads) and one for the free left end of the bar counter.

def place_wall(rel, note, c, paper, panels):
    """24 x 4.6, as the meadow's wall: paper, a cornice, a wainscot under a rail and a base.
    paper(w, h) and panels(w, top) draw the place's own pattern on them."""
    w, h = 24.0 * S, 4.6 * S
    top = round(h - 440)
    b = f'  <rect x="0" y="0" width="{w}" height="{h}" fill="{c["paper"]}"/>\n' + paper(w, top)
    b += f'  <rect x="-10" y="0" width="{w + 20}" height="54" fill="{c["cornice"]}" stroke="{INK}" stroke-width="6"/>\n'
    b += f'  <rect x="-10" y="54" width="{w + 20}" height="14" fill="{c["cornice_shade"]}"/>\n'
    b += f'  <rect x="-10" y="{top}" width="{w + 20}" height="450" fill="{c["wainscot"]}" stroke="{INK}" stroke-width="6"/>\n'
    b += panels(w, top)
    b += f'  <rect x="-10" y="{top - 34}" width="{w + 20}" height="44" rx="20" fill="{c["rail"]}" stroke="{INK}" stroke-width="6"/>\n'
    b += f'  <rect x="0" y="{top - 26}" width="{w}" height="10" fill="{c["rail_light"]}"/>\n'
    b += f'  <rect x="-10" y="{h - 44}" width="{w + 20}" height="50" fill="{c["base"]}" stroke="{INK}" stroke-width="6"/>\n'
    write(rel, 24.0, 4.6, note, b)


def garland(rel, note, item):
    """8.0 x 0.6, a string that sags a little between two nails near its top edge, with the
    place's things hung on it: item(i, x, y) draws the i-th of them at (x, y) on the string,
    about 130 tall, and is shown at 0.8 of that."""
    w = 8.0 * S
    b = circ(40, 24, 16, "#C98450", 5) + circ(w - 40, 24, 16, "#C98450", 5)
    b += line(f"M40 24 Q{w / 2} 84 {w - 40} 24", INK, 5)
    n = 11
    for i in range(n):
        t = (i + 0.5) / n
        x = round((1 - t) ** 2 * 40 + 2 * t * (1 - t) * (w / 2) + t * t * (w - 40))
        y = round((1 - t) ** 2 * 24 + 2 * t * (1 - t) * 84 + t * t * 24)
        b += f'  <g transform="translate({x} {y}) scale(0.8) translate({-x} {-y})">\n{item(i, x, y)}  </g>\n'
    write(rel, 8.0, 0.6, note, b)


def pennant(x, y, fill, mark=""):
    b = path(f"M{x - 46} {y - 4} L{x + 46} {y - 4} L{x + 8} {y + 118} Q{x} {y + 132} {x - 8} {y + 118} Z", fill)
    return b + mark + line(f"M{x - 30} {y + 10} L{x - 8} {y + 70}", "#FFFFFF", 8, 'stroke-opacity="0.45"')


def flower(cx, cy, r, petal, middle="#FFE066", n=6, sw=5):
    b = ""
    for i in range(n):
        a = 2 * math.pi * i / n
        b += circ(round(cx + r * 0.62 * math.cos(a)), round(cy + r * 0.62 * math.sin(a)), round(r * 0.45), petal, sw)
    return b + circ(cx, cy, round(r * 0.42), middle, sw)


def snowflake(cx, cy, r, color="#FFFFFF"):
    d = ""
    for i in range(3):
        a = math.pi / 3 * i + math.pi / 6
        dx, dy = r * math.cos(a), r * math.sin(a)
        d += f"M{cx - dx:.0f} {cy - dy:.0f} L{cx + dx:.0f} {cy + dy:.0f} "
    return line(d, INK, 20) + line(d, color, 9) + circ(cx, cy, round(r * 0.3), color, 5)


def place_sprites():
    meadow_places()
    seaside_places()
    mountain_places()
    castle_places()


def meadow_places():
    d = "cafe/places/meadow/"

    def daisy(i, x, y):
        if i % 2:
            return (ell(x - 26, y + 22, 22, 38, "#5BC98F", 5, f'transform="rotate(-30 {x - 26} {y + 22})"') +
                    ell(x + 26, y + 22, 22, 38, "#7ED9B6", 5, f'transform="rotate(30 {x + 26} {y + 22})"'))
        return flower(x, y + 40, 64, "#FFFFFF" if i % 4 == 0 else "#FFC2D4")
    garland(d + "garland", "A garland of daisies and leaves, hung under the meadow cafe's ceiling.", daisy)

    # A birdhouse on its post, a bluebird on the perch: 1.3 x 1.4.
    b = rect(170, 300, 50, 120, 14, "#A8653F", 5)
    b += rect(72, 110, 246, 220, 40, "#BDEBD9")
    b += rect(72, 280, 246, 50, 24, "#9ADBC3", 0) + rect(72, 110, 246, 220, 40, "none")
    b += path("M40 130 L195 20 L350 130 Q358 146 340 150 L50 150 Q32 146 40 130 Z", "#FF8FAB")
    b += shine(100, 60, 110, 18)
    b += circ(195, 210, 48, "#8F6D5B") + circ(180, 196, 12, "#FFFFFF", 0, 'fill-opacity="0.4"')
    b += line("M195 272 L300 272", INK, 14) + line("M195 272 L300 272", "#E9A86A", 6)
    # the bird
    b += path("M262 250 Q236 238 246 216 L270 226 Z", "#4FB8E6", 5)
    b += ell(290, 224, 46, 40, "#6FD3FF") + circ(318, 196, 30, "#6FD3FF")
    b += path("M344 192 L370 202 L344 210 Z", "#FFC46B", 4)
    b += ell(324, 190, 7, 9, EYE, 0) + circ(327, 186, 3, "#FFFFFF", 0)
    b += ell(310, 210, 9, 6, "#FF9EB8", 0, 'fill-opacity="0.8"')
    write(d + "wall_piece", 1.3, 1.4, "A mint birdhouse with a bluebird on its perch, for the meadow cafe's wall.", b)

    # Sunflowers in a caramel pot on the bar: 1.1 x 1.2.
    b = line("M165 300 Q150 200 95 130 M165 300 Q170 180 230 100 M165 300 L165 170", "#2EB67D", 10)
    b += ell(120, 230, 24, 44, "#5BC98F", 5, 'transform="rotate(-40 120 230)"')
    b += ell(210, 220, 24, 44, "#5BC98F", 5, 'transform="rotate(40 210 220)"')
    for x, y, r in ((95, 120, 62), (232, 96, 66), (165, 166, 56)):
        b += flower(x, y, r, "#FFE066", "#C98450", 10, 5)
        b += circ(x - 8, y - 8, round(r * 0.12), "#FFFFFF", 0, 'fill-opacity="0.45"')
    b += path("M80 270 L250 270 L232 352 Q230 360 220 360 L110 360 Q100 360 98 352 Z", "#E9A86A")
    b += rect(68, 254, 194, 40, 20, "#C98450")
    b += heart(165, 320, 44, "#FFC2D4", 4)
    write(d + "counter_piece", 1.1, 1.2, "Sunflowers in a caramel pot, for the bar of the meadow cafe.", b)


def seaside_places():
    d = "cafe/places/seaside/"

    def paper(w, top):
        b = '  <g fill="#DDF3FF">\n'
        for x in range(60, int(w), 240):
            b += f'    <rect x="{x}" y="60" width="120" height="{top - 60}"/>\n'
        b += '  </g>\n'
        for i, x in enumerate(range(240, int(w), 240)):
            y = 220 + (i % 3) * 240
            b += line(f"M{x - 30} {y} q15 -16 30 0 t30 0", "#9EDCFF", 8)
        return b

    def panels(w, top):
        b = f'  <g stroke="#9EDCFF" stroke-width="8" stroke-linecap="round">\n'
        for x in range(90, int(w), 150):
            b += f'    <line x1="{x}" y1="{top + 30}" x2="{x}" y2="{top + 390}"/>\n'
        b += '  </g>\n'
        return b + f'  <rect x="0" y="{top + 20}" width="{w}" height="14" fill="#FFFFFF" fill-opacity="0.5"/>\n'

    place_wall(d + "wall", "The seaside cafe's wall: sky-blue stripes with little waves over beach-hut boards.",
               {"paper": "#FFFAF0", "cornice": "#BDEBD9", "cornice_shade": "#8FD6BC", "wainscot": "#DDF3FF",
                "rail": "#6FD3FF", "rail_light": "#B5E8FF", "base": "#4FB8E6"}, paper, panels)
    plank_floor(d + "floor", "Pale driftwood planks for the seaside cafe.",
                {"base": "#F6DDB3", "back": "#D9B27C", "light": "#FFF0D6", "seam": "#DDB887", "knot": "#FBE7C6"})

    view = circ(600, 170, 60, "#FFE066", 0, 'stroke="#FFB703" stroke-width="8"')
    view += ('  <g fill="#FFFFFF">\n    <circle cx="200" cy="170" r="36"/><circle cx="244" cy="150" r="46"/>'
             '<circle cx="290" cy="174" r="32"/><rect x="170" y="170" width="150" height="36" rx="18"/>\n  </g>\n')
    view += line("M470 240 q16 -18 32 0 q16 -18 32 0 M330 260 q12 -14 24 0 q12 -14 24 0", INK, 5)
    view += rect(70, 380, 700, 130, 0, "#6FD3FF", 0)
    view += line("M120 420 q20 -14 40 0 M300 450 q20 -14 40 0 M560 420 q20 -14 40 0 M650 470 q20 -14 40 0", "#FFFFFF", 7)
    # a little sailing boat
    view += path("M150 400 L290 400 L270 436 Q266 444 256 444 L184 444 Q174 444 170 436 Z", "#FF8FAB", 5)
    view += path("M222 392 L222 250 Q282 310 292 384 Z", "#FFFFFF", 5)
    view += path("M212 384 L212 290 Q176 340 166 384 Z", "#FFE066", 5)
    view += path("M70 500 Q250 470 420 494 Q600 470 770 496 L770 570 L70 570 Z", "#FFE3B8", 0)
    view += circ(660, 536, 14, "#FFC2D4", 4) + circ(520, 546, 10, "#FFFFFF", 4)
    window_sprite(d + "window", "The seaside cafe's window: the sea, a sailing boat, gulls, a sandy beach.", view, ring=True)

    def flag(i, x, y):
        if i % 3 == 1:
            return star(x, y + 56, 50, "#FF8FAB", 5, 0.55) + circ(x, y + 56, 8, "#FFFFFF", 0, 'fill-opacity="0.6"')
        return pennant(x, y, "#6FD3FF" if i % 3 == 0 else "#FFFFFF",
                       line(f"M{x - 24} {y + 30} q12 -12 24 0 t24 0", "#FFFFFF" if i % 3 == 0 else "#6FD3FF", 7))
    garland(d + "garland", "A garland of sea-blue pennants and pink starfish for the seaside cafe.", flag)

    # A life ring with its rope: 1.4 x 1.4 (the hole shows the wall).
    cx = cy = 210
    R, r = 170, 84
    ring = (f"M{cx - R} {cy} A{R} {R} 0 1 0 {cx + R} {cy} A{R} {R} 0 1 0 {cx - R} {cy} Z "
            f"M{cx - r} {cy} A{r} {r} 0 1 1 {cx + r} {cy} A{r} {r} 0 1 1 {cx - r} {cy} Z")
    b = path(ring, "#FFFFFF", 6, 'fill-rule="evenodd"')
    for k in range(4):
        a0, a1 = math.pi / 2 * k + math.pi / 8, math.pi / 2 * k + math.pi / 8 + math.pi / 4
        pts = (f"M{cx + R * math.cos(a0):.0f} {cy + R * math.sin(a0):.0f} "
               f"A{R} {R} 0 0 1 {cx + R * math.cos(a1):.0f} {cy + R * math.sin(a1):.0f} "
               f"L{cx + r * math.cos(a1):.0f} {cy + r * math.sin(a1):.0f} "
               f"A{r} {r} 0 0 0 {cx + r * math.cos(a0):.0f} {cy + r * math.sin(a0):.0f} Z")
        b += path(pts, "#FF8FAB", 5)
    b += path(ring, "none", 6, 'fill-rule="evenodd"')
    b += line(f"M{cx - 120} {cy - 120} Q{cx} {cy - 200} {cx + 120} {cy - 120} M{cx + 120} {cy + 120} "
              f"Q{cx} {cy + 200} {cx - 120} {cy + 120}", "#E9A86A", 10)
    b += f'  <path d="M{cx - 140} {cy - 50} A150 150 0 0 1 {cx - 40} {cy - 140}" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-opacity="0.5" stroke-linecap="round"/>\n'
    write(d + "wall_piece", 1.4, 1.4, "A pink and white life ring for the seaside cafe's wall.", b)

    # A lemon sand pail with a spade and a starfish, on the bar: 1.1 x 1.2.
    b = line("M240 60 L200 250", INK, 18) + line("M240 60 L200 250", "#C98450", 9)
    b += path("M186 236 L226 244 L216 300 Q200 320 184 296 Z", "#6FD3FF", 5)
    b += path("M90 160 Q165 40 240 160", "none", 0, f'stroke="{INK}" stroke-width="16" stroke-linecap="round"')
    b += path("M90 160 Q165 40 240 160", "none", 0, 'stroke="#FF8FAB" stroke-width="7" stroke-linecap="round"')
    b += path("M70 160 L260 160 L236 340 Q234 352 222 352 L108 352 Q96 352 94 340 Z", "#FFE066")
    b += rect(58, 146, 214, 36, 18, "#FFC46B")
    b += rect(92, 196, 22, 110, 11, "#FFFFFF", 0, 'fill-opacity="0.45"')
    b += heart(165, 262, 54, "#FF8FAB", 4)
    b += star(262, 316, 50, "#FF8FAB", 5, 0.55) + circ(262, 316, 8, "#FFFFFF", 0, 'fill-opacity="0.6"')
    write(d + "counter_piece", 1.1, 1.2, "A lemon sand pail with a spade and a pink starfish, for the seaside cafe's bar.", b)


def mountain_places():
    d = "cafe/places/mountain/"

    def paper(w, top):
        b = ""
        for row, y in enumerate(range(190, top - 60, 230)):
            for i, x in enumerate(range(120 + (row % 2) * 120, int(w), 240)):
                if (i + row) % 2:
                    b += heart(x, y, 50, "#FFC2D4", 0)
                else:
                    b += star(x, y, 30, "#BDEBD9", 0, 0.45)
        return b

    def panels(w, top):
        b = ""
        for k in range(3):
            y = top + 20 + k * 130
            b += rect(-20, y, w + 40, 120, 60, "#D99560", 5)
            b += rect(0, y + 20, w, 12, 6, "#E9B07A", 0)
        b += '  <g fill="#A8653F">\n'
        for k in range(3):
            for x in range(300 + k * 170, int(w), 900):
                b += f'    <rect x="{x}" y="{top + 70 + k * 130}" width="120" height="8" rx="4"/>\n'
        return b + '  </g>\n'

    place_wall(d + "wall", "The mountain cafe's wall: cosy paper with hearts and snow stars over a log wainscot.",
               {"paper": "#FFF3DE", "cornice": "#C98450", "cornice_shade": "#A8653F", "wainscot": "#C98450",
                "rail": "#A8653F", "rail_light": "#C98450", "base": "#8A5234"}, paper, panels)
    plank_floor(d + "floor", "Dark warm chalet planks for the mountain cafe.",
                {"base": "#C98450", "back": "#8A5234", "light": "#DDA06A", "seam": "#A8653F", "knot": "#D4955E"})

    view = path("M70 420 L210 190 Q226 166 242 190 L330 320 L440 150 Q456 126 472 150 L640 400 L700 330 "
                "Q716 310 732 330 L770 380 L770 570 L70 570 Z", "#CFE6FA", 5)
    view += path("M175 248 L210 190 Q226 166 242 190 L276 240 L250 226 L226 250 L200 230 Z", "#FFFFFF", 5)
    view += path("M400 210 L440 150 Q456 126 472 150 L514 212 L486 196 L458 222 L430 200 Z", "#FFFFFF", 5)
    view += path("M70 480 Q250 440 420 470 Q600 440 770 470 L770 570 L70 570 Z", "#FFFFFF", 5)
    for x, y, k in ((150, 470, 1.0), (600, 462, 1.2), (690, 480, 0.9)):
        t = ""
        for j, (hw, yy) in enumerate(((60, 0), (48, -46), (34, -88))):
            hw, yy = hw * k, yy * k
            t += path(f"M{x - hw:.0f} {y + yy:.0f} L{x:.0f} {y + yy - 70 * k:.0f} L{x + hw:.0f} {y + yy:.0f} Z", "#5BC98F", 5)
        view += rect(x - 10 * k, y - 4, 20 * k, 30 * k, 6, "#A8653F", 4) + t
        view += ell(x, y - 150 * k, 14 * k, 8 * k, "#FFFFFF", 0)
    view += '  <g fill="#FFFFFF">\n'
    for x, y in ((110, 120), (300, 110), (360, 230), (560, 110), (700, 200), (250, 350), (540, 300), (730, 120)):
        view += f'    <circle cx="{x}" cy="{y}" r="12"/>\n'
    view += '  </g>\n'
    window_sprite(d + "window", "The mountain cafe's window: snowy peaks, pine trees in the snow, falling flakes.",
                  view, "#B5E4FF", ring=True)

    def item(i, x, y):
        if i % 2:
            c = "#FF8FAB" if i % 4 == 1 else "#7ED9B6"
            return (path(f"M{x - 34} {y + 20} L{x + 30} {y + 20} L{x + 34} {y + 96} Q{x + 34} {y + 130} {x} {y + 130} "
                         f"Q{x - 40} {y + 130} {x - 40} {y + 96} Z", c) +
                    ell(x + 40, y + 80, 18, 26, c, 5, f'transform="rotate(30 {x + 40} {y + 80})"') +
                    rect(x - 40, y + 10, 76, 30, 14, "#FFFFFF"))
        return snowflake(x, y + 60, 54)
    garland(d + "garland", "A garland of snowflakes and knitted mittens for the mountain cafe.", item)

    # Two skis crossed on the wall, with their poles: 1.4 x 1.6.
    b = ""
    for sx, c in ((-1, "#FF8FAB"), (1, "#7ED9B6")):
        rot = 22 * sx
        b += (f'  <g transform="rotate({rot} 210 250)">\n' +
              line("M210 70 L210 440", INK, 18) + line("M210 70 L210 440", "#C98450", 8) +
              circ(210, 456, 18, "#FFE066", 5) +
              '  </g>\n')
    for sx, c in ((-1, "#FF8FAB"), (1, "#6FD3FF")):
        rot = -14 * sx
        b += (f'  <g transform="rotate({rot} 210 250)">\n' +
              path("M176 40 Q210 -6 244 40 L244 450 Q244 470 224 470 L196 470 Q176 470 176 450 Z", c) +
              rect(186, 240, 48, 60, 12, "#FFE066", 4) +
              rect(188, 60, 12, 160, 6, "#FFFFFF", 0, 'fill-opacity="0.45"') +
              '  </g>\n')
    write(d + "wall_piece", 1.4, 1.6, "A pink and a blue ski crossed over their poles, for the mountain cafe's wall.", b)

    # A snow globe with a little snowman and a pine: 1.1 x 1.2.
    b = ell(165, 330, 130, 30, "#A8653F")
    b += path("M50 300 L280 300 L262 342 Q258 350 248 350 L82 350 Q72 350 68 342 Z", "#C98450")
    b += star(165, 326, 16, "#FFE066", 3)
    b += circ(165, 172, 132, "#DDF3FF", 6)
    b += path("M48 230 Q165 200 282 230 Q276 270 250 296 L80 296 Q54 270 48 230 Z", "#FFFFFF", 0)
    b += path("M220 250 L250 190 L280 250 Z M228 220 L250 160 L272 220 Z", "#5BC98F", 4)
    b += circ(132, 236, 38, "#FFFFFF", 5) + circ(132, 176, 28, "#FFFFFF", 5)
    b += ell(122, 172, 5, 7, EYE, 0) + ell(142, 172, 5, 7, EYE, 0)
    b += path("M132 182 L156 186 L132 190 Z", "#FFC46B", 3)
    b += rect(106, 198, 52, 14, 7, "#FF8FAB", 3)
    b += path("M108 150 L156 150 L150 124 L114 124 Z", "#6FD3FF", 4)
    b += '  <g fill="#FFFFFF" stroke="#B5E4FF" stroke-width="3">\n'
    for x, y in ((90, 110), (200, 90), (240, 150), (80, 180), (170, 120), (210, 220)):
        b += f'    <circle cx="{x}" cy="{y}" r="9"/>\n'
    b += '  </g>\n'
    b += ell(110, 100, 40, 22, "#FFFFFF", 0, 'fill-opacity="0.6" transform="rotate(-35 110 100)"')
    b += circ(165, 172, 132, "none", 6)
    write(d + "counter_piece", 1.1, 1.2, "A snow globe with a little snowman and a pine tree, for the mountain cafe's bar.", b)


def castle_places():
    d = "cafe/places/castle/"

    def paper(w, top):
        b = '  <g fill="#FFE9BE" stroke="#F2D3A0" stroke-width="6">\n'
        for row, y in enumerate(range(90, top - 40, 170)):
            for x in range(-150 + (row % 2) * 180, int(w), 360):
                b += f'    <rect x="{x}" y="{y}" width="330" height="146" rx="30"/>\n'
        b += '  </g>\n'
        return b

    def panels(w, top):
        b = ""
        for x in range(40, int(w) - 100, 300):
            b += rect(x, top + 70, 240, 290, 26, "#FF8FAB", 0, 'stroke="#E87595" stroke-width="6"')
            b += path(f"M{x + 120} {top + 170} L{x + 150} {top + 215} L{x + 120} {top + 260} L{x + 90} {top + 215} Z", "#FFE066", 4)
        return b

    place_wall(d + "wall", "The castle-town cafe's wall: warm stone blocks over rose velvet panels and a golden rail.",
               {"paper": "#FFF3DE", "cornice": "#FF8FAB", "cornice_shade": "#E87595", "wainscot": "#FFC2D4",
                "rail": "#FFE066", "rail_light": "#FFF3B0", "base": "#E87595"}, paper, panels)

    # The floor: a checkerboard of cream and soft pink tiles, growing toward the front as the
    # planks do.
    w, h = 24.0 * S, 6.6 * S
    b = f'  <rect x="0" y="0" width="{w}" height="{h}" fill="#FFEBCF"/>\n'
    b += f'  <rect x="0" y="0" width="{w}" height="40" fill="#E3A68A"/>\n'
    b += '  <g fill="#FFD3DE">\n'
    y = 40
    for i, rh in enumerate([150, 170, 195, 225, 260, 300, 345, 395]):
        tile = 300 + i * 40
        x, k = 0, i
        while x < w:
            if k % 2:
                b += f'    <rect x="{x}" y="{y}" width="{tile}" height="{rh}"/>\n'
            x += tile
            k += 1
        y += rh
    b += '  </g>\n'
    y = 40
    for rh in [150, 170, 195, 225, 260, 300, 345, 395]:
        b += f'  <rect x="0" y="{y}" width="{w}" height="8" fill="#F2C9B0"/>\n'
        y += rh
    write(d + "floor", 24.0, 6.6, "A checkerboard of cream and soft pink tiles for the castle-town cafe.", b)

    view = circ(660, 150, 50, "#FFE066", 0, 'stroke="#FFB703" stroke-width="8"')
    view += path("M70 470 Q250 430 420 460 Q600 430 770 456 L770 570 L70 570 Z", "#7ED9B6", 0)
    # the castle
    view += rect(140, 300, 260, 190, 8, "#FFF3DE", 5)
    for x in (150, 210, 270, 330):
        view += rect(x, 276, 40, 34, 6, "#FFF3DE", 5)
    for x in (100, 360):
        view += rect(x, 230, 80, 260, 10, "#FFE9BE", 5)
        view += path(f"M{x - 14} 236 L{x + 40} 140 L{x + 94} 236 Z", "#FF8FAB", 5)
        view += line(f"M{x + 40} 140 L{x + 40} 100", INK, 5) + path(f"M{x + 40} 100 L{x + 80} 112 L{x + 40} 124 Z", "#FFE066", 4)
        view += rect(x + 26, 290, 28, 44, 14, "#8F6D5B", 0)
    view += path("M236 490 L236 420 Q270 386 304 420 L304 490 Z", "#C98450", 5)
    # town roofs at the right
    for x, c in ((470, "#FFE066"), (580, "#BDEBD9"), (680, "#FFC2D4")):
        view += rect(x, 400, 90, 90, 8, c, 5) + path(f"M{x - 12} 404 L{x + 45} 340 L{x + 102} 404 Z", "#E87595", 5)
        view += rect(x + 30, 426, 30, 30, 6, "#DDF3FF", 4)
    view += ('  <g fill="#FFFFFF">\n    <circle cx="470" cy="170" r="30"/><circle cx="506" cy="152" r="38"/>'
             '<circle cx="544" cy="172" r="28"/><rect x="446" y="170" width="120" height="30" rx="15"/>\n  </g>\n')
    window_sprite(d + "window", "The castle-town cafe's window: a castle with pink towers and the town's roofs.", view, ring=True)

    colours = ["#FF8FAB", "#FFE066", "#6FD3FF", "#BDEBD9"]

    def flag(i, x, y):
        c = colours[i % 4]
        mark = circ(x, y + 38, 16, "#FFFFFF", 4) if c != "#FFE066" else crown(x, y + 40, 0.28)
        return pennant(x, y, c, mark)
    garland(d + "garland", "A garland of royal pennants with crowns for the castle-town cafe.", flag)

    # A knight's shield with a crown: 1.3 x 1.5.
    b = path("M40 60 Q195 -10 350 60 L350 230 Q350 360 195 430 Q40 360 40 230 Z", "#FFE066")
    b += path("M80 90 Q195 40 310 90 L310 230 Q310 330 195 386 Q80 330 80 230 Z", "#6FD3FF", 5)
    b += path("M195 60 L195 400 M84 200 L306 200", "none", 0, 'stroke="#FFFFFF" stroke-width="26" stroke-opacity="0.6"')
    b += crown(195, 200, 0.8)
    b += path("M60 90 Q100 60 150 56", "none", 0, 'stroke="#FFFFFF" stroke-width="14" stroke-opacity="0.5" stroke-linecap="round"')
    write(d + "wall_piece", 1.3, 1.5, "A blue and golden shield with a crown, for the castle-town cafe's wall.", b)

    # A crown on a pink cushion with tassels: 1.1 x 1.2.
    b = circ(50, 300, 20, "#FFE066", 5) + circ(280, 300, 20, "#FFE066", 5)
    b += path("M40 250 Q165 200 290 250 Q310 300 290 330 Q165 370 40 330 Q20 300 40 250 Z", "#FF8FAB")
    b += path("M70 262 Q165 228 260 262", "none", 0, 'stroke="#FFC2D4" stroke-width="14" stroke-linecap="round"')
    b += crown(165, 170, 1.0)
    write(d + "counter_piece", 1.1, 1.2, "A golden crown on a pink cushion, for the castle-town cafe's bar.", b)


def crown(cx, cy, k):
    """A lemon crown with three points and jewels, centred on (cx, cy); k scales (1: 220 wide)."""
    def p(x, y):
        return f"{cx + x * k:.0f} {cy + y * k:.0f}"
    b = path(f"M{p(-100, 70)} L{p(-110, -50)} L{p(-50, 10)} L{p(0, -80)} L{p(50, 10)} L{p(110, -50)} "
             f"L{p(100, 70)} Q{p(0, 90)} {p(-100, 70)} Z", "#FFE066", max(3, round(6 * k)))
    for x, y in ((-110, -50), (0, -80), (110, -50)):
        b += circ(round(cx + x * k), round(cy + y * k), round(14 * k), "#FFC2D4", max(3, round(5 * k)))
    b += circ(cx, round(cy + 30 * k), round(18 * k), "#FF4D6D", max(3, round(5 * k)))
    b += circ(round(cx - 60 * k), round(cy + 40 * k), round(12 * k), "#6FD3FF", max(2, round(4 * k)))
    b += circ(round(cx + 60 * k), round(cy + 40 * k), round(12 * k), "#7ED9B6", max(2, round(4 * k)))
    return b



if __name__ == "__main__":
    parser = house_style.arguments("Writes the cafe's sprites.")
    parser.add_argument("function", nargs="*", help="only these drawing functions")
    args = parser.parse_args()
    OUT = house_style.art_out(args)
    which = set(args.function)
    for fn in [room, kitchen, table_sprites, tablecloth_sprites, chair_sprites, flower_sprites, lamp_sprites, plant_sprite, picture_sprite, curtain_sprite, carpet_sprite, entertainment_sprites, clock_sprites, money_sprites, food_sprites, ui_sprites, panel_sprites, badge_sprites, icon_sprites, prompt_sprite, pause_sprite]:
        if not which or fn.__name__ in which:
            fn()
    if not which or "place_sprites" in which:
        place_sprites()
    print("\n".join(WRITTEN))
