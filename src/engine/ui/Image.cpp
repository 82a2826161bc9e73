/*
 * Builds the mesh of a sprite as one quad, a nine-part grid, a cut quad or a triangle fan.
 * OnPopulateMesh first fits the rectangle to the sprite's aspect if asked, then hands it to the
 * builder for the type. UVAt ties positions to texture coordinates for all but the sliced form,
 * which maps its own grid lines.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::UI {

void Image::SetSprite(SpriteRef sprite) {
    _sprite = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetType(ImageType t) {
    _type = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    _fillMethod = m;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    amount = Clamp01(amount);
    // An unchanged amount, compared after clamping, costs no rebuild.
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool cw) {
    _fillClockwise = cw;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool on) {
    _preserveAspect = on;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool on) {
    _fillCenter = on;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    RectTransform* rt = GetRectTransform();
    Vec2 s = _sprite->Size();
    // Bringing the anchors together first makes the size delta the whole size, independent of the
    // parent.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(s);
}

// `r` must be the full rectangle even for a partial fill, so that the sprite is cut rather than
// squeezed. A rectangle without width or height maps to 0 on that axis instead of dividing by
// zero.
Vec2 Image::UVAt(Rect r, Vec2 p) const {
    float tx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float ty = r.height > 0 ? (p.y - r.y) / r.height : 0;
    if (!_sprite) return {tx, 1 - ty};
    return _sprite->UV(tx * _sprite->rect.width, ty * _sprite->rect.height);
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetRectTransform()->GetRect();
    if (_preserveAspect && _sprite && _sprite->rect.width > 0 && _sprite->rect.height > 0 &&
        _type != ImageType::Sliced) {
        float spriteAspect = _sprite->rect.width / _sprite->rect.height;
        float rectAspect = r.height > 0 ? r.width / r.height : spriteAspect;
        // The longer side limits the fit and the rest is split evenly: a 200x100 sprite in a
        // 100x100 rectangle becomes 50 high and moves up by 25.
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        } else {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        }
    }
    switch (_type) {
        case ImageType::Simple:
            Simple(vh, r);
            break;
        case ImageType::Sliced:
            if (_sprite && _sprite->HasBorder())
                Sliced(vh, r);
            else
                Simple(vh, r);
            break;
        case ImageType::Filled:
            Filled(vh, r);
            break;
    }
}

void Image::Simple(VertexHelper& vh, Rect r) {
    AddQuad(vh, r.Min(), r.Max(), UVAt(r, r.Min()), UVAt(r, r.Max()), GetColor());
}

void Image::Sliced(VertexHelper& vh, Rect r) {
    const Sprite& s = *_sprite;
    float ppu = s.pixelsPerUnit;
    // Border in canvas units: left, bottom, right, top.
    float bl = s.border.x / ppu, bb = s.border.y / ppu, br = s.border.z / ppu,
          bt = s.border.w / ppu;
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, so the grid lines never
    // cross.
    if (bl + br > r.width && bl + br > 0) {
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    // Matching points in sprite pixels from its bottom-left corner.
    float us[4] = {0, s.border.x, s.rect.width - s.border.z, s.rect.width};
    // These keep the full border even when the drawn one shrank, so a corner is scaled down, not
    // cropped.
    float vs[4] = {0, s.border.y, s.rect.height - s.border.w, s.rect.height};
    for (int yi = 0; yi < 3; ++yi) {
        for (int xi = 0; xi < 3; ++xi) {
            if (!_fillCenter && xi == 1 && yi == 1) continue;
            // Drops cells without area, such as those of a missing border or a centre squeezed to
            // nothing.
            if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
            AddQuad(vh, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, s.UV(us[xi], vs[yi]),
                    s.UV(us[xi + 1], vs[yi + 1]), GetColor());
        }
    }
}

void Image::Filled(VertexHelper& vh, Rect r) {
    if (_fillAmount <= 0) return;
    if (_fillMethod == FillMethod::Radial360) {
        Radial(vh, r);
        return;
    }
    Vec2 p0 = r.Min(), p1 = r.Max();
    if (_fillMethod == FillMethod::Horizontal) {
        // At width 200 and amount 0.25, origin 1 keeps the right 50 units and samples the sprite's
        // last quarter. Any other origin fills from the left.
        float w = r.width * _fillAmount;
        if (_fillOrigin == 1)
            p0.x = p1.x - w;
        else
            p1.x = p0.x + w;
    } else {
        float h = r.height * _fillAmount;
        if (_fillOrigin == 1)
            p0.y = p1.y - h;
        else
            p1.y = p0.y + h;
    }
    AddQuad(vh, p0, p1, UVAt(r, p0), UVAt(r, p1), GetColor());
}

namespace {
// Where the ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the rect.
Vec2 EdgePoint(Rect r, float angle) {
    Vec2 c = r.Center();
    float dx = std::cos(angle), dy = std::sin(angle);
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // A ray almost parallel to an axis never reaches that pair of sides; the huge distance lets
    // the other axis decide in the min below.
    float tx = std::abs(dx) > 1e-6f ? hx / std::abs(dx) : 1e30f;
    float ty = std::abs(dy) > 1e-6f ? hy / std::abs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}
}  // namespace

// Draws a fan of triangles around the centre. A quarter fill of a square, clockwise from the
// bottom, sweeps from -90 to -180 degrees; the corner at -135 adds a cut at 45, giving two
// triangles.
void Image::Radial(VertexHelper& vh, Rect r) {
    if (r.width <= 0 || r.height <= 0) return;
    // Start direction of each origin: bottom, right, top, left.
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = kStart[std::clamp(_fillOrigin, 0, 3)];
    float sweep = _fillAmount * 2 * kPi * (_fillClockwise ? -1.0f : 1.0f);
    // Split the sweep at every rectangle corner, so each piece lies along one straight edge.
    std::vector<float> cuts{0};
    Vec2 c = r.Center();
    float cornerAngles[4] = {std::atan2(r.height * 0.5f, r.width * 0.5f),
                             std::atan2(r.height * 0.5f, -r.width * 0.5f),
                             std::atan2(-r.height * 0.5f, -r.width * 0.5f),
                             std::atan2(-r.height * 0.5f, r.width * 0.5f)};
    for (float a : cornerAngles) {
        // Offset from the start along the sweep direction, in [0, 2pi).
        float d = (a - start) * (sweep < 0 ? -1.0f : 1.0f);
        d = std::fmod(d, 2 * kPi);
        if (d < 0) d += 2 * kPi;
        // Strict bounds leave out the start and end, which are in the list anyway and would give
        // empty triangles.
        if (d > 0 && d < std::abs(sweep)) cuts.push_back(d);
    }
    cuts.push_back(std::abs(sweep));
    // Corners were tested in a fixed order, but the fan needs them in sweep order.
    std::sort(cuts.begin(), cuts.end());
    float dir = sweep < 0 ? -1.0f : 1.0f;
    Color col = GetColor();
    // Indices are relative to what the helper already holds.
    int centre = vh.CurrentVertCount();
    vh.AddVert({c.x, c.y, 0}, col, UVAt(r, c));
    for (size_t i = 0; i < cuts.size(); ++i) {
        Vec2 p = EdgePoint(r, start + dir * cuts[i]);
        vh.AddVert({p.x, p.y, 0}, col, UVAt(r, p));
        // Joins the centre, the previous edge point and this one; the first point has no
        // predecessor. A full sweep has six edge points and five triangles.
        if (i > 0)
            vh.AddTriangle(centre, centre + static_cast<int>(i), centre + static_cast<int>(i) + 1);
    }
}

}  // namespace Engine::UI
