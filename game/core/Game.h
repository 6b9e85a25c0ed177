#pragma once
// The state that outlives every scene: the stage and lap being played, the running score, the
// tool counts carried into the next lap, the high scores, pause and tutorial flags, the save
// data, and every scene switch through the fade.
#include <glm/glm.hpp>

#include <array>
#include <string>

#include "engine/core/Registry.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace edo {

class Game : public Singleton<Game> {
public:
    static constexpr float kPlayTimeScale = 0.75f;

    SaveData saveData;

    // Screen position of the primary touch on phones, the mouse elsewhere.
    static glm::vec3 GetTouchPosition();
    // The save folder with a trailing '/': the persistent data folder on every platform we ship.
    static std::string GetDocumentPath();
    // Signed angle in degrees from `fromDirection` to `toDirection` projected on the plane
    // normal to `axis`; `origin` is unused.
    static float AxisAngleOnAxisPlane(const glm::vec3& origin, const glm::vec3& fromDirection,
                                      const glm::vec3& toDirection, const glm::vec3& axis);

    void LoadNextScene(const std::string& sceneName);
    void CompleteFadeOut();
    void Save();
    void Load();
    // Whether a switch has begun and its fade-out has not finished.
    // A switch waits for its fade-out; when another fade has taken the screen since, its end
    // will never come and the switch counts as dropped.
    bool IsSceneSwitchPending();

    const std::string& NextSceneName() const { return mNextSceneName; }
    void SetNextSceneName(const std::string& n) { mNextSceneName = n; }
    bool IsPause() const { return mIsPause; }
    void SetIsPause(bool pause);
    int StageNo() const { return mStageNo; }
    void SetStageNo(int n) { mStageNo = n; }
    bool IsTutorial() const { return mIsTutorial; }
    void SetIsTutorial(bool t) { mIsTutorial = t; }
    bool IsFirstStageSelect() const { return isFirstStageSelect; }
    void SetIsFirstStageSelect(bool f) { isFirstStageSelect = f; }
    int NowRound() const { return nowRound; }
    void SetNowRound(int round);
    int NowScore() const { return nowScore; }
    void SetNowScore(int score);
    int NowStage() const { return nowStage; }
    void SetNowStage(int stage) { nowStage = stage; }
    int NextHurosiki() const { return nextHurosiki; }
    void SetNextHurosiki(int n) { nextHurosiki = n; }
    int NextMizugumo() const { return nextMizugumo; }
    void SetNextMizugumo(int n) { nextMizugumo = n; }
    int NextHook() const { return nextHook; }
    void SetNextHook(int n) { nextHook = n; }

    float BGMVolume() const;
    void SetBGMVolume(float v);
    float SEVolume() const;
    void SetSEVolume(float v);
    int PlayerMoney() const { return saveData.playerData.money; }
    SaveData::PlayerData& PlayerData() { return saveData.playerData; }
    bool IsTutorialPlayed() const { return saveData.playerData.isTutorialPlayed; }
    void SetIsTutorialPlayed(bool v) { saveData.playerData.isTutorialPlayed = v; }
    bool FlagTutorial1() const { return saveData.flagsData.Flags[0]; }
    void SetFlagTutorial1(bool v) { saveData.flagsData.Flags[0] = v; }
    int ClickCount() const { return saveData.oneClickData.clickCount; }
    void SetClickCount(int n) { saveData.oneClickData.clickCount = n; }

    // Stage index 0..3 (stage number − 1); out-of-range indexes are logged and ignored.
    int GetHighScore(int stage) const;
    void SetHighScore(int stage, int score);
    int GetHighLap(int stage) const;
    void SetHighLap(int stage, int lap);
    SaveData::StageClearInfo* GetStageClearInfo(int stage);
    void StageUnlock(int stage);
    // Stored with the player's and the stages' records; nothing in the runner reads them.
    bool IsLookdownCameraUsed() const { return saveData.playerData.isLookdownCameraUsed; }
    void SetIsLookdownCameraUsed(bool v) { saveData.playerData.isLookdownCameraUsed = v; }
    bool IsClubSelectUsed() const { return saveData.playerData.isClubSelectUsed; }
    void SetIsClubSelectUsed(bool v) { saveData.playerData.isClubSelectUsed = v; }
    int GetClearRank(int stage) const;
    void SetClearRank(int stage, int rank);

    void Awake() override;
    void Start() override;
    // Going to the background saves every file and holds the sounds that were playing; coming
    // back saves again and lets exactly those sounds go on.
    void OnApplicationPause(bool paused) override;
    // Whether the sounds are held because the game is in the background.
    bool AreSoundsHeld() const { return mSoundsHeld; }

    static void Reflect(engine::TypeBuilder<Game>& b);

private:
    static bool ValidStage(int stage, const char* what);
    void ApplyStoredVolumes();
    void HoldSounds(bool hold);

    std::string mNextSceneName;
    int mStageNo = 0;
    bool mIsPause = false;
    bool mIsTutorial = false;
    bool isFirstStageSelect = true;
    int nowRound = 0;
    int nowScore = 0;
    int nowStage = 1;
    std::array<int, 4> highScore{};
    std::array<int, 4> highLap{};
    int nextHurosiki = 3;
    int nextMizugumo = 3;
    int nextHook = 3;
    bool mSwitchPending = false;
    // The music channels, then the effect voices, that going to the background paused.
    std::array<bool, 2 + 8> mHeldVoices{};
    bool mSoundsHeld = false;
};

}  // namespace edo
