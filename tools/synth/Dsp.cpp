/*
 * Renders struck resonators into a Track, adds room sound one sample at a time, and finishes
 * one-shot effects in place. Reverb carries its delay lines from call to call, so samples must be
 * fed in playing order; the other two functions keep nothing between calls.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>

namespace edo::synth::dsp {

void addModes(Track& track, std::int64_t start, std::span<const Mode> modes, float gain,
              float pitch, float attack) {
    const std::int64_t ramp = samplesFor(attack);
    for (const Mode& m : modes) {
        const double freq = static_cast<double>(m.freq) * static_cast<double>(pitch);
        // Skips partials from about 10.36 kHz up, just under half the sample rate, beyond which
        // they would fold back as false lower tones.
        if (freq >= 0.47 * static_cast<double>(kRate) || m.amp == 0.0f) continue;
        const double w = 2.0 * std::numbers::pi * freq / static_cast<double>(kRate);
        // Decay per sample, chosen so that the level falls to 1/e after tau seconds.
        const double r = std::exp(-1.0 / (static_cast<double>(m.tau) * kRate));
        const double cw = std::cos(w) * r;
        const double sw = std::sin(w) * r;
        // Rotating phasor: its imaginary part is sin(w n) r^n. Stop 80 dB down.
        const std::int64_t n = samplesFor(static_cast<double>(m.tau) * 9.2);
        // Starting at angle 0 makes the first sample 0. Doubles keep rounding errors small over
        // the many repeated multiplications.
        double re = 1.0;
        double im = 0.0;
        const double amp = static_cast<double>(m.amp * gain);
        for (std::int64_t i = 0; i < n; ++i) {
            const float env =
                i < ramp ? rise(static_cast<float>(i), static_cast<float>(ramp)) : 1.0f;
            track.add(start + i, static_cast<float>(im * amp) * env);
            const double nre = re * cw - im * sw;
            im = re * sw + im * cw;
            re = nre;
        }
    }
}

Reverb::Reverb(float feedback, float damping) : feedback_(feedback), damping_(damping) {
    static constexpr std::array<std::size_t, 8> kCombLengths = {557, 593, 641, 677,
                                                                709, 743, 781, 811};
    static constexpr std::array<std::size_t, 4> kAllpassLengths = {277, 221, 169, 113};
    for (std::size_t i = 0; i < combs_.size(); ++i) {
        combs_[i].buffer.assign(kCombLengths[i], 0.0f);
    }
    for (std::size_t i = 0; i < allpasses_.size(); ++i) {
        allpasses_[i].buffer.assign(kAllpassLengths[i], 0.0f);
    }
}

float Reverb::process(float x) {
    const float in = x * 0.05f;
    float out = 0.0f;
    for (Comb& c : combs_) {
        const float y = c.buffer[c.pos];
        // A lowpass inside the loop: more damping makes the highs die sooner. Its gain for steady
        // input is 1, so feedback_ must stay below 1 for the tail to fade.
        c.store = y * (1.0f - damping_) + c.store * damping_;
        c.buffer[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.buffer.size()) c.pos = 0;
        out += y;
    }
    for (Allpass& a : allpasses_) {
        const float delayed = a.buffer[a.pos];
        // Stores the stage's input, so it must run before out is replaced below.
        a.buffer[a.pos] = out + delayed * 0.5f;
        if (++a.pos == a.buffer.size()) a.pos = 0;
        out = delayed - out;
    }
    return out;
}

void finishEffect(std::vector<float>& samples) {
    if (samples.empty()) return;
    DcBlocker dc;
    float peak = 0.0f;
    // The offset goes first; otherwise it would raise the peak and could hold a silent tail above
    // the trim threshold.
    for (float& x : samples) {
        x = dc.process(x);
        peak = std::max(peak, std::fabs(x));
    }
    if (peak <= 0.0f) return;

    // Drop whatever lies below -80 dB of the peak at the end, but never shorter than 0.1 s.
    const float floor = peak * 1e-4f;
    const auto minimum = static_cast<std::size_t>(samplesFor(0.1));
    std::size_t end = samples.size();
    while (end > minimum && std::fabs(samples[end - 1]) < floor)
        --end;
    // Gives back up to 10 ms of the trimmed tail, without growing past the original length.
    end = std::min(samples.size(), end + static_cast<std::size_t>(samplesFor(0.01)));
    samples.resize(end);

    const auto fadeIn = std::min(samples.size(), static_cast<std::size_t>(samplesFor(0.001)));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        samples[i] *= rise(static_cast<float>(i), static_cast<float>(fadeIn));
    }
    const double seconds = static_cast<double>(samples.size()) / kRate;
    // A tenth of the length, held between 0.02 and 0.12 s: 0.5 s fades over 0.05 s, 2 s over 0.12
    // s. A clip shorter than the fade is faded over its whole length.
    const auto fadeOut =
        std::min(samples.size(),
                 static_cast<std::size_t>(samplesFor(std::clamp(seconds * 0.1, 0.02, 0.12))));
    // Walks back from the end, where i = 0 gives a factor of 0, so the last sample is exactly
    // silent.
    for (std::size_t i = 0; i < fadeOut; ++i) {
        samples[samples.size() - 1 - i] *= rise(static_cast<float>(i), static_cast<float>(fadeOut));
    }
}

}  // namespace edo::synth::dsp
