// edo-synth OUTDIR: renders every sound clip of the game into OUTDIR/<Name>.wav.

#include <exception>
#include <iostream>

#include "tools/synth/Synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: edo-synth OUTDIR\n";
        return 2;
    }
    try {
        if (auto error = edo::synth::writeAllClips(argv[1])) {
            std::cerr << "edo-synth: " << *error << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "edo-synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
