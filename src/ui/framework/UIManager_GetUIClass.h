#pragma once
// The registry of screen classes: screen logic objects made by class name.
//
// Registration. C++ cannot list a program's classes at run time, and a self-registering static
// object in a screen's .cpp would be dropped by the linker whenever nothing else refers to that
// object file of the static library. So every hand-written screen class is entered explicitly,
// by code the app runs at start-up before the first screen is shown:
//
//     void RegisterScreens() {                       // one list, called before
//     UIManager::Initialize
//         UIFRAMEWORK_REGISTER_UI(MenuUI);           // entered as "MenuUI"
//         UIFRAMEWORK_REGISTER_UI(GameUI);
//     }
//
// The macro names the class once, so the registered name is always the class's own name
// (without namespace); the call refers to the class, so the linker keeps it. Only hand-written
// screens are registered: a name ending in "UIBase" (a layout base) is refused and logged, as is
// a second, different class under a name already taken. Registering the same class again is
// harmless. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "ui/framework/UIBase.h"

namespace UIFramework {

using UIClassFactory = std::unique_ptr<UIBase> (*)();

// The program's table of registered screen classes.
class UIClassTable {
public:
    UIClassTable() = delete;

    // Enters `factory` under `className`; false (logged) when refused.
    static bool Register(std::string_view className, UIClassFactory factory);
    template <class T>
    static bool Register(std::string_view className) {
        static_assert(std::is_base_of_v<UIBase, T> && !std::is_same_v<T, UIBase>,
                      "a screen class derives from its layout base, which derives from UIBase");
        static_assert(std::is_default_constructible_v<T>,
                      "screens are made with their parameterless constructor");
        return Register(className, &Make<T>);
    }
    // Removes a name (tools and tests).
    static void Unregister(std::string_view className);
    static const std::map<std::string, UIClassFactory, std::less<>>& Entries();

    // "ns::MenuUI" -> "MenuUI".
    static std::string_view ClassNameOf(std::string_view qualifiedName);

private:
    template <class T>
    static std::unique_ptr<UIBase> Make() {
        return std::make_unique<T>();
    }
    static std::map<std::string, UIClassFactory, std::less<>>& Table();
};

namespace Internal {

// The screen manager's view of the table: a snapshot taken on first use.
class UIManager_GetUIClass {
public:
    std::map<std::string, UIClassFactory, std::less<>> UITypes;

    // A new logic object of the class registered under `name`; null (logged "Can't find ui type
    // with name :" + name) when there is none.
    std::unique_ptr<UIBase> GetUIClass(std::string_view name);

private:
    void Init();
    bool _initialized = false;
};

}  // namespace Internal
}  // namespace UIFramework

#define UIFRAMEWORK_REGISTER_UI(Class) \
    ::UIFramework::UIClassTable::Register<Class>(::UIFramework::UIClassTable::ClassNameOf(#Class))
