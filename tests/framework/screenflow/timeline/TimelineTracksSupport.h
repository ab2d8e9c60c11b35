/*
 * Gives timeline tests a clean engine and short ways to build what they play. A test parses JSON
 * into an asset with Timeline or OneClip, hands it to Director, starts it, and moves game time on
 * by hand with Frames, so results don't depend on the real clock. Scene, frame loop and
 * registrations are global state, which is why SetUp must run before anything is created or
 * parsed; a derived fixture calls it first.
 */
#pragma once

#include "engine/anim/AnimComponents.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineComponents.h"
#include "engine/ui/UIComponents.h"
#include "framework/screenflow/timeline/CustomTimelineTracks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TimelineTests {

// Every test starts with no objects, frame 0, time scale 1 and the framework's tracks registered.
class TracksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears objects and frames before the registrations, which are repeated for every test.
        Engine::SceneManager::Reset();
        Engine::FrameLoop::Main().Reset();
        Engine::RegisterRenderComponents();
        Engine::RegisterUIComponents();
        Engine::RegisterTimelineComponents();
        Engine::RegisterAnimComponents();
        Kelvane::CustomTimeline::RegisterCustomTimelineTracks();
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        // SetUp doesn't touch the time scale, so a test that changes it relies on this line to
        // give the next one 1.
        Engine::Time::SetTimeScale(1);
    }
    // With the default step, Frames(3) advances 0.3 s.
    static void Frames(int n, double dt = 0.1) { Engine::FrameLoop::Main().RunFrames(n, dt); }
    static std::shared_ptr<Engine::TimelineAsset> Timeline(const std::string& json,
                                                           const std::string& source = "timelines/Test.json")
    {
        return Engine::TimelineAsset::Parse(json, source);
    }
    // A timeline of one track of `type` named "Track" with one clip [start, start + duration).
    static std::shared_ptr<Engine::TimelineAsset> OneClip(const std::string& type, const std::string& params,
                                                          double start = 0, double duration = 1)
    {
        // `params` is pasted in as it is and must be a complete JSON value. std::to_string keeps
        // six decimals, so 0.1 is written as 0.100000.
        return Timeline(R"({"tracks": [{"type": ")" + type +
                        R"(", "name": "Track", "clips": [{"name": "Clip", "start": )" + std::to_string(start) +
                        R"(, "duration": )" + std::to_string(duration) + R"(, "params": )" + params + "}]}]}");
    }
    // A director on `owner` playing `asset`, its track "Track" bound to `bound` (when given).
    static Engine::PlayableDirector& Director(Engine::GameObject& owner, std::shared_ptr<Engine::TimelineAsset> asset,
                                              Engine::Object* bound = nullptr)
    {
        auto& director = owner.AddComponent<Engine::PlayableDirector>();
        // Keeps playback in the test's hands: it begins with Play.
        director.SetPlayOnAwake(false);
        director.SetPlayableAsset(std::move(asset));
        if (bound != nullptr) {
            director.SetGenericBinding("Track", bound);
        }
        // The owner keeps the component, so the reference ends with that object.
        return director;
    }
};

} // namespace TimelineTests
