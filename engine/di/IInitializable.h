#pragma once

namespace Engine {

// A service bound under this interface is created when its container starts, and its
// Initialize runs then, in binding order, after the eager bindings are made.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

} // namespace Engine
