#pragma once
// Conversions between setters and their strings.
//
// Rect setter list: entries "name,x,y" each followed by ";" ("pivot,0.5,1;sizeDelta,200,80;").
// Reading skips empty and malformed entries; numbers that do not parse read as 0.
// Text setter: "fontSize,text", everything after the first "," is the text, commas included.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LocalizationTool/Setters.h"

namespace LocalizationTool::SetterUtility {

using RectSetterList = std::vector<std::unique_ptr<IRectSetter>>;

// The rect setter named `name` (one of the five SetterHead rect names) holding the value copied
// from `rect`; null for any other name.
std::unique_ptr<IRectSetter> NewRectSetter(std::string_view name, const IRectAccess& rect);

std::string ToRectSetterString(const RectSetterList& setters);
RectSetterList ToRectSetterList(std::string_view liststring);
// "name,x,y": null with fewer than three fields or an unknown name (exact, case-sensitive).
std::unique_ptr<IRectSetter> ToRectSetter(std::string_view txt);

TextSetter NewTextSetter(const ITextAccess& txt);
// Nothing for an empty string or one without ",".
std::optional<TextSetter> ToTextSetter(std::string_view str);

}  // namespace LocalizationTool::SetterUtility
