// The tutorial overlay: its chain of panels, the shot arrows and the play buttons held off.
#include <gtest/gtest.h>

#include <vector>

#include "InterfaceFixture.h"
#include "game/interface/AutoTextSetter.h"
#include "game/interface/TutorialGUIManager.h"

namespace edo::test {
namespace {

// Builds the overlay by hand, one small object per panel, and drives it with the messages its
// buttons would send, so each test can enter the chain at whichever panel it needs. Panels are
// checked through their active flags, page and arrow numbers through the components, and the
// held-off play buttons through real clicks that either pause the game or do nothing. Time matters
// in the last tests: the clear target's closing starts a wait of two seconds, and Run moves the
// clock across its end.
class TutorialGUIManagerTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        MakeDisplay();
        // The object stays inactive while its fields are filled and is switched on at the end of
        // SetUp, so the component does not start with panels still unset.
        engine::GameObject* go = Obj("Tutorial", nullptr, false);
        tutorial = go->AddComponent<TutorialGUIManager>();
        tutorial->TutorialStart = Obj("Start", go);
        tutorial->AutoTextTutorialStart = Text("StartText", tutorial->TutorialStart.Get(), 2);
        tutorial->TutorialTelescope = Obj("Telescope", go, false);
        tutorial->TutorialCamera = Obj("Camera", go, false);
        tutorial->TutorialClub = Obj("Club", go, false);
        tutorial->TutorialShot = Obj("Shot", go, false);
        tutorial->AutoTextTutorialShot = Text("ShotText", tutorial->TutorialShot.Get(), 1);
        // Two arrows are enough to tell a page with its own arrow from later pages that have to
        // share the last one.
        for (int i = 0; i < 2; ++i) {
            auto* arrow =
                Obj("Arrow" + std::to_string(i), go, false)->AddComponent<FallBouncingAnimation>();
            arrow->targetPositions = {{0.0f, 5.0f}};
            arrow->moveTimes = {0.5f};
            tutorial->TutorialShotArrowIcon.emplace_back(arrow);
        }
        engine::GameObject* target = Obj("ClearTarget", go, false);
        auto* drop = target->AddComponent<FallBouncingAnimation>();
        drop->targetPositions = {{0.0f, -40.0f}};
        drop->moveTimes = {0.5f};
        tutorial->TutorialClearTarget = target;
        tutorial->TutorialClearTargetText = {Obj("TextJp", target, false),
                                             Obj("TextEn", target, false)};
        tutorial->TutorialSpinController = Obj("Spin", go, false);
        tutorial->SpinControllerIcon = {Obj("Icon0", go, false), Obj("Icon1", go, false)};
        tutorial->AutoTextTutorialSpinController =
            Text("SpinText", tutorial->TutorialSpinController.Get(), 2);
        // A play button: over the whole screen, it opens the pause panel.
        play = Button("Play", display->gameObject(), "ShowPauseMenu");
        tutorial->ButtonEnabled = {engine::Ref<engine::UIButton>(play)};
        tutorial->PauseButton =
            Button("Pause", display->gameObject(), "ShowPauseMenu", display->pauseButton.Get());
        // Both buttons send ShowPauseMenu, so a click landing on this one would look just like a
        // working play button. With no area, it leaves the clicks to the play button.
        tutorial->PauseButton->size = {0.0f, 0.0f};
        go->SetActive(true);
        Frames(1, kDt);
    }
    // Paging without files: the page count alone decides the last page.
    AutoTextSetter* Text(const std::string& name, engine::GameObject* parent, int pages) {
        // Pages count from 0, so with 2 pages the first Next shows page 1 and the second closes
        // the panel.
        auto* t = Obj(name, parent)->AddComponent<AutoTextSetter>();
        t->pageNum = pages;
        return t;
    }
    // Messages are found by their text, which the compiler cannot check; the strings in the tests
    // must keep the exact spelling the component answers to.
    void Send(const char* message) { tutorial->gameObject()->SendMessage(message); }
    engine::GameObject* Arrow(int i) { return tutorial->TutorialShotArrowIcon[i]->gameObject(); }

    TutorialGUIManager* tutorial = nullptr;
    engine::UIButton* play = nullptr;
};

TEST_F(TutorialGUIManagerTest, TheOpeningPanelsLeadOneToTheNext) {
    Send("NextPageTutorilStart");
    EXPECT_EQ(tutorial->AutoTextTutorialStart->CurrentPage(), 1);
    EXPECT_TRUE(Active(tutorial->TutorialStart.Get()));
    Send("NextPageTutorilStart");
    EXPECT_FALSE(Active(tutorial->TutorialStart.Get()));
    EXPECT_TRUE(Active(tutorial->TutorialTelescope.Get()));
    Send("CloseTutorialTelescope");
    Send("CloseTutorialCamera");
    EXPECT_FALSE(Active(tutorial->TutorialCamera.Get()));
    EXPECT_TRUE(Active(tutorial->TutorialClub.Get()));
}

TEST_F(TutorialGUIManagerTest, AOnePageShotTextGoesStraightToTheClearTarget) {
    Send("CloseTutorialClub");
    EXPECT_TRUE(Active(tutorial->TutorialShot.Get()));
    EXPECT_TRUE(Active(Arrow(0)));
    EXPECT_EQ(tutorial->TutorialShotArrowIcon[0]->loopType, engine::LoopType::pingPong);
    // The text is already chosen while its parent, the clear target, is still hidden. Active
    // therefore reads an object's own flag here, not whether it can be seen.
    EXPECT_TRUE(Active(tutorial->TutorialClearTargetText[1].Get()));
    EXPECT_FALSE(Active(tutorial->TutorialClearTargetText[0].Get()));
    EXPECT_FALSE(Active(tutorial->TutorialClearTarget.Get()));
    Send("NextPageTutorilShot");
    EXPECT_FALSE(Active(tutorial->TutorialShot.Get()));
    EXPECT_FALSE(Active(Arrow(0)));
    EXPECT_TRUE(Active(tutorial->TutorialClearTarget.Get()));
}

TEST_F(TutorialGUIManagerTest, TheLastArrowStaysForTheShotTextsRemainingPages) {
    // Four pages against two arrows: page 0 has arrow 0, page 1 has arrow 1, and pages 2 and 3
    // keep arrow 1 because the icon number stops at the last index. The fourth Next finds no page
    // left and closes the panel.
    tutorial->AutoTextTutorialShot->pageNum = 4;
    Send("CloseTutorialClub");
    Send("NextPageTutorilShot");
    EXPECT_EQ(tutorial->IconNo(), 1);
    EXPECT_FALSE(Active(Arrow(0)));
    EXPECT_TRUE(Active(Arrow(1)));
    Send("NextPageTutorilShot");
    Send("NextPageTutorilShot");
    EXPECT_EQ(tutorial->IconNo(), 1);
    EXPECT_EQ(tutorial->AutoTextTutorialShot->CurrentPage(), 3);
    EXPECT_TRUE(Active(Arrow(1)));
    Send("NextPageTutorilShot");
    EXPECT_FALSE(Active(Arrow(1)));
    EXPECT_TRUE(Active(tutorial->TutorialClearTarget.Get()));
}

TEST_F(TutorialGUIManagerTest, PlayButtonsWorkOnlyTwoSecondsAfterTheClearTargetCloses) {
    EXPECT_FALSE(Active(tutorial->PauseButton.Get()));
    Click();
    EXPECT_FALSE(game->IsPause());
    // Opens the clear target directly, skipping the earlier panels, since the wait depends on its
    // closing alone.
    Send("OpenTutorialClearTarget");
    Send("CloseTutorialClearTarget");
    // 1.9 seconds fall just short of the wait and the further 0.2 pass it, at 2.1. Until then the
    // clear target itself also stays active, although its close was already sent.
    Run(1.9f);
    Click();
    EXPECT_FALSE(game->IsPause());
    EXPECT_TRUE(Active(tutorial->TutorialClearTarget.Get()));
    Run(0.2f);
    EXPECT_FALSE(Active(tutorial->TutorialClearTarget.Get()));
    Click();
    EXPECT_TRUE(game->IsPause());
}

TEST_F(TutorialGUIManagerTest, TheSpinPanelHoldsTheClearTargetWaitWhileItPauses) {
    // The close starts the wait even though the target was never opened, so the spin panel opens
    // in the middle of it.
    Send("CloseTutorialClearTarget");
    Send("OpenTutorialSpinController");
    EXPECT_TRUE(game->IsPause());
    EXPECT_TRUE(Active(tutorial->SpinControllerIcon[0].Get()));
    // Five seconds would be more than enough for the wait if it ran on during the pause; the
    // button still being off shows that it stands still.
    Run(5.0f);
    EXPECT_FALSE(play->enabled());
    Send("NextPageTutorialSpinController");
    EXPECT_FALSE(Active(tutorial->SpinControllerIcon[0].Get()));
    EXPECT_TRUE(Active(tutorial->SpinControllerIcon[1].Get()));
    EXPECT_TRUE(game->IsPause());
    Send("NextPageTutorialSpinController");
    EXPECT_FALSE(Active(tutorial->TutorialSpinController.Get()));
    EXPECT_FALSE(Active(tutorial->SpinControllerIcon[1].Get()));
    // The pause button returns as soon as the spin panel closes, ahead of the play buttons, which
    // still have their wait to finish.
    EXPECT_TRUE(Active(tutorial->PauseButton.Get()));
    EXPECT_FALSE(game->IsPause());
    Run(1.0f);
    EXPECT_FALSE(play->enabled());
    Run(1.8f);  // two seconds of game time at the play time scale
    EXPECT_TRUE(play->enabled());
}

TEST_F(TutorialGUIManagerTest, ClosingTheSpinPanelResumesEvenAPauseMadeElsewhere) {
    Send("OpenTutorialSpinController");
    // The pause menu asks for a pause of its own while the panel already holds one. Pauses are not
    // counted, so the single close below ends both.
    display->ShowPauseMenu();
    Send("CloseTutorialSpinController");
    EXPECT_FALSE(Active(tutorial->TutorialSpinController.Get()));
    EXPECT_FALSE(game->IsPause());
}

}  // namespace
}  // namespace edo::test
