/*
 * Reads and writes the small JSON settings file and puts the render quality in force at the start
 * of a run. StartQuality is the entry point: it loads the file, lets a chosen level override and
 * save it, then sets the level. Load leaves the checking to Parse and turns each failure into
 * defaults, so a bad file never stops the start.
 */
#include "game/core/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace edo {

bool GameSettings::Parse(std::span<const uint8_t> bytes, GameSettings& out, std::string& error) {
    // Reset first, so every failing return below leaves the defaults; values are gathered in a
    // separate object and copied over only at the end.
    out = GameSettings{};
    if (bytes.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    // With exceptions off, bad syntax gives a discarded value instead of a throw.
    const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr,
                                                   /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer()) {
        error = "no whole-number \"version\"";
        return false;
    }
    // The match is exact, so raising kVersion makes existing files fall back to the defaults. An
    // added optional key does not need a new number.
    if (version->get<int64_t>() != kVersion) {
        error = "version " + version->dump() + ", not " + std::to_string(kVersion);
        return false;
    }
    GameSettings read;
    // A file without this key is valid and keeps the default level.
    if (const auto q = j.find("quality"); q != j.end()) {
        if (!q->is_string()) {
            error = "\"quality\" is not a text";
            return false;
        }
        const auto level = engine::RenderQuality::Parse(q->get_ref<const std::string&>());
        if (!level) {
            error = "unknown quality " + q->dump();
            return false;
        }
        read.quality = *level;
    }
    out = read;
    return true;
}

std::string GameSettings::Serialize() const {
    // The ordered variant keeps the keys in the order they are set, so the version stands first.
    nlohmann::ordered_json j;
    j["version"] = kVersion;
    j["quality"] = engine::RenderQuality::Name(quality);
    return j.dump(2) + "\n";
}

// The folder comes without a trailing slash: "save" gives "save/settings.json", and an empty
// folder gives the bare file name.
std::string GameSettings::PathIn(const std::string& folder) {
    return folder.empty() ? std::string(kFileName) : folder + "/" + kFileName;
}

GameSettings GameSettings::Load(const std::string& folder) {
    const std::string path = PathIn(folder);
    GameSettings s;
    const engine::FileReadResult r = engine::ReadFileBytes(path);
    if (r.missing()) return s;
    std::string error;
    if (!r.ok()) {
        engine::Log::Warning("{}: cannot be read ({}); the default settings apply", path, r.error);
    } else if (!Parse(r.bytes, s, error)) {
        engine::Log::Warning("{}: damaged ({}); the default settings apply", path, error);
    }
    return s;
}

bool GameSettings::Save(const std::string& folder) const {
    const std::string path = PathIn(folder);
    if (!folder.empty()) {
        if (const engine::FileWriteResult made = engine::CreateDirectories(folder); !made) {
            engine::Log::Error("{}: cannot be written: {}", path, made.error);
            return false;
        }
    }
    const std::string text = Serialize();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const engine::FileWriteResult w = engine::WriteFileAtomic(path, {bytes, text.size()});
    if (!w) engine::Log::Error("{}: cannot be written: {}", path, w.error);
    return w.ok;
}

}  // namespace edo

namespace edo {

engine::RenderQuality::Level GameSettings::StartQuality(
    const std::string& folder, std::optional<engine::RenderQuality::Level> chosen) {
    GameSettings s = Load(folder);
    if (chosen) {
        s.quality = *chosen;
        // The result is not needed here: Save logs a failure itself, and the chosen level still
        // applies to this run.
        s.Save(folder);
    }
    engine::RenderQuality::SetLevel(s.quality);
    engine::Log::Info("render quality {}", engine::RenderQuality::Name(s.quality));
    return s.quality;
}

}  // namespace edo
