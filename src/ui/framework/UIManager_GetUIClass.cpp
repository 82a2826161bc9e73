/*
 * Maps screen class names to factory functions and makes screen objects from them by name.
 * Registration writes to one program-wide table, while a manager copies that table on its first
 * request and searches only the copy afterwards. A name registered or removed after that first
 * request therefore does not change what the manager can make.
 */
#include "ui/framework/UIManager_GetUIClass.h"

#include "engine/log/Log.h"

namespace UIFramework {

std::map<std::string, UIClassFactory, std::less<>>& UIClassTable::Table() {
    // Built on the first call, so a registration made during static initialisation still finds a
    // constructed map.
    static std::map<std::string, UIClassFactory, std::less<>> table;
    return table;
}

const std::map<std::string, UIClassFactory, std::less<>>& UIClassTable::Entries() {
    return Table();
}

std::string_view UIClassTable::ClassNameOf(std::string_view qualifiedName) {
    // The last separator counts: "a::b::MenuUI" gives "MenuUI", and a name without "::" is kept
    // whole apart from outer spaces.
    const size_t at = qualifiedName.rfind("::");
    std::string_view name =
        at == std::string_view::npos ? qualifiedName : qualifiedName.substr(at + 2);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

bool UIClassTable::Register(std::string_view className, UIClassFactory factory) {
    if (className.empty() || !factory) {
        Engine::Log::Error("UI class registration without a name or a factory; ignored", "Qet");
        return false;
    }
    constexpr std::string_view kLayoutSuffix = "UIBase";
    if (className.ends_with(kLayoutSuffix)) {
        Engine::Log::Error("UI class " + std::string(className) +
                               " is a layout base; register the screen class derived from it",
                           "Qet");
        return false;
    }
    // An existing entry is left untouched by emplace; comparing factories then tells a harmless
    // repeat from a clash.
    auto [it, inserted] = Table().emplace(std::string(className), factory);
    if (!inserted && it->second != factory) {
        Engine::Log::Error("UI class name " + std::string(className) +
                               " is already taken by another class; the first one stays",
                           "Qet");
        return false;
    }
    return true;
}

void UIClassTable::Unregister(std::string_view className) {
    if (auto it = Table().find(className); it != Table().end()) Table().erase(it);
}

namespace Internal {

void UIManager_GetUIClass::Init() {
    if (_initialized) return;
    _initialized = true;
    UITypes = UIClassTable::Entries();
}

std::unique_ptr<UIBase> UIManager_GetUIClass::GetUIClass(std::string_view name) {
    Init();
    if (auto it = UITypes.find(name); it != UITypes.end()) return it->second();
    Engine::Log::Error("Can't find ui type with name :" + std::string(name));
    return nullptr;
}

}  // namespace Internal
}  // namespace UIFramework
