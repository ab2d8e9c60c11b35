#pragma once

#include <string>

namespace Kelvane::Scripts::Sound {

// The framework's sound service: plays sound groups and playlists by name.
class IVantorSoundManager {
public:
    virtual ~IVantorSoundManager() = default;

    // Plays the named sound group once (or chained again and again when `isLoop`).
    virtual void PlaySound(const std::string& name, bool isLoop = false) = 0;
    // Stops every playing instance of the named sound group.
    virtual void StopAllSound(const std::string& name) = 0;
    // Starts the named playlist, in a random order when `random`.
    virtual void PlayPlayList(const std::string& playlist, bool random = false) = 0;
};

} // namespace Kelvane::Scripts::Sound
