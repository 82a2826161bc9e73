#pragma once
// A cell of the level lists: the base of LevelItem (normal track) and ChaLevelItem (challenge
// track). The component sits on the cell template of the screen's recycling list; every cell
// object cloned from it finds its widgets once, on creation, and is then refilled with a level
// record each time the list hands it another entry (InitItem).
//
// Widgets (child paths of the cell): "Lock", "IconBg", "Icon" (images), "Num" (the level's
// number). Cells talk to their screen only by message.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Assets::Config {
class LevelData;
}

class LvItemBase : public Engine::Component {
public:
    LvItemBase() = default;
    // A copy (a new cell) finds its own widgets again.
    LvItemBase(const LvItemBase& other) : Engine::Component(other) {}
    LvItemBase& operator=(const LvItemBase&) = delete;

    Engine::Ref<Engine::UI::Image> Img_Lock;
    Engine::Ref<Engine::UI::Image> Img_IconBg;
    Engine::Ref<Engine::UI::Image> Img_Icon;
    Engine::Ref<Engine::UI::Text> Txt_Num;
    const Assets::Config::LevelData* CurData = nullptr;

    // The creation step, once per cell object: the widgets are found and the buttons bound.
    // Runs when the cell is first activated, or from InitItem if that comes first.
    void EnsureInit();
    // Shows `levelData` (base: stores it and writes the number).
    virtual void InitItem(const Assets::Config::LevelData* levelData);
    // Loads "Image/LvIcon/{icon}" onto Img_Icon (a missing sprite is logged by the loader).
    virtual void SetIcon(const std::string& icon);

protected:
    void Awake() override { EnsureInit(); }
    // Finds the base widgets; cells extend it with their own and call it first.
    virtual void OnCreate();
    static void SetShown(Engine::Component* widget, bool shown);

    bool _isInit = false;
};
