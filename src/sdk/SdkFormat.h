#pragma once
// Event names and keys built from "{0}"-style formats with text arguments.

#include <string>
#include <string_view>

std::string SdkFormat(std::string_view format, std::string_view a0);
std::string SdkFormat(std::string_view format, std::string_view a0, std::string_view a1);
