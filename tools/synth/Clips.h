#pragma once

// The recipe for each clip. Every function returns raw float samples at dsp::kRate; Synth.cpp
// finishes and scales them. Music comes back as a ready loop whose end flows into its start.

#include <vector>

namespace edo::synth::clips {

// Music (Music.cpp)
std::vector<float> titleBgm();
std::vector<float> gameBgm();

// Effects (Effects.cpp)
std::vector<float> decide();
std::vector<float> jump();
std::vector<float> move();
std::vector<float> swing();
std::vector<float> landing();
std::vector<float> furoshiki();
std::vector<float> mizugumo();
std::vector<float> kaginawa();
std::vector<float> water();
std::vector<float> fall();
std::vector<float> bump();
std::vector<float> damage();
std::vector<float> getItem();
std::vector<float> slash();
std::vector<float> clash();
std::vector<float> gameClear();
std::vector<float> gameOver();
std::vector<float> coin();
std::vector<float> bomb();
std::vector<float> flipDart();
std::vector<float> flipPot();
std::vector<float> flipOke();

}  // namespace edo::synth::clips
