// One-shot sound effects. Each recipe mixes a few voices into a fixed-length track; Synth.cpp
// then trims, fades and scales the result.

#include <array>
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

namespace edo::synth::clips {

using namespace dsp;

namespace {

// Every recipe in this file gets its track here, so they all share the same second constructor
// argument and differ only in length.
Track effectTrack(float seconds) {
    return Track(samplesFor(seconds), false);
}

// Adds a little room to a short phrase so it does not sound pasted on.
void addRoom(Track& track, float wet, float feedback) {
    Reverb room(feedback, 0.35f);
    // The reverb is fed from a copy, so its input stays the dry phrase while the loop adds only
    // the wet signal on top of what the track already holds.
    std::vector<float> dry = track.samples();
    // The loop stops at the end of the track, so any reverb tail beyond that point is dropped. A
    // recipe needs spare time after its last note for the room to be heard.
    for (std::size_t i = 0; i < dry.size(); ++i) {
        track.add(static_cast<std::int64_t>(i), wet * room.process(dry[i]));
    }
}

// A short, quickly damped string for phrases that must end inside the clip.
void shortKoto(Track& track, std::int64_t start, float freq, float gain, float t60, Rng& rng) {
    inst::PluckSound s;
    s.t60 = t60;
    s.damping = 0.45f;
    s.tone = 2800.0f;
    s.pick = 0.17f;
    // The string rings for exactly its 60 dB decay time. The fundamental is therefore down to
    // about a thousandth when pluck applies its closing fade, and a shorter t60 also shortens the
    // note.
    s.seconds = t60;
    inst::pluck(track, start, freq, gain, s, rng);
}

}  // namespace

std::vector<float> decide() {
    Track t = effectTrack(0.6f);
    // The two chimes sit a fifth apart (1318.5 / 880 is about 1.5). The second enters 70 ms later,
    // louder and with a longer decay, so the ear settles on the upper note.
    inst::chime(t, 0, 880.0f, 0.7f, 0.16f);
    inst::chime(t, samplesFor(0.07), 1318.5f, 0.9f, 0.24f);
    return t.release();
}

std::vector<float> jump() {
    Track t = effectTrack(0.34f);
    Rng rng(0x4A55);
    // The pitch doubles every 0.14 s: 210 Hz at the start, 420 Hz at 0.14 s and about 927 Hz at
    // 0.3 s. By then the envelope is down to exp(-3.75), roughly 0.02, so the tone can stop there
    // without a closing fade.
    addTone(
        t, 0, 0.3f, [](float s) { return 210.0f * std::exp2(s / 0.14f); },
        [](float s) { return rise(s, 0.004f) * std::exp(-s / 0.08f); }, 0.25f);
    // The noise band climbs faster than the tone, doubling every 0.1 s. It would pass 4000 Hz at
    // about 0.27 s, and the fmin holds it there for the rest of the sound.
    addFilteredNoise(
        t, 0, 0.3f, NoiseBand::Band, 1.2f,
        [](float s) { return std::fmin(600.0f * std::exp2(s / 0.1f), 4000.0f); },
        [](float s) { return 0.35f * swell(s, 0.06f); }, rng, 4000.0f);
    return t.release();
}

std::vector<float> move() {
    Track t = effectTrack(0.24f);
    Rng rng(0x4D4F);
    // The band centre rises in a straight line from 900 Hz to 2000 Hz at 0.22 s, which gives the
    // sense of motion. The low layer below it keeps a fixed 700 Hz corner and only adds body.
    addFilteredNoise(
        t, 0, 0.22f, NoiseBand::Band, 0.9f, [](float s) { return 900.0f + 900.0f * s / 0.18f; },
        [](float s) { return 0.8f * swell(s, 0.07f, 2.5f); }, rng, 2500.0f);
    addFilteredNoise(
        t, 0, 0.22f, NoiseBand::Low, 0.7f, [](float) { return 700.0f; },
        [](float s) { return 0.3f * swell(s, 0.08f, 2.5f); }, rng);
    return t.release();
}

std::vector<float> swing() {
    Track t = effectTrack(0.4f);
    Rng rng(0x5357);
    // Centre frequency and level follow the same swell shape with nearly the same time, 0.12
    // against 0.11, so the whoosh is brightest about when it is loudest. Change the two together
    // to keep that link.
    addFilteredNoise(
        t, 0, 0.4f, NoiseBand::Band, 2.2f,
        [](float s) { return 600.0f + 2300.0f * swell(s, 0.12f, 2.0f); },
        [](float s) { return swell(s, 0.11f, 2.5f); }, rng, 5000.0f);
    addFilteredNoise(
        t, 0, 0.4f, NoiseBand::Low, 0.7f, [](float) { return 900.0f; },
        [](float s) { return 0.5f * swell(s, 0.12f, 2.5f); }, rng);
    return t.release();
}

std::vector<float> landing() {
    Track t = effectTrack(0.3f);
    Rng rng(0x4C41);
    // The tone starts at 115 Hz and drops towards 55 Hz, reaching about 77 Hz after 20 ms. That
    // quick fall is what makes it read as a thump and not a steady note.
    addTone(
        t, 0, 0.3f, [](float s) { return 55.0f + 60.0f * std::exp(-s / 0.02f); },
        [](float s) { return rise(s, 0.002f) * std::exp(-s / 0.06f); });
    // The noise dies much faster than the tone, 0.03 s against 0.06 s. At its 0.2 s cutoff the
    // level is near exp(-6.7), about a thousandth, so the end is not heard as a click.
    addFilteredNoise(
        t, 0, 0.2f, NoiseBand::Low, 0.7f, [](float) { return 350.0f; },
        [](float s) { return 0.9f * rise(s, 0.002f) * std::exp(-s / 0.03f); }, rng);
    addFilteredNoise(
        t, 0, 0.1f, NoiseBand::Band, 1.0f, [](float) { return 1800.0f; },
        [](float s) { return 0.15f * rise(s, 0.001f) * std::exp(-s / 0.015f); }, rng);
    return t.release();
}

std::vector<float> furoshiki() {
    Track t = effectTrack(0.65f);
    Rng rng(0x4655);
    // The cloth flutters a few times as it unfolds...
    static constexpr std::array<float, 5> kFlapAt = {0.0f, 0.06f, 0.11f, 0.155f, 0.195f};
    // Entries pair by index with kFlapAt, so both arrays must keep the same length. The gaps
    // between flaps shrink from 60 to 40 ms while the level peaks on the third.
    static constexpr std::array<float, 5> kFlapGain = {0.45f, 0.65f, 0.8f, 0.7f, 0.55f};
    for (std::size_t i = 0; i < kFlapAt.size(); ++i) {
        // The centre is drawn once per flap, before the burst uses the generator, so each flap
        // holds one steady colour that differs from its neighbours.
        const float centre = rng.range(1100.0f, 1500.0f);
        const float g = kFlapGain[i];
        // Each burst lasts 80 ms, longer than the 40 to 60 ms between flaps, so neighbouring flaps
        // overlap and the cloth sounds continuous.
        addFilteredNoise(
            t, samplesFor(kFlapAt[i]), 0.08f, NoiseBand::Band, 0.8f,
            [centre](float) { return centre; }, [g](float s) { return g * swell(s, 0.012f); }, rng,
            4000.0f);
    }
    // ...then fills with air in one soft "fwump".
    const std::int64_t open = samplesFor(0.23);
    // This layer and the next share the start time `open`, 35 ms after the last flap begins, so
    // they fuse into one puff. The longer one ends at 0.58 s, inside the 0.65 s track.
    addFilteredNoise(
        t, open, 0.35f, NoiseBand::Low, 0.7f, [](float) { return 600.0f; },
        [](float s) { return swell(s, 0.05f); }, rng);
    addFilteredNoise(
        t, open, 0.3f, NoiseBand::Band, 1.5f, [](float) { return 280.0f; },
        [](float s) { return 0.6f * swell(s, 0.04f); }, rng);
    // A faint bed of noise runs from the start to 0.6 s and ties the flaps to the puff that
    // follows them.
    addFilteredNoise(
        t, 0, 0.6f, NoiseBand::Low, 0.7f, [](float) { return 2500.0f; },
        [](float s) { return 0.12f * swell(s, 0.2f, 1.5f); }, rng);
    return t.release();
}

std::vector<float> mizugumo() {
    Track t = effectTrack(0.7f);
    // bubble lasts six times its tau, so the first runs for 0.18 s and is still sounding, though
    // weak, when the second starts at 0.085 s.
    inst::bubble(t, 0, 650.0f, 0.9f, 0.03f);
    inst::bubble(t, samplesFor(0.085), 950.0f, 0.5f, 0.025f);
    // A light shimmer of high pentatonic pings.
    static constexpr std::array<float, 4> kNotes = {1174.7f, 1318.5f, 1760.0f, 1975.5f};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        const float f = kNotes[i];
        // The second partial is detuned by 0.4 percent and beats slowly against the first, at
        // about 4.7 Hz for the 1174.7 Hz note. That beating makes the ping shimmer.
        const std::array<Mode, 3> ping = {
            {{f, 1.0f, 0.16f}, {f * 1.004f, 0.6f, 0.14f}, {f * 2.0f, 0.15f, 0.06f}}};
        // The pings start at 0.06, 0.12, 0.18 and 0.24 s, with gains stepping down from 0.22 to
        // 0.13. A longer kNotes would push the gain through zero at the ninth entry.
        addModes(t, samplesFor(0.06 + 0.06 * static_cast<double>(i)), ping,
                 0.22f - 0.03f * static_cast<float>(i));
    }
    return t.release();
}

std::vector<float> kaginawa() {
    Track t = effectTrack(1.0f);
    Rng rng(0x4B41);
    // The rope whirls faster and faster: one whoosh per turn, its pitch swaying with the turn.
    auto turn = [](float s) { return std::cos(kTwoPi * (8.0f * s + 7.0f * s * s)); };
    // `turn` takes the cosine of 8s + 7s² cycles, so the whirl rate is 8 + 14s turns per second: 8
    // at the start and nearly 16 at 0.55 s. Centre and level use the same function, which keeps
    // each whoosh highest when it is loudest.
    addFilteredNoise(
        t, 0, 0.55f, NoiseBand::Band, 2.5f,
        [turn](float s) { return 800.0f + 300.0f * turn(s) + 400.0f * s; },
        [turn](float s) {
            // This maps the cosine from -1..1 to 0..1. Squaring it below narrows the peaks into
            // separate whooshes, and the 0.2 floor keeps the rope audible between them.
            const float pulse = 0.5f + 0.5f * turn(s);
            // The closing factor fades the rope out from 0.42 s to 0.54 s, so it is silent just
            // before the hook bites at 0.56 s. Move both if the bite time changes.
            return (0.2f + 0.8f * pulse * pulse) * rise(s, 0.05f) * (1.0f - rise(s - 0.42f, 0.12f));
        },
        rng, 3500.0f);
    // The hook bites: a metallic clink and a smaller rebound.
    static constexpr std::array<Mode, 5> kHook = {{{2150.0f, 1.0f, 0.09f},
                                                   {2163.0f, 0.5f, 0.08f},
                                                   {3380.0f, 0.6f, 0.07f},
                                                   {5120.0f, 0.45f, 0.05f},
                                                   {6930.0f, 0.25f, 0.035f}}};
    const std::int64_t bite = samplesFor(0.56);
    addModes(t, bite, kHook, 0.7f);
    // The rebound comes 60 ms after the bite at half its level and reuses the same set of modes,
    // so it is heard as the same piece of metal.
    addModes(t, bite + samplesFor(0.06), kHook, 0.35f, 1.06f);
    addFilteredNoise(
        t, bite, 0.02f, NoiseBand::High, 0.7f, [](float) { return 3000.0f; },
        [](float s) { return 0.5f * rise(s, 0.0004f) * std::exp(-s / 0.0015f); }, rng);
    return t.release();
}

std::vector<float> water() {
    Track t = effectTrack(0.95f);
    Rng rng(0x5741);
    // The corner falls from 5600 Hz towards 600 Hz and is near 2440 Hz after 0.1 s, so the splash
    // opens bright and closes dull.
    addFilteredNoise(
        t, 0, 0.8f, NoiseBand::Low, 0.8f,
        [](float s) { return 600.0f + 5000.0f * std::exp(-s / 0.1f); },
        [](float s) { return rise(s, 0.004f) * std::exp(-s / 0.16f); }, rng);
    addTone(
        t, 0, 0.4f, [](float s) { return 80.0f + 100.0f * std::exp(-s / 0.1f); },
        [](float s) { return 0.35f * rise(s, 0.003f) * std::exp(-s / 0.07f); });
    for (int i = 0; i < 9; ++i) {
        const float when = rng.range(0.07f, 0.6f);
        // The factor shrinks with the start time, from about 0.91 at 0.07 s to 0.25 at 0.6 s. The
        // divisor 0.8 must stay above the latest start or late droplets would reach zero or
        // negative gain.
        const float gain = rng.range(0.12f, 0.3f) * (1.0f - when / 0.8f);
        // The latest and longest droplet starts at 0.6 s and lasts 6 * 0.04 = 0.24 s, ending at
        // 0.84 s inside the 0.95 s track.
        inst::bubble(t, samplesFor(when), rng.range(450.0f, 1300.0f), gain,
                     rng.range(0.02f, 0.04f));
    }
    return t.release();
}

std::vector<float> fall() {
    Track t = effectTrack(1.0f);
    Rng rng(0x4641);
    // The pitch drops from 88 Hz towards 38 Hz within the first tenth of a second, while the level
    // decays far more slowly. The blow is heard first, then a long low boom.
    addTone(
        t, 0, 1.0f, [](float s) { return 38.0f + 50.0f * std::exp(-s / 0.03f); },
        [](float s) { return rise(s, 0.002f) * std::exp(-s / 0.22f); }, 0.15f);
    addFilteredNoise(
        t, 0, 0.5f, NoiseBand::Low, 0.7f,
        [](float s) { return 300.0f + 1400.0f * std::exp(-s / 0.05f); },
        [](float s) { return 1.2f * rise(s, 0.002f) * std::exp(-s / 0.07f); }, rng);
    addFilteredNoise(
        t, 0, 1.0f, NoiseBand::Low, 0.7f, [](float) { return 160.0f; },
        [](float s) { return 3.0f * rise(s, 0.02f) * std::exp(-s / 0.3f); }, rng);
    // Bits of wood and grit settling.
    static constexpr std::array<Mode, 2> kDebris = {{{420.0f, 1.0f, 0.03f}, {910.0f, 0.5f, 0.02f}}};
    // One set of modes is struck three times. The gaps widen from 90 to 120 ms and the levels fall
    // from 0.2 to 0.07, so the debris seems to come to rest.
    addModes(t, samplesFor(0.12), kDebris, 0.2f, 1.0f);
    addModes(t, samplesFor(0.21), kDebris, 0.12f, 1.3f);
    addModes(t, samplesFor(0.33), kDebris, 0.07f, 0.85f);
    return t.release();
}

std::vector<float> bump() {
    Track t = effectTrack(0.4f);
    Rng rng(0x4255);
    // The higher the mode, the weaker it is and the sooner it dies, which gives the dull knock of
    // wood. Equal decay times would make it ring.
    static constexpr std::array<Mode, 4> kBoard = {{{170.0f, 1.0f, 0.06f},
                                                    {395.0f, 0.6f, 0.04f},
                                                    {720.0f, 0.35f, 0.025f},
                                                    {1130.0f, 0.15f, 0.015f}}};
    addModes(t, 0, kBoard, 0.8f);
    // A second, much weaker knock 85 ms later, 0.22 against 0.8, makes the board rattle back after
    // the hit.
    addModes(t, samplesFor(0.085), kBoard, 0.22f, 1.12f);
    addTone(
        t, 0, 0.3f, [](float s) { return 60.0f + 35.0f * std::exp(-s / 0.015f); },
        [](float s) { return 0.6f * rise(s, 0.002f) * std::exp(-s / 0.05f); });
    addFilteredNoise(
        t, 0, 0.05f, NoiseBand::Low, 0.7f, [](float) { return 1200.0f; },
        [](float s) { return 0.5f * rise(s, 0.0005f) * std::exp(-s / 0.006f); }, rng);
    return t.release();
}

std::vector<float> damage() {
    Track t = effectTrack(0.45f);
    Rng rng(0x4441);
    addFilteredNoise(
        t, 0, 0.08f, NoiseBand::Low, 0.7f, [](float) { return 3000.0f; },
        [](float s) { return 0.8f * rise(s, 0.001f) * std::exp(-s / 0.012f); }, rng);
    // A falling low tone, driven into soft saturation for punch, then rounded off.
    OnePoleLowpass round(1400.0f);
    const float drive = 2.5f;
    // tanh(2.5) is about 0.987, so a full sine peak would come out slightly low. Multiplying by
    // the inverse brings it back to 1, whatever drive is chosen, as long as it is not zero.
    const float norm = 1.0f / std::tanh(drive);
    float phase = 0.0f;
    const std::int64_t n = samplesFor(0.42);
    for (std::int64_t i = 0; i < n; ++i) {
        const float s = timeOf(i);
        const float env = rise(s, 0.002f) * std::exp(-s / 0.11f);
        // The envelope is applied after the tanh, so the saturation stays equally strong while the
        // sound fades. Inside the tanh, the tone would turn back into a plain sine as it got
        // quieter.
        const float v = std::tanh(drive * std::sin(kTwoPi * phase)) * norm * env;
        t.add(i, round.process(v));
        // The phase is counted in cycles and advanced by the current frequency, from 180 Hz down
        // towards 95 Hz. Summing the steps keeps the wave continuous while the pitch moves.
        phase += (95.0f + 85.0f * std::exp(-s / 0.04f)) / kRate;
        // Dropping whole cycles leaves the sine unchanged and keeps the float small, so the small
        // steps added to it do not lose precision.
        phase -= std::floor(phase);
    }
    return t.release();
}

std::vector<float> getItem() {
    Track t = effectTrack(0.8f);
    Rng rng(0x4749);
    // The three notes form a major triad on G, played upwards 75 ms apart.
    static constexpr std::array<float, 3> kNotes = {784.0f, 987.8f, 1174.7f};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        const std::int64_t at = samplesFor(0.075 * static_cast<double>(i));
        // The last note gets a longer string and chime so the phrase ends on it. It starts at 0.15
        // s and its string rings 0.6 s, ending at 0.75 s in a 0.8 s track.
        const bool last = i + 1 == kNotes.size();
        shortKoto(t, at, kNotes[i], 0.5f, last ? 0.6f : 0.35f, rng);
        inst::chime(t, at, kNotes[i], last ? 0.55f : 0.4f, last ? 0.3f : 0.12f);
    }
    static constexpr std::array<float, 3> kSparkle = {2349.3f, 2637.0f, 3136.0f};
    for (std::size_t i = 0; i < kSparkle.size(); ++i) {
        const std::array<Mode, 1> ping = {{{kSparkle[i], 1.0f, 0.07f}}};
        // The sparkle starts at 0.2 s, 50 ms after the last note, so it lies over the ringing
        // chord.
        addModes(t, samplesFor(0.2 + 0.04 * static_cast<double>(i)), ping, 0.15f);
    }
    return t.release();
}

std::vector<float> slash() {
    Track t = effectTrack(0.4f);
    Rng rng(0x534C);
    // The high-pass corner falls from 4500 Hz towards 1500 Hz, letting in lower noise as the cut
    // passes.
    addFilteredNoise(
        t, 0, 0.25f, NoiseBand::High, 0.8f,
        [](float s) { return 1500.0f + 3000.0f * std::exp(-s / 0.04f); },
        [](float s) { return swell(s, 0.012f, 1.5f); }, rng);
    addFilteredNoise(
        t, 0, 0.2f, NoiseBand::Band, 1.0f, [](float) { return 800.0f; },
        [](float s) { return 0.4f * swell(s, 0.02f); }, rng);
    // The first two modes are 21 Hz apart, and their fast beating gives the edge a rough metallic
    // ring.
    static constexpr std::array<Mode, 3> kEdge = {
        {{3520.0f, 1.0f, 0.1f}, {3541.0f, 0.7f, 0.09f}, {5230.0f, 0.4f, 0.06f}}};
    addModes(t, samplesFor(0.008), kEdge, 0.25f);
    return t.release();
}

std::vector<float> clash() {
    Track t = effectTrack(1.2f);
    Rng rng(0x434C);
    // Two blades, each a set of inharmonic partials, the second struck a moment later.
    static constexpr std::array<Mode, 8> kBlade = {{{1210.0f, 1.0f, 0.32f},
                                                    {1214.0f, 0.6f, 0.3f},
                                                    {1880.0f, 0.7f, 0.26f},
                                                    {2950.0f, 0.6f, 0.2f},
                                                    {3730.0f, 0.45f, 0.16f},
                                                    {4610.0f, 0.35f, 0.12f},
                                                    {5870.0f, 0.25f, 0.08f},
                                                    {7020.0f, 0.15f, 0.05f}}};
    // The modes at 1210 and 1214 Hz beat about four times a second, so the ring wavers as it dies.
    // The upper partials fade first and leave that pair sounding longest.
    addModes(t, 0, kBlade, 0.5f);
    addModes(t, samplesFor(0.006), kBlade, 0.35f, 1.108f);
    addFilteredNoise(
        t, 0, 0.06f, NoiseBand::Band, 0.8f, [](float) { return 3000.0f; },
        [](float s) { return 0.8f * rise(s, 0.0005f) * std::exp(-s / 0.01f); }, rng);
    return t.release();
}

std::vector<float> gameClear() {
    Track t = effectTrack(2.3f);
    // One generator passes by reference through the strings, flute and drums. Adding, removing or
    // moving any of these calls shifts the random draws of the ones after it.
    Rng rng(0x4743);
    // A rising yo-scale run in D that lands on a strummed open chord.
    static constexpr std::array<float, 5> kRun = {440.0f, 587.3f, 659.3f, 784.0f, 880.0f};
    // The steps are 0.1 s until the last run note, which waits 0.15 s and is then held for 0.3 s
    // before the chord at 0.75 s.
    static constexpr std::array<float, 5> kRunAt = {0.0f, 0.1f, 0.2f, 0.3f, 0.45f};
    for (std::size_t i = 0; i < kRun.size(); ++i) {
        shortKoto(t, samplesFor(kRunAt[i]), kRun[i], 0.6f + 0.05f * static_cast<float>(i), 0.9f,
                  rng);
    }
    // The chord, long flute note, big drum and gong all take their start from `land`, so they move
    // together if it is changed.
    const std::int64_t land = samplesFor(0.75);
    static constexpr std::array<float, 5> kChord = {293.7f, 440.0f, 587.3f, 880.0f, 1174.7f};
    for (std::size_t i = 0; i < kChord.size(); ++i) {
        // Each string starts 12 ms after the one before, so the fifth enters 48 ms after the first
        // and the chord sounds strummed.
        shortKoto(t, land + samplesFor(0.012 * static_cast<double>(i)), kChord[i], 0.6f, 1.6f, rng);
    }
    inst::FluteStyle fue;
    fue.attack = 0.03f;
    fue.release = 0.06f;
    fue.breath = 0.2f;
    fue.harmonics = 0.1f;
    // The pickup note lasts 0.22 s plus a 0.06 s release and ends at 0.73 s, just before the
    // landing note.
    inst::flute(t, samplesFor(0.45), 880.0f, 0.22f, 0.35f, rng, fue);
    // The same style object is edited and used again, so these values affect only the flute call
    // that follows. The order of edits and calls matters.
    fue.release = 0.35f;
    fue.vibratoRate = 5.5f;
    fue.vibratoCents = 20.0f;
    inst::flute(t, land, 1174.7f, 0.9f, 0.4f, rng, fue);
    // The last gaps tighten from 0.1 to 0.07 s, and the roll grows louder as it runs into the
    // landing.
    static constexpr std::array<float, 4> kRollAt = {0.45f, 0.55f, 0.62f, 0.69f};
    for (std::size_t i = 0; i < kRollAt.size(); ++i) {
        inst::shime(t, samplesFor(kRollAt[i]), 0.3f + 0.05f * static_cast<float>(i), rng);
    }
    inst::taiko(t, 0, 0.5f, rng);
    inst::taiko(t, land, 1.0f, rng);
    inst::kane(t, land, 0.4f, rng);
    // The room must come last, since it copies the track as it stands. A voice added after this
    // call would stay dry.
    addRoom(t, 0.6f, 0.78f);
    return t.release();
}

std::vector<float> gameOver() {
    Track t = effectTrack(2.4f);
    Rng rng(0x474F);
    // A falling in-scale phrase on A that sinks flat as it dies away.
    inst::FluteStyle sad;
    sad.breath = 0.45f;
    sad.vibratoRate = 4.5f;
    sad.vibratoCents = 20.0f;
    sad.attack = 0.05f;
    sad.release = 0.08f;
    struct Note {
        float at, seconds, freq;
    };
    // Each note with its 0.08 s release runs slightly past the next start: the first ends at 0.34
    // s and the second begins at 0.3 s. The phrase is therefore slurred.
    static constexpr std::array<Note, 3> kFalling = {
        {{0.0f, 0.26f, 698.5f}, {0.3f, 0.26f, 659.3f}, {0.6f, 0.32f, 466.2f}}};
    for (const Note& n : kFalling) {
        inst::flute(t, samplesFor(n.at), n.freq, n.seconds, 0.5f, rng, sad);
        shortKoto(t, samplesFor(n.at), n.freq * 0.5f, 0.3f, 0.8f, rng);
    }
    const std::int64_t last = samplesFor(0.98);
    sad.release = 0.3f;
    // Only the final note bends. By the end of its release it has sunk 70 cents, from 440 Hz to
    // about 423 Hz, because the flute stretches the bend over the last part of the note and its
    // release.
    sad.endBendCents = -70.0f;
    inst::flute(t, last, 440.0f, 0.85f, 0.5f, rng, sad);
    shortKoto(t, last, 110.0f, 0.5f, 1.3f, rng);
    // The two low strings are a fifth apart, 110 and 164.8 Hz, and the 15 ms offset makes them a
    // slow strum under the flute.
    shortKoto(t, last + samplesFor(0.015), 164.8f, 0.4f, 1.2f, rng);
    inst::taiko(t, last, 0.5f, rng, 0.85f);
    addRoom(t, 0.7f, 0.78f);
    return t.release();
}

std::vector<float> coin() {
    Track t = effectTrack(0.45f);
    // The first chime is short, and the main ding enters 60 ms later a fourth higher (2637 /
    // 1975.5 is about 1.33).
    inst::chime(t, 0, 1975.5f, 0.6f, 0.05f);
    static constexpr std::array<Mode, 3> kDing = {
        {{2637.0f, 1.0f, 0.16f}, {5274.0f, 0.12f, 0.06f}, {7278.0f, 0.08f, 0.04f}}};
    addModes(t, samplesFor(0.06), kDing, 0.8f);
    return t.release();
}

std::vector<float> bomb() {
    Track t = effectTrack(1.5f);
    Rng rng(0x424F);
    addFilteredNoise(
        t, 0, 0.08f, NoiseBand::Low, 0.7f, [](float) { return 5000.0f; },
        [](float s) { return rise(s, 0.001f) * std::exp(-s / 0.01f); }, rng);
    // The corner drops from 3150 Hz towards 150 Hz while the level decays more slowly, so the
    // blast turns from a roar into a low rumble.
    addFilteredNoise(
        t, 0, 1.4f, NoiseBand::Low, 0.8f,
        [](float s) { return 150.0f + 3000.0f * std::exp(-s / 0.08f); },
        [](float s) { return 1.6f * rise(s, 0.003f) * std::exp(-s / 0.25f); }, rng);
    addTone(
        t, 0, 1.4f, [](float s) { return 30.0f + 60.0f * std::exp(-s / 0.05f); },
        [](float s) { return rise(s, 0.002f) * std::exp(-s / 0.3f); });
    // The rumble: deep noise that swells and ebbs at random as it fades.
    OnePoleLowpass deep1(120.0f), deep2(120.0f), ebb(8.0f);
    const std::int64_t n = samplesFor(1.45);
    for (std::int64_t i = 0; i < n; ++i) {
        const float s = timeOf(i);
        // Noise through an 8 Hz low-pass comes out slow and very small, so it is scaled by 25
        // before it can move the level around 0.6. The rumble takes a separate draw, which keeps
        // the two independent.
        const float mod = 0.6f + 25.0f * ebb.process(rng.bipolar());
        // Two low-passes in series cut the highs twice as steeply as one, leaving only deep
        // rumble.
        const float v = deep2.process(deep1.process(rng.bipolar()));
        // The modulation can swing below zero. Without the fmax the sign would flip and the noise
        // would grow louder again where it should ebb to silence.
        t.add(i, 12.0f * v * std::fmax(mod, 0.0f) * rise(s, 0.05f) * std::exp(-s / 0.35f));
    }
    for (int i = 0; i < 6; ++i) {
        const float when = rng.range(0.08f, 0.6f);
        const float centre = rng.range(1800.0f, 3500.0f);
        // Later crackles are weaker: the gain runs from 0.23 at 0.08 s to 0.1 at 0.6 s. It stays
        // positive while start times are below one second.
        const float g = 0.25f * (1.0f - when);
        addFilteredNoise(
            t, samplesFor(when), 0.03f, NoiseBand::Band, 1.2f, [centre](float) { return centre; },
            [g](float s) { return g * rise(s, 0.0005f) * std::exp(-s / 0.004f); }, rng);
    }
    return t.release();
}

std::vector<float> flipDart() {
    Track t = effectTrack(0.25f);
    Rng rng(0x4644);
    static constexpr std::array<Mode, 4> kTink = {{{3150.0f, 1.0f, 0.045f},
                                                   {4720.0f, 0.5f, 0.03f},
                                                   {6900.0f, 0.25f, 0.02f},
                                                   {1900.0f, 0.2f, 0.03f}}};
    addModes(t, 0, kTink, 0.7f);
    // The click decays in 1.5 ms and is finished well inside its 10 ms, leaving the ring of the
    // modes alone.
    addFilteredNoise(
        t, 0, 0.01f, NoiseBand::High, 0.7f, [](float) { return 4000.0f; },
        [](float s) { return 0.35f * rise(s, 0.0004f) * std::exp(-s / 0.0015f); }, rng);
    return t.release();
}

std::vector<float> flipPot() {
    Track t = effectTrack(0.4f);
    Rng rng(0x4650);
    static constexpr std::array<Mode, 4> kCeramic = {{{1020.0f, 0.7f, 0.05f},
                                                      {2380.0f, 1.0f, 0.035f},
                                                      {3710.0f, 0.6f, 0.025f},
                                                      {5290.0f, 0.35f, 0.018f}}};
    addModes(t, 0, kCeramic, 0.7f);
    // The pot rocks twice after the hit. The gaps shrink from 75 to 55 ms and the levels fall from
    // 0.7 to 0.3 to 0.12, like something settling.
    addModes(t, samplesFor(0.075), kCeramic, 0.3f, 1.03f);
    addModes(t, samplesFor(0.13), kCeramic, 0.12f, 0.98f);
    addFilteredNoise(
        t, 0, 0.02f, NoiseBand::Band, 0.9f, [](float) { return 3000.0f; },
        [](float s) { return 0.6f * rise(s, 0.0003f) * std::exp(-s / 0.003f); }, rng);
    return t.release();
}

std::vector<float> flipOke() {
    Track t = effectTrack(0.45f);
    Rng rng(0x4F4B);
    static constexpr std::array<Mode, 4> kTub = {{{240.0f, 1.0f, 0.1f},
                                                  {520.0f, 0.45f, 0.06f},
                                                  {865.0f, 0.3f, 0.04f},
                                                  {1370.0f, 0.15f, 0.025f}}};
    addModes(t, 0, kTub, 0.8f);
    // The air inside the bucket answers with a hollow resonance.
    addFilteredNoise(
        t, 0, 0.4f, NoiseBand::Band, 12.0f, [](float) { return 300.0f; },
        [](float s) { return 0.6f * rise(s, 0.002f) * std::exp(-s / 0.08f); }, rng);
    // A tick that decays in 4 ms marks the moment of contact, ahead of the longer tub modes and
    // air resonance.
    addFilteredNoise(
        t, 0, 0.03f, NoiseBand::Low, 0.7f, [](float) { return 2000.0f; },
        [](float s) { return 0.4f * rise(s, 0.0005f) * std::exp(-s / 0.004f); }, rng);
    return t.release();
}

}  // namespace edo::synth::clips
