#pragma once

#include "engine/async/Awaitables.h"
#include "engine/reactive/Stream.h"

#include <cstdint>

namespace Engine {

// Streams driven by the frame loop. Main thread only; each subscription has its own clock, started when
// it subscribes. Timers tick in the Tasks phase, at the earliest in the frame after the subscription, and
// keep their phase: tick k is due at start + due + k * period, so a tick dropped by a filter does not
// shift the later ones, and a long frame delivers every tick it covers.
class Observable {
public:
    // Ticks 0, 1, 2, ... every `period` seconds, the first one period after subscribing.
    static Stream<int64_t> Interval(double period, DelayType type = DelayType::Scaled);
    // One tick (0) after `due` seconds, then completes. A due time of 0 ticks inside Subscribe.
    static Stream<int64_t> Timer(double due, DelayType type = DelayType::Scaled);
    // Ticks after `due` seconds and then every `period` seconds; a due time of 0 ticks inside Subscribe.
    static Stream<int64_t> Timer(double due, double period, DelayType type = DelayType::Scaled);
    // The frame count (Time::FrameCount()) in every frame's Update phase, from the next one on.
    static Stream<int64_t> EveryUpdate();
    // 0, 1, 2, ... in every fixed step's FixedUpdate phase, from the next one on.
    static Stream<int64_t> EveryFixedUpdate();
};

} // namespace Engine
