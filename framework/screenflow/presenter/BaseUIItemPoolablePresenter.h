#pragma once

#include "engine/di/IDisposable.h"
#include "engine/di/PoolableItem.h"
#include "framework/screenflow/presenter/BaseUIItemPresenter.h"

namespace Kelvane::Scripts::MVP {

// The item presenter handed out by one of the container's memory pools (Engine::MemoryPool): shown while
// spawned, hidden while it waits in its pool. Dispose gives it back to the pool that spawned it; a presenter
// that no pool holds as spawned (never spawned, or given back already) ignores Dispose.
//
// Forms as BaseUIItemPresenter's: <TView>, <TView, TModel> (BindData(model)) and <TView, TModel1, TModel2>
// (BindData(model1, model2)). Main thread only.
template <class TView, class TModel1 = NoModel, class TModel2 = NoModel> class BaseUIItemPoolablePresenter;

template <class TView>
class BaseUIItemPoolablePresenter<TView, NoModel, NoModel>
    : public BaseUIItemPresenter<TView>, public Engine::PoolableItem, public Engine::IDisposable {
public:
    using BaseUIItemPresenter<TView>::BaseUIItemPresenter;

    // The pool has taken it back.
    virtual void OnDespawned() { this->SetActiveView(false); }
    // The pool has handed it out (the pool is known from now on: SpawningPool()).
    virtual void OnSpawned() { this->SetActiveView(true); }
    void Dispose() override { ReturnToPool(); }
};

template <class TView, class TModel>
class BaseUIItemPoolablePresenter<TView, TModel, NoModel> : public BaseUIItemPoolablePresenter<TView>,
                                                            public IUIItemPresenter<TView, TModel> {
public:
    using BaseUIItemPoolablePresenter<TView>::BaseUIItemPoolablePresenter;
    using BaseUIItemPoolablePresenter<TView>::SetView;

    Engine::Task<void> SetView(Engine::Transform* parent) override
    {
        return BaseUIItemPoolablePresenter<TView>::SetView(parent);
    }
    void SetView(TView* viewInstance) override { BaseUIItemPoolablePresenter<TView>::SetView(viewInstance); }
    void BindData(const TModel& param) override = 0;
};

template <class TView, class TModel1, class TModel2>
class BaseUIItemPoolablePresenter : public BaseUIItemPoolablePresenter<TView> {
public:
    using BaseUIItemPoolablePresenter<TView>::BaseUIItemPoolablePresenter;
    virtual void BindData(const TModel1& param1, const TModel2& param2) = 0;
};

} // namespace Kelvane::Scripts::MVP
