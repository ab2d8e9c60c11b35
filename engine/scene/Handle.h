#pragma once

#include "engine/core/Exceptions.h"
#include "engine/scene/Object.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

namespace Engine {

namespace Detail {
struct HandleAccess;
[[noreturn]] void ThrowNullHandle(const char* typeName);
} // namespace Detail

// A weak, generation-checked reference to an engine object or to a component seen
// through one of its interfaces (Handle<IElement>). It reads as null once the object is
// destroyed; this is how game code keeps objects across frames. Copying is cheap.
// Two handles are equal when they were taken from the same object (even after it died).
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // A handle to `object`; null when `object` is null or already destroyed.
    Handle(T* object) { Set(object); }
    Handle(T& object) { Set(&object); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other)
        : id(other.Id()), ptr(other.Raw())
    {
    }

    // The object, or null once it was destroyed.
    T* Get() const { return Detail::IsLive(id) ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // Access that throws NullReferenceException instead of touching a dead object.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const
    {
        T* p = Get();
        if (p == nullptr) {
            Detail::ThrowNullHandle(typeid(T).name());
        }
        return *p;
    }
    void Reset() { *this = Handle(); }

    ObjectId Id() const { return id; }
    // The stored pointer without the liveness check; for the engine's bookkeeping only.
    T* Raw() const { return ptr; }

    // The same object seen as another type (dynamic_cast); null when it is not one.
    template <class U> Handle<U> As() const { return Handle<U>(dynamic_cast<U*>(Get())); }

    bool operator==(const Handle& other) const { return id == other.id; }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

private:
    friend struct Detail::HandleAccess;
    void Set(T* object)
    {
        if (object == nullptr) {
            return;
        }
        const Object* base;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = object;
        } else {
            static_assert(std::is_polymorphic_v<T>, "Handle<T> needs an engine object or a polymorphic interface");
            base = dynamic_cast<const Object*>(object);
        }
        if (base != nullptr && Detail::IsLive(base->Id())) {
            id = base->Id();
            ptr = object;
        }
    }

    ObjectId id;
    T* ptr = nullptr;
};

template <class T> Handle<T> MakeHandle(T* object)
{
    return Handle<T>(object);
}

namespace Detail {
// Engine-internal access: template references are stored as ids with index 0.
struct HandleAccess {
    template <class T> static Handle<T> Make(ObjectId id, T* ptr)
    {
        Handle<T> h;
        h.id = id;
        h.ptr = ptr;
        return h;
    }
};
} // namespace Detail

} // namespace Engine

template <class T> struct std::hash<Engine::Handle<T>> {
    size_t operator()(const Engine::Handle<T>& h) const noexcept
    {
        return std::hash<uint64_t>()((uint64_t(h.Id().index) << 32) | h.Id().generation);
    }
};
