/*
 * Builds single notes and drum hits by adding samples into the caller's track, so overlapping
 * voices simply sum. The string model, the flute and the big drum run their own sample loops with
 * local filter and phase state, while the other voices are put together from tone, mode and
 * filtered-noise helpers. Two string voices pick model settings from the note's frequency, and one
 * adds the strike of the plectrum. Nothing is kept between calls except the position of the random
 * generator, so call order affects the noise. Frequencies and decay times are divisors here and
 * must be above zero.
 */
#include "tools/synth/Instruments.h"

#include <algorithm>
#include <array>
#include <vector>

namespace edo::synth::inst {

using namespace dsp;

namespace {

// Per-sample multiplier that makes a level fall by e over tau seconds.
float decayStep(float tau) {
    // Multiplying a level by this tau * kRate times gives exp(-1), which lets a loop decay without
    // calling exp for each sample.
    return std::exp(-1.0f / (tau * kRate));
}

// Phases are counted in cycles, so removing whole cycles changes nothing audible and keeps float
// precision on long notes.
float wrapPhase(float p) {
    return p - std::floor(p);
}

}  // namespace

void pluck(Track& track, std::int64_t start, float freq, float gain, const PluckSound& sound,
           Rng& rng) {
    const float period = kRate / freq;
    const float weight = std::clamp(sound.damping, 0.05f, 0.5f);
    // The loop is: delay line (n samples) + two-point low-pass (about `weight` samples) + an
    // allpass supplying the fractional remainder, so the string is tuned to within a few cents.
    const int n = std::max(2, static_cast<int>(std::floor(period - weight - 0.1f)));
    const float frac = period - weight - static_cast<float>(n);
    // This sets the allpass delay at low frequencies to `frac` samples; a remainder of 0.25 gives
    // 0.6.
    const float ap = (1.0f - frac) / (1.0f + frac);
    const float w = kTwoPi * freq / kRate;
    // This is the gain of the two-point low-pass at the note's own frequency. Dividing the loss by
    // it stops the damping from shortening the fundamental's decay.
    const float filterGain =
        std::sqrt(1.0f - 2.0f * weight * (1.0f - weight) * (1.0f - std::cos(w)));
    // One trip round the loop is one period, so freq * t60 trips multiply up to 10^-3, or 60 dB.
    // At 220 Hz and 2 s that is 440 trips. The cap keeps the loop gain below 1, or the string
    // would never die away.
    const float loss = std::min(0.99995f, std::pow(10.0f, -3.0f / (freq * sound.t60)) / filterGain);

    // Excitation: low-passed noise, combed at the plucking point, without DC.
    std::vector<float> burst(static_cast<std::size_t>(n));
    OnePoleLowpass soften(sound.tone);
    // The first n outputs are thrown away so the filter has settled before the burst is recorded.
    for (int i = 0; i < n; ++i)
        soften.process(rng.bipolar());
    for (float& x : burst)
        x = soften.process(rng.bipolar());
    // The comb offset stays between 1 and n - 1. At 0 or n each sample would be subtracted from
    // itself and the string would be silent.
    const int pickAt =
        std::clamp(static_cast<int>(std::lround(sound.pick * static_cast<float>(n))), 1, n - 1);
    std::vector<float> line(burst.size());
    float mean = 0.0f;
    for (int i = 0; i < n; ++i) {
        // Subtracting a shifted copy weakens the harmonics that have a node at the plucking point;
        // a pick of 0.2 removes about every fifth one.
        line[static_cast<std::size_t>(i)] = burst[static_cast<std::size_t>(i)] -
                                            burst[static_cast<std::size_t>((i - pickAt + n) % n)];
        mean += line[static_cast<std::size_t>(i)];
    }
    mean /= static_cast<float>(n);
    float energy = 0.0f;
    for (float& x : line) {
        x -= mean;
        energy += x * x;
    }
    const float rms = std::sqrt(energy / static_cast<float>(n));
    // The burst is scaled to an rms of half the gain, so loudness does not depend on the random
    // draw. An all-zero burst gives silence and avoids a division by zero.
    const float level = rms > 0.0f ? gain * 0.5f / rms : 0.0f;

    const std::int64_t total = samplesFor(sound.seconds);
    const float attack = 0.0015f;
    // The closing fade is 50 ms, or a fifth of the note when that is shorter: a 0.1 s note fades
    // over 20 ms.
    const float fade = std::min(0.05f, sound.seconds * 0.2f);
    std::size_t pos = 0;
    float previous = 0.0f;
    float apIn = 0.0f;
    float apOut = 0.0f;
    for (std::int64_t i = 0; i < total; ++i) {
        const float current = line[pos];
        const float filtered = loss * ((1.0f - weight) * current + weight * previous);
        previous = current;
        const float y = ap * (filtered - apOut) + apIn;
        apIn = filtered;
        apOut = y;
        // The result goes back into the slot just read and comes round again n samples later. That
        // is the delay line, so `pos` may move only after this write.
        line[pos] = y;
        if (++pos == line.size()) pos = 0;
        const float t = timeOf(i);
        const float env = rise(t, attack) * (1.0f - rise(t - (sound.seconds - fade), fade));
        track.add(start + i, current * level * env);
    }
}

void koto(Track& track, std::int64_t start, float freq, float gain, Rng& rng) {
    PluckSound s;
    s.t60 = std::clamp(3.2f * std::pow(220.0f / freq, 0.3f), 1.2f, 4.5f);
    // Less loop damping up high, or the top strings would die almost at once.
    s.damping = 0.45f * std::clamp(std::pow(300.0f / freq, 0.6f), 0.4f, 1.0f);
    s.tone = 2600.0f;
    s.pick = 0.17f;
    // Low strings may have a t60 of up to 4.5 s but stop at 3.6 s, where the fade in pluck closes
    // them.
    s.seconds = std::min(s.t60, 3.6f);
    pluck(track, start, freq, gain, s, rng);
}

void shamisen(Track& track, std::int64_t start, float freq, float gain, Rng& rng) {
    PluckSound s;
    s.t60 = std::clamp(1.1f * std::pow(220.0f / freq, 0.3f), 0.5f, 1.6f);
    s.damping = 0.3f;
    s.tone = 5000.0f;
    s.pick = 0.1f;
    s.seconds = s.t60;
    pluck(track, start, freq, gain * 0.85f, s, rng);
    // The plectrum strikes the skin as it plucks: a click and a short thump.
    addFilteredNoise(
        track, start, 0.05f, NoiseBand::Band, 1.2f, [](float) { return 2600.0f; },
        [gain](float t) { return gain * 0.9f * rise(t, 0.0005f) * std::exp(-t / 0.006f); }, rng);
    static constexpr std::array<Mode, 1> kSkin = {{{190.0f, 0.35f, 0.03f}}};
    addModes(track, start, kSkin, gain);
}

void flute(Track& track, std::int64_t start, float freq, float seconds, float gain, Rng& rng,
           const FluteStyle& style) {
    const float total = seconds + style.release;
    const std::int64_t n = samplesFor(total);
    Svf breathBand;
    const float breathQ = 3.5f;
    // The breath filter is tuned to the written note once, so the noise takes on its pitch but
    // does not follow vibrato or bends.
    breathBand.set(freq, breathQ);
    Svf hiss;
    hiss.set(2200.0f, 0.7f);
    OnePoleLowpass flutter(4.0f);
    // With the default 60 cents this is about 0.034, so the note starts near 0.966 of its pitch
    // and closes the gap with a 45 ms time constant.
    const float scoop = 1.0f - centsToRatio(-style.scoopCents);
    const float vibratoStart = rng.uniform();
    const float swellTime = std::max(seconds * 0.6f, style.attack);
    const float bendFrom = seconds * 0.55f;
    // Start and length of the bend add up to seconds + release, so the droop completes exactly as
    // the note falls silent.
    const float bendOver = seconds * 0.45f + style.release;
    float phase = 0.0f;
    for (std::int64_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        float env = rise(t, style.attack) * (1.0f - rise(t - seconds, style.release));
        env *= 0.88f + 0.12f * rise(t, swellTime);
        const float wobble = 1.0f + 2.0f * flutter.process(rng.bipolar());

        const float into = 1.0f - scoop * std::exp(-t / 0.045f);
        // Vibrato waits 0.22 s and then grows in, so very short notes stay almost straight.
        const float depth = style.vibratoCents * rise(t - 0.22f, 0.45f);
        const float vibrato =
            centsToRatio(depth * std::sin(kTwoPi * (style.vibratoRate * t + vibratoStart)));
        const float droop = style.endBendCents != 0.0f
                                ? centsToRatio(style.endBendCents * rise(t - bendFrom, bendOver))
                                : 1.0f;
        const float f = freq * into * vibrato * droop;

        const float s = std::sin(kTwoPi * phase);
        const float c = std::cos(kTwoPi * phase);
        // The harmonic weight follows the envelope, making the tone brighter as it gets louder.
        const float h = style.harmonics * env;
        // 2sc is the sine of twice the phase and s(3 - 4s²) that of three times, so both harmonics
        // come from one sine and cosine and stay locked to the fundamental.
        const float tone = s + h * 2.0f * s * c + 0.5f * h * s * (3.0f - 4.0f * s * s);
        phase = wrapPhase(phase + f / kRate);

        const float noise = rng.bipolar();
        const float chiff = 1.0f + 1.5f * std::exp(-t / 0.06f);
        const float blown = breathBand.process(noise).band / breathQ * 5.0f +
                            hiss.process(noise).band / 0.7f * 0.15f;
        track.add(start + i, gain * env * wobble * (0.75f * tone + style.breath * chiff * blown));
    }
}

void taiko(Track& track, std::int64_t start, float gain, Rng& rng, float pitch) {
    const float f0 = 68.0f * pitch;
    const float seconds = 1.7f;
    const std::int64_t n = samplesFor(seconds);
    OnePoleLowpass stick(900.0f);
    const float d1 = decayStep(0.4f), d2 = decayStep(0.14f), d3 = decayStep(0.06f);
    const float dDrop = decayStep(0.028f), dStick = decayStep(0.012f);
    // The stick level also depends on gain, 2.5 at full and 1.875 at half, and is multiplied by
    // gain again below. Soft hits therefore lose more stick than body.
    float a1 = 1.0f, a2 = 0.35f, a3 = 0.18f, drop = 0.55f, hit = 2.5f * (0.5f + 0.5f * gain);
    float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;
    for (std::int64_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        // The pitch starts 55 percent high, about 105 Hz at normal pitch, and falls to 68 Hz with
        // a 28 ms time constant.
        const float f = f0 * (1.0f + drop);
        const float body =
            a1 * std::sin(kTwoPi * p1) + a2 * std::sin(kTwoPi * p2) + a3 * std::sin(kTwoPi * p3);
        const float thud = stick.process(rng.bipolar()) * hit;
        const float env = rise(t, 0.0015f) * (1.0f - rise(t - (seconds - 0.12f), 0.12f));
        track.add(start + i, gain * env * (body + 0.5f * thud));
        // All three modes advance from the same falling f, so they drop together and keep their
        // ratios.
        p1 = wrapPhase(p1 + f / kRate);
        p2 = wrapPhase(p2 + 1.59f * f / kRate);
        p3 = wrapPhase(p3 + 2.14f * f / kRate);
        a1 *= d1;
        a2 *= d2;
        a3 *= d3;
        drop *= dDrop;
        hit *= dStick;
    }
}

void shime(Track& track, std::int64_t start, float gain, Rng& rng) {
    static constexpr std::array<Mode, 4> kHead = {{{390.0f, 1.0f, 0.07f},
                                                   {620.0f, 0.45f, 0.04f},
                                                   {905.0f, 0.25f, 0.025f},
                                                   {1400.0f, 0.12f, 0.015f}}};
    addModes(track, start, kHead, gain * 0.8f);
    addFilteredNoise(
        track, start, 0.06f, NoiseBand::Band, 0.9f, [](float) { return 2200.0f; },
        [gain](float t) { return gain * 0.9f * rise(t, 0.0008f) * std::exp(-t / 0.007f); }, rng);
}

void tsuzumi(Track& track, std::int64_t start, float gain, Rng& rng, float pitch) {
    const float f0 = 265.0f * pitch;
    addTone(
        track, start, 1.3f, [f0](float t) { return f0 * (1.0f + 0.08f * std::exp(-t / 0.05f)); },
        [gain](float t) {
            // The last factor closes the tone between 1.2 and 1.3 s, matching the duration passed
            // above; change them together.
            return gain * rise(t, 0.002f) * std::exp(-t / 0.22f) * (1.0f - rise(t - 1.2f, 0.1f));
        },
        0.12f);
    addFilteredNoise(
        track, start, 0.04f, NoiseBand::Low, 0.7f, [](float) { return 1800.0f; },
        [gain](float t) { return gain * 0.5f * rise(t, 0.0008f) * std::exp(-t / 0.005f); }, rng);
}

void hyoshigi(Track& track, std::int64_t start, float gain, Rng& rng) {
    static constexpr std::array<Mode, 4> kWood = {{{1380.0f, 1.0f, 0.035f},
                                                   {3170.0f, 0.5f, 0.02f},
                                                   {4920.0f, 0.25f, 0.012f},
                                                   {820.0f, 0.3f, 0.03f}}};
    addModes(track, start, kWood, gain * 0.8f);
    addFilteredNoise(
        track, start, 0.02f, NoiseBand::High, 0.7f, [](float) { return 3000.0f; },
        [gain](float t) { return gain * 0.6f * rise(t, 0.0004f) * std::exp(-t / 0.002f); }, rng);
}

void kane(Track& track, std::int64_t start, float gain, Rng& rng) {
    // The modes at 1630 and 1652 Hz beat 22 times a second, which gives the gong its rough
    // shimmer.
    static constexpr std::array<Mode, 6> kMetal = {{{1630.0f, 1.0f, 0.22f},
                                                    {1652.0f, 0.5f, 0.2f},
                                                    {2410.0f, 0.7f, 0.16f},
                                                    {3390.0f, 0.5f, 0.11f},
                                                    {4480.0f, 0.35f, 0.08f},
                                                    {5810.0f, 0.2f, 0.05f}}};
    addModes(track, start, kMetal, gain * 0.45f);
    addFilteredNoise(
        track, start, 0.02f, NoiseBand::High, 0.7f, [](float) { return 4000.0f; },
        [gain](float t) { return gain * 0.4f * rise(t, 0.0004f) * std::exp(-t / 0.002f); }, rng);
}

void chime(Track& track, std::int64_t start, float freq, float gain, float tau) {
    // The slightly sharp second partial beats slowly with the first, about 2.6 Hz at 880 Hz.
    // Higher partials get shorter decays, so the bell mellows as it rings.
    const std::array<Mode, 4> partials = {{{freq, 1.0f, tau},
                                           {freq * 1.003f, 0.35f, tau * 0.9f},
                                           {freq * 2.0f, 0.3f, tau * 0.5f},
                                           {freq * 3.0f, 0.1f, tau * 0.3f}}};
    addModes(track, start, partials, gain * 0.7f, 1.0f, 0.002f);
}

void bubble(Track& track, std::int64_t start, float freq, float gain, float tau) {
    // The pitch rises in a straight line by 60 percent per tau: 650 Hz with a tau of 0.03 s
    // reaches 1040 Hz after 0.03 s. The tone lasts six tau, and the last one is a fade to zero.
    addTone(
        track, start, tau * 6.0f, [freq, tau](float t) { return freq * (1.0f + 0.6f * t / tau); },
        [gain, tau](float t) {
            return gain * rise(t, 0.002f) * std::exp(-t / tau) * (1.0f - rise(t - tau * 5.0f, tau));
        });
}

}  // namespace edo::synth::inst
