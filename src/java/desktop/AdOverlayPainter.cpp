/*
 * Turns the current ad overlay state into one list of vertices, indices and draw commands in
 * target pixels. Build fixes the scale for the target size, then BuildOnce paints the banner and
 * the full-screen stack from back to front. The scene methods turn normalized rectangles into
 * pixel boxes and pass them to the shape and text helpers, which end in Quad, the one place that
 * appends geometry. Those helpers share the output pointer and the target size, so they work only
 * inside a Build call. Text may need a second pass, because laying it out can change the font
 * texture it refers to.
 */
#include "java/desktop/AdOverlayPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIResources.h"

namespace Engine::Java::Desktop {
namespace {

// The casts keep the low 8 bits, so 0xF39C12 splits into F3, 9C and 12. Alpha must lie in 0..1 and
// is rounded to the nearest step: 0.72 gives 184.1, stored as 184.
constexpr Color Hex(uint32_t rgb, float a = 1.0f) {
    return Color::FromRGBA8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb), static_cast<uint8_t>(a * 255.0f + 0.5f));
}

// Rounds to the nearest whole pixel but never below 1, so a tiny window does not ask for a font of
// size 0.
int Px(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

// The overlays' words, by id in the game's text table (the stand-in shows them in the player's
// language like the game's own screens).
constexpr int32_t kTextBadge = 301, kTextBannerTitle = 302, kTextBannerLine = 303;
constexpr int32_t kTextAdvertisement = 304, kTextInterstitial = 305, kTextInterstitialVideo = 306;
constexpr int32_t kTextCreative = 307, kTextClose = 308;
constexpr int32_t kTextQuitQuestion = 309, kTextProgressSaved = 310, kTextYes = 311, kTextNo = 312;
constexpr int32_t kTextRewardedVideo = 313, kTextRewardIn = 314, kTextClosingLoses = 315;

std::string Words(int32_t id) {
    return UI::UIResources::Instance().LocalizedText(id);
}

// Every kind other than "INTERSTITIAL_VIDEO", an empty one included, gets the plain interstitial
// label.
std::string KindLabel(const std::string& adKind) {
    return Words(adKind == "INTERSTITIAL_VIDEO" ? kTextInterstitialVideo : kTextInterstitial);
}

// "{0}" in `pattern` replaced by `value`.
std::string Format(std::string pattern, const std::string& value) {
    // Replaces the first "{0}" alone; a pattern without one comes back unchanged, so a translation
    // may leave the number out.
    if (size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

}  // namespace

// The flag is set before loading, so art that fails to load is not asked for again on each frame.
void AdOverlayPainter::LoadArt() {
    if (_artLoaded) return;
    _artLoaded = true;
    UI::UIResources& res = UI::UIResources::Instance();
    _bold = res.LoadFont("Fonts/DejaVuSans-Bold");
    _regular = res.LoadFont("Fonts/DejaVuSans");
    _panel = res.LoadSprite("Image/UI/Panel_White");
    _button = res.LoadSprite("Image/UI/Button_Green");
    _disc = res.LoadSprite("Image/UI/Circle_White");
    _cross = res.LoadSprite("Image/UI/Icon_Close");
    _video = res.LoadSprite("Image/UI/Icon_Video");
}

// The unit takes the tighter of the two sides: 1080 × 1920 gives 2, while 1920 × 1080 gives
// min(1920, 607.5) / 540 = 1.125, so landscape layouts do not outgrow the height.
void AdOverlayPainter::Build(const AdOverlays& ads, int width, int height, UiDrawList& out) {
    out.Clear();
    if (width <= 0 || height <= 0) return;
    // Leaves before LoadArt, so fonts and sprites are not loaded until there is an overlay to
    // show.
    if (!ads.Banner().shown && ads.FullScreen().empty()) return;
    LoadArt();
    _out = &out;
    _width = static_cast<float>(width);
    _height = static_cast<float>(height);
    // Sizes are designed for a 540 × 960 portrait window and follow its smaller side.
    _unit = std::min(_width, _height * 540.0f / 960.0f) / 540.0f;

    // Text laid out before its glyphs reached the font's texture (first use, or an atlas that
    // grew meanwhile) points at a stale texture: build once more after uploading. The second
    // pass needs no new glyphs, so it is final.
    for (int pass = 0; pass < 2; ++pass) {
        // Both lists restart with each pass; otherwise the second pass would draw everything twice
        // and compare against fonts noted in the first.
        out.Clear();
        _usedFonts.clear();
        BuildOnce(ads);
        UI::UIResources::Instance().UploadFonts();
        // Each label noted its font's texture and version before layout. A difference after the
        // upload means that some quads may point at the old texture or old glyph positions.
        const bool stale = std::any_of(_usedFonts.begin(), _usedFonts.end(), [](const UsedFont& u) {
            return u.font->Texture() != u.texture || u.font->Version() != u.version;
        });
        if (!stale) break;
    }
    // The list belongs to the caller, so the pointer is not kept beyond this call.
    _out = nullptr;
}

// Later quads cover earlier ones, so the order here is the stacking order: banner first, then the
// full-screen overlays with the newest last.
void AdOverlayPainter::BuildOnce(const AdOverlays& ads) {
    if (ads.Banner().shown) DrawBanner(ads.Banner());
    for (const FullScreenOverlay& o : ads.FullScreen()) {
        if (o.kind == OverlayKind::RewardedVideo)
            DrawRewardedVideo(o, ads.VideoSeconds());
        else if (o.kind == OverlayKind::ExitConfirm)
            DrawExitConfirm(o);
        else
            DrawInterstitial(o);
    }
}

void AdOverlayPainter::DrawBanner(const BannerOverlay& banner) {
    const Box strip = ToBox(banner.area);
    const float u = _unit;
    // A soft shadow on the side that faces the game.
    const float shadow = 6 * u;
    // The gradient is clear at its far edge and darkest where it touches the strip, so the two
    // cases swap both the side and the colours.
    if (banner.bottom)
        Quad({strip.x, strip.y - shadow, strip.w, shadow}, Hex(0, 0), Hex(0, 0.22f));
    else
        Quad({strip.x, strip.y + strip.h, strip.w, shadow}, Hex(0, 0.22f), Hex(0, 0));
    Quad(strip, Hex(0xFFFFFF), Hex(0xE9EEF4));
    // A border line on the edge facing the game, one target pixel thick at any scale.
    Fill({strip.x, banner.bottom ? strip.y : strip.y + strip.h - 1, strip.w, 1}, Hex(0xC3CCD6));

    // "AD" badge, then the two lines of text.
    const float badgeH = strip.h * 0.42f, badgeW = badgeH * 1.45f;
    // On a 540 × 960 target the strip is 76.8 high, so the badge is about 32.3 high and 46.8 wide,
    // centred vertically.
    const Box badge{strip.x + 14 * u, strip.y + (strip.h - badgeH) * 0.5f, badgeW, badgeH};
    Sliced(_panel, badge, Hex(0xF39C12), badgeH / 96.0f);
    Label(_bold, Words(kTextBadge), badge, Px(badgeH * 0.5f), UI::TextAnchor::MiddleCenter,
          Hex(0xFFFFFF));

    const float textX = badge.x + badge.w + 12 * u;
    const Box close = ToBox(banner.close);
    // The text column ends 8 units before the close mark. The clamp keeps its width from going
    // negative when the badge and the mark leave no room.
    const Box text{textX, strip.y, std::max(0.0f, close.x - textX - 8 * u), strip.h};
    const float line = strip.h * 0.5f;
    // The two text boxes overlap, but the text is centred in each: the title sits around 37% of
    // the strip's height and the line below around 67.5%.
    Label(_bold, Words(kTextBannerTitle), {text.x, text.y + strip.h * 0.12f, text.w, line},
          Px(strip.h * 0.3f), UI::TextAnchor::MiddleLeft, Hex(0x2C3E50));
    Label(_regular, Words(kTextBannerLine), {text.x, text.y + strip.h * 0.5f, text.w, line * 0.7f},
          Px(strip.h * 0.19f), UI::TextAnchor::MiddleLeft, Hex(0x7F8C8D));

    DrawCloseMark(banner.close, Hex(0x95A5A6), Hex(0xFFFFFF));
}

// The dimming goes first, so the banner and any older overlay darken behind the card.
void AdOverlayPainter::DrawInterstitial(const FullScreenOverlay& o) {
    const float u = _unit;
    Fill({0, 0, _width, _height}, Hex(0x000000, 0.72f));

    const Box card = ToBox(AdOverlays::InterstitialCard());
    Sliced(_panel, card, Hex(0xFFFFFF), 0.55f * u);
    Label(_bold, Words(kTextAdvertisement), {card.x, card.y + 26 * u, card.w, 50 * u}, Px(36 * u),
          UI::TextAnchor::MiddleCenter, Hex(0x2C3E50));
    // The event type the game opened it with stays in the SDK trace: it is a code word, not a
    // text for the player.
    Label(_regular, KindLabel(o.adKind), {card.x, card.y + 78 * u, card.w, 28 * u}, Px(19 * u),
          UI::TextAnchor::MiddleCenter, Hex(0x7F8C8D));

    // The "creative": a tinted picture frame with a play mark.
    const Box button = ToBox(o.button);
    const float inset = 30 * u;
    // The picture fills the space between the kind label and the button. At 540 × 960 it starts at
    // 192 + 122 = 314 and ends 26 above the button at 633.6, so it is 293.6 high.
    const Box picture{card.x + inset, card.y + 122 * u, card.w - 2 * inset,
                      std::max(0.0f, button.y - 26 * u - (card.y + 122 * u))};
    Sliced(_panel, picture, Hex(0xD6EAF8), 0.4f * u);
    // Sized by the shorter side to stay square. With a picture 293.6 high the icon spans about 62
    // to 185 from its top, clear of the caption, which starts at 211.
    const float icon = std::min(picture.w, picture.h) * 0.42f;
    Image(_video,
          {picture.x + (picture.w - icon) * 0.5f, picture.y + picture.h * 0.42f - icon * 0.5f, icon,
           icon},
          Hex(0x5DADE2));
    Label(_bold, Words(kTextCreative),
          {picture.x, picture.y + picture.h * 0.72f, picture.w, 36 * u}, Px(24 * u),
          UI::TextAnchor::MiddleCenter, Hex(0x2E86C1));

    Sliced(_button, button, Hex(0xFFFFFF), button.h / 128.0f);
    // Only the label moves up by 3 units; the button art and the press area stay at o.button.
    Label(_bold, Words(kTextClose), {button.x, button.y - 3 * u, button.w, button.h}, Px(32 * u),
          UI::TextAnchor::MiddleCenter, Hex(0xFFFFFF));

    DrawCloseMark(o.close, Hex(0xFFFFFF, 0.22f), Hex(0xFFFFFF));
}

// Dims less than the interstitial does, 0.55 against 0.72, so more of the game shows through
// behind the question.
void AdOverlayPainter::DrawExitConfirm(const FullScreenOverlay& o) {
    const float u = _unit;
    Fill({0, 0, _width, _height}, Hex(0x000000, 0.55f));
    const Box card = ToBox(AdOverlays::ExitCard());
    Sliced(_panel, card, Hex(0xFFFFFF), 0.55f * u);
    Label(_bold, Words(kTextQuitQuestion), {card.x, card.y + 28 * u, card.w, 56 * u}, Px(38 * u),
          UI::TextAnchor::MiddleCenter, Hex(0x2C3E50));
    Label(_regular, o.note.empty() ? Words(kTextProgressSaved) : o.note,
          {card.x, card.y + 88 * u, card.w, 30 * u}, Px(20 * u), UI::TextAnchor::MiddleCenter,
          Hex(0x7F8C8D));
    // Yes (quit) is the quiet, grey choice; No (stay) the bright button a thumb lands on.
    const Box yes = ToBox(o.button), no = ToBox(o.second);
    Sliced(_panel, yes, Hex(0xDCE3EA), yes.h / 110.0f);
    Label(_bold, Words(kTextYes), {yes.x, yes.y - 3 * u, yes.w, yes.h}, Px(30 * u),
          UI::TextAnchor::MiddleCenter, Hex(0x7F8C8D));
    Sliced(_button, no, Hex(0xFFFFFF), no.h / 128.0f);
    Label(_bold, Words(kTextNo), {no.x, no.y - 3 * u, no.w, no.h}, Px(30 * u),
          UI::TextAnchor::MiddleCenter, Hex(0xFFFFFF));
    DrawCloseMark(o.close, Hex(0xFFFFFF, 0.22f), Hex(0xFFFFFF));
}

// The background is opaque and hides whatever lies below. Vertical positions are fractions of the
// height, while sizes follow the unit.
void AdOverlayPainter::DrawRewardedVideo(const FullScreenOverlay& o, float totalSeconds) {
    const float u = _unit, cx = _width * 0.5f;
    Quad({0, 0, _width, _height}, Hex(0x0B1320), Hex(0x1C2A3A));

    const float icon = 84 * u;
    Image(_video, {cx - icon * 0.5f, _height * 0.2f - icon * 0.5f, icon, icon}, Hex(0xF5B041));
    Label(_bold, Words(kTextRewardedVideo), {0, _height * 0.27f, _width, 50 * u}, Px(38 * u),
          UI::TextAnchor::MiddleCenter, Hex(0xFFFFFF));

    // The countdown: whole seconds left, rounded up, so it never shows 0 while it plays.
    const int seconds = static_cast<int>(std::ceil(std::max(o.remaining, 0.0f)));
    const float disc = 210 * u, cy = _height * 0.5f;
    Image(_disc, {cx - disc * 0.5f, cy - disc * 0.5f, disc, disc}, Hex(0xFFFFFF, 0.08f));
    // The text box has the disc's height and the full width, so centring puts the number in the
    // middle of the disc.
    Label(_bold, std::to_string(seconds), {0, cy - disc * 0.5f, _width, disc}, Px(120 * u),
          UI::TextAnchor::MiddleCenter, Hex(0xFFFFFF));
    Label(_regular, Format(Words(kTextRewardIn), std::to_string(seconds)),
          {0, cy + disc * 0.5f + 14 * u, _width, 30 * u}, Px(22 * u), UI::TextAnchor::MiddleCenter,
          Hex(0xD5DBDB));

    // Progress of the video.
    const float barW = _width * 0.7f, barH = 16 * u;
    const Box bar{cx - barW * 0.5f, _height * 0.74f, barW, barH};
    const float rounding = barH * 0.5f / 40.0f;  // Panel_White's border is 40 pixels
    Sliced(_panel, bar, Hex(0xFFFFFF, 0.16f), rounding);
    // With 6 of 15 seconds left this is 1 - 0.4 = 0.6. A total of 0 would divide by zero, so it
    // counts as finished.
    const float done =
        totalSeconds > 0 ? std::clamp(1.0f - o.remaining / totalSeconds, 0.0f, 1.0f) : 1.0f;
    // The filled part is at least as wide as it is high, so its two rounded ends fit: at 1% of a
    // 378 pixel bar it is 16 wide, not 3.8. At exactly 0 nothing is drawn.
    if (done > 0)
        Sliced(_panel, {bar.x, bar.y, std::max(barH, barW * done), barH}, Hex(0xF5B041), rounding);

    Label(_regular, Words(kTextClosingLoses), {0, _height * 0.9f, _width, 26 * u}, Px(17 * u),
          UI::TextAnchor::MiddleCenter, Hex(0x7F8C8D));
    DrawCloseMark(o.close, Hex(0xFFFFFF, 0.18f), Hex(0xFFFFFF));
}

// Draws a round mark centred in the area, sized by its shorter side. A 37.8 × 43.2 area gives a
// disc about 34.8 across, yet presses count in the whole rectangle.
void AdOverlayPainter::DrawCloseMark(const NormRect& area, Color disc, Color cross) {
    const Box b = ToBox(area);
    const float d = std::min(b.w, b.h) * 0.92f;
    const Box circle{b.x + (b.w - d) * 0.5f, b.y + (b.h - d) * 0.5f, d, d};
    Image(_disc, circle, disc);
    const float c = d * 0.62f;
    Image(_cross, {circle.x + (d - c) * 0.5f, circle.y + (d - c) * 0.5f, c, c}, cross);
}

// Both spaces have a top-left origin, so scaling is enough and y is not flipped.
AdOverlayPainter::Box AdOverlayPainter::ToBox(const NormRect& r) const {
    return {r.x * _width, r.y * _height, r.w * _width, r.h * _height};
}

// Extends the last command when the texture is the same. It does not look further back, since
// joining an older command would change what covers what.
void AdOverlayPainter::BeginCommand(TextureHandle texture) {
    if (!_out->commands.empty() && _out->commands.back().texture == texture) return;
    UiDrawCommand cmd;
    cmd.texture = texture;
    cmd.indexOffset = static_cast<uint32_t>(_out->indices.size());
    _out->commands.push_back(cmd);
}

void AdOverlayPainter::Quad(const Box& b, Color top, Color bottom, TextureHandle texture,
                            Vec2 uvTopLeft, Vec2 uvBottomRight) {
    // Tested before BeginCommand, so an empty box leaves no command without indices behind.
    if (b.w <= 0 || b.h <= 0) return;
    BeginCommand(texture);
    // Indices count from the start of the whole list: a quad added after one other uses 4, 5, 6
    // and 4, 6, 7.
    const auto base = static_cast<uint32_t>(_out->vertices.size());
    const uint32_t t = PackRGBA8(top), m = PackRGBA8(bottom);
    _out->vertices.push_back({{b.x, b.y}, uvTopLeft, t});
    _out->vertices.push_back({{b.x + b.w, b.y}, {uvBottomRight.x, uvTopLeft.y}, t});
    _out->vertices.push_back({{b.x + b.w, b.y + b.h}, uvBottomRight, m});
    _out->vertices.push_back({{b.x, b.y + b.h}, {uvTopLeft.x, uvBottomRight.y}, m});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _out->indices.push_back(base + i);
    _out->commands.back().indexCount += 6;
}

void AdOverlayPainter::Image(const UI::SpriteRef& sprite, const Box& b, Color tint) {
    if (!sprite) {
        Fill(b, tint);
        return;
    }
    const Vec2 size = {sprite->rect.width, sprite->rect.height};
    // Sprite y runs upward, so the top-left corner of the box takes the sprite's full height and
    // the bottom-right takes 0.
    Quad(b, tint, tint, sprite->texture, sprite->UV(0, size.y), sprite->UV(size.x, 0));
}

// Cuts the sprite into a 3 × 3 grid: corners keep their proportions, edges stretch along one axis
// and the middle along both. A sprite without a border is stretched whole and borderScale is
// ignored.
void AdOverlayPainter::Sliced(const UI::SpriteRef& sprite, const Box& b, Color tint,
                              float borderScale) {
    if (!sprite || !sprite->HasBorder()) {
        Image(sprite, b, tint);
        return;
    }
    const float sw = sprite->rect.width, sh = sprite->rect.height;
    // Source borders (sprite pixels) and their drawn size, shrunk together when the box is too
    // small for both sides.
    const float l = sprite->border.x, bo = sprite->border.y, r = sprite->border.z,
                t = sprite->border.w;
    float s = borderScale;
    // Borders of 40 + 40 pixels in a box 60 wide limit the scale to 0.75, so opposite corners meet
    // instead of crossing. One scale serves both axes, which keeps the corners undistorted.
    if (l + r > 0) s = std::min(s, b.w / (l + r));
    if (t + bo > 0) s = std::min(s, b.h / (t + bo));
    const float xs[4] = {b.x, b.x + l * s, b.x + b.w - r * s, b.x + b.w};
    const float ys[4] = {b.y, b.y + t * s, b.y + b.h - bo * s, b.y + b.h};
    const float us[4] = {0, l, sw - r, sw};   // sprite x, left to right
    const float vs[4] = {sh, sh - t, bo, 0};  // sprite y (bottom-up), top to bottom
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Where the borders use up the whole box, the middle cells have no size and Quad skips
            // them.
            const Box cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            Quad(cell, tint, tint, sprite->texture, sprite->UV(us[col], vs[row]),
                 sprite->UV(us[col + 1], vs[row + 1]));
        }
    }
}

void AdOverlayPainter::Label(const std::shared_ptr<UI::Font>& font, std::string_view text,
                             const Box& b, int pixelSize, UI::TextAnchor anchor, Color color) {
    if (!font || text.empty()) return;
    // Noted before the layout, so a change made by the layout itself also shows up in Build's
    // check.
    _usedFonts.push_back({font.get(), font->Texture(), font->Version()});
    UI::TextSettings settings;
    settings.fontSize = pixelSize;
    settings.pixelScale = 1;
    settings.alignment = anchor;
    settings.horizontalOverflow = UI::HorizontalWrapMode::Overflow;
    settings.verticalOverflow = UI::VerticalWrapMode::Overflow;
    // The layout works bottom-up.
    const UI::Rect rect{b.x, _height - b.y - b.h, b.w, b.h};
    const UI::TextLayoutResult layout = UI::LayoutText(*font, text, rect, settings);
    for (const UI::GlyphQuad& q : layout.quads) {
        // Flips back to a top-left origin, using the glyph's upper edge as y: on a target 960
        // high, a glyph whose max.y is 850 starts at 110.
        const Box glyph{q.min.x, _height - q.max.y, q.max.x - q.min.x, q.max.y - q.min.y};
        Quad(glyph, color, color, font->Texture(), {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y});
    }
}

}  // namespace Engine::Java::Desktop
