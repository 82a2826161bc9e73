#include "app/Autoplay.h"

#include <cmath>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelManager.h"
#include "ui/framework/UIManager.h"

namespace App {
namespace {

constexpr const char* kTag = "Autoplay";
// A person's pace: a short look before pressing, a few frames between a press and a release.
constexpr uint64_t kMenuPauseFrames = 40;
constexpr uint64_t kTapHoldFrames = 3;
constexpr int kSweepFrames = 150;

const char* CanvasOf(const char* screen) {
    const std::string s = screen;
    if (s == "MenuUI") return "BottomCanvas";
    if (s == "GameUI" || s == "GameOverUI") return "MiddleCanvas";
    return "TopCanvas";
}

}  // namespace

std::optional<Engine::Vec2> Autoplay::WidgetCenter(const char* screen, const char* path) const {
    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene || !UIManager::Instance().IsTheUIShowing(screen)) return std::nullopt;
    const std::string full = std::string("/UIRoot/") + CanvasOf(screen) + "/" + screen + "/" + path;
    Engine::GameObject* go = scene->Find(full);
    if (!go || !go->ActiveInHierarchy()) return std::nullopt;
    auto* rect = go->GetComponent<Engine::UI::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->WorldBounds().Center();
}

void Autoplay::Tap(uint64_t frame, Engine::Vec2 at) {
    Engine::Input& input = Engine::Input::Instance();
    input.QueueScripted({frame + 1, Engine::PointerPhase::Down, at});
    input.QueueScripted({frame + 1 + kTapHoldFrames, Engine::PointerPhase::Up, at});
    _busyUntil = frame + 2 + kTapHoldFrames;
}

void Autoplay::Sweep(uint64_t frame) {
    // A zig-zag over the lower middle of the screen: the drag offset, not the position, steers
    // the gun, so the path swings wide to the sides and up and down to reach the whole model.
    const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
    const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    _rng = _rng * 1664525u + 1013904223u;
    const float phase = static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24) * 6.2831853f;
    const Engine::Vec2 start{w * 0.5f, h * 0.35f};
    Engine::Input& input = Engine::Input::Instance();
    input.QueueScripted({frame + 1, Engine::PointerPhase::Down, start});
    for (int i = 1; i <= kSweepFrames; ++i) {
        const float t = static_cast<float>(i) / kSweepFrames;
        const float x = std::sin(t * 6.2831853f * 2.0f + phase) * w * 0.32f;
        const float y = -std::fabs(std::sin(t * 6.2831853f * 1.5f)) * h * 0.28f + h * 0.02f;
        input.QueueScripted({frame + 1 + static_cast<uint64_t>(i),
                             Engine::PointerPhase::Move,
                             {start.x + x, start.y + y}});
    }
    input.QueueScripted({frame + 2 + kSweepFrames, Engine::PointerPhase::Up, start});
    _busyUntil = frame + 3 + kSweepFrames;
    ++_drags;
}

void Autoplay::Tick(uint64_t frame) {
    if (frame < _busyUntil || Engine::Input::Instance().IsTouching()) return;
    LevelManager& levels = LevelManager::Instance();
    UIManager& ui = UIManager::Instance();

    if (ui.IsTheUIShowing("GameOverUI")) {
        const bool back = (_results % 3) == 2;
        if (auto at = WidgetCenter("GameOverUI", back ? "Back" : "Next")) {
            Tap(frame, *at);
            ++_results;
        }
        return;
    }
    if (ui.IsTheUIShowing("MenuUI") && levels.LevelState() == ELevelState::LoadComplete) {
        if (_menuSince == 0) _menuSince = frame;
        if (frame - _menuSince < kMenuPauseFrames) return;
        if (auto at = WidgetCenter("MenuUI", "StartGame")) {
            Tap(frame, *at);
            ++_starts;
            _menuSince = 0;
        }
        return;
    }
    _menuSince = 0;
    if (levels.LevelState() == ELevelState::Play) Sweep(frame);
}

namespace TouchScript {

bool Load(const std::filesystem::path& file, std::vector<Engine::ScriptedPointerEvent>& out) {
    std::ifstream in(file);
    if (!in) {
        Engine::Log::Error("Touch script " + file.string() + " cannot be read", kTag);
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        uint64_t frame = 0;
        std::string phase;
        float x = 0, y = 0;
        Engine::ScriptedPointerEvent e;
        if (!(fields >> frame >> phase >> x >> y) || !std::isfinite(x) || !std::isfinite(y) ||
            (phase != "down" && phase != "move" && phase != "up")) {
            Engine::Log::Error("Touch script " + file.string() + ", line " +
                                   std::to_string(number) + ": expected \"FRAME down|move|up X Y\"",
                               kTag);
            return false;
        }
        e.frame = frame;
        e.phase = phase == "down"   ? Engine::PointerPhase::Down
                  : phase == "move" ? Engine::PointerPhase::Move
                                    : Engine::PointerPhase::Up;
        e.position = {x, y};
        out.push_back(e);
    }
    return true;
}

}  // namespace TouchScript

TouchRecorder::TouchRecorder(const std::filesystem::path& file) : _out(file) {
    if (!_out) Engine::Log::Error("Touch recording " + file.string() + " cannot be written", kTag);
}

void TouchRecorder::Tick(uint64_t frame) {
    const Engine::Input& in = Engine::Input::Instance();
    if (!_out || !in.IsMove()) return;
    const Engine::Vec2 p = in.Position();
    auto line = [&](const char* phase) {
        _out << frame << ' ' << phase << ' ' << p.x << ' ' << p.y << '\n';
    };
    if (in.IsDown()) line("down");
    if (!in.IsDown() && !in.IsUp() && (!_last || _last->x != p.x || _last->y != p.y)) line("move");
    if (in.IsUp()) line("up");
    _last = p;
    _out.flush();
}

}  // namespace App
