#pragma once

#include <cstdint>
#include <vector>

namespace ArtGen {

enum class Wave { Sine, Triangle, Square, Saw, Bell, Organ };

struct Envelope {
    double attack = 0.005; // seconds to full level
    double decay = 0.1;    // seconds from full level to the sustain level
    double sustain = 0.7;  // level held until the note's end
    double release = 0.1;  // seconds to silence after the note's end
};

struct Voice {
    Wave wave = Wave::Sine;
    Envelope env;
    double duty = 0.5;         // square waves
    double cutoff = 0.0;       // one-pole low-pass in Hz, 0 = off
    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.0;  // Hz
    double vibratoDelay = 0.1; // seconds before the vibrato starts
    double slide = 0.0;        // semitones of pitch change over the note
    double detune = 0.0;       // cents; a second oscillator at +detune is mixed in when non-zero
};

enum class Drum { Kick, Snare, Hat, OpenHat, Shaker, Rim, Shimmer };

// A mono mix at 22050 Hz. In a looping track everything that rings past the end wraps to the start, so the
// clip repeats without a seam.
class Track {
public:
    static constexpr int kRate = 22050;

    Track(double seconds, bool loop);

    void Note(double start, double duration, double frequency, const Voice& voice, double gain);
    void Hit(double start, Drum drum, double gain, std::uint32_t seed = 1);
    // Scales the mix so its peak is `peak` after a gentle saturation, and returns 16-bit samples.
    std::vector<std::int16_t> Render(double peak) const;

    static double Midi(int note);

private:
    void Add(std::int64_t index, double value);

    std::vector<double> samples;
    bool loop;
};

} // namespace ArtGen
