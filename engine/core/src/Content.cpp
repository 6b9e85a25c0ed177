#include "engine/core/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string& RootPath() {
    static std::string r = "content";
    return r;
}
}  // namespace

void Content::SetRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    RootPath() = std::move(root);
}

const std::string& Content::root() {
    return RootPath();
}

std::string Content::Path(std::string_view relative) {
    return RootPath() + "/" + std::string(relative);
}

bool Content::Exists(std::string_view relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Path(relative), ec);
}

bool Content::ReadText(std::string_view relative, std::string& out) {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

}  // namespace engine

#include "engine/core/Log.h"

namespace engine {
namespace {
int gFailures = 0;
}
void ContentFailures::Report(const std::string& message) {
    ++gFailures;
    Log::Error("{}", message);
}
int ContentFailures::count() {
    return gFailures;
}
void ContentFailures::Reset() {
    gFailures = 0;
}
}  // namespace engine
