#pragma once
// The flow controller of a stage scene: the lap's start-up, the lap time, clear and game over,
// the transitions to the next lap, a restart or stage select, the scene-set templates and
// parameters, and the lane-occupancy tables the enemies share.
#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "game/core/Singleton.h"
#include "game/stage/RespawnCommand.h"

namespace edo {

class BallCamera;
class GameEndCamera;
class LookdownCamera;
class PlayerCamera;

class StageFlowBase : public Singleton<StageFlowBase> {
public:
    enum class LimitType { Time = 0, Stroke = 1, Unlimited = 2 };

    struct ClearReward {
        int bonusCoin = 100;
        int unlockStageNo = -1;
        int BonusCoin() const { return bonusCoin; }
        int UnlockStageID() const { return unlockStageNo; }
        static void Reflect(engine::StructBuilder<ClearReward>& b);
    };

    // Lane-occupancy tables: block places × lanes × z steps of one unit.
    static constexpr int kBlockPlaces = 5;
    static constexpr int kLanes = 6;
    static constexpr int kSteps = 64;
    using LineSetTable = std::array<std::array<std::array<bool, kSteps>, kLanes>, kBlockPlaces>;

    static constexpr float BALL_MAGUNITUDE_RATE = 0.18f;
    // Before the scene's other components start (they may mark lane cells or ask whether a
    // respawn runs), and after the course builders, whose items must exist before the lap's
    // enemies are placed.
    static constexpr int kExecutionOrder = -50;

    LimitType limitType = LimitType::Unlimited;
    float timeLimit = 0.0f;
    int strokeLimit = 0;
    ClearReward clearReward;
    std::string leaderboadID;
    std::string leaderboardID_Android;

    engine::PrefabRef enemyNinja, enemyNinja_ao, enemyNinja_ki;
    engine::PrefabRef enemyCyouninM, enemyCyouninM1, enemyCyouninF, enemyCyouninF1;
    engine::PrefabRef enemySamurai, enemyKoshimotoA, enemyKoshimotoB;
    engine::PrefabRef itemHurosiki, itemHook, itemMizugumo, itemOnigiri, itemHyorou;

    engine::Ref<edo::RespawnCommand> respawnCommand;

    // Declared for the scenes; nothing uses them.
    int placementCount = 0;
    std::vector<float> groundShotPowerRateMin;
    std::vector<float> groundShotPowerRateMax;
    int ShotCount() const { return 0; }

    // Lap end and transitions.
    void StageClear();
    void GameOver();
    void Respawn();
    void Restart();
    void LoadNextRound();
    void GotoTitle();
    void CompleteFadeIn();

    bool IsGameOver() const { return mIsGameOver; }
    void SetIsGameOver(bool v) { mIsGameOver = v; }
    const ClearReward& Reward() const { return clearReward; }
    edo::RespawnCommand* RespawnCommand() const { return respawnCommand.Get(); }
    bool RespawnIsDuringExecution() const;
    const std::string& LeaderboardID() const;
    float ElapsedTime() const { return mElapsedTime; }
    bool IsCompleteFadeIn() const { return isCompleteFadeIn; }

    void RegisterGoalPoint(engine::Transform* point);
    void RegisterStartPoint(engine::Transform* point);
    glm::vec3 StartPosition() const;
    glm::vec3 StartDirection() const;
    glm::vec3 GoalPosition() const;
    engine::GameObject* StartPointObject() const { return mStartPoint.Get(); }
    engine::GameObject* GoalPointObject() const { return mGoalPoint.Get(); }

    // The auxiliary cameras register as they start, and the display's overview and camera
    // buttons ask for them. The runner plays from the ninja's camera alone: a registration is
    // not kept, and the overview and the player camera's views are never switched to, so no
    // button can take the picture away from the running ninja.
    void RegisterPlayerCamera(PlayerCamera*) {}
    void RegisterBallCamera(BallCamera*) {}
    void RegisterLookdownCamera(LookdownCamera*) {}
    void RegisterGameEndCamera(GameEndCamera*) {}
    void SetActiveLookdownCamera(bool) {}
    void ChangePlayerCameraType() {}
    void ResetPlayerCameraType() {}

    // Positions are course positions (x across, z along); y is ignored.
    void ClearLineSetTables();
    void NinjaLineSetFlag(const glm::vec3& position, bool flag);
    bool IsNinjaLineSet(const glm::vec3& position) const;
    void ChouninLineSetFlag(const glm::vec3& position, bool flag);
    bool IsChouninLineSet(const glm::vec3& position) const;

    // What the debug overlay's lap buttons do.
    static void DebugRoundDown();
    static void DebugRoundUp();

    void Awake() override;
    void Start() override;
    void OnGUI() override;

    static void Reflect(engine::TypeBuilder<StageFlowBase>& b);

private:
    struct Cell {
        int place, lane, step;
    };
    static bool Inside(const Cell& c);
    static bool NinjaCell(const glm::vec3& position, Cell& out);
    static bool ChouninCell(const glm::vec3& position, bool limitPlace, Cell& out);
    static bool Entry(const LineSetTable& table, const Cell& c, const char* what);

    engine::Sequence UpdateTime();
    engine::Sequence ClearTargetStopTime(float time);

    LineSetTable NinjaLineSetTbl{};
    LineSetTable ChouninLineSetTbl{};
    engine::Ref<engine::GameObject> mStartPoint;
    engine::Ref<engine::GameObject> mGoalPoint;
    float mElapsedTime = 0.0f;
    bool mIsGameOver = false;
    bool isCompleteFadeIn = false;
    glm::vec2 mLastTouchPosition{0.0f};
    std::vector<engine::GameObject*> mScratch;
    // "Round:" and the number, rebuilt only when the number changes.
    std::array<char, 24> mRoundLabel{};
    int mRoundLabelValue = -1;
};

}  // namespace edo

template <>
struct engine::EnumParser<edo::StageFlowBase::LimitType> {
    static constexpr bool defined = true;
    static bool Parse(const std::string& text, edo::StageFlowBase::LimitType& out);
};
