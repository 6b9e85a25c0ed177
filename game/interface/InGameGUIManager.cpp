/*
 * Keeps a stage's display in step with the game along two paths. Each frame, Update gathers the
 * ninja's values and the score into a Readout and hands it to Mirror, which redraws the counters
 * and life bar only where a value differs from the last one drawn, and moves the progress bar and
 * its icon every time. Separately, outside callers and button messages switch panels on and off,
 * and the pause and lookdown pairs also change the game's pause or the stage camera. Start must
 * have found the ninja before Update draws anything.
 */
#include "game/interface/InGameGUIManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/interface/DisplayLanguage.h"
#include "game/interface/PanelVisibility.h"
#include "game/interface/ProductionManager.h"
#include "game/player/NinjaPlayer.h"
#include "game/visual/UICameraLookup.h"

namespace edo {

namespace {

engine::Sprite* SpriteOn(engine::GameObject* go) {
    return go ? go->GetComponent<engine::Sprite>() : nullptr;
}

}  // namespace

// The entries under Message are the calls that buttons and finished animations make by name, so
// renaming one of these strings breaks whatever sends it.
void InGameGUIManager::Reflect(engine::TypeBuilder<InGameGUIManager>& b) {
    using M = InGameGUIManager;
    b.Field("resultGUI", &M::resultGUI)
        .Field("idleGUI", &M::idleGUI)
        .Field("pauseGUI", &M::pauseGUI)
        .Field("lookdownGUI", &M::lookdownGUI)
        .Field("shotArea", &M::shotArea)
        .Field("lockButton", &M::lockButton)
        .Field("retryOKButton", &M::retryOKButton)
        .Field("retireOKButton", &M::retireOKButton)
        .Field("shotsNumbers", &M::shotsNumbers)
        .Field("kaginawaNumbers", &M::kaginawaNumbers)
        .Field("hurosikiNumbers", &M::hurosikiNumbers)
        .Field("mizugumoNumbers", &M::mizugumoNumbers)
        .Field("scoreNumbers", &M::scoreNumbers)
        .Field("LifeGageLeft", &M::LifeGageLeft)
        .Field("LifeGageCenter", &M::LifeGageCenter)
        .Field("LifeGageRight", &M::LifeGageRight)
        .Field("LifeFrameSprite", &M::LifeFrameSprite)
        .Field("RunningProgress", &M::RunningProgress)
        .Field("RunningIcon", &M::RunningIcon)
        .Field("equipClubInfoButton", &M::equipClubInfoButton)
        .Field("equipClubLife", &M::equipClubLife)
        .Field("pauseButton", &M::pauseButton)
        .Field("mainGUI", &M::mainGUI)
        .Field("touchCover", &M::touchCover)
        .Field("clearTarget", &M::clearTarget)
        .Field("LimitNum", &M::LimitNum)
        .Message("ShowPauseMenu", &M::ShowPauseMenu)
        .Message("ClosePauseMenu", &M::ClosePauseMenu)
        .Message("ChangePlayerCamera", &M::ChangePlayerCamera)
        .Message("ShowLookdown", &M::ShowLookdown)
        .Message("CloseLookdown", &M::CloseLookdown)
        .Message("CloseClearTarget", &M::CloseClearTarget)
        .Message("SetCanTouch", &M::SetCanTouch)
        .Message("SetVisibleMainGUI", &M::SetVisibleMainGUI)
        .Message("SetVisibleIdle", &M::SetVisibleIdle)
        .Message("SetVisiblePauseButton", &M::SetVisiblePauseButton);
}

void InGameGUIManager::Awake() {
    // One fixed place is enough for the right end of the life bar, because LayOutLifeBar shows it
    // only when the bar has its full width.
    if (engine::GameObject* right = LifeGageRight.Get())
        right->transform().SetLocalPosition({-88.0f, -212.0f, 0.0f});
    // Builds kyori_anime00 to kyori_anime03 once, so that the running animation in Mirror picks a
    // ready name instead of building a string at each step.
    for (size_t i = 0; i < mIconNames.size(); ++i)
        mIconNames[i] = "kyori_anime0" + std::to_string(i);
}

void InGameGUIManager::Start() {
    if (StageFlowBase* flow = StageFlowBase::Instance()) {
        // The retry and retire confirmations are answered by the stage flow, which is looked up at
        // run time, so their press target is set here. Without a flow the buttons keep the target
        // they had.
        if (engine::UIButton* b = retryOKButton.Get()) b->target = flow->gameObject();
        if (engine::UIButton* b = retireOKButton.Get()) b->target = flow->gameObject();
    }
    // The ninja is found by its object name. When it is absent only a debug line is logged, and
    // Update then returns early every frame, leaving the score undrawn as well.
    engine::GameObject* ninja = engine::World::Get().Find("Ninja");
    playerObj = engine::Ref<NinjaPlayer>(ninja ? ninja->GetComponent<NinjaPlayer>() : nullptr);
    if (!playerObj.Get()) engine::Log::Debug("InGameGUIManager: no \"Ninja\" with a NinjaPlayer");
    if (engine::Sprite* frame = LifeFrameSprite.Get()) frame->SetSprite("life_bar_up");
    mRunningIconSprite = engine::Ref<engine::Sprite>(SpriteOn(RunningIcon.Get()));
    // The camera serves only to place the running icon, so it is not searched for when there is no
    // icon.
    if (RunningIcon.Get()) FindUICamera(mCamera, gameObject());
    // Looked up now so the per-frame score read never searches.
    Game::Instance();
}

void InGameGUIManager::Update() {
    const NinjaPlayer* player = playerObj.Get();
    if (!player) return;
    Readout r;
    r.kaginawa = player->KaginawaCount();
    r.hurosiki = player->HurosikiCount();
    r.mizugumo = player->MizugumoCount();
    r.life = player->NinjaLife();
    r.progress = player->RunningProgress();
    r.dead = player->IsDead();
    // IsAlive is asked first so that a scene without a Game reads as score 0 instead of going
    // through Instance every frame.
    r.score = Game::IsAlive() ? Game::Instance()->NowScore() : 0;
    Mirror(r, engine::Time::deltaTime());
}

// The cached values start at kNotShown, which differs from any real reading, so the first call
// draws everything. The caches are written only here: a number put on a counter directly through
// SetScoreNum or its siblings stays until the mirrored value next changes.
void InGameGUIManager::Mirror(const Readout& r, float deltaTime) {
    if (r.kaginawa != mKaginawaCount) {
        mKaginawaCount = r.kaginawa;
        SetKaginawaNum(r.kaginawa);
    }
    if (r.hurosiki != mHurosikiCount) {
        mHurosikiCount = r.hurosiki;
        SetHurosikiNum(r.hurosiki);
    }
    if (r.mizugumo != mMizugumoCount) {
        mMizugumoCount = r.mizugumo;
        SetMizugumoNum(r.mizugumo);
    }
    if (r.life != mNinjaLife) {
        mNinjaLife = r.life;
        LayOutLifeBar(r.life);
    }
    if (r.score != mScore) {
        mScore = r.score;
        SetScoreNum(r.score);
    }

    const float p = r.progress;
    // Progress runs from 0 to 100 and the bar's horizontal scale from 0 to 15, so half the course
    // gives 50 * 15 / 100 = 7.5.
    if (engine::GameObject* bar = RunningProgress.Get())
        bar->transform().SetLocalScale({p * 15.0f / 100.0f, 1.0f, 1.0f});
    if (engine::GameObject* icon = RunningIcon.Get()) {
        // The bar is laid out in the part of the screen the device's insets leave; so is the
        // icon that runs along it.
        SafeLayout layout;
        if (const engine::UICamera* cam = mCamera.Get()) layout = SafeScreenLayout(*cam);
        glm::vec3 pos = icon->transform().position();
        // Before the layout is applied the icon travels from -415 at progress 0 to -175 at 100; at
        // 50 it stands at 120 - 415 = -295. The offset is scaled by the layout's ratio and then
        // added to its centre. With no camera the default layout is used.
        pos.x = layout.centre.x + (p * 240.0f / 100.0f - 415.0f) * layout.ratio.x;
        icon->transform().SetPosition(pos);
    }
    // A dead ninja's icon stops on its current picture, while the counters, bar and position above
    // have still been brought up to date.
    if (r.dead) return;

    // Time counts five times over against a limit of 0.5, so a picture lasts 0.1 seconds and the
    // cycle of four 0.4. Subtracting the limit instead of clearing the timer keeps the remainder.
    // At most one step is taken per call, so after a long frame the animation catches up over the
    // following calls.
    runningTimer += deltaTime * 5.0f;
    if (runningTimer > 0.5f) {
        runningTimer -= 0.5f;
        runningIconNum = (runningIconNum + 1) % 4;
        if (engine::Sprite* s = mRunningIconSprite.Get())
            s->SetSprite(mIconNames[static_cast<size_t>(runningIconNum)]);
    }
}

// Builds the bar from a left end, a stretched middle and a right end. Zero or less hides all
// three, 1 to 5 leaves the left end alone, and from 6 the middle joins in.
void InGameGUIManager::LayOutLifeBar(int life) {
    engine::GameObject* left = LifeGageLeft.Get();
    engine::GameObject* middle = LifeGageCenter.Get();
    engine::GameObject* right = LifeGageRight.Get();
    if (life <= 0) {
        SetShown(left, false);
        SetShown(middle, false);
        SetShown(right, false);
        return;
    }
    SetShown(left, true);
    if (life <= 5) {
        SetShown(middle, false);
        SetShown(right, false);
        return;
    }
    SetShown(middle, true);
    // Each 5 points above the first 5 add one step to the middle: life 100 gives 95 / 5 = 19, and
    // 195 gives 38, already the full width. From 196 the width is held at kLifeBarSteps, so higher
    // life cannot stretch the bar further, and the right end appears.
    const bool full = life >= 196;
    SetShown(right, full);
    const int width = full ? kLifeBarSteps : (life - 5) / 5;
    if (middle) middle->transform().SetLocalScale({static_cast<float>(width), 1.0f, 1.0f});
}

void InGameGUIManager::SetCanTouch(bool val) {
    // The cover lies in the way of touches, so it is shown exactly when touching is not allowed.
    SetShown(touchCover.Get(), !val);
}

void InGameGUIManager::SetVisibleMainGUI(bool visible) {
    SetShown(mainGUI.Get(), visible);
}

void InGameGUIManager::SetVisibleIdle(bool visible) {
    SetShown(idleGUI.Get(), visible);
}

// Panel and game pause change together here and in ClosePauseMenu; hiding the panel by itself
// would leave the game paused.
void InGameGUIManager::ShowPauseMenu() {
    SetShown(pauseGUI.Get(), true);
    if (Game* game = Game::Instance()) game->SetIsPause(true);
}

void InGameGUIManager::ClosePauseMenu() {
    SetShown(pauseGUI.Get(), false);
    if (Game* game = Game::Instance()) game->SetIsPause(false);
}

bool InGameGUIManager::IsPauseMenuOpen() const {
    const engine::GameObject* go = pauseGUI.Get();
    // Asks for the state in the hierarchy, so a panel that is switched on under a hidden parent
    // does not count as open.
    return go && go->activeInHierarchy();
}

void InGameGUIManager::ChangePlayerCamera() {
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->ChangePlayerCameraType();
}

void InGameGUIManager::ShowLookdown() {
    SetShown(lookdownGUI.Get(), true);
    SetVisibleIdle(false);
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->SetActiveLookdownCamera(true);
}

void InGameGUIManager::CloseLookdown() {
    // Closing an overview that is not open must do nothing, otherwise it would bring back the idle
    // panel and switch the stage camera unasked.
    if (!Shown(lookdownGUI.Get())) return;
    SetShown(lookdownGUI.Get(), false);
    SetVisibleIdle(true);
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->SetActiveLookdownCamera(false);
}

void InGameGUIManager::CloseClearTarget() {
    StartSequence("ClearTargetSequence", ClearTargetSequence());
}

// Leaves the target panel up for kClearTargetWait, then hides it and starts the opening banner, in
// that order.
engine::Sequence InGameGUIManager::ClearTargetSequence() {
    co_await engine::WaitSeconds(kClearTargetWait);
    SetShown(clearTarget.Get(), false);
    if (ProductionManager* banners = ProductionManager::Instance()) banners->GameStartAnimation();
}

// Fills in the panel before showing it. The title sprite's name is put together from limit type
// and language, for example game_moji_stroke_jp, while the language also picks the holder in
// LimitNum and the child counter that receives the number. A missing holder, child or component
// skips just its own step.
void InGameGUIManager::OpenClearTarget(StageFlowBase::LimitType limitType, int limitNum) {
    const bool japanese = IsJapaneseDisplay();
    const std::string name = std::string("game_moji_") +
                             (limitType == StageFlowBase::LimitType::Stroke ? "stroke" : "time") +
                             LanguageSuffix();
    const auto index =
        static_cast<size_t>(japanese ? LimitLanguage::Japanese : LimitLanguage::English);
    if (engine::GameObject* holder = LimitNum[index].Get()) {
        holder->SetActive(true);
        engine::Transform* text = holder->transform().Find("MissionText");
        if (engine::Sprite* s = text ? SpriteOn(text->gameObject()) : nullptr) s->SetSprite(name);
    }
    engine::GameObject* panel = clearTarget.Get();
    if (!panel) return;
    if (engine::Transform* t = panel->transform().Find(std::string("LimitNum") + LanguageSuffix()))
        if (NumberCounter* n = t->gameObject()->GetComponent<NumberCounter>()) n->SetNum(limitNum);
    if (FallBouncingAnimation* fall = panel->GetComponent<FallBouncingAnimation>())
        fall->StartAnimation({1.0f, 1.0f});
    panel->SetActive(true);
}

void InGameGUIManager::SetVisibleShotArea(bool visible) {
    if (ShotAreaButton* area = shotArea.Get()) area->gameObject()->SetActive(visible);
}

void InGameGUIManager::SetVisibleLockButton(bool visible) {
    if (engine::Sprite* s = lockButton.Get()) s->gameObject()->SetActive(visible);
    // Showing the button resets it to the unlocked picture, so a caller that wants the locked one
    // must call ChangeLockButton(true) afterwards.
    if (visible) ChangeLockButton(false);
}

void InGameGUIManager::ChangeLockButton(bool lockSprite) {
    if (engine::Sprite* s = lockButton.Get())
        s->SetSprite(lockSprite ? "button_cameralock_on" : "button_cameralock_off");
}

void InGameGUIManager::SetVisiblePauseButton(bool visible) {
    SetShown(pauseButton.Get(), visible);
}

void InGameGUIManager::SetShotsNum(int num) {
    if (NumberCounter* n = shotsNumbers.Get()) n->SetNum(num);
}

void InGameGUIManager::SetKaginawaNum(int num) {
    if (NumberCounter* n = kaginawaNumbers.Get()) n->SetNum(num);
}

void InGameGUIManager::SetHurosikiNum(int num) {
    if (NumberCounter* n = hurosikiNumbers.Get()) n->SetNum(num);
}

void InGameGUIManager::SetMizugumoNum(int num) {
    if (NumberCounter* n = mizugumoNumbers.Get()) n->SetNum(num);
}

void InGameGUIManager::SetScoreNum(int num) {
    if (NumberCounter* n = scoreNumbers.Get()) n->SetNum(num);
}

}  // namespace edo
