// SDL_mixer output: one mixer channel per voice, each clip converted to the device's format once.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Backends.h"
#include "engine/core/Log.h"

namespace engine::audio_backends {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: SDL audio init failed: {}", SDL_GetError());
        return false;
    }
    // No format changes allowed: SDL converts for the hardware, and the mixer's own format is
    // known without asking, so clips are converted to it directly.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        Log::Warning("audio: cannot open the audio device ({}): {}",
                     SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "no driver",
                     Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

class MixerBackend final : public AudioBackend {
public:
    MixerBackend() {
        mCounterHz = static_cast<double>(SDL_GetPerformanceFrequency());
        Log::Info("audio: {} at {} Hz, {} channels", SDL_GetCurrentAudioDriver(), kFrequency,
                  kChannels);
    }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, converted] : mChunks)
            if (converted.chunk) Mix_FreeChunk(converted.chunk);
        mChunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "mixer"; }

    int CreateVoice() override {
        int voice = 0;
        while (voice < static_cast<int>(mVoices.size()) && mVoices[voice].used)
            ++voice;
        if (voice == static_cast<int>(mVoices.size())) mVoices.emplace_back();
        mVoices[voice] = Voice{};
        mVoices[voice].used = true;
        // Growing halts nothing; only shrinking would, and channels are never given back.
        const int allocated = Mix_AllocateChannels(-1);
        if (voice >= allocated) Mix_AllocateChannels(std::max(voice + 1, allocated * 2));
        Mix_HaltChannel(voice);
        Mix_Volume(voice, MIX_MAX_VOLUME);
        return voice;
    }
    void DestroyVoice(int voice) override {
        if (!Find(voice)) return;
        Mix_HaltChannel(voice);
        mVoices[voice] = Voice{};
    }

    void Play(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override {
        Voice* v = Find(voice);
        if (!v) return;
        Mix_HaltChannel(voice);
        v->loop = loop;
        v->paused = false;
        v->clip = nullptr;
        SetVolume(voice, volume);
        Mix_Chunk* chunk = clip && clip->frames() > 0 ? ChunkFor(clip) : nullptr;
        if (!chunk) return;
        if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
            Log::Warning("audio: cannot play '{}': {}", clip->name, Mix_GetError());
            return;
        }
        v->clip = std::move(clip);
        v->started = SDL_GetPerformanceCounter();
        v->pausedTotal = 0;
    }
    void Pause(int voice) override {
        Voice* v = Find(voice);
        if (!v || v->paused || !Mix_Playing(voice)) return;
        Mix_Pause(voice);
        v->paused = true;
        v->pausedAt = SDL_GetPerformanceCounter();
    }
    void Resume(int voice) override {
        Voice* v = Find(voice);
        if (!v || !v->paused) return;
        Mix_Resume(voice);
        v->paused = false;
        v->pausedTotal += SDL_GetPerformanceCounter() - v->pausedAt;
    }
    void Stop(int voice) override {
        Voice* v = Find(voice);
        if (!v) return;
        Mix_HaltChannel(voice);
        v->paused = false;
        v->clip = nullptr;
    }
    void SetVolume(int voice, float volume) override {
        Voice* v = Find(voice);
        if (!v) return;
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        Mix_Volume(voice, static_cast<int>(std::lround(v->volume * MIX_MAX_VOLUME)));
    }

    bool IsPlaying(int voice) const override {
        const Voice* v = Find(voice);
        return v && !v->paused && Mix_Playing(voice) != 0;
    }
    bool IsPaused(int voice) const override {
        const Voice* v = Find(voice);
        return v && v->paused && Mix_Playing(voice) != 0;
    }
    // From the wall clock since the start, less the time spent paused; the device's buffer makes
    // what is heard lag this by up to a buffer's length.
    float Position(int voice) const override {
        const Voice* v = Find(voice);
        if (!v || !v->clip || !Mix_Playing(voice)) return 0.0f;
        const Uint64 now = v->paused ? v->pausedAt : SDL_GetPerformanceCounter();
        const double played = static_cast<double>(now - v->started - v->pausedTotal) / mCounterHz;
        const double length = v->clip->length();
        return static_cast<float>(v->loop ? std::fmod(played, length) : std::min(played, length));
    }
    float Volume(int voice) const override {
        const Voice* v = Find(voice);
        return v ? v->volume : 0.0f;
    }

    // The device thread does the mixing.
    void Update(float) override {}

private:
    struct Voice {
        bool used = false;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        std::shared_ptr<const AudioClip> clip;  // while playing, for the position
        Uint64 started = 0;
        Uint64 pausedAt = 0;
        Uint64 pausedTotal = 0;
    };
    struct Converted {
        // Holding the clip keeps its address from being reused by another clip while cached.
        std::shared_ptr<const AudioClip> clip;
        std::vector<Uint8> pcm;  // Mix_QuickLoad_RAW borrows this buffer, it does not copy it
        Mix_Chunk* chunk = nullptr;
    };

    Voice* Find(int voice) {
        return voice >= 0 && voice < static_cast<int>(mVoices.size()) && mVoices[voice].used
                   ? &mVoices[voice]
                   : nullptr;
    }
    const Voice* Find(int voice) const { return const_cast<MixerBackend*>(this)->Find(voice); }

    // Null (logged once per clip) when the conversion fails.
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        auto [it, added] = mChunks.try_emplace(clip.get());
        Converted& c = it->second;
        if (!added) return c.chunk;
        c.clip = clip;
        if (!Convert(*clip, c.pcm) || c.pcm.empty()) {
            Log::Warning("audio: cannot convert '{}' to the device format: {}", clip->name,
                         SDL_GetError());
            return nullptr;
        }
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
        if (!c.chunk) Log::Warning("audio: cannot load '{}': {}", clip->name, Mix_GetError());
        return c.chunk;
    }

    static bool Convert(const AudioClip& clip, std::vector<Uint8>& out) {
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                               AUDIO_S16SYS, kChannels, kFrequency);
        if (!stream) return false;
        const int bytes = static_cast<int>(clip.samples.size() * sizeof(int16_t));
        bool ok = SDL_AudioStreamPut(stream, clip.samples.data(), bytes) == 0 &&
                  SDL_AudioStreamFlush(stream) == 0;
        if (ok) {
            out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
            const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
            ok = got >= 0;
            out.resize(ok ? static_cast<size_t>(got) : 0);
        }
        SDL_FreeAudioStream(stream);
        return ok;
    }

    double mCounterHz = 1.0;
    std::vector<Voice> mVoices;
    std::unordered_map<const AudioClip*, Converted> mChunks;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixer() {
    if (OpenDevice()) return std::make_unique<MixerBackend>();
    // Machines without sound (servers, CI) still get the mixer's state through the dummy driver.
    // Overriding, because a failing driver named in SDL_AUDIODRIVER outranks a plain hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = OpenDevice();
    // Only this attempt is forced onto the dummy driver; a later Init tries the real device again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) {
        Log::Warning("audio: no audio device, playing to SDL's dummy driver");
        return std::make_unique<MixerBackend>();
    }
    Log::Error("audio: no audio device, not even SDL's dummy driver; sound is off");
    return nullptr;
}

}  // namespace engine::audio_backends
