#pragma once

namespace GamePlay {

// Work of one rendered frame, dispatched by UpdateManager.
class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void OnUpdate() = 0;
};

} // namespace GamePlay
