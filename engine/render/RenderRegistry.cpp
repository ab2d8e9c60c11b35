/*
 * Keeps one list of weak handles per component kind and hands out the entries that can be used
 * now. The public overloads pick the list by their parameter's static type, so every class derived
 * from Renderer shares one.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine {

namespace {

template <class T> std::vector<Handle<T>>& List()
{
    static std::vector<Handle<T>> list;
    return list;
}

template <class T> void AddTo(T& item)
{
    auto& list = List<T>();
    Handle<T> h(item);
    // A second Add keeps the component's first place in the order.
    if (std::find(list.begin(), list.end(), h) == list.end()) {
        list.push_back(h);
    }
}

template <class T> void RemoveFrom(T& item)
{
    auto& list = List<T>();
    ObjectId id = item.Id();
    // Dead handles are dropped along the way; erase_if keeps the order of the rest.
    std::erase_if(list, [&](const Handle<T>& h) { return h.Id() == id || !h.IsAlive(); });
}

template <class T> std::vector<T*> LiveOf()
{
    auto& list = List<T>();
    std::erase_if(list, [](const Handle<T>& h) { return !h.IsAlive(); });
    std::vector<T*> result;
    result.reserve(list.size());
    for (const auto& h : list) {
        T* p = h.Get();
        // Disabled entries are left out of the result but stay listed. The result is a separate
        // vector, so adding or removing components while walking it doesn't disturb the loop.
        if (p != nullptr && p->IsActiveAndEnabled()) {
            result.push_back(p);
        }
    }
    return result;
}

} // namespace

void RenderRegistry::Add(Renderer& renderer)
{
    AddTo(renderer);
}
void RenderRegistry::Remove(Renderer& renderer)
{
    RemoveFrom(renderer);
}
void RenderRegistry::Add(Camera& camera)
{
    AddTo(camera);
}
void RenderRegistry::Remove(Camera& camera)
{
    RemoveFrom(camera);
}
void RenderRegistry::Add(Light2D& light)
{
    AddTo(light);
}
void RenderRegistry::Remove(Light2D& light)
{
    RemoveFrom(light);
}

std::vector<Renderer*> RenderRegistry::Renderers()
{
    return LiveOf<Renderer>();
}
std::vector<Camera*> RenderRegistry::Cameras()
{
    return LiveOf<Camera>();
}
std::vector<Light2D*> RenderRegistry::Lights()
{
    return LiveOf<Light2D>();
}

} // namespace Engine
