/*
 * Covers the component that plays clips for a game object, from plain playing through one-shots
 * and activation to destruction and templates. SourceFixture is laid over either audio fixture, so
 * the same helpers serve real-time playing on the dummy driver and playing timed by stepped
 * frames. The base opens the audio before the clips and the holder object are made, and closes it
 * after they are torn down. Sources play through the shared AudioDevice, whose count of active
 * voices shows whether a source left something sounding.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectTemplate.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A source on a fresh object, and two clips: "short" (0.25 s) and "click" (0.1 s).
template <class Base> class SourceFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        shortClip = AudioClip::FromBytes("short", MakeWav(0.25));
        click = AudioClip::FromBytes("click", MakeWav(0.1));
        holder = GameObject::Create("AudioManager");
    }
    void TearDown() override
    {
        // A test may have destroyed the holder itself, in which case the handle is empty here.
        if (holder) {
            DestroyImmediate(holder.Get());
        }
        // Finishes pending destruction while the device is still open; the base closes it next.
        RunDeferredDestruction();
        Base::TearDown();
    }
    // The holder owns the source, so the reference ends with it. Further calls add more sources to
    // the same object.
    AudioSource& NewSource(std::shared_ptr<AudioClip> clip, bool loop = false)
    {
        auto& source = holder->AddComponent<AudioSource>();
        // A new source plays on awake unless told otherwise; turned off, it sounds only when the
        // test calls Play.
        source.SetPlayOnAwake(false);
        source.SetClip(std::move(clip));
        source.SetLoop(loop);
        return source;
    }

    std::shared_ptr<AudioClip> shortClip;
    std::shared_ptr<AudioClip> click;
    Handle<GameObject> holder;
};

using SourceOnMixer = SourceFixture<MixerTest>;
using SourceTimed = SourceFixture<SimulatedAudioTest>;

TEST_F(SourceOnMixer, PlaysReportsPlayingAndStops)
{
    // Two sources share one clip, yet each has its own voice and its own end.
    auto& once = NewSource(click);
    auto& looped = NewSource(click, true);
    EXPECT_FALSE(once.IsPlaying());
    once.Play();
    looped.Play();
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_TRUE(WaitUntil([&] { return !once.IsPlaying(); }, 3.0)) << "a single play ends with its clip";
    SleepSeconds(0.3);
    EXPECT_TRUE(looped.IsPlaying()) << "a looped source plays past its clip's length";
    looped.SetMute(true);
    SleepSeconds(0.15);
    EXPECT_TRUE(looped.IsPlaying()) << "a muted source keeps playing";
    looped.Stop();
    EXPECT_FALSE(looped.IsPlaying());
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 0);
}

TEST_F(SourceTimed, PlayRestartsFromTheStart)
{
    auto& source = NewSource(shortClip);
    source.Play();
    Frames(10, 0.02);
    source.Play(); // 0.2 s in: starts over
    // Without the restart the clip would be 0.4 s in and over. Counted from the restart it is at
    // 0.2 s, and three more frames bring it to 0.26 s, past its end.
    Frames(10, 0.02);
    EXPECT_TRUE(source.IsPlaying()) << "0.2 s after the restart a 0.25 s clip still sounds";
    Frames(3, 0.02);
    EXPECT_FALSE(source.IsPlaying());
    // Zero also shows that the restart left no first voice behind.
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 0);
}

TEST_F(SourceTimed, PauseHoldsThePlaceAndUnPauseGoesOn)
{
    auto& source = NewSource(shortClip);
    source.Play();
    // 0.1 s is played before the pause. The 50 paused frames don't count, then 7 more reach 0.24 s
    // and the 8th reaches 0.26 s, past the 0.25 s clip.
    Frames(5, 0.02);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Frames(50, 0.02);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Frames(7, 0.02);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1, 0.02);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceTimed, OneShotsOverlapAndFollowTheSource)
{
    auto& source = NewSource(shortClip, true);
    source.Play();
    source.PlayOneShot(click);
    source.PlayOneShot(click, 0.5f);
    // The looped play and two one-shots of the same clip, which overlap instead of replacing each
    // other.
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 3);
    // 0.12 s, just past the 0.1 s click.
    Frames(6, 0.02);
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 1) << "one-shots end with their clip";
    EXPECT_TRUE(source.IsPlaying());

    source.PlayOneShot(click);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 0) << "Stop ends the one-shots too";

    // One-shots play without a clip of the source's own, and don't count as its play.
    auto& effects = NewSource(nullptr);
    effects.PlayOneShot(click);
    EXPECT_FALSE(effects.IsPlaying());
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 1);
}

TEST_F(SourceTimed, ChangingTheClipStopsThePlay)
{
    auto& source = NewSource(shortClip, true);
    source.Play();
    // The new clip doesn't start by itself; it needs the Play below.
    source.SetClip(click);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SourceTimed, PlayOnAwakeSoundsWhenTheObjectBecomesActive)
{
    // Made inactive first, so the sources added next don't awake before their clip and flags are
    // set.
    holder->SetActive(false);
    auto& onAwake = holder->AddComponent<AudioSource>();
    onAwake.SetClip(shortClip);
    onAwake.SetLoop(true);
    auto& kept = holder->AddComponent<AudioSource>();
    // This source has a clip and awakes at the same moment, so the flag alone makes the
    // difference.
    kept.SetPlayOnAwake(false);
    kept.SetClip(click);
    EXPECT_FALSE(onAwake.IsPlaying());
    holder->SetActive(true);
    EXPECT_TRUE(onAwake.IsPlaying());
    EXPECT_FALSE(kept.IsPlaying());

    // Disabling stops; enabling again plays again.
    onAwake.SetEnabled(false);
    EXPECT_FALSE(onAwake.IsPlaying());
    onAwake.SetEnabled(true);
    EXPECT_TRUE(onAwake.IsPlaying());
}

TEST_F(SourceTimed, DestroyingTheObjectStopsItsSources)
{
    auto clipUse = std::weak_ptr<AudioClip>(shortClip);
    NewSource(shortClip, true).Play();
    NewSource(click, true).Play();
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 2);
    DestroyImmediate(holder.Get());
    // The voices end within DestroyImmediate, before the deferred destruction has run.
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 0);
    // The fixture's own reference has to go too, or the clip would outlive its source whatever the
    // source does.
    shortClip.reset();
    RunDeferredDestruction();
    EXPECT_TRUE(clipUse.expired()) << "nothing holds the clip after its source went";
}

TEST_F(SourceTimed, PlayingWithoutAClipWarns)
{
    // Opened before Play, so that the warning falls within the capture.
    LogCapture log;
    auto& source = NewSource(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on 'AudioManager' has no clip to play"));
}

TEST_F(SourceTimed, TemplatesSetTheSourceFields)
{
    // Comes before the template is used, which refers to the component by its type name.
    RegisterAudioComponentTypes();
    auto tpl = ObjectTemplate::Parse(R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "fields": {"loop": true, "mute": true, "volume": 0.25, "playOnAwake": false}}]})",
                                     "speaker.json");
    GameObject& speaker = Instantiate(*tpl);
    auto* source = speaker.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->IsMuted());
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    // On is the default, so false here can only come from the template.
    EXPECT_FALSE(source->PlayOnAwake());
    // This object is not the fixture's holder, so TearDown would not destroy it.
    DestroyImmediate(&speaker);
}

} // namespace
