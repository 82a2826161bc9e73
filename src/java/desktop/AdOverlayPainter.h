#pragma once
// Draws the desktop SDK's ad overlays (AdOverlays) as one 2D draw list for the renderer: the
// banner strip with its close mark, the interstitial card with its big close button, and the
// rewarded video's dark screen with its countdown. Plainly a stand-in, but tidy enough that
// screenshots of the game read well. The hit areas come from AdOverlays, so what is drawn is
// what a press hits.
//
// Art is the UI toolkit's: sprites "Image/UI/..." and the DejaVu fonts from the resource store.
// Missing art is logged once by the loader; shapes then fall back to flat rectangles and text is
// left out, so the overlays still show and take input. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "java/desktop/AdOverlays.h"

namespace Engine::Java::Desktop {

class AdOverlayPainter {
public:
    // Replaces `out` with the overlays of `ads` for a target `width` × `height` pixels; empty
    // when nothing is shown. Glyphs it needs are rasterised and the font atlases uploaded, so
    // the list can be drawn at once.
    void Build(const AdOverlays& ads, int width, int height, UiDrawList& out);

private:
    // Pixels of the target, top-left origin.
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };
    struct UsedFont {
        const UI::Font* font;
        TextureHandle texture;
        uint64_t version;
    };

    void LoadArt();
    void BuildOnce(const AdOverlays& ads);
    void DrawBanner(const BannerOverlay& banner);
    void DrawInterstitial(const FullScreenOverlay& o);
    void DrawExitConfirm(const FullScreenOverlay& o);
    void DrawRewardedVideo(const FullScreenOverlay& o, float totalSeconds);
    void DrawCloseMark(const NormRect& area, Color disc, Color cross);

    Box ToBox(const NormRect& r) const;
    void Quad(const Box& b, Color top, Color bottom, TextureHandle texture = kNoHandle,
              Vec2 uvTopLeft = {0, 0}, Vec2 uvBottomRight = {1, 1});
    void Fill(const Box& b, Color c) { Quad(b, c, c); }
    // The whole sprite stretched over the box (flat rectangle without the sprite).
    void Image(const UI::SpriteRef& sprite, const Box& b, Color tint);
    // A 9-slice sprite with its borders drawn `borderScale` times their pixel size.
    void Sliced(const UI::SpriteRef& sprite, const Box& b, Color tint, float borderScale);
    void Label(const std::shared_ptr<UI::Font>& font, std::string_view text, const Box& b,
               int pixelSize, UI::TextAnchor anchor, Color color);
    void BeginCommand(TextureHandle texture);

    UiDrawList* _out = nullptr;
    float _width = 0, _height = 0;
    float _unit = 1;  // pixels per unit of a 540-pixel-wide portrait screen
    bool _artLoaded = false;
    std::shared_ptr<UI::Font> _bold, _regular;
    UI::SpriteRef _panel, _button, _disc, _cross, _video;
    std::vector<UsedFont> _usedFonts;
};

}  // namespace Engine::Java::Desktop
