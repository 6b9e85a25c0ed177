/*
 * Compiles a folder of stage folders in two phases: everything is first read and built in memory,
 * and only then are files written. CompileAll gathers the stages in a fixed order and passes each
 * map, with its stage's theme, to CompileMap, which parses it, builds the prefab and checks it.
 * Faults do not end the run at once but collect in the shared diagnostics list. Growth of that
 * list past its length at entry is what decides failure, so a caller may hand in a list that
 * already holds entries.
 */
#include "tools/course/CourseCompiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/course/BlockMapParser.h"
#include "tools/course/BlockValidator.h"
#include "tools/course/SceneryBuilder.h"
#include "tools/course/WaterTexture.h"

namespace edo::course {
namespace fs = std::filesystem;
namespace {

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Leaves a file alone when it already holds these bytes, so its time stamp tells what changed.
bool WriteIfChanged(const fs::path& p, std::string_view bytes, Diagnostics& diags) {
    std::string old;
    if (ReadFile(p, old) && old == bytes) return true;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        diags.push_back({p.generic_string(), 1, 1, "cannot write this file"});
        return false;
    }
    return true;
}

// "bl07.txt" → "07"; empty for any other name.
std::string BlockNumber(const std::string& name) {
    // The length test must come first: comparing at offset 4 throws on a shorter name, and the
    // digit tests index characters 2 and 3. "bl7.txt" has seven characters and is refused here.
    if (name.size() != 8 || name.compare(0, 2, "bl") != 0 || name.compare(4, 4, ".txt") != 0)
        return {};
    // The casts matter because isdigit is undefined for negative values, which a plain char
    // outside ASCII can hold.
    if (!std::isdigit(static_cast<unsigned char>(name[2])) ||
        !std::isdigit(static_cast<unsigned char>(name[3])))
        return {};
    return name.substr(2, 2);
}

struct Stage {
    std::string name;
    fs::path dir;
    std::vector<std::pair<std::string, fs::path>> maps;  // number, file
    bool hasTheme = false;
};

}  // namespace

bool CourseCompiler::CompileMap(const std::string& file, std::string_view text,
                                const std::string& stage, const std::string& number,
                                const Theme& theme, BlockPrefab& out, Diagnostics& diags) {
    BlockMap map;
    if (!BlockMapParser::Parse(file, text, stage, number, map, diags)) return false;
    // The prefab is stored before the check, so a block that breaks a rule still leaves its prefab
    // in `out`; use it only when the result is true. A map that fails to parse leaves `out` as it
    // was.
    out = BlockPrefab::Make(map, theme);
    return BlockValidator::Check(map, out, diags);
}

bool CourseCompiler::CompileAll(const fs::path& blocks, const fs::path& outDir, Diagnostics& diags,
                                std::vector<BlockReport>* reports,
                                std::vector<BlockPrefab>* compiled) {
    const size_t before = diags.size();
    std::error_code ec;
    if (!fs::is_directory(blocks, ec)) {
        diags.push_back({blocks.generic_string(), 1, 1, "no such folder of block maps"});
        return false;
    }
    std::vector<Stage> stages;
    for (const fs::directory_entry& e : fs::directory_iterator(blocks, ec)) {
        const std::string name = e.path().filename().string();
        if (!e.is_directory() || name.empty() || name[0] == '.') continue;
        Stage s;
        s.name = name;
        s.dir = e.path();
        for (const fs::directory_entry& f : fs::directory_iterator(e.path(), ec)) {
            const std::string file = f.path().filename().string();
            if (!f.is_regular_file()) continue;
            if (file == "theme.json") {
                s.hasTheme = true;
            } else if (const std::string n = BlockNumber(file); !n.empty()) {
                s.maps.emplace_back(n, f.path());
            } else if (f.path().extension() == ".txt") {
                // A misnamed map is an error, not a skipped file: this entry makes the whole run
                // fail before anything is written. Files with other extensions are passed over
                // silently.
                diags.push_back({f.path().generic_string(), 1, 1,
                                 "block maps are named blNN.txt (two digits); this file is not "
                                 "read"});
            }
        }
        std::sort(s.maps.begin(), s.maps.end());
        stages.push_back(std::move(s));
    }
    // Directory iteration has no defined order, so stages and maps are sorted to keep diagnostics,
    // reports and prefabs in the same order on every machine.
    std::sort(stages.begin(), stages.end(),
              [](const Stage& a, const Stage& b) { return a.name < b.name; });

    std::vector<BlockPrefab> prefabs;
    std::map<std::string, Theme> themes;  // stages with maps
    for (const Stage& s : stages) {
        if (s.maps.empty()) continue;
        Theme theme;
        const fs::path themeFile = s.dir / "theme.json";
        if (!s.hasTheme) {
            // The run goes on with a default theme, so that faults in this stage's maps are
            // reported in the same pass; the entry itself already rules out any writing.
            diags.push_back({themeFile.generic_string(), 1, 1,
                             "missing: a stage folder with block maps needs theme.json"});
        } else {
            std::string text;
            if (!ReadFile(themeFile, text))
                diags.push_back({themeFile.generic_string(), 1, 1, "cannot read this file"});
            else
                Theme::Parse(themeFile.generic_string(), text, theme, diags);
        }
        themes[s.name] = theme;
        for (const auto& [number, file] : s.maps) {
            std::string text;
            if (!ReadFile(file, text)) {
                diags.push_back({file.generic_string(), 1, 1, "cannot read this file"});
                continue;
            }
            BlockPrefab p;
            if (CompileMap(file.generic_string(), text, s.name, number, theme, p, diags))
                prefabs.push_back(std::move(p));
        }
    }
    // The gate between the phases: one entry from any stage stops the run here, before a folder is
    // made, and leaves `reports` and `compiled` untouched.
    if (diags.size() != before) return false;

    fs::create_directories(outDir / "prefabs", ec);
    if (!themes.empty()) fs::create_directories(outDir / "textures", ec);
    for (const BlockPrefab& p : prefabs) {
        // The result can be ignored because a failed write adds a diagnostic, which the comparison
        // at the end picks up.
        WriteIfChanged(outDir / "prefabs" / (p.name + ".json"), p.ToJson(), diags);
        if (reports)
            reports->push_back({p.name, p.ObjectCount(), static_cast<int>(p.volumes.size()),
                                static_cast<int>(p.pieces.size()), p.BatchTriangles()});
    }
    for (const auto& [stage, theme] : themes) {
        const std::vector<uint8_t> png = WaterTexture::EncodePng(
            WaterTexture::Pixels(theme), WaterTexture::kSize, WaterTexture::kSize);
        const fs::path file = outDir / "textures" / (SceneryBuilder::WaterTexture(stage) + ".png");
        if (png.empty())
            diags.push_back({file.generic_string(), 1, 1, "cannot encode the water tile"});
        else
            WriteIfChanged(file,
                           std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                           diags);
    }
    // Moved out last, since the loop above still reads the prefabs.
    if (compiled) *compiled = std::move(prefabs);
    // With no maps at all, no write could have failed above, so this test is what reports a folder
    // that could not be made.
    if (!fs::is_directory(outDir / "prefabs"))
        diags.push_back({(outDir / "prefabs").generic_string(), 1, 1, "cannot make this folder"});
    return diags.size() == before;
}

}  // namespace edo::course
