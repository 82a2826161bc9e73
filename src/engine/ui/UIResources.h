#pragma once
// Sprites and fonts of the UI, loaded from the resource store by path and kept for the run
// (screens are made once and reused, so their art stays in use):
//   sprites  "Image/UI/Panel_Blue": Panel_Blue.png plus the optional sidecar Panel_Blue.json
//            with its 9-slice border (see Sprite.h);
//   fonts    "Fonts/DejaVuSans-Bold": DejaVuSans-Bold.ttf.
// Player-facing texts come from the game's text table through the installed text lookup, so
// templates (a text's "textId") and engine-side overlays name texts by id without depending on
// the layer that owns the table.
// A missing or broken file is logged once and gives null (later loads of that path give null
// without a new log line). Fonts' atlases are uploaded to renderer textures by UploadFonts(),
// which the UI's render bridge calls before each draw. Main thread only.

#include <cstdint>
#include <functional>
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

    // Text id in, text out; installed by the localization layer once its tables are loaded.
    using TextLookup = std::function<std::string(int32_t id)>;
    void SetTextLookup(TextLookup lookup) { _textLookup = std::move(lookup); }
    bool HasTextLookup() const { return static_cast<bool>(_textLookup); }
    // The text with `id`; the empty string (and a logged error) while no lookup is installed.
    std::string LocalizedText(int32_t id) const;

    // Creates or updates the renderer texture of every font whose atlas changed.
    void UploadFonts();
    // Forgets everything (tests).
    void Clear();

private:
    UIResources() = default;
    std::map<std::string, SpriteRef, std::less<>> _sprites;  // null: failed before
    std::map<std::string, std::shared_ptr<Font>, std::less<>> _fonts;
    TextLookup _textLookup;
};

}  // namespace Engine::UI
