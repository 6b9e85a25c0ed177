/*
 * Fills the stage buttons from the saved records and turns their presses into scene changes. Start
 * sets up the pictures and numbers through ChangeStageButton, then starts the fade-in, which
 * reports back to CompleteFadeIn. A stage choice and the way back to the title share mStarting,
 * which nothing here clears, so whichever comes first wins. The help and options windows take
 * turns with the stage buttons: opening one hides mapSelectGUI and closing it brings that back.
 * Paging is left to HelpWindow, which works from Parts and State.
 */
#include "game/frontend/StageSelectManager.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/interface/DisplayLanguage.h"
#include "game/services/Analytics.h"
#include "game/services/GameService.h"
#include "game/services/ServiceScreen.h"

namespace edo {

namespace {

// A scene reference that is not set is skipped, so callers can pass Get() straight in.
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Pads to at least two digits, so 3 becomes "03" and 12 stays "12". The buffer has room for any
// 32-bit int with its sign and the closing zero.
std::string TwoDigits(int n) {
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%02d", n);
    return buf.data();
}

}  // namespace

// Scene data and button messages find the members by these strings, so a renamed member must keep
// its string here. The messages bound to Nothing are accepted without effect; the leaderboard and
// achievement screens open only through PushLeaderboard and PushAchievement.
void StageSelectManager::Reflect(engine::TypeBuilder<StageSelectManager>& b) {
    using S = StageSelectManager;
    b.Field("thumObj", &S::thumObj)
        .Field("scoreNumbersJp", &S::scoreNumbersJp)
        .Field("scoreNumbersEn", &S::scoreNumbersEn)
        .Field("lapNumbersJp", &S::lapNumbersJp)
        .Field("lapNumbersEn", &S::lapNumbersEn)
        .Field("stageNames", &S::stageNames)
        .Field("unlockTags", &S::unlockTags)
        .Field("mapSelectGUI", &S::mapSelectGUI)
        .Field("helpWindow", &S::helpWindow)
        .Field("helpLeftButton", &S::helpLeftButton)
        .Field("helpRightButton", &S::helpRightButton)
        .Field("helpPic", &S::helpPic)
        .Field("helpText", &S::helpText)
        .Field("helpPicCaption", &S::helpPicCaption)
        .Field("AndroidObj", &S::AndroidObj)
        .Field("iOSObj", &S::iOSObj)
        .Field("optionGUI", &S::optionGUI)
        .Field("leaderboardButton", &S::leaderboardButton)
        .Field("achievementButton", &S::achievementButton)
        .Field("moregamesButton", &S::moregamesButton)
        .Field("logOutButton", &S::logOutButton)
        .Field("logOutWindow", &S::logOutWindow)
        .Field("LoginWindow", &S::LoginWindow)
        .Field("helpTextMaxPage", &S::helpTextMaxPage)
        .Field("helpMaxPage", &S::helpMaxPage)
        .Field("selectSocial", &S::selectSocial)
        .Field("titleSceneName", &S::titleSceneName)
        .Message("SelectSt01", &S::SelectSt01)
        .Message("SelectSt02", &S::SelectSt02)
        .Message("SelectSt03", &S::SelectSt03)
        .Message("SelectSt04", &S::SelectSt04)
        .Message("PushLeaderboard", &S::PushLeaderboard)
        .Message("PushAchievement", &S::PushAchievement)
        .Message("OpenHelpWindow", &S::OpenHelpWindow)
        .Message("CloseHelpWindow", &S::CloseHelpWindow)
        .Message("nextHelpPage", &S::nextHelpPage)
        .Message("backHelpPage", &S::backHelpPage)
        .Message("OpenOption", &S::OpenOption)
        .Message("CloseOption", &S::CloseOption)
        .Message("CompleteFadeIn", &S::CompleteFadeIn)
        .Message("ReturnToTitle", &S::ReturnToTitle)
        .Message("OpenAchievements", &S::Nothing)
        .Message("OpenLeaderboardUI", &S::Nothing)
        .Message("TouchLogOutButton", &S::Nothing)
        .Message("LogOutOK", &S::Nothing)
        .Message("LogOutCansel", &S::Nothing)
        .Message("OpenLightCourseSelect", &S::Nothing)
        .Message("OpenMiddleCourseSelect", &S::Nothing)
        .Message("OpenHeavyCourseSelect", &S::Nothing)
        .Message("CloseCourseSelect", &S::Nothing);
}

// The fifth part is the confirm button that the title's help fills with helpOk; this screen has
// none, so it passes null.
HelpWindow::Parts StageSelectManager::Parts() const {
    return {helpLeftButton.Get(), helpRightButton.Get(), helpPic.Get(), helpText.Get(), nullptr,
            helpPicCaption.Get()};
}

// The page count is checked before any help page can be opened, and the buttons get their pictures
// and numbers before the fade-in uncovers them.
void StageSelectManager::Start() {
    HelpWindow::CheckPageCount(helpMaxPage, "StageSelectManager");
    engine::RenderSettings::SetShadowDistance(kShadowDistance);
    ChangeStageButton();
    SetShown(iOSObj.Get(), false);
    SetShown(AndroidObj.Get(), true);
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlayBGM("TitleBGM", SoundManager::BGMType::Primary);
    // The message name must match the one registered in Reflect, or the first-visit flag would
    // never be cleared. Without a Fade, CompleteFadeIn is not called from here.
    if (Fade* fade = Fade::Instance())
        fade->FadeIn(fade->DefaultFadeTime(), gameObject(), "CompleteFadeIn");
}

// Shows each stage in the display language. Stages count from 0 in the arrays and in Game's
// records but from 1 in picture names, so index 2 with the Japanese ending uses "fe_stage03_jp".
// Each reference may be unset, and its part is then left out.
void StageSelectManager::ChangeStageButton() {
    const bool jp = IsJapaneseDisplay();
    const std::string ending = LanguageSuffix();
    // Without a Game the screen still fills in: scores and laps show 0 and only the first stage
    // carries the unlocked tag.
    Game* game = Game::Instance();
    for (int i = 0; i < kStageNum; ++i) {
        if (engine::Sprite* name = stageNames[i].Get())
            name->SetSprite("fe_stage" + TwoDigits(i + 1) + ending);
        if (engine::Sprite* tag = unlockTags[i].Get()) {
            const SaveData::StageClearInfo* info = game ? game->GetStageClearInfo(i) : nullptr;
            // The first stage is open from the start, even before its record has been written.
            const bool unlocked = i == 0 || (info && info->isUnlock);
            tag->SetSprite(std::string(unlocked ? "fe_tag_unlocked" : "fe_tag_locked") + ending);
        }
        if (engine::GameObject* thum = thumObj[i].Get()) {
            if (auto* sprite = thum->GetComponent<engine::Sprite>())
                sprite->SetSprite("thum" + TwoDigits(i + 1) + ending);
        }
        // The scene holds a set of counters for each language. The set of the other language is
        // switched off and the chosen one switched on, whatever state the scene gave them, so the
        // two never show on top of each other.
        NumberCounter* score = (jp ? scoreNumbersJp : scoreNumbersEn)[i].Get();
        NumberCounter* lap = (jp ? lapNumbersJp : lapNumbersEn)[i].Get();
        if (NumberCounter* other = (jp ? scoreNumbersEn : scoreNumbersJp)[i].Get())
            other->gameObject()->SetActive(false);
        if (NumberCounter* other = (jp ? lapNumbersEn : lapNumbersJp)[i].Get())
            other->gameObject()->SetActive(false);
        if (score) {
            score->gameObject()->SetActive(true);
            score->SetNum(game ? game->GetHighScore(i) : 0);
        }
        if (lap) {
            lap->gameObject()->SetActive(true);
            lap->SetNum(game ? game->GetHighLap(i) : 0);
        }
    }
}

// Takes the stage number from 1 to 4, unlike the zero-based index in ChangeStageButton. The unlock
// tag is not consulted here. A number out of range is turned away before mStarting is set, so it
// does not block a later valid choice.
void StageSelectManager::SelectStage(int stage) {
    if (stage < 1 || stage > kStageNum) {
        engine::Log::Error("StageSelectManager: there is no stage {}", stage);
        return;
    }
    // The fade-out takes a second; a second press in it would load and log the stage again.
    if (mStarting) return;
    // Checked before mStarting is set: with no Game nothing can be loaded, and the buttons must
    // stay usable.
    Game* game = Game::Instance();
    if (!game) return;
    mStarting = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE("Decide");
    // Stage 3 gives "03", hence the event "Stage_03" with "Start_St03" and the scene "St03". The
    // scene names must keep this two-digit form to be found.
    const std::string nn = TwoDigits(stage);
    Analytics::Current().LogEvent("Stage_" + nn, "Start_St" + nn, "", 0);
    // A new play starts at the first lap with no score, whatever an earlier play left behind.
    game->SetNowRound(0);
    game->SetNowScore(0);
    // The name is stored in Game as well as loaded, so Game knows which stage scene was chosen.
    game->SetNextSceneName("St" + nn);
    game->LoadNextScene(game->NextSceneName());
}

// Shares mStarting with SelectStage: once a stage is chosen the back key does nothing, and once
// the title is loading no stage can be started.
void StageSelectManager::ReturnToTitle() {
    // The game service's screen over the stages takes the back key for itself: one step.
    if (mStarting || ServiceScreen::current()) return;
    Game* game = Game::Instance();
    if (!game) return;
    mStarting = true;
    game->LoadNextScene(titleSceneName);
}

void StageSelectManager::PushLeaderboard() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE("Decide");
    GameService::Current().ShowLeaderboardUI();
}

void StageSelectManager::PushAchievement() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE("Decide");
    GameService::Current().ShowAchievementsUI();
}

// The window is made active before HelpWindow sets up its parts. State hands over this screen's
// page number, text-page flag and page limit.
void StageSelectManager::OpenHelpWindow() {
    SetShown(mapSelectGUI.Get(), false);
    SetShown(helpWindow.Get(), true);
    HelpWindow::Open(Parts(), State());
}

// Only swaps the panels back. Unlike closing the title's help, it records nothing and loads no
// scene.
void StageSelectManager::CloseHelpWindow() {
    SetShown(helpWindow.Get(), false);
    SetShown(mapSelectGUI.Get(), true);
}

void StageSelectManager::nextHelpPage() {
    HelpWindow::Next(Parts(), State());
}

void StageSelectManager::backHelpPage() {
    HelpWindow::Back(Parts(), State());
}

// The options panel takes the place of the stage buttons while it is open.
void StageSelectManager::OpenOption() {
    SetShown(mapSelectGUI.Get(), false);
    SetShown(optionGUI.Get(), true);
}

// The sliders pass each change to Game as it happens, so one save on closing covers the whole
// visit to the options.
void StageSelectManager::CloseOption() {
    SetShown(optionGUI.Get(), false);
    SetShown(mapSelectGUI.Get(), true);
    if (Game* game = Game::Instance()) game->Save();
}

// Sent by the fade at its end, so the first-visit flag still reads true while the screen fades in.
// It is written only when set, and no save is made here.
void StageSelectManager::CompleteFadeIn() {
    Game* game = Game::Instance();
    if (game && game->IsFirstStageSelect()) game->SetIsFirstStageSelect(false);
}

}  // namespace edo
