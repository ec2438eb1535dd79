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

    def find(self, oid):
        return next(o for o in self.objects if o["id"] == oid)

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


def day_clock(s):
    """The wall clock, top left: a face and two hands turned about its centre."""
    clock, ids = s.obj("Clock", [
        comp("SafeAreaAlignment", hAlign="left", xOffset=2.0, vAlign="top", yOffset=-2.5),
        comp("SpriteRenderer", sprite="art/cafe/decor/clock_face", sortingOrder=1)],
        position=[0, 0, 4])
    hours, _ = s.obj("HoursArrow", [
        comp("SpriteRenderer", sprite="art/cafe/decor/clock_hour_hand", sortingOrder=2)],
        parent=clock, position=[0, 0, -0.01])
    minutes, _ = s.obj("MinutesArrow", [
        comp("SpriteRenderer", sprite="art/cafe/decor/clock_minute_hand", sortingOrder=3)],
        parent=clock, position=[0, 0, -0.02])
    s.objects[[o["id"] for o in s.objects].index(clock)]["components"].append(
        dict(comp("TimeController", minutes_arrow=ref(minutes), hours_arrow=ref(hours)),
             id=s.new_id()))


def money_flight(s, counter, table):
    """The cash register on the counter, and the coins of the table that fly to it. Returns the
    register's id."""
    register, _ = s.obj("CashRegister", [
        comp("SpriteRenderer", sprite="art/cafe/money/cash_register", sortingOrder=3)],
        parent=counter, position=[0.05, 1.0, -0.1], scale=[0.75, 0.75, 1])
    # The holder's scale sets how big a coin pops (to its local scale 1) and how far they spread.
    holder, _ = s.obj("Coins", [], parent=table, position=[0, 1.0, -0.5], scale=[1.5, 1.5, 1])
    for i, (x, y) in enumerate([(-0.3, 0), (-0.15, 0.08), (0, 0), (0.15, 0.08), (0.3, 0)]):
        s.obj("Coin", [comp("SpriteRenderer", sprite="art/cafe/money/coin", sortingOrder=9 + i)],
              parent=holder, position=[x, y, 0], scale=[0.4, 0.4, 1])
    table_obj = s.objects[[o["id"] for o in s.objects].index(table)]
    table_obj["components"].append(dict(comp("Coins", coinsHolder=ref(holder)), id=s.new_id()))
    return register


def playground():
    s = Scene()
    camera(s, [0.84, 0.95, 0.9, 1])
    root, _ = s.obj("PlayGround", [])
    s.obj("Floor", [comp("Alignment", hAlign="center", vAlign="bottom", yOffset=1.5),
                    comp("SpriteRenderer", sprite="art/demo/floor", sortingOrder=0)],
          position=[0, 0, 5])
    s.obj("Window", [comp("SafeAreaAlignment", hAlign="right", xOffset=-2.0, vAlign="top",
                          yOffset=-3.3),
                     comp("SpriteRenderer", sprite="art/demo/window", sortingOrder=1)],
          position=[0, 0, 4], scale=[0.7, 0.7, 1])
    counter, _ = s.obj("Counter", [
        comp("SafeAreaAlignment", hAlign="left", xOffset=3.0, vAlign="bottom", yOffset=5.0),
        comp("SpriteRenderer", sprite="art/demo/counter", sortingOrder=2)], position=[0, 0, 3])
    table, _ = s.obj("Table", [
        comp("Alignment", hAlign="center", xOffset=2.2, vAlign="bottom", yOffset=4.0),
        comp("SpriteRenderer", sprite="art/demo/table", sortingOrder=5)], position=[0, 0, 2])
    cup, _ = s.obj("Cup", [comp("SpriteRenderer", sprite="art/demo/cup", sortingOrder=6)],
                   parent=table, position=[-0.4, 1.4, 0])
    steam = json.loads(json.dumps(PARTS["steam"][0]))
    steam["parent"] = cup
    s.objects.append(steam)
    s.obj("Guest", [
        comp("Alignment", hAlign="center", xOffset=4.7, vAlign="bottom", yOffset=4.6),
        comp("SpriteRenderer", sprite="art/demo/guest", sortingOrder=4)],
        position=[0, 0, 2.5], scale=[0.8, 0.8, 1])
    s.obj("Tumbo", [
        comp("Alignment", hAlign="center", xOffset=0.1, vAlign="bottom", yOffset=3.0),
        comp("SpriteRenderer", sprite="art/frame/tumbo", sortingOrder=8)],
        position=[0, 0, 1], scale=[0.8, 0.8, 1])
    sprite_button(s, "MenuButton", "Menu", "icon_menu", "left", 1.6, "bottom", 1.6)
    sprite_button(s, "RestartButton", "Restart", "icon_restart", "left", 4.3, "bottom", 1.6)
    sprite_button(s, "CatalogButton", "Catalog", "icon_catalog", "right", -1.6, "bottom", 1.6)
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
    set_root_components(s, [
        comp("PlaygroundController", self=ref(root), day_text=ref(day), target_text=ref(target),
             bank_text=ref(bank)),
        comp("CatalogContrloller"),
        comp("Upgrades", waiter_rollers=[{"movespeed": 200}, {"movespeed": 240},
                                         {"movespeed": 280}],
             chefs_coocking_time=[8, 6, 4.5, 3.5], chefs_dishes_count=[3, 5, 6]),
        comp("InputManager"), comp("LevelsController"),
        comp("PausePanel", pannel=ref(421), blocker=ref(410), blocker_handler=ref(413))])
    # Last, so the ids above stay put.
    walkway_graph(s)
    day_clock(s)
    s.objects[1]["components"][0]["fields"]["cash_register"] = ref(money_flight(s, counter, table))
    s.write("PlayGround")


# The catalog's pages in book order: (page name, upgrade type, tab picture, item pictures,
# heading key). Item i of a type is bought at level i + 1; skates and chef 1 are owned from
# the start. Prices are first guesses for balancing: a day's target starts near 35 and a good
# day earns a little more, so the first table or tablecloths come after two or three days.
CATALOG_PAGES = [
    ("Skates", "ROLLERS", "skates", "skates", [0, 100, 240]),
    ("Tables", "TABLE", "tables", "table", [80, 180, 320]),
    ("Chairs", "CHAIR", "chairs", "chair", [60, 150, 280]),
    ("Chefs", "CHEFS", "chefs", "chef", [0, 150, 300]),
    ("Fun", "ENTERTAINMENT", "entertainment", "entertainment", [90, 200, 350]),
    ("Decorations", "DECORATIONS", "decorations", "decoration", [50, 80, 120, 170, 230, 300]),
]
# The controller's item list of each type.
CATALOG_LISTS = {"ROLLERS": "rollers", "TABLE": "tables", "CHAIR": "chairs", "CHEFS": "chefs",
                 "ENTERTAINMENT": "entertainmnts", "DECORATIONS": "decorations"}
INK = [0.42, 0.24, 0.16, 1]
ROW_Y = [2.0, -0.45, -2.9]    # rows of a page, in the book's units
PAGE_X = [-7.9, 0.7]         # left edge of the left and the right page's content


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
        comp("BoxCollider2D", size=[3.2, 2.0]),
        comp("ButtonController", type="BuyItem",
             sprites=["art/catalog/buy_button", "art/catalog/buy_button"],
             click_sound="Button - Click", catalog_item=ref(0))],
        parent=item, position=[6.15, -0.8, -0.5], scale=[0.75, 0.75, 1])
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
    tabs, _ = s.obj("Tabs", [], parent=book, position=[-9.45, 0, 0.2], scale=[0.85, 0.85, 1])
    pages, headings, bookmarks, tour_steps = [], [], [], []
    lists = {v: [] for v in CATALOG_LISTS.values()}
    for index, (name, kind, tab_art, art, prices) in enumerate(CATALOG_PAGES):
        tab, _ = s.obj("Tab" + name, [
            comp("BoxCollider2D", offset=[0.1, 0], size=[1.4, 1.6]),
            comp("Bookmark", bookmark_index=index, page_sound="Page - Turn")],
            parent=tabs, position=[0.2, 4.25 - 1.7 * index, 0])
        s.obj("Picture", [comp("SpriteRenderer", sprite="art/catalog/tabs/tab_" + tab_art,
                               sortingOrder=1)], parent=tab, position=[0.65, 0, 0])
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
    hint, hint_ids = s.obj("HintWindow", [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [380, 60], [840, 355]),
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
                music="Music - Catalog")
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
    start_menu()
    map_screen()
    playground()
    catalog()
