// Animator controllers: a controller that reads is played on a small object that has every part
// its clips name, for a second of frames in which its parameters flip and its states are asked
// for by name, so that transitions, exit times, events and poses all run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzEngine.h"
#include "FuzzSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

// More parts than this only repeat what the first ones show, at the cost of speed.
constexpr size_t kMaxParts = 32;
constexpr int kFrames = 60;

// The object at `path` below `root`, made with every object on the way that is missing.
void MakePart(engine::World& world, engine::GameObject* root, std::string_view path) {
    engine::Transform* at = &root->transform();
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        engine::Transform* next = at->Find(name);
        if (!next) {
            next = &world.CreateGameObject(std::string(name))->transform();
            next->SetParent(at, false);
        }
        at = next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto controller = std::make_shared<engine::AnimatorController>();
    std::string error;
    edo::fuzz::Quiet();
    if (!engine::AnimatorController::Parse(text, "anim/Fuzz.json", *controller, error)) {
        edo::fuzz::Require(!error.empty(), "a refused controller gives no reason");
        return 0;
    }
    const std::string& root = edo::fuzz::ContentRoot("");
    auto eng = edo::fuzz::MakeEngine(root);
    engine::World& world = eng->world();
    engine::GameObject* object = world.CreateGameObject("Animated");
    for (size_t i = 0; i < std::min(controller->partPaths.size(), kMaxParts); ++i)
        MakePart(world, object, controller->partPaths[i]);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);

    size_t state = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (!controller->parameters.empty()) {
            const auto& p =
                controller->parameters[static_cast<size_t>(frame) % controller->parameters.size()];
            animator->SetBool(p.hash, !animator->GetBool(p.hash));
        }
        if (frame % 7 == 3 && !controller->layers.empty()) {
            const auto& layer = controller->layers[state % controller->layers.size()];
            if (!layer.states.empty())
                animator->Play(layer.states[state % layer.states.size()].fullPath);
            ++state;
        }
        eng->Run(1, 1.0f / 60.0f);
        for (int l = 0; l < animator->layerCount(); ++l)
            (void)animator->GetCurrentAnimatorStateInfo(l);
    }
    return 0;
}
