/*
 * Settles which of the two supported languages the game starts in and turns that choice into the
 * resource folder searched first. ApplyAppLanguage hands the process environment to
 * ChooseAppLanguage, then passes LanguageFolder's answer to the shared resource store. The code
 * and locale helpers give nothing for an unknown language, which ChooseAppLanguage uses to move on
 * or to settle on English.
 */
#include "LocalizationTool/AppLanguage.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"

namespace LocalizationTool {

// Any value but Chinese gives "en", so a new language needs a case both here and in
// LanguageFromCode, its inverse.
std::string_view LanguageCode(EAppLanguage language) {
    return language == EAppLanguage::Chinese ? "zh" : "en";
}

std::optional<EAppLanguage> LanguageFromCode(std::string_view code) {
    if (code == "en") return EAppLanguage::English;
    if (code == "zh") return EAppLanguage::Chinese;
    return std::nullopt;
}

std::optional<EAppLanguage> LanguageFromLocale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]": only the language part decides.
    const std::string_view lang = locale.substr(0, locale.find_first_of("_.@"));
    return LanguageFromCode(lang);
}

std::string LanguageFolder(EAppLanguage language) {
    if (language == EAppLanguage::English) return {};
    return "Lang/" + std::string(LanguageCode(language));
}

EAppLanguage ChooseAppLanguage(std::string_view flag, const EnvReader& env) {
    if (auto chosen = LanguageFromCode(flag)) return *chosen;
    // An unset variable reads as empty, so both cases fall through to the next source.
    auto read = [&env](const char* name) -> std::string_view {
        const char* value = env ? env(name) : nullptr;
        return value ? std::string_view(value) : std::string_view();
    };
    if (std::string_view wanted = read("WASH_LANGUAGE"); !wanted.empty()) {
        if (auto chosen = LanguageFromCode(wanted)) return *chosen;
        Engine::Log::Info("WASH_LANGUAGE=" + std::string(wanted) +
                          " is not a language of the game (en, zh); using English");
        return EAppLanguage::English;
    }
    // The first non-empty variable settles it: LC_ALL=fr_FR with LANG=zh_CN gives English, not
    // Chinese.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = read(name);
        if (locale.empty()) continue;
        if (auto chosen = LanguageFromLocale(locale)) return *chosen;
        if (locale != "C" && !locale.starts_with("C.") && locale != "POSIX")
            Engine::Log::Info("The game has no texts for the locale " + std::string(locale) + " (" +
                              name + "); using English");
        return EAppLanguage::English;
    }
    return EAppLanguage::English;
}

EAppLanguage ApplyAppLanguage(std::string_view flag) {
    const EAppLanguage language =
        ChooseAppLanguage(flag, [](const char* name) { return std::getenv(name); });
    Engine::ResourceStore::Instance().SetLanguageFolder(LanguageFolder(language));
    return language;
}

}  // namespace LocalizationTool
