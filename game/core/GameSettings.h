#pragma once
// The player's settings kept beside the save files, in "settings.json": for now the render
// quality level. A missing file gives the defaults without a word; a damaged one (not JSON, wrong
// types, an unknown level or version) gives the defaults with one log line naming the file, and
// is written whole again by the next save. The save files' own formats do not change.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/render/RenderQuality.h"

namespace edo {

struct GameSettings {
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kVersion = 1;
    // Larger than any file this game writes by far; what is larger was not written by it.
    static constexpr size_t kMaxBytes = 64 * 1024;

    engine::RenderQuality::Level quality = engine::RenderQuality::kDefaultLevel;

    // The settings the bytes hold, or false with the reason and `out` at the defaults. Keys this
    // version does not know are ignored, so that an older game reads a newer file's level.
    static bool Parse(std::span<const uint8_t> bytes, GameSettings& out, std::string& error);
    std::string Serialize() const;

    // The file in `folder`, as the class comment says.
    static GameSettings Load(const std::string& folder);
    // Replaces the file in `folder` atomically; false, logged, when it cannot.
    bool Save(const std::string& folder) const;

    static std::string PathIn(const std::string& folder);

    // The level a run starts at, set in force: `chosen` (the command line's) where given, then
    // also remembered in the file; else the file's; else the default.
    static engine::RenderQuality::Level StartQuality(
        const std::string& folder, std::optional<engine::RenderQuality::Level> chosen);
};

}  // namespace edo
