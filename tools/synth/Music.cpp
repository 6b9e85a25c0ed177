// The two music loops. Every voice is written into looping tracks, so a note that rings past the
// end of the loop carries on at its start; the room is run twice around the loop so its tail does
// the same. The last sample therefore flows into the first.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

namespace edo::synth::clips {

using namespace dsp;

namespace {

struct Stem {
    const Track* track;
    float level;  // straight into the mix
    float send;   // into the room
};

std::vector<float> mixLoop(std::span<const Stem> stems, float roomFeedback, float wet,
                           float toneHz) {
    const std::int64_t n = stems.front().track->size();
    std::vector<float> dry(static_cast<std::size_t>(n), 0.0f);
    std::vector<float> send(dry.size(), 0.0f);
    for (const Stem& stem : stems) {
        const std::vector<float>& s = stem.track->samples();
        for (std::size_t i = 0; i < dry.size(); ++i) {
            dry[i] += stem.level * s[i];
            send[i] += stem.send * s[i];
        }
    }
    Reverb room(roomFeedback, 0.3f);
    OnePoleLowpass warmth(toneHz);
    DcBlocker dc;
    std::vector<float> out(dry.size(), 0.0f);
    // The first lap only fills the room and the filters; the second lap is kept.
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < dry.size(); ++i) {
            const float y = dc.process(warmth.process(dry[i] + wet * room.process(send[i])));
            if (lap == 1) out[i] = y;
        }
    }
    // Start the loop a moment before the downbeat, so the seam falls in the dying ring of the
    // previous bar rather than on the attack of the first hit.
    const auto lead = static_cast<std::ptrdiff_t>(samplesFor(0.025));
    std::rotate(out.begin(), out.end() - lead, out.end());
    return out;
}

// Beat clock of a loop: turns beats into sample positions, optionally with a human wobble.
class Clock {
public:
    Clock(std::int64_t samplesPerBeat, Rng& rng, float wobbleSeconds)
        : beat_(samplesPerBeat), rng_(rng), wobble_(wobbleSeconds) {}
    std::int64_t at(float beat) const {
        return static_cast<std::int64_t>(std::llround(beat * static_cast<float>(beat_)));
    }
    std::int64_t loose(float beat) {
        return at(beat) + samplesFor(static_cast<double>(rng_.range(-wobble_, wobble_)));
    }
    float seconds(float beats) const { return beats * static_cast<float>(beat_) / kRate; }

private:
    std::int64_t beat_;
    Rng& rng_;
    float wobble_;
};

// A five-note scale laid out over octaves: degree 0 is the root, 5 the root an octave up.
struct Pentatonic {
    int root;
    std::array<int, 5> steps;
    float hz(int degree) const {
        const int octave = degree >= 0 ? degree / 5 : -((4 - degree) / 5);
        const int index = degree - octave * 5;
        return midiToHz(
            static_cast<float>(root + 12 * octave + steps[static_cast<std::size_t>(index)]));
    }
};

struct MelodyNote {
    float beat;
    float beats;
    int degree;
};

}  // namespace

// Calm koto and shakuhachi in the yo scale on D, 72 beats per minute, eight bars.
std::vector<float> titleBgm() {
    constexpr std::int64_t kBeat = 18375;  // 72 beats per minute at 22050 Hz
    constexpr int kBars = 8;
    const std::int64_t length = kBeat * 4 * kBars;
    Rng rng(0x71713001);
    Clock clock(kBeat, rng, 0.004f);
    Track strings(length, true), bass(length, true), flute(length, true), drums(length, true);

    // Open, pentatonic chords under the melody (MIDI notes, low to high) and their bass notes.
    static constexpr std::array<std::array<int, 4>, kBars> kChords = {{{50, 57, 62, 64},
                                                                       {55, 62, 67, 69},
                                                                       {52, 59, 64, 67},
                                                                       {57, 64, 69, 71},
                                                                       {50, 57, 62, 64},
                                                                       {59, 62, 64, 69},
                                                                       {55, 62, 67, 69},
                                                                       {57, 64, 69, 71}}};
    static constexpr std::array<int, kBars> kBass = {38, 43, 40, 45, 38, 35, 43, 45};
    // Which chord note each eighth plays; -1 rests.
    static constexpr std::array<std::array<int, 8>, 2> kPatterns = {
        {{0, 1, 2, 3, 2, 3, 1, 2}, {0, 2, 3, 2, 1, 2, 3, -1}}};

    for (int bar = 0; bar < kBars; ++bar) {
        const auto b = static_cast<std::size_t>(bar);
        const auto& pattern = kPatterns[b % 2];
        for (int step = 0; step < 8; ++step) {
            const int pick = pattern[static_cast<std::size_t>(step)];
            if (pick < 0) continue;
            const float accent = step == 0 ? 0.9f : step % 2 == 0 ? 0.72f : 0.58f;
            const float midi = static_cast<float>(kChords[b][static_cast<std::size_t>(pick)]);
            inst::koto(strings,
                       clock.loose(static_cast<float>(bar * 4) + 0.5f * static_cast<float>(step)),
                       midiToHz(midi), 0.5f * accent * rng.range(0.92f, 1.05f), rng);
        }
        const float root = static_cast<float>(kBass[b]);
        inst::koto(bass, clock.loose(static_cast<float>(bar * 4)), midiToHz(root), 0.8f, rng);
        inst::koto(bass, clock.loose(static_cast<float>(bar * 4) + 2.5f), midiToHz(root + 12.0f),
                   0.4f, rng);
    }

    // Shakuhachi melody (yo scale on D4).
    const Pentatonic yo{62, {0, 2, 5, 7, 9}};
    static constexpr std::array<MelodyNote, 21> kMelody = {{
        {0.0f, 3.0f, 5},  {3.0f, 0.5f, 4},  {3.5f, 0.5f, 3},                     // bar 1
        {4.0f, 2.0f, 4},  {6.0f, 2.0f, 3},                                       // bar 2
        {8.0f, 1.5f, 2},  {9.5f, 0.5f, 3},  {10.0f, 2.0f, 1},                    // bar 3
        {12.0f, 3.5f, 3},                                                        // bar 4
        {16.0f, 1.0f, 5}, {17.0f, 1.0f, 6}, {18.0f, 2.0f, 7},                    // bar 5
        {20.0f, 1.5f, 6}, {21.5f, 0.5f, 5}, {22.0f, 2.0f, 4},                    // bar 6
        {24.0f, 1.0f, 3}, {25.0f, 1.0f, 4}, {26.0f, 1.0f, 3}, {27.0f, 1.0f, 2},  // bar 7
        {28.0f, 2.0f, 1}, {30.0f, 2.0f, 3},                                      // bar 8
    }};
    inst::FluteStyle shakuhachi;
    shakuhachi.vibratoRate = 4.8f;
    for (const MelodyNote& note : kMelody) {
        inst::flute(flute, clock.at(note.beat), yo.hz(note.degree),
                    clock.seconds(note.beats) * 0.92f, 0.55f, rng, shakuhachi);
    }

    // Soft drums: a low taiko on each downbeat, the hand drum answering late in the bar, and the
    // wooden clappers calling the turn back to the top.
    for (int bar = 0; bar < kBars; ++bar) {
        const float top = static_cast<float>(bar * 4);
        inst::taiko(drums, clock.loose(top), 0.55f, rng, 0.9f);
        if (bar % 4 == 3) inst::taiko(drums, clock.loose(top + 3.5f), 0.35f, rng, 0.9f);
        inst::tsuzumi(drums, clock.loose(top + 3.0f), 0.45f, rng);
        if (bar % 2 == 1) inst::tsuzumi(drums, clock.loose(top + 1.5f), 0.3f, rng, 1.12f);
    }
    inst::hyoshigi(drums, clock.at(31.0f), 0.35f, rng);
    inst::hyoshigi(drums, clock.at(31.5f), 0.4f, rng);

    const std::array<Stem, 4> stems = {{{&strings, 1.3f, 0.5f},
                                        {&bass, 0.7f, 0.2f},
                                        {&flute, 0.33f, 0.3f},
                                        {&drums, 0.45f, 0.2f}}};
    return mixLoop(stems, 0.84f, 0.55f, 7000.0f);
}

// Driving taiko, shamisen riffs and a fue-like flute in the in scale on E, 150 beats per minute,
// sixteen bars.
std::vector<float> gameBgm() {
    constexpr std::int64_t kBeat = 8820;  // 150 beats per minute at 22050 Hz
    constexpr int kBars = 16;
    const std::int64_t length = kBeat * 4 * kBars;
    Rng rng(0x6A6E3002);
    Clock clock(kBeat, rng, 0.003f);
    Track strings(length, true), bass(length, true), flute(length, true), taiko(length, true),
        perc(length, true);

    const Pentatonic in{52, {0, 1, 5, 7, 8}};  // E3 F3 A3 B3 C4
    // Root degree of each bar, and the riff the shamisen drives around it.
    static constexpr std::array<int, kBars> kRoots = {0, 0, 1, 0, 2, 2, 1, 3,
                                                      2, 1, 2, 1, 2, 0, 0, 3};
    static constexpr std::array<int, 8> kRiff = {0, 5, 3, 5, 4, 3, 2, 3};
    constexpr int kFillBar = kBars - 1;

    for (int bar = 0; bar < kBars; ++bar) {
        const auto b = static_cast<std::size_t>(bar);
        const float top = static_cast<float>(bar * 4);
        const int root = kRoots[b];
        const int steps = bar == kFillBar ? 4 : 8;  // the last bar leaves room for the drums
        for (int step = 0; step < steps; ++step) {
            const float accent = step == 0 ? 1.0f : step % 2 == 0 ? 0.85f : 0.7f;
            inst::shamisen(strings, clock.loose(top + 0.5f * static_cast<float>(step)),
                           in.hz(root + kRiff[static_cast<std::size_t>(step)]),
                           0.5f * accent * rng.range(0.92f, 1.05f), rng);
        }
        inst::koto(bass, clock.loose(top), in.hz(root - 5), 0.75f, rng);
        inst::koto(bass, clock.loose(top + 2.0f), in.hz(root - 5), 0.5f, rng);
    }

    // Flute melody (in scale on E4): a first phrase, then a higher, busier answer.
    const Pentatonic melodyScale{64, {0, 1, 5, 7, 8}};
    static constexpr std::array<MelodyNote, 52> kMelody = {{
        {0.0f, 1.5f, 3},  {1.5f, 0.5f, 4},  {2.0f, 1.0f, 3},  {3.0f, 1.0f, 2},   // bar 1
        {4.0f, 2.0f, 3},  {6.0f, 1.0f, 5},  {7.0f, 1.0f, 4},                     // bar 2
        {8.0f, 1.5f, 3},  {9.5f, 0.5f, 2},  {10.0f, 1.0f, 1}, {11.0f, 1.0f, 2},  // bar 3
        {12.0f, 3.0f, 0},                                                        // bar 4
        {16.0f, 1.0f, 5}, {17.0f, 1.0f, 6}, {18.0f, 1.5f, 5}, {19.5f, 0.5f, 4},  // bar 5
        {20.0f, 2.0f, 3}, {22.0f, 1.0f, 4}, {23.0f, 1.0f, 5},                    // bar 6
        {24.0f, 1.0f, 7}, {25.0f, 1.0f, 6}, {26.0f, 1.0f, 5}, {27.0f, 1.0f, 4},  // bar 7
        {28.0f, 2.0f, 3}, {30.0f, 1.0f, 2}, {31.0f, 1.0f, 3},                    // bar 8
        {32.0f, 0.5f, 5}, {32.5f, 0.5f, 5}, {33.0f, 1.0f, 7}, {34.0f, 1.0f, 6},
        {35.0f, 1.0f, 5},                    // bar 9
        {36.0f, 2.0f, 4}, {38.0f, 2.0f, 3},  // bar 10
        {40.0f, 0.5f, 5}, {40.5f, 0.5f, 5}, {41.0f, 1.0f, 7}, {42.0f, 1.0f, 8},
        {43.0f, 1.0f, 7},                                                        // bar 11
        {44.0f, 3.0f, 6}, {47.0f, 1.0f, 5},                                      // bar 12
        {48.0f, 1.0f, 4}, {49.0f, 1.0f, 5}, {50.0f, 1.0f, 3}, {51.0f, 1.0f, 4},  // bar 13
        {52.0f, 1.0f, 2}, {53.0f, 1.0f, 3}, {54.0f, 2.0f, 1},                    // bar 14
        {56.0f, 1.5f, 0}, {57.5f, 0.5f, 1}, {58.0f, 1.0f, 2}, {59.0f, 1.0f, 3},  // bar 15
        {60.0f, 2.0f, 3},                                                        // bar 16
    }};
    inst::FluteStyle fue;
    fue.vibratoRate = 6.0f;
    fue.vibratoCents = 14.0f;
    fue.breath = 0.22f;
    fue.attack = 0.03f;
    fue.release = 0.1f;
    fue.scoopCents = 35.0f;
    fue.harmonics = 0.3f;
    for (const MelodyNote& note : kMelody) {
        inst::flute(flute, clock.at(note.beat), melodyScale.hz(note.degree),
                    clock.seconds(note.beats) * 0.9f, 0.5f, rng, fue);
    }

    // Drums. The big taiko drives "don . . don | don don . don"; bar 8 ends in a short run and
    // the last bar is a full roll back to the top.
    struct Hit {
        float beat;
        float gain;
    };
    static constexpr std::array<Hit, 5> kGroove = {
        {{0.0f, 1.0f}, {1.5f, 0.55f}, {2.0f, 0.9f}, {2.5f, 0.5f}, {3.5f, 0.65f}}};
    static constexpr std::array<Hit, 4> kRun = {
        {{3.0f, 0.8f}, {3.25f, 0.6f}, {3.5f, 0.8f}, {3.75f, 0.9f}}};
    static constexpr std::array<Hit, 12> kRoll = {{{0.0f, 1.0f},
                                                   {0.5f, 0.6f},
                                                   {1.0f, 0.8f},
                                                   {1.5f, 0.6f},
                                                   {2.0f, 0.9f},
                                                   {2.25f, 0.5f},
                                                   {2.5f, 0.8f},
                                                   {2.75f, 0.6f},
                                                   {3.0f, 1.0f},
                                                   {3.25f, 0.7f},
                                                   {3.5f, 0.9f},
                                                   {3.75f, 1.0f}}};
    static constexpr std::array<float, 8> kShimeAccent = {0.7f, 0.35f, 0.5f, 0.35f,
                                                          0.7f, 0.35f, 0.5f, 0.4f};
    for (int bar = 0; bar < kBars; ++bar) {
        const float top = static_cast<float>(bar * 4);
        if (bar == kFillBar) {
            for (const Hit& h : kRoll)
                inst::taiko(taiko, clock.loose(top + h.beat), h.gain, rng);
            continue;
        }
        for (const Hit& h : kGroove) {
            if (bar == 7 && h.beat >= 3.0f) continue;
            inst::taiko(taiko, clock.loose(top + h.beat), h.gain, rng);
        }
        if (bar == 7) {
            for (const Hit& h : kRun)
                inst::taiko(taiko, clock.loose(top + h.beat), h.gain, rng, 1.1f);
        }
        for (int step = 0; step < 8; ++step) {
            inst::shime(perc, clock.loose(top + 0.5f * static_cast<float>(step)),
                        kShimeAccent[static_cast<std::size_t>(step)], rng);
        }
        if (bar % 2 == 1) inst::shime(perc, clock.loose(top + 3.75f), 0.3f, rng);
        inst::hyoshigi(perc, clock.loose(top + 1.0f), 0.45f, rng);
        inst::hyoshigi(perc, clock.loose(top + 3.0f), 0.5f, rng);
        if (bar >= 8) {
            for (int off = 0; off < 4; ++off) {
                inst::kane(perc, clock.loose(top + 0.5f + static_cast<float>(off)), 0.3f, rng);
            }
        }
    }

    const std::array<Stem, 5> stems = {{{&strings, 1.5f, 0.4f},
                                        {&bass, 0.55f, 0.1f},
                                        {&flute, 0.4f, 0.3f},
                                        {&taiko, 0.6f, 0.1f},
                                        {&perc, 0.55f, 0.2f}}};
    return mixLoop(stems, 0.8f, 0.7f, 8000.0f);
}

}  // namespace edo::synth::clips
