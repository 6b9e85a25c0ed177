// Each loader reports a file its content lacks the same way whether the content is a folder on
// disk or files in memory: the same failure counted, the same message but for where it looked.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryContentSource.h"
#include "engine/core/Report.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Png.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteCollection.h"

namespace edo::test {
namespace {

using engine::Content;
using engine::ContentFailures;

struct Loader {
    const char* what;
    std::function<void(std::string& error)> load;  // sets `error` where the loader hands one back
    bool counted;         // a content failure, rather than a problem reported once
    const char* message;  // the line logged, with where the source looked left out
};

const Loader kLoaders[] = {
    {"scene", [](std::string&) { engine::SceneManager::LoadSceneNow("Gone"); }, true,
     "cannot load scene 'Gone': no such scene"},
    {"prefab", [](std::string&) { engine::PrefabCache::Get("Gone"); }, true,
     "no prefab named 'Gone' (prefabs/Gone.json)"},
    {"animator controller", [](std::string&) { engine::AnimatorControllerCache::Load("Gone"); },
     true, "animator controller 'Gone': anim/Gone.json not found (anim/Gone.json)"},
    {"sound", [](std::string&) { engine::AudioClips::Load("Sound/Gone"); }, true,
     "sound 'Sound/Gone': Sound/Gone.wav not found"},
    {"sprite collection", [](std::string&) { engine::SpriteCollection::Get("Gone", 1); }, false,
     "sprite collection sprites/Gone@1x.json: not found (sprites/Gone@1x.json); its sprites "
     "draw nothing"},
    {"image",
     [](std::string& error) {
         std::vector<uint8_t> rgba;
         int w = 0, h = 0;
         if (!engine::Png::ReadContent("textures/Gone.png", rgba, w, h, error))
             engine::Log::Error("{}", error);
     },
     false, "textures/Gone.png: not found"},
};

struct Outcome {
    int failures = 0;
    size_t reports = 0;
    std::vector<std::string> errors;  // the error lines, with where the source looked cut out
};

// `loader` run once in an engine reading `source` (or the empty folder when null).
Outcome Load(const Loader& loader, std::shared_ptr<const engine::ContentSource> source,
             const std::string& emptyFolder) {
    engine::Engine eng({.contentRoot = emptyFolder, .contentSource = std::move(source)});
    const std::string where = Content::Path("");
    engine::LogCapture log;
    std::string error;
    loader.load(error);
    Outcome o;
    o.failures = ContentFailures::count();
    o.reports = engine::Report::count();
    for (const auto& line : log.lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        std::string text = line.text;
        for (size_t at; (at = text.find(where)) != std::string::npos;)
            text.erase(at, where.size());
        o.errors.push_back(text);
    }
    return o;
}

TEST(ContentSourceLoadingTest, AFileMissingFromMemoryIsReportedAsAFileMissingOnDisk) {
    TempDir empty;
    for (const Loader& l : kLoaders) {
        SCOPED_TRACE(l.what);
        const Outcome disk = Load(l, nullptr, empty.str());
        const Outcome memory =
            Load(l, std::make_shared<engine::MemoryContentSource>(), empty.str());
        for (const Outcome* o : {&disk, &memory}) {
            SCOPED_TRACE(o == &disk ? "disk" : "memory");
            EXPECT_EQ(o->failures, l.counted ? 1 : 0);
            EXPECT_EQ(o->errors, std::vector<std::string>{l.message});
        }
        EXPECT_EQ(disk.reports, memory.reports);
    }
}

}  // namespace
}  // namespace edo::test
