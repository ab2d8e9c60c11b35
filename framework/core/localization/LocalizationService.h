#pragma once

#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/scene/CallbackList.h"

#include <memory>
#include <string>

namespace Engine {
struct FontAsset;
}

namespace Kelvane::Scripts::Assets {
class IGameAssets;
}

namespace Kelvane::Scripts::Localization {

class LanguageSelector;

// The framework's localization service: the texts of localization keys in the current language, the language
// change event and the font of the language. It starts in DefaultLanguage. Instance() is the last one made while
// it lives; VantorRichText and ExtensionMethod::SetTextLocalization read it, and without one they show the keys
// themselves. Main thread only.
class LocalizationService {
public:
    using Inject = Engine::Inject<Assets::IGameAssets, LanguageSelector>;

    static constexpr const char* DefaultLanguage = "English";
    // The term whose translation is the catalog key of the language's font.
    static constexpr const char* FontSettingTerm = "!!FONT_SETTING";

    LocalizationService(std::shared_ptr<Assets::IGameAssets> gameAssets, std::shared_ptr<LanguageSelector> setLanguage);
    ~LocalizationService();
    LocalizationService(const LocalizationService&) = delete;
    LocalizationService& operator=(const LocalizationService&) = delete;

    // The service last made, or null.
    static LocalizationService* Instance();

    // Applies the language, then raises OnLanguageChange.
    void ChangeLanguage(const std::string& language);
    // The key's text in the current language, or the key itself with the warning "<key> have no localization"
    // when the tables have none.
    std::string GetTextWithKey(const std::string& key) const;
    // Loads the language's font (the translation of FontSettingTerm, or the term itself, as a catalog key)
    // through the asset cache, filed under the current scene. The load's exception when it fails.
    Engine::Task<std::shared_ptr<const Engine::FontAsset>> GetFontAsset();

    Engine::CallbackList<>& OnLanguageChange() { return onLanguageChange; }

private:
    std::shared_ptr<Assets::IGameAssets> gameAssets;
    std::shared_ptr<LanguageSelector> setLanguage;
    Engine::CallbackList<> onLanguageChange;
};

} // namespace Kelvane::Scripts::Localization
