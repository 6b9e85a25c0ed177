#pragma once
// The local game service's own screens, the leaderboards (one page per stage, paged with the
// arrows or Left/Right) and the achievements, laid over whatever scene is running. Each is a
// template in content/prefabs filled from the service's records; the close button or Escape
// takes it away. While one is open the scene's other buttons are held off, so a press on the
// screen never reaches what lies under it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextMesh.h"
#include "engine/sprite/UIButton.h"

namespace edo {

class ServiceScreen : public engine::Component {
public:
    static constexpr int kBoardRows = 5;
    static constexpr const char* kLeaderboardPrefab = "ServiceLeaderboard";
    static constexpr const char* kAchievementsPrefab = "ServiceAchievements";

    struct BoardRow {
        int64_t score = 0;
        std::string player;
        int64_t time = 0;  // seconds since the epoch
    };
    struct BoardPage {
        std::vector<BoardRow> rows;  // best first
    };
    struct AchievementRow {
        bool unlocked = false;
        int64_t unlockedAt = 0;
    };

    // Sprites named "…_jp" in the template; their "_en" twins are shown in English.
    std::vector<engine::Ref<engine::Sprite>> localized;
    engine::Ref<engine::Sprite> veil;  // stretched over the whole screen
    // Leaderboard: the stage's title sprite ("svc_stage01_jp" …), the page number, the rows.
    engine::Ref<engine::Sprite> stageTitle;
    engine::Ref<engine::TextMesh> pageNumber;
    engine::Ref<engine::Sprite> emptyNotice;
    std::vector<engine::Ref<engine::TextMesh>> ranks, scores, names, dates;
    std::vector<engine::Ref<engine::GameObject>> rows;
    // Achievements: per row the medal, the state's caption and the unlock date.
    std::vector<engine::Ref<engine::Sprite>> medals, states;
    std::vector<engine::Ref<engine::TextMesh>> unlockDates;

    // Instantiates the template into the running scene and fills it; an open service screen is
    // closed first. Null when the template cannot be loaded.
    static ServiceScreen* OpenLeaderboard(const std::vector<BoardPage>& pages);
    static ServiceScreen* OpenAchievements(const std::vector<AchievementRow>& rows);
    // The open screen, or null.
    static ServiceScreen* current();

    // Button and key messages.
    void Close();
    void NextPage();
    void PreviousPage();
    int page() const { return mPage; }

    // A date as the rows show it, in the display language, in the player's time zone.
    static std::string FormatDate(int64_t time, bool japanese);
    static std::string FormatRank(int rank, bool japanese);

    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<ServiceScreen>& b) {
        b.Field("localized", &ServiceScreen::localized)
            .Field("veil", &ServiceScreen::veil)
            .Field("stageTitle", &ServiceScreen::stageTitle)
            .Field("pageNumber", &ServiceScreen::pageNumber)
            .Field("emptyNotice", &ServiceScreen::emptyNotice)
            .Field("ranks", &ServiceScreen::ranks)
            .Field("scores", &ServiceScreen::scores)
            .Field("names", &ServiceScreen::names)
            .Field("dates", &ServiceScreen::dates)
            .Field("rows", &ServiceScreen::rows)
            .Field("medals", &ServiceScreen::medals)
            .Field("states", &ServiceScreen::states)
            .Field("unlockDates", &ServiceScreen::unlockDates)
            .Message("Close", &ServiceScreen::Close)
            .Message("NextPage", &ServiceScreen::NextPage)
            .Message("PreviousPage", &ServiceScreen::PreviousPage);
    }

private:
    static ServiceScreen* Instantiate(const char* prefab);
    void Fit();
    void Localize();
    void HoldOtherButtons();
    void ShowPage();
    void ShowAchievements(const std::vector<AchievementRow>& rows);

    std::vector<BoardPage> mPages;
    int mPage = 0;
    bool mJapanese = false;
    bool mClosed = false;
    std::vector<engine::Ref<engine::UIButton>> mHeld;
};

}  // namespace edo
