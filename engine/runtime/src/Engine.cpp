#include "engine/runtime/Engine.h"

#include "engine/anim/AnimatorControllerCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"
#include "engine/tween/Tween.h"

namespace engine {

// Every piece of engine state that outlives a frame, one row each, in the order an engine sets
// them up; teardown walks the rows backwards. State that is not a row here would carry over from
// one engine to the next, so a new service starts with its row. The type registry is not engine
// state: the program fills it once, before its first engine.
struct EngineServices {
    struct Row {
        const char* name;
        void (*start)(Engine&, const Engine::Options&);
        void (*stop)(Engine&);
    };
    static const Row kRows[];
};

const EngineServices::Row EngineServices::kRows[] = {
    {"platform",
     [](Engine&, const Engine::Options& o) {
         Platform::Reset();
         Platform::SetPersistentDataPath(o.dataPath);
         Platform::SetSystemLanguage(o.language);
         Platform::SetDebugBuild(o.debugBuild);
     },
     [](Engine&) { Platform::Reset(); }},
    {"reports", [](Engine&, const Engine::Options&) { Report::Reset(); },
     [](Engine&) { Report::Reset(); }},
    {"time", [](Engine&, const Engine::Options&) { Time::Reset(); }, [](Engine&) {}},
    {"frame", [](Engine&, const Engine::Options&) { Frame::Reset(); },
     [](Engine&) { Frame::Reset(); }},
    // Failures stay counted after teardown: the program reads them for its exit status. The
    // source goes with the engine, so one engine's content (a test's files in memory) is never
    // read by the next.
    {"content",
     [](Engine&, const Engine::Options& o) {
         ContentFailures::Reset();
         if (o.contentSource)
             Content::SetSource(o.contentSource);
         else
             Content::SetRoot(o.contentRoot);
     },
     [](Engine&) { Content::SetSource(nullptr); }},
    {"random", [](Engine&, const Engine::Options& o) { Random::Seed(o.seed); }, [](Engine&) {}},
    {"input",
     [](Engine&, const Engine::Options&) {
         Input::Reset();
         InputInjector::Reset();
     },
     [](Engine&) {
         InputInjector::Reset();
         Input::Reset();
     }},
    {"layers", [](Engine&, const Engine::Options&) { Layers::Reset(); },
     [](Engine&) { Layers::Reset(); }},
    {"screen",
     [](Engine&, const Engine::Options&) {
         UICamera::SetScreenSize({0.0f, 0.0f});
         UICamera::SetSafeArea({});
     },
     [](Engine&) {
         UICamera::SetScreenSize({0.0f, 0.0f});
         UICamera::SetSafeArea({});
     }},
    {"render quality",
     [](Engine&, const Engine::Options&) {
         RenderSettings::SetShadowDistance(RenderSettings::kDefaultShadowDistance);
         RenderQuality::SetLevel(RenderQuality::kDefaultLevel);
     },
     [](Engine&) {
         RenderSettings::SetShadowDistance(RenderSettings::kDefaultShadowDistance);
         RenderQuality::SetLevel(RenderQuality::kDefaultLevel);
     }},
    {"scenes", [](Engine&, const Engine::Options&) { SceneManager::Reset(); },
     [](Engine&) { SceneManager::Reset(); }},
    {"prefabs", [](Engine&, const Engine::Options&) { PrefabCache::Clear(); },
     [](Engine&) { PrefabCache::Clear(); }},
    {"animator controllers",
     [](Engine&, const Engine::Options&) { AnimatorControllerCache::Clear(); },
     [](Engine&) { AnimatorControllerCache::Clear(); }},
    {"sprite collections", [](Engine&, const Engine::Options&) { SpriteCollection::ClearCache(); },
     [](Engine&) { SpriteCollection::ClearCache(); }},
    {"interface focus", [](Engine&, const Engine::Options&) { UIFocusScope::ResetState(); },
     [](Engine&) { UIFocusScope::ResetState(); }},
    {"sound clips", [](Engine&, const Engine::Options&) { AudioClips::Clear(); },
     [](Engine&) { AudioClips::Clear(); }},
    {"sound output", [](Engine&, const Engine::Options& o) { Audio::Init(o.audio); },
     [](Engine&) { Audio::Shutdown(); }},
    {"sequences", [](Engine&, const Engine::Options&) { SequenceScheduler::Clear(); },
     [](Engine&) { SequenceScheduler::Clear(); }},
    {"world", [](Engine& e, const Engine::Options&) { e.mWorld = std::make_unique<World>(); },
     [](Engine& e) { e.mWorld.reset(); }},
    // After the world, so that it goes first: its teardown then sends no trigger exits to
    // objects about to go too.
    {"physics", [](Engine&, const Engine::Options&) { Physics::Reset(); },
     [](Engine&) { Physics::Reset(); }},
    // Tweens hold handles into the world and go before it.
    {"tweens", [](Engine&, const Engine::Options&) { TweenSystem::Clear(); },
     [](Engine&) { TweenSystem::Clear(); }},
};

Engine::Engine(const Options& o) {
    for (const EngineServices::Row& row : EngineServices::kRows)
        row.start(*this, o);
}

Engine::~Engine() {
    for (size_t i = std::size(EngineServices::kRows); i-- > 0;)
        EngineServices::kRows[i].stop(*this);
}

void Engine::Tick(float realDelta) {
    Frame::Run(realDelta);
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Frame::Run(dt);
}

}  // namespace engine
