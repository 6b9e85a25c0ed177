#pragma once
// The program's content (scenes, prefabs, sprite pages, sounds, texts, animator controllers):
// every loader reads it here, from the source the engine was given, so that the same code runs
// from a folder on disk, an Android package's assets or memory.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentSource.h"

namespace engine {

class Content {
public:
    // Reads from the folder `root` on disk from now on.
    static void SetRoot(std::string root);
    // Reads from `source` from now on; null goes back to the folder "content".
    static void SetSource(std::shared_ptr<const ContentSource> source);
    static const ContentSource& source();

    // Where `relative` is read from, for messages (see ContentSource::Where).
    static std::string Path(std::string_view relative);
    static bool Exists(std::string_view relative);
    // The whole file; `out` is replaced on success and untouched otherwise. A path that is not a
    // plain relative one (empty, from the top of the disk, or climbing out with "..") is refused
    // by every source alike, so content cannot name a file outside the content.
    static ContentRead ReadBytes(std::string_view relative, std::vector<std::uint8_t>& out);
    static ContentRead ReadText(std::string_view relative, std::string& out);
    // Whether `relative` is a path every source reads the same way.
    static bool IsContentPath(std::string_view relative);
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
