/*
 * Puts the engine's shared state back to a known start around a timeline test and offers property
 * tracks two small components to animate. SetUp empties the scene, tweens and main loop before it
 * registers components and bindings; TearDown clears what the test left in the scene and the
 * resolver. In between, a test parses a timeline from JSON text and steps the main loop by hand,
 * so time moves in fixed amounts.
 */
#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/PropertyBindings.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineComponents.h"
#include "engine/timeline/TimelineResolver.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TimelineTests {

// A canvas group and a rect transform as the UI shapes them, for the property tracks to find.
class FakeGroup : public Engine::Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    float alpha = 1;
};

class FakeRect : public Engine::Component {
public:
    Engine::Vector2 AnchoredPosition() const { return position; }
    void SetAnchoredPosition(Engine::Vector2 value) { position = value; }
    Engine::Vector2 position;
};

// Every test starts with no objects, frame 0, scale 1 and the fakes registered.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::Tweens::KillAll();
        Engine::FrameLoop::Main().Reset();
        Engine::RegisterRenderComponents();
        Engine::RegisterTimelineComponents();
        Engine::PropertyBindings::RegisterAlpha<FakeGroup>();
        Engine::PropertyBindings::RegisterAnchoredPosition<FakeRect>();
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Engine::TimelineResolver::Clear();
        // SetUp makes no call to set the scale, so a test that slows or stops time relies on this
        // line to leave 1 for the next.
        Engine::Time::SetTimeScale(1);
    }
    // At the default step, Frames(5) moves time on by 0.5 s.
    static void Frames(int n, double dt = 0.1) { Engine::FrameLoop::Main().RunFrames(n, dt); }
    static std::shared_ptr<Engine::TimelineAsset> Timeline(const std::string& json,
                                                           const std::string& source = "test.json")
    {
        return Engine::TimelineAsset::Parse(json, source);
    }
};

} // namespace TimelineTests
