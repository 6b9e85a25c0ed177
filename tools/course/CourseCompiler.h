#pragma once
// The whole build step: every <blocks>/<Stage>/blNN.txt with its stage's theme.json becomes
// <out>/prefabs/<block>.json, and each stage with maps gets its water tile in <out>/textures/.
// Nothing is written unless every map and theme is right.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/course/BlockPrefab.h"
#include "tools/course/Diagnostic.h"
#include "tools/course/Theme.h"

namespace edo::course {

struct BlockReport {
    std::string block;
    int objects = 0;
    int volumes = 0;
    int pieces = 0;
    int batchTriangles = 0;
};

class CourseCompiler {
public:
    // One map: parsed, built and checked. False, with diagnostics, for a bad map.
    static bool CompileMap(const std::string& file, std::string_view text, const std::string& stage,
                           const std::string& number, const Theme& theme, BlockPrefab& out,
                           Diagnostics& diags);
    // Every stage folder under `blocks`. False, with diagnostics, if anything is wrong.
    static bool CompileAll(const std::filesystem::path& blocks, const std::filesystem::path& out,
                           Diagnostics& diags, std::vector<BlockReport>* reports = nullptr,
                           std::vector<BlockPrefab>* compiled = nullptr);
};

}  // namespace edo::course
