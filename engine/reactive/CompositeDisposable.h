#pragma once

#include "engine/reactive/Disposable.h"

#include <cstddef>
#include <vector>

namespace Engine {

// A group of disposables disposed together. After Dispose(), anything added is disposed at once; Clear()
// disposes the current items and keeps the group usable. Destroying the group disposes it.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(CompositeDisposable&&) noexcept = default;
    CompositeDisposable& operator=(CompositeDisposable&& other) noexcept;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    void Add(Disposable item);
    void Dispose();
    void Clear();
    std::size_t Count() const { return items.size(); }
    bool IsDisposed() const { return disposed; }

private:
    static void DisposeAll(std::vector<Disposable> batch);
    std::vector<Disposable> items;
    bool disposed = false;
};

} // namespace Engine
