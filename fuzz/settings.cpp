// The settings file: what reads is written again and must read back to the same settings and the
// same text; what is refused must say why and leave the defaults in force.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "game/core/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    edo::fuzz::Quiet();
    edo::GameSettings read;
    std::string error;
    if (!edo::GameSettings::Parse(std::span<const std::uint8_t>(data, size), read, error)) {
        edo::fuzz::Require(!error.empty(), "a refused settings file gives no reason");
        edo::fuzz::Require(read.quality == edo::GameSettings{}.quality,
                           "a refused settings file leaves other than the defaults");
        return 0;
    }
    const std::string written = read.Serialize();
    edo::GameSettings again;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(written.data());
    edo::fuzz::Require(edo::GameSettings::Parse(std::span(bytes, written.size()), again, error),
                       "written settings do not read back: " + error);
    edo::fuzz::Require(again.quality == read.quality, "the quality level changed on the way");
    edo::fuzz::Require(again.Serialize() == written, "the settings are written differently");
    return 0;
}
