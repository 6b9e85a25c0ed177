#include "engine/runtime/Engine.h"

#include "engine/anim/AnimatorControllerCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/UICamera.h"
#include "engine/tween/Tween.h"

namespace engine {

Engine::Engine(const Options& o) {
    Time::Reset();
    Frame::Reset();
    SceneManager::Reset();
    ContentFailures::Reset();
    Content::SetRoot(o.contentRoot);
    Random::Seed(o.seed);
    Input::Reset();
    Layers::Reset();
    UICamera::SetScreenSize({0.0f, 0.0f});
    Audio::Init(o.audio);
    Physics::Reset();
    mWorld = std::make_unique<World>();
}

Engine::~Engine() {
    TweenSystem::Clear();
    // Before the world goes, so its teardown sends no trigger exits to objects about to go too.
    Physics::Reset();
    mWorld.reset();
    SequenceScheduler::Clear();
    PrefabCache::Clear();
    AnimatorControllerCache::Clear();
    AudioClips::Clear();
    Audio::Shutdown();
    SceneManager::Reset();
    Frame::Reset();
}

void Engine::Tick(float realDelta) {
    Frame::Run(realDelta);
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Frame::Run(dt);
}

}  // namespace engine
