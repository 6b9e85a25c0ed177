#pragma once
// The built game's front end as the program starts it: the title scene with its objects that
// live for the whole run, save files in a fresh folder, a chosen display language, the desktop
// game service, and clicks and keys fed as the window's events. Analytics events are kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"
#include "engine/input/PadButton.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/core/Game.h"
#include "game/player/AutoMenuPlayer.h"
#include "game/services/Analytics.h"
#include "game/services/LocalGameService.h"

namespace edo::test {

class KeptAnalytics : public Analytics {
public:
    void LogEvent(std::string_view category, std::string_view action, std::string_view label,
                  int64_t value) override {
        events.emplace_back(std::string(category), std::string(action), std::string(label), value);
    }
    std::vector<std::tuple<std::string, std::string, std::string, int64_t>> events;
};

class FrontEndTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void TearDown() override { Stop(); }

    // The program's start: the engine, the title scene and its first frame.
    // `insets`: the device's safe area, as the platform hands it over before the first scene.
    void Start(engine::Platform::Language language = engine::Platform::Language::English,
               glm::ivec2 screen = {0, 0}, engine::UICamera::SafeArea insets = {}) {
        Stop();
        engine::Engine::Options o;
        o.contentRoot = EDO_CONTENT_DIR;
        o.dataPath = data.str();
        o.language = language;
        eng = std::make_unique<engine::Engine>(o);
        // A window of that size: the interface is laid out for it, and input comes in its pixels.
        if (screen.x > 0) {
            engine::UICamera::SetScreenSize(glm::vec2(screen));
            mInput.screen = {screen.x, screen.y, 96.0f};
        } else {
            mInput.screen = engine::InputScreen{};
        }
        engine::UICamera::SetSafeArea(insets);
        service = std::make_unique<LocalGameService>(
            LocalGameService::Config{data.str(), {}, {}, {}, {}});
        GameService::Install(service.get());
        Analytics::Install(&analytics);
        engine::Frame::SetInputHook([this] {
            mInput.BeginNext(engine::Time::frameCount());
            for (const engine::InputEvent& e : mPending)
                mInput.Add(e);
            mPending.clear();
            engine::Input::Apply(mInput);
        });
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
        Frames(1);
    }
    // The program's end: leaving saves, as going to the background does.
    void Stop() {
        if (!eng) return;
        engine::World::Get().SendApplicationPause(true);
        engine::Frame::SetInputHook({});
        Analytics::Install(nullptr);
        GameService::Install(nullptr);
        eng.reset();
        service.reset();
    }
    void Frames(int n) { eng->Run(n, kDt); }
    // Switches to stage select through the fade and lets its own fade-in end.
    void ToStageSelect() {
        Game::Instance()->LoadNextScene("StageSelect");
        Frames(150);
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "StageSelect");
    }

    // The first object of that name, shown or not.
    static engine::GameObject* Find(const std::string& name) {
        for (engine::GameObject* go : engine::World::Get().objects())
            if (go->name() == name) return go;
        return nullptr;
    }
    // Whether the object is there and shown.
    static bool Shown(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    template <typename T>
    static T* FindComponent() {
        return engine::World::Get().FindObjectOfType<T>();
    }
    // The shown button that sends `message`, or null.
    static engine::UIButton* ButtonFor(const std::string& message) {
        for (engine::UIButton* b : engine::UIButton::allEnabled())
            if (b->pressMessage == message && b->Navigable()) return b;
        return nullptr;
    }

    // A left click at a point in input pixels (origin bottom-left).
    void ClickAt(glm::vec2 px) {
        mInput.mousePosition = px;
        mPending.push_back({engine::InputEventKind::ButtonDown, 0, px});
        Frames(1);
        mPending.push_back({engine::InputEventKind::ButtonUp, 0, px});
        Frames(1);
    }
    // A click in the middle of the shown button that sends `message`.
    void Click(const std::string& message) {
        engine::UIButton* b = ButtonFor(message);
        ASSERT_NE(b, nullptr) << "no button shown for " << message;
        glm::vec2 centre, extent;
        ASSERT_TRUE(b->Rect(centre, extent));
        ClickAt(AutoMenuPlayer::SpaceToPixels(centre));
    }
    void Key(engine::Key k) {
        mPending.push_back({engine::InputEventKind::KeyDown, static_cast<int>(k), {}});
        Frames(1);
        mPending.push_back({engine::InputEventKind::KeyUp, static_cast<int>(k), {}});
        Frames(1);
    }
    void Pad(engine::PadButton b) {
        mPending.push_back({engine::InputEventKind::PadButtonDown, static_cast<int>(b), {}});
        Frames(1);
        mPending.push_back({engine::InputEventKind::PadButtonUp, static_cast<int>(b), {}});
        Frames(1);
    }
    // The focused button's press message in the listening window, or "".
    static std::string Focused() {
        engine::UIFocusScope* s = engine::UIFocusScope::top();
        engine::UIButton* b = s ? s->focused() : nullptr;
        return b ? b->pressMessage : std::string();
    }

    TempDir data;
    KeptAnalytics analytics;
    std::unique_ptr<LocalGameService> service;
    std::unique_ptr<engine::Engine> eng;

private:
    engine::InputFrame mInput;
    std::vector<engine::InputEvent> mPending;
};

}  // namespace edo::test
