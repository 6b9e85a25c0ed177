// Block maps with their stage's theme: the bytes before the first NUL are the theme file (none:
// the default look), the rest the map. The map's own "block:" line names its stage and number,
// so that a map is not refused for its file name alone. A map that compiles must give prefab
// JSON that reads back.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "tools/course/BlockPrefab.h"
#include "tools/course/CourseCompiler.h"
#include "tools/course/Diagnostic.h"
#include "tools/course/Theme.h"

namespace {

// "block: St01_bl07" → "St01" and "07"; St01 and 01 when the line is missing or of another form.
void NameFromMap(std::string_view map, std::string& stage, std::string& number) {
    stage = "St01";
    number = "01";
    constexpr std::string_view kKey = "block:";
    const size_t at = map.find(kKey);
    if (at == std::string_view::npos) return;
    std::string_view rest = map.substr(at + kKey.size());
    rest = rest.substr(0, rest.find('\n'));
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r'))
        rest.remove_suffix(1);
    const size_t bl = rest.rfind("_bl");
    if (bl == std::string_view::npos || bl == 0 || rest.size() != bl + 5) return;
    stage = std::string(rest.substr(0, bl));
    number = std::string(rest.substr(bl + 3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view themeText =
        nul == std::string_view::npos ? std::string_view() : input.substr(0, nul);
    const std::string_view mapText = nul == std::string_view::npos ? input : input.substr(nul + 1);

    edo::course::Diagnostics diags;
    edo::course::Theme theme;
    if (!themeText.empty()) {
        if (!edo::course::Theme::Parse("theme.json", themeText, theme, diags)) {
            edo::fuzz::Require(!diags.empty(), "a refused theme gives no reason");
            return 0;
        }
    }
    std::string stage, number;
    NameFromMap(mapText, stage, number);
    edo::course::BlockPrefab prefab;
    const std::string file = stage + "/bl" + number + ".txt";
    if (!edo::course::CourseCompiler::CompileMap(file, mapText, stage, number, theme, prefab,
                                                 diags)) {
        edo::fuzz::Require(!diags.empty(), "a refused map gives no reason");
        return 0;
    }
    for (const edo::course::Diagnostic& d : diags)
        (void)d.Format();
    const std::string json = prefab.ToJson();
    edo::fuzz::Require(!nlohmann::json::parse(json, nullptr, false).is_discarded(),
                       "a compiled block's prefab is not JSON");
    return 0;
}
