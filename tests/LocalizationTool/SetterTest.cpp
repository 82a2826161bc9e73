/*
 * Checks the setters that copy layout and text values from one widget to another by way of a
 * string. A setter reads its value from a source widget, is written out as text, is parsed back
 * and then pastes into a target. Fake widgets stand in for real ones, so the round trip, the
 * string format and the handling of malformed input can be tested without a UI.
 */
#include <gtest/gtest.h>

#include "LocalizationTool/SetterUtility.h"

using namespace LocalizationTool;
using Engine::Vec2;

namespace {

// The five defaults all differ, so a setter that reads or writes the wrong property is caught by
// the round trip.
struct FakeRect : IRectAccess {
    Vec2 position{10, -20}, size{200, 80}, pivot{0.5f, 1}, anchorMin{0, 0}, anchorMax{1, 1};
    Vec2 GetAnchoredPosition() const override { return position; }
    void SetAnchoredPosition(Vec2 v) override { position = v; }
    Vec2 GetSizeDelta() const override { return size; }
    void SetSizeDelta(Vec2 v) override { size = v; }
    Vec2 GetPivot() const override { return pivot; }
    void SetPivot(Vec2 v) override { pivot = v; }
    Vec2 GetAnchorMin() const override { return anchorMin; }
    void SetAnchorMin(Vec2 v) override { anchorMin = v; }
    Vec2 GetAnchorMax() const override { return anchorMax; }
    void SetAnchorMax(Vec2 v) override { anchorMax = v; }
};

// Records the order of writes as well as the values, because the paste order is part of what is
// checked.
struct FakeText : ITextAccess {
    std::string text = "Hello, world";
    int fontSize = 24;
    std::vector<std::string> calls;
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override {
        text = t;
        calls.push_back("text");
    }
    int GetFontSize() const override { return fontSize; }
    void SetFontSize(int s) override {
        fontSize = s;
        calls.push_back("size");
    }
};

}  // namespace

TEST(RectSetters, CopyToStringAndBackToAnotherWidget) {
    FakeRect source;
    SetterUtility::RectSetterList setters;
    // The order of this list is the order of the pieces in the string below.
    for (const char* name : {"pivot", "sizeDelta", "position", "anchorMin", "anchorMax"}) {
        setters.push_back(SetterUtility::NewRectSetter(name, source));
        ASSERT_NE(setters.back(), nullptr) << name;
    }
    // "text" is not a rectangle property, so no setter is made; callers must check for null.
    EXPECT_EQ(SetterUtility::NewRectSetter("text", source), nullptr);

    const std::string text = SetterUtility::ToRectSetterString(setters);
    // Each piece is a name and two numbers, closed by a semicolon, the last one included.
    EXPECT_EQ(text, "pivot,0.5,1;sizeDelta,200,80;position,10,-20;anchorMin,0,0;anchorMax,1,1;");

    FakeRect target;
    // No source value is {7, 7}, so a property that was never pasted stays visibly wrong.
    target.position = target.size = target.pivot = target.anchorMin = target.anchorMax = {7, 7};
    for (const auto& setter : SetterUtility::ToRectSetterList(text)) setter->PasteValue(target);
    EXPECT_EQ(target.pivot, source.pivot);
    EXPECT_EQ(target.size, source.size);
    EXPECT_EQ(target.position, source.position);
    EXPECT_EQ(target.anchorMin, source.anchorMin);
    EXPECT_EQ(target.anchorMax, source.anchorMax);
}

TEST(RectSetters, MalformedPiecesAreSkipped) {
    // The unknown name in the middle is dropped and the pieces around it keep their order, leaving
    // two setters.
    auto list = SetterUtility::ToRectSetterList("pivot,0.5,1;bogus,1,2;anchorMin,0,0;");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Name, "pivot");
    // The list holds setters by their base type; the cast is needed to reach the stored vector.
    EXPECT_EQ(static_cast<RectV2Setter&>(*list[0]).mValue, Vec2(0.5f, 1));
    EXPECT_EQ(list[1]->Name, "anchorMin");
    EXPECT_EQ(static_cast<RectV2Setter&>(*list[1]).mValue, Vec2(0, 0));

    // A missing number or a name in the wrong case gives no setter at all.
    EXPECT_EQ(SetterUtility::ToRectSetter("pivot,0.5"), nullptr);
    EXPECT_EQ(SetterUtility::ToRectSetter("Pivot,0.5,1"), nullptr);
    EXPECT_EQ(SetterUtility::ToRectSetter(""), nullptr);
    // The piece has the right shape, so a setter is made, and the unreadable number counts as 0.
    auto junk = SetterUtility::ToRectSetter("sizeDelta,abc,3");
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(static_cast<RectV2Setter&>(*junk).mValue, Vec2(0, 3));
}

TEST(TextSetters, FontSizeBeforeTheFirstCommaTextAfterIt) {
    struct Case {
        const char* in;
        bool some;
        int fontSize;
        const char* text;
    };
    // Only the first comma separates, so "24,Hello, world" keeps the comma in its text. Without a
    // comma there is no setter; an unreadable size becomes 0, and "30," is a valid empty text.
    for (const Case& c :
         {Case{"24,Hello, world", true, 24, "Hello, world"}, Case{"abc,Hi", true, 0, "Hi"},
          Case{"Hi", false, 0, ""}, Case{"", false, 0, ""}, Case{"30,", true, 30, ""}}) {
        auto setter = SetterUtility::ToTextSetter(c.in);
        ASSERT_EQ(setter.has_value(), c.some) << c.in;
        // Cases that expect no setter have nothing more to compare.
        if (!setter) continue;
        EXPECT_EQ(setter->mFontSize, c.fontSize) << c.in;
        EXPECT_EQ(setter->mText, c.text) << c.in;
    }

    FakeText widget;
    TextSetter copied = SetterUtility::NewTextSetter(widget);
    EXPECT_EQ(copied.GetValueString(), "24,Hello, world");
    FakeText other;
    // Both values start different from the copied ones, so a paste that changes nothing fails.
    other.text = "x";
    other.fontSize = 1;
    SetterUtility::ToTextSetter(copied.GetValueString())->PasteValue(other);
    EXPECT_EQ(other.text, "Hello, world");
    EXPECT_EQ(other.fontSize, 24);
    // The text must be written before the font size, and each exactly once.
    EXPECT_EQ(other.calls, (std::vector<std::string>{"text", "size"}));
}
