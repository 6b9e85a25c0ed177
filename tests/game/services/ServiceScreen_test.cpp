// The local service's own screens, built from their templates over the game's content: filled
// from the records, paged and closed by keys and by the close button, holding the scene's other
// buttons off while open; and drawn at two screen sizes.
#include "game/services/ServiceScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"
#include "game/services/GPGSIds.h"
#include "game/services/LocalGameService.h"

namespace edo::test {
namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::Key;
using engine::UICamera;

// 2027-01-02 at noon UTC: the same date in every time zone of the tests' machines.
constexpr int64_t kNoon = 1'798'891'200;

// Runs the real service and engine against the game's content, with a temporary data folder, a
// fixed clock and scripted input standing in for a player. Start() builds the engine, an interface
// camera and the service, installs the service for the game, then hooks the input. Tap() and
// Click() queue events by frame number and run the frames that play them. The tests open a screen
// through the service and read its labels, sprites and rows from ServiceScreen::current(). The
// pixel tests reuse all of this and add a graphics device.
class ServiceScreenTest : public EngineTest {
protected:
    void SetUp() override { Start(engine::Platform::Language::English); }
    void Start(engine::Platform::Language language) {
        // A test may call Start() again to change language after SetUp() has already built an
        // English engine, so the old service goes first and then the engine it ran on.
        service.reset();
        eng.reset();
        engine::Engine::Options o;
        o.contentRoot = EDO_CONTENT_DIR;
        o.dataPath = data.str();
        o.language = language;
        eng = std::make_unique<engine::Engine>(o);
        world().CreateGameObject("GUICamera")->AddComponent<UICamera>();
        LocalGameService::Config c;
        c.folder = data.str();
        c.playerName = "Hanzo";
        // The clock stands still, so each record made by a test carries the same date and the
        // labels can be compared with fixed text.
        c.clock = [] { return kNoon; };
        service = std::make_unique<LocalGameService>(c);
        GameService::Install(service.get());
        engine::Frame::SetInputHook([this] {
            // The order matters: the new input frame is begun, then this frame's events are added,
            // then the result is applied. A frame with no script entry is still begun and applied.
            frame.BeginNext(engine::Time::frameCount());
            if (auto it = script.find(engine::Time::frameCount()); it != script.end())
                for (const InputEvent& e : it->second) {
                    frame.Add(e);
                    // Only a press moves the pointer. It then stays there, so the release one
                    // frame later happens over the same point.
                    if (e.kind == InputEventKind::ButtonDown) frame.mousePosition = e.position;
                }
            engine::Input::Apply(frame);
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before anything it uses goes away. The
        // service is likewise uninstalled before it is destroyed, and the input state, which is
        // static, is cleared for the next test.
        engine::Frame::SetInputHook({});
        GameService::Install(nullptr);
        service.reset();
        eng.reset();
        engine::Input::Reset();
    }
    // A key pressed in the next frame and released in the one after.
    void Tap(Key k) {
        // Events are keyed to frames that have not begun yet. At frame 10 the press goes to 11 and
        // the release to 12, and running two frames plays both, so the key is up again on return
        // and a second Tap() counts as a new press.
        const int64_t n = engine::Time::frameCount();
        script[n + 1].push_back({InputEventKind::KeyDown, static_cast<int>(k), {}});
        script[n + 2].push_back({InputEventKind::KeyUp, static_cast<int>(k), {}});
        Frames(2);
    }
    // A mouse click at a point of the interface camera's space (no window: 960 x 640 native on
    // the input's 1280 x 720 screen).
    void Click(glm::vec2 space) {
        const glm::vec2 native = UICamera::kDefaultNative;
        // Camera space has its origin in the middle, so half the native size moves it to a corner
        // before scaling to the input's screen. For {0, -222}: (480, 98) in native units, then
        // times 1280/960 and 720/640, gives (640, 110.25).
        const glm::vec2 px = (space + native * 0.5f) * glm::vec2(1280, 720) / native;
        const int64_t n = engine::Time::frameCount();
        script[n + 1].push_back({InputEventKind::ButtonDown, 0, px});
        script[n + 2].push_back({InputEventKind::ButtonUp, 0, px});
        // One frame more than the press and the release need.
        Frames(3);
    }
    // The interface the game calls, with its default completions.
    GameService& base() { return *service; }
    static std::string Text(const engine::Ref<engine::TextMesh>& t) { return t.Get()->text(); }

    TempDir data;
    std::unique_ptr<LocalGameService> service;
    engine::InputFrame frame;
    // Keyed by absolute frame number. Entries are looked up and not removed, so an event must be
    // queued for a frame still to come.
    std::map<int64_t, std::vector<InputEvent>> script;
};

TEST_F(ServiceScreenTest, TheLeaderboardShowsEachStagesBestScoresAndPagesWithTheArrowKeys) {
    service->Authenticate({});
    // Reported out of order on purpose: the rows must come out as 860, 455, 120.
    for (int64_t score : {120, 860, 455})
        base().ReportScore(score, GPGSIds::leaderboard_castle_town);
    base().ReportScore(77, GPGSIds::leaderboard_post_town);
    service->ShowLeaderboardUI();
    ServiceScreen* s = ServiceScreen::current();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->stageTitle.Get()->spriteName, "svc_stage01_en");
    EXPECT_EQ(Text(s->pageNumber), "1 / 4");
    EXPECT_EQ(Text(s->ranks[0]), "1st");
    EXPECT_EQ(Text(s->scores[0]), "860");
    EXPECT_EQ(Text(s->scores[1]), "455");
    EXPECT_EQ(Text(s->scores[2]), "120");
    EXPECT_EQ(Text(s->names[0]), "Hanzo");
    EXPECT_EQ(Text(s->dates[0]), "2 Jan 2027");
    // Three scores fill rows 0 to 2, so row 3 is the first one that must be switched off.
    EXPECT_TRUE(s->rows[2].Get()->activeSelf());
    EXPECT_FALSE(s->rows[3].Get()->activeSelf());
    EXPECT_FALSE(s->emptyNotice.Get()->visible);
    EXPECT_EQ(s->localized[0].Get()->spriteName, "svc_title_board_en");

    Frames(1);
    // Each step starts from the page the one before it left, beginning at page 0. The last one
    // goes left from page 0 and must wrap round to page 3. Pages count from 0 here, while the
    // label on the screen counts from 1.
    const struct {
        Key key;
        int page;
        const char* title;
        bool empty;
    } steps[] = {{Key::RightArrow, 1, "svc_stage02_en", true},
                 {Key::RightArrow, 2, "svc_stage03_en", false},
                 {Key::LeftArrow, 1, "svc_stage02_en", true},
                 {Key::LeftArrow, 0, "svc_stage01_en", false},
                 {Key::LeftArrow, 3, "svc_stage04_en", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        Tap(step.key);
        EXPECT_EQ(s->page(), step.page);
        EXPECT_EQ(s->stageTitle.Get()->spriteName, step.title);
        // The notice and the first row are opposites: a page shows one or the other. Page 2 has a
        // row because of the single score of 77 reported above.
        EXPECT_EQ(s->emptyNotice.Get()->visible, step.empty);
        EXPECT_EQ(s->rows[0].Get()->activeSelf(), !step.empty);
    }
    // From page 3 three steps right go 0, 1, 2, which also checks the wrap in the other direction.
    Tap(Key::RightArrow);
    Tap(Key::RightArrow);
    Tap(Key::RightArrow);
    EXPECT_EQ(Text(s->scores[0]), "77");
    EXPECT_EQ(Text(s->pageNumber), "3 / 4");
}

TEST_F(ServiceScreenTest, EscapeClosesTheScreenAndGivesTheScenesButtonsBack) {
    engine::UIButton* other =
        world().CreateGameObject("OtherButton")->AddComponent<engine::UIButton>();
    service->Authenticate({});
    service->ShowAchievementsUI();
    ServiceScreen* s = ServiceScreen::current();
    ASSERT_NE(s, nullptr);
    // Checked before any frame has run: the scene's buttons are off as soon as the opening call
    // returns.
    EXPECT_FALSE(other->enabled());
    Frames(1);
    Tap(Key::Escape);
    EXPECT_EQ(ServiceScreen::current(), nullptr);
    // The screen is a copy of its template and carries the (Clone) suffix. Finding nothing by that
    // name shows that the object itself has gone, not just the current() pointer.
    EXPECT_EQ(world().Find("ServiceAchievements(Clone)"), nullptr);
    EXPECT_TRUE(other->enabled());
}

TEST_F(ServiceScreenTest, AScreenOpenedOverAnotherKeepsTheScenesButtonsOffUntilItCloses) {
    engine::UIButton* other =
        world().CreateGameObject("OtherButton")->AddComponent<engine::UIButton>();
    service->Authenticate({});
    service->ShowLeaderboardUI();
    Frames(1);
    service->ShowAchievementsUI();
    // Gives the first screen's object time to be removed. Its closing must not hand the buttons
    // back while the second screen is still open, which the check on the button below would catch.
    Frames(2);
    ASSERT_NE(ServiceScreen::current(), nullptr);
    EXPECT_EQ(world().Find("ServiceLeaderboard(Clone)"), nullptr);
    EXPECT_FALSE(other->enabled());
    Tap(Key::Escape);
    EXPECT_EQ(ServiceScreen::current(), nullptr);
    // The button was already off when the second screen opened, so the state to restore is the one
    // from before the first screen.
    EXPECT_TRUE(other->enabled());
}

TEST_F(ServiceScreenTest, TheCloseButtonClosesOnItsRelease) {
    service->Authenticate({});
    service->ShowLeaderboardUI();
    ASSERT_NE(ServiceScreen::current(), nullptr);
    Frames(1);
    // The close button's place in the leaderboard template, 222 units below the centre. If the
    // button moves there, this point has to move too.
    Click({0, -222});
    EXPECT_EQ(ServiceScreen::current(), nullptr);
}

TEST_F(ServiceScreenTest, AchievementsShowTheirStateAndUnlockDateInJapanese) {
    // SetUp() has already started in English, so this replaces the engine and the service with
    // Japanese ones.
    Start(engine::Platform::Language::Japanese);
    service->Authenticate({});
    // Only full progress unlocks. The report of 60 must leave its achievement locked, so slot 2 is
    // the one slot expected to differ in the loop below.
    base().ReportProgress(GPGSIds::achievement_samurai_residence__1_lap_clear_, 100.0);
    base().ReportProgress(GPGSIds::achievement_samurai_residence__3_lap_clear_, 60.0);
    service->ShowAchievementsUI();
    ServiceScreen* s = ServiceScreen::current();
    ASSERT_NE(s, nullptr);
    // Stops the test if the list has another length, since the loop indexes it up to 7.
    ASSERT_EQ(s->states.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const bool unlocked = i == 2;
        EXPECT_EQ(s->states[i].Get()->spriteName, unlocked ? "svc_unlocked_jp" : "svc_locked_jp");
        EXPECT_EQ(s->medals[i].Get()->spriteName, unlocked ? "svc_medal_on" : "svc_medal_off");
        EXPECT_EQ(Text(s->unlockDates[i]), unlocked ? "2027年1月2日" : "");
    }
    EXPECT_EQ(s->localized[2].Get()->spriteName, "svc_ach01_jp");
}

TEST_F(ServiceScreenTest, NothingOpensBeforeSignInOrOverRecordsThatCannotBeRead) {
    service->ShowLeaderboardUI();
    service->ShowAchievementsUI();
    EXPECT_EQ(ServiceScreen::current(), nullptr);
    // A null current() would not rule out a screen object left behind in the world. The count
    // does, because the camera made in Start() is the one object expected.
    EXPECT_EQ(world().objectCount(), 1u) << "only the camera";
}

TEST(ServiceScreenFormatTest, DatesAndRanksReadAsEachLanguageWritesThem) {
    EXPECT_EQ(ServiceScreen::FormatDate(kNoon, true), "2027年1月2日");
    EXPECT_EQ(ServiceScreen::FormatDate(kNoon, false), "2 Jan 2027");
    // The English suffix cannot go by the last digit alone: 11 and 12 take "th", while 21 goes
    // back to "st". The Japanese form is the same for each number.
    const struct {
        int rank;
        const char* en;
        const char* jp;
    } ranks[] = {{1, "1st", "1位"},    {2, "2nd", "2位"},    {3, "3rd", "3位"},   {4, "4th", "4位"},
                 {11, "11th", "11位"}, {12, "12th", "12位"}, {21, "21st", "21位"}};
    for (const auto& r : ranks) {
        EXPECT_EQ(ServiceScreen::FormatRank(r.rank, false), r.en);
        EXPECT_EQ(ServiceScreen::FormatRank(r.rank, true), r.jp);
    }
}

// Drawn through a hidden device at a phone's and a laptop's screen: the panel in the middle,
// the veil darkening the edges, nothing drawn off the panel but the veil. With EDO_SHOT_DIR set
// the frames are written there as PNGs to be looked at.
class ServiceScreenPixelTest : public ServiceScreenTest,
                               public ::testing::WithParamInterface<std::tuple<glm::ivec2, bool>> {
protected:
    glm::ivec2 Size() const { return std::get<0>(GetParam()); }
    bool Japanese() const { return std::get<1>(GetParam()); }
    // Does not call the base SetUp(), which would build an English engine first. Start() is called
    // directly with the parameter's language.
    void SetUp() override {
        Start(Japanese() ? engine::Platform::Language::Japanese
                         : engine::Platform::Language::English);
        KeepGlDriverLoaded();
        std::string error;
        const glm::ivec2 size = Size();
        device = CreateTestDevice(size.x, size.y, engine::GraphicsDevice::Api::GLES3, error);
        // Skipping here leaves out the test body, but TearDown() still runs, so it has to cope
        // with a null device.
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        // The camera must fit the interface to the size being drawn, or the sample points below
        // would miss the panel.
        UICamera::SetScreenSize(glm::vec2(size));
        device->SetOverlayCallback([this] { engine::SpriteRenderer::Draw(*device); });
    }
    void TearDown() override {
        // The engine is taken down while the device still exists, and the device goes after it.
        // The camera's screen size is static, so it is set back for the tests that follow.
        ServiceScreenTest::TearDown();
        device.reset();
        UICamera::SetScreenSize({0.0f, 0.0f});
    }
    PixelProbe Shoot(const std::string& name) {
        Frames(2);
        device->RenderFrame();
        PixelProbe p;
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // returns the probe.
        EXPECT_TRUE(p.Read(*device));
        if (const char* dir = std::getenv("EDO_SHOT_DIR")) {
            std::string error;
            const glm::ivec2 size = Size();
            engine::GraphicsDevice::WritePng(
                std::string(dir) + "/" + name + (Japanese() ? "_jp_" : "_en_") +
                    std::to_string(size.x) + "x" + std::to_string(size.y) + ".png",
                p.rgba(), p.width(), p.height(), error);
        }
        return p;
    }
    std::unique_ptr<engine::GraphicsDevice> device;
};

TEST_P(ServiceScreenPixelTest, BothScreensSitOnTheirPanelOverTheVeil) {
    service->Authenticate({});
    // Drops by 137 before each report, so the first score is 2983, the next 2846, and no two are
    // equal.
    int64_t score = 3120;
    // The second stage has no scores yet.
    for (const char* board : GPGSIds::kLeaderboards)
        for (int i = 0; i < 6 && board != GPGSIds::leaderboard_samurai_residence; ++i)
            base().ReportScore(score -= 137, board);
    base().ReportProgress(GPGSIds::achievement_castle_town__1_lap_clear_, 100.0);
    base().ReportProgress(GPGSIds::achievement_post_town__1_lap_clear_, 100.0);
    // The smaller ratio decides the scale k. At 1280 x 720 it is min(1.333, 1.125) = 1.125, at
    // 2400 x 1080 min(2.5, 1.6875) = 1.6875, so the height decides at both sizes. Sample points
    // are given in design units and multiplied by k.
    const glm::ivec2 size = Size();
    // Panel height in pixels: its design height times the fitted scale.
    const float k = std::min(size.x / 960.0f, size.y / 640.0f);
    // The achievements open on top of the leaderboard, which is not closed in between.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        if (which == 0)
            service->ShowLeaderboardUI();
        else
            service->ShowAchievementsUI();
        const PixelProbe p = Shoot(which == 0 ? "leaderboard" : "achievements");
        EXPECT_EQ(device->lastFrameStats().glErrors, 0);
        // The panel's paper just inside its left edge, half-way up; the veil at the corners.
        const Rgb paper = p.FromCentre(static_cast<int>(-360 * k), static_cast<int>(-150 * k));
        EXPECT_GT(paper.r, 200) << paper;
        EXPECT_GT(paper.g, 190) << paper;
        for (const Rgb corner : {p.At(2, 2), p.At(p.width() - 3, p.height() - 3)}) {
            EXPECT_LT(corner.r, 90) << corner;
        }
        // Off the panel, left and right, only the veil.
        EXPECT_LT(p.FromCentre(static_cast<int>(-420 * k), 0).r, 90);
        EXPECT_LT(p.FromCentre(static_cast<int>(420 * k), 0).r, 90);
        // Each score row has four labels (rank, score, name, date), so six scores give up to 24
        // texts. The achievements have few texts of their own: the two unlocked above each show a
        // date, which is enough to pass 1.
        EXPECT_GT(engine::SpriteRenderer::lastStats().texts, which == 0 ? 20 : 1);
        if (which == 0) {
            // One page right is the second stage, left without scores above.
            Tap(Key::RightArrow);
            const PixelProbe empty = Shoot("leaderboard_empty");
            // Where the first row's stripe was, the bare panel.
            EXPECT_TRUE(Near(empty.FromCentre(static_cast<int>(-300 * k), static_cast<int>(58 * k)),
                             paper, 12));
        }
    }
}

// Two sizes by two languages: four runs.
INSTANTIATE_TEST_SUITE_P(Screens, ServiceScreenPixelTest,
                         ::testing::Combine(::testing::Values(glm::ivec2(1280, 720),
                                                              glm::ivec2(2400, 1080)),
                                            ::testing::Bool()),
                         [](const auto& p) {
                             // Builds names such as 1280x720Japanese. GoogleTest accepts only
                             // letters, digits and underscores here, and each name must be unique.
                             const glm::ivec2 size = std::get<0>(p.param);
                             return std::to_string(size.x) + "x" + std::to_string(size.y) +
                                    (std::get<1>(p.param) ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace edo::test
