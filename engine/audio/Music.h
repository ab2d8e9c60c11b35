#pragma once

#include <memory>
#include <vector>

namespace Engine {

class AudioClip;

// The background music: one clip at a time on the device's music channel, with its
// own volume and mute, and an optional playlist that moves to the next clip when
// one ends. Main thread only.
class Music {
public:
    // Plays `clip` from its start, replacing the music that plays (and a playlist).
    static void Play(std::shared_ptr<AudioClip> clip, bool loop = true);
    // Plays the clips one after the other, from the first again after the last;
    // with `shuffle` each round plays them in a new random order. The next clip
    // starts in the first frame (FramePhase::Update) after the current one ended.
    static void PlayPlaylist(std::vector<std::shared_ptr<AudioClip>> clips, bool shuffle = false);
    // Ends the music and the playlist.
    static void Stop();
    static void Pause();
    static void Resume();

    // Playing (heard or muted), not paused, not ended.
    static bool IsPlaying();
    static bool IsPaused();
    static std::shared_ptr<AudioClip> Clip();

    // 0 to 1; applies at once.
    static void SetVolume(float volume);
    static float Volume();
    // A muted music keeps playing, unheard.
    static void SetMute(bool mute);
    static bool IsMuted();
};

} // namespace Engine
