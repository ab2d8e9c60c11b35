#pragma once

namespace GamePlay {

// Work of one physics step, dispatched by UpdateManager.
class IFixedUpdate {
public:
    virtual ~IFixedUpdate() = default;
    virtual void OnFixedUpdate() = 0;
};

} // namespace GamePlay
