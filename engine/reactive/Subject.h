#pragma once

#include "engine/reactive/ObserverList.h"
#include "engine/reactive/Stream.h"

#include <cstddef>
#include <exception>
#include <memory>

namespace Engine {

// A hot source: every value given to OnNext goes to the current subscribers, in subscription order. After
// OnError or OnCompleted it is stopped: later values are ignored and new subscribers end at once.
// OnNext may be called from any thread (subscribers run on that thread; see ObserveOnMainThread).
template <class T> class Subject : public Stream<T> {
public:
    Subject() : Subject(std::make_shared<Detail::ObserverList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) { observers->OnNext(value); }
    void OnError(std::exception_ptr error) { observers->OnError(std::move(error)); }
    void OnCompleted() { observers->OnCompleted(); }
    bool HasObservers() const { return observers->Count() > 0; }
    // A stream of this subject that can be handed out (it does not keep the subject alive).
    Stream<T> AsStream() const { return *this; }

private:
    explicit Subject(std::shared_ptr<Detail::ObserverList<T>> list)
        : Stream<T>([weak = std::weak_ptr<Detail::ObserverList<T>>(list)](
                        Observer<T> observer, const std::shared_ptr<DisposableState>& subscription) {
              if (auto live = weak.lock()) {
                  live->Add(std::move(observer), subscription);
              } else {
                  observer.onCompleted();
              }
          }),
          observers(std::move(list))
    {
    }
    std::shared_ptr<Detail::ObserverList<T>> observers;
};

} // namespace Engine
