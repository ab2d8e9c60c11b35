/*
 * Writes a 44-byte header and then the samples, passing each integer through helpers that emit the
 * low byte first, the order RIFF needs whatever the host's own.
 */
#include "tools/artgen/Wav.h"

#include <fstream>
#include <stdexcept>

namespace ArtGen {

namespace {

void Put32(std::ofstream& out, std::uint32_t v)
{
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, std::uint16_t v)
{
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(b, 2);
}

} // namespace

void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the 8 bytes of the tag and of itself: 100 samples make 200 data
    // bytes, so 236 here.
    Put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : samples) {
        Put16(out, static_cast<std::uint16_t>(s));
    }
    // Stream errors stick, so a failed open, which turns the writes above into no-ops, is also
    // reported here.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace ArtGen
