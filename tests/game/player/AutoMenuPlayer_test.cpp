// The bot's hand on the results: it taps the button that leads on once it has stood for its
// wait, through the injected input a finger takes, once per showing, and never a button that a
// window in front hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/PlatformInput.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/player/AutoMenuPlayer.h"

namespace {

using edo::AutoMenuPlayer;
using engine::GameObject;
using engine::UIButton;

// Stands in for the results screen: each button sends its message here, and the names received, in
// order, are what the tests compare. The bot sits on an object of its own and gets no call from
// the tests, which just show or hide buttons and let frames pass. A name in the list therefore
// means that a tap went through the input and the camera and hit the button. Reflect ties each
// message text to its method, so a new choice needs an entry there as well.
struct Choices : engine::Component {
    std::vector<std::string> got;
    void NextRound() { got.push_back("NextRound"); }
    void ReturnStageSelect() { got.push_back("ReturnStageSelect"); }
    void Restart() { got.push_back("Restart"); }
    static void Reflect(engine::TypeBuilder<Choices>& b) {
        b.Message("NextRound", &Choices::NextRound)
            .Message("ReturnStageSelect", &Choices::ReturnStageSelect)
            .Message("Restart", &Choices::Restart);
    }
};

class AutoMenuPlayerTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        // Registered before the engine is set up and before any Choices is added, so that its
        // messages can be found by name.
        engine::Registry::Register<Choices>("AutoMenuChoices");
        EngineTest::SetUp();
        edo::test::RouteInjectedInput(platform);
        world().CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
        choices = world().CreateGameObject("Results")->AddComponent<Choices>();
        bot = world().CreateGameObject("Ninja")->AddComponent<AutoMenuPlayer>();
        bot->wait = 0.5f;
        bot->gameOverChoice = "Restart";
    }
    UIButton* Button(const char* message, glm::vec2 at, GameObject* parent = nullptr) {
        GameObject* go = world().CreateGameObject(message);
        if (parent) go->transform().SetParent(&parent->transform());
        go->transform().SetPosition({at.x, at.y, 0});
        // Hidden before the button is added, so the bot's wait cannot begin until a test shows it.
        go->SetActive(false);
        auto* b = go->AddComponent<UIButton>();
        b->target = choices->gameObject();
        b->pressMessage = message;
        b->size = {160, 60};
        return b;
    }
    engine::PlatformInput platform;
    Choices* choices = nullptr;
    AutoMenuPlayer* bot = nullptr;
};

TEST_F(AutoMenuPlayerTest, TapsTheShownChoiceOnceAfterItsWait) {
    struct Case {
        const char* what;
        const char* message;
        glm::vec2 at;
        std::vector<std::string> got;
    };
    // The first two buttons stand off centre, on opposite sides, so a tap at a fixed point would
    // miss them. The third is ignored because gameOverChoice is Restart.
    const Case cases[] = {
        {"a clear's next lap", "NextRound", {200, -150}, {"NextRound"}},
        {"a game over's retry, as asked", "Restart", {-300, 220}, {"Restart"}},
        {"a button the bot was not asked for", "ReturnStageSelect", {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choices->got.clear();
        UIButton* b = Button(c.message, c.at);
        Frames(5, 0.1f);
        EXPECT_TRUE(choices->got.empty()) << "nothing before the button shows";
        b->gameObject()->SetActive(true);
        // Four frames of 0.1 make 0.4 seconds, under the wait of 0.5. The 30 that follow add 3
        // seconds, time enough for a second tap to show up if the bot made one.
        Frames(4, 0.1f);
        EXPECT_TRUE(choices->got.empty()) << "the results stand for the wait first";
        Frames(30, 0.1f);
        EXPECT_EQ(choices->got, c.got) << "one tap, where the button is";
        // The old button has to go before the next case, or it would still be on screen beside the
        // new one.
        world().Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(AutoMenuPlayerTest, AButtonBehindAnOpenWindowIsLeftAlone) {
    GameObject* results = world().CreateGameObject("ResultsPanel");
    UIButton* next = Button("NextRound", {0, -100}, results);
    next->gameObject()->SetActive(true);
    GameObject* window = world().CreateGameObject("ExitQuestion");
    // The scope is on a separate object, not a parent of the button, which makes the button lie
    // behind it.
    window->AddComponent<engine::UIFocusScope>();
    Frames(30, 0.1f);
    EXPECT_TRUE(choices->got.empty());
    world().Destroy(window);
    Frames(30, 0.1f);
    // One entry, not several: the 3 seconds spent behind the window do not pile up taps for later.
    EXPECT_EQ(choices->got, std::vector<std::string>{"NextRound"});
}

}  // namespace
