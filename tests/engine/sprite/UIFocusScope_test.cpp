// Keyboard and gamepad focus on interface panels: arrows, Tab and the d-pad move the focus,
// Enter and the pad's south button press, the back key cancels; an open modal panel keeps the
// pointer and the hotkeys off the buttons behind it; the focus frame follows the focus.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"
#include "tests/engine/sprite/SpriteFixture.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::InputEventKind;
using engine::Key;
using engine::PadButton;
using engine::UIButton;
using engine::UICamera;
using engine::UIFocusScope;

// Records which message arrived, in order.
struct Journal : engine::Component {
    // The tests compare the whole list, so a message that arrives twice or in the wrong order
    // fails just as a missing one does.
    std::vector<std::string> got;
    void A() { got.push_back("A"); }
    void B() { got.push_back("B"); }
    void C() { got.push_back("C"); }
    void D() { got.push_back("D"); }
    void Behind() { got.push_back("Behind"); }
    void Cancel() { got.push_back("Cancel"); }
    static void Reflect(engine::TypeBuilder<Journal>& b) {
        b.Message("A", &Journal::A)
            .Message("B", &Journal::B)
            .Message("C", &Journal::C)
            .Message("D", &Journal::D)
            .Message("Behind", &Journal::Behind)
            .Message("Cancel", &Journal::Cancel);
    }
};

// Gives only the press. At() adds the matching release to the following frame, so the tests do not
// script KeyUp themselves; the same holds for PadDown.
InputEvent KeyDown(Key k) {
    return {InputEventKind::KeyDown, static_cast<int32_t>(k), {}};
}
InputEvent PadDown(PadButton b) {
    return {InputEventKind::PadButtonDown, static_cast<int32_t>(b), {}};
}

// Drives a real engine with scripted input: a test puts events into `script` under a frame number
// with At(), runs frames with Run(), then reads the journal and the focus. The input hook is the
// link between the two, looking up the events of the frame being run.
class UIFocusScopeTest : public edo::test::EngineTest {
protected:
    // The case table calls this and TearDown() again for each row on the same fixture object, so
    // everything a row could leave behind is reset here, including script entries for frames that
    // were never run.
    void SetUp() override {
        engine::Registry::Register<Journal>("FocusJournal");
        script.clear();
        buttons.clear();
        frame = engine::InputFrame{};
        UICamera::SetScreenSize({0.0f, 0.0f});
        engine::SpriteCollection::ClearCache();
        edo::test::WriteFixtureAtlas(dir);
        MakeEngine(dir.str());
        world().CreateGameObject("GUICamera")->AddComponent<UICamera>();
        journal = world().CreateGameObject("receiver")->AddComponent<Journal>();
        // The button sits at y -250 and is 60 high, so it covers -280 to -220. The panel's lowest
        // buttons end at -80, so a click on one cannot land on the other.
        behind = MakeButton(nullptr, "Behind", {0, -250});
        // A panel of four buttons in a square: A B on top, C D below.
        panel = world().CreateGameObject("Panel");
        // Switched off before the scope is added, so the panel stays closed through the setup and
        // each test chooses the frame in which it opens.
        panel->SetActive(false);
        scope = panel->AddComponent<UIFocusScope>();
        scope->target = journal->gameObject();
        scope->cancelMessage = "Cancel";
        const std::pair<const char*, glm::vec2> layout[] = {
            {"A", {-100, 50}}, {"B", {100, 50}}, {"C", {-100, -50}}, {"D", {100, -50}}};
        for (const auto& [name, at] : layout)
            buttons[name] = MakeButton(panel, name, at);
        // The frame object is not made a child of the panel. When it disappears with the panel,
        // that is the scope's doing and not a result of its parent being switched off.
        frameObj = world().CreateGameObject("FocusFrame");
        frameSprite = frameObj->AddComponent<engine::Sprite>();
        scope->focusFrame = frameObj;
        // Runs for each frame and applies the input even when nothing is scripted for that frame.
        // It captures `this`, so TearDown() drops the engine while the fixture's script and frame
        // still exist.
        engine::Frame::SetInputHook([this] {
            frame.BeginNext(engine::Time::frameCount());
            if (auto it = script.find(engine::Time::frameCount()); it != script.end())
                for (const InputEvent& e : it->second) {
                    frame.Add(e);
                    // Only a press moves the pointer. The releases in these tests carry the
                    // position of their press, so the pointer is already in place for them.
                    if (e.kind == InputEventKind::ButtonDown) frame.mousePosition = e.position;
                }
            engine::Input::Apply(frame);
        });
    }
    // The engine goes first, so its world and the objects in it are gone before the input state
    // and the sprite cache are cleared.
    void TearDown() override {
        eng.reset();
        engine::Input::Reset();
        engine::SpriteCollection::ClearCache();
    }
    // One string serves as object name and press message, so Focused() and the journal speak of a
    // button by the same letter. The fixed size of 120 by 60 is what the focus frame test
    // calculates with.
    UIButton* MakeButton(GameObject* parent, const char* message, glm::vec2 at) {
        GameObject* go = world().CreateGameObject(message);
        if (parent) go->transform().SetParent(&parent->transform());
        go->transform().SetPosition({at.x, at.y, 0});
        auto* b = go->AddComponent<UIButton>();
        b->target = journal->gameObject();
        b->pressMessage = message;
        b->size = {120, 60};
        return b;
    }
    // Plays `events` in frame `frameNo`; keys and pad buttons go up again in the next frame.
    void At(int64_t frameNo, const std::vector<InputEvent>& events) {
        // Because the release takes the next frame, two presses of one key have to be at least two
        // frames apart. Mouse buttons get no release here; a test scripts ButtonUp itself.
        for (const InputEvent& e : events) {
            script[frameNo].push_back(e);
            if (e.kind == InputEventKind::KeyDown)
                script[frameNo + 1].push_back({InputEventKind::KeyUp, e.code, {}});
            if (e.kind == InputEventKind::PadButtonDown)
                script[frameNo + 1].push_back({InputEventKind::PadButtonUp, e.code, {}});
        }
    }
    void Run(int frames) { Frames(frames, 1.0f / 60.0f); }
    // Gives an empty string when the scope has no focused button, so a lost focus fails a
    // comparison instead of crashing the test.
    std::string Focused() const {
        UIButton* b = scope->focused();
        return b ? b->gameObject()->name() : "";
    }
    // Input pixels of a point of the camera's space, on the input's screen (origin bottom-left).
    static glm::vec2 Px(glm::vec2 space) {
        // Camera space has its origin in the middle, so half the target size is added before
        // scaling to pixels. The point (0, 0) becomes (target / 2) * px / target, which is half
        // the screen size.
        const glm::vec2 target = UICamera::TargetFor(UICamera::kDefaultNative);
        const engine::InputScreen screen;
        const glm::vec2 px{static_cast<float>(screen.width), static_cast<float>(screen.height)};
        return (space + target * 0.5f) * px / target;
    }

    edo::test::TempDir dir;
    Journal* journal = nullptr;
    UIButton* behind = nullptr;
    GameObject* panel = nullptr;
    UIFocusScope* scope = nullptr;
    std::map<std::string, UIButton*> buttons;
    GameObject* frameObj = nullptr;
    engine::Sprite* frameSprite = nullptr;
    engine::InputFrame frame;
    std::map<int64_t, std::vector<InputEvent>> script;
};

TEST_F(UIFocusScopeTest, KeysAndThePadMoveTheFocusAndPressTheFocusedButton) {
    struct Case {
        const char* what;
        std::vector<std::vector<InputEvent>> presses;  // one frame each, a frame apart
        const char* focused;
        std::vector<std::string> got;
    };
    // From the square A B over C D: right then down goes A, B, D; two Tabs go A, B, C; Shift+Tab
    // from A wraps round to D. Shift comes before Tab in its frame's list so that it is already
    // down when Tab arrives.
    const Case cases[] = {
        {"the first in reading order takes the focus", {}, "A", {}},
        {"right then down", {{KeyDown(Key::RightArrow)}, {KeyDown(Key::DownArrow)}}, "D", {}},
        {"no button to the left of the first stays put", {{KeyDown(Key::LeftArrow)}}, "A", {}},
        {"tab steps in reading order", {{KeyDown(Key::Tab)}, {KeyDown(Key::Tab)}}, "C", {}},
        {"shift+tab wraps backwards", {{KeyDown(Key::LeftShift), KeyDown(Key::Tab)}}, "D", {}},
        {"the d-pad and the south button",
         {{PadDown(PadButton::DPadDown)}, {PadDown(PadButton::South)}},
         "C",
         {"C"}},
        {"enter and space press", {{KeyDown(Key::Enter)}, {KeyDown(Key::Space)}}, "A", {"A", "A"}},
        {"escape cancels", {{KeyDown(Key::Escape)}}, "A", {"Cancel"}},
        {"the pad's east button cancels", {{PadDown(PadButton::East)}}, "A", {"Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        panel->SetActive(true);
        Run(2);
        // The frame counter names the frame last run, so the next one to run is one higher.
        int64_t at = engine::Time::frameCount() + 1;
        for (const auto& p : c.presses) {
            At(at, p);
            // Leaves a frame between presses for the release. With two presses the events fall in
            // frames 1 to 4 from here, and the run below covers six.
            at += 2;
        }
        Run(static_cast<int>(c.presses.size()) * 2 + 2);
        EXPECT_EQ(Focused(), c.focused);
        EXPECT_EQ(journal->got, c.got);
        TearDown();
    }
}

TEST_F(UIFocusScopeTest, TheFirstFocusHiddenButtonsAndTheOpeningKeyAreRespected) {
    // Without this the focus would start on A, the first in reading order.
    scope->firstFocus = buttons["D"]->gameObject();
    buttons["C"]->gameObject()->SetActive(false);
    // The key that opens the panel arrives in the frame it opens: it must not press inside.
    At(engine::Time::frameCount() + 1, {KeyDown(Key::Enter)});
    Run(1);
    panel->SetActive(true);
    Run(2);
    EXPECT_TRUE(journal->got.empty());
    EXPECT_EQ(Focused(), "D");
    // From D at (100, -50) the straight neighbour C is inactive, which leaves A at (-100, 50) as
    // the only active panel button further left.
    At(engine::Time::frameCount() + 1, {KeyDown(Key::LeftArrow)});
    Run(2);
    EXPECT_EQ(Focused(), "A") << "the hidden button is skipped for the nearest one leftwards";
    At(engine::Time::frameCount() + 1, {KeyDown(Key::UpArrow)});
    Run(2);
    EXPECT_EQ(Focused(), "A") << "nothing lies above";
    At(engine::Time::frameCount() + 1, {KeyDown(Key::RightArrow)});
    Run(2);
    EXPECT_EQ(Focused(), "B");
}

TEST_F(UIFocusScopeTest, AnOpenPanelKeepsThePointerAndHotkeysOffTheButtonsBehindIt) {
    behind->key = "p";
    behind->padButton = "start";
    // Tries the button in three ways: a click in f and f + 1, its key in f + 3 and its pad button
    // in f + 5. The last release falls in f + 6, so seven frames play it all, and a button that is
    // reachable reports three times.
    auto clickBehind = [&] {
        const int64_t f = engine::Time::frameCount() + 1;
        At(f, {{InputEventKind::ButtonDown, 0, Px({0, -250})}});
        At(f + 1, {{InputEventKind::ButtonUp, 0, Px({0, -250})}});
        At(f + 3, {KeyDown(Key::P)});
        At(f + 5, {PadDown(PadButton::Start)});
        Run(7);
    };
    // The run without a panel shows that all three ways do reach the button; otherwise the empty
    // journal further down would prove nothing.
    clickBehind();
    EXPECT_EQ(journal->got, (std::vector<std::string>{"Behind", "Behind", "Behind"}));
    journal->got.clear();
    panel->SetActive(true);
    Run(1);
    clickBehind();
    EXPECT_TRUE(journal->got.empty()) << "behind the open panel";
    const int64_t f = engine::Time::frameCount() + 1;
    At(f, {{InputEventKind::ButtonDown, 0, Px({100, -50})}});
    At(f + 1, {{InputEventKind::ButtonUp, 0, Px({100, -50})}});
    Run(3);
    EXPECT_EQ(journal->got, std::vector<std::string>{"D"}) << "the panel's own buttons work";
    journal->got.clear();
    scope->modal = false;
    clickBehind();
    EXPECT_EQ(journal->got.size(), 3u) << "a panel that is not modal lets them through";
    journal->got.clear();
    // A cover that keeps touches off the buttons but leaves the keys to play.
    GameObject* cover = world().CreateGameObject("TouchCover");
    auto* coverScope = cover->AddComponent<UIFocusScope>();
    // The first panel is still open and no longer modal at this point, so whatever is blocked from
    // here on is blocked by the cover alone.
    coverScope->takesKeys = false;
    EXPECT_EQ(UIFocusScope::top(), scope) << "the keys stay with the panel";
    Run(1);
    clickBehind();
    EXPECT_TRUE(journal->got.empty()) << "the cover holds the pointer and the hotkeys";
}

TEST_F(UIFocusScopeTest, TheNewestPanelListensAndTheBackKeyIsTakenForTheFrameItClosesOn) {
    panel->SetActive(true);
    Run(1);
    EXPECT_EQ(UIFocusScope::top(), scope);
    EXPECT_TRUE(UIFocusScope::BackKeyTaken());
    GameObject* second = world().CreateGameObject("Question");
    auto* question = second->AddComponent<UIFocusScope>();
    // If the older panel also heard Enter, its focused button A would add an "A" to the journal
    // beside this "B".
    UIButton* yes = MakeButton(second, "B", {0, 200});
    EXPECT_EQ(UIFocusScope::top(), question);
    Run(2);
    At(engine::Time::frameCount() + 1, {KeyDown(Key::Enter)});
    Run(1);
    EXPECT_EQ(journal->got, std::vector<std::string>{"B"}) << "only the newest panel pressed";
    (void)yes;
    second->SetActive(false);
    EXPECT_EQ(UIFocusScope::top(), scope);
    // The panel closes on Escape in a frame: later listeners of that frame see the key taken.
    struct Closer : engine::Component {
        GameObject* panel = nullptr;
        bool takenAfter = false;
        void Update() override {
            if (engine::Input::GetBackKeyDown()) {
                // The state is read after the panel has closed and within the same Update, which
                // is the moment when a later listener could mistake Escape for its own.
                panel->SetActive(false);
                takenAfter = UIFocusScope::BackKeyTaken();
            }
        }
    };
    auto* closer = world().CreateGameObject("Closer")->AddComponent<Closer>();
    closer->panel = panel;
    At(engine::Time::frameCount() + 1, {KeyDown(Key::Escape)});
    Run(1);
    EXPECT_EQ(UIFocusScope::top(), nullptr);
    EXPECT_TRUE(closer->takenAfter);
    Run(1);
    EXPECT_FALSE(UIFocusScope::BackKeyTaken()) << "only for that frame";
}

TEST_F(UIFocusScopeTest, TheFocusFrameSurroundsTheFocusedButtonAndHidesWithThePanel) {
    // Padding counts on both sides: 120 + 2 * 10 = 140 wide and 60 + 2 * 8 = 76 high.
    scope->framePadding = {10, 8};
    panel->SetActive(true);
    Run(2);
    EXPECT_TRUE(frameSprite->visible);
    EXPECT_FLOAT_EQ(frameObj->transform().position().x, -100.0f);
    EXPECT_FLOAT_EQ(frameObj->transform().position().y, 50.0f);
    EXPECT_EQ(frameSprite->slicedSize, glm::vec2(140, 76));
    At(engine::Time::frameCount() + 1, {KeyDown(Key::DownArrow)});
    Run(2);
    EXPECT_FLOAT_EQ(frameObj->transform().position().y, -50.0f);
    panel->SetActive(false);
    Run(1);
    EXPECT_FALSE(frameSprite->visible);
}

}  // namespace
