# Writes the screen templates (assets/Resources/Prefabs/UI/*.prefab) from one description, so the
# screens share one look: sliced rounded buttons with an icon and a bold outlined label.
#
#   python3 tests/screens/viewer/make_screen_templates.py assets/Resources/Prefabs/UI
#
# The .prefab files are the checked-in result and may be edited by hand; rerunning this script
# overwrites them. Check the result with screens-viewer at a portrait and a landscape size.
import json, os, sys

OUT = sys.argv[1]
DARK = "#2B3A67"
BOLD = "Fonts/DejaVuSans-Bold"

def rt(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), amax=None):
    return {"type": "RectTransform", "properties": {
        "anchorMin": list(anchor), "anchorMax": list(amax or anchor),
        "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}}

def stretch(omin=(0, 0), omax=(0, 0)):
    p = {"stretch": True}
    if omin != (0, 0): p["offsetMin"] = list(omin)
    if omax != (0, 0): p["offsetMax"] = list(omax)
    return {"type": "RectTransform", "properties": p}

def image(sprite=None, sliced=False, color=None, raycast=False, **extra):
    p = {"raycastTarget": raycast}
    if sprite: p["sprite"] = "Image/UI/" + sprite
    if sliced: p["type"] = "Sliced"
    if color: p["color"] = color
    p.update(extra)
    return {"type": "Image", "properties": p}

def text(s, size, color="#FFFFFF", align="MiddleCenter", kind="Text", **extra):
    p = {"text": s, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "font": BOLD}
    p.update(extra)
    return {"type": kind, "properties": p}

def outline(color="#1E2A5C99", d=3):
    return {"type": "Outline", "properties": {"effectColor": color, "effectDistance": [d, -d]}}

def node(name, comps, children=None, active=True):
    n = {"name": name, "layer": "UI", "components": comps}
    if children: n["children"] = children
    if not active: n["active"] = False
    return n

def label(s, size, pos=(0, 4), omin=(0, 0), omax=(0, 0), name="Label", align="MiddleCenter"):
    r = stretch(omin, omax)
    return node(name, [r, text(s, size, align=align), outline()])

def icon(sprite, size, anchor=(0.5, 0.5), pos=(0, 0), pivot=None):
    return node("Icon", [rt(anchor, pivot, pos, (size, size)),
                         image(sprite, preserveAspect=True)])

def button(name, sprite, anchor, pos, size, children, pivot=None, extra=None):
    comps = [rt(anchor, pivot, pos, size), image(sprite, sliced=True, raycast=True),
             {"type": "UIButton", "properties": {}}]
    comps += extra or []
    return node(name, comps, children)

def tile(name, sprite, iconName, caption, anchor, pos, pivot=None, font=34):
    # A square menu button: a big icon over a short caption.
    return button(name, sprite, anchor, pos, (200, 200), [
        icon(iconName, 104, (0.5, 1), (0, -22), (0.5, 1)),
        label(caption, font, omin=(4, 14), omax=(-4, -130))], pivot=pivot)

def wide(name, sprite, iconName, caption, pos, size, font=52, label_name="Label", icon_right=False):
    w, h = size
    ic = icon(iconName, h - 46, (1, 0.5) if icon_right else (0, 0.5),
              (-34, 2) if icon_right else (34, 2), (1, 0.5) if icon_right else (0, 0.5))
    lab = label(caption, font, name=label_name,
                omin=(40, 6) if icon_right else (h, 6),
                omax=(-h, 0) if icon_right else (-40, 0))
    return button(name, sprite, (0.5, 0.5), pos, size, [ic, lab])

def root(name, children):
    return {"name": name, "layer": "UI", "components": [stretch()], "children": children}

def dim(color="#0B1640A6", extra=None, raycast=True):
    comps = [stretch(), image(color=color, raycast=raycast)]
    comps += extra or []
    return node("Dim", comps)

def panel(size, pos=(0, 0), children=None, name="Panel"):
    return node(name, [rt((0.5, 0.5), None, pos, size), image("Panel_White", sliced=True, raycast=True)],
                children)

def title(s, pos_top=-40, size=64, width=600):
    return node("Title", [rt((0.5, 1), (0.5, 1), (0, pos_top), (width, 90)), text(s, size, DARK)])

def toggle_row(name, caption, y):
    path = "OptionRoot/" + name + "/Switch/"
    return node(name, [
        rt((0.5, 0.5), None, (0, y), (620, 140)),
        {"type": "Empty4Raycast", "properties": {}},
        {"type": "Toggle", "properties": {"isOn": True, "transition": "None",
                                          "targetGraphic": path + "Off", "graphic": path + "On"}},
        {"type": "UIClickSound", "properties": {}},
    ], [
        node("Bg", [stretch(), image("Panel_White", sliced=True, color="#E4EEFF")]),
        node("Label", [stretch((44, 0), (-230, 0)), text(caption, 48, DARK, "MiddleLeft")]),
        node("Switch", [rt((1, 0.5), None, (-32, 0), (176, 96))], [
            node("On", [stretch(), image("Toggle_On")], [
                node("Knob", [rt((0, 0.5), (0.5, 0.5), (128, 0), (88, 88)), image("Toggle_Knob")])]),
            node("Off", [stretch(), image("Toggle_Off")], [
                node("Knob", [rt((0, 0.5), (0.5, 0.5), (48, 0), (88, 88)), image("Toggle_Knob")])]),
        ]),
    ])

def switch(target, mode):
    return {"type": "UIActiveSwitch", "properties": {"target": target, "mode": mode}}

screens = {}

screens["MenuUI"] = root("MenuUI", [
    node("Hint", [rt((0.5, 0), (0.5, 0), (0, 370), (940, 80)),
                  text("Drag across the screen to wash!", 46), outline()]),
    button("StartGame", "Button_Green", (0.5, 0), (0, 150), (620, 190), [
        icon("Icon_Play", 120, (0, 0.5), (56, 4), (0, 0.5)),
        label("START", 84, omin=(150, 8), omax=(-40, 0))], pivot=(0.5, 0)),
    node("LeftUp", [rt((0, 1), (0, 1), (30, -30), (200, 430))], [
        tile("Skin", "Button_Pink", "Icon_Shop", "Skins", (0, 1), (0, 0)),
        tile("Level", "Button_Blue", "Icon_Star", "Levels", (0, 1), (0, -230)),
    ]),
    node("RightUp", [rt((1, 1), (1, 1), (-30, -190), (200, 200))], [
        tile("AdvLevel", "Button_Orange", "Icon_Trophy", "Challenge", (0, 1), (0, 0), pivot=(0, 1), font=29),
    ]),
])

screens["GameUI"] = root("GameUI", [
    button("Home", "Button_Blue", (0, 1), (30, -30), (150, 150),
           [icon("Icon_Home", 92, (0.5, 0.5), (0, 6))], pivot=(0, 1)),
    node("LevelName", [rt((0.5, 1), (0.5, 1), (0, -172), (760, 90)), text("Level", 60),
                       outline("#1E2A5CCC", 4)]),
    node("WashBar", [rt((0.5, 1), (0.5, 1), (0, -282), (600, 60)), image("Bar_Bg", sliced=True),
                     {"type": "WashProgressBar",
                      "properties": {"fill": "WashBar/Fill", "label": "WashBar/Label"}}], [
        node("Fill", [stretch((7, 7), (-7, -7)),
                      image("Bar_Fill", type="Filled", fillMethod="Horizontal", fillOrigin=0,
                            fillAmount=0)]),
        node("Label", [stretch(), text("0%", 36)], []),
    ]),
])
screens["GameUI"]["children"][2]["children"][1]["components"].append(outline("#1E2A5CCC", 3))

screens["SettingUI"] = root("SettingUI", [
    button("Gear", "Button_Blue", (1, 1), (-30, -30), (130, 130),
           [icon("Icon_Gear", 84, (0.5, 0.5), (0, 5))], pivot=(1, 1),
           extra=[switch("OptionRoot", "Show")]),
    node("OptionRoot", [stretch()], [
        dim(extra=[{"type": "UIButton", "properties": {"transition": "None", "cdTimer": 0}},
                   switch("OptionRoot", "Hide")]),
        panel((760, 900), children=[
            title("Settings"),
            button("Close", "Button_Pink", (1, 1), (-12, -12), (110, 110),
                   [icon("Icon_Close", 64, (0.5, 0.5), (0, 4))], pivot=(0.5, 0.5),
                   extra=[switch("OptionRoot", "Hide")]),
        ]),
        toggle_row("Music", "Music", 220),
        toggle_row("Sound", "Sound", 50),
        toggle_row("Vibrate", "Vibration", -120),
        wide("AboutUs", "Button_Orange", "Icon_Arrow", "About Us", (0, -300), (620, 130), 48,
             icon_right=True),
    ], active=True),
])

screens["AboutUsUI"] = root("AboutUsUI", [
    dim(),
    panel((760, 820), children=[
        title("About"),
        node("Body", [stretch((50, 170), (-50, -150)),
                      text("Version 1.0\n\nSpray every model until it shines, "
                           "earn coins and unlock new water guns.\n\nText set in DejaVu Sans.",
                           40, DARK, "MiddleCenter", lineSpacing=1.15)]),
    ]),
    wide("Close", "Button_Green", "Icon_Check", "OK", (0, -320), (420, 120), 52),
])

screens["CoinUI"] = root("CoinUI", [
    # At the upper right, beside the settings button, clear of every centred panel.
    node("Bg", [rt((1, 1), (1, 1), (-180, -40), (320, 110)), image("Panel_Dark", sliced=True)]),
    node("Icon", [rt((1, 1), (0.5, 1), (-442, -50), (90, 90)), image("Icon_Coin")]),
    node("Num", [rt((1, 1), (1, 1), (-196, -40), (226, 110)), text("0", 54),
                 {"type": "TweenNumber", "properties": {}}]),
])

result_title = node("Title", [rt((0.5, 0.5), None, (0, 420), (840, 110)),
                              text("Level Complete!", 72, kind="UIText"),
                              {"type": "Gradient", "properties": {"topColor": "#FFD54A",
                                                                  "bottomColor": "#FF7A00"}},
                              outline("#7A3A00CC", 4)])
screens["GameOverUI"] = root("GameOverUI", [
    dim("#0B164055"),
    panel((900, 1040)),
    result_title,
    node("ChaLvIcon", [rt((0.5, 0.5), None, (0, 225), (220, 220)),
                       image("Circle_White", color="#000000", preserveAspect=True)], [
        node("Progress", [stretch(), image("Circle_White", type="Filled", fillMethod="Vertical",
                                           fillOrigin=0, fillAmount=0, preserveAspect=True)]),
        node("ProgressNum", [rt((0.5, 0), (0.5, 1), (0, -8), (300, 60)), text("0%", 44, DARK)]),
    ]),
    node("UnlockTip", [rt((0.5, 0.5), None, (0, 70), (840, 64)),
                       text("New challenge level unlocked!", 42, "#E0457B")], active=False),
    node("CoinNum", [rt((0.5, 0.5), None, (70, -40), (240, 100)),
                     text("+0", 66, "#F5A300", "MiddleLeft"),
                     outline("#7A3A0099", 3)], [
        node("Icon", [rt((0, 0.5), (1, 0.5), (-14, 0), (92, 92)), image("Icon_Coin")])]),
    wide("ADGet", "Button_Orange", "Icon_Video", "Get x5", (0, -175), (600, 130), 52),
    wide("Next", "Button_Green", "Icon_Arrow", "Next Level", (0, -320), (600, 130), 50,
         label_name="Text", icon_right=True),
    button("Back", "Button_Blue", (0.5, 0.5), (0, -445), (340, 100), [
        icon("Icon_Home", 64, (0, 0.5), (30, 2), (0, 0.5)),
        label("Menu", 42, omin=(90, 4), omax=(-26, 0))]),
])

# The skin shop. Portrait: the preview stage at the top, the page tab, the grid below (clear of
# the banner at the bottom); ShopUIBase moves the stage to the left half and the tab and grid to
# the right half when the screen is wider than tall. The grid is 1000 wide either way: 3 cards of
# 320 with gaps of 20.
SHOP_CARD = (320, 380)
def shop_card():
    w, h = SHOP_CARD
    return node("Item", [rt((0, 1), (0, 1), (0, 0), SHOP_CARD)], [
        # The frame is the card's gold rim: the card is drawn 10 inside it.
        node("Selected", [stretch(), image("Panel_White", sliced=True, color="#FFB627")]),
        node("Bg", [stretch((10, 10), (-10, -10)), image("Panel_White", sliced=True)]),
        node("IconBg", [rt((0.5, 1), (0.5, 1), (0, -14), (292, 236)),
                        image("Panel_White", sliced=True, color="#D5DDEB")]),
        node("Icon", [rt((0.5, 1), (0.5, 1), (0, -18), (228, 228)), image(None, preserveAspect=True)]),
        node("IconClick", [rt((0.5, 1), (0.5, 1), (0, -10), (300, 250)),
                           {"type": "Empty4Raycast", "properties": {}},
                           {"type": "UIButton", "properties": {"transition": "None", "cdTimer": 0.2}}]),
        node("UnLock", [rt((1, 1), (0.5, 0.5), (-30, -30), (72, 72)),
                        image("Circle_White", color="#34B556")], [
            node("Check", [rt((0.5, 0.5), None, (0, 0), (46, 46)), image("Icon_Check")])]),
        node("UnLockTip", [rt((0.5, 0), (0.5, 0), (0, 22), (300, 100)), text("Owned", 44, DARK)]),
        button("CoinBuy", "Button_Orange", (0.5, 0), (0, 20), (288, 104), [
            icon("Icon_Coin", 64, (0, 0.5), (18, 4), (0, 0.5)),
            node("CoinNum", [stretch((88, 8), (-14, 0)), text("0", 48), outline()])], pivot=(0.5, 0)),
        button("ADBuy", "Button_Green", (0.5, 0), (0, 20), (288, 104), [
            icon("Icon_Video", 64, (0, 0.5), (18, 4), (0, 0.5)),
            label("Free", 46, omin=(88, 8), omax=(-14, 0))], pivot=(0.5, 0)),
    ], active=False)

screens["ShopUI"] = root("ShopUI", [
    node("Bg", [stretch(), image(None, color="#FFFFFF", raycast=True),
                {"type": "Gradient", "properties": {"topColor": "#BFE2FF", "bottomColor": "#F3F8FF"}}]),
    button("Back", "Button_Pink", (0, 1), (30, -30), (130, 130),
           [icon("Icon_Close", 76, (0.5, 0.5), (0, 4))], pivot=(0, 1)),
    node("Title", [rt((0, 1), (0, 1), (190, -40), (380, 110)), text("Skins", 72, DARK, "MiddleLeft")]),
    node("Stage", [rt((0.5, 1), (0.5, 0.5), (0, -520), (760, 640)),
                   image("Panel_White", sliced=True, color="#D9EDFF")], [
        node("Glow", [rt((0.5, 0.5), None, (0, 30), (600, 600)), image("Circle_White", color="#FFFFFFC0")]),
        node("Floor", [rt((0.5, 0.5), None, (0, -210), (440, 90)), image("Circle_White", color="#9CC4EA")]),
    ]),
    node("Preview", [rt((0.5, 1), (0.5, 0.5), (0, -520), (640, 640)),
                     {"type": "RawImage", "properties": {"raycastTarget": False}}]),
    node("ToggleGroup", [rt((0.5, 1), (0.5, 1), (0, -860), (1000, 110))], [
        node("GunOption", [rt((0, 0.5), (0, 0.5), (0, 0), (330, 100)),
                           {"type": "Toggle", "properties": {"isOn": True, "interactable": False,
                                                             "transition": "None",
                                                             "graphic": "ToggleGroup/GunOption/On"}}], [
            node("Off", [stretch(), image("Panel_White", sliced=True, color="#C9D6EA")]),
            node("On", [stretch(), image("Button_Blue", sliced=True)]),
            label("Water Guns", 44, omin=(10, 4), omax=(-10, 0)),
        ]),
    ]),
    node("GunSkinObj", [
        {"type": "RectTransform", "properties": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 1],
                                                 "pivot": [0.5, 0.5], "offsetMin": [-500, 180],
                                                 "offsetMax": [500, -990]}},
        {"type": "ScrollRect", "properties": {"horizontal": False, "vertical": True,
                                              "movementType": "Clamped",
                                              "content": "GunSkinObj/Viewport/Content",
                                              "viewport": "GunSkinObj/Viewport"}}], [
        node("Viewport", [stretch(), image(color="#FFFFFF00", raycast=True),
                          {"type": "RectMask2D", "properties": {}}], [
            node("Content", [rt((0, 1), (0, 1), (0, 0), (1000, 0)),
                             {"type": "UIDynamic", "properties": {
                                 "arrangement": "Vertical", "maxPerLine": 3,
                                 "cellWidth": SHOP_CARD[0], "cellHeight": SHOP_CARD[1],
                                 "widthSpace": 20, "hegithSpace": 26, "viewCount": 4,
                                 "scrollRect": "GunSkinObj",
                                 "content": "GunSkinObj/Viewport/Content",
                                 "goItemPrefab": "GunSkinObj/Viewport/Content/Item"}}],
                 [shop_card()]),
        ]),
    ]),
])

os.makedirs(OUT, exist_ok=True)
for name, tree in screens.items():
    with open(os.path.join(OUT, name + ".prefab"), "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
print("wrote", len(screens), "templates to", OUT)
