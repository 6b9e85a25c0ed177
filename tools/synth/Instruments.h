#pragma once

// Voices of the Edo ensemble. Each call adds one note or hit into a track at a sample position;
// a gain of 1 peaks near full scale.

#include <cstdint>

#include "tools/synth/Dsp.h"

namespace edo::synth::inst {

using dsp::Rng;
using dsp::Track;

// Karplus-Strong string: a noise burst circulating in a tuned, slightly lossy delay loop.
struct PluckSound {
    float t60 = 2.0f;      // seconds for the fundamental to fall 60 dB
    float damping = 0.5f;  // loop low-pass weight, 0..0.5; smaller is brighter
    float tone = 3000.0f;  // corner of the low-pass on the excitation burst, Hz
    float pick = 0.2f;     // plucking point as a fraction of the string
    float seconds = 2.5f;  // how long to let it ring
};
void pluck(Track& track, std::int64_t start, float freq, float gain, const PluckSound& sound,
           Rng& rng);

// Koto: warm, long-ringing silk string, plucked near the bridge.
void koto(Track& track, std::int64_t start, float freq, float gain, Rng& rng);
// Shamisen: brighter, shorter string with the snap of the plectrum on the skin.
void shamisen(Track& track, std::int64_t start, float freq, float gain, Rng& rng);

struct FluteStyle {
    float vibratoRate = 5.0f;    // Hz
    float vibratoCents = 16.0f;  // depth once it has grown in
    float breath = 0.35f;        // level of the blown noise
    float attack = 0.08f;        // seconds
    float release = 0.18f;       // seconds after the note ends
    float scoopCents = 60.0f;    // the note bends up into pitch from this far below
    float harmonics = 0.22f;     // weight of the 2nd harmonic (3rd follows at half)
    float endBendCents = 0.0f;   // pitch droop over the last part of the note (negative falls)
};
// Breathy bamboo flute in the manner of a shakuhachi: a sine with soft harmonics, band-limited
// breath noise and a vibrato that grows in after the attack. Sounds for `seconds`, then releases.
void flute(Track& track, std::int64_t start, float freq, float seconds, float gain, Rng& rng,
           const FluteStyle& style = {});

// Big barrel drum: low membrane with a pitch drop, body modes and the thud of the stick.
void taiko(Track& track, std::int64_t start, float gain, Rng& rng, float pitch = 1.0f);
// Small rope-tensioned drum: tight, high and crisp.
void shime(Track& track, std::int64_t start, float gain, Rng& rng);
// Hand drum played with the palm: a round, ringing "pon".
void tsuzumi(Track& track, std::int64_t start, float gain, Rng& rng, float pitch = 1.0f);
// Wooden clappers struck together: a hard, dry "kan".
void hyoshigi(Track& track, std::int64_t start, float gain, Rng& rng);
// Small hand gong of festival music: a short bright metallic "chan".
void kane(Track& track, std::int64_t start, float gain, Rng& rng);

// Soft bell tone with a few harmonic partials decaying at different rates.
void chime(Track& track, std::int64_t start, float freq, float gain, float tau);
// Rising resonance of an air bubble in water.
void bubble(Track& track, std::int64_t start, float freq, float gain, float tau = 0.035f);

}  // namespace edo::synth::inst
