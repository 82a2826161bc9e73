/*
 * Plays one controller state at a time, moving its clock and writing the sampled clip to the
 * object and its descendants. Play only records a request; Advance carries it out, and state
 * changes, their callbacks and the pose writes all happen there. Behaviour instances come from a
 * registry of named factories, are built when a state first needs them, and are kept per state
 * until the controller is replaced.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <map>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/GameClock.h"

namespace Engine {

namespace {

// A chain of zero-length states could hand over forever within one step.
constexpr int kMaxHandOversPerStep = 16;

// A function-local static exists from its first use, so Register also works from static
// initialisers in any order. The transparent std::less<> lets Create search with a string_view.
std::map<std::string, StateMachineBehaviours::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviours::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

namespace StateMachineBehaviours {
void Register(std::string name, Factory factory) {
    // Registering a name again replaces its factory; lists already built keep their instances.
    Factories()[std::move(name)] = std::move(factory);
}
std::shared_ptr<StateMachineBehaviour> Create(std::string_view name) {
    auto it = Factories().find(name);
    return it == Factories().end() || !it->second ? nullptr : it->second();
}
}  // namespace StateMachineBehaviours

// A copy plays from the default state with its own behaviour instances.
Animator::Animator(const Animator& other)
    : ComponentBase(other),
      speed(other.speed),
      _controller(other._controller),
      _added(other._added) {}

// Drops the playing state without its exit callbacks. The built lists go too, since they follow
// the old controller's states, but behaviours given to AddBehaviour stay in _added and rejoin any
// state of the same name.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _current.clear();
    _time = 0;
    _hasPending = false;
    _live.clear();
}

void Animator::Play(std::string_view stateName, int layer) {
    // A negative time means none was asked for: a new state starts at 0, and the state already
    // playing keeps its clock.
    Play(stateName, layer, -1.0f);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const std::string owner = gameObject() ? gameObject()->Name() : std::string("<none>");
    if (layer != 0) {
        Log::Warning("Animator on " + owner + ": layer " + std::to_string(layer) +
                     " does not exist");
        return;
    }
    if (!State(stateName)) {
        Log::Warning("Animator on " + owner + ": no state named '" + std::string(stateName) + "'");
        return;
    }
    // There is one request slot, so the last valid Play before the next Advance wins; a rejected
    // call leaves an earlier request in place.
    _pending = std::string(stateName);
    _pendingTime = std::isfinite(normalizedTime) ? normalizedTime : -1.0f;
    _hasPending = true;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = State(_current);
    if (!s) return 0;
    const float len = s->Length();
    // A state without length counts as finished. A state that does not loop can exceed 1, because
    // its clock runs on: 3 s into a 2 s state gives 1.5.
    return len > 0 ? _time / len : 1.0f;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    AnimatorStateInfo info;
    if (const AnimatorState* s = State(_current)) {
        info.name = s->name;
        info.length = s->Length();
        info.loop = s->loop;
        info.normalizedTime = NormalizedTime();
    }
    return info;
}

void Animator::AddBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> b) {
    if (!b) return;
    auto& list = _added[std::string(stateName)];
    list.push_back(b);
    // If the state's list is not built yet, BehavioursOf will pick the behaviour up from _added;
    // adding it here covers a list that already exists.
    if (auto it = _live.find(stateName); it != _live.end()) it->second.push_back(std::move(b));
}

const AnimatorState* Animator::State(std::string_view name) const {
    return _controller ? _controller->Find(name) : nullptr;
}

// Builds the list on first use, added behaviours before those the state names. Caching it keeps
// the same instances from one entry to the next, and an unknown name is logged once per build.
std::vector<std::shared_ptr<StateMachineBehaviour>>& Animator::BehavioursOf(
    const AnimatorState& s) {
    auto it = _live.find(s.name);
    if (it != _live.end()) return it->second;
    std::vector<std::shared_ptr<StateMachineBehaviour>> list;
    if (auto added = _added.find(s.name); added != _added.end()) list = added->second;
    for (const std::string& name : s.behaviours) {
        if (auto b = StateMachineBehaviours::Create(name)) {
            list.push_back(std::move(b));
        } else {
            Log::Error("Animator on " + gameObject()->Name() + ": state '" + s.name +
                       "' names unknown behaviour '" + name + "'");
        }
    }
    return _live.emplace(s.name, std::move(list)).first->second;
}

void Animator::Enter(const AnimatorState& s, float time) {
    // Set before the callbacks, so CurrentStateInfo() already describes the new state inside
    // OnStateEnter.
    _current = s.name;
    _time = time;
    // A copy of the list: a callback may add behaviours.
    auto list = BehavioursOf(s);
    AnimatorStateInfo info{s.name, s.Length(), NormalizedTime(), s.loop};
    for (auto& b : list) b->OnStateEnter(*this, info, 0);
}

void Animator::Exit(const AnimatorState& s) {
    auto list = BehavioursOf(s);
    const float len = s.Length();
    AnimatorStateInfo info{s.name, len, len > 0 ? _time / len : 1.0f, s.loop};
    for (auto& b : list) b->OnStateExit(*this, info, 0);
}

// With no current state, the next Advance enters the default state again; a request made before
// enabling is dropped.
void Animator::OnEnable() {
    _current.clear();
    _time = 0;
    _hasPending = false;
}

void Animator::Update() {
    Advance(GameClock::DeltaTime());
}

// Carries out a pending request, moves the clock, follows hand-overs to next states, then applies
// one final pose.
void Animator::Advance(float dt) {
    if (!_controller || !gameObject()) return;
    // A bad step becomes zero: the clock stands still, but requests and the pose are still
    // handled.
    if (!std::isfinite(dt) || dt < 0) dt = 0;

    // The default state goes through the request slot, so it gets its enter callbacks like any
    // other.
    if (_current.empty() && !_hasPending && State(_controller->defaultState)) {
        _pending = _controller->defaultState;
        _pendingTime = -1;
        _hasPending = true;
    }
    if (_hasPending) {
        // Cleared before the callbacks run, so a Play made inside one is kept for the next step.
        _hasPending = false;
        const AnimatorState* next = State(_pending);
        const AnimatorState* now = State(_current);
        // Asking for the state already playing runs no callbacks and at most moves the clock: 0.5
        // on a 2 s state sets it to 1 s.
        if (next && next == now) {
            if (_pendingTime >= 0) _time = _pendingTime * next->Length();
        } else if (next) {
            if (now) Exit(*now);
            Enter(*next, std::max(_pendingTime, 0.0f) * next->Length());
        }
    }

    const AnimatorState* s = State(_current);
    if (!s) return;
    _time += dt * speed * s->speed;
    // Time past the end carries into the next state: a 1 s state at 1.3 s enters its successor at
    // 0.3 s. If the successor is missing or the hop limit is reached, the state holds its last
    // pose below.
    for (int hop = 0; !s->loop && _time >= s->Length() && !s->next.empty(); ++hop) {
        const AnimatorState* next = State(s->next);
        if (!next || hop >= kMaxHandOversPerStep) break;
        // The ending state's last pose is applied first, so tracks the next state does not
        // drive are left where this one ended.
        ApplyPose(*s, s->Length());
        const float leftover = _time - s->Length();
        // Exit callbacks then see a normalized time of exactly 1, not the overshoot.
        _time = s->Length();
        Exit(*s);
        if (_hasPending) return;  // an exit callback asked for another state: next step
        Enter(*next, leftover);
        // Read back from _current, because an enter callback may have cleared it, for example
        // through SetController.
        s = State(_current);
        if (!s) return;
    }
    float t = _time;
    const float len = s->Length();
    // Looping wraps the clock itself, so 5 s in a 2 s state becomes 1 s. Otherwise only the
    // sampled time is clamped and _time keeps growing.
    if (s->loop && len > 0) {
        _time = std::fmod(_time, len);
        t = _time;
    } else if (t > len) {
        t = len;
    }
    ApplyPose(*s, t);
}

void Animator::ApplyPose(const AnimatorState& s, float time) {
    if (!s.clip) return;
    Transform* root = transform();
    for (const TransformTrack& track : s.clip->tracks) {
        Transform* target = track.path.empty() ? root : root->Find(track.path);
        if (!target) {
            // insert reports true only for a new path, so a missing child warns once, not every
            // step.
            if (_warnedPaths.insert(track.path).second)
                Log::Warning("Animator on " + gameObject()->Name() + ": no child '" + track.path +
                             "' for state '" + s.name + "'");
            continue;
        }
        const Vec4 v = SampleTrack(track, time);
        switch (track.property) {
            case TrackProperty::Position:
                target->SetLocalPosition(v.xyz());
                break;
            case TrackProperty::Scale:
                target->SetLocalScale(v.xyz());
                break;
            case TrackProperty::EulerRotation:
                target->SetLocalEulerAngles(v.xyz());
                break;
            case TrackProperty::Rotation:
                // Key values need not have unit length, so the result is normalized before it is
                // used as a rotation.
                target->SetLocalRotation(Quat(v.x, v.y, v.z, v.w).Normalized());
                break;
        }
    }
}

}  // namespace Engine
