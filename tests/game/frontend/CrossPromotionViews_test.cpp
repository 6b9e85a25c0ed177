// The cross-promotion views from their templates over the game's content: the banner's
// rotation through the slots of its parity every 15 s of game time, the pictures that skip 2,
// the pages each press asks the platform to open (recorded, never opened, in tests), the
// more-games page, and a bad slot from the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/UIButton.h"
#include "game/frontend/CrossPromotionPages.h"
#include "game/frontend/MoreGameView.h"
#include "game/frontend/OneClickView.h"
#include "game/services/SocialManager.h"

namespace edo::test {
namespace {

using engine::Platform;

// Places the cross-promotion prefabs in a live world and follows them frame by frame. SetUp starts
// an English engine over the game's content; a test that wants another language calls Start again
// before it places anything. Banner writes the slot into the new view and runs one frame, after
// which the slot, the sprite's name and the log can be read. Presses go through the UIButton or
// straight to OpenURL, and either way the outcome is read from Platform::urlRequests.
class CrossPromotionTest : public EngineTest {
protected:
    void SetUp() override { Start(Platform::Language::English); }
    // The language is an engine option, so changing it takes a whole new engine. The running one
    // is destroyed first, and pointers into its world are dead after this call.
    void Start(Platform::Language language) {
        eng.reset();
        engine::Engine::Options o;
        o.contentRoot = EDO_CONTENT_DIR;
        o.language = language;
        eng = std::make_unique<engine::Engine>(o);
        // The pause test ends at a scale of 0.75. With 1 set here, sixty frames of kDt are one
        // second of game time whichever test ran before.
        engine::Time::SetTimeScale(1.0f);
    }
    // The banner template placed in the scene, its first slot set as a scene would.
    OneClickView* Banner(int firstSlot) {
        engine::GameObject* go = world().Instantiate(
            engine::PrefabCache::Get("CrossPromotionBanner"), {0, 0, 0}, {1, 0, 0, 0});
        // ASSERT_NE returns without a value, so it does not compile in a function that returns a
        // pointer. The failure is recorded here, null goes back, and the caller's own ASSERT_NE
        // ends the test.
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        auto* view = go->GetComponent<OneClickView>();
        // The slot has to be written before the frame below runs, because callers check the
        // picture, and the clamping of a bad slot, straight after it.
        view->bannerNum = firstSlot;
        Frames(1, kDt);
        return view;
    }
    static std::string Shown(const OneClickView* v) {
        return v->clickSprite.Get()->currentSpriteName();
    }
    static constexpr float kDt = 1.0f / 60.0f;
};

TEST_F(CrossPromotionTest, FromSlotTwelveTheBannerShowsTwelveZeroTwoFourEveryFifteenSeconds) {
    OneClickView* view = Banner(12);
    ASSERT_NE(view, nullptr);
    std::vector<std::string> shown = {Shown(view)};
    std::vector<int> slots = {view->bannerNum};
    std::vector<int> framesBetween;
    int since = 0;
    // Nine pictures take eight changes, about 7200 frames. The counter restarts at each change, so
    // the limit of 2000 only ends the loop when the rotation has stalled.
    while (shown.size() < 9 && since < 2000) {
        Frames(1, kDt);
        ++since;
        if (Shown(view) != shown.back()) {
            shown.push_back(Shown(view));
            slots.push_back(view->bannerNum);
            framesBetween.push_back(since);
            since = 0;
        }
    }
    // Each change adds 2, so an even start stays on even slots, and 12 wraps to 0 because 14 is
    // past the last slot, 13. Slot 0 shows picture 00, but from slot 2 on the picture is slot + 1:
    // slot 12 shows ad13.
    EXPECT_EQ(slots, (std::vector<int>{12, 0, 2, 4, 6, 8, 10, 12, 0}));
    EXPECT_EQ(shown,
              (std::vector<std::string>{"ad13_en", "ad00_en", "ad03_en", "ad05_en", "ad07_en",
                                        "ad09_en", "ad11_en", "ad13_en", "ad00_en"}));
    // 15 s at 60 frames a second is 900 frames. The slack of one covers the frame Banner has
    // already run, which can make the first gap 899, and float rounding in the summed time.
    for (int frames : framesBetween)
        EXPECT_NEAR(frames, 900, 1) << "15 s of 1/60 s frames";
}

TEST_F(CrossPromotionTest, EachSlotShowsItsPictureAndOpensItsProductsPage) {
    struct Case {
        int slot;
        const char* sprite;
        const char* page;
    } cases[] = {
        {0, "ad00_en", "https://www.edo-runner.example/promotion/ipad/app00_en.html"},
        {1, "ad01_en", "https://www.edo-runner.example/promotion/ipad/app01_en.html"},
        {2, "ad03_en", "https://www.edo-runner.example/promotion/ipad/app03_en.html"},
        {7, "ad08_en", "https://www.edo-runner.example/promotion/ipad/app08_en.html"},
        {13, "ad14_en", "https://www.edo-runner.example/promotion/ipad/app14_en.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        OneClickView* view = Banner(c.slot);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown(view), c.sprite);
        view->gameObject()->GetComponent<engine::UIButton>()->Click();
        // Calling back() on an empty vector is undefined, so a press that asked for nothing has to
        // end the test here.
        ASSERT_FALSE(Platform::urlRequests().empty());
        EXPECT_EQ(Platform::urlRequests().back(), c.page);
        world().Destroy(view->gameObject());
    }
    // back() alone would not notice a press that asked for the same page twice; five cases must
    // leave exactly five requests.
    EXPECT_EQ(Platform::urlRequests().size(), 5u) << "one page a press";
}

TEST_F(CrossPromotionTest, OnAJapaneseSystemPicturesAndPagesAreTheJapaneseOnes) {
    Start(Platform::Language::Japanese);
    OneClickView* view = Banner(4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view), "ad05_jp");
    view->OpenURL();
    ASSERT_EQ(Platform::urlRequests().size(), 1u);
    EXPECT_EQ(Platform::urlRequests()[0],
              "https://www.edo-runner.example/promotion/ipad/app05_jp.html");
}

TEST_F(CrossPromotionTest, TheRotationCountsGameTimeAndStopsWhilePaused) {
    OneClickView* view = Banner(3);
    ASSERT_NE(view, nullptr);
    Frames(600, kDt);  // 10 s
    engine::Time::SetTimeScale(0.0f);
    Frames(1800, kDt);  // 30 s paused
    EXPECT_EQ(view->bannerNum, 3);
    EXPECT_EQ(Shown(view), "ad04_en");
    engine::Time::SetTimeScale(0.75f);
    // 5.5 s of game time at scale 0.75 is about 7.33 s of frames, some 440 of them. With the 10 s
    // before the pause that makes 15.5 s, past the first change at 15 and well short of the second
    // at 30, so the slot moves once, from 3 to 5.
    Frames(static_cast<int>(5.5f / 0.75f / kDt), kDt);  // the 5 s left, in play
    EXPECT_EQ(view->bannerNum, 5);
    EXPECT_EQ(Shown(view), "ad06_en");
}

TEST_F(CrossPromotionTest, ASlotOutsideTheFourteenIsClampedAndLogged) {
    struct Case {
        int slot;
        int shown;
        const char* sprite;
    } cases[] = {{14, 13, "ad14_en"}, {-1, 0, "ad00_en"}, {99, 13, "ad14_en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // The capture has to exist before Banner, whose frame logs the bad slot. A new one for
        // each case keeps an earlier case's message from passing this one.
        engine::LogCapture log;
        OneClickView* view = Banner(c.slot);
        ASSERT_NE(view, nullptr);
        // The view's own field is corrected, not just the picture, so the rotation goes on from a
        // slot in range.
        EXPECT_EQ(view->bannerNum, c.shown);
        EXPECT_EQ(Shown(view), c.sprite);
        EXPECT_TRUE(log.Contains("banner slot"));
        world().Destroy(view->gameObject());
    }
}

TEST_F(CrossPromotionTest, TheMoreGamesButtonOpensThePageOfThisPlatformAndLanguage) {
    engine::GameObject* go = world().Instantiate(
        engine::PrefabCache::Get("CrossPromotionMoreGames"), {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(go, nullptr);
    auto* view = go->GetComponent<MoreGameView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->targetURL, CrossPromotionPages::kMoreGamesURL);
    engine::LogCapture log;
    Frames(1, kDt);
    go->GetComponent<engine::UIButton>()->Click();
    ASSERT_EQ(Platform::urlRequests().size(), 1u);
    EXPECT_EQ(Platform::urlRequests()[0], "https://www.edo-runner.example/moregames/ipad_en.html");
    // No SocialManager has been added by this test yet, so the press above must work without one
    // and log no error about it.
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0) << "no sign-in needed";

    auto* social = world().CreateGameObject("SocialManager")->AddComponent<SocialManager>();
    social->NoteSignedIn();
    view->OpenURL();
    EXPECT_EQ(Platform::urlRequests().size(), 2u) << "signed in, the page opens all the same";
}

TEST_F(CrossPromotionTest, AnAddressThatIsNotAWebPageIsNeverOpened) {
    struct Case {
        const char* target;
    } cases[] = {{"javascript:alert(1)//"}, {"file:///tmp/"}, {""}, {"moregames/"}};
    // One view serves all the cases, as OpenURL reads targetURL at the time of the press.
    auto* view = world().CreateGameObject("MoreGames")->AddComponent<MoreGameView>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        engine::LogCapture log;
        view->targetURL = c.target;
        view->OpenURL();
        EXPECT_TRUE(log.Contains("OpenURL: refused"));
    }
    EXPECT_TRUE(Platform::urlRequests().empty());
}

TEST_F(CrossPromotionTest, EveryPictureTheTemplatesNameIsInThePromotionCollection) {
    const engine::SpriteCollection* c = engine::SpriteCollection::Get("Promotion", 1);
    ASSERT_NE(c, nullptr);
    for (const char* ending : {"_jp", "_en"})
        for (int picture : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
            // Single digits are padded to two places: picture 3 gives ad03_jp, picture 10 gives
            // ad10_jp.
            const std::string name =
                "ad" + std::string(picture < 10 ? "0" : "") + std::to_string(picture) + ending;
            EXPECT_NE(c->Find(name), engine::SpriteCollection::kNotFound) << name;
        }
    for (const char* prefab : {"CrossPromotionBanner", "CrossPromotionMoreGames"}) {
        engine::GameObject* go =
            world().Instantiate(engine::PrefabCache::Get(prefab), {0, 0, 0}, {1, 0, 0, 0});
        ASSERT_NE(go, nullptr) << prefab;
        std::vector<engine::Sprite*> sprites;
        go->GetComponentsInChildren(sprites);
        // Without a minimum, a template that lost its sprites would pass, since the loop below
        // would check nothing.
        EXPECT_GE(sprites.size(), 2u) << prefab;
        for (engine::Sprite* s : sprites) {
            EXPECT_EQ(s->collection, "Promotion");
            EXPECT_NE(c->Find(s->spriteName), engine::SpriteCollection::kNotFound)
                << prefab << ": " << s->spriteName;
        }
    }
}

}  // namespace
}  // namespace edo::test
