/*
 * Joins the language tables to the asset cache. A language change goes to the selector first and
 * to the subscribers second, so a callback already reads the new texts.
 */
#include "framework/core/localization/LocalizationService.h"

#include "engine/assets/FontAsset.h"
#include "engine/core/Log.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/localization/LanguageSelector.h"

namespace Kelvane::Scripts::Localization {

namespace {
LocalizationService* instance = nullptr;
}

LocalizationService::LocalizationService(std::shared_ptr<Assets::IGameAssets> assets,
                                         std::shared_ptr<LanguageSelector> selector)
    : gameAssets(std::move(assets)), setLanguage(std::move(selector))
{
    instance = this;
    // Nobody can have subscribed yet, so this first change raises no event.
    ChangeLanguage(DefaultLanguage);
}

LocalizationService::~LocalizationService()
{
    // A newer service may have taken the pointer over; destroying the older one must not clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

LocalizationService* LocalizationService::Instance()
{
    return instance;
}

void LocalizationService::ChangeLanguage(const std::string& language)
{
    setLanguage->SetLanguage(language);
    setLanguage->ApplyLanguage();
    if (onLanguageChange.Count() > 0) {
        onLanguageChange.Invoke();
    }
}

std::string LocalizationService::GetTextWithKey(const std::string& key) const
{
    if (std::optional<std::string> text = setLanguage->Translate(key)) {
        return *text;
    }
    Engine::Log::Warning(key + " have no localization");
    return key;
}

Engine::Task<std::shared_ptr<const Engine::FontAsset>> LocalizationService::GetFontAsset()
{
    // The key is fixed before the load is awaited: a language change during the load does not
    // alter which font this call returns.
    std::string key = setLanguage->Translate(FontSettingTerm).value_or(FontSettingTerm);
    // The cache is the project's; it outlives the awaiting caller.
    std::shared_ptr<Assets::IGameAssets> assets = gameAssets;
    co_return co_await assets->LoadAssetAsync<Engine::FontAsset>(key, true, "");
}

} // namespace Kelvane::Scripts::Localization
