#pragma once

// Small signal-processing toolkit shared by the instruments, effects and music of the synthesiser.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace edo::synth::dsp {

inline constexpr float kRate = 22050.0f;
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;

inline std::int64_t samplesFor(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kRate)));
}
inline float timeOf(std::int64_t sample) {
    return static_cast<float>(sample) / kRate;
}
inline float midiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}
inline float centsToRatio(float cents) {
    return std::exp2(cents / 1200.0f);
}
inline float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// Raised-cosine step: 0 for t <= 0, 1 for t >= width, smooth in between.
inline float rise(float t, float width) {
    if (t <= 0.0f) return 0.0f;
    if (t >= width) return 1.0f;
    return 0.5f - 0.5f * std::cos(kPi * t / width);
}

// Smooth bump starting at 0, peaking at exactly 1 when t == peak and decaying after it.
// A larger sharpness gives a narrower bump.
inline float swell(float t, float peak, float sharpness = 2.0f) {
    if (t <= 0.0f) return 0.0f;
    const float x = t / peak;
    return std::pow(x, sharpness) * std::exp(sharpness * (1.0f - x));
}

// PCG32: a tiny deterministic generator, so every run renders the same bytes.
class Rng {
public:
    explicit Rng(std::uint64_t seed) {
        next();
        state_ += seed;
        next();
    }
    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float bipolar() { return 2.0f * uniform() - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state_ = 0;
};

class OnePoleLowpass {
public:
    explicit OnePoleLowpass(float hz = 1000.0f) { setCutoff(hz); }
    void setCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 0.0f;
    float y_ = 0.0f;
};

class OnePoleHighpass {
public:
    explicit OnePoleHighpass(float hz = 100.0f) : lp_(hz) {}
    void setCutoff(float hz) { lp_.setCutoff(hz); }
    float process(float x) { return x - lp_.process(x); }

private:
    OnePoleLowpass lp_;
};

// Removes any constant offset (corner near 10 Hz).
class DcBlocker {
public:
    float process(float x) {
        y_ = x - x1_ + 0.997f * y_;
        x1_ = x;
        return y_;
    }

private:
    float x1_ = 0.0f;
    float y_ = 0.0f;
};

// Trapezoidal state-variable filter: stable while its cutoff moves every sample.
class Svf {
public:
    struct Out {
        float low;
        float band;
        float high;
    };
    void set(float hz, float q) {
        const float limited = std::fmin(std::fmax(hz, 10.0f), 0.45f * kRate);
        g_ = std::tan(kPi * limited / kRate);
        k_ = 1.0f / q;
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    Out process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    float g_ = 0.0f, k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// A mono sample buffer that voices are mixed into. A looping track wraps writes past its end
// back to the start, so a note's tail that crosses the loop point rings on at the beginning.
class Track {
public:
    Track(std::int64_t length, bool loops)
        : samples_(static_cast<std::size_t>(length), 0.0f), loops_(loops) {}

    void add(std::int64_t index, float value) {
        const auto n = static_cast<std::int64_t>(samples_.size());
        if (loops_) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        samples_[static_cast<std::size_t>(index)] += value;
    }
    std::int64_t size() const { return static_cast<std::int64_t>(samples_.size()); }
    bool loops() const { return loops_; }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float> release() { return std::move(samples_); }

private:
    std::vector<float> samples_;
    bool loops_;
};

// One exponentially decaying sine partial: amplitude amp, time constant tau seconds.
struct Mode {
    float freq;
    float amp;
    float tau;
};

// Adds a struck resonator made of decaying partials, every frequency scaled by pitch. The partials
// swell in over `attack` seconds so even a hard strike starts without a click.
void addModes(Track& track, std::int64_t start, std::span<const Mode> modes, float gain,
              float pitch = 1.0f, float attack = 0.0007f);

enum class NoiseBand { Low, Band, High };

// Adds white noise through a state-variable filter whose cutoff and level follow functions of time.
// A non-zero `softenHz` rolls the result off further above that frequency (two gentle poles),
// for swishes that should stay soft.
template <class FreqFn, class AmpFn>
void addFilteredNoise(Track& track, std::int64_t start, float seconds, NoiseBand band, float q,
                      FreqFn freqAt, AmpFn ampAt, Rng& rng, float softenHz = 0.0f) {
    Svf filter;
    OnePoleLowpass soften1(softenHz > 0.0f ? softenHz : 1.0f);
    OnePoleLowpass soften2(softenHz > 0.0f ? softenHz : 1.0f);
    const std::int64_t n = samplesFor(seconds);
    for (std::int64_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        filter.set(freqAt(t), q);
        const Svf::Out o = filter.process(rng.bipolar());
        float v = band == NoiseBand::Low ? o.low : band == NoiseBand::Band ? o.band : o.high;
        if (softenHz > 0.0f) v = soften2.process(soften1.process(v));
        track.add(start + i, v * ampAt(t));
    }
}

// Adds a tone whose frequency and level follow functions of time, with optional 2nd and 3rd
// harmonics for body.
template <class FreqFn, class AmpFn>
void addTone(Track& track, std::int64_t start, float seconds, FreqFn freqAt, AmpFn ampAt,
             float second = 0.0f, float third = 0.0f) {
    double phase = 0.0;
    const std::int64_t n = samplesFor(seconds);
    for (std::int64_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const auto s = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        const auto c = static_cast<float>(std::cos(2.0 * std::numbers::pi * phase));
        const float s2 = 2.0f * s * c;
        const float s3 = s * (3.0f - 4.0f * s * s);
        track.add(start + i, (s + second * s2 + third * s3) * ampAt(t));
        phase += static_cast<double>(freqAt(t)) / static_cast<double>(kRate);
        phase -= std::floor(phase);
    }
}

// Compact mono room in the Schroeder/Moorer manner: damped combs in parallel, allpasses in series.
// process() returns the reverberant part only.
class Reverb {
public:
    Reverb(float feedback, float damping);
    float process(float x);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t pos = 0;
    };
    std::array<Comb, 8> combs_;
    std::array<Allpass, 4> allpasses_;
    float feedback_;
    float damping_;
};

// Readies a one-shot effect for playback: removes DC, trims trailing silence, gives it a short
// fade-in and a smooth fade to exact silence at the end.
void finishEffect(std::vector<float>& samples);

}  // namespace edo::synth::dsp
