#pragma once
// Template type "UIDynamic" (a recycling list on a scroll view's content). Properties, all
// optional: "arrangement" ("Horizontal" or "Vertical"), "maxPerLine", "cellWidth", "cellHeight",
// "widthSpace", "hegithSpace", "viewCount", and the paths (from the template's root) "scrollRect"
// (an object with a ScrollRect), "content" (an object with a RectTransform; default: the list's
// own) and "goItemPrefab" (the cell template object).

// Registers the type with the template reader; call once before loading templates that use it.
void RegisterUIDynamic();
