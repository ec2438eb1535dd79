#!/usr/bin/env python3
"""Writes the catalog's pictures (assets/resources/art/catalog/) as SVG text.

Each picture is written by hand below, in the house style (outline #6B4A3A, light from the
upper left). The locked form of an item is made from its colourful drawing: every colour turns
to one dark plum silhouette, the highlights go, and a small padlock is added. Run by hand after
a change and commit the outputs:  python3 tools/art/catalog_art.py [--out ASSETS]
"""

import os
import re

import house_style
from house_style import CHEEK, EYE, INK

ART = house_style.ART  # read: the cafe's furniture pictures


def svg(w, h, body, comment):
    return house_style.svg(w, h, body, comment, "catalog_art.py")


def face(cx, cy, spread=30, size=1.0, smile=True):
    """Eyes with a highlight up and to the right, pink cheeks and a smile."""
    rx, ry, hr = 9 * size, 11 * size, 3.5 * size
    out = ""
    for sx in (-1, 1):
        x = cx + sx * spread
        out += f'  <ellipse cx="{x}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{EYE}"/>\n'
        out += f'  <circle cx="{x + 3 * size}" cy="{cy - 4 * size}" r="{hr}" fill="#FFFFFF" data-hl="1"/>\n'
        out += (f'  <ellipse cx="{x + sx * 12 * size}" cy="{cy + 22 * size}" rx="{11 * size}" '
                f'ry="{7 * size}" fill="{CHEEK}" fill-opacity="0.8" data-hl="1"/>\n')
    if smile:
        out += (f'  <path d="M{cx - 12 * size} {cy + 24 * size} Q{cx} {cy + 36 * size} '
                f'{cx + 12 * size} {cy + 24 * size}" fill="none" stroke="{INK}" '
                f'stroke-width="{4 * size}" stroke-linecap="round"/>\n')
    return out


# ---- tables and chairs ------------------------------------------------------------------------
# Drawn from the cafe's own furniture pictures, so what a child buys is what the cafe then shows.

def from_cafe(rel, comment):
    """The cafe picture art/cafe/<rel>.svg, centred in a 260 x 260 icon, its outlines thickened
    to the catalog's weight."""
    with open(os.path.join(ART, "cafe", rel + ".svg")) as f:
        text = f.read()
    vw, vh = (float(v) for v in re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', text).groups())
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    inner = re.sub(r"[ \t]*<!--.*?-->\n?", "", inner, flags=re.S)
    scale = min(236 / vw, 236 / vh)
    # The cafe draws 6-unit outlines at a third of its view box; the catalog's are about 5 px.
    weight = 5.0 / (6 * scale)
    inner = re.sub(r'stroke-width="([\d.]+)"',
                   lambda m: f'stroke-width="{float(m.group(1)) * weight:.1f}"', inner)
    tx, ty = (260 - vw * scale) / 2, (260 - vh * scale) / 2
    body = f'  <g transform="translate({tx:.1f} {ty:.1f}) scale({scale:.4f})">\n{inner}  </g>\n'
    return svg(260, 260, body, comment)


# item: what the cafe's picture of it shows
FURNITURE = {
    "table_1": "Table, level 1: the cafe's cream table with mint legs.",
    "table_2": "Table, level 2: the cafe's round table with pink legs.",
    "table_3": "Table, level 3: the cafe's pedestal table, golden rim.",
    "chair_1": "Chair, level 1: the cafe's pink chair with a heart back.",
    "chair_2": "Chair, level 2: the cafe's mint chair, striped cushion.",
    "chair_3": "Chair, level 3: the cafe's lemon armchair.",
}


def furniture(name):
    return lambda: from_cafe("furniture/" + name, FURNITURE[name])


# ---- skates -----------------------------------------------------------------------------------

def skate(boot, dark, sole, wheel, extra, comment):
    return svg(260, 260, f"""  <!-- a roller skate seen from the side, toe to the right -->
  <path d="M62 36 L128 36 Q140 36 140 50 L140 118 Q196 122 220 150 Q232 166 222 178 L52 178 Q40 178 42 164 L50 50 Q52 36 62 36 Z"
        fill="{boot}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M56 62 L136 62" stroke="{dark}" stroke-width="14" stroke-linecap="round"/>
  <path d="M98 80 L128 98 M98 98 L128 80 M98 116 L128 134 M98 134 L128 116" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>
{extra}  <rect x="36" y="172" width="196" height="24" rx="12" fill="{sole}" stroke="{INK}" stroke-width="6"/>
  <circle cx="76" cy="214" r="22" fill="{wheel}" stroke="{INK}" stroke-width="6"/>
  <circle cx="192" cy="214" r="22" fill="{wheel}" stroke="{INK}" stroke-width="6"/>
  <circle cx="76" cy="214" r="7" fill="#FFF3DE" stroke="{INK}" stroke-width="3"/>
  <circle cx="192" cy="214" r="7" fill="#FFF3DE" stroke="{INK}" stroke-width="3"/>
  <path d="M64 46 L64 110" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-opacity="0.45" data-hl="1"/>
""", comment)


def skate_1():
    return skate("#6FD3FF", "#3FA9D6", "#DDF3FF", "#FFE066", "", "Skates, level 1: the basic blue skates.")


def skate_2():
    bolt = (f'  <path d="M178 128 L160 150 L176 150 L164 170 L194 142 L178 142 L188 128 Z" fill="#FFE066" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')
    return skate("#FF4D6D", "#C9344F", "#FFC2D4", "#FFFFFF", bolt, "Skates, level 2: faster red skates with a lightning bolt.")


def skate_3():
    star = (f'  <path d="M180 128 L186 142 L201 143 L189 152 L193 167 L180 159 L167 167 L171 152 L159 143 '
            f'L174 142 Z" fill="#FFE066" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M20 190 L4 190 M24 208 L2 208 M20 226 L6 226" stroke="#BDEBD9" stroke-width="6" '
            f'stroke-linecap="round" data-hl="1"/>\n')
    return skate("#5CCB7A", "#2F9E56", "#BDEBD9", "#FF8FAB", star, "Skates, level 3: the fastest green skates with a star.")


# ---- chefs ------------------------------------------------------------------------------------

def chef_hat(cx, top):
    return (f'  <rect x="{cx - 52}" y="{top + 52}" width="104" height="34" rx="10" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>\n'
            f'  <path d="M{cx - 50} {top + 56} C{cx - 86} {top + 50} {cx - 78} {top + 6} {cx - 44} {top + 14} '
            f'C{cx - 38} {top - 12} {cx + 38} {top - 12} {cx + 44} {top + 14} C{cx + 78} {top + 6} {cx + 86} {top + 50} '
            f'{cx + 50} {top + 56} Z" fill="#FFFFFF" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'  <ellipse cx="{cx - 20}" cy="{top + 20}" rx="16" ry="8" fill="#DDF3FF" data-hl="1"/>\n')


def chef_body(cx=130):
    return (f'  <path d="M{cx - 86} 258 Q{cx - 84} 196 {cx} 192 Q{cx + 84} 196 {cx + 86} 258 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>\n'
            f'  <circle cx="{cx}" cy="222" r="6" fill="#E9A86A" stroke="{INK}" stroke-width="3"/>\n'
            f'  <circle cx="{cx}" cy="244" r="6" fill="#E9A86A" stroke="{INK}" stroke-width="3"/>\n'
            f'  <path d="M{cx - 22} 196 L{cx} 212 L{cx + 22} 196" fill="#FF4D6D" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')


def chef_raccoon():
    body = chef_body() + f"""  <ellipse cx="72" cy="104" rx="24" ry="28" fill="#9A9AA6" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="188" cy="104" rx="24" ry="28" fill="#9A9AA6" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="72" cy="106" rx="11" ry="14" fill="#4E4B58"/>
  <ellipse cx="188" cy="106" rx="11" ry="14" fill="#4E4B58"/>
  <ellipse cx="130" cy="148" rx="72" ry="60" fill="#9A9AA6" stroke="{INK}" stroke-width="6"/>
  <path d="M70 140 Q100 118 122 142 Q130 150 138 142 Q160 118 190 140 Q180 166 150 160 Q130 156 110 160 Q80 166 70 140 Z" fill="#4E4B58"/>
  <ellipse cx="130" cy="178" rx="34" ry="24" fill="#EDEAF2"/>
  <ellipse cx="130" cy="168" rx="11" ry="8" fill="{EYE}"/>
""" + face(130, 144, 30) + chef_hat(130, 24)
    return svg(260, 260, body, "Chef, level 1: the raccoon dad in his white hat.")


def chef_pig():
    body = chef_body() + f"""  <path d="M66 96 L58 128 L90 116 Z" fill="#FFB3C6" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M194 96 L202 128 L170 116 Z" fill="#FFB3C6" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <ellipse cx="130" cy="150" rx="74" ry="60" fill="#FFC2D4" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="130" cy="174" rx="26" ry="18" fill="#FF8FAB" stroke="{INK}" stroke-width="5"/>
  <ellipse cx="121" cy="174" rx="5" ry="7" fill="#C45C7A"/>
  <ellipse cx="139" cy="174" rx="5" ry="7" fill="#C45C7A"/>
""" + face(130, 140, 34, smile=False) + f"""  <path d="M118 198 Q130 206 142 198" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>
""" + chef_hat(130, 24)
    return svg(260, 260, body, "Chef, level 2: the pig dad in his white hat.")


def chef_cat():
    body = chef_body() + f"""  <path d="M64 130 L70 70 L110 104 Z" fill="#FFB870" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M196 130 L190 70 L150 104 Z" fill="#FFB870" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M76 114 L78 88 L96 104 Z M184 114 L182 88 L164 104 Z" fill="#FFC2D4"/>
  <ellipse cx="130" cy="150" rx="72" ry="58" fill="#FFB870" stroke="{INK}" stroke-width="6"/>
  <path d="M112 96 L116 116 M130 94 L130 114 M148 96 L144 116" stroke="#E08A3C" stroke-width="6" stroke-linecap="round"/>
  <ellipse cx="130" cy="176" rx="30" ry="20" fill="#FFF3DE"/>
  <path d="M122 164 L138 164 L130 172 Z" fill="#FF6F91" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>
  <path d="M86 170 L56 164 M86 180 L58 184 M174 170 L204 164 M174 180 L202 184" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>
""" + face(130, 142, 32) + chef_hat(130, 24)
    return svg(260, 260, body, "Chef, level 3: the cat dad in his white hat.")


# ---- entertainment ----------------------------------------------------------------------------

def fun_gramophone():
    return svg(260, 260, f"""  <!-- a wooden music box with a golden horn; notes float up -->
  <rect x="34" y="158" width="150" height="78" rx="14" fill="#C98450" stroke="{INK}" stroke-width="6"/>
  <rect x="46" y="170" width="126" height="10" rx="5" fill="#FFFFFF" fill-opacity="0.35" data-hl="1"/>
  <circle cx="150" cy="206" r="10" fill="#FFE066" stroke="{INK}" stroke-width="4"/>
  <ellipse cx="108" cy="156" rx="60" ry="10" fill="#A8653F" stroke="{INK}" stroke-width="5"/>
  <path d="M104 150 L104 118 Q104 100 122 96 L150 88" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>
  <path d="M104 150 L104 118 Q104 100 122 96 L150 88" fill="none" stroke="#FFD166" stroke-width="6" stroke-linecap="round"/>
  <path d="M146 94 Q170 46 236 22 Q252 60 236 104 Q180 96 146 94 Z" fill="#FFD166" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M170 80 Q196 50 226 36" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-opacity="0.5" stroke-linecap="round" data-hl="1"/>
  <ellipse cx="236" cy="62" rx="12" ry="42" fill="#E0A93A" stroke="{INK}" stroke-width="5" transform="rotate(12 236 62)"/>
  <path d="M40 92 L40 52 L66 44 L66 84" fill="none" stroke="#FF8FAB" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>
  <ellipse cx="32" cy="94" rx="11" ry="8" fill="#FF8FAB"/>
  <ellipse cx="58" cy="86" rx="11" ry="8" fill="#FF8FAB"/>
""", "Entertainment, level 1: a gramophone playing music.")


def fun_aquarium():
    return svg(260, 260, f"""  <!-- a round-cornered aquarium with two fish, weed and bubbles -->
  <rect x="40" y="206" width="180" height="34" rx="10" fill="#C98450" stroke="{INK}" stroke-width="6"/>
  <rect x="24" y="48" width="212" height="164" rx="28" fill="#DDF3FF" stroke="{INK}" stroke-width="6"/>
  <path d="M30 88 Q80 78 130 88 Q180 98 230 88 L230 186 Q230 206 210 206 L50 206 Q30 206 30 186 Z" fill="#6FD3FF"/>
  <path d="M30 190 Q80 176 130 190 Q180 204 230 190 L230 196 Q230 206 216 206 L44 206 Q30 206 30 196 Z" fill="#FFE3B8"/>
  <path d="M64 196 Q54 170 66 150 Q78 130 68 110" fill="none" stroke="#4FAE6E" stroke-width="8" stroke-linecap="round"/>
  <path d="M196 196 Q206 176 196 160" fill="none" stroke="#4FAE6E" stroke-width="8" stroke-linecap="round"/>
  <ellipse cx="126" cy="132" rx="30" ry="20" fill="#FF8A3D" stroke="{INK}" stroke-width="5"/>
  <path d="M96 132 L76 116 L76 148 Z" fill="#FF8A3D" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M118 114 L118 150" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>
  <circle cx="140" cy="126" r="5" fill="{EYE}"/>
  <ellipse cx="182" cy="170" rx="18" ry="12" fill="#FFE066" stroke="{INK}" stroke-width="4"/>
  <path d="M200 170 L214 160 L214 180 Z" fill="#FFE066" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <circle cx="174" cy="166" r="3.5" fill="{EYE}"/>
  <circle cx="150" cy="100" r="6" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>
  <circle cx="160" cy="76" r="8" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>
  <rect x="40" y="60" width="60" height="12" rx="6" fill="#FFFFFF" fill-opacity="0.6" data-hl="1"/>
""", "Entertainment, level 2: an aquarium with fish.")


def fun_parrot():
    return svg(260, 260, f"""  <!-- a round red parrot on a golden perch stand -->
  <ellipse cx="130" cy="244" rx="60" ry="10" fill="#E0A93A" stroke="{INK}" stroke-width="5"/>
  <rect x="122" y="150" width="16" height="94" rx="7" fill="#FFD166" stroke="{INK}" stroke-width="5"/>
  <path d="M168 168 Q188 220 170 238 Q160 214 150 176 Z" fill="#6FD3FF" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <ellipse cx="132" cy="124" rx="50" ry="58" fill="#FF4D6D" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="126" cy="138" rx="30" ry="34" fill="#FFE066"/>
  <path d="M158 104 Q196 126 176 176 Q150 168 152 130 Z" fill="#5CCB7A" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M116 48 Q112 26 126 20 M132 48 Q136 24 152 24" fill="none" stroke="#FF4D6D" stroke-width="8" stroke-linecap="round"/>
  <circle cx="130" cy="76" r="40" fill="#FF4D6D" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="112" cy="74" rx="16" ry="14" fill="#FFFFFF"/>
  <ellipse cx="112" cy="74" rx="7" ry="9" fill="{EYE}"/>
  <circle cx="115" cy="70" r="3" fill="#FFFFFF" data-hl="1"/>
  <path d="M86 84 Q74 86 70 100 Q80 112 94 104 Q98 94 96 86 Z" fill="#FFE066" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M84 156 L176 156" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>
  <path d="M84 156 L176 156" stroke="#C98450" stroke-width="8" stroke-linecap="round"/>
  <path d="M112 150 L110 164 M124 150 L124 164 M140 150 L140 164" stroke="#FF8A3D" stroke-width="6" stroke-linecap="round"/>
  <ellipse cx="116" cy="50" rx="12" ry="6" fill="#FFFFFF" fill-opacity="0.45" data-hl="1"/>
""", "Entertainment, level 3: a parrot on a perch.")


# ---- decorations ------------------------------------------------------------------------------

def deco_tablecloth():
    return svg(260, 260, f"""  <!-- a round table under a pink checked cloth -->
  <rect x="118" y="150" width="24" height="84" rx="9" fill="#C98450" stroke="{INK}" stroke-width="5"/>
  <ellipse cx="130" cy="236" rx="52" ry="10" fill="#A8653F" stroke="{INK}" stroke-width="5"/>
  <path d="M22 96 Q18 150 36 168 Q58 160 76 172 Q102 162 130 174 Q158 162 184 172 Q202 160 224 168 Q242 150 238 96 Z"
        fill="#FFFFFF" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M54 110 L48 164 M94 112 L94 170 M130 114 L130 172 M166 112 L166 170 M206 110 L212 164"
        stroke="#FF8FAB" stroke-width="14" stroke-opacity="0.8"/>
  <path d="M26 128 Q130 146 234 128" fill="none" stroke="#FF8FAB" stroke-width="14" stroke-opacity="0.8"/>
  <ellipse cx="130" cy="94" rx="110" ry="30" fill="#FFC2D4" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="96" cy="86" rx="40" ry="8" fill="#FFFFFF" fill-opacity="0.5" data-hl="1"/>
""", "Decoration 1: tablecloths.")


def deco_plant():
    return svg(260, 260, f"""  <!-- a leafy plant in a round terracotta pot -->
  <path d="M130 150 Q96 108 60 110 Q60 148 130 156 Z" fill="#5CCB7A" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M130 150 Q166 108 202 110 Q202 148 130 156 Z" fill="#5CCB7A" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M130 156 Q86 80 104 30 Q140 60 130 156 Z" fill="#7CDB93" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M130 156 Q168 86 166 44 Q124 74 130 156 Z" fill="#4FAE6E" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M112 58 Q118 100 128 140" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-opacity="0.5" stroke-linecap="round" data-hl="1"/>
  <path d="M72 150 L188 150 L174 236 Q172 244 162 244 L98 244 Q88 244 86 236 Z" fill="#E9875A" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="62" y="140" width="136" height="30" rx="12" fill="#F29E6E" stroke="{INK}" stroke-width="6"/>
  <path d="M104 196 Q130 212 156 196" fill="none" stroke="#FFF3DE" stroke-width="6" stroke-linecap="round"/>
  <rect x="76" y="146" width="54" height="8" rx="4" fill="#FFFFFF" fill-opacity="0.45" data-hl="1"/>
""", "Decoration 2: plants.")


def deco_picture():
    return svg(260, 260, f"""  <!-- a framed picture of a sunny hill, hung on a nail -->
  <path d="M130 18 L62 70 M130 18 L198 70" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>
  <circle cx="130" cy="18" r="7" fill="#FFD166" stroke="{INK}" stroke-width="4"/>
  <rect x="26" y="62" width="208" height="168" rx="18" fill="#E0A93A" stroke="{INK}" stroke-width="6"/>
  <rect x="46" y="82" width="168" height="128" rx="8" fill="#DDF3FF" stroke="{INK}" stroke-width="5"/>
  <path d="M49 170 Q100 126 150 160 Q180 146 211 156 L211 200 Q211 207 204 207 L56 207 Q49 207 49 200 Z" fill="#7CDB93"/>
  <circle cx="170" cy="116" r="18" fill="#FFE066" stroke="{INK}" stroke-width="4"/>
  <path d="M70 190 L70 168" stroke="#4FAE6E" stroke-width="5" stroke-linecap="round"/>
  <circle cx="70" cy="162" r="8" fill="#FF8FAB" stroke="{INK}" stroke-width="3"/>
  <rect x="36" y="70" width="80" height="8" rx="4" fill="#FFFFFF" fill-opacity="0.5" data-hl="1"/>
""", "Decoration 3: a picture.")


def deco_lamps():
    return svg(260, 260, f"""  <!-- a hanging lamp with a glowing bulb -->
  <circle cx="130" cy="176" r="84" fill="#FFF6B0" fill-opacity="0.55" data-hl="1"/>
  <circle cx="130" cy="176" r="56" fill="#FFF6B0" fill-opacity="0.6" data-hl="1"/>
  <path d="M130 0 L130 60" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <rect x="116" y="54" width="28" height="24" rx="6" fill="#E0A93A" stroke="{INK}" stroke-width="5"/>
  <path d="M130 74 Q70 78 46 150 L214 150 Q190 78 130 74 Z" fill="#BDEBD9" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M46 150 Q66 166 88 150 Q110 166 130 150 Q152 166 172 150 Q194 166 214 150" fill="#8FD9BF" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <circle cx="130" cy="168" r="22" fill="#FFE066" stroke="{INK}" stroke-width="5"/>
  <path d="M96 96 Q80 112 74 136" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-opacity="0.5" stroke-linecap="round" data-hl="1"/>
""", "Decoration 4: new lamps.")


def deco_curtains():
    return svg(260, 260, f"""  <!-- a window with sky behind and two pink curtains tied back -->
  <rect x="44" y="40" width="172" height="182" rx="16" fill="#DDF3FF" stroke="{INK}" stroke-width="6"/>
  <path d="M130 42 L130 220 M46 132 L214 132" stroke="#FFF3DE" stroke-width="10"/>
  <path d="M130 42 L130 220 M46 132 L214 132" stroke="{INK}" stroke-width="3"/>
  <ellipse cx="170" cy="84" rx="20" ry="10" fill="#FFFFFF"/>
  <rect x="20" y="22" width="220" height="22" rx="11" fill="#C98450" stroke="{INK}" stroke-width="5"/>
  <path d="M28 40 L96 40 Q92 96 70 130 Q80 190 100 240 L36 240 Q20 190 30 130 Q24 90 28 40 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M232 40 L164 40 Q168 96 190 130 Q180 190 160 240 L224 240 Q240 190 230 130 Q236 90 232 40 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M52 50 Q48 90 54 122 M208 50 Q212 90 206 122" fill="none" stroke="#FFC2D4" stroke-width="6" stroke-linecap="round"/>
  <rect x="56" y="122" width="28" height="18" rx="8" fill="#FFE066" stroke="{INK}" stroke-width="4"/>
  <rect x="176" y="122" width="28" height="18" rx="8" fill="#FFE066" stroke="{INK}" stroke-width="4"/>
""", "Decoration 5: curtains.")


def deco_carpet():
    return svg(260, 260, f"""  <!-- an oval rug with rings and a fringe, seen from above at a slant -->
  <path d="M20 128 L8 128 M20 152 L6 156 M240 128 L252 128 M240 152 L254 156 M26 104 L14 98 M234 104 L246 98"
        stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
  <ellipse cx="130" cy="134" rx="114" ry="70" fill="#FF8FAB" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="130" cy="134" rx="88" ry="52" fill="#FFE066" stroke="{INK}" stroke-width="4"/>
  <ellipse cx="130" cy="134" rx="62" ry="35" fill="#6FD3FF" stroke="{INK}" stroke-width="4"/>
  <path d="M130 112 C112 98 96 116 130 150 C164 116 148 98 130 112 Z" fill="#FF4D6D" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M48 108 Q80 76 130 72" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-opacity="0.45" stroke-linecap="round" data-hl="1"/>
""", "Decoration 6: a carpet.")


ITEMS = {
    **{name: furniture(name) for name in FURNITURE},
    "skates_1": skate_1, "skates_2": skate_2, "skates_3": skate_3,
    "chef_1": chef_raccoon, "chef_2": chef_pig, "chef_3": chef_cat,
    "entertainment_1": fun_gramophone, "entertainment_2": fun_aquarium, "entertainment_3": fun_parrot,
    "decoration_1": deco_tablecloth, "decoration_2": deco_plant, "decoration_3": deco_picture,
    "decoration_4": deco_lamps, "decoration_5": deco_curtains, "decoration_6": deco_carpet,
}

SILHOUETTE = "#5E4B66"
SILHOUETTE_EDGE = "#3F3046"


def lock(x, y):
    """A small padlock badge, bottom right of a locked item."""
    return (f'  <circle cx="{x}" cy="{y}" r="34" fill="#FFF3DE" stroke="{INK}" stroke-width="5"/>\n'
            f'  <path d="M{x - 12} {y - 4} L{x - 12} {y - 14} Q{x - 12} {y - 28} {x} {y - 28} '
            f'Q{x + 12} {y - 28} {x + 12} {y - 14} L{x + 12} {y - 4}" fill="none" stroke="{INK}" '
            f'stroke-width="7" stroke-linecap="round"/>\n'
            f'  <rect x="{x - 20}" y="{y - 6}" width="40" height="30" rx="8" fill="#FFC46B" stroke="{INK}" stroke-width="5"/>\n'
            f'  <circle cx="{x}" cy="{y + 7}" r="5" fill="{INK}"/>\n')


def darken(text, comment):
    """The locked look: one dark silhouette, no highlights, a padlock on top."""
    text = re.sub(r"  <[^>]*data-hl=\"1\"[^>]*/>\n", "", text)
    text = re.sub(r'(fill|stop-color)="#[0-9A-Fa-f]{6}"', rf'\1="{SILHOUETTE}"', text)
    text = re.sub(r'stroke="#[0-9A-Fa-f]{6}"', f'stroke="{SILHOUETTE_EDGE}"', text)
    text = re.sub(r'<!-- [A-Z][^>]*\. -->', f"<!-- {comment} -->", text, count=1)
    return text.replace("</svg>", lock(214, 214) + "</svg>")


# ---- tabs, price, buttons, tour ---------------------------------------------------------------

TAB_ICON = {  # item drawing shown on each page's tab, and the tab's colour
    "tab_tables": ("table_1", "#FFE066"),
    "tab_chairs": ("chair_2", "#FFC2D4"),
    "tab_skates": ("skates_1", "#DDF3FF"),
    "tab_chefs": ("chef_1", "#BDEBD9"),
    "tab_entertainment": ("entertainment_1", "#E3D4FF"),
    "tab_decorations": ("decoration_2", "#FFD9B8"),
}


def tab(name, item, colour):
    inner = ITEMS[item]()
    inner = inner[inner.index("-->", inner.index("-->") + 3) + 4:inner.rindex("</svg>")]
    return svg(240, 170, f"""  <!-- the bookmark: round end to the left, the straight end hides under the book -->
  <rect x="8" y="14" width="228" height="148" rx="56" fill="#C98450"/>
  <rect x="8" y="8" width="228" height="148" rx="56" fill="{colour}" stroke="{INK}" stroke-width="6"/>
  <rect x="34" y="18" width="120" height="14" rx="7" fill="#FFFFFF" fill-opacity="0.5"/>
  <g transform="translate(16 26) scale(0.44)">
{inner}  </g>
""", f"The catalog tab of {name[4:]}, with its picture.")


def book():
    return svg(1700, 960, f"""  <!-- an open book lying flat: caramel cover, two cream pages, a soft crease -->
  <rect x="10" y="24" width="1680" height="926" rx="60" fill="#A8653F"/>
  <rect x="10" y="10" width="1680" height="920" rx="60" fill="#C98450" stroke="{INK}" stroke-width="8"/>
  <path d="M60 46 Q420 22 850 66 L850 900 Q420 860 60 886 Z" fill="#FFE3B8" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M1640 46 Q1280 22 850 66 L850 900 Q1280 860 1640 886 Z" fill="#FFE3B8" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M76 34 Q420 8 850 52 L850 884 Q420 846 76 872 Z" fill="#FFF3DE" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M1624 34 Q1280 8 850 52 L850 884 Q1280 846 1624 872 Z" fill="#FFF3DE" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M790 47 Q824 50 850 52 L850 884 Q824 881 790 879 Z" fill="#E9A86A" fill-opacity="0.22"/>
  <path d="M910 47 Q876 50 850 52 L850 884 Q876 881 910 879 Z" fill="#E9A86A" fill-opacity="0.32"/>
  <path d="M850 52 L850 884" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <path d="M140 98 Q420 78 760 108" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-opacity="0.7" stroke-linecap="round"/>
  <path d="M120 830 Q420 806 760 832 M940 832 Q1280 806 1580 830" fill="none" stroke="#FFE3B8" stroke-width="6" stroke-dasharray="20 16" stroke-linecap="round"/>
  <path d="M1440 10 L1440 150 L1470 124 L1500 150 L1500 10" fill="#FF4D6D" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
""", "The catalog: an open book with two pages; items sit on both pages.")


def background():
    stripes = "".join(
        f'  <rect x="{x}" y="0" width="60" height="520" fill="#FFE3B8"/>\n' for x in range(30, 2400, 120))
    hearts = "".join(
        f'  <path d="M{x} {y} C{x - 8} {y - 8} {x - 20} {y + 2} {x} {y + 18} C{x + 20} {y + 2} {x + 8} {y - 8} {x} {y} Z" '
        f'fill="#FFC2D4"/>\n'
        for x in range(90, 2400, 240) for y in (120, 330))
    planks = "".join(
        f'  <path d="M0 {y} L2400 {y}" stroke="#A8653F" stroke-width="5"/>\n' for y in (700, 830, 960))
    knots = "".join(
        f'  <ellipse cx="{x}" cy="{y}" rx="26" ry="8" fill="none" stroke="#B87444" stroke-width="4"/>\n'
        for x, y in ((260, 640), (2140, 770), (420, 900), (1980, 1020), (120, 1010), (2280, 610)))
    return svg(2400, 1080, f"""  <!-- a striped cream wall above a caramel desk; the book lies on the desk -->
  <rect x="0" y="0" width="2400" height="1080" fill="#FFF3DE"/>
{stripes}{hearts}  <rect x="0" y="500" width="2400" height="40" fill="#C98450" stroke="{INK}" stroke-width="6"/>
  <rect x="0" y="540" width="2400" height="540" fill="#E9A86A"/>
  <path d="M0 540 L2400 540" stroke="{INK}" stroke-width="6"/>
  <rect x="0" y="548" width="2400" height="18" fill="#FFFFFF" fill-opacity="0.3"/>
{planks}{knots}""", "The catalog's backdrop: the wall and the desk the book lies on.")


def coin(cx, cy, r):
    return (f'  <circle cx="{cx}" cy="{cy + 4}" r="{r}" fill="#D99A1E"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFD23F" stroke="{INK}" stroke-width="5"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.68}" fill="none" stroke="#E0A93A" stroke-width="4"/>\n'
            f'  <path d="M{cx - r * 0.3} {cy - r * 0.5} Q{cx - r * 0.6} {cy - r * 0.5} {cx - r * 0.55} {cy - r * 0.1}" '
            f'fill="none" stroke="#FFFFFF" stroke-width="5" stroke-opacity="0.7" stroke-linecap="round"/>\n'
            f'  <path d="M{cx} {cy - r * 0.38} L{cx} {cy + r * 0.38}" stroke="#B8860B" stroke-width="6" stroke-linecap="round"/>\n')


def price_tag():
    return svg(300, 110, f"""  <!-- a cream tag with a golden coin at its left; the price is written by the game -->
  <path d="M60 10 L272 10 Q292 10 292 30 L292 80 Q292 100 272 100 L60 100 L20 55 Z" fill="#FFF3DE" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="112" y="22" width="150" height="10" rx="5" fill="#FFFFFF"/>
{coin(68, 55, 30)}""", "The price tag: a coin and room for the price, right of it.")


def buy_button():
    return svg(300, 130, f"""  <!-- the orange buy button with a little white basket -->
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFC46B"/>
      <stop offset="1" stop-color="#FF8A3D"/>
    </linearGradient>
  </defs>
  <rect x="6" y="18" width="288" height="106" rx="53" fill="#D9622B"/>
  <rect x="6" y="6" width="288" height="106" rx="53" fill="url(#face)" stroke="#B8501F" stroke-width="6"/>
  <rect x="44" y="18" width="170" height="22" rx="11" fill="#FFFFFF" fill-opacity="0.45"/>
  <path d="M104 52 L118 52 L130 88 L182 88 L194 60 L124 60" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>
  <circle cx="136" cy="100" r="7" fill="#FFFFFF"/>
  <circle cx="176" cy="100" r="7" fill="#FFFFFF"/>
""", "The buy button: orange, a child taps it to buy.")


def bank():
    return svg(380, 140, f"""  <!-- a cream plate with a pink piggy bank at its left; the game writes the bank money -->
  <rect x="10" y="20" width="360" height="112" rx="56" fill="#C98450"/>
  <rect x="10" y="10" width="360" height="112" rx="56" fill="#FFF3DE" stroke="{INK}" stroke-width="6"/>
  <rect x="130" y="24" width="200" height="12" rx="6" fill="#FFFFFF"/>
  <rect x="44" y="98" width="14" height="22" rx="6" fill="#FF8FAB" stroke="{INK}" stroke-width="4"/>
  <rect x="88" y="98" width="14" height="22" rx="6" fill="#FF8FAB" stroke="{INK}" stroke-width="4"/>
  <path d="M54 40 L60 22 L76 36 Z" fill="#FF8FAB" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <ellipse cx="74" cy="70" rx="50" ry="38" fill="#FFC2D4" stroke="{INK}" stroke-width="5"/>
  <rect x="60" y="34" width="30" height="7" rx="3.5" fill="{INK}"/>
  <ellipse cx="30" cy="72" rx="12" ry="14" fill="#FF8FAB" stroke="{INK}" stroke-width="4"/>
  <circle cx="27" cy="68" r="2.5" fill="{INK}"/>
  <circle cx="27" cy="77" r="2.5" fill="{INK}"/>
  <ellipse cx="52" cy="60" rx="5" ry="6" fill="{EYE}"/>
  <circle cx="54" cy="58" r="2" fill="#FFFFFF"/>
  <ellipse cx="54" cy="80" rx="8" ry="5" fill="{CHEEK}" fill-opacity="0.8"/>
  <path d="M124 64 Q136 56 132 72" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>
  <ellipse cx="86" cy="50" rx="16" ry="6" fill="#FFFFFF" fill-opacity="0.5"/>
""", "The bank: a piggy bank and room for the money the player has.")


def play_button():
    return svg(200, 200, f"""  <!-- a round orange button with a white play arrow -->
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFC46B"/>
      <stop offset="1" stop-color="#FF8A3D"/>
    </linearGradient>
  </defs>
  <circle cx="100" cy="108" r="88" fill="#D9622B"/>
  <circle cx="100" cy="98" r="88" fill="url(#face)" stroke="#B8501F" stroke-width="6"/>
  <ellipse cx="76" cy="40" rx="40" ry="14" fill="#FFFFFF" fill-opacity="0.45"/>
  <path d="M80 60 L146 98 L80 136 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="16" stroke-linejoin="round"/>
""", "The play button: leaves the catalog for the cafe.")


def check():
    return svg(150, 150, f"""  <!-- a round mint badge with a fat green tick -->
  <circle cx="75" cy="79" r="66" fill="#1E9E6A"/>
  <circle cx="75" cy="75" r="66" fill="#BDEBD9" stroke="{INK}" stroke-width="6"/>
  <path d="M40 76 L66 102 L112 48" fill="none" stroke="{INK}" stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M40 76 L66 102 L112 48" fill="none" stroke="#2DBE7E" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>
  <ellipse cx="52" cy="34" rx="20" ry="9" fill="#FFFFFF" fill-opacity="0.55"/>
""", "The check mark on a bought item.")


def overlay():
    return svg(64, 64, """  <rect x="0" y="0" width="64" height="64" fill="#2A1E36" fill-opacity="0.6"/>
""", "The tour's dimming overlay: stretched over the screen.")


def hint_window():
    return svg(900, 380, f"""  <!-- a cream speech-bubble card; its tail points down-left at the finger -->
  <path d="M70 24 L840 24 Q884 24 884 68 L884 276 Q884 320 840 320 L230 320 L140 372 L160 320 L70 320 Q26 320 26 276 L26 68 Q26 24 70 24 Z"
        fill="#C98450" transform="translate(0 8)"/>
  <path d="M70 16 L840 16 Q884 16 884 60 L884 268 Q884 312 840 312 L230 312 L140 364 L160 312 L70 312 Q26 312 26 268 L26 60 Q26 16 70 16 Z"
        fill="#FFF3DE" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
  <rect x="60" y="42" width="790" height="244" rx="34" fill="none" stroke="#FFE3B8" stroke-width="6" stroke-dasharray="18 14"/>
  <rect x="80" y="34" width="300" height="14" rx="7" fill="#FFFFFF"/>
""", "The tour's hint window: the game writes the hint inside.")




def main():
    out = house_style.art_out(house_style.arguments("Writes the catalog's pictures.").parse_args())

    def write(rel, text):
        house_style.write(os.path.join(out, "catalog"), rel, text)

    for name, draw in ITEMS.items():
        colourful = draw()
        write(f"items/{name}.svg", colourful)
        write(f"items/{name}_dark.svg", darken(colourful, f"{name}, still locked: a dark shape and a padlock."))
    for name, (item, colour) in TAB_ICON.items():
        write(f"tabs/{name}.svg", tab(name, item, colour))
    write("book.svg", book())
    write("background.svg", background())
    write("price_tag.svg", price_tag())
    write("buy_button.svg", buy_button())
    write("bank.svg", bank())
    write("play_button.svg", play_button())
    write("check.svg", check())
    write("tour_overlay.svg", overlay())
    write("hint_window.svg", hint_window())


if __name__ == "__main__":
    main()
