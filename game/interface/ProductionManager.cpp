/*
 * Runs the banners of a stage scene as pairs of a start and an end step. For the lap, restart,
 * tutorial and retry banners the start step fits the object to the screen, activates it and starts
 * its animation; the animation's completion message then calls the matching End method, which
 * starts a sequence that waits and hides the banner. The first lap banner to finish also leads on
 * to the game-start step, and mGameStartRequested keeps later reports from doing so again until
 * SetGameStartExist(true). The end of the game-start banner lets touches through and clears
 * isGameStartExist.
 */
#include "game/interface/ProductionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Game.h"
#include "game/interface/InGameGUIManager.h"
#include "game/stage/StageFlowBase.h"
#include "game/visual/AutoScaleSprite.h"

namespace edo {

namespace {

engine::GameObject* ObjectOf(const engine::Component* c) {
    return c ? c->gameObject() : nullptr;
}

void Show(const engine::Component* c, bool shown) {
    if (engine::GameObject* go = ObjectOf(c)) go->SetActive(shown);
}

// The scale the banner's scaler fitted it to the screen with, (1, 1) without one.
template <typename Scaler>
glm::vec2 FitToScreen(engine::GameObject* go) {
    // The scaler is run first and its scale read afterwards, so the returned value is the one of
    // this run. A null object and an object without this kind of scaler both give (1, 1).
    Scaler* scaler = go ? go->GetComponent<Scaler>() : nullptr;
    if (!scaler) return {1.0f, 1.0f};
    scaler->Scaling();
    return scaler->Scale();
}

// A banner left without a receiver in the scene is paired with its End operation here, so a
// lap can never stay covered for want of one completion message.
void PairWith(FallBouncingAnimation* a, engine::GameObject* self, const char* message) {
    // Both fields must be unset. A receiver or a method name laid out in the scene, even one
    // without the other, is left as it is.
    if (a && !a->targetObject.Get() && a->methodName.empty()) {
        a->targetObject = self;
        a->methodName = message;
    }
}
void PairWith(ScaleBouncingAnimation* a, engine::GameObject* self, const char* message) {
    if (a && !a->targetObject.Get() && a->methodName.empty()) {
        a->targetObject = self;
        a->methodName = message;
    }
}

}  // namespace

// The End messages must keep the exact names that Start hands to PairWith, because a banner
// reports by name: gameStart, for instance, sends "EndGameStartAnimation" to this object.
void ProductionManager::Reflect(engine::TypeBuilder<ProductionManager>& b) {
    using P = ProductionManager;
    b.Field("OBAnimation", &P::OBAnimation)
        .Field("OBAnimationGirl", &P::OBAnimationGirl)
        .Field("FailedAnimation", &P::FailedAnimation)
        .Field("FailedAnimationGirl", &P::FailedAnimationGirl)
        .Field("timeOverAnimation", &P::timeOverAnimation)
        .Field("timeOverAnimationGirl", &P::timeOverAnimationGirl)
        .Field("courceClearedAnimation", &P::courceClearedAnimation)
        .Field("holeInOneAnimation", &P::holeInOneAnimation)
        .Field("retryAnimation", &P::retryAnimation)
        .Field("TutorialAnimation", &P::TutorialAnimation)
        .Field("TutorialCompleted", &P::TutorialCompleted)
        .Field("gameStart", &P::gameStart)
        .Field("lapEnAnimation", &P::lapEnAnimation)
        .Field("lapJpAnimation", &P::lapJpAnimation)
        .Field("lapEnNumbers", &P::lapEnNumbers)
        .Field("lapJpNumbers", &P::lapJpNumbers)
        .Field("lapRestartJpAnimation", &P::lapRestartJpAnimation)
        .Field("lapRestartEnAnimation", &P::lapRestartEnAnimation)
        .Field("isGameStartExist", &P::isGameStartExist)
        .Message("StartLapJpAnimation", &P::StartLapJpAnimation)
        .Message("StartLapEnAnimation", &P::StartLapEnAnimation)
        .Message("StartLapRestartJpAnimation", &P::StartLapRestartJpAnimation)
        .Message("StartLapRestartEnAnimation", &P::StartLapRestartEnAnimation)
        .Message("StartTutorialAnimation", &P::StartTutorialAnimation)
        .Message("GameStartAnimation", &P::GameStartAnimation)
        .Message("StartRetryAnimation", &P::StartRetryAnimation)
        .Message("StartCourceClearedAnimation", &P::StartCourceClearedAnimation)
        .Message("StartHoleInOneAnimation", &P::StartHoleInOneAnimation)
        .Message("StartTutorialCompletedAnimation", &P::StartTutorialCompletedAnimation)
        .Message("StartOBAnimation", &P::StartOBAnimation)
        .Message("StartFailedAnimation", &P::StartFailedAnimation)
        .Message("StartTimeOverAnimation", &P::StartTimeOverAnimation)
        .Message("EndLapJpAnimation", &P::EndLapJpAnimation)
        .Message("EndLapEnAnimation", &P::EndLapEnAnimation)
        .Message("EndLapRestartJpAnimation", &P::EndLapRestartJpAnimation)
        .Message("EndLapRestartEnAnimation", &P::EndLapRestartEnAnimation)
        .Message("EndTutorialAnimation", &P::EndTutorialAnimation)
        .Message("EndRetryAnimation", &P::EndRetryAnimation)
        .Message("EndGameStartAnimation", &P::EndGameStartAnimation)
        .Message("EndOBAnimation", &P::EndOBAnimation)
        .Message("EndTimeOverAnimation", &P::EndTimeOverAnimation)
        .Message("EndCourceClearedAnimation", &P::EndCourceClearedAnimation)
        .Message("EndTutorialCompletedAnimation", &P::EndTutorialCompletedAnimation);
}

// Pairs the banners whose End methods hide them again. The out-of-bounds, failed, time-over,
// course-cleared, hole-in-one and tutorial-completed banners are not paired here and keep the
// receiver the scene gave them.
void ProductionManager::Start() {
    engine::GameObject* self = gameObject();
    PairWith(lapJpAnimation.Get(), self, "EndLapJpAnimation");
    PairWith(lapEnAnimation.Get(), self, "EndLapEnAnimation");
    PairWith(lapRestartJpAnimation.Get(), self, "EndLapRestartJpAnimation");
    PairWith(lapRestartEnAnimation.Get(), self, "EndLapRestartEnAnimation");
    PairWith(TutorialAnimation.Get(), self, "EndTutorialAnimation");
    PairWith(retryAnimation.Get(), self, "EndRetryAnimation");
    PairWith(gameStart.Get(), self, "EndGameStartAnimation");
}

// Only true clears the request flag. Passing false leaves it set, so another report from the same
// lap's banner still starts nothing.
void ProductionManager::SetGameStartExist(bool exist) {
    isGameStartExist = exist;
    // A new lap's game-start banner has not been asked for yet.
    if (exist) mGameStartRequested = false;
}

void ProductionManager::StartLapBanner(FallBouncingAnimation* banner, NumberCounter* numbers) {
    if (!banner) {
        engine::Log::Error("ProductionManager: the scene has no lap banner");
        return;
    }
    engine::GameObject* go = banner->gameObject();
    // The fit is worked out before the banner is shown and is handed to the animation at the end
    // of this method.
    const glm::vec2 scale = FitToScreen<AutoScaleSpriteXY>(go);
    go->SetActive(true);
    if (numbers) {
        // NowRound is 0 during the first lap, so the banner shows one more than it: round 0 shows
        // 1, round 2 shows 3. Without a game it shows 1.
        Game* game = Game::Instance();
        numbers->SetNum((game ? game->NowRound() : 0) + 1);
    }
    banner->StartAnimation(scale);
}

// The flag picks the scaler to look for: the lap-restart banners pass true for AutoScaleSpriteXY,
// the tutorial and retry banners false for AutoScaleSprite. A banner without the chosen scaler is
// animated at (1, 1). A missing banner is skipped silently, unlike a missing lap banner, which is
// logged.
void ProductionManager::StartFallBanner(FallBouncingAnimation* banner, bool stretchXY) {
    if (!banner) return;
    engine::GameObject* go = banner->gameObject();
    const glm::vec2 scale =
        stretchXY ? FitToScreen<AutoScaleSpriteXY>(go) : FitToScreen<AutoScaleSprite>(go);
    go->SetActive(true);
    banner->StartAnimation(scale);
}

void ProductionManager::StartLapJpAnimation() {
    StartLapBanner(lapJpAnimation.Get(), lapJpNumbers.Get());
}

void ProductionManager::StartLapEnAnimation() {
    StartLapBanner(lapEnAnimation.Get(), lapEnNumbers.Get());
}

void ProductionManager::StartLapRestartJpAnimation() {
    StartFallBanner(lapRestartJpAnimation.Get(), true);
}

void ProductionManager::StartLapRestartEnAnimation() {
    StartFallBanner(lapRestartEnAnimation.Get(), true);
}

void ProductionManager::StartTutorialAnimation() {
    StartFallBanner(TutorialAnimation.Get(), false);
}

void ProductionManager::GameStartAnimation() {
    ScaleBouncingAnimation* banner = gameStart.Get();
    if (!banner) {
        // Without the banner play would never open: open it after the banner's own wait.
        engine::Log::Error("ProductionManager: the scene has no game-start banner");
        EndGameStartAnimation();
        return;
    }
    Show(banner, true);
    // No scale is passed, unlike for the falling banners: a growing banner carries its final size
    // in its own lastScale.
    banner->StartAnimation();
}

void ProductionManager::StartRetryAnimation() {
    StartFallBanner(retryAnimation.Get(), false);
    // The time scale is set after the pause, so whatever pausing does to it, time runs at 1
    // afterwards. The pause lasts until EndRetryStopTime lifts it, after the banner has finished
    // and its 1.25 second wait is over.
    if (Game* game = Game::Instance()) game->SetIsPause(true);
    // Game logic stands still while the banner and its wait still run.
    engine::Time::SetTimeScale(1.0f);
}

// The End messages of this banner and of the tutorial-completed one have empty bodies, so nothing
// in this class hides either of them once it has been shown.
void ProductionManager::StartCourceClearedAnimation() {
    if (ScaleBouncingAnimation* a = courceClearedAnimation.Get()) {
        Show(a, true);
        a->StartAnimation();
    }
}

void ProductionManager::StartHoleInOneAnimation() {
    if (ScaleBouncingAnimation* a = holeInOneAnimation.Get()) {
        Show(a, true);
        a->StartAnimation();
    }
}

void ProductionManager::StartTutorialCompletedAnimation() {
    if (ScaleBouncingAnimation* a = TutorialCompleted.Get()) {
        Show(a, true);
        a->StartAnimation();
    }
}

void ProductionManager::StartOBAnimation() {
    FitToScreen<AutoScaleSprite>(ObjectOf(OBAnimation.Get()));
}

void ProductionManager::StartFailedAnimation() {
    FitToScreen<AutoScaleSprite>(ObjectOf(FailedAnimation.Get()));
}

void ProductionManager::StartTimeOverAnimation() {
    FitToScreen<AutoScaleSprite>(ObjectOf(timeOverAnimation.Get()));
}

// The parameters are taken by value, so the coroutine keeps its own copies across the wait. The
// banner is held as a Ref and fetched again afterwards, because a raw pointer could outlive its
// object while the sequence sleeps; if the fetch gives null, there is nothing to hide.
engine::Sequence ProductionManager::HideAfter(float seconds, engine::GameObject* banner) {
    engine::Ref<engine::GameObject> ref(banner);
    co_await engine::WaitSeconds(seconds);
    if (engine::GameObject* go = ref.Get()) go->SetActive(false);
}

void ProductionManager::RequestGameStart() {
    // Only the lap banner leads on to the game-start banner, once per lap; the lap-restart
    // banner after a respawn does not, since play is already open.
    if (mGameStartRequested) return;
    // Set before the call below, so a lap report that arrives while the display is still handling
    // this one is turned away by the test above.
    mGameStartRequested = true;
    if (InGameGUIManager* display = InGameGUIManager::Instance()) {
        display->CloseClearTarget();
    } else {
        GameStartAnimation();
    }
}

// The request is made at once and does not wait for the sequence. The lap banner's object
// therefore stays active for up to 5 more seconds while the game-start step already goes ahead.
void ProductionManager::EndLapJpAnimation() {
    StartSequence("EndLapJpStopTime", HideAfter(kLapBannerWait, ObjectOf(lapJpAnimation.Get())));
    RequestGameStart();
}

// The request flag is shared by both languages, so whichever lap banner reports first asks for the
// game start. A later report still starts the hiding sequence but asks for nothing.
void ProductionManager::EndLapEnAnimation() {
    StartSequence("EndLapEnStopTime", HideAfter(kLapBannerWait, ObjectOf(lapEnAnimation.Get())));
    RequestGameStart();
}

void ProductionManager::EndLapRestartJpAnimation() {
    StartSequence("EndLapRestartJpStopTime",
                  HideAfter(kLapBannerWait, ObjectOf(lapRestartJpAnimation.Get())));
}

void ProductionManager::EndLapRestartEnAnimation() {
    StartSequence("EndLapRestartEnStopTime",
                  HideAfter(kLapBannerWait, ObjectOf(lapRestartEnAnimation.Get())));
}

void ProductionManager::EndTutorialAnimation() {
    StartSequence("EndTutorialStopTime",
                  HideAfter(kTutorialBannerWait, ObjectOf(TutorialAnimation.Get())));
}

// This wait relies on the time scale of 1 that StartRetryAnimation sets: the game is still paused
// here, and the pause is lifted only after the wait. Play resumes before the banner is hidden,
// with no further wait between the two.
engine::Sequence ProductionManager::EndRetryStopTime() {
    co_await engine::WaitSeconds(kRetryBannerWait);
    if (Game* game = Game::Instance()) game->SetIsPause(false);
    Show(retryAnimation.Get(), false);
}

void ProductionManager::EndRetryAnimation() {
    StartSequence("EndRetryStopTime", EndRetryStopTime());
}

// Also runs when the scene has no game-start banner. Show then gets null and does nothing, but
// touches are still let through and the flag is still cleared, so play opens after the same one
// second as with a banner.
engine::Sequence ProductionManager::EndGameStartStopTime() {
    co_await engine::WaitSeconds(kGameStartBannerWait);
    Show(gameStart.Get(), false);
    if (InGameGUIManager* display = InGameGUIManager::Instance()) display->SetCanTouch(true);
    // GameStartExist reports this flag, and the lap timer is held for as long as it is true, so it
    // drops only once the wait is over and touches are allowed.
    isGameStartExist = false;
}

void ProductionManager::EndGameStartAnimation() {
    StartSequence("EndGameStartStopTime", EndGameStartStopTime());
}

// Ends the play as soon as the banner reports, with no wait and no hiding here. Without a stage
// flow the message has no effect.
void ProductionManager::EndOBAnimation() {
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->GameOver();
}

void ProductionManager::EndTimeOverAnimation() {
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->GameOver();
}

}  // namespace edo
