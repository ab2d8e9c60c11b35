/*
 * Fills a store page by a coroutine that, entry by entry, creates a presenter, loads its template,
 * instantiates it under the page and binds the entry. BindData ends the previous build's lifetime
 * before it starts BuildItems with a new token, and built turns true only after the last entry.
 */
#include "game/ui/store/StoreContainerPresenter.h"

#include "engine/assets/AssetHandle.h"
#include "engine/async/Awaitables.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/ui/common/ChildObjects.h"
#include "game/ui/store/DecorationContainerPresenter.h"
#include "game/ui/store/ThemeContainerPresenter.h"

namespace UI::Screen {

template <class Tab>
StoreContainerPresenter<Tab>::StoreContainerPresenter(std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                                                      std::shared_ptr<Engine::DiContainer> container)
    : Base(std::move(gameAssets)), container(std::move(container))
{
}

template <class Tab> StoreContainerPresenter<Tab>::~StoreContainerPresenter() = default;

template <class Tab> void StoreContainerPresenter<Tab>::BindData(const std::vector<typename Tab::Data>& param)
{
    buildLifetime.End();
    BuildItems(param, buildLifetime.Token()).Forget();
}

// The entries are taken by value because BindData does not wait, and its caller's vector may be
// gone while a load is pending.
template <class Tab>
Engine::Task<void> StoreContainerPresenter<Tab>::BuildItems(std::vector<typename Tab::Data> entries,
                                                            Engine::LifetimeToken build)
{
    co_await Engine::BindLifetime(this->PresenterToken());
    built = false;
    if (this->View() == nullptr) {
        co_return;
    }
    DestroyChildren(this->View()->transform());
    items.clear();
    for (const auto& entry : entries) {
        auto presenter = container->template Instantiate<ItemPresenter>();
        const std::string key = presenter->TemplatePath();
        Engine::AssetHandle<Engine::ObjectTemplate> load =
            this->GameAssets->template LoadAssetAsync<Engine::ObjectTemplate>(key, true, "");
        if (!load.IsValid()) {
            // A template that cannot be loaded stops the whole build: items made before it stay,
            // and built remains false.
            throw Engine::InvalidOperationException("The store item template '" + key + "' could not be loaded");
        }
        std::shared_ptr<const Engine::ObjectTemplate> original = co_await load;
        // The view is fetched again because it may have gone while the load was awaited.
        auto* page = this->View();
        if (page == nullptr) {
            co_return;
        }
        Engine::GameObject& instance = Engine::Instantiate(*original, &page->transform());
        presenter->SetView(instance.GetComponent<typename Tab::ItemView>());
        // Loads are awaited one at a time, so the presenters keep the order of the entries.
        items.push_back(presenter);
        presenter->BindData(entry);
    }
    built = true;
}

template class StoreContainerPresenter<DecorationTab>;
template class StoreContainerPresenter<ThemeTab>;

} // namespace UI::Screen
