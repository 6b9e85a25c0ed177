#pragma once
// Where the program's content lives (scenes, prefabs, sounds, texts) and reading files from it.
#include <string>
#include <string_view>

namespace engine {

class Content {
public:
    static void SetRoot(std::string root);
    static const std::string& root();
    // Root + "/" + relative path.
    static std::string Path(std::string_view relative);
    static bool Exists(std::string_view relative);
    // Whole file as text; false (out untouched) when it cannot be read.
    static bool ReadText(std::string_view relative, std::string& out);
};

}  // namespace engine

namespace engine {
// Counts content that failed to load (scenes, prefabs, clips, texts), for the program's status.
class ContentFailures {
public:
    static void Report(const std::string& message);  // error log + count
    static int count();
    static void Reset();
};
}  // namespace engine
