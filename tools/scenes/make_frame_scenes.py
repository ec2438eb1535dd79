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


def embed_template(s, path, position, parent=None):
    """Copies a template's objects into the scene with fresh ids; returns the new ids of its
    objects and components by their ids in the template."""
    doc = json.load(open(os.path.join(HERE, "..", "..", "assets", "resources", path + ".json")))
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
    oid, ids, icon = ui_button(s, parent, name, [0, 0.5], [x, 0], [130, 136],
                               "icon_sound" if kind == "Sounds" else "icon_music", [])
    _, off = s.obj("Off", [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 6], [96, 96]),
        comp("Image", sprite="art/menu_ui/off", raycastTarget=False)], parent=oid)
    for o in s.objects:
        if o["id"] == oid:
            o["components"] += [{"type": "Toggle", "id": s.new_id(), "fields": {"graphic": ref(off[1])}},
                                {"type": "AudioToggle", "id": s.new_id(),
                                 "fields": {"ToggleType": kind, "active": True}},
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
    # The street's picture is only 10.8 high: squarer screens crop its sides instead.
    squarer_screens(s, 0)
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
    # Sound and music switches slide out of the cog in the lower left corner.
    settings, _ = s.obj("Settings", [
        rect([0, 0], [0, 0], [0, 0], [40, 40], [560, 150])], parent=SAFE)
    view, _ = s.obj("SwitchesView", [
        rect([0, 0], [1, 1], [0, 0.5], [170, 0], [-170, 0]), comp("RectMask2D")],
        parent=settings)
    slider, slider_ids = s.obj("Switches", [
        rect([0, 0.5], [0, 0.5], [1, 0.5], [330, 0], [330, 150])], parent=view)
    audio_switch(s, slider, "SoundSwitch", "Sounds", 20)
    audio_switch(s, slider, "MusicSwitch", "Music", 180)
    cog, cog_ids, cog_icon = ui_button(s, settings, "SettingsButton", [0, 0.5], [0, 0],
                                       [150, 158], "icon_settings", [])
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
        comp("InputManager"), comp("LevelsController"), comp("QuitMenu")])
    s.write("StartMenu")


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
        parent=title, position=[0.25, -0.2, -0.1])
    # The big talking Tumbo waits below the bottom edge, in the meadow between the cafes.
    big_anchor, _ = s.obj("CharacterAnchor", [
        comp("Alignment", hAlign="center", xOffset=0.9, vAlign="bottom", yOffset=0)],
        position=[0, 0, 0])
    big, big_ids = s.obj("CharacterBig", [
        comp("SkeletonAnimation", skeletonData="skeletons/tumbo", animationName="Idle",
             sortingOrder=10)],
        parent=big_anchor, position=[0, -6.6, 0], scale=[2.1, 2.1, 1])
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
             title_text=ref(title_text[0]), title_text_width=4.6,
             text_group=ref(bubble_ids[2]), character_text=ref(line_text), music="Music - Map",
             character_movespeed=3.0, map_title_pos=[0, 0, 0], character_big_pos=[0, -0.6, 0],
             map_title_dy=2.0, character_big_dy=-6.0),
        comp("InputManager"), comp("LevelsController"),
        comp("SwitchBackToScene", target_scene="StartMenu")])
    s.write("Map")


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
