// The game core: the state that outlives scenes, the scene flow through the fade, the sound
// player and the singletons, run on the game's own scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"

namespace {

namespace fs = std::filesystem;
using edo::Fade;
using edo::Game;
using edo::SoundManager;

// Exercises the objects that the title scene creates and that live on through later scene loads:
// the game state, the fade and the sound player. Tests call them directly, step the world frame by
// frame, then check their state, the captured log and the files in the data folder. A scene switch
// first fades out for a second of real time, so tests wait for the new scene by counting frames.
// Fixtures derived from this one add a listener for the fade's messages and a pointer to the sound
// player, while the angle and list tests need no title scene at all.
class GameCoreTest : public edo::test::TitleStartedTest {
protected:
    // Some tests call this again halfway through to restart the program over the same data folder,
    // so the game pointer has to be fetched anew each time.
    void SetUp() override {
        TitleStartedTest::SetUp();
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
    }
    // Runs frames until the named scene is active (or gives up after `limit` frames).
    int FramesUntilScene(const std::string& name, int limit = 600, float dt = 1.0f / 60.0f) {
        // The name is checked before each frame, so a scene that is already active gives 0. With a
        // limit of 5 the scene must be active after at most four frames, otherwise the result is
        // -1.
        for (int i = 0; i < limit; ++i) {
            if (engine::SceneManager::GetActiveSceneName() == name) return i;
            Frames(1, dt);
        }
        return -1;
    }
    Game* game = nullptr;
};

TEST_F(GameCoreTest, NowRoundIsClampedAndNowScoreCapped) {
    struct Case {
        int set, round, score;
    };
    // The round is held between 0 and 98, while the score has only an upper limit of 9999. So 150
    // gives round 98 but score 150, -1 gives round 0 but leaves the score at -1, and 12000 hits
    // both limits.
    const Case cases[] = {{150, 98, 150}, {-1, 0, -1}, {98, 98, 98}, {12000, 98, 9999}, {5, 5, 5}};
    for (const Case& c : cases) {
        game->SetNowRound(c.set);
        game->SetNowScore(c.set);
        EXPECT_EQ(game->NowRound(), c.round) << c.set;
        EXPECT_EQ(game->NowScore(), c.score) << c.set;
    }
    game->SetNowRound(98);
    // Counting up from the highest round, as a caller that adds one would, must stay there and not
    // wrap.
    game->SetNowRound(game->NowRound() + 1);
    EXPECT_EQ(game->NowRound(), 98);
}

TEST_F(GameCoreTest, VolumesAreStoredAsWholePercents) {
    // The setter takes a fraction and stores a percent, and the getter turns it back: 0.5 is kept
    // as 50 and read as 0.5.
    game->SetBGMVolume(0.5f);
    EXPECT_EQ(game->saveData.systemData.bgmVolume, 50);
    EXPECT_FLOAT_EQ(game->BGMVolume(), 0.5f);
    // The nearest whole percent: truncating would store a read-back 0.53f as 52.
    game->SetSEVolume(0.257f);
    EXPECT_EQ(game->saveData.systemData.seVolume, 26);
    game->SetSEVolume(0.53f);
    EXPECT_EQ(game->saveData.systemData.seVolume, 53);
}

TEST(GameMath, AxisAngleOnAxisPlane) {
    struct Case {
        glm::vec3 from, to, axis;
        float degrees;
    };
    // The angle is signed: about the y axis, turning from z towards x is positive and the other
    // way negative, while exactly opposite directions give +180 and not -180. In the last case {1,
    // 5, 1} flattens to {1, 0, 1}, which lies 45 degrees from z.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90.0f}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, -90.0f},
        {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, 0.0f},  {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, 180.0f},
        {{0, 0, 1}, {1, 5, 1}, {0, 1, 0}, 45.0f},  // the up part is projected away
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Game::AxisAngleOnAxisPlane({}, c.from, c.to, c.axis), c.degrees, 1e-3f);
}

TEST_F(GameCoreTest, TheTitleCreatesThePersistentObjectsAndTheSaveFiles) {
    EXPECT_NE(SoundManager::Instance(), nullptr);
    EXPECT_NE(Fade::Instance(), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);
    // The sizes are exact, so a field added to or dropped from a saved record shows up here as a
    // changed file length.
    const std::pair<const char*, uintmax_t> files[] = {{"system.dat", 16},
                                                       {"player.dat", 47},
                                                       {"stage.dat", 64},
                                                       {"click.dat", 12},
                                                       {"flags.dat", 72}};
    for (auto& [name, size] : files) {
        // This must be fatal, because fs::file_size throws for a file that is not there.
        ASSERT_TRUE(fs::exists(data.path() / name)) << name;
        EXPECT_EQ(fs::file_size(data.path() / name), size) << name;
    }
    EXPECT_FLOAT_EQ(SoundManager::Instance()->BGMVolume(), 1.0f)
        << "stored volumes reach the sound player";
}

TEST_F(GameCoreTest, SceneFlowGoesThroughTheFadeToEachScene) {
    // Opened before the first switch, so that the count at the end covers all five fade-outs.
    engine::LogCapture log;
    // Stage scenes and stage select fade themselves in from their first frame.
    const std::pair<const char*, bool> scenes[] = {{"StageSelect", true},
                                                   {"St01", true},
                                                   {"St04", true},
                                                   {"Tutorial", true},
                                                   {"StageSelect", true}};
    for (const auto& [scene, fadesIn] : scenes) {
        game->LoadNextScene(scene);
        int frames = FramesUntilScene(scene);
        ASSERT_GE(frames, 0) << scene;
        // The fade takes its default second of real time, at 60 frames a second.
        EXPECT_NEAR(frames, 61, 2) << scene;
        EXPECT_TRUE(log.Contains(std::string("LoadNextScene:") + scene));
        EXPECT_EQ(Game::Instance(), game) << "the first game object survives";
        // Read in the frame where the scene is first seen active: below 1 means the fade-in has
        // already taken a step, above 0.8 that it started from black.
        if (fadesIn) {
            EXPECT_GT(Fade::Instance()->FilterAlpha(), 0.8f) << scene << ": the fade-in has begun";
            EXPECT_LT(Fade::Instance()->FilterAlpha(), 1.0f) << scene;
        } else {
            EXPECT_FLOAT_EQ(Fade::Instance()->FilterAlpha(), 1.0f)
                << scene << ": black until the scene fades itself in";
        }
    }
    EXPECT_EQ(log.Count("CompleteFadeOut"), 5);
}

TEST_F(GameCoreTest, ASwitchStartedWhilePausedCompletesInRealTimeAndUnpauses) {
    // With the time scale at 0 a fade that ran on game time would never end, so arriving after the
    // usual 61 frames shows that it runs on real time.
    game->SetIsPause(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->LoadNextScene("St02");
    EXPECT_NEAR(FramesUntilScene("St02"), 61, 2);
    // The switch lifts the pause itself; the new scene would otherwise stand still. The scale goes
    // back to the game's usual 0.75, not to 1.
    EXPECT_FALSE(game->IsPause());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);
}

TEST_F(GameCoreTest, ASecondSwitchDuringTheFadeIsIgnored) {
    engine::LogCapture log;
    game->LoadNextScene("St01");
    // Ten frames into a fade of about sixty, so both requests below arrive while the first switch
    // is still pending.
    Frames(10);
    game->LoadNextScene("St01");
    game->LoadNextScene("St03");
    ASSERT_GE(FramesUntilScene("St01"), 0);
    // Two more seconds, twice the length of a fade, so a request that had been queued instead of
    // dropped would show as a change to St03.
    Frames(120);
    // The prefix matches a switch to any scene, so a count of 1 means the dropped requests were
    // not even logged.
    EXPECT_EQ(log.Count("LoadNextScene:"), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "St01");
    game->LoadNextScene("St03");
    EXPECT_GE(FramesUntilScene("St03"), 0) << "a new switch is taken once the last one is done";
}

TEST_F(GameCoreTest, TheTutorialFlagIsClearedByAnySwitchElsewhere) {
    game->SetIsTutorial(true);
    game->LoadNextScene("Tutorial");
    // A switch to the tutorial itself keeps the flag.
    EXPECT_TRUE(game->IsTutorial());
    ASSERT_GE(FramesUntilScene("Tutorial"), 0);
    game->LoadNextScene("St01");
    // Checked before any frame runs: the flag falls when the switch is requested, not when the new
    // scene arrives.
    EXPECT_FALSE(game->IsTutorial());
}

TEST_F(GameCoreTest, AnUnknownSceneIsAnErrorAndTheCurrentSceneKeepsRunning) {
    engine::LogCapture log;
    game->LoadNextScene("St09");
    // Long enough for the fade-out to end, the load to fail and the screen to clear again.
    Frames(120);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Title");
    EXPECT_TRUE(log.Contains("St09"));
    EXPECT_EQ(Fade::Instance()->FilterAlpha(), 0.0f) << "the screen is not left black";
    // A switch left pending would make the game ignore every later request.
    EXPECT_FALSE(game->IsSceneSwitchPending());
}

TEST_F(GameCoreTest, GoingToTheBackgroundAndBackSavesAllFiles) {
    // Both directions must save, so the folder is emptied before each.
    for (bool paused : {true, false}) {
        for (auto& e : fs::directory_iterator(data.path()))
            fs::remove(e.path());
        game->SetNowScore(0);
        game->SetHighScore(2, 1234);
        world().SendApplicationPause(paused);
        // This counts every entry in the folder, so a stray sixth file fails as well as a missing
        // one.
        EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 5);
    }
    // Read by a second SaveData, so the score must come from the disk and not from the running
    // game.
    edo::SaveData reread;
    reread.SetFolder(data.str() + "/");
    reread.Load();
    EXPECT_EQ(reread.ninjaStageInfo[2].highScore, 1234);
}

TEST_F(GameCoreTest, SavedValuesComeBackAtTheNextStart) {
    game->SetHighScore(0, 777);
    game->SetHighLap(0, 12);
    game->SetBGMVolume(0.3f);
    game->saveData.flagsData.Flags[5] = true;
    game->Save();
    SetUp();  // a new run of the program over the same data folder
    EXPECT_EQ(game->GetHighScore(0), 777);
    EXPECT_EQ(game->GetHighLap(0), 12);
    EXPECT_EQ(game->saveData.systemData.bgmVolume, 30);
    EXPECT_TRUE(game->saveData.flagsData.Flags[5]);
    // The volume has passed through a whole percent, 0.3 to 30 and back, hence the tolerance.
    EXPECT_NEAR(SoundManager::Instance()->BGMVolume(), 0.3f, 1e-6f);
}

TEST_F(GameCoreTest, AStageFileCutShortLoadsAndIsWholeAfterTheNextSave) {
    game->Save();
    // Keeps 5 of the 64 bytes, as an interrupted write might. The restart below has to load what
    // is left and write the file whole again before anything else saves.
    fs::resize_file(data.path() / "stage.dat", 5);
    SetUp();
    EXPECT_EQ(fs::file_size(data.path() / "stage.dat"), 64u)
        << "a short set is rewritten after loading";
    game->Save();
    EXPECT_EQ(fs::file_size(data.path() / "stage.dat"), 64u);
}

TEST_F(GameCoreTest, ADuplicateSingletonRemovesItselfAndKeepsTheFirst) {
    // The 7 marks the first game, so the check at the end can tell it from a fresh one.
    game->SetNowRound(7);
    auto* dup = world().CreateGameObject("Game");
    auto* second = dup->AddComponent<Game>();
    // The second pointer is compared before the frame runs, since the duplicate is gone
    // afterwards.
    EXPECT_NE(second, game);
    Frames(1);
    EXPECT_EQ(Game::Instance(), game);
    EXPECT_TRUE(Game::IsAlive()) << "the duplicate's end does not clear the cache";
    EXPECT_EQ(Game::Instance()->NowRound(), 7);
    // Counting the components in the world shows that the duplicate was really removed and not
    // just passed over by Instance.
    std::vector<Game*> all;
    world().FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(GameCoreTest, AMissingSingletonIsLoggedByName) {
    engine::LogCapture log;
    // The fade is gone only once the next frame has run.
    world().Destroy(Fade::Instance()->gameObject());
    Frames(1);
    EXPECT_EQ(Fade::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("An instance of Fade is needed in the scene, but there is none."));
    game->LoadNextScene("St01");
    // The limit of 5 leaves no room for a fade, which would take about 61 frames.
    EXPECT_GE(FramesUntilScene("St01", 5), 0) << "without a fade the switch happens at once";
}

class FadeTest : public GameCoreTest {
protected:
    // Counts the messages that a fade sends to its caller. Messages are found by name, so the
    // strings in Reflect must match those the tests pass to FadeIn and FadeOut.
    struct Listener : engine::Component {
        int in = 0, out = 0;
        void OnIn() { ++in; }
        void OnOut() { ++out; }
        static void Reflect(engine::TypeBuilder<Listener>& b) {
            b.Message("OnFadeInFinished", &Listener::OnIn)
                .Message("OnFadeOutFinished", &Listener::OnOut);
        }
    };
    void SetUp() override {
        // Registered before the component is added below, so its message names are known by the
        // time a fade sends one.
        engine::Registry::Register<Listener>("FadeListener");
        GameCoreTest::SetUp();
        fade = Fade::Instance();
        target = world().CreateGameObject("Respawn");
        listener = target->AddComponent<Listener>();
    }
    Fade* fade = nullptr;
    engine::GameObject* target = nullptr;
    Listener* listener = nullptr;
};

TEST_F(FadeTest, OutThenInCoversThenClearsAndTellsTheCaller) {
    // At 60 frames a second 0.2 seconds is 12 frames: after 6 the fade is half done and has told
    // nobody, after 13 it is over.
    fade->FadeOut(0.2f, target, "OnFadeOutFinished");
    Frames(6);
    EXPECT_EQ(listener->out, 0);
    EXPECT_GT(fade->FilterAlpha(), 0.0f);
    Frames(7);
    EXPECT_EQ(listener->out, 1);
    EXPECT_FLOAT_EQ(fade->FilterAlpha(), 1.0f);
    fade->FadeIn(0.2f, target, "OnFadeInFinished");
    Frames(1);
    EXPECT_GT(fade->FilterAlpha(), 0.0f) << "a fade-in starts from black";
    Frames(13);
    EXPECT_EQ(listener->in, 1);
    // A finished fade-in switches the filter object off, rather than leaving a clear one over the
    // screen.
    EXPECT_FALSE(fade->filter->activeSelf());
}

TEST_F(FadeTest, FadesRunInRealTimeWhatEverTheTimeScale) {
    // Half a second is 30 frames, so at every scale the message is still out after 29 and has come
    // after 32. Scale 0 is the paused game.
    for (float scale : {0.0f, 0.75f, 1.0f}) {
        listener->out = 0;
        engine::Time::SetTimeScale(scale);
        fade->FadeOut(0.5f, target, "OnFadeOutFinished");
        Frames(29);
        EXPECT_EQ(listener->out, 0) << scale;
        Frames(3);
        EXPECT_EQ(listener->out, 1) << scale;
    }
}

TEST_F(FadeTest, WithoutArgumentsNoMessageIsSent) {
    // The listener is an earlier fade's caller: the one a fade that kept its caller would tell.
    const struct {
        // In the first two cases 20 frames outlast the earlier fade's 12, so it has told its
        // caller once. In the last two, 10 frames leave a 30-frame fade still running and its
        // caller untold.
        const char* what;
        void (*earlier)(Fade&, engine::GameObject*);
        int earlierFrames, told;  // frames the earlier fade runs, and the messages it sends
        void (*bare)(Fade&);
        const char* completed;
    } cases[] = {
        {"a fade-in after a fade-out that told its caller",
         [](Fade& f, engine::GameObject* t) { f.FadeOut(0.2f, t, "OnFadeOutFinished"); }, 20, 1,
         [](Fade& f) { f.FadeIn(); }, "CompleteFadeIn"},
        {"a fade-out after a fade-in that told its caller",
         [](Fade& f, engine::GameObject* t) { f.FadeIn(0.2f, t, "OnFadeInFinished"); }, 20, 1,
         [](Fade& f) { f.FadeOut(); }, "CompleteFadeOut"},
        {"a timed fade-in replacing a fade-out still running",
         [](Fade& f, engine::GameObject* t) { f.FadeOut(0.5f, t, "OnFadeOutFinished"); }, 10, 0,
         [](Fade& f) { f.FadeIn(0.3f); }, "CompleteFadeIn"},
        {"a timed fade-out replacing a fade-in still running",
         [](Fade& f, engine::GameObject* t) { f.FadeIn(0.5f, t, "OnFadeInFinished"); }, 10, 0,
         [](Fade& f) { f.FadeOut(0.3f); }, "CompleteFadeOut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.earlier(*fade, target);
        Frames(c.earlierFrames);
        ASSERT_EQ(listener->in + listener->out, c.told);
        // Cleared so that the final count holds only what the bare fade sends.
        listener->in = listener->out = 0;
        engine::LogCapture log;
        c.bare(*fade);
        // Seventy frames outlast the default one-second fade as well as the shorter timed ones.
        Frames(70);
        EXPECT_TRUE(log.Contains(c.completed));
        EXPECT_EQ(listener->in + listener->out, 0);
    }
}

TEST_F(FadeTest, ANewFadeReplacesTheRunningOneAndOnlyTheLatestCallerIsTold) {
    fade->FadeOut(0.5f, target, "OnFadeOutFinished");
    // The fade-out has 20 of its 30 frames left when it is replaced. The 60 frames below would
    // cover those too, so its message would be counted if it were still running.
    Frames(10);
    fade->FadeIn(0.2f, target, "OnFadeInFinished");
    Frames(60);
    EXPECT_EQ(listener->out, 0);
    EXPECT_EQ(listener->in, 1);
    EXPECT_FALSE(fade->filter->activeSelf());
}

TEST_F(FadeTest, ADestroyedCallbackTargetGetsNothing) {
    fade->FadeOut(0.2f, target, "OnFadeOutFinished");
    // Destroyed before the fade has run a frame. The fade must still run to its end and log it,
    // without reporting the missing caller as an error.
    world().Destroy(target);
    engine::LogCapture log;
    Frames(30);
    EXPECT_TRUE(log.Contains("CompleteFadeOut"));
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0);
}

class SoundManagerTest : public GameCoreTest {
protected:
    // The sound player exists only once the title has started, so it is fetched after the base
    // set-up.
    void SetUp() override {
        GameCoreTest::SetUp();
        sm = SoundManager::Instance();
    }
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, MusicPlaysOnceAndAgainOnlyAfterAStop) {
    engine::LogCapture log;
    EXPECT_TRUE(sm->PlayBGM("GameBGM", SoundManager::BGMType::Primary));
    // Half a second of play, so the position is clearly past the start and a restart would show as
    // a smaller one.
    Frames(30);
    float pos = sm->BGMSource(SoundManager::BGMType::Primary)->time();
    EXPECT_GT(pos, 0.4f);
    EXPECT_FALSE(sm->PlayBGM("GameBGM", SoundManager::BGMType::Primary));
    EXPECT_TRUE(log.Contains("GameBGM is already playing."));
    EXPECT_GE(sm->BGMSource(SoundManager::BGMType::Primary)->time(), pos) << "not restarted";
    sm->PauseBGM(SoundManager::BGMType::Primary);
    EXPECT_FALSE(sm->PlayBGM("GameBGM", SoundManager::BGMType::Primary))
        << "a paused channel is not resumed";
    // Only the stop frees the channel for the same piece: the request just before, on the paused
    // channel, was refused.
    sm->StopBGM(SoundManager::BGMType::Primary);
    EXPECT_EQ(sm->BGMName(SoundManager::BGMType::Primary), "");
    EXPECT_TRUE(sm->PlayBGM("GameBGM", SoundManager::BGMType::Primary));
    EXPECT_LT(sm->BGMSource(SoundManager::BGMType::Primary)->time(), 0.05f) << "from the beginning";
    EXPECT_TRUE(sm->BGMSource(SoundManager::BGMType::Primary)->isPlaying());
}

TEST_F(SoundManagerTest, EightEffectVoicesAndTheNinthIsDropped) {
    // All the calls fall in one frame, so no voice has finished when the ninth effect asks. That
    // one is refused and does not cut off an earlier effect.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(sm->PlaySE("Slash")) << i;
    EXPECT_FALSE(sm->PlaySE("Slash"));
}

TEST_F(SoundManagerTest, UnregisteredNamesAreLoggedAndIgnored) {
    engine::LogCapture log;
    // Both calls use the same unknown name, so the se or bgm in the log line tells which kind of
    // request failed.
    EXPECT_FALSE(sm->PlaySE("Nope"));
    EXPECT_FALSE(sm->PlayBGM("Nope", SoundManager::BGMType::Primary));
    EXPECT_TRUE(log.Contains("not register se:Nope"));
    EXPECT_TRUE(log.Contains("not register bgm:Nope"));
}

TEST_F(SoundManagerTest, MusicVolumeAppliesAtOnceEffectVolumeToLaterEffects) {
    // The title's own music is already playing; the stage music is requested afresh.
    sm->PlayBGM("GameBGM", SoundManager::BGMType::Primary, 0.8f);
    // The piece's own volume is multiplied by the music volume, 0.8 times 0.5 giving 0.4, and the
    // source already playing takes it without a new request.
    sm->SetBGMVolume(0.5f);
    EXPECT_FLOAT_EQ(sm->BGMSource(SoundManager::BGMType::Primary)->volume(), 0.4f);
    sm->SetSEVolume(1.0f);
    sm->PlaySE("Jump");
    sm->SetSEVolume(0.5f);
    // No frame runs between the two effects, so the first still holds voice 0 and the second takes
    // voice 1. The first keeps the volume it started with.
    EXPECT_FLOAT_EQ(sm->SESource(0)->volume(), 1.0f);
    sm->PlaySE("Jump");
    EXPECT_FLOAT_EQ(sm->SESource(1)->volume(), 0.5f);
}

TEST_F(SoundManagerTest, EveryNameTheGamePlaysIsRegisteredWithAClip) {
    for (const char* n :
         {"TitleBGM", "GameBGM",   "Decide",   "Jump", "Move", "Swing",    "Landing", "Furoshiki",
          "Mizugumo", "Kaginawa",  "Water",    "Fall", "Bump", "Damage",   "GetItem", "Slash",
          "Clash",    "GameClear", "GameOver", "Coin", "Bomb", "FlipDart", "FlipPot", "FlipOke"}) {
        // A name can be registered and still have no sound behind it, so the clip is loaded as
        // well, from Sound/ followed by the same name. A new sound in the game has to be added to
        // this list by hand.
        EXPECT_TRUE(sm->IsRegistered(n)) << n;
        EXPECT_NE(engine::AudioClips::Load(std::string("Sound/") + n), nullptr) << n;
    }
}

TEST(SoundManagerList, MismatchedListsRegisterOnlyThePairs) {
    engine::Engine eng(engine::Engine::Options{});
    engine::LogCapture log;
    auto* go = eng.world().CreateGameObject("s");
    // The object stays inactive until both lists are filled, because the names are registered when
    // it becomes active.
    go->SetActive(false);
    auto* sm = go->AddComponent<SoundManager>();
    // Names and files are paired by position, so one file serves only A, while B and C are left
    // out and the mismatch is logged.
    sm->names = {"A", "B", "C"};
    sm->fileNames = {"a"};
    go->SetActive(true);
    EXPECT_TRUE(sm->IsRegistered("A"));
    EXPECT_FALSE(sm->IsRegistered("B"));
    EXPECT_TRUE(log.Contains("3 names but 1 file names"));
}

}  // namespace
