/*
 * Builds a complete WAV file in memory: a 44-byte header in little-endian order, then a 440 Hz
 * sine at a tenth of full scale.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// A mono 16-bit PCM WAV file holding `seconds` of a quiet tone.
inline std::vector<uint8_t> MakeWav(double seconds, int rate = 22050)
{
    // Cut to whole frames: 0.25 s at 22050 gives 5512, so 11024 data bytes.
    auto frames = static_cast<uint32_t>(seconds * rate);
    uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // Counts the bytes after this field: 36 of header plus the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        double s = 0.1 * std::sin(2 * 3.14159265 * 440 * i / rate);
        // Goes through int16_t because converting a negative double straight to unsigned is
        // undefined.
        put16(static_cast<uint16_t>(static_cast<int16_t>(s * 32767)));
    }
    return out;
}
