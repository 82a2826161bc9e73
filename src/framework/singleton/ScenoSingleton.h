#pragma once
// The one instance of a scene component type, found in the active scene or created on demand
// under the scene object "Main".
//
//     class SoundManager : public ScenoSingleton<SoundManager> { ... };
//     SoundManager* sound = SoundManager::Instance();
//
// Instance(): the remembered component while it is alive; else the first active T in the scene;
// else, when the scene holds an object named "Main", a new child of "Main" carrying a new T. That
// object is named after T's full type name with its namespace, written with dots as separators
// ("GameLogic.Flux.FluxHandler", "SoundManager"). Null without an active scene, or when T is not
// in the scene and there is no "Main".
//
// The first T to wake becomes the instance; a later one is neither used nor destroyed. The
// instance is forgotten when the app quits, and when its component is destroyed. A T that
// overrides Awake or OnApplicationQuit calls ScenoSingleton<T>'s version first.

#include <string>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace SingletonDetail {
// T's full type name with "." between namespaces.
std::string SceneObjectName(const std::type_info& type);
}  // namespace SingletonDetail

template <class T>
class ScenoSingleton : public Engine::ComponentBase<T> {
public:
    static T* Instance() {
        if (T* existing = m_Instance.Get()) return existing;
        Engine::Scene* scene = Engine::Scene::Active();
        if (!scene) return nullptr;
        if (T* found = scene->template FindObjectOfType<T>()) {
            m_Instance = found;
            return found;
        }
        Engine::GameObject* main = scene->Find("Main");
        if (!main) return nullptr;
        Engine::GameObject* holder = Engine::GameObject::Create(
            SingletonDetail::SceneObjectName(typeid(T)), main->transform());
        T* created = holder->template AddComponent<T>();
        m_Instance = created;
        return created;
    }

    // The live instance, without looking for one or creating it; null when there is none.
    static T* Existing() { return m_Instance.Get(); }

    // Empty here; called explicitly by the app entry in start-up order.
    virtual void Initialize() {}

protected:
    void Awake() override {
        if (!m_Instance) m_Instance = static_cast<T*>(this);
    }
    void OnApplicationQuit() override { m_Instance.Reset(); }

private:
    // A weak reference: a destroyed component (a test's scene going away) is never handed out.
    inline static Engine::Ref<T> m_Instance;
};
