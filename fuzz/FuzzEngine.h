#pragma once
// A headless engine for the targets that run what they read: the engine's and the game's types
// registered once per process, and a content root in the scratch folder where a target writes
// the file under test beside links to the repository's own content.
#include <memory>
#include <string>

#include "engine/runtime/Engine.h"

namespace edo::fuzz {

// The scratch content root, with the repository's content folders `linked` (comma-separated,
// for example "prefabs,anim") linked into it; made at the first call.
const std::string& ContentRoot(const std::string& linked);
// A fresh engine over ContentRoot(), its save folder in the scratch folder too. Every input gets
// its own, so nothing one input leaves behind changes how the next one runs.
std::unique_ptr<engine::Engine> MakeEngine(
    const std::string& contentRoot,
    engine::Platform::Language language = engine::Platform::Language::English);

}  // namespace edo::fuzz
