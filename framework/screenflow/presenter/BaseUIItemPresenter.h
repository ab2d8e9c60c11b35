#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Transform.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/utils/ClassInfo.h"
#include "framework/screenflow/presenter/IUIItemPresenter.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Kelvane::Scripts::MVP {

// The presenter of one repeated item of a screen. It is a plain object (not a component) that owns nothing of
// the scene: it drives one view component, TView, which lives under its parent and ends with it or with its
// scene. Its owner (the screen or page presenter that made it) keeps it for as long as the item is shown.
//
// The view's template is filed in the asset catalog under the short class name of TView ("TileLevelView" for
// the level tiles, whatever their namespace), so every presenter of one view class loads the one cached
// template. An owner that has the template at hand already instantiates it itself and attaches the instance
// with SetView(view); the loading forms SetView(parent) and SetView(worldPosition) load it first, and leave an
// attached view alone (a destroyed view counts as none). The loads end with the presenter.
//
// Forms: BaseUIItemPresenter<TView> (no model), BaseUIItemPresenter<TView, TModel> (BindData(model)) and
// BaseUIItemPresenter<TView, TModel1, TModel2> (BindData(model1, model2)). A game item derives from a model
// form and overrides BindData:
//     class TileLevelPresenter : public BaseUIItemPresenter<TileLevelView, std::vector<TileLevelData>> {
//     public:
//         using Inject = Engine::Inject<IGameAssets, GameState>;
//         void BindData(const std::vector<TileLevelData>& tiles) override;
//     };
// Main thread only.
template <class TView, class TModel1 = NoModel, class TModel2 = NoModel> class BaseUIItemPresenter;

template <class TView> class BaseUIItemPresenter<TView, NoModel, NoModel> : public IUIItemPresenter<> {
    static_assert(std::is_base_of_v<IUIView, TView>, "an item's view implements IUIView");

public:
    explicit BaseUIItemPresenter(std::shared_ptr<Assets::IGameAssets> gameAssets)
        : templatePath(Utilities::Extension::ClassInfo::Of<TView>().Name()), GameAssets(std::move(gameAssets))
    {
    }
    BaseUIItemPresenter(const BaseUIItemPresenter&) = delete;
    BaseUIItemPresenter& operator=(const BaseUIItemPresenter&) = delete;

    // The attached view; null until a SetView attached one, and once its object is gone.
    TView* View() const { return view.Get(); }

    // The asset key of the view's template.
    virtual const std::string& TemplatePath() const { return templatePath; }

    void SetActiveView(bool value) override
    {
        if (TView* attached = View()) {
            attached->gameObject().SetActive(value);
        }
    }

    // Attaches `viewInstance`, which must be a TView (InvalidCastException otherwise); null detaches.
    void SetView(IUIView* viewInstance) final
    {
        TView* typed = dynamic_cast<TView*>(viewInstance);
        if (viewInstance != nullptr && typed == nullptr) {
            throw Engine::InvalidCastException("A " + Utilities::Extension::ClassInfo::Of<TView>().Name() +
                                               " item takes a view of its own class");
        }
        SetView(typed);
    }

    // Loads the template and attaches an instance of it under `parent` (nothing when a view is attached, or when
    // the parent is gone by the time the template has loaded). A failed load ends the task with its error and
    // leaves the view as it was; a template without a TView leaves the view null.
    virtual Engine::Task<void> SetView(Engine::Transform* parent)
    {
        return LoadView(Engine::Handle<Engine::Transform>(parent), true, std::nullopt);
    }

    // Attaches `viewInstance` (replacing any attached view; null detaches).
    virtual void SetView(TView* viewInstance) { view = Engine::Handle<TView>(viewInstance); }

    // As SetView(parent), with no parent: the instance is placed at `worldPosition`.
    Engine::Task<void> SetView(Engine::Vector3 worldPosition) { return LoadView({}, false, worldPosition); }

    // Instantiates a template at hand under `parent` and attaches it, unless a view is attached.
    void SetView(const Engine::ObjectTemplate& original, Engine::Transform* parent)
    {
        if (View() != nullptr) {
            return;
        }
        Engine::GameObject& instance = Engine::Instantiate(original, parent);
        SetView(instance.GetComponent<TView>());
    }

protected:
    // Ends with the presenter: what it started stops with it.
    Engine::LifetimeToken PresenterToken() const { return lifetime.Token(); }

    std::string templatePath;
    std::shared_ptr<Assets::IGameAssets> GameAssets;

private:
    Engine::Task<void> LoadView(Engine::Handle<Engine::Transform> parent, bool underParent,
                                std::optional<Engine::Vector3> worldPosition)
    {
        co_await Engine::BindLifetime(lifetime.Token());
        if (View() != nullptr) {
            co_return;
        }
        const std::string key = TemplatePath();
        Engine::AssetHandle<Engine::ObjectTemplate> load =
            GameAssets->LoadAssetAsync<Engine::ObjectTemplate>(key, true, "");
        if (!load.IsValid()) {
            throw Engine::InvalidOperationException("The item template '" + key + "' could not be loaded");
        }
        std::shared_ptr<const Engine::ObjectTemplate> original = co_await load;
        if (underParent && !parent) {
            co_return;
        }
        Engine::GameObject& instance = Engine::Instantiate(*original, underParent ? parent.Get() : nullptr);
        SetView(instance.GetComponent<TView>());
        if (worldPosition) {
            instance.transform().SetPosition(*worldPosition);
        }
    }

    Engine::Handle<TView> view;
    Engine::Lifetime lifetime;
};

template <class TView, class TModel>
class BaseUIItemPresenter<TView, TModel, NoModel> : public BaseUIItemPresenter<TView>,
                                                    public IUIItemPresenter<TView, TModel> {
public:
    using BaseUIItemPresenter<TView>::BaseUIItemPresenter;
    using BaseUIItemPresenter<TView>::SetView;

    Engine::Task<void> SetView(Engine::Transform* parent) override
    {
        return BaseUIItemPresenter<TView>::SetView(parent);
    }
    void SetView(TView* viewInstance) override { BaseUIItemPresenter<TView>::SetView(viewInstance); }
    void BindData(const TModel& param) override = 0;
};

template <class TView, class TModel1, class TModel2> class BaseUIItemPresenter : public BaseUIItemPresenter<TView> {
public:
    using BaseUIItemPresenter<TView>::BaseUIItemPresenter;
    virtual void BindData(const TModel1& param1, const TModel2& param2) = 0;
};

} // namespace Kelvane::Scripts::MVP
