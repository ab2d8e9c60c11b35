#pragma once

#include "WavBuilder.h"

#include "engine/async/FrameLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Music.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

inline void SleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Polls `done` on the wall clock (the mixer plays in real time) for up to `seconds`.
inline bool WaitUntil(const std::function<bool()>& done, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) {
            return true;
        }
        SleepSeconds(0.005);
    }
    return done();
}

inline void Frames(int count, double dt)
{
    Engine::FrameLoop::Main().RunFrames(count, dt);
}

// Sets an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (previous) {
            setenv(name.c_str(), previous->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::string name;
    std::optional<std::string> previous;
};

// A freshly opened mixer on the driver the environment names (dummy in tests).
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ctest sets it; a direct run of the test program gets it here.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::Music::Stop();
        Engine::AudioDevice::Close();
        Engine::AudioDevice::SetMasterVolume(1);
        Engine::AudioDevice::Open();
    }
    void TearDown() override
    {
        Engine::Music::Stop();
        Engine::AudioDevice::Close();
    }
};

// No SDL audio: voices are timed on the frame loop's unscaled clock.
class SimulatedAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::Music::Stop();
        Engine::AudioDevice::OpenSimulated();
    }
    void TearDown() override
    {
        Engine::Music::Stop();
        Engine::AudioDevice::Close();
    }
};
