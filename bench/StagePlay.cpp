/*
 * Sets up an engine with a hidden device, then drives a stage frame by frame through Tick. The
 * StagePlay constructor installs the input hook, Start goes by way of the title and ticks until
 * the stage is active, and PlayOn ticks on from there. The hook is static state of Frame, so one
 * StagePlay feeds input at a time, until Stop clears it.
 */
#include "StagePlay.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/Frame.h"
#include "game/GameTypes.h"
#include "game/core/Game.h"
#include "game/player/AutoPlayer.h"
#include "game/player/NinjaPlayer.h"

namespace edo::bench {

StageRig::StageRig() {
    engine::RegisterEngineTypes();
    edo::RegisterGameTypes();
    engine::Engine::Options o;
    o.contentRoot = EDO_CONTENT_DIR;
    o.dataPath = data.str();
    eng = std::make_unique<engine::Engine>(o);
}

bool StageRig::Open(benchmark::State& state, int width, int height,
                    const engine::GraphicsDevice::Options& options) {
    std::string error;
    device = engine::GraphicsDevice::CreateHidden(width, height, options, error);
    if (!device) state.SkipWithError(("no GL context: " + error).c_str());
    return device != nullptr;
}

StagePlay::StagePlay(int width, int height) {
    mPlatform.SetScreen(width, height, width, height, 96.0f);
    // The lambda holds this, so the hook must be cleared before the object dies. Injected input is
    // drained before Apply hands the frame on.
    engine::Frame::SetInputHook([this] {
        mPlatform.BeginFrame(engine::Time::frameCount());
        engine::InputInjector::Drain(mPlatform);
        engine::Input::Apply(mPlatform.frame());
    });
    mFeeding = true;
}

StagePlay::~StagePlay() {
    Stop();
}

void StagePlay::Stop() {
    // The flag makes a second Stop, such as the destructor's, leave alone a hook set since.
    if (mFeeding) engine::Frame::SetInputHook(nullptr);
    mFeeding = false;
}

bool StagePlay::Start(engine::Engine& eng, const char* stage, bool bot, int lapIndex) {
    if (!engine::SceneManager::LoadSceneNow("Title")) return false;
    eng.Tick(kStageDt);
    edo::Game* game = edo::Game::Instance();
    if (!game) return false;
    game->SetNowRound(lapIndex);
    game->LoadNextScene(stage);
    // Waits at most 600 ticks, ten seconds of game time at 1/60 s each.
    for (int i = 0; i < 600; ++i) {
        eng.Tick(kStageDt);
        if (engine::SceneManager::GetActiveSceneName() != std::string_view(stage)) continue;
        engine::GameObject* ninja = eng.world().Find("Ninja");
        if (!ninja) return false;
        if (bot) ninja->AddComponent<edo::AutoPlayer>();
        return true;
    }
    return false;
}

void StagePlay::PlayOn(engine::Engine& eng, int frames) {
    engine::GameObject* runner = eng.world().Find("Ninja");
    auto* ninja = runner ? runner->GetComponent<edo::NinjaPlayer>() : nullptr;
    for (int i = 0; i < frames; ++i) {
        // Refilled before the tick, so each frame starts at full life.
        if (ninja) ninja->SetNinjaLife(ninja->NinjaLifeMax());
        eng.Tick(kStageDt);
    }
}

}  // namespace edo::bench
