/*
 * Turns sound bytes, from memory or a file, into a shared clip. Each load ends in the uint8_t
 * FromBytes, where AudioDevice fills in samples and length; the destructor gives the samples back.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Exceptions.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Engine {

AudioClip::AudioClip(Private, std::string name) : name(std::move(name)) {}

AudioClip::~AudioClip()
{
    // The device keeps raw pointers to clips with decoded samples, so this one must leave that set
    // before its memory goes.
    AudioDevice::Forget(*this);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const uint8_t> bytes)
{
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(name));
    AudioDevice::Decode(*clip, bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::byte> bytes)
{
    return FromBytes(std::move(name),
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw IOException("Audio clip file '" + path + "' could not be read");
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw IOException("Audio clip file '" + path + "' could not be read");
    }
    // "sfx/door.open.ogg" is named "door.open". An empty file gets this far and fails in Decode
    // with FormatException.
    return FromBytes(std::filesystem::path(path).stem().string(), bytes);
}

} // namespace Engine
