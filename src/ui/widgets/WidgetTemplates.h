#pragma once
// Registers the game's widget types with the template registry, so screen templates can name
// them: UIButton, UIClickSound, Empty4Raycast, Gradient, UIText, TweenNumber, FixCenterOnShow,
// WashProgressBar, UIActiveSwitch, Localizer. Call once at start-up, after the toolkit's own types
// (Engine::UI::RegisterUIComponents) and before the first screen template is loaded.
//
// Properties (all optional):
//   UIButton        the toolkit Button's ("interactable", "transition", "colors",
//                   "targetGraphic") plus "btnSound" (text; empty: "btn1"), "needSound" (bool,
//                   true) and "cdTimer" (seconds, 0.5; 0 switches the cool-down off)
//   UIText          the toolkit Text's ("font", "text", "fontSize", "alignment", "color",
//                   "raycastTarget", "horizontalOverflow", "verticalOverflow", "lineSpacing",
//                   "bestFit"/"minSize"/"maxSize") plus "colorGray"
//   Empty4Raycast   "raycastTarget" (true)
//   Gradient        "topColor" (white), "bottomColor" (black)
//   UIActiveSwitch  "target" (path of the object to switch), "mode" ("Toggle", "Show", "Hide");
//                   acts on clicks of the button on the same object
//   Localizer       "localizeItem": a widget's per-language layout (LocalizationTool/
//                   TemplateLayouts.h), kept as data
//   WashProgressBar "fill" (path of an object with an Image), "label" (path of an object with
//                   a Text)

void RegisterUIWidgets();
