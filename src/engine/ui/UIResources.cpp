/*
 * Loads and caches the UI's sprites and fonts by path, forwards text ids to the installed lookup
 * and copies changed font atlases into renderer textures. Each load looks in its map first and
 * goes to the resource store only for a path not seen before. Sprites get their texture while
 * loading, so the renderer must be ready by then; fonts get theirs later, in UploadFonts, which
 * walks the same map that LoadFont and AddFont fill.
 */
#include "engine/ui/UIResources.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"

namespace Engine::UI {

UIResources& UIResources::Instance() {
    static UIResources instance;
    return instance;
}

std::string UIResources::LocalizedText(int32_t id) const {
    if (!_textLookup) {
        Log::Error("UI text " + std::to_string(id) + " asked for before the text table was loaded");
        return {};
    }
    return _textLookup(id);
}

SpriteRef UIResources::LoadSprite(std::string_view path) {
    if (auto it = _sprites.find(path); it != _sprites.end()) return it->second;
    SpriteRef result;
    ResourceStore& store = ResourceStore::Instance();
    if (auto bytes = store.LoadBytes(path, ResourceKind::Sprite)) {
        Renderer& r = Renderer::Instance();
        TextureHandle tex = r.CreateTextureFromPng(bytes->data(), bytes->size(), std::string(path));
        if (tex != kNoHandle) {
            auto sprite = std::make_shared<Sprite>();
            TextureInfo info = r.GetTextureInfo(tex);
            sprite->name = std::string(path);
            sprite->texture = tex;
            sprite->textureWidth = info.width;
            sprite->textureHeight = info.height;
            sprite->rect = {0, 0, static_cast<float>(info.width), static_cast<float>(info.height)};
            bool ok = true;
            // The sidecar is optional: without one the sprite keeps the full-texture rect set
            // above.
            if (store.Exists(path, ResourceKind::Text))
                if (auto sidecar = store.LoadText(path, ResourceKind::Text))
                    ok = ApplySpriteSidecar(*sidecar, *sprite, std::string(path));
            // A sprite with a broken sidecar still shows, without slicing.
            if (!ok) sprite->border = {};
            result = sprite;
        }
    }
    // Stored even when null, so a failed path is found by the lookup at the top next time and the
    // store isn't asked again.
    _sprites.emplace(std::string(path), result);
    return result;
}

std::shared_ptr<Font> UIResources::LoadFont(std::string_view path) {
    if (auto it = _fonts.find(path); it != _fonts.end()) return it->second;
    std::shared_ptr<Font> font;
    if (auto bytes = ResourceStore::Instance().LoadBytes(path, ResourceKind::Font))
        font = Font::FromBytes(std::move(*bytes), std::string(path));
    _fonts.emplace(std::string(path), font);
    return font;
}

void UIResources::AddFont(std::string path, std::shared_ptr<Font> font) {
    // Assignment replaces an entry already there, including the null left by a failed LoadFont;
    // code holding the earlier font keeps that one.
    _fonts[std::move(path)] = std::move(font);
}

void UIResources::UploadFonts() {
    Renderer& r = Renderer::Instance();
    for (auto& [path, font] : _fonts) {
        // A null entry is a font that failed to load.
        if (!font || !font->IsDirty()) continue;
        // A partial update needs a texture of the atlas's present size, so a first upload or a
        // resize sends the whole atlas. The old texture is destroyed before SetTexture overwrites
        // its handle.
        if (font->Texture() == kNoHandle || font->WasResized()) {
            if (font->Texture() != kNoHandle) r.DestroyTexture(font->Texture());
            font->SetTexture(r.CreateTexture(font->AtlasWidth(), font->AtlasHeight(),
                                             TextureFormat::Alpha8, font->AtlasPixels().data()));
        } else {
            // Sends full-width rows from y0 up to but not including y1. With an atlas 512 wide and
            // rows 10 to 14, that is 4 rows starting at pixel 10 × 512 = 5120.
            int y0 = font->DirtyBegin(), y1 = font->DirtyEnd();
            r.UpdateTexture(
                font->Texture(), 0, y0, font->AtlasWidth(), y1 - y0,
                font->AtlasPixels().data() + static_cast<size_t>(y0) * font->AtlasWidth());
        }
        // Comes last because both branches depend on the change state; the font is then skipped
        // until its atlas changes again.
        font->ClearDirty();
    }
}

void UIResources::Clear() {
    _sprites.clear();
    _fonts.clear();
}

}  // namespace Engine::UI
