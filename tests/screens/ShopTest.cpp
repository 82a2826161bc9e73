// The skin shop: opening, previewing, equipping, buying with coins or a video, closing, and the
// cells the recycling list reuses as it scrolls.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameScreensFixture.h"
#include "economy/SkinManager.h"
#include "economy/SkinViewManager.h"
#include "engine/ui/ScrollRect.h"
#include "framework/message/MessageID.h"
#include "ui/dynamic/UIDynamic.h"
#include "ui/dynamic/UIDynamicItem.h"
#include "ui/screens/ShopItem.h"

using namespace ScreensTest;

namespace {

// Plays a shopper's visit and checks that four things agree after each action: the skin data in
// SkinManager, the widgets of the list's cells, the model in the preview, and the messages sent to
// listeners. Tests act through Open, TapIcon and Scroll, then read the result through Cell, Label
// and Previewed. The list hands cell objects to other skins as it scrolls, so a ShopItem pointer
// kept across a Scroll may show a different skin; look it up again by id. Text 1001 marks the
// equipped skin and text 1002 one that is owned but not equipped.
class Shop : public GameScreensFixture {
protected:
    // The listeners are added last, so messages sent while the managers initialise are not
    // recorded.
    void SetUp() override {
        GameScreensFixture::SetUp();
        SkinManager::Instance().Initialize();
        SkinViewManager::Instance().Initialize();
        MessageCenter::AddListener(MessageID::CHECK_SKIN_CHANGE_GUN,
                                   EXTEND_CALLBACK(this, &Shop::OnGunCheck));
        MessageCenter::AddListener(MessageID::PLAYER_COIN_CHANGE,
                                   EXTEND_CALLBACK(this, &Shop::OnCoinChange));
    }

    // Stores the skin equipped at the moment the message arrives, not just the fact that it came.
    // An entry of 1007 therefore also proves that the skin was equipped before the message was
    // sent.
    void OnGunCheck() { gunChecks.push_back(Skins().GetCurSkin(ESkinType::Gun)); }
    // Joins both values into one string so that a whole run of messages can be compared at once:
    // buying at 200 with 250 coins gives "50,-200".
    void OnCoinChange(int32_t balance, int32_t change) {
        coinChanges.push_back(std::to_string(balance) + "," + std::to_string(change));
    }

    static SkinManager& Skins() { return SkinManager::Instance(); }
    static const std::string& Text(int32_t id) {
        return Assets::Config::ConfigManger::Instance().GetTextContent(id);
    }
    // Goes through the menu's button instead of showing ShopUI directly. The assertion leaves only
    // this helper when it fails; the calling test carries on.
    void Open() {
        Screens().ShowGameUI("MenuUI");
        Run(0.6f);  // past the button's cool-down from an earlier visit
        Tap("MenuUI", "LeftUp/Skin");
        ASSERT_TRUE(Screens().IsTheUIShowing("ShopUI"));
    }
    UIDynamic* List() { return Widget<UIDynamic>("ShopUI", "GunSkinObj/Viewport/Content"); }
    // The live cell showing skin `id`, or null.
    ShopItem* Cell(uint32_t id) {
        // Only live cells are searched, so a skin that is scrolled out of view gives null even
        // though the shop sells it. Scroll its line into view first. Cells without data are
        // skipped.
        for (UIDynamicItem* item : List()->useList())
            if (auto* cell = item->gameObject()->GetComponent<ShopItem>();
                cell && cell->Data && cell->Data->ID == id)
                return cell;
        return nullptr;
    }
    // Tests the whole parent chain, so a widget that is active under a hidden parent counts as
    // hidden. A null widget also counts as hidden.
    static bool Shown(const Engine::Component* widget) {
        return widget && widget->gameObject()->ActiveInHierarchy();
    }
    // A hidden tip reads as empty whatever text it still holds, so comparing with "" checks that
    // no label is visible.
    static std::string Label(const ShopItem* cell) {
        return Shown(cell->Txt_UnLockTip.Get()) ? cell->Txt_UnLockTip->GetText() : "";
    }
    // The model the shop's preview shows now.
    static std::string Previewed() {
        // Empty when no view is held for the shop or the view has no Gun slot, so a missing
        // preview shows up as a failed comparison instead of a crash.
        SkinLogic::SkinViewControl* view =
            SkinViewManager::Instance().GetSkinViewControl(EShowSkinType::ShopUI);
        return view && view->Slot("Gun") ? view->Slot("Gun")->ShowingName() : "";
    }
    void TapIcon(uint32_t id) {
        ShopItem* cell = Cell(id);
        ASSERT_TRUE(cell) << id;
        Tap(cell->Btn_IconClick->gameObject());
    }
    // Places the content directly instead of dragging it, with one scroll step before the move and
    // one after. The value is an absolute offset, not a distance from the current place: one line
    // is cellHeight plus hegithSpace, and 0 is the top.
    void Scroll(float y) {
        auto* scroll = Widget<Engine::UI::ScrollRect>("ShopUI", "GunSkinObj");
        auto* content =
            Engine::UI::EnsureRectTransform(Find("ShopUI", "GunSkinObj/Viewport/Content"));
        scroll->Step(1.0f / 60);
        content->SetAnchoredPosition({0, y});
        scroll->Step(1.0f / 60);
    }

    std::vector<uint32_t> gunChecks;
    std::vector<std::string> coinChanges;
    // The skin the recycling test expects to be framed. The test sets it itself after each click,
    // so it is an expectation and not something read from the shop.
    uint32_t selectedID = 0;
};

}  // namespace

// The number 1001 has two roles here: Cell(1001) takes it as a skin id, Text(1001) as a text id.
TEST_F(Shop, OpeningWithTheDefaultSkinSelectsLabelsAndPreviewsIt) {
    Open();
    ShopItem* cell = Cell(1001);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(Shown(cell->Img_Selected.Get()));
    EXPECT_EQ(Label(cell), Text(1001));
    EXPECT_EQ(Previewed(), "Gun_Default");
    EXPECT_TRUE(SkinViewManager::Instance()
                    .GetSkinViewControl(EShowSkinType::ShopUI)
                    ->SkinCamera()
                    ->Enabled());
    // Every other cell shows its way to get it: a price for coin skins, a video otherwise.
    ShopItem* coin = Cell(1002);
    ASSERT_TRUE(coin);
    EXPECT_FALSE(Shown(coin->Img_Selected.Get()));
    EXPECT_TRUE(Shown(coin->Btn_CoinBuy.Get()));
    EXPECT_FALSE(Shown(coin->Btn_ADBuy.Get()));
    EXPECT_EQ(coin->Txt_CoinBuy_CoinNum->GetText(), "200");
    EXPECT_EQ(Label(coin), "");
    ShopItem* video = Cell(1007);
    ASSERT_TRUE(video);
    EXPECT_TRUE(Shown(video->Btn_ADBuy.Get()));
    EXPECT_FALSE(Shown(video->Btn_CoinBuy.Get()));
    EXPECT_TRUE(Shown(video->Img_IconBg.Get()));
}

// Selection and equipment are separate states: the frame and the preview move to 1004, while the
// label and the current skin stay with 1001.
TEST_F(Shop, ClickingAnUnownedSkinPreviewsAndSelectsItWithoutEquipping) {
    Open();
    TapIcon(1004);
    EXPECT_TRUE(Shown(Cell(1004)->Img_Selected.Get()));
    EXPECT_FALSE(Shown(Cell(1001)->Img_Selected.Get()));
    EXPECT_EQ(Previewed(), "Gun_Candy");
    EXPECT_EQ(Skins().GetCurSkin(ESkinType::Gun), 1001u);
    EXPECT_EQ(Label(Cell(1001)), Text(1001));
    EXPECT_FALSE(Skins().IsSkinUnlock(ESkinType::Gun, 1004));
}

TEST_F(Shop, CoinPurchaseSpendsThePriceAndEquipsOrDoesNothing) {
    struct Case {
        int32_t coins;
        bool bought;
    };
    // The price is 200: exactly the price buys, one coin short does not.
    for (const Case& c : {Case{250, true}, Case{200, true}, Case{199, false}, Case{150, false}}) {
        SCOPED_TRACE(c.coins);
        // The store is emptied before the managers initialise again, so the purchase of one case
        // cannot leak into the next: after the 250 case, skin 1002 must be locked again for the
        // 200 case.
        Engine::SettingsStore::Instance().DeleteAll();
        Skins().Initialize();
        PlayerData::Instance().Initialize();
        PlayerData::Instance().AddCoin(c.coins);
        // Cleared after the starting coins are added, so only the purchase can leave an entry.
        // With 200 coins that is "0,-200"; with 199 the list must stay empty.
        coinChanges.clear();
        Open();
        Tap(Cell(1002)->Btn_CoinBuy->gameObject());
        EXPECT_EQ(PlayerData::Instance().CoinNum(), c.bought ? c.coins - 200 : c.coins);
        EXPECT_EQ(Skins().IsSkinUnlock(ESkinType::Gun, 1002), c.bought);
        EXPECT_EQ(Skins().GetCurSkin(ESkinType::Gun), c.bought ? 1002u : 1001u);
        EXPECT_EQ(coinChanges,
                  c.bought ? Strings{std::to_string(c.coins - 200) + ",-200"} : Strings{});
        ShopItem* bought = Cell(1002);
        EXPECT_EQ(Shown(bought->Img_Selected.Get()), c.bought);
        EXPECT_EQ(Label(bought), c.bought ? Text(1001) : "");
        EXPECT_EQ(Shown(bought->Btn_CoinBuy.Get()), !c.bought);
        EXPECT_EQ(Label(Cell(1001)), c.bought ? Text(1002) : Text(1001));
        EXPECT_EQ(Previewed(), c.bought ? "Gun_Ocean" : "Gun_Default");
        Screens().CloseGameUI("ShopUI");
    }
}

TEST_F(Shop, VideoUnlockEquipsAndClosingAsksTheGunToChange) {
    Open();
    Scroll(List()->cellHeight + List()->hegithSpace);  // the third line into view
    Tap(Cell(1007)->Btn_ADBuy->gameObject());
    EXPECT_FALSE(Skins().IsSkinUnlock(ESkinType::Gun, 1007));  // not before the video ends
    // One large update ends the video, and two frames run before the unlock is read.
    sdk->Update(100.0f);
    Frame();
    Frame();
    EXPECT_TRUE(Skins().IsSkinUnlock(ESkinType::Gun, 1007));
    EXPECT_EQ(Skins().GetCurSkin(ESkinType::Gun), 1007u);
    EXPECT_EQ(Label(Cell(1007)), Text(1001));
    EXPECT_EQ(Previewed(), "Gun_Rocket");
    Scroll(0);
    ASSERT_TRUE(Cell(1001));
    EXPECT_EQ(Label(Cell(1001)), Text(1002));
    // Equipping alone sends no request to the gun. The single entry expected below comes from
    // closing the shop.
    EXPECT_TRUE(gunChecks.empty());
    Tap("ShopUI", "Back");
    EXPECT_FALSE(Screens().IsTheUIShowing("ShopUI"));
    EXPECT_EQ(gunChecks, std::vector<uint32_t>{1007});
}

TEST_F(Shop, ClickingAnOwnedSkinEquipsItAtOnceAndTheNextVisitKeepsTheView) {
    Skins().UnlockSkin(ESkinType::Gun, 1003);
    Open();
    TapIcon(1003);
    EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("cur_skin_keyGun", 0), 1003);
    EXPECT_EQ(Label(Cell(1003)), Text(1001));
    EXPECT_EQ(Label(Cell(1001)), Text(1002));
    SkinLogic::SkinViewControl* view =
        SkinViewManager::Instance().GetSkinViewControl(EShowSkinType::ShopUI);
    Screens().CloseGameUI("ShopUI");
    // The view stays held, with both models, for the next visit, which previews the new skin.
    EXPECT_EQ(view->RequestType, EShowSkinType::ShopUI);
    // The two children are the default model and the one previewed by the click.
    EXPECT_EQ(view->Slot("Gun")->ChildCount(), 2u);
    Open();
    EXPECT_EQ(SkinViewManager::Instance().GetSkinViewControl(EShowSkinType::ShopUI), view);
    EXPECT_EQ(Previewed(), "Gun_Lime");
    EXPECT_TRUE(Shown(Cell(1003)->Img_Selected.Get()));
    EXPECT_EQ(SkinViewManager::Instance().SkinViewList().size(), 1u);
}

// More skins than live cells: the list gives cell objects to other skins as it scrolls. Whatever
// the scrolling, exactly one live cell (the equipped skin's, when live) reads text 1001 and one
// (the selected skin's, when live) is framed.
TEST_F(Shop, RecycledCellsNeverKeepAStaleLabelOrFrame) {
    for (uint32_t id : {1002u, 1003u, 1005u}) Skins().UnlockSkin(ESkinType::Gun, id);
    // The first show and close make the list available, so that its viewCount can be changed
    // before the show that the test uses.
    Screens().ShowGameUI("ShopUI");
    Screens().CloseGameUI("ShopUI");
    UIDynamic* list = List();
    list->viewCount = 2;  // 6 live cells for 10 skins
    Screens().ShowGameUI("ShopUI");
    const float line = list->cellHeight + list->hegithSpace;
    std::map<int, std::set<uint32_t>> shownBy;  // cell serial number -> skins it showed

    auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const uint32_t equipped = Skins().GetCurSkin(ESkinType::Gun);
        int labelled = 0, framed = 0;
        for (UIDynamicItem* item : list->useList()) {
            auto* cell = item->gameObject()->GetComponent<ShopItem>();
            shownBy[item->ItemIndex].insert(cell->Data->ID);
            if (Label(cell) == Text(1001)) {
                ++labelled;
                EXPECT_EQ(cell->Data->ID, equipped);
            }
            if (Shown(cell->Img_Selected.Get())) {
                ++framed;
                EXPECT_EQ(cell->Data->ID, selectedID);
            }
        }
        EXPECT_EQ(labelled, Cell(equipped) ? 1 : 0);
        EXPECT_EQ(framed, Cell(selectedID) ? 1 : 0);
    };
    struct Step {
        float scrollLines;
        uint32_t click;  // 0: none
    };
    // Live at 0 lines: skins 1001-1006; at 1: 1004-1009; at 2: 1007-1010. Owned: 1001, 1002,
    // 1003, 1005 (a click equips them); the others are only selected.
    const Step steps[] = {{0, 0}, {2, 0},    {0, 1002}, {1, 1005}, {2, 1010}, {0, 1003}, {1, 0},
                          {2, 0}, {0, 1001}, {1, 1004}, {0, 0},    {2, 0},    {0, 1002}};
    selectedID = 1001;
    int i = 0;
    for (const Step& s : steps) {
        // Scrolling comes before the click because the clicked skin must have a live cell.
        Scroll(s.scrollLines * line);
        if (s.click) {
            ShopItem* cell = Cell(s.click);
            ASSERT_TRUE(cell) << s.click;
            cell->BtnEvnt_IconClick();
            selectedID = s.click;
        }
        check("step " + std::to_string(i++));
    }
    // The list really gave cell objects to other skins.
    bool reused = false;
    // A serial number with more than one skin id is a cell object that was reused. Without this,
    // the test could pass with no recycling at all.
    for (const auto& [serial, ids] : shownBy) reused |= ids.size() > 1;
    EXPECT_TRUE(reused);
}

TEST_F(Shop, TheLevelsCamerasRestWhileTheShopCoversTheScreen) {
    auto* level = Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    level->depth = -1;
    auto* off = Engine::GameObject::Create("Spare Camera")->AddComponent<Engine::Camera>();
    off->depth = -2;
    // Disabled before the shop opens, so that a close which simply enabled every camera would fail
    // the last check.
    off->SetEnabled(false);
    Engine::Camera* uiCamera = Screens().UICamera();
    ASSERT_TRUE(uiCamera);
    Open();
    EXPECT_FALSE(level->Enabled());
    EXPECT_TRUE(uiCamera->Enabled());
    EXPECT_TRUE(SkinViewManager::Instance()
                    .GetSkinViewControl(EShowSkinType::ShopUI)
                    ->SkinCamera()
                    ->Enabled());
    Tap("ShopUI", "Back");
    EXPECT_TRUE(level->Enabled());
    EXPECT_FALSE(off->Enabled());  // switched off by someone else: left so
}

TEST_F(Shop, AVideoThatEndsAfterItsCellWasReusedUnlocksItsOwnSkin) {
    Screens().ShowGameUI("ShopUI");
    UIDynamic* list = List();
    list->viewCount = 2;  // 6 live cells for 10 skins
    const float line = list->cellHeight + list->hegithSpace;
    Scroll(2 * line);
    ShopItem* cell = Cell(1007);
    ASSERT_TRUE(cell);
    cell->BtnEvnt_ADBuy();
    // Scrolling while the video plays, until the list gives the cell object to another skin.
    for (int i = 0; i < 8 && cell->Data->ID == 1007u; ++i) Scroll((i % 3) * line);
    Scroll(0);
    // The test means nothing unless the cell that started the video now shows another skin, so it
    // stops here otherwise.
    ASSERT_NE(cell->Data->ID, 1007u);
    const uint32_t other = cell->Data->ID;
    sdk->Update(100.0f);
    Frame();
    Frame();
    EXPECT_TRUE(Skins().IsSkinUnlock(ESkinType::Gun, 1007));
    EXPECT_EQ(Skins().GetCurSkin(ESkinType::Gun), 1007u);
    // The skin that took over the cell must not gain the unlock. Only 1001 is owned from the
    // start, so it is the one value of other that may read as unlocked.
    EXPECT_EQ(Skins().IsSkinUnlock(ESkinType::Gun, other), other == 1001);
    EXPECT_EQ(Previewed(), "Gun_Rocket");
    EXPECT_EQ(Label(Cell(1001)), Text(1002));
    Scroll(2 * line);
    EXPECT_EQ(Label(Cell(1007)), Text(1001));
    EXPECT_TRUE(Shown(Cell(1007)->Img_Selected.Get()));
}
