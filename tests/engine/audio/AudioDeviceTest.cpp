/*
 * Exercises the audio device and the music player on two clocks. MixerTest cases play on SDL's
 * dummy driver in real time, so they sleep or poll; SimulatedAudioTest cases step frames of a
 * fixed length and can name the frame on which a voice ends. Play turns a clip into a voice id,
 * which later calls pause, resume, stop or query. Device and music are reached through static
 * calls, so the fixtures stop the music and close the device around each test.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Music.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;

namespace {

std::string DataFile(const char* name)
{
    return std::string(AUDIO_TEST_DATA) + "/" + name;
}

TEST_F(MixerTest, TestsPlayOnTheDummyDriver)
{
    AudioDevice::Open();
    EXPECT_EQ(AudioDevice::Mode(), AudioMode::Device);
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
}

TEST_F(MixerTest, ClipsLoadFromWavAndOggWithTheirLength)
{
    auto wav = AudioClip::FromBytes("tone", MakeWav(0.25));
    EXPECT_EQ(wav->Name(), "tone");
    // The built clip is a little short, as 0.25 s at 22050 Hz is cut to 5512 whole frames, or
    // 0.24998 s; hence a tolerance.
    EXPECT_NEAR(wav->Length(), 0.25, 0.002);

    auto ogg = AudioClip::FromFile(DataFile("tone_250ms.ogg"));
    // A clip from a file is named after the file, without directory and extension.
    EXPECT_EQ(ogg->Name(), "tone_250ms");
    EXPECT_NEAR(ogg->Length(), 0.25, 0.002);
}

TEST_F(MixerTest, BadClipsNameTheClipOrFile)
{
    const std::vector<uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
    // Caught by hand rather than with EXPECT_THROW, since the message has to name the clip;
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        AudioClip::FromBytes("click_button", garbage);
        ADD_FAILURE() << "no exception";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("Audio clip 'click_button' could not be decoded"), std::string::npos);
    }
    EXPECT_THROW(AudioClip::FromBytes("empty", std::vector<uint8_t>{}), FormatException);
    try {
        AudioClip::FromFile(DataFile("missing.ogg"));
        ADD_FAILURE() << "no exception";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("missing.ogg"), std::string::npos);
    }
}

TEST_F(MixerTest, VoicesEndAfterTheClipUnlessLooped)
{
    auto clip = AudioClip::FromBytes("short", MakeWav(0.2));
    auto once = AudioDevice::Play(clip, {});
    auto looped = AudioDevice::Play(clip, {.loop = true});
    EXPECT_TRUE(AudioDevice::IsActive(once));
    EXPECT_TRUE(AudioDevice::IsActive(looped));
    // The limit of 3 s is far above the 0.2 s clip, so a slow machine doesn't fail the test; the
    // wait ends as soon as the voice does.
    EXPECT_TRUE(WaitUntil([&] { return !AudioDevice::IsActive(once); }, 3.0)) << "the single play never ended";
    // Well past several lengths of the clip, the looped voice still plays.
    SleepSeconds(0.3);
    EXPECT_TRUE(AudioDevice::IsActive(looped));
    AudioDevice::Stop(looped);
    EXPECT_FALSE(AudioDevice::IsActive(looped));
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 0);
}

TEST_F(MixerTest, PausedVoiceStaysActiveAndResumes)
{
    auto clip = AudioClip::FromBytes("short", MakeWav(0.2));
    auto voice = AudioDevice::Play(clip, {});
    AudioDevice::Pause(voice);
    // Sleeps for the clip's whole length, so a voice that ran on while paused would have used up
    // its time.
    SleepSeconds(0.2);
    EXPECT_TRUE(AudioDevice::IsActive(voice));
    EXPECT_TRUE(AudioDevice::IsPaused(voice));
    AudioDevice::Resume(voice);
    EXPECT_FALSE(AudioDevice::IsPaused(voice));
    EXPECT_TRUE(WaitUntil([&] { return !AudioDevice::IsActive(voice); }, 3.0));
}

TEST_F(MixerTest, AVoiceKeepsItsClipAlive)
{
    auto clip = AudioClip::FromBytes("held", MakeWav(0.2));
    std::weak_ptr<AudioClip> weak = clip;
    auto voice = AudioDevice::Play(clip, {.loop = true});
    // Drops the test's own reference, leaving the voice as the one that holds the clip. Stop has
    // to let go of it before returning, as the last check follows with no wait.
    clip.reset();
    EXPECT_FALSE(weak.expired());
    EXPECT_TRUE(AudioDevice::IsActive(voice));
    AudioDevice::Stop(voice);
    EXPECT_TRUE(weak.expired());
}

TEST_F(MixerTest, BusyChannelsRefuseWithAWarning)
{
    LogCapture log;
    auto clip = AudioClip::FromBytes("loop", MakeWav(0.1));
    std::vector<AudioDevice::VoiceId> voices;
    // Counts from 1 because one channel is kept for music: ChannelCount - 1 looped effects fill
    // the rest, and the next Play returns 0, the id for a refused voice.
    for (int i = 1; i < AudioDevice::ChannelCount; ++i) {
        voices.push_back(AudioDevice::Play(clip, {.loop = true}));
        ASSERT_NE(voices.back(), 0u);
    }
    EXPECT_EQ(AudioDevice::Play(clip, {.loop = true}), 0u);
    EXPECT_TRUE(log.Contains("[Audio] Every channel is busy; 'loop' is not played"));
    // The music channel is kept free of sound effects.
    EXPECT_NE(AudioDevice::Play(clip, {.loop = true, .musicChannel = true}), 0u);
    // The music voice is not in this list; it ends when the fixture closes the device.
    for (auto v : voices) {
        AudioDevice::Stop(v);
    }
}

TEST_F(MixerTest, WithoutADeviceTheDummyDriverTakesOverAndWarnsOnce)
{
    // The fixture has already opened the device, and the changed driver name takes effect at the
    // next Open, so it is closed first.
    AudioDevice::Close();
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    AudioDevice::Open();
    EXPECT_EQ(AudioDevice::Mode(), AudioMode::Silent);
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    // Once per run: a repeated run of this test finds it given already.
    static size_t expectedWarnings = 1;
    // The text stops at the bracket, so the check doesn't depend on the reason given after it.
    EXPECT_EQ(log.Count("[Audio] No audio device ("), expectedWarnings);

    auto clip = AudioClip::FromBytes("short", MakeWav(0.2));
    auto voice = AudioDevice::Play(clip, {});
    EXPECT_TRUE(AudioDevice::IsActive(voice));
    EXPECT_TRUE(WaitUntil([&] { return !AudioDevice::IsActive(voice); }, 3.0));

    AudioDevice::Close();
    AudioDevice::Open();
    EXPECT_EQ(AudioDevice::Mode(), AudioMode::Silent);
    EXPECT_EQ(log.Count("[Audio] No audio device ("), expectedWarnings) << "the warning is given once per run";
    // The capture is new in a repeated run but the warning is already spent in this process, so
    // the count to expect drops from 1 to 0.
    expectedWarnings = 0;
}

TEST_F(MixerTest, ClipsSurviveTheDeviceClosing)
{
    auto clip = AudioClip::FromBytes("kept", MakeWav(0.1));
    auto voice = AudioDevice::Play(clip, {.loop = true});
    AudioDevice::Close();
    // An id from before the close can still be asked about; it reports an ended voice.
    EXPECT_FALSE(AudioDevice::IsActive(voice));
    AudioDevice::Open();
    // Its samples went with the old mixer: it plays on as a timed voice.
    auto again = AudioDevice::Play(clip, {});
    EXPECT_TRUE(AudioDevice::IsActive(again));
}

TEST_F(MixerTest, MusicSwitchesMutesAndStops)
{
    auto first = AudioClip::FromBytes("music_background3", MakeWav(0.1));
    auto second = AudioClip::FromBytes("gameplay1", MakeWav(0.1));
    Music::Play(first);
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_EQ(Music::Clip(), first);
    Music::Play(second);
    EXPECT_EQ(Music::Clip(), second);
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 1) << "the first music was replaced";
    Music::SetMute(true);
    // Two and a half lengths of the 0.1 s clip, so music that didn't loop while muted would have
    // ended.
    SleepSeconds(0.25);
    EXPECT_TRUE(Music::IsPlaying()) << "muted music plays on, looped";
    EXPECT_TRUE(Music::IsMuted());
    Music::SetMute(false);
    Music::Pause();
    EXPECT_FALSE(Music::IsPlaying());
    EXPECT_TRUE(Music::IsPaused());
    Music::Resume();
    EXPECT_TRUE(Music::IsPlaying());
    Music::Stop();
    EXPECT_FALSE(Music::IsPlaying());
    // Stop also forgets the clip, unlike a play that runs out by itself, after which Clip() still
    // returns it.
    EXPECT_EQ(Music::Clip(), nullptr);
    EXPECT_EQ(AudioDevice::ActiveVoiceCount(), 0);
}

TEST_F(SimulatedAudioTest, ClipLengthsAreReadWithoutAMixer)
{
    EXPECT_NEAR(AudioClip::FromBytes("tone", MakeWav(0.25))->Length(), 0.25, 0.001);
    EXPECT_NEAR(AudioClip::FromFile(DataFile("tone_250ms.ogg"))->Length(), 0.25, 0.001);
    EXPECT_THROW(AudioClip::FromBytes("junk", std::vector<uint8_t>(64, 7)), FormatException);
}

TEST_F(SimulatedAudioTest, VoicesAreTimedOnTheUnscaledClock)
{
    auto clip = AudioClip::FromBytes("tone", MakeWav(0.25));
    auto once = AudioDevice::Play(clip, {});
    auto looped = AudioDevice::Play(clip, {.loop = true});
    auto paused = AudioDevice::Play(clip, {});
    AudioDevice::Pause(paused);
    // The clip lasts just under 0.25 s: 12 frames reach 0.24 s, and the 13th, at 0.26 s, ends the
    // voice.
    Frames(12, 0.02); // 0.24 s
    EXPECT_TRUE(AudioDevice::IsActive(once));
    Frames(1, 0.02);
    EXPECT_FALSE(AudioDevice::IsActive(once));
    // One more second is about four lengths of the clip, which the looped voice outlasts and the
    // paused one doesn't count.
    Frames(50, 0.02);
    EXPECT_TRUE(AudioDevice::IsActive(looped));
    EXPECT_TRUE(AudioDevice::IsActive(paused));
    AudioDevice::Resume(paused);
    // The same 12 and 1 frames as before: the voice was paused at its start, so its full length is
    // still ahead.
    Frames(12, 0.02);
    EXPECT_TRUE(AudioDevice::IsActive(paused));
    Frames(1, 0.02);
    EXPECT_FALSE(AudioDevice::IsActive(paused));
}

TEST_F(SimulatedAudioTest, PlaylistPlaysEachClipInTurnAndStartsOver)
{
    auto a = AudioClip::FromBytes("a", MakeWav(0.1));
    auto b = AudioClip::FromBytes("b", MakeWav(0.1));
    Music::PlayPlaylist({a, b});
    std::vector<std::string> heard;
    for (int frame = 0; frame < 40; ++frame) {
        std::string name = Music::Clip()->Name();
        // Records a name only when it changes, so an entry stands for a turn, not a frame. Clip()
        // is dereferenced on each pass, so the playlist may not leave a gap without a clip between
        // turns.
        if (heard.empty() || heard.back() != name) {
            heard.push_back(name);
        }
        Frames(1, 0.02);
    }
    // 0.8 s of 0.1 s clips: about eight turns, strictly alternating.
    ASSERT_GE(heard.size(), 6u);
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i], i % 2 == 0 ? "a" : "b") << i;
    }
    EXPECT_TRUE(Music::IsPlaying());

    // Playing a single clip ends the playlist.
    Music::Play(a, false);
    // 0.2 s is twice the clip's length, so the unlooped play has ended and no playlist entry has
    // followed it.
    Frames(10, 0.02);
    EXPECT_FALSE(Music::IsPlaying());
    EXPECT_EQ(Music::Clip(), a);
    EXPECT_THROW(Music::PlayPlaylist({}), ArgumentException);
}

} // namespace
