/*
 * Runs one lap of a stage scene from start-up to its end. Start sets up the display, hands the
 * scene's own enemies to the restore command, places the lap's enemies and requests the fade-in,
 * whose completion message starts the lap clock. Clear, game over, respawn and scene changes are
 * entered through messages, and the lap number is kept in Game so that a reloaded scene can read
 * it. The lane tables turn a course position into a cell of block, lane and step, which enemies
 * mark and query.
 */
#include "game/stage/StageFlowBase.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/course/DebugStageBase.h"
#include "game/enemies/EnemyPlacement.h"
#include "game/interface/DisplayLanguage.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/ProductionManager.h"
#include "game/interface/ResultGUIManager.h"

bool engine::EnumParser<edo::StageFlowBase::LimitType>::Parse(const std::string& text,
                                                              edo::StageFlowBase::LimitType& out) {
    using L = edo::StageFlowBase::LimitType;
    // The match is exact and case-sensitive: "time" is refused, and on a refusal the output keeps
    // its former value.
    if (text == "Time")
        out = L::Time;
    else if (text == "Stroke")
        out = L::Stroke;
    else if (text == "Unlimited")
        out = L::Unlimited;
    else
        return false;
    return true;
}

namespace edo {

using engine::Log;

namespace {

constexpr float kBlockLength = 64.0f;
// Equals kBlockPlaces blocks of kBlockLength, 5 × 64, so the three constants must change together.
constexpr float kCourseEnd = 320.0f;
constexpr float kShadowDistance = 30.0f;
// Lies outside what Truncate can otherwise return and is negative, so Inside rejects any cell that
// holds it.
constexpr int kNoIndex = -1000000;

// Truncation toward zero that never converts a value an int cannot hold.
int Truncate(float v) {
    // NaN fails both comparisons and so also becomes kNoIndex.
    return v > -1.0e6f && v < 1.0e6f ? static_cast<int>(v) : kNoIndex;
}

// Lanes are 4 units wide with the lower bound included, so x = -8 is lane 1. The two outer lanes
// are open-ended, so no x is ever out of range here, unlike in NinjaCell.
int ChouninLane(float x) {
    if (x < -8.0f) return 0;
    if (x < -4.0f) return 1;
    if (x < 0.0f) return 2;
    if (x < 4.0f) return 3;
    if (x < 8.0f) return 4;
    return 5;
}

// The remainder takes the sign of the dividend, as the table's step index needs.
int Step(float z) {
    int t = Truncate(z);
    // For z = 200 the step is 200 % 64 = 8. For z = -3.5 it is -3, which Inside rejects. The
    // sentinel is passed on unchanged, since its remainder could look like a usable step.
    return t == kNoIndex ? kNoIndex : t % StageFlowBase::kSteps;
}

}  // namespace

void StageFlowBase::ClearReward::Reflect(engine::StructBuilder<ClearReward>& b) {
    b.Field("bonusCoin", &ClearReward::bonusCoin);
    b.Field("unlockStageNo", &ClearReward::unlockStageNo);
}

void StageFlowBase::Reflect(engine::TypeBuilder<StageFlowBase>& b) {
    b.Field("limitType", &StageFlowBase::limitType);
    b.Field("timeLimit", &StageFlowBase::timeLimit);
    b.Field("strokeLimit", &StageFlowBase::strokeLimit);
    b.Field("clearReward", &StageFlowBase::clearReward);
    b.Field("leaderboadID", &StageFlowBase::leaderboadID);
    b.Field("leaderboardID_Android", &StageFlowBase::leaderboardID_Android);
    b.Field("enemyNinja", &StageFlowBase::enemyNinja);
    b.Field("enemyNinja_ao", &StageFlowBase::enemyNinja_ao);
    b.Field("enemyNinja_ki", &StageFlowBase::enemyNinja_ki);
    b.Field("enemyCyouninM", &StageFlowBase::enemyCyouninM);
    b.Field("enemyCyouninM1", &StageFlowBase::enemyCyouninM1);
    b.Field("enemyCyouninF", &StageFlowBase::enemyCyouninF);
    b.Field("enemyCyouninF1", &StageFlowBase::enemyCyouninF1);
    b.Field("enemySamurai", &StageFlowBase::enemySamurai);
    b.Field("enemyKoshimotoA", &StageFlowBase::enemyKoshimotoA);
    b.Field("enemyKoshimotoB", &StageFlowBase::enemyKoshimotoB);
    b.Field("itemHurosiki", &StageFlowBase::itemHurosiki);
    b.Field("itemHook", &StageFlowBase::itemHook);
    b.Field("itemMizugumo", &StageFlowBase::itemMizugumo);
    b.Field("itemOnigiri", &StageFlowBase::itemOnigiri);
    b.Field("itemHyorou", &StageFlowBase::itemHyorou);
    b.Field("respawnCommand", &StageFlowBase::respawnCommand);
    b.Field("placementCount", &StageFlowBase::placementCount);
    b.Field("groundShotPowerRateMin", &StageFlowBase::groundShotPowerRateMin);
    b.Field("groundShotPowerRateMax", &StageFlowBase::groundShotPowerRateMax);
    b.Message("StageClear", &StageFlowBase::StageClear);
    b.Message("GameOver", &StageFlowBase::GameOver);
    b.Message("Respawn", &StageFlowBase::Respawn);
    b.Message("Restart", &StageFlowBase::Restart);
    b.Message("LoadNextRound", &StageFlowBase::LoadNextRound);
    b.Message("GotoTitle", &StageFlowBase::GotoTitle);
    // Start passes this name to Fade as a string, so the two must stay equal.
    b.Message("CompleteFadeIn", &StageFlowBase::CompleteFadeIn);
    b.ExecutionOrder(kExecutionOrder);
}

void StageFlowBase::Awake() {
    // A restart or the next lap reloads whichever stage scene is running.
    if (Game* game = Game::Instance())
        game->SetNextSceneName(engine::SceneManager::GetActiveSceneName());
}

void StageFlowBase::Start() {
    engine::RenderSettings::SetShadowDistance(kShadowDistance);
    Game* game = Game::Instance();
    const bool tutorial = game && game->IsTutorial();
    // The lap time and the touches wait for the game-start banner.
    ProductionManager* banners = ProductionManager::Instance();
    if (banners) banners->SetGameStartExist(true);
    if (InGameGUIManager* display = InGameGUIManager::Instance()) {
        if (!tutorial) display->SetCanTouch(false);
        // A tutorial still gets the limit type, but no limit value, and its touches are not
        // blocked.
        display->SetGameLimitType(limitType);
        if (limitType == LimitType::Time && !tutorial) display->SetGameLimitTime(timeLimit);
        if (limitType == LimitType::Stroke && !tutorial) display->SetGameLimitStroke(strokeLimit);
    }
    // Later laps start the music when the fade-in completes.
    if (game && game->NowRound() == 0)
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayBGM("GameBGM", SoundManager::BGMType::Primary);
    if (tutorial && banners) banners->StartTutorialAnimation();

    // The type is written with edo:: because the member function RespawnCommand() hides the class
    // name inside this class.
    edo::RespawnCommand* respawn = respawnCommand.Get();
    if (!respawn) Log::Error("StageFlowBase: the scene has no respawn command");
    edo::ItemRestoreCommand* enemies = respawn ? respawn->EnemyRestoreCommand() : nullptr;
    mScratch.clear();
    // The search runs before PlaceLap so that it finds the enemies the scene itself holds. Those
    // placed later get the same restore command through PlaceLap's argument.
    engine::World::Get().FindGameObjectsWithTag("EmOther", mScratch);
    if (!enemies && !mScratch.empty())
        Log::Error("StageFlowBase: no enemy restore command; \"EmOther\" objects are not kept");
    if (enemies)
        for (engine::GameObject* go : mScratch)
            enemies->AddCopy(go);

    // The tables must be empty before placing begins; clearing them afterwards would wipe marks
    // made during it.
    ClearLineSetTables();
    EnemyPlacement::PlaceLap(*this, enemies);

    if (Fade* fade = Fade::Instance())
        fade->FadeIn(fade->DefaultFadeTime(), gameObject(), "CompleteFadeIn");
    if (banners) {
        if (IsJapaneseDisplay())
            banners->StartLapJpAnimation();
        else
            banners->StartLapEnAnimation();
    }
    // A respawn command is created with its progress at FadeOut, so RespawnIsDuringExecution
    // answers true until this call puts it to Sleep.
    if (respawn) respawn->Initialize();
}

void StageFlowBase::CompleteFadeIn() {
    Game* game = Game::Instance();
    if (game && game->NowRound() > 0)
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayBGM("GameBGM", SoundManager::BGMType::Primary);
    // Nothing resets this flag, so the sequences below are started once in this object's life,
    // even if the message arrives again.
    if (isCompleteFadeIn) return;
    isCompleteFadeIn = true;
    StartSequence("ClearTargetStopTime", ClearTargetStopTime(0.0f));
    StartSequence("UpdateTime", UpdateTime());
}

// Adds one frame's time per pass and yields until the next frame. Time stands still while the game
// is paused or the start banner is up. The loop has no exit of its own; StageClear ends it by
// name.
engine::Sequence StageFlowBase::UpdateTime() {
    for (;;) {
        // The cache set at start-up is read, never a search, once a frame.
        Game* game = Game::IsAlive() ? Game::Instance() : nullptr;
        const ProductionManager* banners =
            ProductionManager::IsAlive() ? ProductionManager::Instance() : nullptr;
        const bool held = banners && banners->GameStartExist();
        if ((!game || !game->IsPause()) && !held) mElapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Sequence StageFlowBase::ClearTargetStopTime(float time) {
    co_await engine::WaitSeconds(time);
}

void StageFlowBase::StageClear() {
    mIsGameOver = false;
    if (ResultGUIManager* results = ResultGUIManager::Instance()) results->Open(true);
    // The name must match the one given to StartSequence in CompleteFadeIn. Once stopped,
    // mElapsedTime holds the final lap time that is logged below.
    StopSequence("UpdateTime");
    if (InGameGUIManager* display = InGameGUIManager::Instance()) display->SetVisibleMainGUI(false);
    Game* game = Game::Instance();
    // Only a cleared lap is counted here; GameOver leaves the count alone.
    if (game) game->PlayerData().playCount += 1;
    // How a lap ended is what a run without a screen has to show.
    Log::Info("stage clear: lap index {}, lap time {:.2f} s, score {}", game ? game->NowRound() : 0,
              mElapsedTime, game ? game->NowScore() : 0);
}

void StageFlowBase::GameOver() {
    mIsGameOver = true;
    Log::Info("game over: lap time {:.2f} s", mElapsedTime);
    if (ResultGUIManager* results = ResultGUIManager::Instance()) results->Open(false);
}

// Unlike Restart, this keeps the scene loaded, so the lap time and the lap number carry on.
void StageFlowBase::Respawn() {
    if (edo::RespawnCommand* respawn = respawnCommand.Get())
        respawn->StartFadeOut();
    else
        Log::Error("StageFlowBase.Respawn: the scene has no respawn command");
}

void StageFlowBase::Restart() {
    // Awake stored the running scene's name as the next one, so this reloads the same stage with
    // the lap number unchanged.
    if (Game* game = Game::Instance()) game->LoadNextScene(game->NextSceneName());
}

void StageFlowBase::LoadNextRound() {
    if (Game* game = Game::Instance()) {
        // The number is raised before the load because the new scene's Start reads it, for one to
        // decide when the music begins.
        game->SetNowRound(game->NowRound() + 1);
        game->LoadNextScene(game->NextSceneName());
    }
}

void StageFlowBase::GotoTitle() {
    if (Game* game = Game::Instance()) {
        // Progress is saved before the scene is left. The destination is the stage select scene.
        game->Save();
        game->LoadNextScene("StageSelect");
    }
}

bool StageFlowBase::RespawnIsDuringExecution() const {
    const edo::RespawnCommand* respawn = respawnCommand.Get();
    return respawn && respawn->IsDuringExecution();
}

const std::string& StageFlowBase::LeaderboardID() const {
    // Both branches are members, so the returned reference is valid only as long as this object
    // lives.
    return engine::Platform::kind() == engine::Platform::Kind::Android ? leaderboardID_Android
                                                                       : leaderboadID;
}

void StageFlowBase::RegisterGoalPoint(engine::Transform* point) {
    // A null point clears the registration.
    mGoalPoint = point ? point->gameObject() : nullptr;
}

void StageFlowBase::RegisterStartPoint(engine::Transform* point) {
    mStartPoint = point ? point->gameObject() : nullptr;
}

glm::vec3 StageFlowBase::StartPosition() const {
    engine::GameObject* go = mStartPoint.Get();
    // Zero also stands for "no start point", so a caller that must tell the two apart should check
    // StartPointObject().
    return go ? go->transform().position() : glm::vec3(0.0f);
}

glm::vec3 StageFlowBase::StartDirection() const {
    engine::GameObject* go = mStartPoint.Get();
    // These are Euler angles, not a direction vector.
    return go ? go->transform().eulerAngles() : glm::vec3(0.0f);
}

glm::vec3 StageFlowBase::GoalPosition() const {
    engine::GameObject* go = mGoalPoint.Get();
    return go ? go->transform().position() : glm::vec3(0.0f);
}

void StageFlowBase::ClearLineSetTables() {
    NinjaLineSetTbl = {};
    ChouninLineSetTbl = {};
}

bool StageFlowBase::Inside(const Cell& c) {
    return c.place >= 0 && c.place < kBlockPlaces && c.lane >= 0 && c.lane < kLanes &&
           c.step >= 0 && c.step < kSteps;
}

bool StageFlowBase::NinjaCell(const glm::vec3& p, Cell& out) {
    // For x = 3 and z = 200 the place is 200 / 64 = 3.125, so 3, the lane is 13 × 0.25 = 3.25, so
    // 3, and the step is 8. The cell is filled in even when the result is false, which lets
    // IsNinjaLineSet pass it on to Entry for the log.
    out.place = Truncate(p.z * (1.0f / kBlockLength));
    out.lane = Truncate((p.x + 10.0f) * 0.25f);
    out.step = Step(p.z);
    return Inside(out);
}

bool StageFlowBase::ChouninCell(const glm::vec3& p, bool limitPlace, Cell& out) {
    out.place = Truncate(p.z * (1.0f / kBlockLength));
    if (limitPlace) out.place = std::min(kBlockPlaces - 1, out.place);
    out.lane = ChouninLane(p.x);
    out.step = Step(p.z);
    return Inside(out);
}

bool StageFlowBase::Entry(const LineSetTable& table, const Cell& c, const char* what) {
    // The queries ignore the result of the cell functions and rely on this check, so a position
    // off the table reads as unoccupied and leaves a debug line.
    if (!Inside(c)) {
        Log::Debug("{}: index [{}][{}][{}] was outside the bounds of the array", what, c.place,
                   c.lane, c.step);
        return false;
    }
    return table[static_cast<size_t>(c.place)][static_cast<size_t>(c.lane)]
                [static_cast<size_t>(c.step)];
}

void StageFlowBase::NinjaLineSetFlag(const glm::vec3& position, bool flag) {
    Cell c;
    // A position outside the table is dropped silently, whereas a query logs it.
    if (NinjaCell(position, c))
        NinjaLineSetTbl[static_cast<size_t>(c.place)][static_cast<size_t>(c.lane)]
                       [static_cast<size_t>(c.step)] = flag;
}

bool StageFlowBase::IsNinjaLineSet(const glm::vec3& position) const {
    // The x limits are needed because truncation goes toward zero: x = -12 gives -0.5, which would
    // read as lane 0. At x = 10 the lane is 5, the last one.
    if (position.z >= kCourseEnd || position.x > 10.0f || position.x < -10.0f) return false;
    Cell c;
    NinjaCell(position, c);
    return Entry(NinjaLineSetTbl, c, "IsNinjaLineSet");
}

void StageFlowBase::ChouninLineSetFlag(const glm::vec3& position, bool flag) {
    // Past the course end the block index would be held at the last place and the mark would
    // land 64 units back, on another townsman's cell; the query ignores that range too.
    if (position.z >= kCourseEnd) return;
    Cell c;
    if (ChouninCell(position, true, c))
        ChouninLineSetTbl[static_cast<size_t>(c.place)][static_cast<size_t>(c.lane)]
                         [static_cast<size_t>(c.step)] = flag;
}

bool StageFlowBase::IsChouninLineSet(const glm::vec3& position) const {
    if (position.z >= kCourseEnd) return false;
    Cell c;
    // The place is not clamped for a query, so the cell read is the one the position really falls
    // in.
    ChouninCell(position, false, c);
    return Entry(ChouninLineSetTbl, c, "IsChouninLineSet");
}

void StageFlowBase::DebugRoundDown() {
    // Only the stored number changes, never below 0; the running lap stays as it is until a scene
    // is loaded.
    if (Game* game = Game::Instance()) game->SetNowRound(std::max(game->NowRound() - 1, 0));
}

void StageFlowBase::DebugRoundUp() {
    if (Game* game = Game::Instance()) game->SetNowRound(game->NowRound() + 1);
}

void StageFlowBase::OnGUI() {
    if (!engine::Platform::isDebugBuild() || !DebugStageBase::IsOpened()) return;
    // The overlay is laid out for 960 × 640 and stretched on each axis separately: in a window
    // 1920 wide, sx is 2 and the first button starts at x = 400.
    const float sx = static_cast<float>(engine::Input::screenWidth()) / 960.0f;
    const float sy = static_cast<float>(engine::Input::screenHeight()) / 640.0f;
    const int round = Game::IsAlive() ? Game::Instance()->NowRound() : 0;
    // The cached value starts at -1, so the first pass builds the label. The number is read before
    // the buttons are handled, so a press shows in the label on the next pass.
    if (round != mRoundLabelValue) {
        std::snprintf(mRoundLabel.data(), mRoundLabel.size(), "Round:%d", round);
        mRoundLabelValue = round;
    }
    engine::DebugGui::TextStyle large;
    large.fontSize = 40.0f;
    engine::DebugGui::LabelAt(mRoundLabel.data(), 0.0f, 600.0f * sy, 100.0f * sx, 40.0f * sy,
                              large);
    if (engine::DebugGui::ButtonAt("Round -", 200.0f * sx, 540.0f * sy, 150.0f * sx, 100.0f * sy))
        DebugRoundDown();
    if (engine::DebugGui::ButtonAt("Round +", 360.0f * sx, 540.0f * sy, 150.0f * sx, 100.0f * sy))
        DebugRoundUp();
}

}  // namespace edo
