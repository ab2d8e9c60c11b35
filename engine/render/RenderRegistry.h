#pragma once

#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {

class Camera;
class Light2D;
class Renderer;

// The enabled renderers, cameras and lights, in the order they were enabled. Components list
// themselves in OnEnable and leave in OnDisable; entries are weak handles, so a component
// that dies unlisted is skipped. Main thread only.
class RenderRegistry {
public:
    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    static void Add(Camera& camera);
    static void Remove(Camera& camera);
    static void Add(Light2D& light);
    static void Remove(Light2D& light);

    // Live, enabled entries (pointers valid for the current call only).
    static std::vector<Renderer*> Renderers();
    static std::vector<Camera*> Cameras();
    static std::vector<Light2D*> Lights();
};

} // namespace Engine
