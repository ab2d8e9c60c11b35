#pragma once

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Observer.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

// A sequence of values that can be subscribed to: a subject's values, an observable value's changes, timer
// ticks, frames. A value type (copies share the source); operators give new streams:
//
//     clock = Observable::Interval(1.0).Where([this](int64_t) { return !isPauseClock; })
//                 .Subscribe([this](int64_t) { Tick(); });
//
// Values are delivered synchronously by the source, on its thread (ObserveOnMainThread hands them to the
// main thread). A subscription delivers nothing once disposed or once the owner it was given to has ended.
template <class T> class Stream {
public:
    using ValueType = T;
    // Connects `observer` to the source for one subscription: the source registers its own removal with
    // `subscription->SetOnDispose` and stops sending once `!subscription->IsActive()`.
    using SubscribeFunction = std::function<void(Observer<T>, const std::shared_ptr<DisposableState>&)>;

    explicit Stream(SubscribeFunction subscribe) : subscribe(std::move(subscribe)) {}

    Disposable Subscribe(Observer<T> observer) const;
    Disposable Subscribe(std::function<void(const T&)> onNext) const
    {
        return Subscribe(Observer<T>{std::move(onNext), {}, {}});
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const
    {
        return Subscribe(Observer<T>{std::move(onNext), {}, std::move(onCompleted)});
    }

    // Only the values for which `predicate` is true.
    Stream<T> Where(std::function<bool(const T&)> predicate) const;
    // Each value mapped through `selector`.
    template <class F> auto Select(F selector) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    // The first `count` values, then completion.
    Stream<T> Take(int count) const;
    Stream<T> First() const { return Take(1); }
    // All but the first `count` values.
    Stream<T> Skip(int count) const;
    // Delivers on the main thread, in the next Tasks phase, in order (for values made on a worker).
    Stream<T> ObserveOnMainThread() const;

protected:
    Stream() = default;
    SubscribeFunction subscribe;
};

template <class T> Disposable Stream<T>::Subscribe(Observer<T> observer) const
{
    auto subscription = std::make_shared<DisposableState>();
    // The sink: the last stop before the subscriber, which enforces disposal and the owner's lifetime.
    Observer<T> sink{[subscription, f = std::move(observer.onNext)](const T& value) {
                         if (!subscription->IsActive()) {
                             subscription->Dispose(); // the owner ended: remove it from its source
                             return;
                         }
                         if (f) {
                             f(value);
                         }
                     },
                     [subscription, f = std::move(observer.onError)](std::exception_ptr error) {
                         if (!subscription->IsActive()) {
                             subscription->Dispose();
                             return;
                         }
                         subscription->Dispose();
                         if (f) {
                             f(error);
                         } else {
                             Log::Exception(error);
                         }
                     },
                     [subscription, f = std::move(observer.onCompleted)] {
                         if (!subscription->IsActive()) {
                             subscription->Dispose();
                             return;
                         }
                         subscription->Dispose();
                         if (f) {
                             f();
                         }
                     }};
    if (subscribe) {
        subscribe(std::move(sink), subscription);
    }
    return Disposable(std::move(subscription));
}

template <class T> Stream<T> Stream<T>::Where(std::function<bool(const T&)> predicate) const
{
    return Stream<T>([source = subscribe, predicate](Observer<T> down, const std::shared_ptr<DisposableState>& s) {
        auto onNext = down.onNext;
        down.onNext = [onNext, predicate](const T& value) {
            if (predicate(value)) {
                onNext(value);
            }
        };
        source(std::move(down), s);
    });
}

template <class T>
template <class F>
auto Stream<T>::Select(F selector) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>>
{
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Stream<R>([source = subscribe, selector](Observer<R> down, const std::shared_ptr<DisposableState>& s) {
        Observer<T> up{[onNext = down.onNext, selector](const T& value) mutable { onNext(selector(value)); },
                       down.onError, down.onCompleted};
        source(std::move(up), s);
    });
}

template <class T> Stream<T> Stream<T>::Take(int count) const
{
    return Stream<T>([source = subscribe, count](Observer<T> down, const std::shared_ptr<DisposableState>& s) {
        if (count <= 0) {
            down.onCompleted();
            return;
        }
        auto left = std::make_shared<std::atomic<int>>(count);
        auto onNext = down.onNext;
        auto onCompleted = down.onCompleted;
        down.onNext = [left, onNext, onCompleted](const T& value) {
            int before = left->fetch_sub(1);
            if (before <= 0) {
                return;
            }
            onNext(value);
            if (before == 1) {
                onCompleted();
            }
        };
        source(std::move(down), s);
    });
}

template <class T> Stream<T> Stream<T>::Skip(int count) const
{
    return Stream<T>([source = subscribe, count](Observer<T> down, const std::shared_ptr<DisposableState>& s) {
        auto skipped = std::make_shared<std::atomic<int>>(0);
        auto onNext = down.onNext;
        down.onNext = [skipped, onNext, count](const T& value) {
            if (skipped->load() < count && skipped->fetch_add(1) < count) {
                return;
            }
            onNext(value);
        };
        source(std::move(down), s);
    });
}

template <class T> Stream<T> Stream<T>::ObserveOnMainThread() const
{
    // The posted calls go through the sink, which drops them once the subscription is disposed.
    return Stream<T>([source = subscribe](Observer<T> down, const std::shared_ptr<DisposableState>& s) {
        Observer<T> up{[onNext = down.onNext](const T& value) { MainThread::Post([onNext, value] { onNext(value); }); },
                       [onError = down.onError](std::exception_ptr error) {
                           MainThread::Post([onError, error] { onError(error); });
                       },
                       [onCompleted = down.onCompleted] { MainThread::Post(onCompleted); }};
        source(std::move(up), s);
    });
}

} // namespace Engine
