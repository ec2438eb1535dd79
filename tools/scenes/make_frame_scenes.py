#!/usr/bin/env python3
"""Writes the four screen scenes (StartMenu, Map, PlayGround, Catalog) into assets/scenes.

Run by hand after changing this file; its output is committed. The language menu and the pause
panel are shared pieces kept in frame_parts.json beside this script (their ids are below 1000;
everything made here counts from 1000).
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "assets", "scenes")
PARTS = json.load(open(os.path.join(HERE, "frame_parts.json")))

BROWN = [0.36, 0.2, 0.14, 1]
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

    def write(self, name):
        with open(os.path.join(SCENES, name + ".json"), "w") as f:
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
          inset=(-40, 0), align="MiddleCenter", color=BROWN):
    comps = [rect(list(anchors[0]), list(anchors[1]), [0.5, 0.5], list(pos), list(inset)),
             comp("Text", text=text, fontSize=size, fontStyle="Bold", alignment=align,
                  color=color, raycastTarget=False)]
    if key:
        comps.append(comp("LanguageTextKey", text_key=key))
    oid, ids = s.obj(name, comps, parent=parent)
    return oid, ids[1]


def title_panel(s, width=820, height=150, top=-20, x=0):
    oid, _ = s.obj("TitlePanel", [
        rect([0.5, 1], [0.5, 1], [0.5, 1], [x, top], [width, height]),
        comp("Image", sprite="art/demo/panel", raycastTarget=False)], parent=SAFE)
    return oid


def sprite_button(s, name, kind, icon, h, x, v, y, scale=1.0):
    """A round orange sprite button pinned to the safe area; the touch circle is a little
    larger than the picture."""
    oid, ids = s.obj(name, [
        comp("SafeAreaAlignment", hAlign=h, xOffset=x, vAlign=v, yOffset=y),
        comp("SpriteRenderer", sprite="art/frame/button", sortingOrder=20),
        comp("CircleCollider2D", offset=[0, 0.06], radius=1.3),
        comp("ButtonController", type=kind, sprites=["art/frame/button", "art/frame/button_pressed"],
             click_sound="Button - Click")],
        position=[0, 0, -2], scale=[scale, scale, 1])
    s.obj("Icon", [comp("SpriteRenderer", sprite="art/frame/" + icon, sortingOrder=21)],
          parent=oid, position=[0, 0.06, 0])
    return oid, ids[1]


def set_root_components(s, components):
    """The screen's root object (the first after the camera) holds its controllers."""
    for i, c in enumerate(components):
        c["id"] = 2 + i
    s.objects[1]["components"] = components


def copy_parts(s, key):
    s.objects.extend(json.loads(json.dumps(PARTS[key])))


def start_menu():
    s = Scene()
    camera(s, [1, 0.95, 0.87, 1])
    root, ids = s.obj("StartMenu", [])
    s.obj("Floor", [comp("Alignment", hAlign="center", vAlign="bottom", yOffset=1.5),
                    comp("SpriteRenderer", sprite="art/demo/floor", sortingOrder=0)],
          position=[0, 0, 5])
    s.obj("WindowLeft", [comp("SafeAreaAlignment", hAlign="left", xOffset=2.2, vAlign="top",
                              yOffset=-3.3),
                         comp("SpriteRenderer", sprite="art/demo/window", sortingOrder=1)],
          position=[0, 0, 4], scale=[0.75, 0.75, 1])
    door, door_ids = s.obj("Door", [
        comp("Alignment", hAlign="center", vAlign="bottom", yOffset=3.9),
        comp("SpriteRenderer", sprite="art/frame/door", sortingOrder=2)],
        position=[0, 0, 3], scale=[0.9, 0.9, 1])
    tumbo, _ = s.obj("Tumbo", [
        comp("Alignment", vAlign="bottom", yOffset=2.6),
        comp("SpriteRenderer", sprite="art/frame/tumbo", sortingOrder=6)],
        position=[-3, 0, 1], scale=[0.85, 0.85, 1])
    play, play_renderer = sprite_button(s, "PlayButton", "Play", "icon_play", "center", 4.2,
                                        "bottom", 2.6, scale=1.25)
    ui_root(s)
    # Right of centre, clear of the language caption on a narrow screen with a notch.
    panel = title_panel(s, width=640, x=130)
    label(s, panel, "Title", "Roller Cafe", key="menu_title", size=72)
    copy_parts(s, "language_settings")
    set_root_components(s, [
        comp("MenuController", self=ref(root), play_btn_render=ref(play_renderer),
             door=ref(door_ids[1]), door_open_sprite="art/frame/door_open", tumbo=ref(tumbo),
             music="Music - Menu", door_sound="OpenDoor", greeting="hp-1"),
        comp("InputManager"), comp("LevelsController"), comp("QuitMenu")])
    s.write("StartMenu")


def map_screen():
    s = Scene()
    camera(s, [0.87, 0.95, 1, 1])
    root, _ = s.obj("Map", [])
    s.obj("MapPicture", [
        comp("Alignment", hAlign="center", vAlign="center", yOffset=-0.55),
        comp("SpriteRenderer", sprite="art/frame/map", sortingOrder=0),
        comp("BoxCollider2D", size=[12, 6.4]), comp("MapControllerTouch")],
        position=[0, 0, 5], scale=[0.92, 0.92, 1])
    # Tumbo waits by the first cafe.
    s.obj("CharacterIcon", [
        comp("Alignment", hAlign="center", xOffset=-3.1, vAlign="center", yOffset=-1.6),
        comp("SpriteRenderer", sprite="art/frame/tumbo", sortingOrder=5)],
        position=[0, 0, 2], scale=[0.42, 0.42, 1])
    ui_root(s)
    panel = title_panel(s)
    label(s, panel, "Title", "Our journey", key="map_title", size=64)
    hint, _ = s.obj("TapHint", [
        rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 24], [900, 90]),
        comp("Image", sprite="art/demo/panel", raycastTarget=False)], parent=SAFE)
    label(s, hint, "Text", "Tap to go on", key="map_tap", size=40, color=[0.66, 0.4, 0.25, 1])
    set_root_components(s, [
        comp("MapController", self=ref(root), continue_after=4),
        comp("InputManager"), comp("LevelsController"),
        comp("SwitchBackToScene", target_scene="StartMenu")])
    s.write("Map")


def walkway_graph(s, refs=None):
    """The waiter's walkway: an aisle under the bar, one between the two rows of tables and one
    in front, joined at three places; every table, bar place, the wastebasket and the two rest
    spots hang off an aisle as a spur, so an object that is not there (a table not bought yet)
    takes only its own point out. Point 0 is the waiter's home. `refs` maps a point's role to
    the id of the object it belongs to, once those objects are in the scene."""
    refs = refs or {}
    points, edges, index = [], [], {}

    def point(role, x, y):
        index[role] = len(points)
        p = {"point": [x, y, round(0.1 * y, 3)], "object_scale": 0.8}
        if role in refs:
            p["referenced_object"] = ref(refs[role])
        points.append(p)

    def chain(*roles):
        for a, b in zip(roles, roles[1:]):
            edges.append({"point_a": index[a], "point_b": index[b]})

    columns = [0.0, 2.8, 5.6]  # the tables' x
    bar_aisle = [-4.2, -3.0, -1.8, -0.6, 1.4, 4.2]
    aisle = [-0.6, 0.0, 1.4, 2.8, 4.2, 5.6]  # the two aisles along the tables
    point("home", -1.2, 0.4)
    for x in bar_aisle:
        point(("bar_aisle", x), x, 0.9)
    for x in aisle:
        point(("middle", x), x, -1.4)
    for x in aisle:
        point(("front", x), x, -3.7)
    for i, x in enumerate([-3.0, -1.8, -0.6]):
        point("bar_place_%d" % i, x, 1.6)
    point("wastebasket", -4.6, 1.6)
    point("rest_0", -2.6, 0.3)
    point("rest_1", 2.1, 0.4)
    for row, y in enumerate([-1.05, -3.35]):
        for col, x in enumerate(columns):
            point("table_%d" % (row * 3 + col), x, y)

    chain(*[("bar_aisle", x) for x in bar_aisle])
    chain(*[("middle", x) for x in aisle])
    chain(*[("front", x) for x in aisle])
    for x in [-0.6, 1.4, 4.2]:
        chain(("bar_aisle", x), ("middle", x), ("front", x))
    for i, x in enumerate([-3.0, -1.8, -0.6]):
        chain("bar_place_%d" % i, ("bar_aisle", x))
    chain("wastebasket", ("bar_aisle", -4.2))
    chain(("bar_aisle", -1.8), "home", ("bar_aisle", -0.6))
    chain(("bar_aisle", -3.0), "rest_0", ("bar_aisle", -1.8))
    chain("rest_1", ("bar_aisle", 1.4))
    for col, x in enumerate(columns):
        chain("table_%d" % col, ("middle", x))
        chain("table_%d" % (3 + col), ("front", x))
    s.obj("Ways", [comp("Ways", waypoints=points, edges=edges)])


# The cafe, in world units (camera size 4.6, so that a guest 2.1 units tall stands 1.5 cm on a
# 6-inch phone; y up; z is depth, 0.1 of y on the floor, so that whatever stands lower on the
# screen is drawn in front). The door is off the left edge: guests queue along the back wall
# from x -6 leftwards. The kitchen and its bar sit at the back wall, the tables on the floor in
# two rows; the waiter rolls behind the back row (in front of the bar) and between the rows.
CAMERA_SIZE = 4.6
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
BACK_GAPS = [-2.5, 2.5, 7.8]  # where the waiter passes the back row
# (food, plate, drawn on the plate, price): the chef's first 3, 5 or 6 by chef level.
MENU = [("cocoa", "saucer", False, 3), ("pancakes", "plate", True, 5),
        ("juice", "saucer", False, 3), ("cupcake", "saucer", True, 4),
        ("pasta", "plate", True, 6), ("cake_slice", "plate", True, 5),
        ("ice_cream", "saucer", True, 4)]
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
    back = [x for _, (x, y), _ in TABLES if y > -2]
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
        aisle_y = BAR_AISLE_Y if y > -2 else MIDDLE_AISLE_Y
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
        chain("table_%d" % i, ("bar", x) if y > -2 else ("middle", x))
    s.obj("Ways", [comp("Ways", waypoints=points, edges=edges)])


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
    arrow, _ = s.obj("Arrow", [sprite("art/ui_cafe/arrow", 30)], parent=table,
                     position=[0, 2.4, -0.5], active=False)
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
    return table, comps[-1]["id"]


def playground():
    s = Scene()
    camera(s, [1.0, 0.95, 0.87, 1])
    s.objects[-1]["components"][0]["fields"]["orthographicSize"] = CAMERA_SIZE
    root, _ = s.obj("Cafe", [])
    # The room.
    s.obj("Wall", [sprite("art/cafe/room/wall", 0)], parent=root, position=[0, FLOOR_Y + 2.3, 9])
    s.obj("Floor", [sprite("art/cafe/room/floor", 0)], parent=root,
          position=[0, FLOOR_Y - 3.2, 9.5])
    s.obj("Window", [sprite("art/cafe/room/window", 1)], parent=root, position=[5.3, 2.5, 8])
    s.obj("Shelf", [sprite("art/cafe/room/wall_shelf", 1)], parent=root, position=[8.0, 2.9, 8])
    # The kitchen behind its hatch: the back, the chef, the wall with the hole, the counter.
    s.obj("KitchenBack", [sprite("art/cafe/kitchen/kitchen_back", 1)], parent=root,
          position=[HATCH[0], HATCH[1], 7])
    chef, chef_ids = s.obj("Chef", [comp("SkeletonAnimation", skeletonData="skeletons/chef",
                                         initialSkinName="RaccoonPapa",
                                         animationName="idle_cook", sortingOrder=2)],
                           parent=root, position=[HATCH[0], HATCH[1] - 0.95, 6.5],
                           scale=[0.85, 0.85, 1])
    smoke = json.load(open(os.path.join(HERE, "..", "..", "assets", "resources", "effects",
                                        "CookingSmoke.json")))["objects"][0]["components"][0]
    smoke = dict(smoke)
    smoke["fields"] = dict(smoke["fields"], sortingOrder=2)
    _, smoke_ids = s.obj("CookingSmoke", [smoke], parent=root,
                         position=[HATCH[0] + 0.9, HATCH[1] - 0.2, 6.4])
    s.obj("KitchenWall", [sprite("art/cafe/kitchen/kitchen_wall", 3)], parent=root,
          position=[HATCH[0] - 1.2, HATCH[1] + 0.22, 6])
    s.obj("BarCounter", [sprite("art/cafe/kitchen/bar_counter", 4)], parent=root,
          position=[BAR[0], BAR[1], depth(BAR[1] - 1.0)])
    s.obj("CashRegister", [sprite("art/cafe/money/cash_register", 4)], parent=root,
          position=[BAR[0] + 3.93, BAR[1] + 1.5, depth(BAR[1] - 1.0) - 0.01])
    bar_places = []
    refs = {}
    for i, m in enumerate(MATS):
        oid, ids = s.obj("BarPlace %d" % (i + 1), [
            comp("BoxCollider2D", size=[1.3, 1.2], offset=[0, 0.1]),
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
    tables = []
    for i, (name, pos, levels) in enumerate(TABLES):
        oid, table = cafe_table(s, root, name, pos, levels)
        tables.append(ref(table))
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
    # The arrow over the selected guest.
    arrow_group, _ = s.obj("GuestArrow", [sprite("art/ui_cafe/arrow", 30)], parent=root,
                           active=False)

    # Out of the floor's way: two at the top left, the catalog at the bottom right.
    sprite_button(s, "MenuButton", "Menu", "icon_menu", "left", 1.2, "top", -1.2, scale=0.8)
    sprite_button(s, "RestartButton", "Restart", "icon_restart", "left", 3.3, "top", -1.2,
                  scale=0.8)
    sprite_button(s, "CatalogButton", "Catalog", "icon_catalog", "right", -1.2, "bottom", 1.2,
                  scale=0.8)
    ui_root(s)
    panel = title_panel(s, width=900)
    _, day = label(s, panel, "Day", "Day 1", size=48, anchors=((0, 0), (0.36, 1)), inset=(-30, 0))
    _, target = label(s, panel, "Target", "Goal 35", size=48, anchors=((0.36, 0), (0.7, 1)),
                      inset=(-20, 0))
    _, bank = label(s, panel, "Bank", "$ 0", size=48, anchors=((0.7, 0), (1, 1)), inset=(-30, 0))
    copy_parts(s, "pause")
    for o in s.objects:
        if o["id"] == 330:  # the pause button goes to the top right corner
            o["components"][0]["fields"].update(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1],
                                                anchoredPosition=[-40, -30], sizeDelta=[300, 130])
    menu = [{"sprite": "art/food/" + f, "plate": "art/food/" + p, "need_plate": on, "price": c}
            for f, p, on, c in MENU]
    set_root_components(s, [
        comp("PlaygroundController", self=ref(root), day_text=ref(day), target_text=ref(target),
             bank_text=ref(bank), tables=tables,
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
        comp("PausePanel", pannel=ref(421), blocker=ref(410), blocker_handler=ref(413))])
    cafe_walkway(s, refs)
    s.write("PlayGround")


def catalog():
    s = Scene()
    camera(s, [1, 0.93, 0.9, 1])
    root, _ = s.obj("Catalog", [])
    s.obj("Book", [comp("Alignment", hAlign="center", vAlign="center", yOffset=-0.5),
                   comp("SpriteRenderer", sprite="art/frame/book", sortingOrder=0)],
          position=[0, 0, 5], scale=[0.8, 0.8, 1])
    sprite_button(s, "MenuButton", "Menu", "icon_menu", "left", 1.6, "bottom", 1.6)
    sprite_button(s, "PlayButton", "Play", "icon_play", "right", -1.6, "bottom", 1.6)
    ui_root(s)
    panel = title_panel(s, width=900)
    label(s, panel, "Title", "Catalog", key="catalog_title", size=56,
          anchors=((0, 0), (0.62, 1)), inset=(-30, 0))
    _, bank = label(s, panel, "Bank", "$ 0", size=56, anchors=((0.62, 0), (1, 1)),
                    inset=(-30, 0))
    set_root_components(s, [
        comp("CatalogContrloller", self=ref(root), bank_money_text=ref(bank)),
        comp("InputManager"), comp("LevelsController"),
        comp("SwitchBackToScene", target_scene="PlayGround")])
    s.write("Catalog")


if __name__ == "__main__":
    start_menu()
    map_screen()
    playground()
    catalog()
