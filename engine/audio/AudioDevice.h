#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine {

class AudioClip;

// How sound comes out.
enum class AudioMode {
    Closed,    // not opened yet (the first clip or play opens it)
    Device,    // the mixer plays on the device SDL chose (the dummy driver in tests)
    Silent,    // no usable device: the mixer plays on SDL's dummy driver, heard by nobody
    Simulated, // no SDL audio at all: voices are timed on the unscaled game clock
};

const char* ToString(AudioMode mode);

// The process's audio output: one SDL_mixer device opened once, with a fallback
// that keeps the API working when there is no device. Voices are the plays of a
// clip on a mixer channel; AudioSource and Music are built on them. Channel 0 is
// kept for Music. Main thread only.
//
// Opening: SDL's choice of driver first (SDL_AUDIODRIVER is honoured). When that
// fails, one warning "[Audio] No audio device (<reason>); sound is silent" is
// logged and the dummy driver is used; when even that fails, the device simulates
// voices. In every mode IsPlaying is honest: a voice ends when its clip has played
// through (never for a looped voice) or it is stopped.
class AudioDevice {
public:
    using VoiceId = uint64_t;
    static constexpr int ChannelCount = 32;

    struct PlayOptions {
        bool loop = false;
        float volume = 1;
        // Plays on the channel kept for music, replacing what plays there.
        bool musicChannel = false;
    };

    // Opens the device if it is not open yet. Called by the first clip load or play.
    static void Open();
    // Opens in Simulated mode (tests, runs that must not touch SDL audio). Closes
    // an open device first.
    static void OpenSimulated();
    // Stops every voice and closes the mixer; clips stay usable (they are decoded
    // again on their next play) and a later call opens the device again.
    static void Close();
    static AudioMode Mode();
    static bool IsOpen() { return Mode() != AudioMode::Closed; }
    // SDL's name of the driver in use ("dummy" in tests), empty when simulated.
    static std::string DriverName();

    // Starts a voice; returns 0 (and logs a warning naming the clip) when every
    // channel is busy.
    static VoiceId Play(const std::shared_ptr<AudioClip>& clip, const PlayOptions& options);
    // Playing or paused, and not finished or stopped.
    static bool IsActive(VoiceId voice);
    static bool IsPaused(VoiceId voice);
    static void Stop(VoiceId voice);
    static void Pause(VoiceId voice);
    static void Resume(VoiceId voice);
    // 0 to 1, multiplied by the master volume.
    static void SetVolume(VoiceId voice, float volume);
    // Number of voices that are active (tests and diagnostics).
    static int ActiveVoiceCount();

    // Scales every voice, 0 to 1 (1 at start).
    static void SetMasterVolume(float volume);
    static float MasterVolume();

private:
    friend class AudioClip;
    // Decodes `bytes` into `clip` (samples and length) for the open device.
    static void Decode(AudioClip& clip, std::span<const uint8_t> bytes);
    // Frees the clip's samples (the clip is going away).
    static void Forget(AudioClip& clip);
};

} // namespace Engine
