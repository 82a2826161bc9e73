/*
 * Rewrites a template's JSON in place for one language. Apply walks the object tree depth first
 * through ApplyNode; where an object carries a Localizer, ReadLocalizeItem checks its record, and
 * the entries of the wanted language go into the RectTransform and text components beside it.
 * JsonRect lets the rect setters write to JSON as they would to a widget. Faults are appended to
 * one error list and the walk goes on, so a single run reports faults from the whole tree.
 */
#include "LocalizationTool/TemplateLayouts.h"

#include "LocalizationTool/SetterUtility.h"

namespace LocalizationTool::TemplateLayouts {
namespace {

using nlohmann::json;

// A field of the expected kind, else `def` (data from a template must never throw).
int IntField(const json& o, const char* key, int def) {
    // On a value that is not an object, find returns end(), so the default covers that case too. A
    // number written as 34.0 is not an integer here and also gives the default.
    auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : def;
}
std::string StringField(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A template's RectTransform properties as the setters see them, with the toolkit's defaults
// for what the template leaves out ("stretch" spans the parent).
class JsonRect : public IRectAccess {
public:
    explicit JsonRect(json& props) : _p(props) {}
    Engine::Vec2 GetAnchoredPosition() const override { return Get("anchoredPosition", {0, 0}); }
    void SetAnchoredPosition(Engine::Vec2 v) override { Set("anchoredPosition", v); }
    Engine::Vec2 GetSizeDelta() const override {
        return Get("sizeDelta", Stretch() ? Engine::Vec2{0, 0} : Engine::Vec2{100, 100});
    }
    void SetSizeDelta(Engine::Vec2 v) override { Set("sizeDelta", v); }
    Engine::Vec2 GetPivot() const override { return Get("pivot", {0.5f, 0.5f}); }
    void SetPivot(Engine::Vec2 v) override { Set("pivot", v); }
    Engine::Vec2 GetAnchorMin() const override {
        // An explicit anchor wins over the flag; "stretch" alone gives 0,0 to 1,1, and with
        // neither both anchors sit at 0.5,0.5.
        return Get("anchorMin", Stretch() ? Engine::Vec2{0, 0} : Engine::Vec2{0.5f, 0.5f});
    }
    void SetAnchorMin(Engine::Vec2 v) override { Set("anchorMin", v); }
    Engine::Vec2 GetAnchorMax() const override {
        return Get("anchorMax", Stretch() ? Engine::Vec2{1, 1} : Engine::Vec2{0.5f, 0.5f});
    }
    void SetAnchorMax(Engine::Vec2 v) override { Set("anchorMax", v); }

private:
    bool Stretch() const {
        auto it = _p.find("stretch");
        return it != _p.end() && it->is_boolean() && it->get<bool>();
    }
    Engine::Vec2 Get(const char* key, Engine::Vec2 def) const {
        auto it = _p.find(key);
        // The size is checked before indexing, because indexing past the end of a mutable JSON
        // array grows it. [10, 20, 30] and ["10", 20] both give the default.
        if (it == _p.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
            !(*it)[1].is_number())
            return def;
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    void Set(const char* key, Engine::Vec2 v) { _p[key] = json::array({v.x, v.y}); }
    json& _p;
};

// The first match in component order wins, whatever the order of `types`. The pointer leads into
// the template itself, so writes through it change the node; it is null when nothing matches.
json* FindComponent(json& node, std::initializer_list<const char*> types) {
    auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return nullptr;
    for (json& c : *comps)
        for (const char* type : types)
            if (c.is_object() && StringField(c, "type") == type) return &c;
    return nullptr;
}

json& Properties(json& component) {
    // Replaces a missing or non-object "properties" with an empty object, so callers can index it
    // by key. The component itself must be an object, which FindComponent ensures.
    if (!component.contains("properties") || !component["properties"].is_object())
        component["properties"] = json::object();
    return component["properties"];
}

int ApplyNode(json& node, const std::string& path, EAppLanguage language, Errors& errors) {
    int changed = 0;
    if (json* localizer = FindComponent(node, {"Localizer"})) {
        std::string error;
        const json& props = Properties(*localizer);
        auto item = props.contains("localizeItem") ? ReadLocalizeItem(props["localizeItem"], error)
                                                   : (error = "no \"localizeItem\"", std::nullopt);
        if (!item) errors.push_back(path + ": " + error);
        // A rejected record leaves an empty list here, and the walk still reaches the children.
        // Two entries for the same language are both applied in order, the later overwriting the
        // earlier.
        for (const LocalizeInfo& info :
             item ? item->LocalizeDataList : std::vector<LocalizeInfo>{}) {
            if (info.Language != language) continue;
            if (!info.RectParams.empty()) {
                json* rect = FindComponent(node, {"RectTransform"});
                const auto setters = SetterUtility::ToRectSetterList(info.RectParams);
                // Tested before anything is written, so on failure the rectangle stays as it was;
                // the TypeParams of the same entry are still handled.
                if (!rect || setters.empty()) {
                    errors.push_back(path + ": RectParams \"" + info.RectParams +
                                     "\" need a RectTransform and at least one setter");
                } else {
                    JsonRect access(Properties(*rect));
                    for (const auto& setter : setters) setter->PasteValue(access);
                }
            }
            if (!info.TypeParams.empty()) {
                json* text = FindComponent(node, {"UIText", "Text"});
                const auto setter = SetterUtility::ToTextSetter(info.TypeParams);
                // Only the font size is stored: a setter with size 34 writes "fontSize": 34, and
                // its text is dropped.
                if (!text || !setter || setter->mFontSize <= 0)
                    errors.push_back(path + ": TypeParams \"" + info.TypeParams +
                                     "\" need a text component and a font size above 0");
                else
                    Properties(*text)["fontSize"] = setter->mFontSize;
            }
            ++changed;
        }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (json& child : *children)
            if (child.is_object())
                changed +=
                    ApplyNode(child, path + "/" + StringField(child, "name"), language, errors);
    return changed;
}

}  // namespace

std::optional<LocalizeItem> ReadLocalizeItem(const json& item, std::string& error) {
    if (!item.is_object()) {
        error = "\"localizeItem\" must be an object";
        return std::nullopt;
    }
    LocalizeItem out;
    out.ID = IntField(item, "ID", 0);
    out.Path = StringField(item, "Path");
    // The default of -1 makes a missing or non-integer "Type" fail the range check, which also
    // keeps the cast below within 0 to 2. A missing "ID" is accepted as 0.
    const int type = IntField(item, "Type", -1);
    if (type < 0 || type > 2) {
        error = "\"Type\" must be 0 (none), 1 (text) or 2 (image)";
        return std::nullopt;
    }
    out.Type = static_cast<ELocalizeType>(type);
    auto list = item.find("LocalizeDataList");
    if (list == item.end() || !list->is_array()) {
        error = "\"LocalizeDataList\" must be an array";
        return std::nullopt;
    }
    for (const json& entry : *list) {
        const int language = entry.is_object() ? IntField(entry, "Language", -1) : -1;
        // One bad entry rejects the whole record: with Language 1 followed by 5, the first entry
        // is not applied either.
        if (language != static_cast<int>(EAppLanguage::English) &&
            language != static_cast<int>(EAppLanguage::Chinese)) {
            error = "every entry needs a \"Language\" (0 English, 1 Chinese)";
            return std::nullopt;
        }
        out.LocalizeDataList.push_back({static_cast<EAppLanguage>(language),
                                        StringField(entry, "TypeParams"),
                                        StringField(entry, "RectParams")});
    }
    return out;
}

// A root that is not an object gives 0 without an error. Faults are added to whatever `errors`
// already holds.
int Apply(json& root, EAppLanguage language, Errors& errors) {
    return root.is_object() ? ApplyNode(root, StringField(root, "name"), language, errors) : 0;
}

}  // namespace LocalizationTool::TemplateLayouts
