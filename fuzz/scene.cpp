// Scene and prefab JSON: the input is written as a scene of its own beside the game's prefabs,
// animator controllers and texts, and loaded as the game loads a scene; what loads runs live
// for a few frames. Input that is no scene is read as a prefab, which runs the same way when it
// reads. Every component type of the engine and the game may be named.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzEngine.h"
#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {
constexpr int kFrames = 4;
constexpr float kFrameTime = 1.0f / 60.0f;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string& root = edo::fuzz::ContentRoot("prefabs,anim,Text");
    edo::fuzz::WriteFile(root + "/scenes/Fuzz.json", text);
    auto eng = edo::fuzz::MakeEngine(root);
    if (engine::SceneManager::LoadSceneNow("Fuzz")) {
        eng->Run(kFrames, kFrameTime);
        return 0;
    }
    std::string error;
    engine::GameObject* prefab = engine::SceneLoader::ParsePrefab(text, "prefabs/Fuzz.json", error);
    if (!prefab) {
        edo::fuzz::Require(!error.empty(), "a refused prefab gives no reason");
        return 0;
    }
    engine::World& world = eng->world();
    world.Adopt({prefab}, world.BeginScene());
    eng->Run(kFrames, kFrameTime);
    return 0;
}
