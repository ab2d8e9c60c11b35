#pragma once

#include "engine/reactive/ObserverList.h"
#include "engine/reactive/Stream.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace Engine {

// An observable value: Subscribe delivers the current value at once, then every change to a different
// value (setting an equal value notifies nobody). A change made by a subscriber while a value is being
// delivered supersedes it: the rest of the subscribers get only the newer value. Main thread only. Copying copies the
// value, not the subscribers. A `const ReactiveProperty<T>&` is the read-only view (ReadOnlyReactiveProperty<T>): it
// can be read and subscribed to, not set.
template <class T> class ReactiveProperty : public Stream<T> {
public:
    ReactiveProperty() requires std::default_initializable<T> : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : ReactiveProperty(std::make_shared<Core>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty& other) : ReactiveProperty(other.Value()) {}
    ReactiveProperty& operator=(const ReactiveProperty& other)
    {
        SetValue(other.Value());
        return *this;
    }
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;

    const T& Value() const { return core->value; }
    void SetValue(T value)
    {
        if (core->value == value) {
            return;
        }
        core->value = std::move(value);
        // A subscriber may set it again while this value is delivered: the newer value then reaches every
        // subscriber and this one stops, so nobody is left holding a stale value.
        const uint64_t change = ++core->changes;
        T delivered = core->value;
        std::shared_ptr<Core> keep = core;
        keep->observers->OnNextWhile(delivered, [&keep, change] { return keep->changes == change; });
    }
    std::size_t ObserverCount() const { return core->observers->Count(); }
    Stream<T> AsStream() const { return *this; }

private:
    struct Core {
        explicit Core(T v) : value(std::move(v)), observers(std::make_shared<Detail::ObserverList<T>>()) {}
        T value;
        uint64_t changes = 0;
        std::shared_ptr<Detail::ObserverList<T>> observers;
    };

    explicit ReactiveProperty(std::shared_ptr<Core> c)
        : Stream<T>([weak = std::weak_ptr<Core>(c)](Observer<T> observer,
                                                    const std::shared_ptr<DisposableState>& subscription) {
              auto live = weak.lock();
              if (!live) {
                  observer.onCompleted();
                  return;
              }
              auto onNext = observer.onNext;
              live->observers->Add(std::move(observer), subscription);
              T current = live->value;
              onNext(current);
          }),
          core(std::move(c))
    {
    }

    std::shared_ptr<Core> core;
};

template <class T> using ReadOnlyReactiveProperty = const ReactiveProperty<T>;

} // namespace Engine
