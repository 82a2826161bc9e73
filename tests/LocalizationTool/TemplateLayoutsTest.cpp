/*
 * Checks TemplateLayouts::Apply, which writes one language's layout values into a screen's JSON in
 * place. The localizeItem of a Localizer component holds the entries per language, and the
 * matching entry changes the RectTransform and UIText components of the same object. Faults are
 * added to an errors list, each starting with the object's path in the screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LocalizationTool/TemplateLayouts.h"

using namespace LocalizationTool;
using nlohmann::json;

namespace {

// A screen with one label that carries a Chinese layout.
json Screen(const json& localizeItem) {
    // The item is added with a JSON Patch after parsing, as it differs per test. The order of the
    // components matters: Props reads 0 as the RectTransform and 1 as the UIText, and the patch
    // path names 2, the Localizer.
    return json::parse(R"({"name": "MenuUI", "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "properties": {"stretch": true, "pivot": [0.5, 1]}},
        {"type": "UIText", "properties": {"textId": 105, "fontSize": 29}},
        {"type": "Localizer", "properties": {}}]}]})")
        .patch(json::array({{{"op", "add"},
                             {"path", "/children/0/components/2/properties/localizeItem"},
                             {"value", localizeItem}}}));
}

const json& Props(const json& screen, int component) {
    return screen["children"][0]["components"][component]["properties"];
}

}  // namespace

TEST(TemplateLayouts, TheLanguagesEntriesReplaceRectValuesAndFontSize) {
    // RectParams is a row of setters, each ended by ';': a property name, then its numbers. The
    // unknown "bogus" is passed over without an error because other setters apply; an entry with
    // only an unknown one is refused in the test below.
    const json item = {{"ID", 105},
                       {"Type", 1},
                       {"LocalizeDataList",
                        {{{"Language", 1},
                          {"TypeParams", "34,"},
                          {"RectParams", "sizeDelta,260,60;anchorMin,0,0.5;bogus,1,1;"}}}}};
    json zh = Screen(item);
    TemplateLayouts::Errors errors;
    EXPECT_EQ(TemplateLayouts::Apply(zh, EAppLanguage::Chinese, errors), 1);
    EXPECT_TRUE(errors.empty());
    // The template has no sizeDelta or anchorMin, so Apply adds properties as well as replacing
    // them.
    EXPECT_EQ(Props(zh, 0)["sizeDelta"], json::array({260, 60}));
    EXPECT_EQ(Props(zh, 0)["anchorMin"], json::array({0, 0.5}));
    EXPECT_EQ(Props(zh, 0)["pivot"], json::array({0.5, 1}));  // untouched
    EXPECT_EQ(Props(zh, 1)["fontSize"], 34);
    EXPECT_EQ(Props(zh, 1)["textId"], 105);  // the text stays the table's

    // The template as written is the English layout: nothing to apply.
    json en = Screen(item);
    EXPECT_EQ(TemplateLayouts::Apply(en, EAppLanguage::English, errors), 0);
    EXPECT_EQ(en, Screen(item));
}

TEST(TemplateLayouts, MalformedEntriesAreReportedWithTheObjectsPath) {
    struct Case {
        json item;
        const char* fault;
    };
    // Braces decide the JSON kind: a list of name and value pairs becomes an object, and one more
    // pair of braces around it makes an array holding that object.
    const Case cases[] = {
        {json::array(), "MenuUI/Label: \"localizeItem\" must be an object"},
        {{{"Type", 1}}, "MenuUI/Label: \"LocalizeDataList\" must be an array"},
        {{{"Type", 7}, {"LocalizeDataList", json::array()}}, "MenuUI/Label: \"Type\" must be"},
        {{{"Type", 1}, {"LocalizeDataList", {{{"Language", "zh"}}}}},
         "MenuUI/Label: every entry needs a \"Language\""},
        {{{"Type", 1}, {"LocalizeDataList", {{{"Language", 1}, {"TypeParams", "big,"}}}}},
         "MenuUI/Label: TypeParams \"big,\" need a text component and a font size above 0"},
        {{{"Type", 1}, {"LocalizeDataList", {{{"Language", 1}, {"RectParams", "size,1,2;"}}}}},
         "MenuUI/Label: RectParams \"size,1,2;\" need a RectTransform and at least one setter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        // A new screen for each case, since Apply edits the one it is given.
        json screen = Screen(c.item);
        TemplateLayouts::Errors errors;
        TemplateLayouts::Apply(screen, EAppLanguage::Chinese, errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(c.fault, 0), 0u) << errors[0];
    }
}
