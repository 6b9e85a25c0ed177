/*
 * Keeps a slash consistent between the animation clips, the visible sword parts and the ninja. The
 * flag isSlash ties the steps together: KatanaOn sets it and starts a timer, and SlashEffectOff
 * normally ends the slash through KatanaOff. If no ending has come when the timer runs out,
 * ForcedSlashOff does the cleaning up instead. The remaining events go straight to the ninja or
 * play the landing sound, and are dropped when the receiver is absent.
 */
#include "game/player/NinjaMotionController.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/SoundManager.h"
#include "game/player/NinjaPlayer.h"

namespace edo {

namespace {

// An unset reference is skipped, so a model lacking one of the parts can still run the whole
// slash.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(on);
}

}  // namespace

void NinjaMotionController::Reflect(engine::TypeBuilder<NinjaMotionController>& b) {
    b.Field("ninjaObj", &NinjaMotionController::ninjaObj)
        .Field("ef_slash_frontObj", &NinjaMotionController::ef_slash_frontObj)
        .Field("ef_slash_leftObj", &NinjaMotionController::ef_slash_leftObj)
        .Field("ef_slash_rightObj", &NinjaMotionController::ef_slash_rightObj)
        .Field("katanaObj", &NinjaMotionController::katanaObj)
        .Field("sayaObj", &NinjaMotionController::sayaObj)
        .Message("EndFakeLeft", &NinjaMotionController::EndFakeLeft)
        .Message("EndFakeRight", &NinjaMotionController::EndFakeRight)
        .Message("EndSlash", &NinjaMotionController::EndSlash)
        .Message("KatanaOn", &NinjaMotionController::KatanaOn)
        .Message("KatanaOff", &NinjaMotionController::KatanaOff)
        .Message("SlashEffectOn", &NinjaMotionController::SlashEffectOn)
        .Message("SlashEffectOff", &NinjaMotionController::SlashEffectOff)
        .Message("StartMizugumo", &NinjaMotionController::StartMizugumo)
        .Message("EndMizugumo", &NinjaMotionController::EndMizugumo)
        .Message("EndFurosiki", &NinjaMotionController::EndFurosiki)
        .Message("EndHook", &NinjaMotionController::EndHook)
        .Message("EndMizugumoJump", &NinjaMotionController::EndMizugumoJump)
        .Message("ForcedSlashOff", &NinjaMotionController::ForcedSlashOff);
}

void NinjaMotionController::EndFakeLeft() {
    if (NinjaPlayer* p = ninjaObj.Get()) p->EndFakeLeft();
}

void NinjaMotionController::EndFakeRight() {
    if (NinjaPlayer* p = ninjaObj.Get()) p->EndFakeRight();
}

void NinjaMotionController::EndSlash() {
    if (NinjaPlayer* p = ninjaObj.Get()) p->EndSlash();
}

void NinjaMotionController::KatanaOn() {
    isSlash = true;
    Show(katanaObj, true);
    Show(sayaObj, false);
    // A second slash within 0.3 seconds must drop the first one's timer, or that timer would cut
    // the new slash short.
    StopSequence("SlashTimer");
    StartSequence("SlashTimer", SlashTimer());
}

// The timer is left running here; when it fires it finds isSlash false and does nothing.
void NinjaMotionController::KatanaOff() {
    Show(katanaObj, false);
    Show(sayaObj, true);
    if (NinjaPlayer* p = ninjaObj.Get()) p->EndSlash();
    isSlash = false;
}

void NinjaMotionController::SlashEffectOn(int pos) {
    // A late event of a clip that was already ended by force must not bring an effect back.
    if (!isSlash) return;
    if (pos == 1)
        Show(ef_slash_rightObj, true);
    else if (pos == 0)
        Show(ef_slash_frontObj, true);
    else if (pos == -1)
        Show(ef_slash_leftObj, true);
}

// Unlike SlashEffectOn this has no isSlash check, so a late event still hides its effect and frees
// the ninja.
void NinjaMotionController::SlashEffectOff(int pos) {
    if (pos == 1)
        Show(ef_slash_rightObj, false);
    else if (pos == 0)
        Show(ef_slash_frontObj, false);
    else if (pos == -1)
        Show(ef_slash_leftObj, false);
    if (NinjaPlayer* p = ninjaObj.Get()) p->SlashEffectOff();
    // Also puts the sword away and calls EndSlash on the ninja, so this one event completes the
    // slash.
    KatanaOff();
}

void NinjaMotionController::StartMizugumo() {
    if (NinjaPlayer* p = ninjaObj.Get()) p->StartMizugumo();
}

void NinjaMotionController::EndMizugumo() {
    if (NinjaPlayer* p = ninjaObj.Get()) p->EndMizugumo();
}

void NinjaMotionController::EndFurosiki() {
    PlayLanding();
}
void NinjaMotionController::EndHook() {
    PlayLanding();
}
void NinjaMotionController::EndMizugumoJump() {
    PlayLanding();
}

void NinjaMotionController::PlayLanding() {
    static const std::string kLanding = "Landing";
    if (SoundManager* s = SoundManager::Instance()) s->PlaySE(kLanding);
}

void NinjaMotionController::ForcedSlashOff() {
    // Makes the timer harmless after a normal ending, and a second forced end has no effect.
    if (!isSlash) return;
    engine::Log::Info("Slash forced end");
    isSlash = false;
    Show(ef_slash_rightObj, false);
    Show(ef_slash_frontObj, false);
    Show(ef_slash_leftObj, false);
    Show(katanaObj, false);
    Show(sayaObj, true);
    // The clip that replaced the slash never sends its own ending, so the ninja is freed here;
    // otherwise it would stay busy and ignore every later flick.
    if (NinjaPlayer* p = ninjaObj.Get()) {
        p->SlashEffectOff();
        p->EndSlash();
    }
}

// Counts from the latest KatanaOn, since each new one replaces the running sequence.
engine::Sequence NinjaMotionController::SlashTimer() {
    co_await engine::WaitSeconds(kSlashTimeout);
    ForcedSlashOff();
}

}  // namespace edo
