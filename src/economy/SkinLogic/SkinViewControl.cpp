/*
 * Shows skin, box and caller-supplied models to a camera that draws into a square texture, which
 * the Show methods return. SetUp must run first: it takes the camera from the first child and
 * makes a slot of each later child. A Show call finds its slot, enables the camera and requests a
 * render, then adds the model unless the slot already has it, and switches the slot to it. Models
 * shown earlier stay loaded but parked, until ClearAllObj destroys them and turns the camera off.
 */
#include "economy/SkinLogic/SkinViewControl.h"

#include "Config/CommonFunction.h"
#include "economy/SkinLogic/FixCenterOnShow.h"
#include "economy/SkinManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"

namespace SkinLogic {

namespace {

constexpr Engine::Vec3 kShownPosition{0, 0, 0};
// Models not being shown are moved 100 units down instead of being deactivated or destroyed, so
// showing one again is just a move.
constexpr Engine::Vec3 kParkedPosition{0, -100, 0};

}  // namespace

// ---- slot ----------------------------------------------------------------------------------

SkinViewControl::SkinObjParent::SkinObjParent(Engine::Transform* root)
    : _root(root ? root->gameObject() : nullptr) {}

// Null once the slot's object is destroyed, or when the slot was built without one.
Engine::Transform* SkinViewControl::SkinObjParent::Root() const {
    Engine::GameObject* go = _root.Get();
    return go ? go->transform() : nullptr;
}

bool SkinViewControl::SkinObjParent::HasChild(std::string_view name) const {
    return Child(name) != nullptr;
}

// Null for an unknown name and also for a model destroyed elsewhere, so HasChild then reports
// false and the model can be added again.
Engine::GameObject* SkinViewControl::SkinObjParent::Child(std::string_view name) const {
    auto it = _childrens.find(name);
    return it == _childrens.end() ? nullptr : it->second.Get();
}

void SkinViewControl::SkinObjParent::AddChild(Engine::GameObject* go) {
    Engine::Transform* root = Root();
    // The object's name is the key, so callers set the final name before adding. A second model of
    // the same name is ignored.
    if (!go || !root || HasChild(go->Name())) return;
    go->transform()->SetParent(root, false);
    go->SetLayerRecursively(root->gameObject()->Layer());
    // Assignment, not insertion, so an entry left by a destroyed model of this name is replaced.
    _childrens[go->Name()] = go;
}

void SkinViewControl::SkinObjParent::SwitchShowObj(std::string_view name) {
    if (name == _showingName) return;
    // The old model is parked before the new one is placed: going from "A" to "B" moves A to y
    // -100 and B to the origin. The first call has nothing to park.
    if (!_showingName.empty()) SetShow(_showingName, false);
    SetShow(name, true);
    _showingName = std::string(name);
}

void SkinViewControl::SkinObjParent::SetShow(std::string_view name, bool state) {
    Engine::GameObject* go = Child(name);
    if (!go) return;
    go->transform()->SetLocalPosition(state ? kShownPosition : kParkedPosition);
    if (state)
        if (auto* fix = go->GetComponent<FixCenterOnShow>()) fix->FixToCenter();
}

void SkinViewControl::SkinObjParent::DestroyChildren() {
    if (Engine::Transform* root = Root()) {
        const auto& children = root->Children();
        // Walks the root's real children, not _childrens, so objects that were never added through
        // AddChild go too. Counting down keeps the index valid if the list shrinks.
        for (size_t i = children.size(); i-- > 0;) {
            Engine::GameObject* child = children[i]->gameObject();
            // Destruction waits for the frame's end: hidden now, so a model loaded again in
            // this frame never shares the picture with its old copy.
            child->SetActive(false);
            Engine::Scene::Destroy(child);
        }
    }
    // Forgotten at once, although destruction comes later, so the next Show call loads a new model
    // instead of finding a dying one.
    _childrens.clear();
    _showingName.clear();
}

// ---- view ----------------------------------------------------------------------------------

void SkinViewControl::SetUp() {
    if (_setUp) return;
    _setUp = true;
    Engine::Transform* root = transform();
    Engine::Transform* cameraChild = root->ChildCount() > 0 ? root->GetChild(0) : nullptr;
    Engine::Camera* cam = cameraChild && cameraChild->gameObject()->Name() == "Camera"
                              ? cameraChild->gameObject()->GetComponent<Engine::Camera>()
                              : nullptr;
    // Without a camera no texture is made, so the Show methods return null; the slots are still
    // set up.
    if (!cam) {
        Engine::Log::Error("Skin view \"" + gameObject()->Name() +
                           "\": the first child must be \"Camera\" with a camera");
    } else {
        _skinCam = cam;
        _skinRT = Engine::RenderTexture::Create(TextureSize, TextureSize, TextureDepthBits);
        // The texture is redrawn on request, which BeginShow makes for each Show call.
        _skinRT->SetRenderOnDemand(true);
        cam->SetTargetTexture(_skinRT);
        cam->SetEnabled(false);  // until the view shows something
    }
    // Starts at 1 because child 0 is reserved for the camera. Each slot is found later by its
    // object's name, such as "Gun" for gun skins.
    for (size_t i = 1; i < root->ChildCount(); ++i) {
        Engine::Transform* slot = root->GetChild(i);
        _parentDic.emplace(slot->gameObject()->Name(), SkinObjParent(slot));
    }
}

// Copies RequestType alone. The camera, texture and slots belong to the original's objects, so a
// copy gets its own from its own SetUp.
std::unique_ptr<Engine::Component> SkinViewControl::CloneComponent() const {
    auto copy = std::make_unique<SkinViewControl>();
    copy->RequestType = RequestType;
    return copy;
}

Engine::Camera* SkinViewControl::SkinCamera() const {
    return _skinCam.Get();
}

SkinViewControl::SkinObjParent* SkinViewControl::Slot(std::string_view name) {
    auto it = _parentDic.find(name);
    return it == _parentDic.end() ? nullptr : &it->second;
}

SkinViewControl::SkinObjParent* SkinViewControl::SlotOrLog(std::string_view name) {
    SkinObjParent* slot = Slot(name);
    if (!slot)
        Engine::Log::Error("Skin view \"" + gameObject()->Name() + "\" has no slot \"" +
                           std::string(name) + "\"");
    return slot;
}

void SkinViewControl::BeginShow() {
    if (Engine::Camera* cam = _skinCam.Get()) cam->SetEnabled(true);
    if (_skinRT) _skinRT->RequestRender();
}

std::shared_ptr<Engine::RenderTexture> SkinViewControl::ShowSkinObj(ESkinType type,
                                                                    std::string_view sourceName) {
    SkinObjParent* slot = SlotOrLog(ESkinTypeName(type));
    // Runs before the slot check, so the camera is enabled and a render requested even when the
    // slot is missing.
    BeginShow();
    if (!slot) return _skinRT;
    if (!slot->HasChild(sourceName)) {
        // A missing model is logged by the template store; the slot then shows nothing.
        if (Engine::GameObject* go =
                SkinManager::Instance().GetSkinObj(type, sourceName, slot->Root())) {
            // Renamed to the requested name, since AddChild files the model under its object name
            // and the lookups here use sourceName.
            go->SetName(std::string(sourceName));
            slot->AddChild(go);
        }
    }
    slot->SwitchShowObj(sourceName);
    return _skinRT;
}

std::shared_ptr<Engine::RenderTexture> SkinViewControl::ShowBox() {
    SkinObjParent* slot = SlotOrLog(boxRootName);
    BeginShow();
    if (!slot) return _skinRT;
    if (!slot->HasChild(boxModelName)) {
        if (Engine::GameObject* go =
                Engine::TemplateStore::Instance().Instantiate(boxModelPath, slot->Root())) {
            // The name left after RemoveCloneStr has to equal boxModelName, or HasChild would not
            // find the box on the next call.
            go->SetName(Assets::Config::CommonFunction::RemoveCloneStr(go->Name()));
            slot->AddChild(go);
        }
    }
    slot->SwitchShowObj(boxModelName);
    return _skinRT;
}

std::shared_ptr<Engine::RenderTexture> SkinViewControl::ShowSpecialObj(std::string_view parentName,
                                                                       Engine::GameObject* obj) {
    SkinObjParent* slot = SlotOrLog(parentName);
    BeginShow();
    if (!slot || !obj) return _skinRT;
    const std::string name = Assets::Config::CommonFunction::RemoveCloneStr(obj->Name());
    // The slot takes over obj in either case: a new name is added, while a repeated one keeps the
    // model already there and destroys the object passed in. Callers should not go on using obj
    // after this.
    if (slot->HasChild(name)) {
        // Hidden now because destruction waits for the frame's end.
        obj->SetActive(false);
        Engine::Scene::Destroy(obj);
    } else {
        obj->SetName(name);
        slot->AddChild(obj);
    }
    slot->SwitchShowObj(name);
    return _skinRT;
}

void SkinViewControl::ClearAllObj() {
    for (auto& [name, slot] : _parentDic) slot.DestroyChildren();
    // With no models left there is nothing to draw; the next Show call enables the camera again.
    if (Engine::Camera* cam = _skinCam.Get()) cam->SetEnabled(false);
}

}  // namespace SkinLogic
