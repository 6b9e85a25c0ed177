// Keeps each voice's state and advances its position with real time, exactly as a device would
// play it, so that headless runs and tests see the same playing/stopped transitions.
#include <algorithm>
#include <cmath>

#include "Backends.h"

namespace engine::audio_backends {
namespace {

// A voice handle is an index into mVoices, and used marks which slots are taken. Operations on an
// unknown or destroyed handle do nothing, and queries on one answer false or 0.
class NullBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }

    int CreateVoice() override {
        // The lowest free slot is reused before the list grows, so a destroyed voice's handle may
        // later name a new voice.
        for (size_t i = 0; i < mVoices.size(); ++i)
            if (!mVoices[i].used) {
                mVoices[i] = Voice{};
                mVoices[i].used = true;
                return static_cast<int>(i);
            }
        mVoices.push_back(Voice{});
        mVoices.back().used = true;
        return static_cast<int>(mVoices.size() - 1);
    }
    void DestroyVoice(int voice) override {
        // The default Voice has used set to false, so this frees the slot and drops its clip in
        // one assignment.
        if (Voice* v = Find(voice)) *v = Voice{};
    }

    void Play(int voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override {
        Voice* v = Find(voice);
        if (!v) return;
        v->loop = loop;
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        v->paused = false;
        v->position = 0.0;
        // The length is read before the clip is moved from below. A null or zero-length clip
        // leaves the voice stopped at position 0, with its new volume and loop setting kept.
        v->length = clip ? clip->length() : 0.0f;
        v->playing = v->length > 0.0;
        v->clip = v->playing ? std::move(clip) : nullptr;
    }
    void Pause(int voice) override {
        Voice* v = Find(voice);
        if (!v || !v->playing) return;
        v->playing = false;
        v->paused = true;
    }
    void Resume(int voice) override {
        Voice* v = Find(voice);
        if (!v || !v->paused) return;
        v->paused = false;
        v->playing = true;
    }
    void Stop(int voice) override {
        if (Voice* v = Find(voice)) Halt(*v);
    }
    void SetVolume(int voice, float volume) override {
        if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
    }

    bool IsPlaying(int voice) const override {
        const Voice* v = Find(voice);
        return v && v->playing;
    }
    bool IsPaused(int voice) const override {
        const Voice* v = Find(voice);
        return v && v->paused;
    }
    float Position(int voice) const override {
        const Voice* v = Find(voice);
        return v ? static_cast<float>(v->position) : 0.0f;
    }
    float Volume(int voice) const override {
        const Voice* v = Find(voice);
        return v ? v->volume : 0.0f;
    }

    void Update(float realDelta) override {
        // Written as a negated test so that a NaN delta is refused along with zero and negative
        // ones.
        if (!(realDelta > 0.0f)) return;
        for (Voice& v : mVoices) {
            if (!v.playing) continue;
            v.position += realDelta;
            if (v.position < v.length) continue;
            // A loop carries the overshoot on: with length 2.0, a position of 2.4 becomes 0.4, and
            // a long step may skip several rounds. The length is above zero here because Play
            // starts nothing shorter.
            if (v.loop)
                v.position = std::fmod(v.position, v.length);
            else
                Halt(v);
        }
    }

private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        // Kept in double so that adding many small frame deltas loses little precision.
        double length = 0.0;
        double position = 0.0;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };

    // Releases the clip and rewinds, but keeps the slot taken and its volume as set, so the voice
    // can be played again.
    static void Halt(Voice& v) {
        v.playing = v.paused = false;
        v.position = 0.0;
        v.clip.reset();
    }
    // The pointer is good only until mVoices grows, so callers use it within one call and never
    // store it.
    Voice* Find(int voice) {
        return voice >= 0 && voice < static_cast<int>(mVoices.size()) && mVoices[voice].used
                   ? &mVoices[voice]
                   : nullptr;
    }
    const Voice* Find(int voice) const { return const_cast<NullBackend*>(this)->Find(voice); }

    std::vector<Voice> mVoices;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNull() {
    return std::make_unique<NullBackend>();
}

}  // namespace engine::audio_backends
