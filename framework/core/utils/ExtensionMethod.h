#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/localdata/LocalDataJson.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {
class Text;
}

namespace Kelvane::Scripts::Utilities::Extension {

// Object-hierarchy, geometry, item-presenter and JSON helpers.
//
// The item-presenter helpers work with any presenter that has `SetView(...)` and `BindData(model)` (the
// list-item presenters); `SetView` may return an awaitable Task or nothing.
class ExtensionMethod {
public:
    ExtensionMethod() = delete;

    // GetPath of the object's transform.
    static std::string Path(const Engine::GameObject& object);
    static std::string Path(const Engine::Component& component);
    // The names from the root down to `transform`, joined by "/": "A/B/C".
    static std::string GetPath(const Engine::Transform& transform);

    // Removes every click listener of every active button on the component's object and its children.
    static void OnRemoveButtonListener(const Engine::Component& component);

    // Shows the localized text of `key` through the VantorRichText on the text's object (`color` as
    // VantorRichText::SetTextWithLocalization takes it: (0, 0, 0, 0) keeps the text's colour). A text without one
    // keeps its text, and "<object> have no VantorTextPro" is written.
    static void SetTextLocalization(Engine::Text& text, const std::string& key, Engine::Color color = {0, 0, 0, 0});

    // Makes the child as wide as the parent is now, keeping its height; the presenter is not used.
    template <class TPresenter>
    static void FillChildWidthWithParentWidth(const TPresenter&, Engine::RectTransform& child,
                                              const Engine::RectTransform& parent)
    {
        child.SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, parent.GetRect().width);
    }

    // Whether the two boxes intersect (touching edges count); the view is not used.
    template <class TView>
    static bool CheckObjectOnBound(const TView&, const Engine::Rect& bounds, const Engine::Rect& other)
    {
        return Intersects(bounds, other);
    }
    static bool Intersects(const Engine::Rect& a, const Engine::Rect& b);

    static Engine::Vector2 AsEngineVector2(const std::array<float, 2>& value) { return {value[0], value[1]}; }
    static Engine::Vector3 AsEngineVector3(const std::array<float, 3>& value) { return {value[0], value[1], value[2]}; }

    // Creates a TPresenter through `instantiator`, awaits its SetView(parent), binds `model` and returns it.
    template <class TPresenter, class TParent, class TModel>
    static Engine::Task<std::shared_ptr<TPresenter>>
    InstantiateUIPresenter(std::shared_ptr<Engine::DiContainer> instantiator, TParent parent, TModel model)
    {
        std::shared_ptr<TPresenter> presenter = instantiator->template Instantiate<TPresenter>();
        if constexpr (!std::is_void_v<decltype(presenter->SetView(parent))>) {
            co_await presenter->SetView(parent);
        } else {
            presenter->SetView(parent);
        }
        presenter->BindData(model);
        co_return presenter;
    }

    // When `presenter` is empty: creates one through `instantiator`, stores it there and gives it `view`.
    // In every case then binds `model`.
    template <class TPresenter, class TView, class TModel>
    static void InstantiateUIPresenter(Engine::DiContainer& instantiator, std::shared_ptr<TPresenter>& presenter,
                                       TView view, TModel model)
    {
        if (!presenter) {
            presenter = instantiator.template Instantiate<TPresenter>();
            if constexpr (!std::is_void_v<decltype(presenter->SetView(view))>) {
                presenter->SetView(view).Forget();
            } else {
                presenter->SetView(view);
            }
        }
        presenter->BindData(model);
    }

    // Fire-and-forget: awaits the presenter's SetView(parent), binds `model`, then appends the presenter
    // to `presenters`. `listOwner` is the lifetime of the object that holds the list: once it has
    // ended, the rest of the work does not run.
    template <class TPresenter, class TParent, class TModel>
    static void Add(std::vector<std::shared_ptr<TPresenter>>& presenters, std::shared_ptr<TPresenter> presenter,
                    TParent parent, TModel model, Engine::LifetimeToken listOwner)
    {
        AddRoutine(&presenters, std::move(presenter), std::move(parent), std::move(model), std::move(listOwner))
            .Forget();
    }

    // The value as compact JSON text in the form the local data store writes (LocalDataJson): a record by
    // its listed members, a float in its shortest decimal form (0.8f as 0.8), an observable value as
    // {"Value": value, "HasValue": true}, an enumeration as its integer value, a list as an array; a map is
    // an object of its entries, each key in text form.
    template <class T> static std::string ToJson(const T& value)
    {
        return LocalData::LocalDataJson::Dump(ToJsonTree(value));
    }

private:
    template <class T> static LocalData::Json ToJsonTree(const T& value)
    {
        if constexpr (requires {
                          typename T::key_type;
                          typename T::mapped_type;
                      }) {
            LocalData::Json object = LocalData::Json::object();
            for (const auto& [key, item] : value) {
                object[KeyText(key)] = ToJsonTree(item);
            }
            return object;
        } else {
            return LocalData::LocalDataJson::ToJson(value);
        }
    }
    template <class K> static std::string KeyText(const K& key)
    {
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            return std::string(std::string_view(key));
        } else if constexpr (std::is_enum_v<K>) {
            return std::to_string(static_cast<std::underlying_type_t<K>>(key));
        } else {
            static_assert(std::is_integral_v<K>, "map keys are texts, whole numbers or enumerations");
            return std::to_string(key);
        }
    }

    template <class TPresenter, class TParent, class TModel>
    static Engine::Task<void> AddRoutine(std::vector<std::shared_ptr<TPresenter>>* presenters,
                                         std::shared_ptr<TPresenter> presenter, TParent parent, TModel model,
                                         Engine::LifetimeToken listOwner)
    {
        if constexpr (!std::is_void_v<decltype(presenter->SetView(parent))>) {
            co_await presenter->SetView(parent);
        } else {
            presenter->SetView(parent);
        }
        presenter->BindData(model);
        presenters->push_back(std::move(presenter));
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
