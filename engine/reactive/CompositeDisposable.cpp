/*
 * Keeps a list of disposables and ends them as a batch, moving the list out of the group before
 * any disposal runs.
 */
#include "engine/reactive/CompositeDisposable.h"

namespace Engine {

CompositeDisposable& CompositeDisposable::operator=(CompositeDisposable&& other) noexcept
{
    if (this != &other) {
        // This sets the disposed flag, which is then overwritten with the other group's state.
        Dispose();
        items = std::move(other.items);
        disposed = other.disposed;
        other.items.clear();
    }
    return *this;
}

void CompositeDisposable::Add(Disposable item)
{
    if (disposed) {
        item.Dispose();
        return;
    }
    items.push_back(std::move(item));
}

// Taken out first: a disposal may add to or clear this group again.
void CompositeDisposable::DisposeAll(std::vector<Disposable> batch)
{
    for (auto& item : batch) {
        item.Dispose();
    }
}

void CompositeDisposable::Dispose()
{
    // Set before the batch runs, so an item added by a disposal is disposed at once.
    disposed = true;
    DisposeAll(std::move(items));
    items.clear();
}

void CompositeDisposable::Clear()
{
    DisposeAll(std::move(items));
    items.clear();
}

} // namespace Engine
