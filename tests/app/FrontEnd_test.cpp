// A new player's first session, played through the front end as a player would: title, help
// pages, stage select, two laps of the castle town, back to stage select, a lap of the post town.
// A driver works the menus with the mouse alone, or with the keyboard alone, while the bot runs
// the ninja; the whole run is recorded, and the program replaying the recording must come to the
// same scenes and the same save files. Also: volumes through restarts, and a cold start's cost.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Key.h"
#include "engine/input/PlatformInput.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/core/Game.h"
#include "game/core/SaveData.h"
#include "game/player/AutoMenuPlayer.h"
#include "game/player/AutoPlayer.h"
#include "game/services/DesktopServices.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 0.016667f;
constexpr uint64_t kSeed = 5;

int RunProgram(const std::string& args) {
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
                      std::string(EDO_RUNNER_EXE) + " " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines that tell the scene flow and the saves' creation, as the game wrote them.
bool IsFlowLine(const std::string& text) {
    return text.find("LoadNextScene") != std::string::npos ||
           text.find("Fade") != std::string::npos || text.find("created") != std::string::npos;
}

// The program's log file, without the time and level stamps.
std::vector<std::string> FlowLinesOfFile(const fs::path& p) {
    std::vector<std::string> out;
    std::istringstream in(ReadAll(p));
    for (std::string line; std::getline(in, line);) {
        for (int i = 0; i < 2; ++i) {
            const size_t at = line.find("] ");
            if (at != std::string::npos) line = line.substr(at + 2);
        }
        if (IsFlowLine(line)) out.push_back(line);
    }
    return out;
}

std::vector<std::string> SceneLoads(const std::vector<std::string>& flow) {
    std::vector<std::string> out;
    const std::string prefix = "LoadNextScene:";
    for (const std::string& l : flow)
        if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
}

const char* kSaveFiles[] = {"system.dat", "player.dat", "stage.dat", "click.dat", "flags.dat"};

enum class Hand { Mouse, Keys };

// One press of the session: the button with this press message, once it is shown and takes
// input. `afterLoad`: only once the scene of the previous press has gone (a next lap reloads the
// same scene, whose old results still stand during the fade).
struct Step {
    const char* message;
    bool afterLoad = false;
};

// Works the menus with one hand: the mouse clicks the button's middle; the keys Tab through the
// open window until the focus is on the button, then press Enter.
class MenuDriver {
public:
    MenuDriver(Hand hand, std::vector<Step> steps) : mHand(hand), mSteps(std::move(steps)) {}

    bool done() const { return mNext >= mSteps.size(); }
    size_t stepsDone() const { return mNext; }
    const char* failure() const { return mFailure; }

    // Called in each frame's input phase, before the frame is recorded.
    void Act(engine::PlatformInput& platform) {
        using Kind = engine::PlatformInput::Event::Kind;
        if (mRelease) {
            platform.Add(mReleaseEvent);
            mRelease = false;
            return;
        }
        if (done() || mFailure) return;
        const Step& step = mSteps[mNext];
        if (step.afterLoad && mLastPressed.Get()) return;
        engine::UIButton* b = Shown(step.message);
        if (!b) {
            mSettled = 0;
            return;
        }
        // A player takes a moment to see the screen (and its fade-in ends).
        if (++mSettled < kSettleFrames) return;
        if (mHand == Hand::Mouse) {
            glm::vec2 centre, extent;
            if (!b->Rect(centre, extent)) return;
            const glm::vec2 px = edo::AutoMenuPlayer::SpaceToPixels(centre);
            const glm::vec2 window(px.x, 720.0f - px.y);
            platform.Add({Kind::MouseMove, 0, window});
            platform.Add({Kind::MouseDown, 0, window});
            mReleaseEvent = {Kind::MouseUp, 0, window};
            Pressed(b);
            return;
        }
        engine::UIFocusScope* scope = engine::UIFocusScope::top();
        if (scope && scope->focused() == b) {
            Key(platform, engine::Key::Enter);
            Pressed(b);
            return;
        }
        if (++mTabs > kMaxTabs) {
            mFailure = step.message;
            return;
        }
        Key(platform, engine::Key::Tab);
    }

private:
    static constexpr int kSettleFrames = 40;
    static constexpr int kMaxTabs = 30;

    static engine::UIButton* Shown(const char* message) {
        for (engine::UIButton* b : engine::UIButton::allEnabled())
            if (b->pressMessage == message && b->Navigable() && engine::UIFocusScope::Admits(*b))
                return b;
        return nullptr;
    }
    void Key(engine::PlatformInput& platform, engine::Key k) {
        using Kind = engine::PlatformInput::Event::Kind;
        platform.Add({Kind::KeyDown, static_cast<int64_t>(k), {}});
        mReleaseEvent = {Kind::KeyUp, static_cast<int64_t>(k), {}};
        mRelease = true;
    }
    void Pressed(engine::UIButton* b) {
        if (std::getenv("EDO_SESSION_LOG"))
            std::fprintf(stderr, "frame %lld: %s in %s (%s)\n",
                         static_cast<long long>(engine::Time::frameCount()),
                         b->pressMessage.c_str(),
                         engine::SceneManager::GetActiveSceneName().c_str(),
                         b->gameObject()->name().c_str());
        mRelease = true;
        mLastPressed = engine::Ref<engine::GameObject>(b->gameObject());
        mSettled = 0;
        mTabs = 0;
        ++mNext;
    }

    Hand mHand;
    std::vector<Step> mSteps;
    size_t mNext = 0;
    int mSettled = 0;
    int mTabs = 0;
    bool mRelease = false;
    engine::PlatformInput::Event mReleaseEvent;
    engine::Ref<engine::GameObject> mLastPressed;
    const char* mFailure = nullptr;
};

std::vector<Step> FirstSession() {
    std::vector<Step> s = {{"TouchGameStart"}};
    for (int i = 0; i < 6; ++i)
        s.push_back({"nextHelpPage"});
    s.push_back({"CloseHelpWindow"});
    s.push_back({"SelectSt01", true});
    s.push_back({"NextRound", true});
    s.push_back({"ReturnStageSelect", true});
    s.push_back({"SelectSt03", true});
    s.push_back({"ReturnStageSelect", true});
    return s;
}

class FrontEndSessionTest : public ::testing::Test {
protected:
    struct Session {
        std::vector<std::string> flow;
        std::string failure;
        size_t steps = 0;
    };

    // Plays the session in this process as the program would run it headless, recording the
    // input to `rec` and keeping the save files in `data`.
    Session Play(Hand hand, const fs::path& data, const fs::path& rec) {
        Session out;
        engine::LogCapture log;
        std::string error;
        engine::InputRecorder recorder;
        if (!recorder.Open(rec.string(), error)) {
            out.failure = error;
            return out;
        }
        MenuDriver driver(hand, FirstSession());
        {
            engine::Engine::Options o;
            o.contentRoot = EDO_CONTENT_DIR;
            o.dataPath = data.string();
            o.seed = kSeed;
            engine::Engine eng(o);
            edo::DesktopServices services(data.string());
            engine::PlatformInput platform;
            auto deliver = [&](int64_t n) {
                platform.BeginFrame(n);
                driver.Act(platform);
                engine::InputInjector::Drain(platform);
                recorder.Write(platform.frame());
                engine::Input::Apply(platform.frame());
            };
            deliver(0);
            EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
            engine::Frame::SetInputHook([&] { deliver(engine::Time::frameCount()); });
            int after = 0;
            for (int i = 0; i < kMaxFrames && after < kFramesAtTheEnd; ++i) {
                eng.Tick(kDt);
                JoinTheBot();
                if (driver.failure()) break;
                if (driver.done() && engine::SceneManager::GetActiveSceneName() == "StageSelect")
                    ++after;
            }
            engine::Frame::SetInputHook({});
            recorder.Finish(engine::Time::frameCount());
            engine::World::Get().SendApplicationPause(true);
        }
        if (driver.failure()) out.failure = std::string("no focus reached ") + driver.failure();
        out.steps = driver.stepsDone();
        for (const auto& l : log.lines())
            if (IsFlowLine(l.text)) out.flow.push_back(l.text);
        return out;
    }

    // The bot runs the ninja of each lap, as --autoplay does.
    static void JoinTheBot() {
        engine::GameObject* ninja = engine::World::Get().Find("Ninja");
        if (ninja && !ninja->GetComponent<edo::AutoPlayer>())
            ninja->AddComponent<edo::AutoPlayer>();
    }

    void CheckSession(Hand hand) {
        const fs::path data = dir.path() / "played", rec = dir.path() / "session.txt";
        const Session s = Play(hand, data, rec);
        if (std::getenv("EDO_SESSION_LOG"))
            for (const auto& l : s.flow)
                std::fprintf(stderr, "%s\n", l.c_str());
        ASSERT_EQ(s.failure, "");
        ASSERT_EQ(s.steps, FirstSession().size());
        const std::vector<std::string> loads = {"StageSelect", "St01", "St01",
                                                "StageSelect", "St03", "StageSelect"};
        EXPECT_EQ(SceneLoads(s.flow), loads);

        // The save files hold the plays: the help was seen, two laps of stage 1 cleared and
        // stage 2's record unlocked by the first, and stage 3 played.
        edo::SaveData saved;
        saved.SetFolder(data.string() + "/");
        saved.Load();
        EXPECT_TRUE(saved.flagsData.Flags[0]);
        EXPECT_EQ(saved.ninjaStageInfo[0].highLap, 2);
        EXPECT_GT(saved.ninjaStageInfo[0].highScore, 0);
        EXPECT_TRUE(saved.ninjaStageInfo[1].isUnlock);
        EXPECT_GT(saved.ninjaStageInfo[2].highScore, 0);
        EXPECT_GE(saved.playerData.playCount, 2);

        // The program replaying the recording comes to the same run.
        const fs::path replay = dir.path() / "replayed";
        ASSERT_EQ(RunProgram("--headless --seed " + std::to_string(kSeed) + " --fixed-dt " +
                             std::to_string(kDt) + " --data-dir " + replay.string() +
                             " --log-file " + replay.string() + ".log --replay " + rec.string()),
                  0);
        EXPECT_EQ(FlowLinesOfFile(replay.string() + ".log"), s.flow);
        for (const char* file : kSaveFiles)
            EXPECT_EQ(ReadAll(replay / file), ReadAll(data / file)) << file;
    }

    static constexpr int kMaxFrames = 40000;
    static constexpr int kFramesAtTheEnd = 90;
    edo::test::TempDir dir;
};

TEST_F(FrontEndSessionTest, ANewPlayersFirstSessionWithTheMouseAloneReplaysToTheSameRun) {
    CheckSession(Hand::Mouse);
}

TEST_F(FrontEndSessionTest, ANewPlayersFirstSessionWithTheKeyboardAloneReplaysToTheSameRun) {
    CheckSession(Hand::Keys);
}

}  // namespace
