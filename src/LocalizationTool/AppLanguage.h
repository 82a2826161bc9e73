#pragma once
// The player's language, chosen once at start-up before the tables load, and never changed while
// the game runs (nor saved).
//
// Order: the command line's `--language en|zh`, else the environment's WASH_LANGUAGE (same
// codes), else the system locale (the first set of LC_ALL, LC_MESSAGES, LANG; "zh_CN.UTF-8" and
// every other "zh..." give Chinese), else English. A WASH_LANGUAGE or locale the game has no
// texts for gives English and one info line saying so; "C" and "POSIX" mean no preference.
//
// The tables of a language other than English lie in its resource folder ("Lang/zh"), searched
// before the shared resources (Engine::ResourceStore::SetLanguageFolder).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LocalizationTool/LocalizeData.h"

namespace LocalizationTool {

// "en", "zh".
std::string_view LanguageCode(EAppLanguage language);
// The language of a code ("en", "zh", exactly); nothing for any other text.
std::optional<EAppLanguage> LanguageFromCode(std::string_view code);
// The language of a locale name ("zh_CN.UTF-8" → Chinese, "en_GB" → English); nothing for a
// language the game has no texts for, or for "C" / "POSIX".
std::optional<EAppLanguage> LanguageFromLocale(std::string_view locale);
// The resource folder searched first for the language: empty for English, "Lang/zh" for Chinese.
std::string LanguageFolder(EAppLanguage language);

// Reads one environment variable (null when unset).
using EnvReader = std::function<const char*(const char* name)>;

// The choice described above. `flag` is the validated `--language` value, empty when not given.
EAppLanguage ChooseAppLanguage(std::string_view flag, const EnvReader& env);

// ChooseAppLanguage from the process environment, then points the resource store at the
// language's folder. Call before the config tables load.
EAppLanguage ApplyAppLanguage(std::string_view flag);

}  // namespace LocalizationTool
