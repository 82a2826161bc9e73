/*
 * Checks the order in which UI graphics are drawn and the vertex and command lists built from
 * them. The order tests compare object names from CollectAllDrawItems, where a later entry is
 * drawn over an earlier one. The list tests call Prepare and then BuildDrawList, and look at
 * positions, colours, clipping rectangles and the merging of graphics into commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIDraw.h"

using namespace UiTest;

namespace {

// Lists the owning objects' names from back to front. Objects without a graphic, such as a bare
// canvas, do not appear.
std::vector<std::string> DrawnNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const DrawItem& d : CollectAllDrawItems(scene))
        names.push_back(d.graphic->gameObject()->Name());
    return names;
}

// The canvases are created in the order top, bottom, middle, so the expected result can come only
// from their order values 2, 0 and 1.
TEST_F(UiScene, CanvasesDrawBottomMiddleTopWhateverTheirSceneOrder) {
    Canvas* top = MakeCanvas("TopCanvas", 2);
    Canvas* bottom = MakeCanvas("BottomCanvas", 0);
    Canvas* middle = MakeCanvas("MiddleCanvas", 1);
    MakeImage("T", top->gameObject(), {}, {10, 10});
    MakeImage("B", bottom->gameObject(), {}, {10, 10});
    MakeImage("M", middle->gameObject(), {}, {10, 10});
    EXPECT_EQ(DrawnNames(scene), (std::vector<std::string>{"B", "M", "T"}));
}

// A parent is followed by its whole subtree before the next sibling, so A1 and A2 come before B.
TEST_F(UiScene, ChildrenDrawAfterTheirParentInSiblingOrder) {
    Canvas* c = MakeCanvas("Canvas", 0);
    Image* a = MakeImage("A", c->gameObject(), {}, {10, 10});
    MakeImage("A1", a->gameObject(), {}, {10, 10});
    MakeImage("A2", a->gameObject(), {}, {10, 10});
    Image* b = MakeImage("B", c->gameObject(), {}, {10, 10});
    EXPECT_EQ(DrawnNames(scene), (std::vector<std::string>{"A", "A1", "A2", "B"}));

    // Bringing a screen to the front draws it (and its children) last.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(DrawnNames(scene), (std::vector<std::string>{"B", "A", "A1", "A2"}));
    // Hidden objects are not drawn.
    a->gameObject()->SetActive(false);
    // Deactivating A takes its children A1 and A2 out as well.
    EXPECT_EQ(DrawnNames(scene), (std::vector<std::string>{"B"}));
    // Switches off only the graphic; its object stays active and is still left out.
    b->SetEnabled(false);
    EXPECT_TRUE(DrawnNames(scene).empty());
}

TEST_F(UiScene, NestedScreenCanvasDrawsInItsParentsOrder) {
    Canvas* bottom = MakeCanvas("BottomCanvas", 0);
    Canvas* top = MakeCanvas("TopCanvas", 2);
    GameObject* screen = MakeRect("MenuUI", bottom->gameObject(), {}, {10, 10});
    screen->AddComponent<Canvas>();  // a screen's own canvas marks it, it is not a root
    MakeImage("MenuBg", screen, {}, {10, 10});
    MakeImage("Overlay", top->gameObject(), {}, {10, 10});
    EXPECT_EQ(DrawnNames(scene), (std::vector<std::string>{"MenuBg", "Overlay"}));
    // The nested canvas on MenuUI is not counted, so two roots remain, and MenuBg is drawn with
    // BottomCanvas.
    EXPECT_EQ(CollectRootCanvases(scene).size(), 2u);
}

TEST_F(UiScene, DrawListPlacesColoursAndClipsPixels) {
    Canvas* c = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Red", c->gameObject(), {0, 0}, {100, 50});
    img->SetColor({1, 0, 0, 1});
    // The drawn colour is colour times tint, so alpha becomes 1 * 0.5 and red stays 1.
    img->SetTint({1, 1, 1, 0.5f});

    GameObject* viewport = MakeRect("Viewport", c->gameObject(), {0, 500}, {200, 200});
    viewport->AddComponent<RectMask2D>();
    MakeImage("Inside", viewport, {0, 0}, {400, 50});
    MakeImage("Outside", viewport, {0, 600}, {50, 50});  // wholly clipped away

    ui.Prepare();
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);  // the two clipped graphics would be two, one is culled
    // Two quads of four vertices each. The viewport has no graphic, and Outside lies 575 to 625
    // above the viewport's centre, far beyond its half height of 100.
    ASSERT_EQ(list.vertices.size(), 8u);
    // Top-left origin: the red quad spans x 490..590, y 935..985 (the screen is 1920 tall).
    float minX = 1e9f, minY = 1e9f;
    // The first four vertices belong to Red, which is drawn first.
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, list.vertices[i].position.x);
        minY = std::min(minY, list.vertices[i].position.y);
    }
    EXPECT_FLOAT_EQ(minX, 490);
    EXPECT_FLOAT_EQ(minY, 935);
    EXPECT_EQ(list.vertices[0].rgba, PackRGBA8({1, 0, 0, 0.5f}));
    // An empty scissor stands for no clipping; only the command under the mask carries a
    // rectangle.
    EXPECT_TRUE(list.commands[0].scissor.Empty());
    PixelRect s = list.commands[1].scissor;
    // The viewport is centred at x 540 and 200 wide, so it starts at 540 - 100 = 440. Inside is
    // 400 wide but gets this narrower rectangle.
    EXPECT_EQ(s.x, 440);
    EXPECT_EQ(s.width, 200);
    // The viewport's top edge is at 960 + 500 + 100 = 1560 counted from the bottom, which makes
    // 360 from the top.
    EXPECT_EQ(s.y, 1920 - (960 + 500 + 100));
    EXPECT_EQ(s.height, 200);
}

TEST_F(UiScene, ConsecutiveGraphicsWithOneTextureShareACommand) {
    Canvas* c = MakeCanvas("Canvas", 0);
    for (int i = 0; i < 5; ++i) MakeImage("I" + std::to_string(i), c->gameObject(), {}, {10, 10});
    ui.Prepare();
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    // Five quads of six indices each; nothing between them changes the texture or the clipping.
    EXPECT_EQ(list.commands[0].indexCount, 30u);
}

}  // namespace
