#pragma once
// The banner manager of a stage scene: starts the lap, lap-restart, tutorial and game-start
// banners, hears their completion messages, hides them after a wait and opens play once the
// game-start banner has run (GameStartExist holds the lap timer until then).
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "game/core/Singleton.h"
#include "game/interface/NumberCounter.h"
#include "game/interface/ScaleBouncingAnimation.h"
#include "game/visual/FallBouncingAnimation.h"

namespace edo {

class ProductionManager : public Singleton<ProductionManager> {
public:
    static constexpr float kLapBannerWait = 5.0f;
    static constexpr float kTutorialBannerWait = 1.25f;
    static constexpr float kRetryBannerWait = 1.25f;
    static constexpr float kGameStartBannerWait = 1.0f;

    engine::Ref<FallBouncingAnimation> OBAnimation, OBAnimationGirl;
    engine::Ref<FallBouncingAnimation> FailedAnimation, FailedAnimationGirl;
    engine::Ref<FallBouncingAnimation> timeOverAnimation, timeOverAnimationGirl;
    engine::Ref<ScaleBouncingAnimation> courceClearedAnimation;
    engine::Ref<ScaleBouncingAnimation> holeInOneAnimation;
    engine::Ref<FallBouncingAnimation> retryAnimation;
    engine::Ref<FallBouncingAnimation> TutorialAnimation;
    engine::Ref<ScaleBouncingAnimation> TutorialCompleted;
    engine::Ref<ScaleBouncingAnimation> gameStart;
    engine::Ref<FallBouncingAnimation> lapEnAnimation, lapJpAnimation;
    engine::Ref<NumberCounter> lapEnNumbers, lapJpNumbers;
    engine::Ref<FallBouncingAnimation> lapRestartJpAnimation, lapRestartEnAnimation;
    bool isGameStartExist = false;

    bool GameStartExist() const { return isGameStartExist; }
    void SetGameStartExist(bool exist);

    // Start operations.
    void StartLapJpAnimation();
    void StartLapEnAnimation();
    void StartLapRestartJpAnimation();
    void StartLapRestartEnAnimation();
    void StartTutorialAnimation();
    void GameStartAnimation();
    void StartRetryAnimation();
    void StartCourceClearedAnimation();
    void StartHoleInOneAnimation();
    void StartTutorialCompletedAnimation();
    void StartOBAnimation();
    void StartFailedAnimation();
    void StartTimeOverAnimation();

    // Completion messages of the banners.
    void EndLapJpAnimation();
    void EndLapEnAnimation();
    void EndLapRestartJpAnimation();
    void EndLapRestartEnAnimation();
    void EndTutorialAnimation();
    void EndRetryAnimation();
    void EndGameStartAnimation();
    void EndOBAnimation();
    void EndTimeOverAnimation();
    void EndCourceClearedAnimation() {}
    void EndTutorialCompletedAnimation() {}

    // Whether this lap's lap banner has already asked the display to close the clear-target
    // panel (the drop-in reports after every move; only the first report opens play).
    bool IsGameStartRequested() const { return mGameStartRequested; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<ProductionManager>& b);

private:
    void StartLapBanner(FallBouncingAnimation* banner, NumberCounter* numbers);
    void StartFallBanner(FallBouncingAnimation* banner, bool stretchXY);
    void RequestGameStart();
    engine::Sequence HideAfter(float seconds, engine::GameObject* banner);
    engine::Sequence EndRetryStopTime();
    engine::Sequence EndGameStartStopTime();

    bool mGameStartRequested = false;
};

}  // namespace edo
