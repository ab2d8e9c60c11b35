#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ArtGen {

// Writes mono 16-bit PCM at `rate` Hz as a RIFF/WAVE file; throws std::runtime_error on a write failure.
void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate);

} // namespace ArtGen
