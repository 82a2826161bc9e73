/*
 * Samples the dirt still attached during play, keeps the points the camera sees and prints their
 * number with their densest patch. Tick filters the samples into _seen, BiggestPatch reduces those
 * points to one patch, and the counts are scaled back up for the printed line. Outside play the
 * timer is held at zero, so a report comes no sooner than kEverySeconds into a level.
 */
#include "autoplay/DirtInView.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/render/Camera.h"
#include "levels/GuideSight.h"
#include "levels/LevelManager.h"
#include "washing/flux/FluxHandler.h"

namespace App {

DirtPatch BiggestPatch(std::span<const Engine::Vec2> seen) {
    if (seen.empty()) return {};
    std::map<std::pair<int, int>, int> cells;
    for (const Engine::Vec2& p : seen)
        ++cells[{static_cast<int>(std::floor(p.x / DirtInView::kCell)),
                 static_cast<int>(std::floor(p.y / DirtInView::kCell))}];
    auto densest = cells.begin();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it->second > densest->second) densest = it;
    const float cx = (densest->first.first + 0.5f) * DirtInView::kCell;
    const float cy = (densest->first.second + 0.5f) * DirtInView::kCell;
    DirtPatch patch;
    float sx = 0, sy = 0;
    // A 40-pixel cell's corner is about 28 pixels from its middle, well inside the radius of 70,
    // so the densest cell's own points are counted and the divisor below is not zero.
    for (const Engine::Vec2& p : seen) {
        if (std::hypot(p.x - cx, p.y - cy) > DirtInView::kPatchRadius) continue;
        ++patch.pieces;
        sx += p.x;
        sy += p.y;
    }
    patch.x = sx / static_cast<float>(patch.pieces);
    patch.y = sy / static_cast<float>(patch.pieces);
    return patch;
}

void DirtInView::Tick(float deltaSeconds) {
    if (LevelManager::Instance().LevelState() != ELevelState::Play) {
        _sinceReport = 0;
        return;
    }
    _sinceReport += deltaSeconds;
    if (_sinceReport < kEverySeconds) return;
    _sinceReport = 0;
    auto* handler = GameLogic::Flux::FluxHandler::Instance();
    const Engine::Camera* cam = Engine::Camera::Main();
    if (!handler || !cam) return;
    handler->AttachedPieces(_pieces);
    // Rounded up to stay within kSampleCap: 300 pieces give step 1, 301 give step 2 and 151
    // samples, each then standing for about 1.99 pieces.
    const size_t step = (_pieces.size() + kSampleCap - 1) / kSampleCap;
    const Engine::Vec3 eye = cam->transform()->Position();
    const float width = static_cast<float>(cam->PixelWidth());
    const float height = static_cast<float>(cam->PixelHeight());
    _seen.clear();
    size_t sampled = 0;
    for (size_t i = 0; step > 0 && i < _pieces.size(); i += step) {
        ++sampled;
        const Engine::Vec3 s = cam->WorldToScreenPoint(_pieces[i]);
        // These cheap tests come first, so hidden-by-model checks are spent only on pieces inside
        // the picture.
        if (s.z <= 0 || s.x < 0 || s.x >= width || s.y < 0 || s.y >= height) continue;
        if (GuideSight::ShutOff(eye, _pieces[i], GuideSight::kSeenTolerance)) continue;
        _seen.push_back({s.x, height - s.y});
    }
    const float scale = sampled ? static_cast<float>(_pieces.size()) / sampled : 0;
    const DirtPatch patch = BiggestPatch(_seen);
    std::printf("dirt in view: %zu attached, %.0f seen, patch of %.0f at (%.0f, %.0f)\n",
                _pieces.size(), _seen.size() * scale, patch.pieces * scale, patch.x, patch.y);
    std::fflush(stdout);
}

}  // namespace App
