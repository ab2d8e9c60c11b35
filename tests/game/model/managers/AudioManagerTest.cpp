/*
 * Runs the audio manager against real WAV files and a simulated device, and checks which sources
 * exist, whether they play and whether they are muted. The fixture writes the clips, lists them in
 * an asset catalogue, then gives the manager a user record and an asset cache through Init. Tests
 * change the settings through that shared record and read the result from the manager's sources.
 * Music has one source that the next request replaces, while sounds are kept by name until they
 * are cleared.
 */
#include "game/model/managers/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Music.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "tests/engine/audio/WavBuilder.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <fstream>

using Managers::AudioManager;

namespace {

// The manager on an object of its own, over an asset folder with two music clips and three sounds, on the
// simulated audio device.
class AudioManagerTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        Engine::AudioDevice::OpenSimulated();
        std::string entries;
        for (const char* key : {"music_background3", "gameplay1", "click_button", "collect_item", "fail"}) {
            const std::vector<uint8_t> wav = MakeWav(0.2);
            Write(std::string("audio/") + key + ".wav", std::string(wav.begin(), wav.end()));
            // A comma goes before each entry but the first, giving "music_background3":
            // {...},"gameplay1": {...} with none at the end. The clip's key is also its file name,
            // which the music test reads back through Clip()->Name().
            entries += std::string(entries.empty() ? "" : ",") + "\"" + key +
                       R"(": {"type": "audio", "path": "audio/)" + key + ".wav\"}";
        }
        Open(entries);
        cache = std::make_shared<Kelvane::Scripts::Assets::GameAssets>();
        holder = Engine::GameObject::Create("AudioManager");
        manager = &holder->AddComponent<AudioManager>();
        manager->Init(player, nullptr, cache);
    }
    void TearDown() override
    {
        // The object goes first and its deferred destruction is run at once, so the sources are
        // gone before the cache is dropped and the device is closed.
        Engine::DestroyImmediate(holder.Get());
        Engine::RunDeferredDestruction();
        cache.reset();
        Engine::AudioDevice::Close();
        AssetFolderTest::TearDown();
    }

    size_t LiveSources() const
    {
        // Destroyed components linger until deferred destruction runs. Without this call a source
        // that was just replaced or cleared would still be counted.
        Engine::RunDeferredDestruction();
        return holder->GetComponents<Engine::AudioSource>().size();
    }

    // Shared with the manager, so a setting changed here in the middle of a test is what the
    // manager sees on its next request.
    std::shared_ptr<GameData::UserLocalData> player = std::make_shared<GameData::UserLocalData>();
    std::shared_ptr<Kelvane::Scripts::Assets::GameAssets> cache;
    Engine::Handle<Engine::GameObject> holder;
    // Not owning: the component belongs to the holder's object and is gone once TearDown destroys
    // it.
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, ASoundEffectIsLoadedOnceAndKeepsItsFirstSource)
{
    manager->AddSFX("click_button");
    Engine::AudioSource* first = manager->SfxSource("click_button");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsPlaying()) << "ready, not playing";
    EXPECT_EQ(cache->FiledUnder("LoadingScene"), (std::vector<std::string>{"click_button"}))
        << "filed for release with the current scene";
    // Empties the cache's entry on purpose. If the second AddSFX loaded the clip again, a valid
    // handle would show up in the check below.
    cache->ReleaseAsset("click_button");

    manager->AddSFX("click_button");
    EXPECT_EQ(manager->SfxSource("click_button"), first);
    EXPECT_FALSE(cache->LoadedHandle("click_button").IsValid()) << "nothing loaded the second time";
    EXPECT_TRUE(cache->GetLoadingAssets().empty());
    EXPECT_EQ(LiveSources(), 1u);

    manager->PlaySFXByName("click_button");
    EXPECT_TRUE(first->IsPlaying()) << "a source keeps its clip after the cache let it go";
}

TEST_F(AudioManagerTest, MusicWithTheSettingOffPlaysMutedUntilToggledOnAndIsReplacedByTheNext)
{
    // Set before the music is added, because a new source takes its mute state from the setting at
    // that moment.
    player->SettingData.MusicOn = false;
    manager->AddAndPlayMusic("music_background3", true);
    Engine::AudioSource* music = manager->MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->IsMuted());
    EXPECT_TRUE(music->Loop());

    // The argument says whether to mute, not whether music is on: false makes it heard. The
    // setting itself stays false, which is why the next track starts muted again.
    manager->MusicToggle(false);
    EXPECT_FALSE(music->IsMuted());
    EXPECT_TRUE(music->IsPlaying()) << "heard without a restart";

    // A handle can report that its object has died. The raw music pointer must not be used once
    // the next track has replaced that source.
    Engine::Handle<Engine::AudioSource> old(music);
    manager->AddAndPlayMusic("gameplay1", false);
    EXPECT_FALSE(old.IsAlive());
    ASSERT_NE(manager->MusicSource(), nullptr);
    EXPECT_EQ(manager->MusicSource()->Clip()->Name(), "gameplay1");
    EXPECT_FALSE(manager->MusicSource()->Loop());
    EXPECT_TRUE(manager->MusicSource()->IsMuted()) << "the setting is still off";
    EXPECT_EQ(LiveSources(), 1u);

    manager->ClearBackGroundMusic();
    EXPECT_EQ(manager->MusicSource(), nullptr);
    // With no music left, a toggle has nothing to act on and must not bring a source back.
    manager->MusicToggle(true);
    EXPECT_EQ(LiveSources(), 0u);
}

// A toggle acts on the sources kept at that moment; a sound added later takes the setting of its own time.
TEST_F(AudioManagerTest, SoundTogglesActOnThePresentSourcesAndLaterOnesFollowTheSetting)
{
    manager->AddSFX("click_button");
    manager->AddSFX("collect_item");
    // True mutes here too. SoundOn is left alone, so the sound added next is audible although the
    // two before it are silent.
    manager->SFXToggle(true);
    EXPECT_TRUE(manager->SfxSource("click_button")->IsMuted());
    EXPECT_TRUE(manager->SfxSource("collect_item")->IsMuted());

    manager->AddSFX("fail");
    EXPECT_FALSE(manager->SfxSource("fail")->IsMuted()) << "SoundOn is still true";

    // Needed before "fail" is added again: a name that is already kept holds on to its first
    // source, which would still be unmuted.
    manager->ClearAllSFX();
    EXPECT_EQ(manager->SfxCount(), 0u);
    EXPECT_EQ(LiveSources(), 0u);
    player->SettingData.SoundOn = false;
    manager->AddSFX("fail");
    EXPECT_TRUE(manager->SfxSource("fail")->IsMuted());
}

TEST_F(AudioManagerTest, AnUnknownNameLogsOneWarningAndPlaysNothing)
{
    // Starts valid music first, to show that a request for an unknown name still stops and removes
    // what was playing.
    manager->AddAndPlayMusic("gameplay1", true);
    Engine::LogCapture log;
    manager->AddAndPlayMusic("no_such_music", true);
    manager->AddSFX("no_such_sound");
    manager->PlaySFXByName("no_such_sound");
    // This clip is in the catalogue but was never added, and playing by name does not load it.
    // Together with the unknown sound it accounts for the two "not exist" messages.
    manager->PlaySFXByName("click_button");

    EXPECT_EQ(manager->MusicSource(), nullptr);
    EXPECT_EQ(manager->SfxCount(), 0u);
    EXPECT_EQ(LiveSources(), 0u);
    EXPECT_EQ(log.Count("AudioManager: there is no music 'no_such_music'"), 1u);
    EXPECT_EQ(log.Count("AudioManager: there is no sound 'no_such_sound'"), 1u);
    EXPECT_EQ(log.Count("SFX Addressable not exist"), 2u);
    size_t managerWarnings = 0;
    for (const std::string& line : log.Lines(Engine::LogType::Warning)) {
        // Counts only warnings that name the manager: one for the music and one for the sound. The
        // two messages from PlaySFXByName are not among them.
        managerWarnings += line.find("AudioManager") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(managerWarnings, 2u);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << "no failed load is started for an unknown name";
}

// A stored record without its settings, and no record at all, both play with the settings' defaults.
TEST_F(AudioManagerTest, WithoutStoredSettingsTheDefaultsHold)
{
    auto preferences = std::make_shared<Engine::MemoryPreferenceStore>();
    preferences->SetString("LD-UserLocalData", R"({"CoinArchived": 40})");
    Kelvane::Scripts::LocalData::HandleLocalDataServices store(preferences);
    auto stored = store.Load<GameData::UserLocalData>();
    // Shows that the stored text really was read. A record that fell back to its defaults would
    // hold 0 coins and make the rest of the test pointless.
    ASSERT_EQ(stored->CoinArchived, 40);
    // A second Init on the same manager swaps the fixture's record for the stored one.
    manager->Init(stored, nullptr, cache);
    manager->AddAndPlayMusic("gameplay1", true);
    manager->AddSFX("click_button");
    EXPECT_FALSE(manager->MusicSource()->IsMuted());
    EXPECT_FALSE(manager->SfxSource("click_button")->IsMuted());

    // Drops the kept "click_button" so that the next AddSFX builds a new source under the null
    // record instead of returning the old one.
    manager->ClearAllSFX();
    manager->Init(nullptr, nullptr, cache);
    manager->AddAndPlayMusic("gameplay1", true);
    manager->AddSFX("click_button");
    EXPECT_FALSE(manager->MusicSource()->IsMuted());
    EXPECT_FALSE(manager->SfxSource("click_button")->IsMuted());
}

} // namespace
