#pragma once
// One page of the skin shop, for one skin type: it owns its list and its selection. The screen
// calls the three hooks in its own order (OnInit once, OnShow at every opening, OnClose at every
// close).

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

class ShopUI_SkinObjBase {
public:
    explicit ShopUI_SkinObjBase(Engine::GameObject* root) : Root(root) {}
    virtual ~ShopUI_SkinObjBase() = default;
    ShopUI_SkinObjBase(const ShopUI_SkinObjBase&) = delete;
    ShopUI_SkinObjBase& operator=(const ShopUI_SkinObjBase&) = delete;

    // The page's root object.
    Engine::Ref<Engine::GameObject> Root;

    virtual void OnInit() = 0;
    virtual void OnShow() = 0;
    virtual void OnClose() = 0;
};
