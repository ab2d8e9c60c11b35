#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ArtGen {

// Synthesises every sound effect and music loop into `folder` as "<key>.wav" (22050 Hz, mono, 16-bit) and
// returns the keys with their file names, in the order written.
std::vector<std::pair<std::string, std::string>> BuildAudio(const std::string& folder);

} // namespace ArtGen
