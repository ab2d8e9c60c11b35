/*
 * Puts one item's pictures on the shared offer view as a coroutine that may be suspended while
 * assets load. Show picks the object for the item type, waits for both assets of that type, and
 * only then touches the images. Each asset is applied on its own, so one that fails leaves just
 * its own image unchanged. The view is held by handle and tested again after the waits, because it
 * can be destroyed in between.
 */
#include "game/ui/offeritempopup/OfferItemDisplay.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIImage.h"
#include "game/model/gamedata/GameState.h"
#include "game/ui/offeritempopup/OfferItemPopupView.h"

namespace UI::Popup {

namespace {

// The asset of `key`, or null (logged) when the cache cannot give it.
template <class T>
Engine::Task<typename Engine::AssetTraits<T>::Pointer>
Load(std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> assets, std::string key)
{
    // Turning the exception into null here lets Show go on to the other asset instead of ending at
    // the first failure.
    try {
        co_return co_await assets->template LoadAssetAsync<T>(key);
    } catch (const std::exception& e) {
        Engine::Log::Warning("OfferItemDisplay: '" + key + "' cannot be shown (" + e.what() + ")");
        co_return nullptr;
    }
}

void SetActive(Engine::GameObject* target, bool value)
{
    if (target != nullptr) {
        target->SetActive(value);
    }
}

} // namespace

Engine::Task<void> OfferItemDisplay::Show(Engine::Handle<OfferItemPopupView> view,
                                          std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                                          std::string itemType, int itemId, Engine::LifetimeToken owner)
{
    // Ties the routine to `owner`, so a display replaced by a newer one stops at a wait and cannot
    // draw over it.
    co_await Engine::BindLifetime(owner);
    const bool decoration = itemType == GameData::GameState::DecorationItemType;
    // Leaves before anything is switched, so past this point "not a decoration" means a theme.
    if (!view || (!decoration && itemType != GameData::GameState::ThemeItemType)) {
        co_return;
    }
    SetActive(view->DecorObj(), decoration);
    SetActive(view->ThemeObj(), !decoration);
    const std::string id = std::to_string(itemId);
    if (decoration) {
        // Item 7 loads "target_7". The background's load starts only after this one has ended, and
        // neither is shown until both have.
        std::shared_ptr<Engine::Sprite> item = co_await Load<Engine::Sprite>(gameAssets, TargetPrefixID + id);
        std::shared_ptr<Engine::Sprite> background = co_await Load<Engine::Sprite>(gameAssets, DecorBackgroundID);
        if (!view) {
            co_return;
        }
        if (Engine::UIImage* image = view->BackgroundImg(); image != nullptr && background) {
            image->SetSprite(background);
        }
        if (Engine::UIImage* image = view->TargetSprite(); image != nullptr && item) {
            // The sprite is set before the native size, which is taken from it; a 100 x 80 sprite
            // then appears as 300 x 240.
            image->SetSprite(item);
            image->SetNativeSize();
            image->transform().SetLocalScale({DecorScale, DecorScale, DecorScale});
        }
    } else {
        std::shared_ptr<Engine::Sprite> item = co_await Load<Engine::Sprite>(gameAssets, ThemeUIPrefixID + id);
        std::shared_ptr<Engine::SpriteAtlas> atlas =
            co_await Load<Engine::SpriteAtlas>(gameAssets, TileMapPrefixID + id);
        if (!view) {
            co_return;
        }
        // The background belongs to the theme itself: it is cut from the atlas of the same id, not
        // loaded under a shared key as for decorations.
        if (Engine::UIImage* image = view->BackgroundImg(); image != nullptr && atlas) {
            image->SetSprite(atlas->GetSprite(ThemeBackgroundID));
        }
        if (Engine::UIImage* image = view->ThemeImg(); image != nullptr && item) {
            image->SetSprite(item);
        }
    }
}

} // namespace UI::Popup
