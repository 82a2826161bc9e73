#pragma once
// One off-screen preview stage ("view"): a camera that renders into the view's own texture and
// a few slots, each showing one of the models it has loaded at a time. Screens put the texture
// on a raw image (SkinViewManager hands the views out).
//
// The view object comes from the template "Prefabs/SkinViewObj": its first child is the camera
// "Camera", every later child is a slot, named after a skin type ("Gun") or "Box" for the lucky
// box. A shown model stands at its slot's origin; the others are parked 100 units below it, out
// of the camera's sight. Models loaded into a slot stay there (switching back costs no load)
// until ClearAllObj destroys them all.
//
// The texture (512 x 512, RGBA8, 16-bit depth) lives as long as the view. It renders on demand
// (engine/render/RenderTexture.h): only while a shown screen draws it, or in the frame after a
// show asked for it, so a held view costs no pass while no screen displays it. The camera is
// enabled from the first show until ClearAllObj.
//
// Models adopted into a slot take the slot's layer, so only the view's own camera sees them.
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "economy/EShowSkinType.h"
#include "economy/ESkinType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Camera;
class GameObject;
class RenderTexture;
class Transform;
}  // namespace Engine

namespace SkinLogic {

class SkinViewControl : public Engine::ComponentBase<SkinViewControl> {
public:
    // One slot: its loaded models by name, and the one shown now.
    class SkinObjParent {
    public:
        explicit SkinObjParent(Engine::Transform* root);

        Engine::Transform* Root() const;
        bool HasChild(std::string_view name) const;
        // Registers `go` under its name unless a model of that name is held already; the
        // object moves under Root and takes its layer.
        void AddChild(Engine::GameObject* go);
        // Parks the shown model and shows `name` (nothing when it is shown already).
        void SwitchShowObj(std::string_view name);
        // Shown: at the slot's origin (its first child centred if it carries FixCenterOnShow);
        // parked: at (0, -100, 0). An unknown name is ignored.
        void SetShow(std::string_view name, bool state);
        // Destroys every child of Root, last first, and forgets the models.
        void DestroyChildren();

        const std::string& ShowingName() const { return _showingName; }
        // The held model of that name, else null.
        Engine::GameObject* Child(std::string_view name) const;
        size_t ChildCount() const { return _childrens.size(); }

    private:
        Engine::Ref<Engine::GameObject> _root;
        std::map<std::string, Engine::Ref<Engine::GameObject>, std::less<>> _childrens;
        std::string _showingName;
    };

    static constexpr std::string_view boxRootName = "Box";
    static constexpr std::string_view boxModelName = "baoxiang";
    static constexpr std::string_view boxModelPath = "Prefabs/Show/baoxiang";
    static constexpr int TextureSize = 512;
    static constexpr int TextureDepthBits = 16;

    // The kind that holds the view; None while free.
    EShowSkinType RequestType = EShowSkinType::None;

    // Finds the camera, creates the texture and registers the slots; runs once, when the view
    // object is created (later calls do nothing).
    void SetUp();

    // Shows the skin model `sourceName` in the slot named after `type`, loading it on first use
    // (SkinManager::GetSkinObj). Returns the view's texture (null only without a camera).
    std::shared_ptr<Engine::RenderTexture> ShowSkinObj(ESkinType type, std::string_view sourceName);
    // Shows the lucky box ("Prefabs/Show/baoxiang") in the slot "Box".
    std::shared_ptr<Engine::RenderTexture> ShowBox();
    // Shows an object cloned elsewhere in the slot `parentName`: it is adopted under its name
    // without the clone suffix, or destroyed when the slot already holds a model of that name.
    std::shared_ptr<Engine::RenderTexture> ShowSpecialObj(std::string_view parentName,
                                                          Engine::GameObject* obj);
    // Destroys every slot's models and disables the camera. The texture stays.
    void ClearAllObj();

    Engine::Camera* SkinCamera() const;
    const std::shared_ptr<Engine::RenderTexture>& SkinTexture() const { return _skinRT; }
    // The slot of that name, else null.
    SkinObjParent* Slot(std::string_view name);

    // A clone is a new, unset view: its set-up finds its own camera and makes its own texture.
    std::unique_ptr<Engine::Component> CloneComponent() const override;

protected:
    void Awake() override { SetUp(); }

private:
    // The slot, or null (logged: the template lacks it).
    SkinObjParent* SlotOrLog(std::string_view name);
    // Enables the camera and asks for the texture's next frame.
    void BeginShow();

    bool _setUp = false;
    std::shared_ptr<Engine::RenderTexture> _skinRT;
    Engine::Ref<Engine::Camera> _skinCam;
    std::map<std::string, SkinObjParent, std::less<>> _parentDic;
};

}  // namespace SkinLogic
