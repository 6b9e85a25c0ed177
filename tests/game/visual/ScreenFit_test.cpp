// Every screen of the built game on the phones and tablets it is made for, from 4:3 to 21:9,
// with and without a notch and rounded corners: each button that can be pressed lies inside
// the window, clear of the device's insets, so none is cut off or hidden under a camera hole.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/interface/ConfirmExit.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/ResultGUIManager.h"

namespace edo::test {
namespace {

using SafeArea = engine::UICamera::SafeArea;

struct Device {
    const char* what;
    glm::ivec2 screen;
    SafeArea insets;
};

std::string Describe(const SafeArea& a) {
    return fmt::format("insets L{} T{} R{} B{}", a.left, a.top, a.right, a.bottom);
}

class ScreenFitTest : public FrontEndTest {
public:
    using FrontEndTest::Click;
    using FrontEndTest::Frames;
    using FrontEndTest::Key;
    using FrontEndTest::ToStageSelect;

    using FrontEndTest::Shown;
    static InGameGUIManager* display() { return FindComponent<InGameGUIManager>(); }
    void ToPlay() {
        Game::Instance()->LoadNextScene("St01");
        for (int i = 0; i < 1200; ++i) {
            const InGameGUIManager* d = display();
            if (d && !d->touchCover.Get()->activeInHierarchy()) break;
            Frames(1);
        }
        ASSERT_NE(display(), nullptr);
        ASSERT_FALSE(display()->touchCover.Get()->activeInHierarchy());
    }

    // Each button the player could press now, checked against the window minus the insets, in
    // the interface camera's space (origin at the window's centre, one unit a pixel, y up).
    // Returns how many were checked. A button as large as the window is a cover that keeps
    // touches off the play, not a place to aim at.
    int CheckButtons(const std::string& where, glm::vec2 screen, const SafeArea& a) const {
        const glm::vec2 low{-screen.x * 0.5f + a.left, -screen.y * 0.5f + a.bottom};
        const glm::vec2 high{screen.x * 0.5f - a.right, screen.y * 0.5f - a.top};
        int checked = 0;
        for (engine::UIButton* b : engine::UIButton::allEnabled()) {
            if (!b->Navigable() || !engine::UIFocusScope::Admits(*b)) continue;
            glm::vec2 centre, extent;
            if (!b->Rect(centre, extent)) continue;
            extent = glm::abs(extent);
            if (extent.x >= screen.x && extent.y >= screen.y) continue;
            ++checked;
            const glm::vec2 lo = centre - extent * 0.5f, hi = centre + extent * 0.5f;
            // Half a pixel of rounding either way.
            EXPECT_TRUE(lo.x >= low.x - 0.5f && lo.y >= low.y - 0.5f && hi.x <= high.x + 0.5f &&
                        hi.y <= high.y + 0.5f)
                << where << ": " << b->gameObject()->name() << " (" << b->pressMessage << ") spans "
                << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y
                << "; the safe part of the window is " << low.x << "," << low.y << " to " << high.x
                << "," << high.y;
        }
        return checked;
    }

    // Each shown dim behind a window, and the title's sky, reaches every edge of the window,
    // insets and all: the play or the title shows through nowhere at the sides.
    static void CheckBackdrops(const std::string& where, glm::vec2 screen) {
        for (engine::Sprite* s : engine::Sprite::allEnabled()) {
            const std::string& name = s->gameObject()->name();
            const bool dim = name.size() > 3 && name.compare(name.size() - 3, 3, "Dim") == 0;
            if (!s->visible || !s->gameObject()->activeInHierarchy() || !(dim || name == "Sky"))
                continue;
            const engine::SpriteFrame* f = s->Resolve(1);
            ASSERT_NE(f, nullptr) << name;
            const glm::vec2 size = glm::abs(s->DesignSize(*f) * glm::vec2(s->scale) *
                                            glm::vec2(s->transform().lossyScale()));
            const glm::vec3 p = s->transform().position();
            const glm::vec2 lo{p.x - s->pivot.x * size.x, p.y - (1.0f - s->pivot.y) * size.y};
            const glm::vec2 hi = lo + size;
            const glm::vec2 half = screen * 0.5f - glm::vec2(0.5f);
            EXPECT_LE(lo.x, -half.x) << where << ": " << name << " leaves the left edge bare";
            EXPECT_GE(hi.x, half.x) << where << ": " << name << " leaves the right edge bare";
            if (dim) {
                EXPECT_LE(lo.y, -half.y) << where << ": " << name << " leaves the bottom bare";
                EXPECT_GE(hi.y, half.y) << where << ": " << name << " leaves the top bare";
            }
        }
    }
};

TEST_F(ScreenFitTest, EveryButtonLiesInsideTheWindowClearOfTheInsets) {
    const Device devices[] = {
        {"a 20:9 phone", {2400, 1080}, {}},
        {"a 20:9 phone with a notch and a gesture bar", {2400, 1080}, {130, 0, 60, 40}},
        {"a 21:9 phone with a camera hole", {2520, 1080}, {110, 0, 0, 30}},
        {"a 4:3 tablet", {2048, 1536}, {}},
        {"a 4:3 tablet with rounded corners and a status bar", {2048, 1536}, {30, 60, 30, 40}},
        {"a 16:9 phone", {1280, 720}, {}},
        {"a 16:9 phone with a camera hole", {1280, 720}, {70, 0, 30, 20}},
    };
    using Fixture = ScreenFitTest;
    struct Screen {
        const char* what;
        std::function<void(Fixture&)> reach;
    };
    // Each screen is reached from the one before it in the same run.
    const Screen screens[] = {
        {"the title", [](Fixture&) {}},
        {"the tutorial window", [](Fixture& f) { f.Click("OpenTutorial"); }},
        {"the title's help",
         [](Fixture& f) {
             f.Click("CancelTutorial");
             f.Key(engine::Key::Enter);
             f.Click("nextHelpPage");
         }},
        {"the exit question on the title",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);  // back to the title
             f.Key(engine::Key::Escape);
             ASSERT_TRUE(FindComponent<ConfirmExit>()->IsOpenConfirmExit());
         }},
        {"stage select",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);
             f.ToStageSelect();
         }},
        {"stage select's help", [](Fixture& f) { f.Click("OpenHelpWindow"); }},
        {"the options",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);
             f.Click("OpenOption");
         }},
        {"the leaderboard screen",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);
             f.Click("PushLeaderboard");
         }},
        {"the play's display",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);
             f.ToPlay();
         }},
        {"the pause panel", [](Fixture& f) { f.Click("ShowPauseMenu"); }},
        {"the retry window", [](Fixture& f) { f.Click("OpenRetryWindow"); }},
        {"the retire window",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);
             f.Click("OpenRetireWindow");
         }},
        {"the exit question over the play",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);
             f.Key(engine::Key::Escape);
             f.Frames(5);
             ASSERT_FALSE(display()->IsPauseMenuOpen());
             f.Key(engine::Key::Escape);
             ASSERT_TRUE(FindComponent<ConfirmExit>()->IsOpenConfirmExit());
         }},
        {"the results of a clear",
         [](Fixture& f) {
             f.Key(engine::Key::Escape);
             ResultGUIManager::Instance()->Open(true);
         }},
        {"the results of a game over",
         [](Fixture&) {
             ResultGUIManager::Instance()->Close();
             ResultGUIManager::Instance()->Open(false);
         }},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(
            fmt::format("{} ({}x{}, {})", d.what, d.screen.x, d.screen.y, Describe(d.insets)));
        Start(engine::Platform::Language::English, d.screen, d.insets);
        for (const Screen& s : screens) {
            s.reach(*this);
            if (HasFatalFailure()) return;
            // Windows drop and grow in; the buttons are checked where they come to rest.
            Frames(240);
            EXPECT_GT(CheckButtons(s.what, glm::vec2(d.screen), d.insets), 0)
                << s.what << ": no button to check";
            CheckBackdrops(s.what, glm::vec2(d.screen));
        }
        Stop();
    }
}

}  // namespace
}  // namespace edo::test
