// The scripted player's visits of the two level lists (see Autoplay.h): it opens them from the
// menu, scrolls, replays passed levels and unlocks reached challenge levels with the rewarded
// video, all through taps and drags like a finger.

#include <cstdio>
#include <string>

#include "autoplay/Autoplay.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelControl_Cha.h"
#include "levels/LevelControl_Nor.h"
#include "levels/LevelManager.h"
#include "ui/dynamic/UIDynamic.h"
#include "ui/framework/UIManager.h"

namespace App {
namespace {

constexpr const char* kContent = "Scroll View/Viewport/Content";
constexpr uint64_t kLookFrames = 30;          // a look at the list after it opened or moved
constexpr uint64_t kOpenTimeoutFrames = 120;  // the list did not open: give up the visit
// The stand-in's video counts down in wall time; give it plenty of frames.
constexpr uint64_t kVideoTimeoutFrames = 6000;
constexpr int kScrollFrames = 30;

std::string CellPath(int index, const char* widget) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d", index);
    return std::string(kContent) + "/" + name + "/" + widget;
}

}  // namespace

bool Autoplay::ChallengeLevelToUnlock() const {
    const LevelControl_Cha* cha = LevelManager::Instance().LvControl_Cha();
    if (!cha) return false;
    for (uint32_t id = cha->MinLvID(); id < cha->ProgressingID() && id <= cha->MaxLvID(); ++id)
        if (!cha->IsLevelUnlock(id)) return true;
    return false;
}

std::optional<Engine::Vec2> Autoplay::CellButton(const char* screen, const char* button, int first,
                                                 int* index, bool backwards) const {
    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene) return std::nullopt;
    const std::string root = std::string("/UIRoot/TopCanvas/") + screen + "/";
    Engine::GameObject* content = scene->Find(root + kContent);
    Engine::GameObject* viewport = scene->Find(root + "Scroll View/Viewport");
    const UIDynamic* list = content ? content->GetComponent<UIDynamic>() : nullptr;
    if (!list || !viewport || list->DataCount() <= 0) return std::nullopt;
    const Engine::UI::Rect view = Engine::UI::EnsureRectTransform(viewport)->WorldBounds();
    const int count = list->DataCount();
    for (int k = 0; k < count; ++k) {
        const int step = backwards ? count - k : k;
        const int i = (((first % count) + count) % count + step) % count;
        auto at = WidgetCenter(screen, CellPath(i, button).c_str());
        if (at && view.Contains(*at)) {
            if (index) *index = i;
            return at;
        }
    }
    return std::nullopt;
}

bool Autoplay::VisitLevelLists(uint64_t frame) {
    UIManager& ui = UIManager::Instance();
    if (_visit == Visit::Done) return false;
    if (_visit == Visit::None) {
        const LevelControl_Nor* nor = LevelManager::Instance().LvControl_Nor();
        if (ChallengeLevelToUnlock())
            _visit = Visit::Challenge;
        else if (nor && nor->PassLvID() >= 1 && _menuVisits > 0)
            _visit = Visit::Levels;
        else
            _visit = Visit::Done;
        ++_menuVisits;
        if (_visit == Visit::Done) return false;
        _visitStep = 0;
        _visitSince = frame;
    }
    const bool levels = _visit == Visit::Levels;
    const char* screen = levels ? "LevelUI" : "ChaLevelUI";
    auto finish = [&] { _visit = Visit::Done; };
    auto leave = [&] {
        if (auto back = WidgetCenter(screen, "Back")) Tap(frame, *back);
        finish();
    };

    if (_visitStep == 0) {
        if (auto at = WidgetCenter("MenuUI", levels ? "LeftUp/Level" : "RightUp/AdvLevel")) {
            Tap(frame, *at);
            _busyUntil += kLookFrames;
            _visitStep = 1;
            _visitSince = frame;
        } else {
            finish();
        }
        return true;
    }
    if (!ui.IsTheUIShowing(screen)) {
        if (frame - _visitSince > kOpenTimeoutFrames) finish();
        return _visit != Visit::Done;
    }

    if (levels) {
        auto view = WidgetCenter(screen, "Scroll View");
        const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
        switch (_visitStep) {
            case 1:  // the finger pushes the list up (shows what is below) ...
            case 2:  // ... and pulls it back down
                if (!view) {
                    leave();
                    return true;
                }
                {
                    const Engine::Vec2 step{0, (_visitStep == 1 ? 0.25f : -0.25f) * h};
                    Drag(frame, *view - step * 0.5f, *view + step * 0.5f, kScrollFrames);
                }
                _busyUntil += kLookFrames;
                ++_visitStep;
                return true;
            default: {
                // The last passed level: "Next" then leads on to the level the track is at, so
                // a soak keeps reaching new levels.
                const LevelControl_Nor* nor = LevelManager::Instance().LvControl_Nor();
                const int last = nor ? static_cast<int>(nor->PassLvID() - nor->MinLvID()) : 0;
                int index = -1;
                if (auto at = CellButton(screen, "PlayAgain", last, &index, true)) {
                    Tap(frame, *at);
                    ++_replays;
                    finish();
                } else {
                    leave();
                }
                return true;
            }
        }
    }

    switch (_visitStep) {
        case 1: {
            int index = -1;
            if (auto at = CellButton(screen, "AdUnlock", 0, &index)) {
                Tap(frame, *at);
                _visitCell = index;
                _visitStep = 2;
                _visitSince = frame;
            } else if (auto play = CellButton(screen, "Play", 0, &index)) {
                Tap(frame, *play);
                finish();
            } else {
                leave();
            }
            return true;
        }
        case 2:  // the video plays; its reward turns the cell to its play state
            if (WidgetCenter(screen, CellPath(_visitCell, "Play").c_str())) {
                ++_unlocks;
                _visitStep = 3;
                _busyUntil = frame + kLookFrames;
            } else if (frame - _visitSince > kVideoTimeoutFrames) {
                leave();
            }
            return true;
        default:
            if (auto at = WidgetCenter(screen, CellPath(_visitCell, "Play").c_str()))
                Tap(frame, *at);
            else
                leave();
            finish();
            return true;
    }
}

}  // namespace App
