/*
 * Converts rect and text setters to short strings and back. Writing joins the GetValueString of
 * each setter; reading cuts the list at semicolons and each entry at commas, then MakeRectSetter
 * picks the subclass by name. The pieces are views into the caller's string, while the finished
 * setters own their data.
 */
#include "LocalizationTool/SetterUtility.h"

#include <charconv>

namespace LocalizationTool {
namespace {

std::string FloatText(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal mark is a point and cannot be confused with the
    // comma between fields.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A number that does not parse (or has trailing junk) reads as 0.
template <typename N>
N ParseOrZero(std::string_view text) {
    text = Trim(text);
    N value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12px" stops at the "p" and gives 0, not 12. Empty text and
    // a leading "+" also give 0.
    return ec == std::errc() && ptr == end ? value : N{};
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        // A length of npos takes the rest of the text. "a;b;" gives "a", "b" and an empty piece,
        // and empty text gives one empty piece, so the result has at least one element.
        pieces.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

// Returns the two-float base rather than IRectSetter because ToRectSetter needs access to mValue.
std::unique_ptr<RectV2Setter> MakeRectSetter(std::string_view name) {
    if (name == SetterHead::AnchorPosition) return std::make_unique<RectSetter_AnchorPos>();
    if (name == SetterHead::SizeDelta) return std::make_unique<RectSetter_Size>();
    if (name == SetterHead::Pivot) return std::make_unique<RectSetter_Pivot>();
    if (name == SetterHead::AnchorMin) return std::make_unique<RectSetter_AnchorMin>();
    if (name == SetterHead::AnchorMax) return std::make_unique<RectSetter_AnchorMax>();
    return nullptr;
}

}  // namespace

std::string RectV2Setter::GetValueString() const {
    return Name + "," + FloatText(mValue.x) + "," + FloatText(mValue.y);
}

namespace SetterUtility {

std::unique_ptr<IRectSetter> NewRectSetter(std::string_view name, const IRectAccess& rect) {
    std::unique_ptr<RectV2Setter> setter = MakeRectSetter(name);
    if (setter) setter->CopyValue(rect);
    return setter;
}

std::string ToRectSetterString(const RectSetterList& setters) {
    std::string text;
    for (const auto& setter : setters) {
        if (!setter) continue;
        text += setter->GetValueString();
        text += ';';
    }
    return text;
}

RectSetterList ToRectSetterList(std::string_view liststring) {
    RectSetterList setters;
    for (std::string_view piece : Split(liststring, ';')) {
        // The empty piece after the final ";" has a single field, so it comes back null and is
        // dropped here.
        if (auto setter = ToRectSetter(piece)) setters.push_back(std::move(setter));
    }
    return setters;
}

std::unique_ptr<IRectSetter> ToRectSetter(std::string_view txt) {
    const std::vector<std::string_view> fields = Split(txt, ',');
    // Fields past the third are ignored: "pivot,0.5,1,9" reads as 0.5 and 1. The name is not
    // trimmed, though the numbers are, so " pivot" is unknown.
    if (fields.size() < 3) return nullptr;
    std::unique_ptr<RectV2Setter> setter = MakeRectSetter(fields[0]);
    if (!setter) return nullptr;
    setter->mValue = {ParseOrZero<float>(fields[1]), ParseOrZero<float>(fields[2])};
    return setter;
}

TextSetter NewTextSetter(const ITextAccess& txt) {
    TextSetter setter;
    setter.CopyValue(txt);
    return setter;
}

std::optional<TextSetter> ToTextSetter(std::string_view str) {
    const size_t comma = str.find(',');
    if (str.empty() || comma == std::string_view::npos) return std::nullopt;
    TextSetter setter;
    // Only the font size is trimmed and parsed; "24,Hello, you" gives size 24 and the text "Hello,
    // you" unchanged.
    setter.mFontSize = ParseOrZero<int>(str.substr(0, comma));
    setter.mText = std::string(str.substr(comma + 1));
    return setter;
}

}  // namespace SetterUtility
}  // namespace LocalizationTool
