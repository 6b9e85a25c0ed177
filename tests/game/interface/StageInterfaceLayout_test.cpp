// The interface that every stage scene carries: its objects are all there, every reference the
// display, the banners, the results, the pause menu and the tutorial read is set, every button
// and animation message reaches an operation of that name, and every sprite, digit, font glyph
// and text file they use exists in the built content.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/TextMesh.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "game/interface/AutoTextSetter.h"
#include "game/interface/ConfirmExit.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/NumberCounter.h"
#include "game/interface/PauseMenu.h"
#include "game/interface/ProductionManager.h"
#include "game/interface/ResultGUIManager.h"
#include "game/interface/ScaleBouncingAnimation.h"
#include "game/interface/TutorialGUIManager.h"
#include "game/visual/FallBouncingAnimation.h"

namespace edo::test {
namespace {

using engine::GameObject;

// One scene to check. firstBlock names the prefab whose file tells whether the course blocks are
// built, and tutorial says whether the scene must carry the tutorial chain.
struct StageCase {
    const char* scene;
    const char* firstBlock;
    bool tutorial;
};

// gtest prints the parameter of a failing case with this operator, so the report names the scene
// and not the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const StageCase& c) {
    return os << c.scene;
}

// Each row runs all the TEST_P checks below, so a scene added here is held to the whole set.
const StageCase kStages[] = {
    {"St01", "St01_bl00", false}, {"St02", "St02_bl00", false},        {"St03", "St03_bl00", false},
    {"St04", "St04_bl00", false}, {"Tutorial", "Tutorial_bl00", true},
};

// The code points of a UTF-8 text; the files are checked to be UTF-8 by the atlas tool.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence: below 0x80 it is one byte, below 0xE0
        // two, below 0xF0 three, otherwise four.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask strips the length marks from the lead byte. For the bytes E3 81 82, n is 3 and
        // the mask 0x0F, which leaves 3; the two following bytes add six bits each, giving 0xC1
        // and then 0x3042.
        char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
        // The second condition keeps a sequence cut off at the end of the text from reading past
        // it.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

// Loads the scene named by the parameter and takes its GUICamera object as the root of the
// interface. All and One search below that root, so the tests look at the scene as it was loaded,
// before any stage flow call of their own has changed it.
class StageInterfaceLayoutTest : public TitleStartedTest,
                                 public ::testing::WithParamInterface<StageCase> {
protected:
    void SetUp() override {
        TitleStartedTest::SetUp();
        // A fatal failure in the base set-up returns only from the base, so it has to be asked for
        // here before a scene is loaded on top of it.
        if (HasFatalFailure()) return;
        // The blocks are built content, so where they have not been built the case is skipped and
        // not failed.
        if (!engine::Content::Exists(std::string("prefabs/") + GetParam().firstBlock + ".json"))
            GTEST_SKIP() << "the course blocks are not built";
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GetParam().scene));
        gui = engine::World::Get().Find("GUICamera");
        ASSERT_NE(gui, nullptr);
    }

    // The true asks for inactive objects as well. Most panels and banners start hidden and would
    // be missed without it.
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        gui->GetComponentsInChildren(out, true);
        return out;
    }
    // A wrong count is recorded but does not stop the test. The first match comes back, or null
    // when there is none, so callers assert on the pointer before they use it.
    template <typename T>
    T* One() const {
        std::vector<T*> all = All<T>();
        EXPECT_EQ(all.size(), 1u) << "one of each interface component";
        return all.empty() ? nullptr : all.front();
    }

    // Looks the message up in the reflected types of the object's components and sends nothing, so
    // the scene is not changed by asking. A component without type info counts as one that
    // receives nothing.
    static bool Receives(const GameObject* go, const std::string& message) {
        const engine::MessageId id = engine::InternMessage(message);
        for (const engine::Component* c : go->components())
            if (c->typeInfo() && c->typeInfo()->FindMessage(id)) return true;
        return false;
    }
    // Climbs from the object to its root and then joins the names in reverse, so a failure message
    // reads from the root down, with slashes between the names.
    static std::string Path(const GameObject* go) {
        std::vector<const GameObject*> chain;
        for (const engine::Transform* t = &go->transform(); t; t = t->parent())
            chain.push_back(t->gameObject());
        std::string p;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!p.empty()) p += '/';
            p += (*it)->name();
        }
        return p;
    }
    // The buttons under `root` that send `message` to `target`.
    static int ButtonsSending(GameObject* root, const std::string& message,
                              const GameObject* target) {
        std::vector<engine::UIButton*> buttons;
        root->GetComponentsInChildren(buttons, true);
        int n = 0;
        // A button counts once even if its press and its release both send the message. The target
        // must be set to this very object: an empty target is not matched, even where the message
        // would end up at the button's own object.
        for (const engine::UIButton* b : buttons)
            if ((b->pressMessage == message || b->releaseMessage == message) &&
                b->target.Get() == target)
                ++n;
        return n;
    }

    // Belongs to the loaded world, not to the fixture. It is still null if SetUp stops before the
    // scene is loaded.
    GameObject* gui = nullptr;
};

TEST_P(StageInterfaceLayoutTest, TheInterfaceCameraDrawsTheDesignResolution) {
    const auto* camera = gui->GetComponent<engine::UICamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->nativeResolution, glm::vec2(960.0f, 640.0f));
}

// Messages are found by name at run time, so a misspelt or renamed one would build without
// complaint and then do nothing when pressed. This test walks every sender in the interface and
// asks its receiver for the name.
TEST_P(StageInterfaceLayoutTest, EveryButtonAndAnimationMessageReachesAnOperation) {
    for (const engine::UIButton* b : All<engine::UIButton>()) {
        // An empty message is allowed and means there is nothing to check.
        if (b->pressMessage.empty()) continue;
        // A button without a target sends to its own object, so that is where the operation is
        // looked for.
        const GameObject* to = b->target.Get() ? b->target.Get() : b->gameObject();
        EXPECT_TRUE(Receives(to, b->pressMessage))
            << Path(b->gameObject()) << " sends " << b->pressMessage << " to " << Path(to);
    }
    for (const FallBouncingAnimation* a : All<FallBouncingAnimation>()) {
        if (a->methodName.empty()) continue;
        // Unlike a button, an animation that names a method must also name its receiver: there is
        // no falling back to its own object.
        ASSERT_NE(a->targetObject.Get(), nullptr) << Path(a->gameObject());
        EXPECT_TRUE(Receives(a->targetObject.Get(), a->methodName)) << Path(a->gameObject());
    }
    for (const ScaleBouncingAnimation* a : All<ScaleBouncingAnimation>()) {
        if (a->methodName.empty()) continue;
        ASSERT_NE(a->targetObject.Get(), nullptr) << Path(a->gameObject());
        EXPECT_TRUE(Receives(a->targetObject.Get(), a->methodName)) << Path(a->gameObject());
    }
}

TEST_P(StageInterfaceLayoutTest, TheDisplayHasEveryPanelAndPieceItLaysOut) {
    const InGameGUIManager* d = One<InGameGUIManager>();
    ASSERT_NE(d, nullptr);
    // Each reference is reduced to whether it is set, so objects, sprites and counters of
    // different types fit one table and the loop can name each one that is missing.
    const std::pair<const char*, bool> refs[] = {
        {"idleGUI", d->idleGUI.Get()},
        {"pauseGUI", d->pauseGUI.Get()},
        {"mainGUI", d->mainGUI.Get()},
        {"touchCover", d->touchCover.Get()},
        {"clearTarget", d->clearTarget.Get()},
        {"pauseButton", d->pauseButton.Get()},
        {"retryOKButton", d->retryOKButton.Get()},
        {"retireOKButton", d->retireOKButton.Get()},
        {"kaginawaNumbers", d->kaginawaNumbers.Get()},
        {"hurosikiNumbers", d->hurosikiNumbers.Get()},
        {"mizugumoNumbers", d->mizugumoNumbers.Get()},
        {"scoreNumbers", d->scoreNumbers.Get()},
        {"LifeGageLeft", d->LifeGageLeft.Get()},
        {"LifeGageCenter", d->LifeGageCenter.Get()},
        {"LifeGageRight", d->LifeGageRight.Get()},
        {"LifeFrameSprite", d->LifeFrameSprite.Get()},
        {"RunningProgress", d->RunningProgress.Get()},
        {"RunningIcon", d->RunningIcon.Get()},
        {"LimitNum[0]", d->LimitNum[0].Get()},
        {"LimitNum[1]", d->LimitNum[1].Get()},
    };
    for (const auto& [name, set] : refs)
        EXPECT_TRUE(set) << name;
    // The pause menu opens from the display and closes from its own panel.
    EXPECT_EQ(ButtonsSending(d->pauseButton.Get(), "ShowPauseMenu", d->gameObject()), 1);
    // The close button is searched for inside the pause panel, but its message goes to the
    // display, which owns the opening and closing.
    EXPECT_EQ(ButtonsSending(d->pauseGUI.Get(), "ClosePauseMenu", d->gameObject()), 1);
    // Ready to be shown by the stage flow, hidden until then.
    EXPECT_FALSE(d->pauseGUI->activeSelf());
    EXPECT_FALSE(d->touchCover->activeSelf());
    EXPECT_FALSE(d->clearTarget->activeSelf());
    // The clear target drops in like a banner, so it needs the animation on the object itself.
    EXPECT_NE(d->clearTarget->GetComponent<FallBouncingAnimation>(), nullptr);
    // The language is chosen at run time, so the counters of both must be in the scene.
    for (const char* lang : {"LimitNum_jp", "LimitNum_en"}) {
        const engine::Transform* t = d->clearTarget->transform().Find(lang);
        ASSERT_NE(t, nullptr) << lang;
        EXPECT_NE(t->gameObject()->GetComponent<NumberCounter>(), nullptr) << lang;
    }
    for (const auto& holder : d->LimitNum)
        EXPECT_NE(holder->transform().Find("MissionText"), nullptr);
}

TEST_P(StageInterfaceLayoutTest, ThePauseMenusWindowsConfirmThroughTheStageFlow) {
    const PauseMenu* pause = One<PauseMenu>();
    const InGameGUIManager* d = One<InGameGUIManager>();
    ASSERT_TRUE(pause && d);
    ASSERT_TRUE(pause->retryWindow.Get() && pause->retireWindow.Get());
    // The stage flow is looked up in the whole world and not below gui, since the confirm messages
    // leave the interface.
    GameObject* flow = engine::World::Get().Find("StageFlow");
    ASSERT_NE(flow, nullptr);
    // The text of the message and its receiver are checked apart: the first catches a button wired
    // to the wrong operation, the second an operation that the stage flow does not offer.
    EXPECT_EQ(d->retryOKButton->pressMessage, "Restart");
    EXPECT_EQ(d->retireOKButton->pressMessage, "GotoTitle");
    EXPECT_TRUE(Receives(flow, d->retryOKButton->pressMessage));
    EXPECT_TRUE(Receives(flow, d->retireOKButton->pressMessage));
    EXPECT_EQ(ButtonsSending(pause->gameObject(), "OpenRetryWindow", pause->gameObject()), 1);
    EXPECT_EQ(ButtonsSending(pause->gameObject(), "OpenRetireWindow", pause->gameObject()), 1);
    // Each close button is searched for inside its own window. A player in a window without one
    // could not get back by a button, even if the other window had its own.
    EXPECT_EQ(ButtonsSending(pause->retryWindow.Get(), "CloseRetryWindow", pause->gameObject()), 1);
    EXPECT_EQ(ButtonsSending(pause->retireWindow.Get(), "CloseRetireWindow", pause->gameObject()),
              1);

    const ConfirmExit* exit = One<ConfirmExit>();
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(exit->confirmObj.Get(), nullptr);
    EXPECT_FALSE(exit->confirmObj->activeSelf());
    EXPECT_EQ(ButtonsSending(exit->confirmObj.Get(), "PressQuit", exit->gameObject()), 1);
    EXPECT_EQ(ButtonsSending(exit->confirmObj.Get(), "PressReturn", exit->gameObject()), 1);
}

TEST_P(StageInterfaceLayoutTest, EveryBannerEndsAtItsBannerManagerOperation) {
    const ProductionManager* p = One<ProductionManager>();
    ASSERT_NE(p, nullptr);
    const GameObject* self = p->gameObject();
    // Pairs each drop-in banner with the manager operation that has to follow it. Two entries
    // crossed in the scene would still reach real operations and pass the general message test, so
    // the exact names are compared here.
    const std::pair<const FallBouncingAnimation*, const char*> falls[] = {
        {p->lapJpAnimation.Get(), "EndLapJpAnimation"},
        {p->lapEnAnimation.Get(), "EndLapEnAnimation"},
        {p->lapRestartJpAnimation.Get(), "EndLapRestartJpAnimation"},
        {p->lapRestartEnAnimation.Get(), "EndLapRestartEnAnimation"},
        {p->TutorialAnimation.Get(), "EndTutorialAnimation"},
        {p->retryAnimation.Get(), "EndRetryAnimation"},
        {p->OBAnimation.Get(), "EndOBAnimation"},
        {p->timeOverAnimation.Get(), "EndTimeOverAnimation"},
    };
    for (const auto& [a, end] : falls) {
        ASSERT_NE(a, nullptr) << end;
        EXPECT_EQ(a->targetObject.Get(), self) << end;
        EXPECT_EQ(a->methodName, end);
        EXPECT_FALSE(a->gameObject()->activeSelf()) << end << ": banners start hidden";
        EXPECT_FALSE(a->targetPositions.empty()) << end;
        // Positions and times are read in pairs, one time for each move, so the lists must have
        // the same length.
        EXPECT_EQ(a->targetPositions.size(), a->moveTimes.size()) << end;
    }
    ASSERT_NE(p->FailedAnimation.Get(), nullptr);
    // Play opens only once the game-start banner has told the manager it has run.
    ASSERT_NE(p->gameStart.Get(), nullptr);
    EXPECT_EQ(p->gameStart->targetObject.Get(), self);
    EXPECT_EQ(p->gameStart->methodName, "EndGameStartAnimation");
    // All four have to be present, hidden and of some duration, but only the game-start banner
    // must also report to the manager, as checked above.
    for (const ScaleBouncingAnimation* a :
         {p->gameStart.Get(), p->courceClearedAnimation.Get(), p->holeInOneAnimation.Get(),
          p->TutorialCompleted.Get()}) {
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->gameObject()->activeSelf());
        EXPECT_GT(a->scalingTime, 0.0f);
    }
    ASSERT_TRUE(p->lapJpNumbers.Get() && p->lapEnNumbers.Get());
    // Laps run to 99, so each lap banner has two digits.
    EXPECT_EQ(p->lapJpNumbers->numbers.size(), 2u);
    EXPECT_EQ(p->lapEnNumbers->numbers.size(), 2u);
}

// A clear leads on to the next lap or back to stage select, and a game over to a retry or back.
// Each button must be found once inside its own panel, because only the panel that fits the result
// is shown.
TEST_P(StageInterfaceLayoutTest, TheResultsPanelsLeadOnOrBack) {
    const ResultGUIManager* r = One<ResultGUIManager>();
    ASSERT_NE(r, nullptr);
    for (const bool set : {r->gameoverSet.Get() != nullptr, r->clearSet.Get() != nullptr,
                           r->scoreNumbersJp.Get() != nullptr, r->scoreNumbersEn.Get() != nullptr,
                           r->lapNumbersJp.Get() != nullptr, r->lapNumbersEn.Get() != nullptr,
                           r->scoreFontSprite.Get() != nullptr, r->lapFontSprite.Get() != nullptr,
                           r->titleSprite.Get() != nullptr, r->unlockSprite.Get() != nullptr,
                           r->newScoreSprite.Get() != nullptr, r->newLapSprite.Get() != nullptr})
        EXPECT_TRUE(set);
    const GameObject* self = r->gameObject();
    EXPECT_EQ(ButtonsSending(r->clearSet.Get(), "NextRound", self), 1);
    EXPECT_EQ(ButtonsSending(r->clearSet.Get(), "ReturnStageSelect", self), 1);
    EXPECT_EQ(ButtonsSending(r->gameoverSet.Get(), "ReturnStageSelect", self), 1);
    EXPECT_EQ(ButtonsSending(r->gameoverSet.Get(), "RetryStage", self), 1);
    EXPECT_FALSE(r->clearSet->activeSelf());
    EXPECT_FALSE(r->gameoverSet->activeSelf());
    // Scores run to 9999 and laps to 99.
    EXPECT_EQ(r->scoreNumbersJp->numbers.size(), 4u);
    EXPECT_EQ(r->scoreNumbersEn->numbers.size(), 4u);
    EXPECT_EQ(r->lapNumbersJp->numbers.size(), 2u);
    EXPECT_EQ(r->lapNumbersEn->numbers.size(), 2u);
}

TEST_P(StageInterfaceLayoutTest, EverySpriteAndDigitTheInterfaceShowsIsInItsCollection) {
    // A collection that cannot be had and a name that is not in it both count as missing, so the
    // caller gets a plain failure with the path of the sprite.
    auto has = [](const std::string& collection, const std::string& name) {
        const engine::SpriteCollection* c = engine::SpriteCollection::Get(collection, 1);
        return c && c->Find(name) != engine::SpriteCollection::kNotFound;
    };
    for (const engine::Sprite* s : All<engine::Sprite>())
        EXPECT_TRUE(has(s->collection, s->spriteName))
            << Path(s->gameObject()) << ": " << s->collection << "/" << s->spriteName;
    for (const NumberCounter* n : All<NumberCounter>()) {
        // Without this an empty counter would pass, as the loop over its digits would check
        // nothing.
        ASSERT_FALSE(n->numbers.empty()) << Path(n->gameObject());
        for (const auto& digit : n->numbers) {
            ASSERT_NE(digit.Get(), nullptr) << Path(n->gameObject());
            // A digit's sprite name is the counter's base name followed by the figure, so all ten
            // must exist in the collection of each place.
            for (int k = 0; k <= 9; ++k)
                EXPECT_TRUE(has(digit->collection, n->baseSpriteName + std::to_string(k)))
                    << Path(n->gameObject());
        }
    }
    // The names the interface's code sets, in the collections of the sprites it sets them on.
    const InGameGUIManager* d = One<InGameGUIManager>();
    const ResultGUIManager* r = One<ResultGUIManager>();
    ASSERT_TRUE(d && r);
    // The collection is read from the sprite in the scene and not written down here, so the check
    // follows a sprite that is moved to another collection.
    const std::string hud = d->LifeFrameSprite->collection;
    EXPECT_TRUE(has(hud, "life_bar_up"));
    // The running icon is animated by name, from kyori_anime00 to kyori_anime03. None of these
    // needs to be set in the scene, so the walk over the sprites above could miss them.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(has(d->RunningIcon->GetComponent<engine::Sprite>()->collection,
                        "kyori_anime0" + std::to_string(i)));
    EXPECT_TRUE(has(d->lockButton->collection, "button_cameralock_on"));
    EXPECT_TRUE(has(d->lockButton->collection, "button_cameralock_off"));
    // The code adds the language ending to a base name, and for titles the stage number before it,
    // so stage 2 needs both Stage02_jp and Stage02_en.
    for (const char* lang : {"_jp", "_en"}) {
        EXPECT_TRUE(has(r->scoreFontSprite->collection, std::string("re_score") + lang));
        EXPECT_TRUE(has(r->lapFontSprite->collection, std::string("re_lap") + lang));
        EXPECT_TRUE(has(r->unlockSprite->collection, std::string("stage_unlock") + lang));
        for (int stage = 1; stage <= 4; ++stage)
            EXPECT_TRUE(has(r->titleSprite->collection, "Stage0" + std::to_string(stage) + lang));
        for (const auto& holder : d->LimitNum) {
            const auto* text = holder->transform().Find("MissionText");
            const std::string c = text->gameObject()->GetComponent<engine::Sprite>()->collection;
            EXPECT_TRUE(has(c, std::string("game_moji_time") + lang));
            EXPECT_TRUE(has(c, std::string("game_moji_stroke") + lang));
        }
    }
}

TEST_P(StageInterfaceLayoutTest, EveryTextHasItsFilesInBothLanguagesAndItsFontDrawsThem) {
    const std::vector<AutoTextSetter*> setters = All<AutoTextSetter>();
    // With no setters the loop below would pass without having looked at a single file.
    ASSERT_FALSE(setters.empty());
    for (const AutoTextSetter* s : setters) {
        const auto* mesh = s->gameObject()->GetComponent<engine::TextMesh>();
        ASSERT_NE(mesh, nullptr) << Path(s->gameObject());
        const engine::SpriteCollection* c = engine::SpriteCollection::Get(mesh->collection, 1);
        ASSERT_NE(c, nullptr) << mesh->collection;
        const engine::GlyphFont* font = c->FindFont(mesh->font);
        ASSERT_NE(font, nullptr) << mesh->collection << "/" << mesh->font;
        for (const char* lang : {"jp/", "en/"})
            for (int page = 0; page < s->pageNum; ++page) {
                std::string path = std::string(AutoTextSetter::RootPath) + lang + s->textFileName;
                // Only a text of several pages carries a page number, counted from 0: with three
                // pages the names end in _0, _1 and _2, and with one page there is no ending.
                if (s->pageNum > 1) {
                    path += '_';
                    path += std::to_string(page);
                }
                path += AutoTextSetter::kFileEnding;
                std::string text;
                ASSERT_TRUE(engine::Content::ReadText(path, text)) << path;
                EXPECT_FALSE(text.empty()) << path;
                // Compared by code point and not by byte, since one Japanese character takes
                // several bytes in the file.
                for (char32_t code : CodePoints(text)) {
                    // A line break moves the text to a new line and draws nothing, so the font
                    // needs no glyph for it.
                    if (code == U'\n') continue;
                    EXPECT_NE(font->Find(code), nullptr)
                        << path << " U+" << std::hex << static_cast<uint32_t>(code);
                }
            }
    }
}

TEST_P(StageInterfaceLayoutTest, TheTutorialChainHasItsPanelsAndOnlyTheTutorialHasIt) {
    const std::vector<TutorialGUIManager*> all = All<TutorialGUIManager>();
    // In the four stage scenes the check ends here: a tutorial manager left in one of them would
    // be the failure.
    if (!GetParam().tutorial) {
        EXPECT_TRUE(all.empty());
        return;
    }
    ASSERT_EQ(all.size(), 1u);
    const TutorialGUIManager* t = all.front();
    for (const GameObject* panel :
         {t->TutorialStart.Get(), t->TutorialTelescope.Get(), t->TutorialCamera.Get(),
          t->TutorialClub.Get(), t->TutorialShot.Get(), t->TutorialClearTarget.Get(),
          t->TutorialSpinController.Get(), t->TutorialClearTargetText[0].Get(),
          t->TutorialClearTargetText[1].Get(), t->SpinControllerIcon[0].Get(),
          t->SpinControllerIcon[1].Get()})
        ASSERT_NE(panel, nullptr);
    // Stops the test if one is unset, because the page count is read through AutoTextTutorialShot
    // below.
    ASSERT_TRUE(t->AutoTextTutorialStart.Get() && t->AutoTextTutorialShot.Get() &&
                t->AutoTextTutorialSpinController.Get());
    ASSERT_NE(t->PauseButton.Get(), nullptr);
    EXPECT_NE(t->TutorialClearTarget->GetComponent<FallBouncingAnimation>(), nullptr);
    // One arrow for each page of the screen tour.
    EXPECT_EQ(static_cast<int>(t->TutorialShotArrowIcon.size()), t->AutoTextTutorialShot->pageNum);
    for (const auto& arrow : t->TutorialShotArrowIcon)
        ASSERT_NE(arrow.Get(), nullptr);
    // The chain opens on its first panel and every step has its button.
    EXPECT_TRUE(t->TutorialStart->activeSelf());
    const GameObject* self = t->gameObject();
    // The names must match the registered messages letter for letter, in the spelling used here.
    // The search starts at gui because the buttons lie in different panels, and a count of 1 also
    // catches a step that two buttons would take.
    for (const char* step :
         {"NextPageTutorilStart", "CloseTutorialTelescope", "CloseTutorialCamera",
          "CloseTutorialClub", "NextPageTutorilShot", "CloseTutorialClearTarget",
          "OpenTutorialSpinController", "NextPageTutorialSpinController"})
        EXPECT_EQ(ButtonsSending(gui, step, self), 1) << step;
}

// Cases are numbered by their row in kStages, so a name ending in /0 is St01 and one ending in /4
// is Tutorial. Putting a new row in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Stages, StageInterfaceLayoutTest, ::testing::ValuesIn(kStages));

}  // namespace
}  // namespace edo::test
