#pragma once
// The per-language layout record a screen template gives a widget ("Localizer" with its
// "localizeItem"; see LocalizationTool/TemplateLayouts.h). Data only: the content build writes
// each language's layout into that language's copy of the template, so nothing applies it at
// run time.

#include "LocalizationTool/LocalizeData.h"
#include "engine/scene/Component.h"

class Localizer : public Engine::ComponentBase<Localizer> {
public:
    LocalizationTool::LocalizeItem localizeItem;
};
