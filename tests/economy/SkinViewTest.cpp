// The skin preview: views handed out by request kind, models loaded once per view, clearing.

#include <memory>

#include "EconomyFixture.h"
#include "economy/SkinLogic/FixCenterOnShow.h"
#include "economy/SkinManager.h"
#include "economy/SkinViewManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using SkinLogic::SkinViewControl;

// Keeps one scene for the whole test, in which the views and their models live.
class SkinViewTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The scene has to be active before Views().Initialize(), because that call already
        // creates the first view's objects.
        Engine::Scene::SetActive(&scene);
        SkinManager::Instance().Initialize();
        Views().Initialize();
    }
    void TearDown() override {
        // Runs while the member scene still exists, as members are destroyed only after TearDown.
        // No pointer to a dead scene stays behind.
        Engine::Scene::SetActive(nullptr);
        EconomyFixture::TearDown();
    }

    static SkinViewManager& Views() { return SkinViewManager::Instance(); }
    // `at` throws on a wrong index, so a view that was never made ends the test instead of reading
    // past the list.
    SkinViewControl* View(size_t i) const { return Views().SkinViewList().at(i).Get(); }
    // Dereferences the slot without a check, so it suits only views that have a "Gun" slot.
    static SkinViewControl::SkinObjParent& GunSlot(SkinViewControl* view) {
        return *view->Slot("Gun");
    }

    Engine::Scene scene{"SkinView"};
};

// A view carries the kind of request that holds it, and None marks it as free. A request first
// looks for the view of its own kind, then for a free one, and only then is another view made.
TEST_F(SkinViewTest, ViewsAreHandedOutByKindAndFreedViewsReused) {
    ASSERT_EQ(Views().SkinViewList().size(), 1u);
    SkinViewControl* first = View(0);
    EXPECT_EQ(first->RequestType, EShowSkinType::None);
    // Views stand far below the origin and 100 units apart along x, so the view at index i is at
    // (100 * i, -1000, 0).
    EXPECT_EQ(first->transform()->Position(), Engine::Vec3(0, -1000, 0));

    // The shop's first visit takes the free view of start-up.
    auto shopTexture = Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::ShopUI);
    ASSERT_EQ(Views().SkinViewList().size(), 1u);
    EXPECT_EQ(first->RequestType, EShowSkinType::ShopUI);
    // The caller gets the texture of the view, which is all it needs for showing the model in its
    // own screen.
    EXPECT_EQ(shopTexture, first->SkinTexture());

    // A surprise window while the shop holds its view makes a second one, 100 units along.
    auto surprise = Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::SurpriseSkinUI);
    ASSERT_EQ(Views().SkinViewList().size(), 2u);
    SkinViewControl* second = View(1);
    EXPECT_EQ(second->RequestType, EShowSkinType::SurpriseSkinUI);
    EXPECT_EQ(second->transform()->Position(), Engine::Vec3(100, -1000, 0));
    EXPECT_NE(surprise, shopTexture);

    // Closed, it frees its view; the next lucky box reuses it, and the shop keeps its own.
    Views().ClearSkinView(EShowSkinType::SurpriseSkinUI);
    EXPECT_EQ(second->RequestType, EShowSkinType::None);
    // The box request finds the second view free and takes it, which is why the list still has two
    // entries afterwards.
    EXPECT_EQ(Views().ShowBox(EShowSkinType::LuckyBoxUI), second->SkinTexture());
    EXPECT_EQ(Views().SkinViewList().size(), 2u);
    EXPECT_EQ(second->RequestType, EShowSkinType::LuckyBoxUI);
    // Asking again for a kind that already holds a view returns that same view, untouched by the
    // other requests.
    EXPECT_EQ(Views().GetSkinViewControl(EShowSkinType::ShopUI), first);
}

// The camera is enabled only while its view has something to show, and the texture exists from the
// start, before any request.
TEST_F(SkinViewTest, EachViewOwnsAnOnDemandTextureItsCameraDrawsInto) {
    SkinViewControl* view = View(0);
    const auto& rt = view->SkinTexture();
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->Width(), 512);
    EXPECT_EQ(rt->Height(), 512);
    EXPECT_EQ(rt->DepthBits(), 16);
    EXPECT_TRUE(rt->RenderOnDemand());
    Engine::Camera* cam = view->SkinCamera();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->TargetTexture(), rt);
    EXPECT_FALSE(cam->Enabled());  // shows nothing yet
    Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::ShopUI);
    EXPECT_TRUE(cam->Enabled());
    EXPECT_NE(View(0)->SkinTexture(), nullptr);
}

// A model that is not showing stays loaded and is moved 100 units down inside its slot. Showing it
// again moves it back to the slot's origin, so object pointers stay valid across switches.
TEST_F(SkinViewTest, SwitchingBackToALoadedSkinMovesItInsteadOfLoadingAgain) {
    Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::ShopUI);
    SkinViewControl::SkinObjParent& slot = GunSlot(View(0));
    Engine::GameObject* a = slot.Child("TestGun");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->transform()->Parent(), slot.Root());
    EXPECT_EQ(a->Layer(), Engine::Layers::SkinView);  // only the view's camera sees it
    // The layer has to reach the children too, since a child left on another layer would not be
    // drawn with the model.
    EXPECT_EQ(a->transform()->Find("Barrel")->gameObject()->Layer(), Engine::Layers::SkinView);

    Views().ShowSkinView(ESkinType::Gun, "OtherGun", EShowSkinType::ShopUI);
    Engine::GameObject* b = slot.Child("OtherGun");
    ASSERT_TRUE(b);
    EXPECT_EQ(a->transform()->LocalPosition(), Engine::Vec3(0, -100, 0));
    EXPECT_EQ(b->transform()->LocalPosition(), Engine::Vec3(0, 0, 0));

    Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::ShopUI);
    // Both counts are needed: the first is the slot's own record by name, the second the objects
    // really in the scene. A second load hidden behind the same name would show only in the
    // latter.
    EXPECT_EQ(slot.ChildCount(), 2u);
    EXPECT_EQ(slot.Root()->ChildCount(), 2u);
    EXPECT_EQ(slot.Child("TestGun"), a);  // the same object, moved back
    EXPECT_EQ(a->transform()->LocalPosition(), Engine::Vec3(0, 0, 0));
    EXPECT_EQ(b->transform()->LocalPosition(), Engine::Vec3(0, -100, 0));
    EXPECT_EQ(slot.ShowingName(), "TestGun");
}

// The gun and the box go into two slots of one view, because both requests are of the same kind.
// Clearing that kind has to empty both.
TEST_F(SkinViewTest, ClearingDestroysTheModelsAndStopsTheCameraShowingReloads) {
    Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::LuckyBoxUI);
    Views().ShowBox(EShowSkinType::LuckyBoxUI);
    SkinViewControl* view = View(0);
    // These references turn false once their object is destroyed, which a plain pointer could not
    // show.
    Engine::Ref<Engine::GameObject> gun = GunSlot(view).Child("TestGun");
    Engine::Ref<Engine::GameObject> box = view->Slot("Box")->Child("baoxiang");
    ASSERT_TRUE(gun && box);

    Views().ClearSkinView(EShowSkinType::LuckyBoxUI);
    EXPECT_FALSE(view->SkinCamera()->Enabled());
    EXPECT_EQ(view->RequestType, EShowSkinType::None);
    // The slot forgets its models at once, before the objects are really gone. A request in the
    // same frame therefore loads anew instead of picking up a model that is about to be destroyed.
    EXPECT_FALSE(GunSlot(view).HasChild("TestGun"));
    EXPECT_EQ(GunSlot(view).ShowingName(), "");
    // Destroying is put off until the scene flushes, so the checks on the references and the child
    // count have to wait for it.
    scene.FlushDestroyed();
    EXPECT_FALSE(gun);
    EXPECT_FALSE(box);
    EXPECT_EQ(GunSlot(view).Root()->ChildCount(), 0u);

    Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::LuckyBoxUI);
    EXPECT_TRUE(view->SkinCamera()->Enabled());
    Engine::GameObject* reloaded = GunSlot(view).Child("TestGun");
    ASSERT_TRUE(reloaded);
    // The freed view is taken again, and the model loaded anew stands at the origin, not at the
    // place for hidden ones.
    EXPECT_EQ(reloaded->transform()->LocalPosition(), Engine::Vec3(0, 0, 0));
}

// Slots find their objects by name, so the "(Clone)" ending is taken off before the lookup. With
// it, the same object would not be recognised the second time.
TEST_F(SkinViewTest, BoxAndSpecialObjectsGoInUnderTheirNamesWithoutTheCloneSuffix) {
    SkinViewControl* view = Views().GetSkinViewControl(EShowSkinType::LuckyBoxUI);
    view->ShowBox();
    view->ShowBox();
    SkinViewControl::SkinObjParent& box = *view->Slot(SkinViewControl::boxRootName);
    // The second ShowBox found the box under its name and loaded nothing.
    EXPECT_EQ(box.ChildCount(), 1u);
    ASSERT_TRUE(box.Child("baoxiang"));
    EXPECT_EQ(box.Child("baoxiang")->Name(), "baoxiang");

    // An already cloned object joins a slot; a second one of that name is dropped for the first.
    Engine::GameObject* special = Engine::GameObject::Create("Trophy(Clone)");
    view->ShowSpecialObj("Box", special);
    EXPECT_EQ(box.Child("Trophy"), special);
    EXPECT_EQ(special->transform()->Parent(), box.Root());
    // Special objects and the box share the slot, so showing one puts the other aside just as with
    // two guns.
    EXPECT_EQ(box.Child("baoxiang")->transform()->LocalPosition(), Engine::Vec3(0, -100, 0));
    Engine::Ref<Engine::GameObject> copy = Engine::GameObject::Create("Trophy(Clone)");
    view->ShowSpecialObj("Box", copy.Get());
    scene.FlushDestroyed();
    // The slot owns what it is given: the surplus copy is destroyed, so a caller must not go on
    // using the pointer it passed in.
    EXPECT_FALSE(copy);
    EXPECT_EQ(box.Child("Trophy"), special);
    EXPECT_EQ(box.ShowingName(), "Trophy");
}

// The component acts when its model is shown, not when it is added.
TEST_F(SkinViewTest, AShownModelWithFixCenterOnShowHasItsFirstChildCentred) {
    Views().ShowSkinView(ESkinType::Gun, "OtherGun", EShowSkinType::ShopUI);
    Engine::GameObject* model = GunSlot(View(0)).Child("OtherGun");
    model->AddComponent<FixCenterOnShow>();
    Engine::Transform* stock = model->transform()->Find("Stock");
    EXPECT_EQ(stock->LocalPosition(), Engine::Vec3(0.4f, 0, 0));  // not marked at its first show
    // Switching away and back gives the model another show, this time with the component on it.
    // Its first child then goes from x = 0.4 to 0.
    Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::ShopUI);
    Views().ShowSkinView(ESkinType::Gun, "OtherGun", EShowSkinType::ShopUI);
    EXPECT_EQ(stock->LocalPosition(), Engine::Vec3(0, 0, 0));
}

// The old model is put aside even though the new one cannot be loaded, so the view is left empty
// rather than showing the wrong gun.
TEST_F(SkinViewTest, AMissingModelShowsNothingAndAMissingSlotIsLogged) {
    Views().ShowSkinView(ESkinType::Gun, "TestGun", EShowSkinType::ShopUI);
    SkinViewControl* view = View(0);
    Views().ShowSkinView(ESkinType::Gun, "NoSuchGun", EShowSkinType::ShopUI);
    EXPECT_EQ(GunSlot(view).Child("TestGun")->transform()->LocalPosition(),
              Engine::Vec3(0, -100, 0));
    Engine::LogCapture log;
    // An unknown slot name is logged and the view's texture is still returned, so the caller has
    // something valid to display. The object is not needed for that path, hence the null.
    EXPECT_EQ(view->ShowSpecialObj("NoSlot", nullptr), view->SkinTexture());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no slot \"NoSlot\""));
}

}  // namespace
