// Interface buttons driven by scripted input frames: press, repeat while held, release over the
// button only, inactive buttons, and the hit rectangle on a screen of another size.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "tests/engine/sprite/SpriteFixture.h"

namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::UIButton;
using engine::UICamera;

// Stands in for game code at the receiving end. The button knows its receiver only as a game
// object and three message names, so the strings registered in Reflect must match the
// pressMessage, repeatMessage and releaseMessage that SetUp assigns. Each call adds one, which
// lets a test tell a doubled message from a single one.
struct Counter : engine::Component {
    int pressed = 0, repeated = 0, released = 0;
    void Pressed() { ++pressed; }
    void Repeated() { ++repeated; }
    void Released() { ++released; }
    static void Reflect(engine::TypeBuilder<Counter>& b) {
        b.Message("Pressed", &Counter::Pressed)
            .Message("Repeated", &Counter::Repeated)
            .Message("Released", &Counter::Released);
    }
};

// Input events by frame number, applied at each frame's input phase.
using Script = std::map<int64_t, std::vector<InputEvent>>;

// Runs a real engine with one button and one receiver, and feeds it input from a script instead of
// a window. A test fills in the script, steps the engine with Frames and then reads the counters.
class UIButtonTest : public edo::test::EngineTest {
protected:
    // Also called by the tests themselves before each table row, on top of the call the framework
    // makes, so it has to work on a fixture that is already set up. Camera size and sprite cache
    // are static and outlive an engine, hence the clearing before the new one is made. The atlas
    // has to be on disk before anything asks for a sprite.
    void SetUp() override {
        engine::Registry::Register<Counter>("ButtonCounter");
        UICamera::SetScreenSize({0.0f, 0.0f});
        engine::SpriteCollection::ClearCache();
        edo::test::WriteFixtureAtlas(dir);
        MakeEngine(dir.str());
        world().CreateGameObject("GUICamera")->AddComponent<UICamera>();
        counter = world().CreateGameObject("receiver")->AddComponent<Counter>();
        button = world().CreateGameObject("button")->AddComponent<UIButton>();
        button->target = counter->gameObject();
        button->pressMessage = "Pressed";
        button->repeatMessage = "Repeated";
        button->releaseMessage = "Released";
        // With frames of 0.1 s, repeats fall due at 0.45, 0.65, 0.85 and 1.05 s, halfway between
        // two frames. Rounding in the summed frame times therefore cannot shift a repeat to a
        // neighbouring frame and change the counts.
        button->repeatDelay = 0.45f;
        button->repeatInterval = 0.2f;
        button->size = {100, 50};
        // The hook looks up script and screen anew in every frame, so a test may assign either
        // after SetUp, or swap the script halfway through. Keys are absolute frame numbers of the
        // current engine; an entry for a frame already run is not played.
        engine::Frame::SetInputHook([this] {
            frame.BeginNext(engine::Time::frameCount());
            frame.screen = screen;
            if (auto it = script.find(engine::Time::frameCount()); it != script.end())
                for (const InputEvent& e : it->second) {
                    frame.Add(e);
                    // The frame keeps a mouse position of its own beside the events. It is set
                    // from the press only, so a ButtonUp at another point would leave it where the
                    // button went down.
                    if (e.kind == InputEventKind::ButtonDown) frame.mousePosition = e.position;
                }
            engine::Input::Apply(frame);
        });
    }
    // The engine goes first, so that no component is left when the static input, camera and sprite
    // state is reset. In the table tests this runs once per row and once more at the end, so a
    // second call with no engine must do no harm.
    void TearDown() override {
        eng.reset();
        engine::Input::Reset();
        UICamera::SetScreenSize({0.0f, 0.0f});
        engine::SpriteCollection::ClearCache();
    }
    // A point of the interface camera's space as input pixels of the current screen.
    glm::vec2 Px(glm::vec2 space) const {
        // Moves the origin from the centre to the corner, then scales each axis from camera units
        // to pixels: (0, 0) becomes half the screen's width and height. There is no flip, as y
        // grows upwards in both spaces. The result depends on the camera size and on screen at the
        // time of the call, so set those before building a script.
        const glm::vec2 target = UICamera::TargetFor(UICamera::kDefaultNative);
        const glm::vec2 s{static_cast<float>(screen.width), static_cast<float>(screen.height)};
        return (space + target * 0.5f) * s / target;
    }
    edo::test::TempDir dir;
    // Both belong to the world and dangle once TearDown has dropped the engine; the next SetUp
    // points them at new objects. Expectations on them must come before TearDown.
    Counter* counter = nullptr;
    UIButton* button = nullptr;
    engine::InputFrame frame;
    engine::InputScreen screen;
    Script script;
};

TEST_F(UIButtonTest, PressRepeatAndReleaseFollowTheFingerAndTheMouse) {
    // The button is 100 x 50 around the origin, so it reaches 50 to each side and 25 up and down.
    // The edge point lies one unit inside both limits, and the outer one 30 units past the right
    // side.
    const glm::vec2 in = {0, 0}, edge = {49, -24}, out = {80, 0};
    auto touch = [&](InputEventKind k, glm::vec2 p) { return InputEvent{k, 3, Px(p)}; };
    using K = InputEventKind;
    // Scripts start at frame 2, so the time held at frame n is (n - 2) * 0.1 s. The long hold ends
    // at frame 14, or 1.2 s, just before a fifth repeat would fall due at 1.25 s.
    struct Case {
        const char* what;
        Script script;
        int frames;
        int pressed, repeated, released;
    } cases[] = {
        {"a tap", {{2, {touch(K::TouchBegan, in)}}, {3, {touch(K::TouchEnded, in)}}}, 5, 1, 0, 1},
        {"a tap at the rectangle's corner",
         {{2, {touch(K::TouchBegan, edge)}}, {3, {touch(K::TouchEnded, edge)}}},
         5,
         1,
         0,
         1},
        // Held time 0.1 s a frame from the press: repeats at 0.5, 0.7, 0.9 and 1.1 s.
        {"a hold",
         {{2, {touch(K::TouchBegan, in)}}, {14, {touch(K::TouchEnded, in)}}},
         16,
         1,
         4,
         1},
        {"a press outside",
         {{2, {touch(K::TouchBegan, out)}}, {3, {touch(K::TouchEnded, in)}}},
         5,
         0,
         0,
         0},
        {"moved off and released outside",
         {{2, {touch(K::TouchBegan, in)}},
          {3, {touch(K::TouchMoved, out)}},
          {4, {touch(K::TouchEnded, out)}}},
         6,
         1,
         0,
         0},
        {"moved off and back, released over it",
         {{2, {touch(K::TouchBegan, in)}},
          {3, {touch(K::TouchMoved, out)}},
          {4, {touch(K::TouchMoved, in)}},
          {5, {touch(K::TouchEnded, in)}}},
         7,
         1,
         0,
         1},
        // Off the button from 0.3 s to 0.9 s: none meanwhile; back over it, the overdue repeat
        // comes at once (0.9 s), then the next on time (1.1 s).
        {"no repeats while held off it",
         {{2, {touch(K::TouchBegan, in)}},
          {5, {touch(K::TouchMoved, out)}},
          {11, {touch(K::TouchMoved, in)}},
          {14, {touch(K::TouchEnded, in)}}},
         16,
         1,
         2,
         1},
        {"a cancelled touch",
         {{2, {touch(K::TouchBegan, in)}}, {3, {touch(K::TouchCanceled, in)}}},
         5,
         1,
         0,
         0},
        {"the mouse",
         {{2, {{K::ButtonDown, 0, Px(in)}}}, {3, {{K::ButtonUp, 0, Px(in)}}}},
         5,
         1,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each row starts the frame count again, which the scripts rely on, and
        // gives counters at zero.
        SetUp();
        script = c.script;
        Frames(c.frames, 0.1f);
        EXPECT_EQ(counter->pressed, c.pressed);
        EXPECT_EQ(counter->repeated, c.repeated);
        EXPECT_EQ(counter->released, c.released);
        // Holds for every way a press can end, including those that send no release: lifted
        // outside the button, or cancelled.
        EXPECT_FALSE(button->isHeld());
        TearDown();
    }
}

// A hand on a phone: the finger that flicks comes first; a thumb or a palm that joins it is no
// aim at the button under it.
TEST_F(UIButtonTest, OnlyTheFirstFingerDownPressesAButton) {
    const glm::vec2 in = {0, 0}, away = {300, 200};
    auto finger = [&](InputEventKind k, int id, glm::vec2 p) { return InputEvent{k, id, Px(p)}; };
    using K = InputEventKind;
    // Only the order in which fingers land matters, not their ids: in the fifth row finger 2
    // presses the button, having been ignored as a second finger earlier in the same script.
    struct Case {
        const char* what;
        Script script;
        int pressed, released;
    } cases[] = {
        {"the first finger taps it",
         {{2, {finger(K::TouchBegan, 1, in)}}, {3, {finger(K::TouchEnded, 1, in)}}},
         1,
         1},
        {"a second finger taps it while the first flicks elsewhere",
         {{2, {finger(K::TouchBegan, 1, away)}},
          {3, {finger(K::TouchBegan, 2, in), finger(K::TouchMoved, 1, away + glm::vec2(60, 0))}},
          {4, {finger(K::TouchEnded, 2, in)}},
          {5, {finger(K::TouchEnded, 1, away + glm::vec2(60, 0))}}},
         0,
         0},
        {"two fingers land in one frame: the first of them presses",
         {{2, {finger(K::TouchBegan, 1, in), finger(K::TouchBegan, 2, in)}},
          {3, {finger(K::TouchEnded, 2, in)}},
          {4, {finger(K::TouchEnded, 1, in)}}},
         1,
         1},
        {"a finger still down after the first lifted stays a second one",
         {{2, {finger(K::TouchBegan, 1, away)}},
          {3, {finger(K::TouchBegan, 2, away)}},
          {4, {finger(K::TouchEnded, 1, away)}},
          {5, {finger(K::TouchBegan, 3, in)}},
          {6, {finger(K::TouchEnded, 3, in), finger(K::TouchEnded, 2, away)}}},
         0,
         0},
        {"once every finger is up, the next one is first again",
         {{2, {finger(K::TouchBegan, 1, away)}},
          {3, {finger(K::TouchBegan, 2, away)}},
          {4, {finger(K::TouchEnded, 1, away), finger(K::TouchEnded, 2, away)}},
          {5, {finger(K::TouchBegan, 2, in)}},
          {6, {finger(K::TouchEnded, 2, in)}}},
         1,
         1},
        {"a touch the system takes back sends no release",
         {{2, {finger(K::TouchBegan, 1, in)}}, {3, {finger(K::TouchCanceled, 1, in)}}},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        script = c.script;
        // The last event in these scripts comes at frame 6, which leaves two frames for a stray
        // message to show up.
        Frames(8, 0.1f);
        EXPECT_EQ(counter->pressed, c.pressed);
        EXPECT_EQ(counter->released, c.released);
        EXPECT_FALSE(button->isHeld());
        TearDown();
    }
}

TEST_F(UIButtonTest, TheHeldLookShowsOverTheButtonOnlyAndInactiveButtonsDoNothing) {
    auto* sprite = button->gameObject()->AddComponent<engine::Sprite>();
    sprite->color = {1, 0.5f, 1, 1};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->pressedScale = {2, 2, 1};
    // The steps below stop right after each event: two frames reach the press at frame 2, then one
    // frame each for moving off, coming back and lifting.
    script = {{2, {{InputEventKind::TouchBegan, 0, Px({0, 0})}}},
              {3, {{InputEventKind::TouchMoved, 0, Px({200, 0})}}},
              {4, {{InputEventKind::TouchMoved, 0, Px({0, 0})}}},
              {5, {{InputEventKind::TouchEnded, 0, Px({0, 0})}}}};
    Frames(2);
    // The pressed colour multiplies the sprite's own, channel by channel: 1 * 0.5, 0.5 * 0.5 and 1
    // * 0.5. White would not tell this from a plain replacement.
    EXPECT_EQ(sprite->color, glm::vec4(0.5f, 0.25f, 0.5f, 1));
    EXPECT_EQ(sprite->scale, glm::vec3(2, 2, 1));
    Frames(1);
    EXPECT_EQ(sprite->color, glm::vec4(1, 0.5f, 1, 1));
    Frames(1);
    EXPECT_TRUE(button->isPressedOver());
    Frames(1);
    EXPECT_EQ(sprite->color, glm::vec4(1, 0.5f, 1, 1));
    EXPECT_EQ(sprite->scale, glm::vec3(1));
    EXPECT_EQ(counter->released, 1);

    // Switched off while held: the look goes back and nothing more is sent.
    script = {{7, {{InputEventKind::TouchBegan, 1, Px({0, 0})}}},
              {9, {{InputEventKind::TouchEnded, 1, Px({0, 0})}}}};
    Frames(2);
    EXPECT_EQ(counter->pressed, 2);
    button->gameObject()->SetActive(false);
    // Checked with no frame in between: SetActive itself has to restore the look, since an
    // inactive button gets no later update to do it in.
    EXPECT_EQ(sprite->scale, glm::vec3(1));
    Frames(3);
    EXPECT_EQ(counter->released, 1);

    // Frame 10 has been reached by now, so this tap lies ahead. It lands on the button while its
    // object is still inactive, and both counts stay as they were.
    script = {{12, {{InputEventKind::TouchBegan, 2, Px({0, 0})}}},
              {13, {{InputEventKind::TouchEnded, 2, Px({0, 0})}}}};
    Frames(4);
    EXPECT_EQ(counter->pressed, 2);
    EXPECT_EQ(counter->released, 1);
}

TEST_F(UIButtonTest, TheRectangleIsInTheCameraSpaceOfTheScreenAndFollowsTheSprite) {
    // A 1920x1280 window: the camera's units are its pixels around the centre.
    UICamera::SetScreenSize({1920, 1280});
    screen = {1920, 1280, 96};
    button->transform().SetPosition({300, 200, 0});
    // With a size of zero the rectangle comes from the sprite: 2 x 4 design pixels times 25 is 50
    // x 100, and the object's scale of 0.5 halves the height.
    button->size = {0, 0};
    auto* sprite = button->gameObject()->AddComponent<engine::Sprite>();
    sprite->collection = "Fixture";
    sprite->spriteName = "red";  // 2 x 4 design pixels
    sprite->scale = {25, 25, 1};
    button->transform().SetLocalScale({1, 0.5f, 1});  // 50 x 50 in all
    // The centre is at pixel (960 + 300, 640 + 200) = (1260, 840), and the button covers 1235 to
    // 1285 by 815 to 865. The second and third points are one pixel inside opposite corners. The
    // last is where the centre would be if a unit were two pixels.
    struct Case {
        glm::vec2 pixel;
        bool hit;
    } cases[] = {{{1260, 840}, true},  {{1284, 864}, true},  {{1236, 816}, true},
                 {{1290, 840}, false}, {{1260, 870}, false}, {{1560, 1040}, false}};
    for (const Case& c : cases) {
        const glm::vec2 p =
            UICamera::ScreenToSpace(c.pixel, {1920, 1280}, UICamera::kDefaultNative);
        // No frame has run yet, so Contains must give the right answer from the current transform
        // and sprite alone.
        EXPECT_EQ(button->Contains(p), c.hit) << c.pixel.x << "," << c.pixel.y;
    }
    script = {{2, {{InputEventKind::TouchBegan, 0, {1270, 850}}}},
              {3, {{InputEventKind::TouchEnded, 0, {1270, 850}}}}};
    Frames(4);
    EXPECT_EQ(counter->pressed, 1);
    EXPECT_EQ(counter->released, 1);

    // Without a window the input's own screen maps onto the native layout.
    UICamera::SetScreenSize({0, 0});
    EXPECT_EQ(UICamera::ScreenToSpace({640, 360}, {1280, 720}, {960, 640}), glm::vec2(0, 0));
    // Each axis scales by itself: x is 1280 * 960 / 1280 - 480 = 480, and y is 0 - 320, so pixel
    // row 0 is the bottom of the screen.
    EXPECT_EQ(UICamera::ScreenToSpace({1280, 0}, {1280, 720}, {960, 640}), glm::vec2(480, -320));
}

}  // namespace
