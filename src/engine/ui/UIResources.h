#pragma once
// Sprites and fonts of the UI, loaded from the resource store by path and kept for the run
// (screens are made once and reused, so their art stays in use):
//   sprites  "Image/UI/Panel_Blue": Panel_Blue.png plus the optional sidecar Panel_Blue.json
//            with its 9-slice border (see Sprite.h);
//   fonts    "Fonts/DejaVuSans-Bold": DejaVuSans-Bold.ttf.
// A missing or broken file is logged once and gives null (later loads of that path give null
// without a new log line). Fonts' atlases are uploaded to renderer textures by UploadFonts(),
// which the UI's render bridge calls before each draw. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace Engine::UI {

class UIResources {
public:
    static UIResources& Instance();

    SpriteRef LoadSprite(std::string_view path);
    std::shared_ptr<Font> LoadFont(std::string_view path);
    // Keeps a font made elsewhere under a name, so templates can refer to it and it is uploaded.
    void AddFont(std::string path, std::shared_ptr<Font> font);

    // Creates or updates the renderer texture of every font whose atlas changed.
    void UploadFonts();
    // Forgets everything (tests).
    void Clear();

private:
    UIResources() = default;
    std::map<std::string, SpriteRef, std::less<>> _sprites;  // null: failed before
    std::map<std::string, std::shared_ptr<Font>, std::less<>> _fonts;
};

}  // namespace Engine::UI
