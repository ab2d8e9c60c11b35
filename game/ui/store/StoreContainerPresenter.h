#pragma once

#include "engine/core/Lifetime.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Inject.h"
#include "framework/screenflow/presenter/BaseUIItemPresenter.h"

#include <memory>
#include <vector>

namespace UI::Screen {

// A page of a store tab (Tab: DecorationTab or ThemeTab): binding it with its items replaces what the page held
// with one item per entry, in order, each made by its own presenter from the tab's item template. The page keeps
// its items' presenters. Binding it again while the items of the last binding are still being made ends that
// build first. The build ends with the presenter. Main thread only.
template <class Tab>
class StoreContainerPresenter
    : public Kelvane::Scripts::MVP::BaseUIItemPresenter<typename Tab::ContainerView, std::vector<typename Tab::Data>> {
    using Base =
        Kelvane::Scripts::MVP::BaseUIItemPresenter<typename Tab::ContainerView, std::vector<typename Tab::Data>>;

public:
    using ItemPresenter = typename Tab::ItemPresenter;
    using Inject = Engine::Inject<Kelvane::Scripts::Assets::IGameAssets, Engine::DiContainer>;

    StoreContainerPresenter(std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                            std::shared_ptr<Engine::DiContainer> container);
    ~StoreContainerPresenter() override;

    // Starts making the items (without waiting).
    void BindData(const std::vector<typename Tab::Data>& param) override;

    // The items made so far, in order.
    const std::vector<std::shared_ptr<ItemPresenter>>& Items() const { return items; }
    // The build of the last binding has made every item.
    bool IsBuilt() const { return built; }

private:
    Engine::Task<void> BuildItems(std::vector<typename Tab::Data> entries, Engine::LifetimeToken build);

    std::shared_ptr<Engine::DiContainer> container;
    std::vector<std::shared_ptr<ItemPresenter>> items;
    bool built = false;
    Engine::Lifetime buildLifetime;
};

} // namespace UI::Screen
