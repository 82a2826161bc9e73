#pragma once
// Run-time localization: the texts and sprites of the build's language, looked up by id.
//
// Both tables are loaded once (Initialize, called by the config tables at start-up) and never
// reloaded. A missing table stays empty without a message; then every lookup logs its
// "No Such Item" error. A table that is present but malformed is a packaging error: it is logged
// with the "[LocalizationTool]" prefix, and the good entries are kept.
//
// Sprites are answered as their resource path; the UI layer loads the sprite from it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "LocalizationTool/LocalizeData.h"

namespace LocalizationTool {

class LocalizeManager {
public:
    // Resource path in, text out (nothing when the resource does not exist).
    using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

    // The app's single instance, created on first use. Other instances are for tests.
    static LocalizeManager& Instance();

    LocalizeManager() = default;
    virtual ~LocalizeManager() = default;
    LocalizeManager(const LocalizeManager&) = delete;
    LocalizeManager& operator=(const LocalizeManager&) = delete;

    // LoadTextConfig(), then LoadSpriteConfig(), from the resource store; then this table answers
    // the UI toolkit's text ids (templates' "textId", the SDK stand-in's overlays).
    virtual void Initialize();
    void Initialize(const TextSource& source);

    void LoadTextConfig(const TextSource& source);
    void LoadSpriteConfig(const TextSource& source);

    // The text for `id`, or the empty string (and a logged error) when there is none.
    const std::string& GetTextContent(int32_t id) const;
    // The sprite resource path for `id`, or nothing (and a logged error).
    std::optional<std::string> GetSpriteContent(int32_t id) const;

    // Parse a stored table text (the form of "LocalizationTool/text_config").
    static TextConfigAsset ParseTextConfigAsset(std::string_view text, std::string_view path);
    static SpriteConfigAsset ParseSpriteConfigAsset(std::string_view text, std::string_view path);

    // The resource store, answering nothing (without an error) for a resource that does not exist.
    static std::optional<std::string> LoadResourceText(std::string_view path);
    // Makes Engine::UI::UIResources::LocalizedText answer from this table (this must outlive it).
    void InstallUiTextLookup();

private:
    std::unordered_map<int32_t, std::string> _textConfig;
    std::unordered_map<int32_t, std::string> _spriteConfig;
};

}  // namespace LocalizationTool
