#pragma once
// The bot's hand on the game's menus. On a lap's results it taps the button that leads on ("next
// lap" after a clear; "stage select" or "retry" after a game over), so that laps chain
// unattended. Given a plan it plays the front end too: from the title through the help pages (or
// the tutorial window) to stage select, the plan's stages one after another with their lap
// counts, the tutorial's explanation panels, and, when an entry asks for it, the pause menu's
// retire; when the plan is played it ends the program. Every tap goes through the same input
// path a finger takes, at the middle of a button as the interface camera draws it, once the
// button has stood for a moment; it taps only what a player sees: a shown button that a window
// in front does not hide.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {
class UIButton;
}

namespace edo {

class AutoMenuPlayer : public engine::Component {
public:
    // One stage of a plan: its scene ("Tutorial", "St01" ... "St04"), the laps to play in a row
    // and whether the last of them is left through the pause menu's retire instead of being
    // finished. A game over ends the entry early.
    struct PlanEntry {
        std::string scene;
        int laps = 1;
        bool retire = false;
        bool operator==(const PlanEntry&) const = default;
    };

    // The press messages of the results' buttons to choose without a plan.
    std::string clearChoice = "NextRound";
    std::string gameOverChoice = "ReturnStageSelect";
    // Seconds of real time a chosen button must have been shown before the tap: a player reads
    // the screen first.
    float wait = 1.5f;
    // Seconds of real time into a lap that an entry's retire opens the pause menu.
    float retireAfter = 8.0f;
    // Seconds of real time without a tap after which the bot gives up (the menus stopped
    // offering what the plan needs) and ends the program.
    float giveUpAfter = 900.0f;
    // With a plan: end the program once it is played.
    bool quitWhenDone = true;
    // With a plan: laps to play in all (0: no limit), so that a game over that ends an entry
    // early does not shorten a long run; the plan ends with the lap that reaches it.
    int lapLimit = 0;

    void Update() override;
    static void Reflect(engine::TypeBuilder<AutoMenuPlayer>& b);

    // Reads a plan: entries separated by commas, each a scene name with an optional "xN" lap
    // count (1 to 999) and an optional "+retire", e.g. "Tutorial,St01x3,St02x2+retire". The
    // tutorial is reached only from the title, so it may only come first. False with a reason
    // when the text is no plan.
    static bool ParsePlan(std::string_view text, std::vector<PlanEntry>& plan, std::string& error);
    // Makes this bot play the front end by the plan, from the title on.
    void SetPlan(std::vector<PlanEntry> plan);
    const std::vector<PlanEntry>& plan() const { return mPlan; }
    // The entry being played (the plan's size once it is played) and its laps begun so far.
    size_t entry() const { return mEntry; }
    int lapsBegun() const { return mLapsBegun; }
    bool isPlanDone() const { return !mPlan.empty() && mEntry >= mPlan.size(); }
    // The bot stopped because nothing it needed was offered for giveUpAfter seconds.
    bool gaveUp() const { return mGaveUp; }

    // Input pixels (origin bottom-left) of a point of the interface camera's space.
    static glm::vec2 SpaceToPixels(glm::vec2 space);

private:
    // The press messages the bot would tap now, in order of preference (at most a few).
    int Wanted(const char* out[], int capacity) const;
    engine::UIButton* Shown(const char* const wanted[], int count) const;
    static engine::UIButton* ShownWith(std::string_view message);
    void Tapped(const std::string& message);

    std::vector<PlanEntry> mPlan;
    std::string mSelect;  // "SelectStNN" of the entry being played
    size_t mEntry = 0;
    int mLapsBegun = 0;
    int mLapsInAll = 0;
    float mLapFor = 0.0f;
    float mIdleFor = 0.0f;
    float mDoneFor = 0.0f;
    bool mGaveUp = false;
    bool mEnded = false;

    engine::Ref<engine::UIButton> mSeen;
    float mSeenFor = 0.0f;
    engine::Ref<engine::UIButton> mSpent;
    // The button whose tap leaves the scene: nothing more is tapped until it has gone with it.
    engine::Ref<engine::UIButton> mLeavingBy;
    float mLeavingFor = 0.0f;
};

}  // namespace edo
