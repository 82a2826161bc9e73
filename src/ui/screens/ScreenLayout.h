#pragma once
// How a layout base finds its widgets: by child path below the screen's root, taking the widget
// component (or the child object itself). A missing widget is a packaging fault of the screen
// template: it is logged with the screen and the path, and the field stays empty so the screen
// keeps working without it.

#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ScreenLayout {

inline Engine::GameObject* FindObject(Engine::Transform* root, std::string_view path,
                                      std::string_view screen) {
    Engine::Transform* t = root ? root->Find(path) : nullptr;
    if (!t) {
        Engine::Log::Error(std::string(screen) + ": the screen template has no \"" +
                           std::string(path) + "\"");
        return nullptr;
    }
    return t->gameObject();
}

template <class T>
T* Find(Engine::Transform* root, std::string_view path, std::string_view screen) {
    Engine::GameObject* go = FindObject(root, path, screen);
    if (!go) return nullptr;
    T* widget = go->GetComponent<T>();
    if (!widget)
        Engine::Log::Error(std::string(screen) + ": \"" + std::string(path) +
                           "\" lacks its widget component");
    return widget;
}

}  // namespace ScreenLayout
