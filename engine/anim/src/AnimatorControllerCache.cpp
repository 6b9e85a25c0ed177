/*
 * Turns a bare controller name into a shared, read-only controller parsed from JSON under anim/,
 * and keeps every outcome until the map is cleared. Load consults the map first; on a miss it
 * checks the name, reads and parses the file, and stores the result, null included. The map has no
 * lock, so calls must not overlap between threads.
 */
#include "engine/anim/AnimatorControllerCache.h"

#include <map>
#include <string>

#include "engine/core/Content.h"

namespace engine {
namespace {
// Failed names stay in the map as null, so they are reported once and never read again.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

// Keeps a name from reaching outside anim/: "run.fast" passes, while "", "a/b" and "a..b" are
// refused.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;

    const std::string what = "animator controller '" + std::string(name) + "'";
    std::shared_ptr<const AnimatorController> result;
    if (!IsPlainName(name)) {
        ContentFailures::Report(what + ": a controller is named by its file name in anim/");
    } else {
        const std::string rel = "anim/" + std::string(name) + ".json";
        std::string text;
        if (const ContentRead read = Content::ReadText(rel, text); read.missing()) {
            ContentFailures::Report(what + ": " + rel + " not found (" + Content::Path(rel) + ")");
        } else if (!read) {
            ContentFailures::Report(what + ": cannot read " + Content::Path(rel) + ": " +
                                    read.error);
        } else {
            auto c = std::make_shared<AnimatorController>();
            c->name = std::string(name);
            std::string error;
            if (AnimatorController::Parse(text, rel, *c, error))
                result = std::move(c);
            else
                ContentFailures::Report(what + ": " + error);
        }
    }
    // A refused name is stored as well, so a file that is added or repaired later is seen only
    // after Clear.
    cache.emplace(std::string(name), result);
    return result;
}

// Controllers already handed out live on through their shared pointers.
void AnimatorControllerCache::Clear() {
    Cache().clear();
}

}  // namespace engine
