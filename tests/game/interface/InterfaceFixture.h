/*
 * Feeds scripted input into the frame loop and builds interface objects for the tests to inspect.
 * Key and Click queue events and run frames; a hook installed in SetUp moves the queue into that
 * frame's input. The Make methods assemble a manager on a switched-off object, fill its fields
 * through the small builders, and switch it on last, so it awakes complete; a frame must still run
 * before its start work is done. Shown and Active turn the resulting state into values that are
 * easy to compare.
 */
#pragma once
// A tiny stage with the in-stage interface built in code: the ninja fixture's game, flow and
// ninja, a display with its panels, counters and life bar, the banner manager with one-move
// banners, the results screen with its panels, and keys and clicks fed as the window's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UIButton.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/NumberCounter.h"
#include "game/interface/ProductionManager.h"
#include "game/interface/ResultGUIManager.h"
#include "game/interface/ScaleBouncingAnimation.h"
#include "game/player/NinjaFixture.h"
#include "game/visual/FallBouncingAnimation.h"

namespace edo::test {

class InterfaceTest : public NinjaTest {
protected:
    static constexpr float kBannerMoveTime = 0.25f;

    void SetUp() override {
        NinjaTest::SetUp();
        // The hook captures this fixture, so it can be called just as long as the fixture lives.
        // It goes in after the base SetUp, which prepares the game the frames run on.
        engine::Frame::SetInputHook([this] {
            mInput.BeginNext(engine::Time::frameCount());
            for (const engine::InputEvent& e : mPending)
                mInput.Add(e);
            // Without the clear, the same press would be added again in each later frame.
            mPending.clear();
            engine::Input::Apply(mInput);
        });
    }

    // A key that goes down in the next frame and up in the one after.
    void Key(engine::Key k) {
        // The event is queued before the frame runs, since the hook empties the queue during the
        // frame; queued afterwards it would wait for the next one.
        mPending.push_back({engine::InputEventKind::KeyDown, static_cast<int>(k), {}});
        Frames(1, kDt);
        mPending.push_back({engine::InputEventKind::KeyUp, static_cast<int>(k), {}});
        Frames(1, kDt);
    }
    // A click of the left mouse button in the middle of the screen.
    void Click() {
        const glm::vec2 at(640.0f, 360.0f);
        // The pointer is put in place along with the press, so that the input's own position and
        // the one in the event agree.
        mInput.mousePosition = at;
        mPending.push_back({engine::InputEventKind::ButtonDown, 0, at});
        Frames(1, kDt);
        mPending.push_back({engine::InputEventKind::ButtonUp, 0, at});
        Frames(1, kDt);
    }

    engine::GameObject* Obj(const std::string& name, engine::GameObject* parent = nullptr,
                            bool active = true) {
        engine::GameObject* go = world().CreateGameObject(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        // The state is settled before a caller adds components, so an object asked for as inactive
        // does not wake them while their fields are still empty.
        go->SetActive(active);
        return go;
    }
    engine::Sprite* SpriteObj(const std::string& name, engine::GameObject* parent = nullptr,
                              bool active = true) {
        return Obj(name, parent, active)->AddComponent<engine::Sprite>();
    }
    // A button over the whole screen that sends `message` to `target` when pressed.
    engine::UIButton* Button(const std::string& name, engine::GameObject* target,
                             const std::string& message, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = Obj(name, parent);
        // Switched off while target, message and size are filled in, then on again, so the button
        // awakes with its final values.
        go->SetActive(false);
        auto* b = go->AddComponent<engine::UIButton>();
        b->target = target;
        b->pressMessage = message;
        // Large enough for a click at the centre to land on it wherever the object stands. Two
        // such buttons active together overlap, so a test that clicks has to hide the one it does
        // not mean.
        b->size = {4000.0f, 4000.0f};
        go->SetActive(true);
        return b;
    }
    NumberCounter* Counter(const std::string& name, int positions,
                           engine::GameObject* parent = nullptr) {
        engine::GameObject* go = Obj(name, parent, false);
        auto* c = go->AddComponent<NumberCounter>();
        c->baseSpriteName = "num_";
        // Position 0 is the leftmost digit. The digit objects are children named after the
        // counter, such as "Score0" to "Score3" for four positions.
        for (int i = 0; i < positions; ++i)
            c->numbers.emplace_back(SpriteObj(name + std::to_string(i), go));
        go->SetActive(true);
        return c;
    }
    // Digits as a string, '_' for a hidden position, '?' for one never set: "__12".
    static std::string Shown(const NumberCounter* c) {
        std::string s;
        for (auto& r : c->numbers) {
            const std::string& n = r->currentSpriteName();
            // Hidden is tested before empty, so a hidden position reads '_' whether or not it has
            // a sprite. Otherwise the last character of the name stands for the digit: "num_7"
            // gives '7'.
            s += !r->visible ? '_' : n.empty() ? '?' : n.back();
        }
        return s;
    }
    // A hidden banner that drops in with one move and reports to the banner manager.
    FallBouncingAnimation* FallBanner(const std::string& name, engine::GameObject* receiver,
                                      const std::string& message) {
        // The banner is returned still switched off and does not move until something activates
        // it, normally the banner manager.
        engine::GameObject* go = Obj(name, nullptr, false);
        auto* a = go->AddComponent<FallBouncingAnimation>();
        // Targets and times are parallel lists; one entry in each makes the single move, which
        // lasts kBannerMoveTime.
        a->targetPositions = {{0.0f, 0.0f}};
        a->moveTimes = {kBannerMoveTime};
        a->targetObject = receiver;
        a->methodName = message;
        return a;
    }
    ScaleBouncingAnimation* ScaleBanner(const std::string& name, engine::GameObject* receiver,
                                        const std::string& message) {
        // Built like the falling banner and with the same duration, so tests can wait equally long
        // for either kind.
        engine::GameObject* go = Obj(name, nullptr, false);
        auto* a = go->AddComponent<ScaleBouncingAnimation>();
        a->lastScale = {2.0f, 2.0f};
        a->scalingTime = kBannerMoveTime;
        a->targetObject = receiver;
        a->methodName = message;
        return a;
    }

    // The display with every panel and counter; started by the next frame.
    InGameGUIManager* MakeDisplay() {
        // The root stays off until all fields below are set, because the display reads its panels
        // and counters once it starts.
        engine::GameObject* go = Obj("InGameGUI", nullptr, false);
        display = go->AddComponent<InGameGUIManager>();
        display->mainGUI = Obj("MainGUI", go);
        engine::GameObject* main = display->mainGUI.Get();
        display->idleGUI = Obj("IdleGUI", main);
        // The pause, overview, cover and target panels begin hidden, so a test that finds one
        // active knows that a call has opened it.
        display->pauseGUI = Obj("PauseGUI", go, false);
        display->lookdownGUI = Obj("LookdownGUI", go, false);
        display->touchCover = Obj("TouchCover", go, false);
        display->clearTarget = Obj("ClearTarget", go, false);
        display->pauseButton = Obj("PauseButton", main);
        display->kaginawaNumbers = Counter("Kaginawa", 2, main);
        display->hurosikiNumbers = Counter("Hurosiki", 2, main);
        display->mizugumoNumbers = Counter("Mizugumo", 2, main);
        display->scoreNumbers = Counter("Score", 4, main);
        display->LifeGageLeft = Obj("LifeLeft", main);
        display->LifeGageCenter = Obj("LifeCenter", main);
        display->LifeGageRight = Obj("LifeRight", main);
        display->LifeFrameSprite = SpriteObj("LifeFrame", main);
        display->RunningProgress = Obj("Progress", main);
        display->RunningIcon = SpriteObj("RunningIcon", main)->gameObject();
        // The null targets are left for the display to fill in at its start. Both buttons sit
        // under the pause panel and cannot be clicked before that is opened.
        display->retryOKButton = Button("RetryOK", nullptr, "Restart", display->pauseGUI.Get());
        display->retireOKButton = Button("RetireOK", nullptr, "GotoTitle", display->pauseGUI.Get());
        go->SetActive(true);
        return display;
    }

    ProductionManager* MakeBanners() {
        engine::GameObject* go = Obj("Production", nullptr, false);
        banners = go->AddComponent<ProductionManager>();
        // The manager's own object is the receiver of every banner. The message names must match
        // the manager's methods exactly, as they are plain strings that the compiler does not
        // check.
        banners->lapJpAnimation = FallBanner("LapJp", go, "EndLapJpAnimation");
        banners->lapEnAnimation = FallBanner("LapEn", go, "EndLapEnAnimation");
        // The lap numbers hang under their banner's object, so they appear and vanish together
        // with it.
        banners->lapJpNumbers = Counter("LapJpNum", 2, banners->lapJpAnimation->gameObject());
        banners->lapEnNumbers = Counter("LapEnNum", 2, banners->lapEnAnimation->gameObject());
        banners->lapRestartJpAnimation = FallBanner("RestartJp", go, "EndLapRestartJpAnimation");
        banners->lapRestartEnAnimation = FallBanner("RestartEn", go, "EndLapRestartEnAnimation");
        banners->TutorialAnimation = FallBanner("Tutorial", go, "EndTutorialAnimation");
        banners->retryAnimation = FallBanner("Retry", go, "EndRetryAnimation");
        banners->gameStart = ScaleBanner("GameStart", go, "EndGameStartAnimation");
        go->SetActive(true);
        return banners;
    }

    // The results screen with both panels, its notices and counters; hidden by its first frame.
    ResultGUIManager* MakeResults() {
        engine::GameObject* go = Obj("Result", nullptr, false);
        results = go->AddComponent<ResultGUIManager>();
        results->clearSet = Obj("ClearSet", go, false);
        results->gameoverSet = Obj("GameoverSet", go, false);
        // Four positions show scores up to 9999 and two show laps up to 99; a larger value would
        // be held at that limit.
        results->scoreNumbersJp = Counter("ScoreJp", 4, go);
        results->scoreNumbersEn = Counter("ScoreEn", 4, go);
        results->lapNumbersJp = Counter("LapJp", 2, go);
        results->lapNumbersEn = Counter("LapEn", 2, go);
        results->scoreFontSprite = SpriteObj("ScoreFont", go);
        results->lapFontSprite = SpriteObj("LapFont", go);
        results->titleSprite = SpriteObj("Title", go);
        // The three notices begin hidden, so that one found active was switched on by the results
        // screen.
        results->unlockSprite = SpriteObj("Unlock", go, false);
        results->newScoreSprite = SpriteObj("NewScore", go, false);
        results->newLapSprite = SpriteObj("NewLap", go, false);
        go->SetActive(true);
        return results;
    }

    // Null counts as inactive, so an unset reference can be passed. This reads the object's own
    // switch and not its parents': a child of a hidden panel can still report true.
    static bool Active(const engine::GameObject* go) { return go && go->activeSelf(); }
    // The same question for a component, answered by the object it sits on.
    template <typename C>
    static bool Active(const C* c) {
        return c && c->gameObject()->activeSelf();
    }

    // These stay null until the matching Make method has run. The objects belong to the world, and
    // the fixture does not delete them.
    InGameGUIManager* display = nullptr;
    ProductionManager* banners = nullptr;
    ResultGUIManager* results = nullptr;

private:
    // One input state is carried from frame to frame, as the mouse position and the held keys must
    // outlast the frame they arrived in.
    engine::InputFrame mInput;
    std::vector<engine::InputEvent> mPending;
};

}  // namespace edo::test
