/*
 * Runs the sound service on real clip files and a simulated audio device, so voices and volumes
 * can be read without hardware. The fixture builds an asset folder with clips, catalog and
 * settings, then a container with the sound installer. The playlists become ready only as the
 * frame loop runs, so tests reach a working service through Service(), which steps the loop until
 * then. Sounds go to a group found in the audio root, music goes to the playlist controller, and
 * changes to the local settings record reach both.
 */
#include "framework/core/sound/AudioRoot.h"
#include "framework/core/sound/BaseVantorSFX.h"
#include "framework/core/sound/MasterVantorSoundManager.h"
#include "framework/core/sound/PlaylistController.h"
#include "framework/core/sound/VantorPointerEvent.h"
#include "framework/core/sound/VantorSoundInstaller.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Music.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <cstdlib>
#include <filesystem>

using namespace Kelvane::Scripts::Sound;
using Kelvane::Scripts::LocalData::KelvaneLocalData;

namespace {

// The sound service over an asset folder of its own: two clips of the game's, one sound group and one playlist.
class SoundServiceTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        // The base has to run first, as the copies and Write below go into its folder.
        AssetFolderTest::SetUp();
        Engine::Music::Stop();
        Engine::AudioDevice::OpenSimulated();
        Engine::AudioDevice::SetMasterVolume(1);
        // The clips come from the asset folder named by LANTERNFALL_ASSETS, which the test
        // environment has to provide.
        const std::string shipped = std::getenv("LANTERNFALL_ASSETS");
        FrameworkCoreTests::fs::create_directories(folder / "audio");
        FrameworkCoreTests::fs::copy_file(shipped + "/audio/click_button.wav", folder / "audio/click.wav");
        FrameworkCoreTests::fs::copy_file(shipped + "/audio/victory2.wav", folder / "audio/song.wav");
        // "silent" names a clip the catalog below leaves out, and "empty" lists none: two known
        // names with nothing to play.
        Write("settings/audio.json", R"({"soundGroups": {"button_click": ["click"], "silent": ["nothing"]},
                                         "playlists": {"home": ["song"], "empty": []}})");
        Open(R"("VantorAudio": {"type": "json", "path": "settings/audio.json"},
                "click": {"type": "audio", "path": "audio/click.wav"},
                "song": {"type": "audio", "path": "audio/song.wav"})");
        localData = std::make_shared<KelvaneLocalData>();
        container = Engine::DiContainer::Create();
        container->Bind<Kelvane::Scripts::Assets::IGameAssets>().To<Kelvane::Scripts::Assets::GameAssets>().AsSingle();
        // Bound as an instance, so a setting changed by a test is changed in the very record the
        // service follows.
        container->BindInstance(localData);
        container->Install<VantorSoundInstaller>();
        container->Start();
    }
    void TearDown() override
    {
        // The container ends while the music and the device are still there for its services to
        // let go of.
        container->Dispose();
        container.reset();
        Engine::Music::Stop();
        Engine::AudioDevice::Close();
        Engine::AudioDevice::SetMasterVolume(1);
        AssetFolderTest::TearDown();
    }

    // The service, with its settings subscription running.
    MasterVantorSoundManager& Service()
    {
        auto service = container->Resolve<MasterVantorSoundManager>();
        auto playlists = container->Resolve<PlaylistController>();
        EXPECT_TRUE(RunUntil([&] { return playlists->IsReady(); }));
        // One more frame after the playlists are ready lets the service clear the mutes and take
        // over the stored volumes.
        Step();
        return *service;
    }
    // Dereferences the result directly, so pass only group names that the settings above define.
    SoundGroup& Group(const std::string& name) { return *container->Resolve<AudioRoot>()->FindGroup(name); }
    void Step() { loop.Step(1.0 / 60.0); }

    std::shared_ptr<KelvaneLocalData> localData;
    std::shared_ptr<Engine::DiContainer> container;
};

} // namespace

TEST_F(SoundServiceTest, ASoundGroupPlaysOnceOrChainedAndStopsOnRequest)
{
    MasterVantorSoundManager& sound = Service();
    EXPECT_EQ(container->Resolve<IVantorSoundManager>().get(), &sound);
    EXPECT_EQ(MasterVantorSoundManager::Instance(), &sound);

    sound.PlaySound("button_click");
    // Does not cut off the first play: each takes a voice of its own.
    sound.PlaySound("button_click", true);
    EXPECT_EQ(Group("button_click").ActiveVoiceCount(), 2);
    // The single play ends with its clip; the chained one goes on.
    for (int i = 0; i < 120; ++i) {
        // 120 frames of 1/60 second make 2 seconds, enough for the click clip to end.
        Step();
    }
    EXPECT_EQ(Group("button_click").ActiveVoiceCount(), 1);
    sound.StopAllSound("button_click");
    EXPECT_EQ(Group("button_click").ActiveVoiceCount(), 0);
    // The device count shows that the voices have really stopped, not just left the group.
    EXPECT_EQ(Engine::AudioDevice::ActiveVoiceCount(), 0);

    Engine::LogCapture log;
    sound.PlaySound("no_such_group");
    sound.PlaySound("silent"); // its clip is not in the catalog: the cache logs it, nothing plays
    EXPECT_EQ(log.Count("No sound group named 'no_such_group'"), 1u);
    EXPECT_EQ(Engine::AudioDevice::ActiveVoiceCount(), 0);
}

TEST_F(SoundServiceTest, StartingClearsTheStoredMutesAndFollowsTheVolumeSettings)
{
    auto& settings = localData->IndexSettingRecord;
    settings.MuteSound.SetValue(true);
    settings.MuteMusic.SetValue(true);
    settings.MusicValue.SetValue(0.4f);
    settings.SoundValue.SetValue(0.6f);
    // Resolved without stepping the loop, so the service exists but has not yet touched the
    // settings.
    auto service = container->Resolve<MasterVantorSoundManager>();
    EXPECT_TRUE(settings.MuteSound.Value()) << "nothing changes before the playlists are ready";

    MasterVantorSoundManager& sound = Service();
    EXPECT_FALSE(settings.MuteSound.Value());
    EXPECT_FALSE(settings.MuteMusic.Value());
    EXPECT_FLOAT_EQ(Engine::Music::Volume(), 0.4f);
    EXPECT_FLOAT_EQ(Group("button_click").GroupVolume(), 0.6f);

    // No frame is stepped from here on: the service reacts inside SetValue itself.
    settings.SoundValue.SetValue(0.25f);
    settings.MusicValue.SetValue(0.75f);
    EXPECT_FLOAT_EQ(Group("button_click").GroupVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Engine::Music::Volume(), 0.75f);
    // MasterVolume is a switch, not a level: false sets the device to 0 and mutes the music, true
    // puts back 1 and unmutes.
    settings.MasterVolume.SetValue(false);
    EXPECT_FLOAT_EQ(Engine::AudioDevice::MasterVolume(), 0.0f);
    EXPECT_TRUE(Engine::Music::IsMuted());
    settings.MasterVolume.SetValue(true);
    EXPECT_FLOAT_EQ(Engine::AudioDevice::MasterVolume(), 1.0f);
    EXPECT_FALSE(Engine::Music::IsMuted());

    // The mute checks are for callers; the stored flags stay as they are.
    sound.CheckToMuteSound(true);
    EXPECT_FLOAT_EQ(Group("button_click").GroupVolume(), 0.0f);
    sound.CheckToMuteSound(false);
    // Unmuting gives the full volume of 1, not the stored 0.25.
    EXPECT_FLOAT_EQ(Group("button_click").GroupVolume(), 1.0f);
    sound.CheckToMuteMusic(true);
    EXPECT_TRUE(Engine::Music::IsMuted());
    EXPECT_FALSE(settings.MuteMusic.Value());

    sound.Dispose();
    // A surviving subscription would move the group to 0.5, away from the 1 left by the unmuting
    // above.
    settings.SoundValue.SetValue(0.5f);
    EXPECT_FLOAT_EQ(Group("button_click").GroupVolume(), 1.0f) << "a disposed service follows nothing";
}

TEST_F(SoundServiceTest, APlaylistStartsWithTheShuffleFlagItIsGiven)
{
    MasterVantorSoundManager& sound = Service();
    auto playlists = container->Resolve<PlaylistController>();
    sound.PlayPlayList("home", true);
    EXPECT_TRUE(playlists->IsShuffle());
    EXPECT_EQ(playlists->CurrentPlaylist(), "home");
    EXPECT_TRUE(Engine::Music::IsPlaying());

    Engine::LogCapture log;
    sound.PlayPlayList("empty");
    // The shuffle flag changes even though the play fails, while the current playlist stays. A
    // playlist without clips is reported in the same words as a missing one.
    EXPECT_FALSE(playlists->IsShuffle());
    EXPECT_EQ(log.Count("No playlist named 'empty'"), 1u);
    EXPECT_EQ(playlists->CurrentPlaylist(), "home");
}

TEST_F(SoundServiceTest, SoundComponentsPlayTheirGroupThroughTheService)
{
    Engine::GameObject& object = Engine::GameObject::Create("PlayButton");
    auto& sfx = object.AddComponent<BaseVantorSFX>();
    auto& hover = object.AddComponent<VantorPointerEvent>();
    hover.sfxName = "button_click";

    // No service yet: nothing plays and nothing fails.
    ASSERT_EQ(MasterVantorSoundManager::Instance(), nullptr);
    sfx.sfxName = "button_click";
    sfx.OnPlaySfx();
    EXPECT_EQ(Engine::AudioDevice::ActiveVoiceCount(), 0);

    // Resolving the service sets the static instance, and the components added earlier find it
    // there.
    Service();
    Engine::LogCapture log;
    sfx.sfxName.clear();
    sfx.OnPlaySfx();
    // The error names the object that carries the component, not the component type.
    EXPECT_EQ(log.Lines(Engine::LogType::Error), (std::vector<std::string>{"PlayButton missing sfx"}));
    EXPECT_EQ(Engine::AudioDevice::ActiveVoiceCount(), 0);

    Engine::PointerEventData pointer;
    hover.OnPointerEnter(pointer);
    // sfx has played nothing, so this one voice comes from the pointer entering.
    EXPECT_EQ(Group("button_click").ActiveVoiceCount(), 1);
    Engine::DestroyImmediate(object);
}

TEST(VantorAudioSettingsTest, MalformedSettingsNameTheMember)
{
    // A group takes an array of clip keys; a bare string is not read as a list of one.
    EXPECT_THROW(VantorAudioSettings::Parse(nlohmann::json::parse(R"({"soundGroups": {"a": "click"}})"), "audio.json"),
                 Engine::FormatException);
    try {
        VantorAudioSettings::Parse(nlohmann::json::parse(R"({"playlists": {"home": [1]}})"), "audio.json");
        FAIL();
    } catch (const Engine::FormatException& e) {
        // The message gives the path to the member but not the index of the wrong entry.
        EXPECT_STREQ(e.what(), "audio.json: playlists.home: clip keys are strings");
    }
    // Both members are optional, so an empty object parses to empty settings.
    VantorAudioSettings none = VantorAudioSettings::Parse(nlohmann::json::object(), "audio.json");
    EXPECT_TRUE(none.soundGroups.empty());
    EXPECT_TRUE(none.playlists.empty());
}
