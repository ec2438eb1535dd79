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
    walkway_graph(s)  # last, so the ids above stay put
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
