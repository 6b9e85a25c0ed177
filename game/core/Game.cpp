/*
 * Keeps the game's state across scenes and carries it to and from the save files. Awake loads the
 * records, Start applies the play speed and the stored volumes, and a change of application pause
 * saves and then holds or releases the sounds. High scores and laps live in arrays of their own
 * while the game runs; Load fills them from the save data and Save copies them back. A scene
 * switch goes from LoadNextScene through the fade to CompleteFadeOut, which does the actual
 * loading.
 */
#include "game/core/Game.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/core/Fade.h"
#include "game/core/SoundManager.h"

namespace edo {

using engine::Log;

void Game::Reflect(engine::TypeBuilder<Game>& b) {
    b.Field("saveData", &Game::saveData);
    b.Field("isFirstStageSelect", &Game::isFirstStageSelect);
    b.Field("nowRound", &Game::nowRound);
    b.Field("nowScore", &Game::nowScore);
    b.Field("nowStage", &Game::nowStage);
    b.Field("nextHurosiki", &Game::nextHurosiki);
    b.Field("nextMizugumo", &Game::nextMizugumo);
    b.Field("nextHook", &Game::nextHook);
    // Fade sends this message by name, so the text must stay the same as in LoadNextScene and
    // IsSceneSwitchPending.
    b.Message("CompleteFadeOut", &Game::CompleteFadeOut);
    // The save data must be read before anything else asks the game for its state.
    b.ExecutionOrder(-1000);
}

glm::vec3 Game::GetTouchPosition() {
    using engine::Platform;
    if (Platform::kind() == Platform::Kind::Android || Platform::kind() == Platform::Kind::IPhone) {
        if (engine::Input::touchCount() > 0) {
            glm::vec2 p = engine::Input::GetTouch(0).position;
            return {p.x, p.y, 0.0f};
        }
        return glm::vec3(0.0f);
    }
    return engine::Input::mousePosition();
}

std::string Game::GetDocumentPath() {
    const std::string& p = engine::Platform::persistentDataPath();
    return p.empty() ? std::string() : p + "/";
}

// Removes the part of toDirection that lies along the axis, then measures the angle to what is
// left. The axis and fromDirection must have length 1, and fromDirection must lie in the plane.
// With axis (0,1,0), from (0,0,1) and to (1,5,0), the projection is (1,0,0) and the result is +90;
// to (-1,5,0) gives -90.
float Game::AxisAngleOnAxisPlane(const glm::vec3&, const glm::vec3& fromDirection,
                                 const glm::vec3& toDirection, const glm::vec3& axis) {
    glm::vec3 p = toDirection - axis * glm::dot(axis, toDirection);
    float len = glm::length(p);
    // A direction parallel to the axis projects to zero and is left so; the dot product is then 0
    // and the result 90 degrees.
    if (len > 0.0f) p /= len;
    // Rounding can carry the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    float angle = std::acos(std::clamp(glm::dot(fromDirection, p), -1.0f, 1.0f)) * 57.29578f;
    if (glm::dot(glm::cross(axis, fromDirection), p) < 0.0f) angle = -angle;
    return angle;
}

void Game::Awake() {
    // A duplicate leaves before Load, so it neither reads nor rewrites the save files.
    if (Instance() != this) {
        engine::World::Get().Destroy(gameObject());
        return;
    }
    engine::World::Get().DontDestroyOnLoad(gameObject());
    Load();
}

void Game::Start() {
    mIsPause = false;
    engine::Time::SetTimeScale(kPlayTimeScale);
    mIsTutorial = false;
    // The sound player's channels exist only once every object of the scene is awake.
    ApplyStoredVolumes();
}

void Game::ApplyStoredVolumes() {
    if (SoundManager* sm = SoundManager::Instance()) {
        sm->SetBGMVolume(BGMVolume());
        sm->SetSEVolume(SEVolume());
    }
}

void Game::OnApplicationPause(bool paused) {
    Save();
    HoldSounds(paused);
}

void Game::HoldSounds(bool hold) {
    // A repeated notice must not run the loop again: a second hold would overwrite the marks of
    // the first, and those decide which sounds go on afterwards.
    if (hold == mSoundsHeld) return;
    mSoundsHeld = hold;
    SoundManager* sm = SoundManager::IsAlive() ? SoundManager::Instance() : nullptr;
    if (!sm) sm = engine::World::Get().FindObjectOfType<SoundManager>();
    auto source = [sm](size_t i) -> engine::AudioSource* {
        if (!sm) return nullptr;
        // Indexes 0 and 1 are the music channels and 2 to 9 the effect voices 0 to 7, so index 5
        // means effect voice 3.
        if (i < 2) return sm->BGMSource(static_cast<SoundManager::BGMType>(i));
        return sm->SESource(static_cast<int>(i - 2));
    };
    static_assert(std::tuple_size_v<decltype(mHeldVoices)> ==
                  static_cast<size_t>(SoundManager::BGMType::Num) + SoundManager::MaxSENum);
    for (size_t i = 0; i < mHeldVoices.size(); ++i) {
        engine::AudioSource* a = source(i);
        if (hold) {
            // Only what is heard is held, so a channel the game paused itself stays paused.
            mHeldVoices[i] = a && a->isPlaying();
            if (mHeldVoices[i]) a->Pause();
        } else {
            // A channel that is no longer paused, because something else changed it during the
            // hold, is left alone; its mark is cleared all the same.
            if (mHeldVoices[i] && a && a->isPaused()) a->UnPause();
            mHeldVoices[i] = false;
        }
    }
}

void Game::Load() {
    saveData.SetFolder(GetDocumentPath());
    saveData.Load();
    // From here on the getters read these arrays, not the records in saveData.
    for (int i = 0; i < 4; ++i) {
        highScore[static_cast<size_t>(i)] =
            saveData.ninjaStageInfo[static_cast<size_t>(i)].highScore;
        highLap[static_cast<size_t>(i)] = saveData.ninjaStageInfo[static_cast<size_t>(i)].highLap;
    }
    // Files that were short or held another record count are rewritten once, after all five
    // have been read, so nothing not yet read is overwritten with defaults.
    if (saveData.NeedsRewrite()) Save();
}

void Game::Save() {
    // The arrays win over the records: a highScore or highLap written straight into a
    // StageClearInfo is replaced here.
    for (int i = 0; i < 4; ++i) {
        saveData.ninjaStageInfo[static_cast<size_t>(i)].highScore =
            highScore[static_cast<size_t>(i)];
        saveData.ninjaStageInfo[static_cast<size_t>(i)].highLap = highLap[static_cast<size_t>(i)];
    }
    saveData.Save();
}

// Not a plain query: it also clears the pending flag when the fade will no longer report to this
// object, so that the next LoadNextScene is accepted.
bool Game::IsSceneSwitchPending() {
    if (!mSwitchPending) return false;
    Fade* fade = Fade::IsAlive() ? Fade::Instance() : nullptr;
    if (!fade || !fade->WillNotify(gameObject(), "CompleteFadeOut")) {
        Log::Info("LoadNextScene:{} dropped: another fade took the screen", mNextSceneName);
        mSwitchPending = false;
    }
    return mSwitchPending;
}

void Game::LoadNextScene(const std::string& sceneName) {
    if (IsSceneSwitchPending()) {
        Log::Debug("LoadNextScene({}) ignored: a switch to {} is under way", sceneName,
                   mNextSceneName);
        return;
    }
    if (!engine::SceneManager::SceneExists(sceneName)) {
        // Checked before the fade, so a bad name never leaves the player on a black screen.
        Log::Error("LoadNextScene: there is no scene named '{}'", sceneName);
        return;
    }
    // The tutorial flag belongs to the tutorial scene only.
    if (sceneName != "Tutorial") mIsTutorial = false;
    mNextSceneName = sceneName;
    // Set before the fade is asked for, because without a Fade the switch completes at once and
    // CompleteFadeOut clears the flag again.
    mSwitchPending = true;
    if (Fade* fade = Fade::Instance()) {
        fade->FadeOut(fade->DefaultFadeTime(), gameObject(), "CompleteFadeOut");
    } else {
        CompleteFadeOut();
    }
}

void Game::CompleteFadeOut() {
    mSwitchPending = false;
    // Time scale outlives the scene, so a switch begun while paused would otherwise start the next
    // scene frozen. The fade itself still ends during a pause, since its tween ignores the time
    // scale.
    SetIsPause(false);
    engine::SceneManager::LoadScene(mNextSceneName);
    Log::Info("LoadNextScene:{}", mNextSceneName);
}

void Game::SetIsPause(bool pause) {
    mIsPause = pause;
    engine::Time::SetTimeScale(pause ? 0.0f : kPlayTimeScale);
}

void Game::SetNowRound(int round) {
    // Rounds count from 0 and stop at 98: 120 is stored as 98 and -1 as 0.
    nowRound = std::clamp(round, 0, 98);
}

void Game::SetNowScore(int score) {
    // Only the top is limited; a negative score is stored as it is.
    nowScore = std::min(score, 9999);
}

namespace {

// A volume in whole percents. Rounded, not truncated: a stored 53 reads as 0.53f, which is a hair
// below 0.53, and truncating it would store 52, so every save of an unchanged volume lost one.
int VolumePercent(float v) {
    // NaN and infinities become full volume; clamp would let a NaN through to lround, whose result
    // is then unspecified.
    if (!std::isfinite(v)) return 100;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100.0f));
}

}  // namespace

float Game::BGMVolume() const {
    return static_cast<float>(saveData.systemData.bgmVolume) / 100.0f;
}
// Changes the stored percentage only; the sound player hears of it through ApplyStoredVolumes or
// from the caller.
void Game::SetBGMVolume(float v) {
    saveData.systemData.bgmVolume = VolumePercent(v);
}
float Game::SEVolume() const {
    return static_cast<float>(saveData.systemData.seVolume) / 100.0f;
}
void Game::SetSEVolume(float v) {
    saveData.systemData.seVolume = VolumePercent(v);
}

// Must come before each index is cast to size_t, where -1 would turn into a huge offset. The text
// names the caller in the log.
bool Game::ValidStage(int stage, const char* what) {
    if (stage >= 0 && stage < 4) return true;
    Log::Error("{}: stage index {} is outside 0..3", what, stage);
    return false;
}

int Game::GetHighScore(int stage) const {
    return ValidStage(stage, "GetHighScore") ? highScore[static_cast<size_t>(stage)] : 0;
}
void Game::SetHighScore(int stage, int score) {
    if (ValidStage(stage, "SetHighScore")) highScore[static_cast<size_t>(stage)] = score;
}
int Game::GetHighLap(int stage) const {
    return ValidStage(stage, "GetHighLap") ? highLap[static_cast<size_t>(stage)] : 0;
}
void Game::SetHighLap(int stage, int lap) {
    if (ValidStage(stage, "SetHighLap")) highLap[static_cast<size_t>(stage)] = lap;
}
// Points into saveData itself, so changes reach the file at the next Save; null for a bad index.
SaveData::StageClearInfo* Game::GetStageClearInfo(int stage) {
    return ValidStage(stage, "GetStageClearInfo")
               ? &saveData.ninjaStageInfo[static_cast<size_t>(stage)]
               : nullptr;
}
void Game::StageUnlock(int stage) {
    if (ValidStage(stage, "StageUnlock"))
        saveData.ninjaStageInfo[static_cast<size_t>(stage)].isUnlock = true;
}
int Game::GetClearRank(int stage) const {
    return ValidStage(stage, "GetClearRank")
               ? saveData.ninjaStageInfo[static_cast<size_t>(stage)].clearRank
               : 0;
}
void Game::SetClearRank(int stage, int rank) {
    if (ValidStage(stage, "SetClearRank"))
        saveData.ninjaStageInfo[static_cast<size_t>(stage)].clearRank = rank;
}

}  // namespace edo
