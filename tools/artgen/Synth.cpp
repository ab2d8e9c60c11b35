/*
 * Synthesises notes and drum hits and turns the mix into 16-bit samples. Note and Hit compute one
 * sound sample by sample and sum it into the track's shared buffer through Add, so sounds may
 * overlap and come in any order. Render then sets the loudness of the whole mix and leaves the
 * buffer unchanged, which means levels in the buffer are only relative to each other.
 */
#include "tools/artgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// PolyBLEP correction for a naive step at phase 0 (t in [0, 1), dt = frequency / rate).
double Blep(double t, double dt)
{
    // Rounds off an upward step of 2 over one sample on each side, which softens the aliasing of a
    // hard edge. The correction nears +1 just before the step and is -1 at it, so a jump from -1
    // to 1 meets at 0. With dt = 0.01 and t = 0.005 it is -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double dt, double duty)
{
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += Blep(phase, dt);
        // The falling edge lies at phase = duty. Shifting the phase puts that edge at 0, where
        // Blep expects it, and the correction is subtracted because the step goes down.
        double shifted = phase - duty;
        if (shifted < 0.0) {
            shifted += 1.0;
        }
        v -= Blep(shifted, dt);
        // A pulse narrower than half the period has a mean of 2 * duty - 1; removing it keeps the mix centred.
        return (v - (2.0 * duty - 1.0)) * 0.7;
    }
    case Wave::Saw:
        // The saw drops by 2 where the phase wraps, so its correction is subtracted too.
        return (2.0 * phase - 1.0 - Blep(phase, dt)) * 0.7;
    case Wave::Bell:
        // Sine with a few soft partials, like a music box.
        return std::sin(kTwoPi * phase) + 0.35 * std::sin(2.0 * kTwoPi * phase) +
               0.12 * std::sin(3.0 * kTwoPi * phase) + 0.05 * std::sin(5.02 * kTwoPi * phase);
    case Wave::Organ:
        return 0.7 * std::sin(kTwoPi * phase) + 0.25 * std::sin(2.0 * kTwoPi * phase) +
               0.1 * std::sin(4.0 * kTwoPi * phase);
    }
    return 0.0;
}

double EnvelopeAt(const Envelope& env, double t, double duration)
{
    // Level while the note is held: a straight attack to 1, then a squared fall to the sustain
    // level. With sustain 0.4, halfway through the decay gives 0.4 + 0.6 * 0.25 = 0.55. A decay of
    // zero skips that branch, so nothing is divided by it.
    auto held = [&](double at) {
        if (at < env.attack) {
            return env.attack > 0.0 ? at / env.attack : 1.0;
        }
        const double d = at - env.attack;
        if (d < env.decay) {
            // Exponential-looking fall toward the sustain level.
            const double k = d / env.decay;
            return env.sustain + (1.0 - env.sustain) * (1.0 - k) * (1.0 - k);
        }
        return env.sustain;
    };
    if (t < duration) {
        return held(t);
    }
    const double r = t - duration;
    if (r >= env.release || env.release <= 0.0) {
        return 0.0;
    }
    const double k = 1.0 - r / env.release;
    // The release starts from the level reached at the end of the note, not from sustain, so a
    // note that stops during its attack does not jump.
    return held(duration) * k * k;
}

// Deterministic white noise in [-1, 1].
struct Noise {
    // Must start nonzero: these shifts and xors turn zero into zero, and each sample would then be
    // -1.
    std::uint32_t state;
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

} // namespace

Track::Track(double seconds, bool loop)
    : samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0), loop(loop)
{
}

double Track::Midi(int note)
{
    // Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void Track::Add(std::int64_t index, double value)
{
    const auto size = static_cast<std::int64_t>(samples.size());
    if (loop) {
        // In a loop, sound past the end is added at the start, so tails carry across the seam:
        // with 1000 samples, index 1010 becomes 10 and -3 becomes 997. This needs a buffer with at
        // least one sample. Without looping, samples outside are dropped.
        index %= size;
        if (index < 0) {
            index += size;
        }
    } else if (index < 0 || index >= size) {
        return;
    }
    samples[static_cast<std::size_t>(index)] += value;
}

void Track::Note(double start, double duration, double frequency, const Voice& voice, double gain)
{
    const double total = duration + voice.env.release;
    const auto first = static_cast<std::int64_t>(std::lround(start * kRate));
    const auto count = static_cast<std::int64_t>(total * kRate);
    double phase = 0.0;
    double phase2 = 0.0;
    double lowpass = 0.0;
    // Coefficient of a one-pole low-pass filter. A cutoff of zero or less gives 1, which lets the
    // signal through unchanged.
    const double alpha = voice.cutoff > 0.0 ? 1.0 - std::exp(-kTwoPi * voice.cutoff / kRate) : 1.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The slide reaches its full size at the end of the held part and stays there during the
        // release; a slide of 12 is 6 semitones up halfway. The small minimum avoids dividing by a
        // zero duration.
        double semis = voice.slide * std::min(1.0, t / std::max(duration, 1e-6));
        if (voice.vibratoDepth > 0.0 && t > voice.vibratoDelay) {
            const double ramp = std::min(1.0, (t - voice.vibratoDelay) / 0.2);
            semis += voice.vibratoDepth * ramp * std::sin(kTwoPi * voice.vibratoRate * (t - voice.vibratoDelay));
        }
        const double f = frequency * std::pow(2.0, semis / 12.0);
        const double dt = f / kRate;
        double v = Oscillator(voice.wave, phase, dt, voice.duty);
        if (voice.detune != 0.0) {
            // Detune is in cents, 1200 to the octave. The two oscillators are averaged, so the
            // second one does not raise the peak level.
            const double f2 = f * std::pow(2.0, voice.detune / 1200.0);
            v = 0.5 * (v + Oscillator(voice.wave, phase2, f2 / kRate, voice.duty));
            phase2 += f2 / kRate;
            phase2 -= std::floor(phase2);
        }
        // The phase is summed step by step, so slide and vibrato bend the pitch without a jump in
        // the waveform. Wrapping keeps it in [0, 1), the range Oscillator and Blep rely on.
        phase += dt;
        phase -= std::floor(phase);
        lowpass += alpha * (v - lowpass);
        Add(first + i, lowpass * EnvelopeAt(voice.env, t, duration) * gain);
    }
}

void Track::Hit(double start, Drum drum, double gain, std::uint32_t seed)
{
    // The same seed gives the same noise, so a hit can be reproduced exactly.
    Noise noise{0x9E3779B9u ^ (seed * 2654435761u)};
    const auto first = static_cast<std::int64_t>(std::lround(start * kRate));
    // Each length cuts the sound where its decay has made it faint. A hat ends at exp(-0.06 * 70),
    // about 0.015 of its start.
    double length = 0.2;
    switch (drum) {
    case Drum::Kick:
        length = 0.35;
        break;
    case Drum::Snare:
        length = 0.25;
        break;
    case Drum::Hat:
        length = 0.06;
        break;
    case Drum::OpenHat:
        length = 0.3;
        break;
    case Drum::Shaker:
        length = 0.09;
        break;
    case Drum::Rim:
        length = 0.05;
        break;
    case Drum::Shimmer:
        length = 1.2;
        break;
    }
    const auto count = static_cast<std::int64_t>(length * kRate);
    double phase = 0.0;
    double low = 0.0;
    double band = 0.0;
    double prev = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.Next();
        double v = 0.0;
        switch (drum) {
        case Drum::Kick: {
            // The pitch drops quickly from 155 Hz towards 45 Hz; after 25 ms it is near 100 Hz.
            const double f = 45.0 + 110.0 * std::exp(-t * 28.0);
            phase += f / kRate;
            v = std::sin(kTwoPi * phase) * std::exp(-t * 9.0);
            v += 0.15 * n * std::exp(-t * 180.0);
            break;
        }
        case Drum::Snare: {
            phase += 185.0 / kRate;
            // Follows the slow part of the noise, so that n - low below keeps just the bright
            // part.
            low += 0.35 * (n - low);
            v = 0.45 * std::sin(kTwoPi * phase) * std::exp(-t * 30.0) + 0.6 * (n - low) * std::exp(-t * 16.0);
            break;
        }
        case Drum::Hat:
        case Drum::OpenHat:
        case Drum::Shimmer: {
            // High-passed noise.
            const double hp = n - prev;
            prev = n;
            band += 0.5 * (hp - band);
            const double decay = drum == Drum::Hat ? 70.0 : (drum == Drum::OpenHat ? 12.0 : 3.5);
            double env = std::exp(-t * decay);
            if (drum == Drum::Shimmer) {
                // The shimmer swells over its first 50 ms instead of striking at once.
                env *= std::min(1.0, t / 0.05);
            }
            v = band * env * 0.5;
            break;
        }
        case Drum::Shaker: {
            const double hp = n - prev;
            prev = n;
            const double env = std::min(1.0, t / 0.015) * std::exp(-t * 45.0);
            v = hp * env * 0.35;
            break;
        }
        case Drum::Rim: {
            phase += 820.0 / kRate;
            v = (0.6 * std::sin(kTwoPi * phase) + 0.3 * n) * std::exp(-t * 90.0);
            break;
        }
        }
        // A one-millisecond fade-in keeps the first sample of a hit from clicking.
        Add(first + i, v * gain * std::min(1.0, t / 0.001));
    }
}

std::vector<std::int16_t> Track::Render(double peak) const
{
    // Gentle saturation first so a rare coincidence of loud notes rounds off instead of clipping.
    std::vector<double> shaped(samples.size());
    double maxRaw = 0.0;
    for (double s : samples) {
        maxRaw = std::max(maxRaw, std::abs(s));
    }
    // Brings the loudest sample to 1.2 whatever the mix level, so the tanh curve bends each mix
    // alike. The loudest becomes 0.834 and one half as loud 0.537, so quiet parts gain a little.
    // Silence would divide by zero and takes 1.
    const double pre = maxRaw > 0.0 ? 1.2 / maxRaw : 1.0;
    double maxShaped = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        shaped[i] = std::tanh(samples[i] * pre);
        maxShaped = std::max(maxShaped, std::abs(shaped[i]));
    }
    const double scale = maxShaped > 0.0 ? peak / maxShaped : 0.0;
    std::vector<std::int16_t> out(samples.size());
    // A clip that does not loop fades out over its last 10 ms so a cut-off tail never ends in a click.
    const std::size_t fade = loop ? 0 : std::min<std::size_t>(samples.size(), kRate / 100);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double v = shaped[i] * scale;
        const std::size_t left = samples.size() - i;
        // The count left falls to 1 at the last sample, which makes that sample exactly 0. For a
        // loop fade is 0 and this is never true.
        if (left <= fade) {
            v *= static_cast<double>(left - 1) / static_cast<double>(fade);
        }
        // The clamp keeps a peak above 1 from overflowing the 16-bit range.
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return out;
}

} // namespace ArtGen
