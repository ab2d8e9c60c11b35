#pragma once

namespace Engine {

// A service bound under this interface has Dispose called when its container ends, in binding
// order, if it was created.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Engine
