#pragma once
// Code attached to an animator state, told when the state is entered and left. A state is left
// when its clip ends and it moves on to its next state, and when Play switches to another state.
// Callbacks run inside the animator's update on the main thread; they may call Play (the switch
// happens in the animator's next update) and send messages.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;
    float length = 0;          // seconds
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one pass
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layerIndex*/) {}
};

// Behaviour types by name, for controllers read from data.
namespace StateMachineBehaviours {
using Factory = std::function<std::shared_ptr<StateMachineBehaviour>()>;
void Register(std::string name, Factory factory);
// A new instance, or null when the name is unknown.
std::shared_ptr<StateMachineBehaviour> Create(std::string_view name);
}  // namespace StateMachineBehaviours

}  // namespace Engine
