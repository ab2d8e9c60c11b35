#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

namespace {

constexpr int MusicChannel = 0;

struct Voice {
    std::shared_ptr<AudioClip> clip; // keeps the samples alive while they play
    int channel = -1;                // -1: a simulated voice
    bool loop = false;
    bool paused = false;
    bool music = false; // on the music channel: a new music voice replaces it
    float volume = 1;
    double started = 0; // simulated voices: unscaled time of the start of play
    double pausedAt = 0;
};

struct DeviceState {
    AudioMode mode = AudioMode::Closed;
    std::string driver;
    // Counts openings, so a clip knows whether its samples belong to this one.
    uint64_t opening = 0;
    bool warnedNoDevice = false;
    bool warnedNoDriver = false;
    AudioDevice::VoiceId nextVoice = 1;
    std::unordered_map<AudioDevice::VoiceId, Voice> voices;
    std::array<AudioDevice::VoiceId, AudioDevice::ChannelCount> owner{};
    float master = 1;
};

// Never destroyed: clips and sources held by other statics may outlive any
// destruction order at exit. The app closes the device at shutdown.
DeviceState& D()
{
    static auto* state = new DeviceState;
    return *state;
}

// The clips whose samples belong to the open mixer, freed when it closes.
std::unordered_set<AudioClip*>& DecodedClips()
{
    static auto* clips = new std::unordered_set<AudioClip*>;
    return *clips;
}

bool UsesMixer(AudioMode mode)
{
    return mode == AudioMode::Device || mode == AudioMode::Silent;
}

int ToMixVolume(float volume)
{
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// ALSA's own error lines (printed to stderr by default: on a machine without a sound card, eight of them
// before SDL gives up on the device) go to the log file instead; the one warning of Open says what happened.
void AlsaErrorToLog(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string entry = std::string("[Audio] ALSA: ") + text;
    if (error != 0) {
        entry += std::string(": ") + snd_strerror(error);
    }
    Log::Diagnostic(entry);
}

// SDL's and the mixer's own log lines, likewise.
void SdlLogToLog(void*, int, SDL_LogPriority, const char* message)
{
    Log::Diagnostic(std::string("[SDL] ") + (message != nullptr ? message : ""));
}

// Keeps the sound libraries off the terminal, once, before SDL audio first starts.
void RouteLibraryDiagnostics()
{
    static bool routed = false;
    if (!routed) {
        routed = true;
        snd_lib_error_set_handler(AlsaErrorToLog);
        SDL_LogSetOutputFunction(SdlLogToLog, nullptr);
    }
}

// Opens SDL audio and the mixer; `driver` null leaves the choice to SDL.
bool TryOpenMixer(const char* driver, std::string& reason)
{
    RouteLibraryDiagnostics();
    if (driver != nullptr) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver != nullptr) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initialised != 0) {
        reason = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(AudioDevice::ChannelCount);
    Mix_ReserveChannels(1);
    const char* name = SDL_GetCurrentAudioDriver();
    D().driver = name != nullptr ? name : "";
    return true;
}

uint32_t ReadLe32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Length of an Ogg Vorbis stream from its headers, without decoding: the sample
// rate of the identification header and the granule position of the last page.
bool OggVorbisLength(std::span<const uint8_t> b, double& length)
{
    constexpr size_t PageHeader = 27;
    if (b.size() < PageHeader + 1 || std::memcmp(b.data(), "OggS", 4) != 0) {
        return false;
    }
    size_t body = PageHeader + b[26];
    if (b.size() < body + 16 || b[body] != 1 || std::memcmp(&b[body + 1], "vorbis", 6) != 0) {
        return false;
    }
    uint32_t rate = ReadLe32(&b[body + 12]);
    if (rate == 0) {
        return false;
    }
    for (size_t at = b.size() - PageHeader; at > 0; --at) {
        if (std::memcmp(&b[at], "OggS", 4) == 0) {
            uint64_t granule = ReadLe32(&b[at + 6]) | (static_cast<uint64_t>(ReadLe32(&b[at + 10])) << 32);
            if (granule == ~uint64_t{0}) {
                return false;
            }
            length = static_cast<double>(granule) / rate;
            return true;
        }
    }
    return false;
}

// Length of a clip read without a mixer (Simulated mode).
bool MeasureWithoutMixer(std::span<const uint8_t> bytes, double& length)
{
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 size = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &size) == nullptr) {
            return false;
        }
        SDL_FreeWAV(buffer);
        int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frameBytes <= 0 || spec.freq <= 0) {
            return false;
        }
        length = static_cast<double>(size / frameBytes) / spec.freq;
        return true;
    }
    return OggVorbisLength(bytes, length);
}

// Seconds a simulated voice has played.
double Elapsed(const Voice& v)
{
    double now = v.paused ? v.pausedAt : Time::UnscaledTime();
    return now - v.started;
}

bool StillActive(const Voice& v, AudioDevice::VoiceId id)
{
    if (v.channel >= 0) {
        return D().owner[v.channel] == id && Mix_Playing(v.channel) != 0;
    }
    return v.loop || v.paused || Elapsed(v) < v.clip->Length();
}

void Sweep()
{
    DeviceState& d = D();
    std::erase_if(d.voices, [](const auto& entry) { return !StillActive(entry.second, entry.first); });
}

Voice* Find(AudioDevice::VoiceId id)
{
    DeviceState& d = D();
    auto it = d.voices.find(id);
    if (it == d.voices.end()) {
        return nullptr;
    }
    if (!StillActive(it->second, id)) {
        d.voices.erase(it);
        return nullptr;
    }
    return &it->second;
}

int FreeChannel()
{
    for (int ch = 1; ch < AudioDevice::ChannelCount; ++ch) {
        if (Mix_Playing(ch) == 0) {
            return ch;
        }
    }
    return -1;
}

} // namespace

const char* ToString(AudioMode mode)
{
    switch (mode) {
    case AudioMode::Closed:
        return "Closed";
    case AudioMode::Device:
        return "Device";
    case AudioMode::Silent:
        return "Silent";
    case AudioMode::Simulated:
        return "Simulated";
    }
    return "?";
}

void AudioDevice::Open()
{
    DeviceState& d = D();
    if (d.mode != AudioMode::Closed) {
        return;
    }
    ++d.opening;
    std::string reason;
    if (TryOpenMixer(nullptr, reason)) {
        d.mode = AudioMode::Device;
        return;
    }
    if (!d.warnedNoDevice) {
        d.warnedNoDevice = true;
        Log::Warning("[Audio] No audio device (" + reason + "); sound is silent");
    }
    if (TryOpenMixer("dummy", reason)) {
        d.mode = AudioMode::Silent;
        return;
    }
    if (!d.warnedNoDriver) {
        d.warnedNoDriver = true;
        Log::Warning("[Audio] The silent audio driver failed too (" + reason + "); sounds are only timed");
    }
    d.mode = AudioMode::Simulated;
    d.driver.clear();
}

void AudioDevice::OpenSimulated()
{
    Close();
    DeviceState& d = D();
    ++d.opening;
    d.mode = AudioMode::Simulated;
    d.driver.clear();
}

void AudioDevice::Close()
{
    DeviceState& d = D();
    if (d.mode == AudioMode::Closed) {
        return;
    }
    d.voices.clear();
    d.owner.fill(0);
    if (UsesMixer(d.mode)) {
        Mix_HaltChannel(-1);
        for (AudioClip* clip : DecodedClips()) {
            Mix_FreeChunk(clip->chunk);
            clip->chunk = nullptr;
        }
        DecodedClips().clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    d.mode = AudioMode::Closed;
    d.driver.clear();
}

AudioMode AudioDevice::Mode()
{
    return D().mode;
}

std::string AudioDevice::DriverName()
{
    return D().driver;
}

AudioDevice::VoiceId AudioDevice::Play(const std::shared_ptr<AudioClip>& clip, const PlayOptions& options)
{
    if (!clip) {
        throw ArgumentNullException("clip");
    }
    Open();
    DeviceState& d = D();
    Sweep();

    if (options.musicChannel) {
        std::vector<VoiceId> music;
        for (const auto& [id, v] : d.voices) {
            if (v.music) {
                music.push_back(id);
            }
        }
        for (VoiceId id : music) {
            Stop(id);
        }
    }

    Voice voice;
    voice.clip = clip;
    voice.loop = options.loop;
    voice.music = options.musicChannel;
    voice.volume = options.volume;
    VoiceId id = d.nextVoice++;

    bool audible = UsesMixer(d.mode) && clip->chunk != nullptr && clip->chunkDevice == d.opening;
    if (audible) {
        int channel = MusicChannel;
        if (!options.musicChannel) {
            channel = FreeChannel();
            if (channel < 0) {
                Log::Warning("[Audio] Every channel is busy; '" + clip->Name() + "' is not played");
                return 0;
            }
        }
        Mix_Volume(channel, ToMixVolume(options.volume * d.master));
        if (Mix_PlayChannel(channel, clip->chunk, options.loop ? -1 : 0) < 0) {
            Log::Warning("[Audio] '" + clip->Name() + "' could not be played: " + Mix_GetError());
            return 0;
        }
        voice.channel = channel;
        d.owner[channel] = id;
    } else {
        voice.started = Time::UnscaledTime();
    }
    d.voices.emplace(id, std::move(voice));
    return id;
}

bool AudioDevice::IsActive(VoiceId voice)
{
    return Find(voice) != nullptr;
}

bool AudioDevice::IsPaused(VoiceId voice)
{
    Voice* v = Find(voice);
    return v != nullptr && v->paused;
}

void AudioDevice::Stop(VoiceId voice)
{
    DeviceState& d = D();
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) {
        return;
    }
    int channel = it->second.channel;
    if (channel >= 0 && d.owner[channel] == voice) {
        Mix_HaltChannel(channel);
        d.owner[channel] = 0;
    }
    d.voices.erase(it);
}

void AudioDevice::Pause(VoiceId voice)
{
    Voice* v = Find(voice);
    if (v == nullptr || v->paused) {
        return;
    }
    v->paused = true;
    if (v->channel >= 0) {
        Mix_Pause(v->channel);
    } else {
        v->pausedAt = Time::UnscaledTime();
    }
}

void AudioDevice::Resume(VoiceId voice)
{
    Voice* v = Find(voice);
    if (v == nullptr || !v->paused) {
        return;
    }
    v->paused = false;
    if (v->channel >= 0) {
        Mix_Resume(v->channel);
    } else {
        v->started += Time::UnscaledTime() - v->pausedAt;
    }
}

void AudioDevice::SetVolume(VoiceId voice, float volume)
{
    Voice* v = Find(voice);
    if (v == nullptr) {
        return;
    }
    v->volume = volume;
    if (v->channel >= 0) {
        Mix_Volume(v->channel, ToMixVolume(volume * D().master));
    }
}

int AudioDevice::ActiveVoiceCount()
{
    Sweep();
    return static_cast<int>(D().voices.size());
}

void AudioDevice::SetMasterVolume(float volume)
{
    DeviceState& d = D();
    d.master = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Sweep();
    for (auto& [id, v] : d.voices) {
        if (v.channel >= 0) {
            Mix_Volume(v.channel, ToMixVolume(v.volume * d.master));
        }
    }
}

float AudioDevice::MasterVolume()
{
    return D().master;
}

void AudioDevice::Decode(AudioClip& clip, std::span<const uint8_t> bytes)
{
    Open();
    DeviceState& d = D();
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        throw FormatException("Audio clip '" + clip.name + "' has no sound data");
    }
    if (UsesMixer(d.mode)) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The stream is closed here: the mixer does not close it on every failure.
        Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw != nullptr) {
            SDL_RWclose(rw);
        }
        if (chunk == nullptr) {
            throw FormatException("Audio clip '" + clip.name + "' could not be decoded: " + Mix_GetError());
        }
        // The mixer keeps the buffer it converted the sound in, several times the converted sound's size (four
        // times for a 22 kHz mono clip played at 44 kHz stereo); the clip keeps only what it plays.
        if (chunk->allocated != 0 && chunk->alen > 0) {
            if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) {
                chunk->abuf = static_cast<Uint8*>(fitted);
            }
        }
        int frequency = 0;
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        clip.length = frameBytes > 0 && frequency > 0 ? static_cast<double>(chunk->alen / frameBytes) / frequency : 0;
        clip.chunk = chunk;
        clip.chunkDevice = d.opening;
        DecodedClips().insert(&clip);
        return;
    }
    if (!MeasureWithoutMixer(bytes, clip.length)) {
        throw FormatException("Audio clip '" + clip.name + "' could not be decoded: not a WAV or Ogg Vorbis sound");
    }
}

void AudioDevice::Forget(AudioClip& clip)
{
    if (clip.chunk == nullptr) {
        return;
    }
    // A voice holds its clip, so no voice plays these samples any more; freeing
    // also halts any channel that still points at them.
    Mix_FreeChunk(clip.chunk);
    clip.chunk = nullptr;
    DecodedClips().erase(&clip);
}

} // namespace Engine
