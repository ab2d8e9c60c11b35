#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace Engine {

// A sound decoded into memory (WAV or Ogg Vorbis), shared by the asset cache and
// the sources that play it: a voice keeps its clip alive until it ends. Loading
// opens the audio device if needed. Main thread only.
class AudioClip {
public:
    // Decodes `bytes`; `name` is the clip's name (the asset key, usually). Throws
    // FormatException naming the clip when the bytes are not a sound it can read.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const std::byte> bytes);
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const uint8_t> bytes);
    // Reads a file; the name is the file name without folder and extension. Throws
    // IOException naming the path when it cannot be read.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }
    // Seconds of one pass.
    double Length() const { return length; }

private:
    friend class AudioDevice;
    struct Private {};

public:
    AudioClip(Private, std::string name);

private:
    std::string name;
    double length = 0;
    // The decoded samples in the mixer's format; null when the clip was loaded
    // without a mixer or the mixer was closed since (it then plays as a timed,
    // silent voice).
    Mix_Chunk* chunk = nullptr;
    uint64_t chunkDevice = 0; // which opening of the device decoded `chunk`
};

} // namespace Engine
