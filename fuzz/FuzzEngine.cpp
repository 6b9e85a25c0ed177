/*
 * Prepares the process once, with a silent log, registered types and a linked content folder, and
 * then builds a separate engine for each call.
 */
#include "FuzzEngine.h"

#include <string_view>

#include "FuzzSupport.h"
#include "engine/runtime/EngineTypes.h"
#include "game/GameTypes.h"

namespace edo::fuzz {

const std::string& ContentRoot(const std::string& linked) {
    // The initialiser runs only on the first call, so a later call with a different `linked` gets
    // the same root and no new links.
    static const std::string root = [&] {
        Quiet();
        engine::RegisterEngineTypes();
        edo::RegisterGameTypes();
        const std::string r = ScratchFolder() + "/content";
        std::string_view rest = linked;
        // "prefabs,anim" links prefabs, then anim; an empty list links nothing.
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            LinkContent(r, rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        return r;
    }();
    return root;
}

std::unique_ptr<engine::Engine> MakeEngine(const std::string& contentRoot,
                                           engine::Platform::Language language) {
    engine::Engine::Options o;
    o.contentRoot = contentRoot;
    o.dataPath = ScratchFolder() + "/data";
    o.language = language;
    return std::make_unique<engine::Engine>(o);
}

}  // namespace edo::fuzz
