#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Observer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine::Detail {

// The subscribers of a hot source (subject, observable value), in subscription order. Delivery walks a
// snapshot: a subscriber added during a delivery gets the next value, one disposed during it gets nothing
// more. Thread-safe; held by shared_ptr so subscriptions can outlive it harmlessly.
template <class T> class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    // Adds a subscriber; a stopped list ends it at once (error or completion). False when stopped.
    bool Add(Observer<T> observer, const std::shared_ptr<DisposableState>& subscription)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), subscription});
        bool added = false;
        {
            std::lock_guard lock(mutex);
            if (!stopped) {
                entries.push_back(entry);
                added = true;
            }
        }
        if (added) {
            // Outside the lock: an already disposed subscription removes itself at once.
            std::weak_ptr<ObserverList> weak = this->shared_from_this();
            Entry* raw = entry.get();
            subscription->SetOnDispose([weak, raw] {
                if (auto list = weak.lock()) {
                    list->Remove(raw);
                }
            });
            return true;
        }
        if (error) {
            entry->observer.onError(error);
        } else {
            entry->observer.onCompleted();
        }
        return false;
    }

    void OnNext(const T& value)
    {
        OnNextWhile(value, [] { return true; });
    }
    // Delivers to each subscriber in turn while `stillCurrent()` holds (an observable value stops when a
    // subscriber has set a newer value, which has then been delivered to everyone already).
    template <class Predicate> void OnNextWhile(const T& value, Predicate stillCurrent)
    {
        for (auto& entry : Snapshot()) {
            if (!stillCurrent()) {
                return;
            }
            if (!entry->subscription->IsDisposed()) {
                entry->observer.onNext(value);
            }
        }
    }
    void OnError(std::exception_ptr e)
    {
        for (auto& entry : Stop(e)) {
            entry->observer.onError(e);
        }
    }
    void OnCompleted()
    {
        for (auto& entry : Stop(nullptr)) {
            entry->observer.onCompleted();
        }
    }

    std::size_t Count() const
    {
        std::lock_guard lock(mutex);
        return entries.size();
    }
    bool IsStopped() const
    {
        std::lock_guard lock(mutex);
        return stopped;
    }

private:
    struct Entry {
        Observer<T> observer;
        std::shared_ptr<DisposableState> subscription;
    };

    std::vector<std::shared_ptr<Entry>> Snapshot()
    {
        std::lock_guard lock(mutex);
        return entries;
    }
    std::vector<std::shared_ptr<Entry>> Stop(std::exception_ptr e)
    {
        std::lock_guard lock(mutex);
        if (stopped) {
            return {};
        }
        stopped = true;
        error = std::move(e);
        return std::move(entries);
    }
    void Remove(Entry* raw)
    {
        std::shared_ptr<Entry> keep; // destroyed outside the lock
        std::lock_guard lock(mutex);
        auto it = std::find_if(entries.begin(), entries.end(), [raw](const auto& e) { return e.get() == raw; });
        if (it != entries.end()) {
            keep = std::move(*it);
            entries.erase(it);
        }
    }

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
    bool stopped = false;
    std::exception_ptr error;
};

} // namespace Engine::Detail
