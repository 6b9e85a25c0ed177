/*
 * Drives the respawn as a chain of callbacks. StartFadeOut hands Fade a message name,
 * OnFadeOutFinished does the work behind the covered screen and asks for the fade-in, and
 * OnFadeInFinished settles the pause state and shows the restart banner. The progress value
 * carries the state between the steps, and IsDuringExecution reads it.
 */
#include "game/stage/RespawnCommand.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/interface/DisplayLanguage.h"
#include "game/interface/ProductionManager.h"
#include "game/player/NinjaCamera.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

using engine::Log;

void RespawnCommand::Reflect(engine::TypeBuilder<RespawnCommand>& b) {
    b.Field("progress", &RespawnCommand::progress);
    b.Field("FadeTime", &RespawnCommand::FadeTime);
    b.Field("itemRestoreCommand", &RespawnCommand::itemRestoreCommand);
    b.Field("enemyRestoreCommand", &RespawnCommand::enemyRestoreCommand);
    // Fade is given these names as strings, so a renamed message must be changed in the calls
    // below as well.
    b.Message("StartFadeOut", &RespawnCommand::StartFadeOut);
    b.Message("OnFadeOutFinished", &RespawnCommand::OnFadeOutFinished);
    b.Message("OnFadeInFinished", &RespawnCommand::OnFadeInFinished);
}

void RespawnCommand::StartFadeOut() {
    progress = Progress::FadeOut;
    Game* game = Game::Instance();
    mPausedAtStart = game && game->IsPause();
    // Without a Fade the next step is called directly, so the whole sequence still runs to its end
    // within this one call.
    if (Fade* fade = Fade::Instance())
        fade->FadeOut(FadeTime, gameObject(), "OnFadeOutFinished");
    else
        OnFadeOutFinished();
}

void RespawnCommand::OnFadeOutFinished() {
    DoRespawnProcess();
    progress = Progress::FadeIn;
    if (Fade* fade = Fade::Instance())
        fade->FadeIn(FadeTime, gameObject(), "OnFadeInFinished");
    else
        OnFadeInFinished();
}

void RespawnCommand::DoRespawnProcess() {
    engine::World& world = engine::World::Get();
    engine::GameObject* ninjaObject = world.Find("Ninja");
    // Each part of the respawn is optional: a missing object is logged and the remaining parts
    // still run.
    if (NinjaPlayer* ninja = ninjaObject ? ninjaObject->GetComponent<NinjaPlayer>() : nullptr)
        ninja->Respawn();
    else
        Log::Debug("DoRespawnProcess: no \"Ninja\" with a NinjaPlayer; the player is not put back");
    engine::GameObject* cameraObject = world.Find("NinjaCamera");
    if (NinjaCamera* camera = cameraObject ? cameraObject->GetComponent<NinjaCamera>() : nullptr)
        camera->adjustLookAtHeight = 0.0f;
    else
        Log::Debug("DoRespawnProcess: no \"NinjaCamera\" with its camera; its look-at is kept");

    if (edo::ItemRestoreCommand* items = itemRestoreCommand.Get())
        items->Restore(kItemTags);
    else
        Log::Debug("DoRespawnProcess: no item restore command; items are not restored");
    // The tables are emptied before the enemies are re-created, so cells marked while they come
    // back are kept.
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->ClearLineSetTables();
    if (edo::ItemRestoreCommand* enemies = enemyRestoreCommand.Get())
        enemies->Restore(kEnemyTags);
    else
        Log::Debug("DoRespawnProcess: no enemy restore command; enemies are not restored");
}

void RespawnCommand::OnFadeInFinished() {
    Game* game = Game::Instance();
    // Paused now but not at the start means the pause is new and stays. A pause already there at
    // the start is lifted here.
    const bool pausedDuringSequence = game && game->IsPause() && !mPausedAtStart;
    if (game && !pausedDuringSequence) game->SetIsPause(false);
    progress = Progress::Sleep;
    if (ProductionManager* banners = ProductionManager::Instance()) {
        if (IsJapaneseDisplay())
            banners->StartLapRestartJpAnimation();
        else
            banners->StartLapRestartEnAnimation();
    }
}

}  // namespace edo
