#!/usr/bin/env python3
"""Writes the screen scenes (StartMenu, Map, PlayGround, Catalog, DebugMenu) into assets/scenes.

Run by hand after changing this file; its output is committed (a test checks it is what this
writes). --out DIR writes into DIR/scenes instead of the repository's assets/scenes. The
language menu and the pause panel are shared pieces kept in frame_parts.json beside this script
(their ids are below 1000; everything made here counts from 1000).
"""
import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
OUT = ASSETS  # the assets folder written into
PARTS = json.load(open(os.path.join(HERE, "frame_parts.json")))

BROWN = [0.36, 0.2, 0.14, 1]
OUTLINE = [0.42, 0.29, 0.227, 1]  # the house style's outline, #6B4A3A
CANVAS, SAFE = 200, 205


class Scene:
    def __init__(self):
        self.objects = []
        self.next_id = 1000

    def new_id(self):
        self.next_id += 1
        return self.next_id

    def obj(self, name, components, parent=None, position=None, scale=None, active=True):
        oid = self.new_id()
        o = {"id": oid, "name": name}
        if not active:
            o["active"] = False
        if parent:
            o["parent"] = parent
        if position:
            o["position"] = position
        if scale:
            o["scale"] = scale
        o["components"] = []
        ids = []
        for c in components:
            c = dict(c)
            c["id"] = self.new_id()
            ids.append(c["id"])
            o["components"].append(c)
        self.objects.append(o)
        return oid, ids

    def find(self, oid):
        return next(o for o in self.objects if o["id"] == oid)

    def write(self, name):
        os.makedirs(os.path.join(OUT, "scenes"), exist_ok=True)
        with open(os.path.join(OUT, "scenes", name + ".json"), "w") as f:
            f.write('{\n  "objects": [\n')
            f.write(",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in self.objects))
            f.write("\n  ]\n}\n")


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def ref(i):
    return {"ref": i}


def camera(s, background):
    s.objects.append({"id": 10, "name": "Main Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "id": 11, "fields": {"orthographicSize": 5,
                                                 "backgroundColor": background, "isMain": True}},
        {"type": "SmartAspectRatio", "id": 12}]})


def ui_root(s):
    s.objects.append({"id": 100, "name": "EventSystem", "components": [
        {"type": "EventSystem", "id": 101}, {"type": "StandaloneInputModule", "id": 102}]})
    s.objects.append({"id": CANVAS, "name": "Canvas", "components": [
        {"type": "Canvas", "id": 201},
        {"type": "CanvasScaler", "id": 202, "fields": {
            "uiScaleMode": "ScaleWithScreenSize", "screenMatchMode": "Expand",
            "referenceResolution": [1920, 1080]}},
        {"type": "GraphicRaycaster", "id": 203}]})
    s.objects.append({"id": SAFE, "name": "SafeArea", "parent": CANVAS, "components": [
        {"type": "RectTransform", "id": 206, "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
        {"type": "SafeAreaContainer", "id": 207}]})


def rect(anchor_min, anchor_max, pivot, pos, size):
    return comp("RectTransform", anchorMin=anchor_min, anchorMax=anchor_max, pivot=pivot,
                anchoredPosition=pos, sizeDelta=size)


def label(s, parent, name, text, key=None, size=52, anchors=((0, 0), (1, 1)), pos=(0, 0),
          inset=(-40, 0), align="MiddleCenter", color=BROWN, min_size=None):
    fit = {"bestFit": True, "minFontSize": min_size} if min_size else {}
    comps = [rect(list(anchors[0]), list(anchors[1]), [0.5, 0.5], list(pos), list(inset)),
             comp("Text", text=text, fontSize=size, fontStyle="Bold", alignment=align,
                  color=color, raycastTarget=False, **fit)]
    if key:
        comps.append(comp("LanguageTextKey", text_key=key))
    oid, ids = s.obj(name, comps, parent=parent)
    return oid, ids[1]


def title_panel(s, width=820, height=150, top=-20, x=0):
    oid, _ = s.obj("TitlePanel", [
        rect([0.5, 1], [0.5, 1], [0.5, 1], [x, top], [width, height]),
        comp("Image", sprite="art/demo/panel", raycastTarget=False)], parent=SAFE)
    return oid


def sprite_button(s, name, kind, icon, h, x, v, y, scale=1.0, parent=None, active=True):
    """A round orange sprite button pinned to the safe area; the touch circle is a little
    larger than the picture."""
    oid, ids = s.obj(name, [
        comp("SafeAreaAlignment", hAlign=h, xOffset=x, vAlign=v, yOffset=y),
        comp("SpriteRenderer", sprite="art/frame/button", sortingOrder=20),
        comp("CircleCollider2D", offset=[0, 0.06], radius=1.3),
        comp("ButtonController", type=kind, sprites=["art/frame/button", "art/frame/button_pressed"],
             click_sound="Button - Click")],
        position=[0, 0, -2], scale=[scale, scale, 1], parent=parent, active=active)
    s.obj("Icon", [comp("SpriteRenderer", sprite="art/frame/" + icon, sortingOrder=21)],
          parent=oid, position=[0, 0.06, 0])
    return oid, ids[1]


def set_root_components(s, components):
    """The screen's root object (the first after the camera) holds its controllers."""
    for i, c in enumerate(components):
        c["id"] = 2 + i
    s.objects[1]["components"] = components


def sign_for_label(o, sprite, size):
    """Turns a button's text label into a centred picture of `size` pixels (same ids)."""
    box, text = o["components"][0], o["components"][1]
    box["fields"].update(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[0, 4],
                         sizeDelta=[size, size])
    o["components"] = [box, {"type": "Image", "id": text["id"], "fields": {
        "sprite": sprite, "preserveAspect": True, "raycastTarget": False}}]


def copy_parts(s, key):
    s.objects.extend(json.loads(json.dumps(PARTS[key])))


def embed_template(s, path, position, parent=None):
    """Copies a template's objects into the scene with fresh ids; returns the new ids of its
    objects and components by their ids in the template."""
    doc = json.load(open(os.path.join(ASSETS, "resources", path + ".json")))
    ids = {}
    for o in doc["objects"]:
        ids[o["id"]] = s.new_id()
        for c in o["components"]:
            ids[c["id"]] = s.new_id()

    def remap(v):
        if isinstance(v, dict):
            return {"ref": ids[v["ref"]]} if set(v) == {"ref"} else {k: remap(x) for k, x in v.items()}
        if isinstance(v, list):
            return [remap(x) for x in v]
        return v

    for i, o in enumerate(doc["objects"]):
        o = remap(o)
        o["id"] = ids[doc["objects"][i]["id"]]
        for c, old in zip(o["components"], doc["objects"][i]["components"]):
            c["id"] = ids[old["id"]]
        if "parent" in o:
            o["parent"] = ids[o["parent"]]
        else:
            o["position"] = position
            if parent:
                o["parent"] = parent
        s.objects.append(o)
    return ids


def ui_button(s, parent, name, anchor, pos, size, icon, extra):
    """A round orange UI button with a white icon."""
    oid, ids = s.obj(name, [
        rect(anchor, anchor, anchor, pos, size),
        comp("Image", sprite="art/frame/button")] + extra, parent=parent)
    icon_id, _ = s.obj("Icon", [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 6], [size[0] * 0.6, size[0] * 0.6]),
        comp("Image", sprite="art/menu_ui/" + icon, raycastTarget=False)], parent=oid)
    return oid, ids, icon_id


def audio_switch(s, parent, name, kind, x):
    """A switch for sound or music; the red stroke shows while it is silenced."""
    oid, ids, icon = ui_button(s, parent, name, [0, 0.5], [x, 0], [160, 166],
                               "icon_sound" if kind == "Sounds" else "icon_music", [])
    _, off = s.obj("Off", [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 6], [96, 96]),
        comp("Image", sprite="art/menu_ui/off", raycastTarget=False)], parent=oid)
    for o in s.objects:
        if o["id"] == oid:
            o["components"] += [{"type": "Toggle", "id": s.new_id(), "fields": {"graphic": ref(off[1])}},
                                {"type": "AudioToggle", "id": s.new_id(),
                                 # Both switches are kept across runs, like the phone's own.
                                 "fields": {"ToggleType": kind, "store": True}},
                                {"type": "ButtonClickSound", "id": s.new_id()}]
    return oid


def squarer_screens(s, keep):
    """How the camera just added fits screens squarer than 16:9: 0 keeps the picture's
    height, 2 keeps its width."""
    s.objects[-1]["components"][1]["fields"] = {"aspects": [
        {"x": 13, "y": 6, "type": 1}, {"x": 37, "y": 18, "type": 1}, {"x": 18, "y": 9, "type": 1},
        {"x": 16, "y": 9, "type": 0}, {"x": 17, "y": 10, "type": keep},
        {"x": 16, "y": 10, "type": keep}, {"x": 3, "y": 2, "type": keep},
        {"x": 4, "y": 3, "type": keep}]}


def start_menu():
    s = Scene()
    camera(s, [0.98, 0.9, 0.78, 1])
    # Every screen keeps the authored height: squarer ones crop the street's sides (its
    # picture is only 10.8 high), wider ones show more of it (it is 24 wide), and the title with
    # Tumbo peeking over it stays whole under the top edge.
    s.objects[-1]["components"].pop()
    root, ids = s.obj("StartMenu", [])
    s.obj("Background", [comp("SpriteRenderer", sprite="art/menu/background", sortingOrder=0)],
          position=[0, 0, 5])
    door = embed_template(s, "CafeDoor", [0, -1.15, 3])
    # The title drops onto the wall above the door: its rest is 4.2 above this anchor.
    title_anchor, _ = s.obj("TitleAnchor", [], position=[0, -1.0, 2])
    _, title_ids = s.obj("Title", [
        comp("SpriteRenderer", sprite="art/menu/title", sortingOrder=3)],
        parent=title_anchor, position=[0, 4.2, 0])
    # Tumbo waits on the pavement left of the door; his feet are the skeleton's origin.
    tumbo, tumbo_ids = s.obj("Tumbo", [
        comp("SkeletonAnimation", skeletonData="skeletons/tumbo", animationName="idle",
             sortingOrder=6)],
        position=[-3, -4.1, 1], scale=[1.35, 1.35, 1])
    play, play_renderer = sprite_button(s, "PlayButton", "Play", "icon_play", "center", 4.2,
                                        "bottom", 2.6, scale=1.25)
    ui_root(s)
    copy_parts(s, "language_settings")
    # Sound and music switches and the grown-ups' corner slide out of the cog in the lower
    # left corner.
    settings, _ = s.obj("Settings", [
        rect([0, 0], [0, 0], [0, 0], [40, 40], [780, 180])], parent=SAFE)
    view, _ = s.obj("SwitchesView", [
        rect([0, 0], [1, 1], [0, 0.5], [190, 0], [-190, 0]), comp("RectMask2D")],
        parent=settings)
    slider, slider_ids = s.obj("Switches", [
        rect([0, 0.5], [0, 0.5], [1, 0.5], [540, 0], [540, 180])], parent=view)
    audio_switch(s, slider, "SoundSwitch", "Sounds", 10)
    audio_switch(s, slider, "MusicSwitch", "Music", 190)
    # The parental gate comes first; the corner itself is the framework's.
    ui_button(s, slider, "GrownUpsButton", [0, 0.5], [370, 0], [160, 166], "icon_grownups",
              [comp("Button"), comp("OpenGrownUpsCorner"), comp("ButtonClickSound")])
    cog, cog_ids, cog_icon = ui_button(s, settings, "SettingsButton", [0, 0.5], [0, 0],
                                       [170, 178], "icon_settings", [])
    for o in s.objects:
        if o["id"] == cog:
            o["components"] += [{"type": "GoToGameScript", "id": s.new_id(), "fields": {
                "Slider": ref(slider_ids[0]), "Rotator": ref(cog_icon + 1),
                "sliderDeuration": 0.5}}, {"type": "ButtonClickSound", "id": s.new_id()}]
    set_root_components(s, [
        comp("MenuController", self=ref(root), play_btn_render=ref(play_renderer),
             door_anim=ref(door[3]), tumbo=ref(tumbo), body=ref(tumbo_ids[0]),
             title=ref(title_ids[0]), title_tumbo_sprite="art/menu/title",
             music="Music - Menu"),
        comp("InputManager"), comp("LevelsController"), comp("QuitMenu"), comp("AppUpdateCheck")])
    # The star on the sign's corner hides the diagnostics menu's trigger (no child aims at it).
    s.obj("SignStar", [comp("BoxCollider2D", size=[1.5, 1.5]), comp("DebugMenuTrigger")],
          position=[4.35, 4.3, 0])
    s.write("StartMenu")


def debug_menu():
    """The diagnostics menu's scene: its view builds everything it shows in code."""
    s = Scene()
    camera(s, [0.13, 0.15, 0.2, 1])
    s.obj("DebugMenu", [comp("DebugMenuView")])
    s.write("DebugMenu")


# Where the road passes each cafe (the foot of its picture) on the map background, and the
# cafe's picture; the picture's centre sits 1.25 above its foot (1.42 for the castle's flag).
MAP_CAFES = [("cafe_meadow", -7.2, -2.3, 1.25), ("cafe_seaside", -2.1, -0.2, 1.25),
             ("cafe_mountain", 2.8, 1.2, 1.25), ("cafe_city", 7.2, -1.6, 1.42)]


def map_screen():
    s = Scene()
    # Squarer screens keep the whole road in view: the map then lies on a wooden table.
    camera(s, [0.79, 0.52, 0.31, 1])
    squarer_screens(s, 2)
    root, _ = s.obj("Map", [])
    # The whole picture takes the taps; the cafes and the token sit on it.
    background, _ = s.obj("Background", [
        comp("SpriteRenderer", sprite="art/map/background", sortingOrder=0),
        comp("BoxCollider2D", size=[24, 10.8]), comp("MapControllerTouch")],
        position=[0, 0, 5])
    icons = []
    for name, x, y, rise in MAP_CAFES:
        _, ids = s.obj(name, [comp("SpriteRenderer", sprite="art/map/" + name, sortingOrder=2)],
                       parent=background, position=[x, y + rise, -0.5], scale=[0.9, 0.9, 1])
        icons.append(ref(ids[0]))
    _, icon_ids = s.obj("CharacterIcon", [
        comp("SpriteRenderer", sprite="art/map/character_icon", sortingOrder=4)],
        position=[0, 0, 2], scale=[0.7, 0.7, 1])
    # The board hangs from the top edge; its ropes start at the picture's top.
    title_anchor, _ = s.obj("TitleAnchor", [
        comp("SafeAreaAlignment", hAlign="left", xOffset=4.3, vAlign="top", yOffset=-1.2)],
        position=[0, 0, 1])
    title, _ = s.obj("MapTitle", [
        comp("SpriteRenderer", sprite="art/map/title_board", sortingOrder=6)],
        parent=title_anchor)
    _, title_text = s.obj("Text", [
        comp("TextMesh", text="Our journey", fontSize=7, anchor="MiddleCenter",
             alignment="Center", fontStyle="Bold", color=BROWN, sortingOrder=7),
        comp("TextMeshLocalization", localization_key="map_title")],
        parent=title, position=[0.02, -0.2, -0.1])
    # The big talking Tumbo waits below the bottom edge, in the meadow between the cafes, and
    # slides up until his skates stand on it.
    big_anchor, _ = s.obj("CharacterAnchor", [
        comp("Alignment", hAlign="center", xOffset=0.9, vAlign="bottom", yOffset=0)],
        position=[0, 0, 0])
    big, big_ids = s.obj("CharacterBig", [
        comp("SkeletonAnimation", skeletonData="skeletons/tumbo", animationName="Idle",
             sortingOrder=10)],
        parent=big_anchor, position=[0, -5.95, 0], scale=[2.1, 2.1, 1])
    ui_root(s)
    bubble, bubble_ids = s.obj("TextGroup", [
        rect([0, 0], [0, 0], [0, 0], [40, 50], [800, 190]),
        comp("Image", sprite="art/demo/panel", raycastTarget=False),
        comp("CanvasGroup", alpha=0, blocksRaycasts=False)], parent=SAFE)
    _, line_text = label(s, bubble, "Line", "", size=50, inset=(-70, -40))
    s.objects[-1]["components"][1]["fields"].update(bestFit=True, minFontSize=24)
    set_root_components(s, [
        comp("MapController", self=ref(root), cafe_icons=icons, character_icon=ref(icon_ids[0]),
             tumbos_character_sprite="art/map/character_icon", character_big=ref(big),
             tumboSkeleton=ref(big_ids[0]), eyes="eyes", map_title=ref(title),
             title_text=ref(title_text[0]), title_text_width=4.4,
             text_group=ref(bubble_ids[2]), character_text=ref(line_text), music="Music - Map",
             character_movespeed=3.0, map_title_pos=[0, 0, 0], character_big_pos=[0, 0.05, 0],
             map_title_dy=2.0, character_big_dy=-6.0),
        comp("InputManager"), comp("LevelsController"),
        comp("SwitchBackToScene", target_scene="StartMenu")])
    s.write("Map")


def day_clock(s):
    """The wall clock on the kitchen wall, left of the hatch (over the wall's round emblem, so
    it stays in one place on every screen shape): a face and two hands turned about its
    centre."""
    clock, ids = s.obj("Clock", [
        comp("SpriteRenderer", sprite="art/cafe/decor/clock_face", sortingOrder=4)],
        position=[HATCH[0] - 2.55, HATCH[1] + 0.3, 5.9], scale=[0.8, 0.8, 1])
    hours, _ = s.obj("HoursArrow", [
        comp("SpriteRenderer", sprite="art/cafe/decor/clock_hour_hand", sortingOrder=5)],
        parent=clock, position=[0, 0, -0.01])
    minutes, _ = s.obj("MinutesArrow", [
        comp("SpriteRenderer", sprite="art/cafe/decor/clock_minute_hand", sortingOrder=6)],
        parent=clock, position=[0, 0, -0.02])
    s.objects[[o["id"] for o in s.objects].index(clock)]["components"].append(
        dict(comp("TimeController", minutes_arrow=ref(minutes), hours_arrow=ref(hours)),
             id=s.new_id()))


def table_coins(s, table):
    """The coins that burst from a table when it is cleared and fly to the register: a holder
    whose scale sets how big a coin pops (to its local scale 1) and how far they spread, and the
    table's Coins. Returns the Coins component's id."""
    holder, _ = s.obj("Coins", [], parent=table, position=[0, 1.0, -0.5], scale=[1.5, 1.5, 1])
    for i, (x, y) in enumerate([(-0.3, 0), (-0.15, 0.08), (0, 0), (0.15, 0.08), (0.3, 0)]):
        s.obj("Coin", [comp("SpriteRenderer", sprite="art/cafe/money/coin", sortingOrder=40 + i)],
              parent=holder, position=[x, y, 0], scale=[0.4, 0.4, 1])
    comp_id = s.new_id()
    s.objects[[o["id"] for o in s.objects].index(table)]["components"].append(
        dict(comp("Coins", coinsHolder=ref(holder)), id=comp_id))
    return comp_id


# The cafe, in world units (y up; z is depth, 0.1 of y on the floor, so that whatever stands
# lower on the screen is drawn in front). The door is off the left edge: guests queue along the
# back wall from x -6 leftwards, three places 1.2 apart. The kitchen and its bar sit at the back
# wall, the tables on the floor in two rows; the waiter rolls behind the back row (in front of
# the bar) and between the rows.
#
# What every screen shows whole, as (left, bottom, right, top): from the widest guest at the
# line's third place to the waiter on his way round the right table, and from the front tables'
# legs to the arrow over the back guest of a pair in line. The camera shows more around it where
# the screen's shape leaves room; on a 6-inch 19.5:9 phone a guest 2.1 units tall still stands
# 1.5 cm.
VIEW_BOX = (-9.55, -4.35, 8.7, 4.6)
FLOOR_Y = 0.8
BAR = (-0.5, 0.2)  # centre of the bar counter
MATS = [-1.73, -0.37, 1.0, 2.37]  # the counter's mats, from its centre; their top y +0.81
HATCH = (BAR[0], BAR[1] + 1.75)  # the kitchen's hatch, above the counter
WASTEBASKET = (5.4, 0.3)
REST = [(-3.6, -0.8), (2.9, -0.8)]  # stub[0] before any table is bought, stub[1] after
BAR_AISLE_Y, MIDDLE_AISLE_Y = -1.0, -2.7
# (name, position, the table levels at which it stands)
TABLES = [("Table 1", (0.0, -1.6), [0, 1, 2, 3]),
          ("Table 2", (-2.5, -3.5), [0, 1, 2, 3]),
          ("Table 3", (2.5, -3.5), [1, 2, 3]),
          ("Table 4", (5.0, -1.6), [2, 3]),
          ("Table 5", (-5.0, -1.6), [3])]
BACK_ROW_Y = -2  # tables above this stand in the back row
BACK_END_GAP = 2.8  # past the rightmost back table, clear of its right chair


def back_gaps():
    """Where the waiter passes the back row: halfway between neighbouring back tables, and past
    its right end (the guests' queue holds the left)."""
    xs = sorted(x for _, (x, y), _ in TABLES if y > BACK_ROW_Y)
    return [round((a + b) / 2, 2) for a, b in zip(xs, xs[1:])] + [round(xs[-1] + BACK_END_GAP, 2)]


BACK_GAPS = back_gaps()
# (food, plate, drawn on the plate, price): the chef's first 3, 5 or 6 by chef level.
# Prices tuned with tools/long-run: a slow child wins the first days, and upgrades stay worth
# saving for (bench/RESULTS.md, the balancing report).
MENU = [("cocoa", "saucer", False, 4), ("pancakes", "plate", True, 6),
        ("juice", "saucer", False, 4), ("cupcake", "saucer", True, 6),
        ("pasta", "plate", True, 8), ("cake_slice", "plate", True, 7),
        ("ice_cream", "saucer", True, 6)]
SOUNDS = {"take": "Dish - Take", "put": "Dish - Put", "trash": "Dish - Trash",
          "ready": "Dish - Ready", "cooking": "Chef - Cooking", "click": "Button - Click",
          "clean": "Table - Clean"}
FLOOR_ORDER = 5  # furniture, the waiter and the guests share it; depth decides among them


def depth(y):
    return round(0.1 * y, 3)


def sprite(path, order, **fields):
    return comp("SpriteRenderer", sprite=path, sortingOrder=order, **fields)


def cafe_walkway(s, refs):
    """The waiter's walkway: an aisle in front of the bar (behind the back row of tables) and
    one between the two rows, joined through the gaps of the back row. Every table, bar place,
    the wastebasket and the two rest spots hang off an aisle as a spur of their own, so an
    object that is not there (a table not bought yet) takes only its own point out. Point 0
    is the waiter's home."""
    points, edges, index = [], [], {}

    def point(role, x, y, ref_role=None):
        index[role] = len(points)
        p = {"point": [x, y, round(depth(y) - 0.05, 3)], "object_scale": 0.85}
        if ref_role in refs:
            p["referenced_object"] = ref(refs[ref_role])
        points.append(p)

    def chain(*roles):
        for a, b in zip(roles, roles[1:]):
            edges.append({"point_a": index[a], "point_b": index[b]})

    mats = [round(BAR[0] + m, 2) for m in MATS]
    back = [x for _, (x, y), _ in TABLES if y > BACK_ROW_Y]
    bar_xs = sorted({WASTEBASKET[0], *mats, *[x for x, _ in REST], *BACK_GAPS, *back})
    middle_xs = sorted({x for _, (x, _), _ in TABLES} | set(BACK_GAPS))

    point("home", 1.2, -0.7)
    for x in bar_xs:
        point(("bar", x), x, BAR_AISLE_Y)
    for x in middle_xs:
        point(("middle", x), x, MIDDLE_AISLE_Y)
    for i, x in enumerate(mats):
        point("bar_place_%d" % i, x, -0.6, "bar_place_%d" % i)
    point("wastebasket", WASTEBASKET[0], -0.6, "wastebasket")
    for i, (x, y) in enumerate(REST):
        point("rest_%d" % i, x, y, "rest_%d" % i)
    for i, (_, (x, y), _) in enumerate(TABLES):
        # Behind the table, so that he never hides what lies on it.
        aisle_y = BAR_AISLE_Y if y > BACK_ROW_Y else MIDDLE_AISLE_Y
        point("table_%d" % i, x, aisle_y + 0.15, "table_%d" % i)

    chain(*[("bar", x) for x in bar_xs])
    chain(*[("middle", x) for x in middle_xs])
    for x in BACK_GAPS:
        chain(("bar", x), ("middle", x))
    for i, x in enumerate(mats):
        chain("bar_place_%d" % i, ("bar", x))
    chain("wastebasket", ("bar", WASTEBASKET[0]))
    for i, (x, _) in enumerate(REST):
        chain("rest_%d" % i, ("bar", x))
    chain("home", ("bar", mats[2]))
    for i, (_, (x, y), _) in enumerate(TABLES):
        chain("table_%d" % i, ("bar", x) if y > BACK_ROW_Y else ("middle", x))
    s.obj("Ways", [comp("Ways", waypoints=points, edges=edges)])


GUEST_AISLE_Y = -2.2  # between the two rows of tables
GUEST_DOOR_X, GUEST_EXIT_X = -7.6, 9.5


def customer_walkway(s, table_ids):
    """The guests' walkway: one aisle between the rows from the door (point 0) to the exit
    (the last point). Every chair hangs off it as a spur a little towards its own table, so a
    table that is not bought takes only its own chairs out. A guest goes straight from the
    queue to the aisle, and from its chair's spur point straight to the seat."""
    points, edges, aisle = [], [], {}

    def point(x, y, obj=None):
        p = {"point": [round(x, 3), round(y, 3), round(depth(y) - 0.05, 3)]}
        if obj is not None:
            p["referenced_object"] = ref(obj)
        points.append(p)
        return len(points) - 1

    chairs = []  # (x, table y, chair object)
    by_id = {o["id"]: o for o in s.objects}
    for (_, (tx, ty), _), tid in zip(TABLES, table_ids):
        for o in s.objects:
            if o.get("parent") == tid and o["name"].startswith("Chair "):
                chairs.append((round(tx + o["position"][0], 3), ty, o["id"]))
    assert all(c in by_id for _, _, c in chairs)
    door = point(GUEST_DOOR_X, GUEST_AISLE_Y)
    for x in sorted({x for x, _, _ in chairs}):
        aisle[x] = point(x, GUEST_AISLE_Y)
    spurs = []
    for x, ty, chair in chairs:
        spurs.append((point(x, GUEST_AISLE_Y + (0.15 if ty > GUEST_AISLE_Y else -0.15), chair),
                      aisle[x]))
    exit_point = point(GUEST_EXIT_X, GUEST_AISLE_Y)
    line = [door] + [aisle[x] for x in sorted(aisle)] + [exit_point]
    for a, b in zip(line, line[1:]):
        edges.append({"point_a": a, "point_b": b})
    for a, b in spurs:
        edges.append({"point_a": a, "point_b": b})
    s.obj("CustomerWays", [comp("CustomerWays", waypoints=points, edges=edges)])


def cafe_table(s, parent, name, pos, levels):
    x, y = pos
    z = depth(y)
    table, ids = s.obj(name, [sprite("art/cafe/furniture/table_0", FLOOR_ORDER),
                              comp("BoxCollider2D", size=[3.4, 2.2], offset=[0, 0.35])],
                       parent=parent, position=[x, y, z])
    chairs = []
    for side in (-1, 1):
        c, cids = s.obj("Chair " + ("left" if side < 0 else "right"),
                        [sprite("art/cafe/furniture/chair_0", FLOOR_ORDER, flipX=side > 0)],
                        parent=table, position=[side * 1.75, 0.52, 0.05])
        chairs.append((c, cids[0]))
    cloth, cloth_ids = s.obj("Tablecloth", [sprite("art/cafe/furniture/tablecloth_0", FLOOR_ORDER)],
                             parent=table, position=[0, 0, -0.001])
    flowers, flower_ids = s.obj("Flowers", [sprite("art/cafe/decor/flowers_0", FLOOR_ORDER)],
                                parent=table, position=[0, 0.7, -0.002])
    # Its tip just over the flowers: higher, the front table's arrow sat on the bar and the
    # back table's on the front table's chair.
    arrow, _ = s.obj("Arrow", [sprite("art/ui_cafe/arrow", 30)], parent=table,
                     position=[0, 1.4, -0.5], active=False)
    money, money_ids = s.obj("Money", [comp("TextMesh", text="$ 0", fontSize=80,
                                            characterSize=0.1, anchor="MiddleCenter",
                                            alignment="Center", fontStyle="Bold",
                                            color=[0.2, 0.55, 0.25, 1], sortingOrder=31)],
                             parent=table, position=[0, 0.7, -0.2], active=False)
    comps = s.objects[[o["id"] for o in s.objects].index(table)]["components"]
    comps.append({"type": "Table", "id": s.new_id(), "fields": {
        "left_chair": ref(chairs[0][0]), "right_chair": ref(chairs[1][0]),
        "upgrade_levels": levels, "money_text": ref(money_ids[0]),
        "table_render": ref(ids[0]), "chair_left_render": ref(chairs[0][1]),
        "chair_right_render": ref(chairs[1][1]), "tablecloth_render": ref(cloth_ids[0]),
        "flowers_render": ref(flower_ids[0]), "click_sound": SOUNDS["click"],
        "clean_table_sound": SOUNDS["clean"], "arrowObj": ref(arrow)}})
    table_comp = comps[-1]
    # Taken first: table_coins adds the Coins component to the same list.
    table_comp["fields"]["coins"] = ref(table_coins(s, table))
    table_id = table_comp["id"]
    return table, table_id

# Decorations, in world units. The lamps hang from the top edge of the picture (the wall's
# top is 5.4); the corner right of the wastebasket holds the entertainment, the right wall the
# picture, with the big plant before it.
LAMPS_X = [-4.1, 3.3]
LAMP_Y = 3.15
ENTERTAINMENT = (6.5, 0.1)
PARROT_SOUNDS = ["Parrot - Squawk", "Parrot - Whistle", "Parrot - Chirp Chirp", "Parrot - Hello",
                 "Parrot - Trill"]


def cafe_decorations(s, root):
    """The objects the decoration and entertainment levels switch on, and the controller's fields
    that name them."""
    d = "art/cafe/decor/"
    carpet, _ = s.obj("Carpet", [sprite(d + "carpet", 1)], parent=root,
                      position=[0, -2.55, 9.4], active=False)
    curtains, _ = s.obj("Curtains", [sprite(d + "curtains", 2)], parent=root,
                        position=[5.3, 2.7, 7.9], active=False)
    picture, _ = s.obj("Picture", [sprite(d + "picture", 2)], parent=root,
                       position=[7.85, 2.9, 7.9], scale=[0.7, 0.7, 1], active=False)
    lamps = []
    for i, x in enumerate(LAMPS_X):
        # Low enough to show under the buttons of a wide screen; the cord reaches the wall's top
        # on a tall one.
        _, ids = s.obj("Lamp %d" % (i + 1), [sprite(d + "lamp_simple", 3)], parent=root,
                       position=[x, LAMP_Y, 5.8])
        top = LAMP_Y + 0.7
        s.obj("Cord", [sprite(d + "lamp_cord", 2)], parent=root,
              position=[x, (5.4 + top) / 2, 5.81], scale=[1, round(5.4 - top, 3), 1])
        lamps.append(ref(ids[0]))
    plants, _ = s.obj("Plants", [], parent=root, active=False)
    s.obj("Plant", [sprite(d + "plant", FLOOR_ORDER)], parent=plants,
          position=[8.6, 1.25, depth(0.1)])
    s.obj("PlantSmall", [sprite(d + "plant_small", FLOOR_ORDER)], parent=plants,
          position=[7.55, 0.75, depth(0.0)])
    x, y = ENTERTAINMENT
    fun, _ = s.obj("Entertainment", [], parent=root, position=[x, y, depth(y)], active=False)
    gramophone, _ = s.obj("Gramophone", [sprite(d + "entertainment_1", FLOOR_ORDER)], parent=fun,
                          position=[0, 1.0, 0], active=False)
    aquarium, _ = s.obj("Aquarium", [sprite(d + "entertainment_2", FLOOR_ORDER)], parent=fun,
                        position=[0, 1.05, 0], active=False)
    # The parrot's skeleton stands on a perch of its own.
    parrot, parrot_ids = s.obj("Parrot", [comp("SkeletonAnimation", skeletonData="skeletons/parrot",
                                               animationName="idle",
                                               sortingOrder=FLOOR_ORDER)],
                               parent=fun, scale=[0.9, 0.9, 1], active=False)
    return {"carpet": ref(carpet), "curtains": ref(curtains), "picture": ref(picture),
            "plants": ref(plants), "lamps": lamps,
            "simple_lamp_sprite": d + "lamp_simple", "new_lamp_sprite": d + "lamp_new",
            "entertainment": ref(fun), "entertainments": [ref(gramophone), ref(aquarium),
                                                          ref(parrot)],
            "parrot_animation": ref(parrot_ids[0]), "parrotSounds": PARROT_SOUNDS}


# The places of the map in its order; the meadow's room is the room's own pictures.
PLACES = ["meadow", "seaside", "mountain", "castle"]
# Under the ceiling, over the kitchen's awning: in view at 19.5:9, where the screen's top is
# 4.25, as on squarer screens.
GARLAND_Y = 3.92
WALL_PIECE = (-7.3, 3.1)  # on the left wall, between the shelf and the garland
COUNTER_PIECE_X = -4.4  # the bar's left end, clear of its mats, from the bar's centre


def cafe_places(s, root, fields):
    """The things of each place, one group a place (the round shows the day's one), and the
    room's pictures the round dresses for it."""
    room = {o["name"]: o for o in s.objects if o.get("parent") == root}
    for name in ("Wall", "Floor", "Window"):
        fields["room_" + name.lower()] = ref(room[name]["components"][0]["id"])
    places = []
    for i, place in enumerate(PLACES):
        art = "art/cafe/places/%s/" % place
        group, _ = s.obj("Place " + place, [], parent=root, active=i == 0)
        s.obj("Garland", [sprite(art + "garland", 2)], parent=group,
              position=[-6.2, GARLAND_Y, 7.8])
        s.obj("Garland", [sprite(art + "garland", 2, flipX=True)], parent=group,
              position=[6.4, GARLAND_Y, 7.8])
        s.obj("WallPiece", [sprite(art + "wall_piece", 1)], parent=group,
              position=[WALL_PIECE[0], WALL_PIECE[1], 8], scale=[0.85, 0.85, 1])
        s.obj("CounterPiece", [sprite(art + "counter_piece", 4)], parent=group,
              position=[round(BAR[0] + COUNTER_PIECE_X, 3), round(BAR[1] + 1.4, 3),
                        round(depth(BAR[1] - 1.0) - 0.01, 3)])
        room_art = "art/cafe/room/" if i == 0 else art
        places.append({"name": place, "wall": room_art + "wall", "floor": room_art + "floor",
                       "window": room_art + "window", "props": ref(group)})
    fields["places"] = places


def cafe_day_signs(s, root):
    """The closed sign on the door (it drops onto its nail when the day is over), the start
    panel and the collect-all-money prompt. Returns the controller's fields."""
    nail, _ = s.obj("DoorNail", [], parent=root, position=[-4.95, 2.3, 6.2])
    sign, _ = s.obj("ClosedSign", [sprite("art/ui_cafe/closed_sign", 8)], parent=nail,
                    position=[0, -0.34, 0], active=False)
    start, _ = s.obj("StartPanel", [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 20], [900, 600]),
        comp("CanvasGroup", blocksRaycasts=False),
        comp("Image", sprite="art/ui_cafe/start_panel", raycastTarget=False)], parent=SAFE)
    _, day = label(s, start, "Day", "Day 1", size=110, anchors=((0, 0.52), (1, 0.86)),
                   inset=(-180, 0))
    _, money = label(s, start, "Task", "Goal $35", size=84, anchors=((0, 0.16), (1, 0.48)),
                     inset=(-180, 0), color=[0.2, 0.55, 0.25, 1])
    # A card under the top panel, over the empty kitchen hatch, with the hand over the coins at
    # its left: low on the screen it hid the front tables, whose money it asks for.
    prompt, _ = s.obj("CollectAllMoney", [
        rect([0.5, 1], [0.5, 1], [0.5, 1], [-50, -205], [840, 150]),
        comp("Image", sprite="art/ui_cafe/results_row", type="Sliced",
             border={"left": 60, "bottom": 60, "right": 60, "top": 60}, raycastTarget=False)],
        parent=SAFE, active=False)
    s.obj("Hand", [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [100, 0], [260, 220]),
                   comp("Image", sprite="art/ui_cafe/collect_prompt", raycastTarget=False)],
          parent=prompt)
    _, text = label(s, prompt, "Text", "Collect all the money!", key="collect_all_money",
                    size=60, anchors=((0.2, 0), (1, 1)), inset=(-40, 0))
    s.objects[-1]["components"][1]["fields"].update(bestFit=True, minFontSize=36)
    return {"closed_table": ref(sign), "start_group": ref(start), "start_day_text": ref(day),
            "start_money_text": ref(money), "collect_all_money_anim": ref(prompt),
            "collect_all_money_text": ref(text)}


def component_id(s, oid, type_):
    o = next(o for o in s.objects if o["id"] == oid)
    return next(c["id"] for c in o["components"] if c["type"] == type_)


def cafe_results(s, day_buttons):
    """The results panel of the day's end (hidden while the day runs): the verdict over a
    badge, four rows of an icon and a sum, the rate-me star in its corner, and under it the
    round buttons that lead on (drawn in the world, so below the card rather than on it)."""
    panel, panel_ids = s.obj("ResultsPanel", [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 110], [1100, 720]),
        comp("CanvasGroup", alpha=0),
        comp("Image", sprite="art/ui_cafe/results_panel", type="Sliced",
             border={"left": 110, "bottom": 110, "right": 110, "top": 110}, raycastTarget=True)],
        parent=SAFE, active=False)
    win, _ = s.obj("BadgeWin", [rect([0, 1], [0, 1], [0.5, 0.5], [210, -150], [300, 212]),
                                comp("Image", sprite="art/ui_cafe/badge_win", raycastTarget=False)],
                   parent=panel)
    lose, _ = s.obj("BadgeLose", [rect([0, 1], [0, 1], [0.5, 0.5], [210, -150], [300, 212]),
                                  comp("Image", sprite="art/ui_cafe/badge_lose",
                                       raycastTarget=False)], parent=panel, active=False)
    # Some languages say "try again" at length: the verdict shrinks rather than wraps.
    _, verdict = label(s, panel, "Verdict", "Well done!", size=76,
                       anchors=((0.32, 0.72), (0.84, 0.94)), inset=(0, 0), min_size=48)
    # The verdict's green or red is bright on the cream card: the house outline makes it read.
    s.objects[-1]["components"][1]["fields"].update(outlineColor=OUTLINE, outlineWidth=5)
    sums = {}
    for i, (key, icon) in enumerate([("needed_text_sum", "icon_target"),
                                     ("earned_text_sum", "icon_earned"),
                                     ("bank_text_sum", "icon_bank"),
                                     ("total_text_sum", "icon_total")]):
        row, _ = s.obj("Row%d" % (i + 1), [
            rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -308 - i * 102], [820, 90]),
            comp("Image", sprite="art/ui_cafe/results_row", type="Sliced",
                 border={"left": 50, "bottom": 50, "right": 50, "top": 50}, raycastTarget=False)],
            parent=panel)
        s.obj("Icon", [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [80, 0], [96, 96]),
                       comp("Image", sprite="art/ui_cafe/" + icon, raycastTarget=False)],
              parent=row)
        _, sums[key] = label(s, row, "Sum", "$0", size=64, anchors=((0.2, 0), (0.92, 1)),
                             inset=(0, 0), align="MiddleRight")
    star, _ = s.obj("RateMeStar", [
        rect([1, 1], [1, 1], [0.5, 0.5], [-120, -120], [170, 170]),
        comp("Image", sprite="art/ui_cafe/star"), comp("Button"), comp("OpenRateMeButton")],
        parent=panel)
    buttons, _ = s.obj("ResultButtons", [], active=False)
    row = {}
    for name, kind, icon, x in [("NextDayButton", "Play", "icon_play", 2.6),
                                ("ResultRestartButton", "Restart", "icon_restart", 2.6),
                                ("ResultMenuButton", "Menu", "icon_menu", -2.6),
                                ("ExitButton", "Menu", "icon_menu", -2.6),
                                ("ResultCatalogButton", "Catalog", "icon_catalog", 0)]:
        row[name] = sprite_button(s, name, kind, icon, "center", x, "bottom", 1.15, scale=0.8,
                                  parent=buttons)
    shine, _ = s.obj("CatalogShine", [sprite("art/ui_cafe/star", 19)],
                     parent=row["ResultCatalogButton"][0], position=[0, 0.06, 0.01],
                     scale=[3.4, 3.4, 1], active=False)
    fields = {"winner_group": ref(panel), "result_day_text": ref(verdict),
              "next_day_btn": ref(row["NextDayButton"][0]),
              "restart_btn": ref(row["ResultRestartButton"][0]),
              "menu_btn": ref(row["ResultMenuButton"][0]), "exit_btn": ref(row["ExitButton"][0]),
              "rate_me_star": ref(star), "catalog_btn": ref(component_id(s, row["ResultCatalogButton"][0],
                                                "ButtonController")),
              "catalog_btn_shine": ref(shine), "buttons_group": ref(buttons),
              "win_badge": ref(win), "lose_badge": ref(lose),
              "day_buttons": [ref(b) for b in day_buttons]}
    fields.update({k: ref(v) for k, v in sums.items()})
    s.obj("Results", [comp("FinalScreen", **fields)])


def playground():
    s = Scene()
    camera(s, [1.0, 0.95, 0.87, 1])
    left, bottom, right, top = VIEW_BOX
    s.objects[-1]["components"][1] = {"type": "CameraViewBox", "id": 12, "fields": {
        "center": [round((left + right) / 2, 3), round((bottom + top) / 2, 3)],
        "size": [round(right - left, 3), round(top - bottom, 3)]}}
    root, _ = s.obj("Cafe", [])
    # The room.
    s.obj("Wall", [sprite("art/cafe/room/wall", 0)], parent=root, position=[0, FLOOR_Y + 2.3, 9])
    # Taller than the picture, so it reaches the bottom edge of squarer screens too (down to
    # 5:4); its top stays under the wall's skirting, 0.1 above the floor line.
    floor_bottom = -7.3
    floor_scale = round((FLOOR_Y + 0.1 - floor_bottom) / 6.6, 3)
    s.obj("Floor", [sprite("art/cafe/room/floor", 0)], parent=root,
          position=[0, round((FLOOR_Y + 0.1 + floor_bottom) / 2, 3), 9.5],
          scale=[1, floor_scale, 1])
    s.obj("Window", [sprite("art/cafe/room/window", 1)], parent=root, position=[5.3, 2.5, 8])
    # On the left wall, above the waiting line's heads; the right wall keeps the picture.
    s.obj("Shelf", [sprite("art/cafe/room/wall_shelf", 1)], parent=root, position=[-7.9, 2.1, 8])
    # The kitchen behind its hatch: the back, the chef, the wall with the hole, the counter.
    s.obj("KitchenBack", [sprite("art/cafe/kitchen/kitchen_back", 1)], parent=root,
          position=[HATCH[0], HATCH[1], 7])
    chef, chef_ids = s.obj("Chef", [comp("SkeletonAnimation", skeletonData="skeletons/chef",
                                         initialSkinName="RaccoonPapa",
                                         animationName="idle_cook", sortingOrder=2)],
                           parent=root, position=[HATCH[0], HATCH[1] - 0.95, 6.5],
                           scale=[0.85, 0.85, 1])
    smoke = json.load(open(os.path.join(ASSETS, "resources", "effects",
                                        "CookingSmoke.json")))["objects"][0]["components"][0]
    smoke = dict(smoke)
    smoke["fields"] = dict(smoke["fields"], sortingOrder=2)
    _, smoke_ids = s.obj("CookingSmoke", [smoke], parent=root,
                         position=[HATCH[0] + 0.9, HATCH[1] - 0.2, 6.4])
    s.obj("KitchenWall", [sprite("art/cafe/kitchen/kitchen_wall", 3)], parent=root,
          position=[HATCH[0] - 1.2, HATCH[1] + 0.22, 6])
    s.obj("BarCounter", [sprite("art/cafe/kitchen/bar_counter", 4)], parent=root,
          position=[BAR[0], BAR[1], depth(BAR[1] - 1.0)])
    register, _ = s.obj("CashRegister", [sprite("art/cafe/money/cash_register", 4)], parent=root,
          position=[BAR[0] + 3.93, BAR[1] + 1.5, depth(BAR[1] - 1.0) - 0.01])
    bar_places = []
    refs = {}
    # A mat's touch area is as wide as the mats are apart, and as tall: 9 mm on a 6-inch phone.
    mat_touch = round(min(b - a for a, b in zip(MATS, MATS[1:])), 2)
    for i, m in enumerate(MATS):
        oid, ids = s.obj("BarPlace %d" % (i + 1), [
            comp("BoxCollider2D", size=[mat_touch, mat_touch], offset=[0, 0.1]),
            comp("BarPlace", click_sound=SOUNDS["click"])],
            parent=root, position=[BAR[0] + m, BAR[1] + 1.18, 5])
        bar_places.append(ref(ids[1]))
        refs["bar_place_%d" % i] = oid
    oid, _ = s.obj("Wastebasket", [sprite("art/cafe/money/wastebasket", FLOOR_ORDER),
                                   comp("BoxCollider2D", size=[1.4, 1.6]),
                                   comp("Wastebasket", click_sound=SOUNDS["click"])],
                   parent=root, position=[WASTEBASKET[0], WASTEBASKET[1], depth(-0.2)])
    refs["wastebasket"] = oid
    stubs = []
    for i, (x, y) in enumerate(REST):
        oid, _ = s.obj("RestSpot %d" % (i + 1), [], parent=root, position=[x, y, depth(y)])
        stubs.append(ref(oid))
        refs["rest_%d" % i] = oid
    # Tables.
    tables, table_objects = [], []
    for i, (name, pos, levels) in enumerate(TABLES):
        oid, table = cafe_table(s, root, name, pos, levels)
        tables.append(ref(table))
        table_objects.append(oid)
        refs["table_%d" % i] = oid
    # Dishes: the template (a plate, the food on it, the coins left after eating) and their
    # parent.
    dishes_group, _ = s.obj("Dishes", [], parent=root)
    template, tids = s.obj("DishTemplate", [], parent=root, active=False)
    # On the floor's order: depth puts a dish before its table, behind a waiter who passes.
    _, plate = s.obj("Plate", [sprite("art/food/plate", FLOOR_ORDER)], parent=template)
    _, food = s.obj("Food", [sprite("art/food/pancakes", FLOOR_ORDER)], parent=template,
                    position=[0, 0, -0.001])
    coins, _ = s.obj("Coins", [sprite("art/food/coins", FLOOR_ORDER)], parent=template,
                     position=[0, 0, -0.002], active=False)
    s.objects[[o["id"] for o in s.objects].index(template)]["components"].append(
        {"type": "Dish", "id": s.new_id(), "fields": {
            "dish_render": ref(food[0]), "plate_render": ref(plate[0]), "coins": ref(coins),
            "hatch_position": [HATCH[0], HATCH[1] - 0.5, 0]}})
    # The waiter: the object that rolls, the holder that scales and turns him, the skeleton,
    # and two hand anchors that follow its hand bones.
    waiter, _ = s.obj("Tumbo", [], parent=root, position=[1.2, -0.7, depth(-0.7)])
    holder, _ = s.obj("TumboHolder", [], parent=waiter, scale=[0.85, 0.85, 1])
    body, body_ids = s.obj("Body", [comp("SkeletonAnimation", skeletonData="skeletons/tumbo",
                                         animationName="idle",
                                         sortingOrder=FLOOR_ORDER)], parent=holder)
    right, _ = s.obj("HandRight", [], parent=body, position=[0, 0, -0.3])
    left, _ = s.obj("HandLeft", [], parent=body, position=[0, 0, -0.3])
    s.objects[[o["id"] for o in s.objects].index(waiter)]["components"].append(
        {"type": "Waiter", "id": s.new_id(), "fields": {
            "posRightHand": ref(right), "parentRightHand": ref(right),
            "posLeftHand": ref(left), "parentLeftHand": ref(left),
            "tumbos_go": ref(body), "waiter_animation": ref(body_ids[0]),
            "tumboHolder": ref(holder), "take_dish_sound": SOUNDS["take"],
            "put_dish_sound": SOUNDS["put"], "trash_dish_sound": SOUNDS["trash"],
            "tumboCheerfulSound": ["tumbo-%d" % i for i in range(1, 7)], "stub": stubs}})
    decorations = cafe_decorations(s, root)
    # The arrow over the selected guest.
    # The round puts the group 3.5 above the guest's feet; the arrow hangs a little lower, its
    # tip just over the tallest guest's ears, so that over a pair's back guest it stays in view.
    arrow_group, _ = s.obj("GuestArrow", [], parent=root, active=False)
    s.obj("Arrow", [sprite("art/ui_cafe/arrow", 30)], parent=arrow_group, position=[0, -0.35, 0])

    # Off the floor: home and again in the top left corner, on the wall above the waiting
    # line and left of the day's panel, the catalog in the bottom right corner. The two that
    # would end the day, and the catalog while it runs, ask first: the tick shows beside them.
    day_buttons = []
    for name, kind, icon, h, x, v, y, scale, tick_at, voice in [
            ("MenuButton", "Menu", "icon_menu", "left", 0.95, "top", -0.95, 0.65, (0, -1.95),
             "ask-menu"),
            ("RestartButton", "Restart", "icon_restart", "left", 2.75, "top", -0.95, 0.65,
             (0, -1.95), "ask-restart"),
            ("CatalogButton", "Catalog", "icon_catalog", "right", -1.2, "bottom", 1.3, 0.8,
             (-2.2, 0), "ask-catalog")]:
        oid, _ = sprite_button(s, name, kind, icon, h, x, v, y, scale=scale)
        tick, _ = sprite_button(s, name.replace("Button", "Tick"), kind, "icon_tick", h,
                                x + tick_at[0], v, y + tick_at[1], scale=0.8)
        tick_obj = s.find(tick)
        # A picture with a touch area: the asking button listens for it.
        tick_obj["components"] = [c if c["type"] != "ButtonController" else
                                  {"type": "AskFirstTick", "id": c["id"]}
                                  for c in tick_obj["components"]]
        tick_obj["active"] = False
        for c in tick_obj["components"]:
            if c["type"] == "SpriteRenderer":
                c["fields"]["sortingOrder"] = 45
        for o in s.objects:
            if o.get("parent") == tick:
                o["components"][0]["fields"]["sortingOrder"] = 46
        s.find(oid)["components"].append(
            dict(comp("AskFirst", tick=ref(tick), voice=voice, seconds=3.0, grow=1.25),
                 id=s.new_id()))
        day_buttons.append(oid)
    ui_root(s)
    panel = title_panel(s, width=900)
    _, day = label(s, panel, "Day", "Day 1", size=48, anchors=((0, 0), (0.36, 1)), inset=(-30, 0))
    _, target = label(s, panel, "Target", "Goal 35", size=48, anchors=((0.36, 0), (0.7, 1)),
                      inset=(-20, 0))
    # The day's earnings, grown with every table cleared; the coins icon of the results panel
    # beside them is made last (MoneyIcon, below) so the other objects keep their ids.
    _, money = label(s, panel, "Money", "0", size=48, anchors=((0.79, 0), (1, 1)), inset=(-20, 0))
    signs = cafe_day_signs(s, root)
    copy_parts(s, "pause")
    for o in s.objects:
        if o["id"] == 330:  # the pause button goes to the top right corner
            o["components"][0]["fields"].update(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1],
                                                anchoredPosition=[-40, -24], sizeDelta=[210, 164])
        # A child knows the pause and play signs; the words would need reading.
        if o["id"] == 340:
            sign_for_label(o, "art/ui_cafe/icon_pause", 92)
        if o["id"] == 450:
            sign_for_label(o, "art/ui_cafe/icon_play", 100)
    menu = [{"sprite": "art/food/" + f, "plate": "art/food/" + p, "need_plate": on, "price": c}
            for f, p, on, c in MENU]
    set_root_components(s, [
        comp("PlaygroundController", self=ref(root), music="Music - Cafe", line_places=3, day_text=ref(day), target_text=ref(target),
             money_text=ref(money), tables=tables,
             flowers=["art/cafe/decor/flowers_%d" % i for i in range(3)],
             arrow_group=ref(arrow_group), food=menu, bar_places=bar_places,
             dishes_group=ref(dishes_group), dish_template=ref(template),
             new_dish_sound=SOUNDS["ready"], tumbos_chef_animation=ref(chef_ids[0]),
             coocking_smoke=ref(smoke_ids[0]), cookCooking=SOUNDS["cooking"]),
        comp("CatalogContrloller"),
        comp("Upgrades", waiter_rollers=[{"movespeed": 200}, {"movespeed": 240},
                                         {"movespeed": 280}],
             chefs_coocking_time=[8, 6, 4.5, 3.5], chefs_dishes_count=[3, 5, 6],
             tables_sprites=["art/cafe/furniture/table_%d" % i for i in range(4)],
             tablesclothes_sprites=["art/cafe/furniture/tablecloth_%d" % i for i in range(4)],
             chairs_sprites=["art/cafe/furniture/chair_%d" % i for i in range(4)]),
        comp("InputManager"), comp("LevelsController"),
        # A phone going to the background, or the window losing the focus, pauses the day
        # as the pause sign does: it goes on only from the panel.
        comp("PausePanel", pannel=ref(421), blocker=ref(410), blocker_handler=ref(413),
             ignore_application_pause=False)])
    cafe_walkway(s, refs)
    day_clock(s)
    customer_walkway(s, table_objects)
    # The first day's pointing finger, over everything in the cafe.
    finger, finger_ids = s.obj("Finger", [
        comp("SkeletonAnimation", skeletonData="skeletons/finger", animationName="idle",
             sortingOrder=40)], position=[0, 0, -4])
    root_components = s.objects[1]["components"]
    root_components.append(dict(comp("FingerTip", finger=ref(finger),
                                     fingerSkeleton=ref(finger_ids[0])),
                                id=2 + len(root_components)))
    fields = s.objects[1]["components"][0]["fields"]
    fields["cash_register"] = ref(register)
    fields.update(decorations)
    fields.update(signs)
    day_buttons.append(330)  # the pause button hides behind the results too
    cafe_results(s, day_buttons)
    s.obj("MoneyIcon", [rect([0.745, 0.5], [0.745, 0.5], [0.5, 0.5], [0, 0], [84, 84]),
                        comp("Image", sprite="art/ui_cafe/icon_earned", raycastTarget=False)],
          parent=panel)
    cafe_places(s, root, fields)
    s.write("PlayGround")


# The catalog's pages in book order: (page name, upgrade type, tab picture, item pictures,
# heading key). Item i of a type is bought at level i + 1; skates and chef 1 are owned from
# the start. Prices are first guesses for balancing: a day's target starts near 35 and a good
# day earns a little more, so the first table or tablecloths come after two or three days.
CATALOG_PAGES = [
    ("Skates", "ROLLERS", "skates", "skates", [0, 130, 280]),
    ("Tables", "TABLE", "tables", "table", [100, 220, 380]),
    ("Chairs", "CHAIR", "chairs", "chair", [80, 180, 320]),
    ("Chefs", "CHEFS", "chefs", "chef", [0, 180, 340]),
    ("Fun", "ENTERTAINMENT", "entertainment", "entertainment", [110, 240, 400]),
    ("Decorations", "DECORATIONS", "decorations", "decoration", [60, 110, 170, 240, 320, 400]),
]
# The controller's item list of each type.
CATALOG_LISTS = {"ROLLERS": "rollers", "TABLE": "tables", "CHAIR": "chairs", "CHEFS": "chefs",
                 "ENTERTAINMENT": "entertainmnts", "DECORATIONS": "decorations"}
INK = [0.42, 0.24, 0.16, 1]
ROW_Y = [2.0, -0.45, -2.9]    # rows of a page, in the book's units
PAGE_X = [-7.9, 0.7]         # left edge of the left and the right page's content
TAB_STEP = 1.75              # between the tabs, in the book's units


def catalog_item(s, page, kind, art, n, price, x0, y):
    """One row: the icon (check mark over its corner), the description above the price tag
    and the buy button."""
    item, item_ids = s.obj("Item%d" % n, [], parent=page, position=[x0, y, 0])
    icon, icon_ids = s.obj("Icon", [comp("SpriteRenderer", sprite="art/catalog/items/%s_%d_dark"
                                         % (art, n), sortingOrder=4)],
                           parent=item, position=[1.2, 0, 0], scale=[0.85, 0.85, 1])
    check, _ = s.obj("Check", [comp("SpriteRenderer", sprite="art/catalog/check",
                                    sortingOrder=6)],
                     parent=item, position=[1.95, -0.65, 0], scale=[0.6, 0.6, 1])
    desc, desc_ids = s.obj("Description", [
        comp("TextMesh", text="", fontSize=40, characterSize=0.1, anchor="UpperLeft",
             alignment="Left", color=INK, sortingOrder=5),
        comp("TextMeshController", m_maxWidth=3.4)], parent=item, position=[2.55, 1.05, 0])
    price_obj, price_ids = s.obj("Price", [
        comp("TextMesh", text="$ %d" % price, fontSize=38, characterSize=0.1,
             anchor="MiddleCenter", alignment="Center", fontStyle="Bold", color=INK,
             sortingOrder=5)], parent=item, position=[3.75, -0.8, 0])
    s.obj("Tag", [comp("SpriteRenderer", sprite="art/catalog/price_tag", sortingOrder=4)],
          parent=price_obj, position=[-0.28, 0, 0], scale=[0.7, 0.7, 1])
    buy, buy_ids = s.obj("BuyButton", [
        comp("SpriteRenderer", sprite="art/catalog/buy_button", sortingOrder=10),
        comp("BoxCollider2D", size=[3.2, 2.3]),
        comp("ButtonController", type="BuyItem",
             sprites=["art/catalog/buy_button", "art/catalog/buy_button"],
             click_sound="Button - Click", catalog_item=ref(0))],
        parent=item, position=[6.15, -0.8, -0.5], scale=[0.85, 0.85, 1])
    fields = dict(tumbo_icon_dark="art/catalog/items/%s_%d_dark" % (art, n),
                  tumbo_icon_colorful="art/catalog/items/%s_%d" % (art, n), upgrade_type=kind,
                  price=price, text_label="catalog_%s_%d" % (art, n),
                  icon_render=ref(icon_ids[0]), text_description=ref(desc_ids[0]),
                  text_price=ref(price_ids[0]), button=ref(buy), check_icon=ref(check))
    item_comp = comp("CatalogItem", **fields)
    item_comp["id"] = s.new_id()
    s.find(item)["components"].append(item_comp)
    s.find(buy)["components"][2]["fields"]["catalog_item"] = ref(item_comp["id"])
    return item_comp["id"], buy


def catalog():
    s = Scene()
    camera(s, [1, 0.93, 0.9, 1])
    # Narrow screens keep the whole spread and its tabs wide enough beside a notch.
    s.objects[0]["components"][1]["fields"] = {"aspects": [
        {"x": 13, "y": 6, "type": 1}, {"x": 37, "y": 18, "type": 1}, {"x": 18, "y": 9, "type": 1},
        {"x": 16, "y": 9, "type": 0}, {"x": 17, "y": 10, "type": 2}, {"x": 16, "y": 10, "type": 2},
        {"x": 3, "y": 2, "type": 2}, {"x": 4, "y": 3, "type": 2}]}
    root, _ = s.obj("Catalog", [])
    s.obj("Background", [comp("SpriteRenderer", sprite="art/catalog/background",
                              sortingOrder=0)], position=[0, 0, 6], scale=[1.25, 1.25, 1])
    book, _ = s.obj("Book", [comp("Alignment", hAlign="center", xOffset=0.65, vAlign="center",
                                  yOffset=-0.55),
                             comp("SpriteRenderer", sprite="art/catalog/book", sortingOrder=2)],
                    position=[0, 0, 5], scale=[0.75, 0.75, 1])
    # A tab's object stands at its picture (where the finger points); the rest of the tab
    # tucks under the book.
    # Each tab's touch area reaches its neighbours' (a finger's width on a phone), larger than
    # its picture.
    tabs, _ = s.obj("Tabs", [], parent=book, position=[-9.45, 0.05, 0.2])
    pages, headings, bookmarks, tour_steps = [], [], [], []
    lists = {v: [] for v in CATALOG_LISTS.values()}
    for index, (name, kind, tab_art, art, prices) in enumerate(CATALOG_PAGES):
        tab, _ = s.obj("Tab" + name, [
            comp("BoxCollider2D", offset=[0.1, 0], size=[2.0, TAB_STEP]),
            comp("Bookmark", bookmark_index=index, page_sound="Page - Turn")],
            parent=tabs, position=[0.2, TAB_STEP * (2.5 - index), 0])
        s.obj("Picture", [comp("SpriteRenderer", sprite="art/catalog/tabs/tab_" + tab_art,
                               sortingOrder=1)], parent=tab, position=[0.55, 0, 0],
              scale=[0.85, 0.85, 1])
        bookmarks.append(ref(tab))
        heading, _ = s.obj("Heading" + name, [
            comp("TextMesh", text=name, fontSize=64, characterSize=0.1, anchor="MiddleCenter",
                 alignment="Center", fontStyle="Bold", color=INK, sortingOrder=3),
            comp("TextMeshKey", text_key="catalog_page_" + tab_art)],
            parent=book, position=[-4.0, 3.75, 0])
        headings.append(ref(heading))
        page, _ = s.obj("Page" + name, [], parent=book)
        pages.append(ref(page))
        for i, price in enumerate(prices):
            x0 = PAGE_X[i // 3]
            item, buy = catalog_item(s, page, kind, art, i + 1, price, x0, ROW_Y[i % 3])
            lists[CATALOG_LISTS[kind]].append(ref(item))
            if kind == "TABLE" and i == 0:
                table_buy = buy
        if len(prices) <= 3:
            # The right page shows the best of the page, something to save up for.
            s.obj("Showcase", [comp("SpriteRenderer", sprite="art/catalog/items/%s_%d"
                                    % (art, len(prices)), sortingOrder=4)],
                  parent=page, position=[4.3, 0.2, 0], scale=[1.7, 1.7, 1])
        if kind == "TABLE":
            tour_steps.append(ref(tab))
    tour_steps.append(ref(table_buy))
    play, _ = s.obj("PlayButton", [
        comp("SafeAreaAlignment", hAlign="right", xOffset=-1.0, vAlign="bottom", yOffset=1.9),
        comp("SpriteRenderer", sprite="art/catalog/play_button", sortingOrder=10),
        comp("CircleCollider2D", radius=1.2),
        comp("ButtonController", type="Play", sprites=["art/catalog/play_button",
                                                       "art/catalog/play_button"],
             click_sound="Button - Click")],
        position=[0, 0, -2], scale=[0.8, 0.8, 1])
    tour_steps.append(ref(play))
    tour, _ = s.obj("Tour", [], active=False)
    s.obj("Overlay", [comp("SpriteRenderer", sprite="art/catalog/tour_overlay",
                           color=[1, 1, 1, 0.55], sortingOrder=8)],
          parent=tour, position=[0, 0, 1], scale=[50, 25, 1])
    finger, finger_ids = s.obj("Finger", [
        comp("SkeletonAnimation", skeletonData="skeletons/finger", animationName="idle",
             sortingOrder=30)], position=[0, 0, -4])
    ui_root(s)
    bank_panel, _ = s.obj("BankPanel", [
        rect([1, 1], [1, 1], [1, 1], [-40, -20], [380, 140]),
        comp("Image", sprite="art/catalog/bank", raycastTarget=False)], parent=SAFE)
    # The piggy bank is on the left; the sum goes in the space right of it.
    bank_obj, bank = label(s, bank_panel, "Bank", "$ 0", size=56, anchors=((0.5, 0.5), (0.5, 0.5)),
                    pos=(55, 0), inset=(210, 120))
    no_money_obj, no_money = label(s, SAFE, "NotEnoughMoney", "Not enough money!", key="catalog_no_money",
                        size=60, anchors=((0.5, 1), (0.5, 1)), pos=(0, -90),
                        inset=(900, 110), color=[0.78, 0.18, 0.14, 1])
    # Right of the buy buttons on the left page, which it must not cover while it asks for one.
    hint, hint_ids = s.obj("HintWindow", [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [440, 60], [840, 355]),
        comp("Image", sprite="art/catalog/hint_window", raycastTarget=False),
        comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False)], parent=SAFE)
    hint_label, hint_text = label(s, hint, "Text", "", size=50, anchors=((0.5, 0.5), (0.5, 0.5)),
                         pos=(0, 22), inset=(690, 200))
    # Longer translations shrink to stay inside their boxes.
    for text_owner in (hint_label, no_money_obj, bank_obj):
        for comp_ in s.find(text_owner)["components"]:
            if comp_["type"] == "Text":
                comp_["fields"].update(bestFit=True, minFontSize=34)
    ctrl = dict(self=ref(root), catalog_pages=pages, catalog_pages_text=headings,
                bookmarks=bookmarks, bank_money_text=ref(bank), not_enough_money_text=ref(no_money),
                music="Music - Catalog", not_enough_money_sound="no-money")
    ctrl.update(lists)
    set_root_components(s, [
        comp("CatalogContrloller", **ctrl),
        comp("CatalogTutorial", tutorial_group=ref(tour), step_click_objects=tour_steps,
             hint_window=ref(hint_ids[2]), hint_text=ref(hint_text),
             step_hints=["catalog_tour_1", "catalog_tour_2", "catalog_tour_3"],
             step_voices=["tour-1,tour-2", "tour-3", "tour-4"]),
        comp("FingerTip", finger=ref(finger), fingerSkeleton=ref(finger_ids[0])),
        comp("InputManager"), comp("LevelsController"),
        comp("SwitchBackToScene", target_scene="PlayGround")])
    s.write("Catalog")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Writes the four screen scenes.")
    parser.add_argument("--out", default=ASSETS, help="the assets folder (default: the repository's)")
    OUT = parser.parse_args().out
    start_menu()
    debug_menu()
    map_screen()
    playground()
    catalog()
