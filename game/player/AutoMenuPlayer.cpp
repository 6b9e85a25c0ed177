/*
 * Plays the menus by polling: each frame Update() asks Wanted() for the messages worth tapping
 * now, Shown() picks the best such button on screen, and once it has stood long enough a tap is
 * injected at its middle. Tapped() then counts a lap as begun or passes to the next plan entry,
 * which changes what Wanted() offers next. Progress through the plan is thus counted from the taps
 * sent. References to the last button tapped and to the one that leaves the scene keep a one-time
 * button from being tapped twice.
 */
#include "game/player/AutoMenuPlayer.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"

namespace edo {

namespace {

constexpr std::string_view kTutorialScene = "Tutorial";
constexpr std::string_view kStageScenes[] = {"St01", "St02", "St03", "St04"};
// ParsePlan()'s error text spells this limit out, so the two change together.
constexpr int kMaxLaps = 999;
constexpr int kMaxWanted = 24;  // more than all of Wanted()'s choices together
// A fade and a scene load take a second or two; a tap that has not left its scene by then
// did not land.
constexpr float kLeaveWithin = 20.0f;

// The tutorial's explanation panels, each stepped through as a player reads them.
constexpr const char* kTutorialSteps[] = {
    "NextPageTutorilStart",        "CloseTutorialStart",
    "CloseTutorialTelescope",      "CloseTutorialCamera",
    "CloseTutorialClub",           "NextPageTutorilShot",
    "CloseTutorialClearTarget",    "NextPageTutorialSpinController",
    "CloseTutorialSpinController",
};

// Buttons that stay where they are while the page behind them turns: tapped again after each
// wait, where any other is tapped once per showing.
bool TurnsAPage(std::string_view message) {
    return message == "nextHelpPage" || message == "NextPageTutorilStart" ||
           message == "NextPageTutorilShot" || message == "NextPageTutorialSpinController";
}

// Taps after which the scene goes.
bool LeavesTheScene(std::string_view message) {
    return message == "CloseHelpWindow" || message == "CloseTutorial" ||
           message.rfind("SelectSt", 0) == 0 || message == "NextRound" ||
           message == "ReturnStageSelect" || message == "RetryStage" || message == "GotoTitle";
}

bool IsStageScene(std::string_view name) {
    for (std::string_view s : kStageScenes)
        if (name == s) return true;
    return false;
}

}  // namespace

void AutoMenuPlayer::Reflect(engine::TypeBuilder<AutoMenuPlayer>& b) {
    b.Field("clearChoice", &AutoMenuPlayer::clearChoice)
        .Field("gameOverChoice", &AutoMenuPlayer::gameOverChoice)
        .Field("wait", &AutoMenuPlayer::wait)
        .Field("retireAfter", &AutoMenuPlayer::retireAfter)
        .Field("giveUpAfter", &AutoMenuPlayer::giveUpAfter)
        .Field("quitWhenDone", &AutoMenuPlayer::quitWhenDone)
        .Field("lapLimit", &AutoMenuPlayer::lapLimit);
}

// Each item is cut from the back: first the retire suffix, then the count after the first 'x'; the
// rest must be a scene name. "St02x2+retire" gives St02, 2 laps, retire, but "St02+retirex2" fails
// because its scene reads "St02+retire". On failure the plan keeps the entries read before the bad
// one.
bool AutoMenuPlayer::ParsePlan(std::string_view text, std::vector<PlanEntry>& plan,
                               std::string& error) {
    plan.clear();
    if (text.empty()) {
        error = "the plan is empty";
        return false;
    }
    size_t at = 0;
    // The last item moves the position one past the size, which ends the loop. With <= a trailing
    // comma still yields an empty item, so "St01," is refused.
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        std::string_view item = text.substr(at, comma - at);
        at = comma + 1;
        PlanEntry e;
        constexpr std::string_view kRetire = "+retire";
        if (item.size() > kRetire.size() && item.substr(item.size() - kRetire.size()) == kRetire) {
            e.retire = true;
            item.remove_suffix(kRetire.size());
        }
        if (const size_t x = item.find('x'); x != std::string_view::npos) {
            const std::string_view count = item.substr(x + 1);
            const auto r = std::from_chars(count.data(), count.data() + count.size(), e.laps);
            // The parse stops at the first non-digit and takes a minus sign, so the end pointer
            // catches "3a" and the range catches "-3"; a number too big for an int comes back as
            // an error code.
            if (count.empty() || r.ec != std::errc() || r.ptr != count.data() + count.size() ||
                e.laps < 1 || e.laps > kMaxLaps) {
                error = fmt::format("'{}' is no lap count from 1 to 999", count);
                return false;
            }
            item = item.substr(0, x);
        }
        e.scene = std::string(item);
        if (e.scene == kTutorialScene) {
            if (!plan.empty()) {
                error = "the tutorial is reached from the title only, so it can only come first";
                return false;
            }
        } else if (!IsStageScene(e.scene)) {
            error = fmt::format("'{}' is none of Tutorial, St01, St02, St03, St04", e.scene);
            return false;
        }
        plan.push_back(std::move(e));
    }
    return true;
}

void AutoMenuPlayer::SetPlan(std::vector<PlanEntry> plan) {
    mPlan = std::move(plan);
    mEntry = 0;
    mLapsBegun = 0;
    mLapsInAll = 0;
    mSelect.clear();
    if (!mPlan.empty()) mSelect.append("Select").append(mPlan.front().scene);
}

// The interface space has its origin in the middle, input pixels theirs at the bottom left, hence
// the shift by half the target before scaling. With a target of 1000 by 500 on a screen of 2000 by
// 1000, (0, 0) becomes (1000, 500). A screen size of zero scales by 1.
glm::vec2 AutoMenuPlayer::SpaceToPixels(glm::vec2 space) {
    const engine::UICamera* cam = engine::UICamera::current();
    const glm::vec2 native = cam ? cam->nativeResolution : engine::UICamera::kDefaultNative;
    const glm::vec2 target = engine::UICamera::TargetFor(native);
    const glm::vec2 screen{static_cast<float>(engine::Input::screenWidth()),
                           static_cast<float>(engine::Input::screenHeight())};
    const glm::vec2 ratio{screen.x > 0.0f ? screen.x / target.x : 1.0f,
                          screen.y > 0.0f ? screen.y / target.y : 1.0f};
    return (space + target * 0.5f) * ratio;
}

engine::UIButton* AutoMenuPlayer::ShownWith(std::string_view message) {
    for (engine::UIButton* b : engine::UIButton::allEnabled())
        if (b->pressMessage == message && b->Navigable() && engine::UIFocusScope::Admits(*b))
            return b;
    return nullptr;
}

// The rank to beat shrinks with each find, so later buttons are compared only with messages
// preferred to the best so far, and of two equal ones the first stays. The spent button is passed
// over, which lets a less preferred one win.
engine::UIButton* AutoMenuPlayer::Shown(const char* const wanted[], int count) const {
    engine::UIButton* best = nullptr;
    int bestRank = count;
    const engine::UIButton* spent = mSpent.Get();
    for (engine::UIButton* b : engine::UIButton::allEnabled()) {
        if (b == spent) continue;
        for (int i = 0; i < bestRank; ++i) {
            if (b->pressMessage != wanted[i]) continue;
            if (b->Navigable() && engine::UIFocusScope::Admits(*b)) {
                best = b;
                bestRank = i;
            }
            break;
        }
    }
    return best;
}

// The pointers lead into clearChoice, gameOverChoice and mSelect, so the list holds only until one
// of these strings changes, as Tapped() does to mSelect.
int AutoMenuPlayer::Wanted(const char* out[], int capacity) const {
    int n = 0;
    auto add = [&](const char* m) {
        // What does not fit is dropped silently. The longest list has 9 tutorial steps, 1 results
        // choice, 3 retire taps and 4 title taps: 17 of 24.
        if (n < capacity) out[n++] = m;
    };
    if (mPlan.empty()) {
        add(clearChoice.c_str());
        add(gameOverChoice.c_str());
        return n;
    }
    if (isPlanDone()) return 0;
    const PlanEntry& e = mPlan[mEntry];
    // Laps count when they begin, so during the last one none are left: with 2 laps, the first
    // ends in NextRound and the second in ReturnStageSelect.
    const bool lapsLeft = mLapsBegun < e.laps;
    for (const char* step : kTutorialSteps)
        add(step);
    // A lap's results: a game over's panel is the one with "retry".
    if (ShownWith("RetryStage")) {
        add(gameOverChoice == "RetryStage" && lapsLeft ? "RetryStage" : "ReturnStageSelect");
        return n;
    }
    add(lapsLeft ? "NextRound" : "ReturnStageSelect");
    // Only the entry's last lap is retired from. The three taps are listed last step first, so the
    // pause button is chosen only while neither later button is shown.
    if (e.retire && mLapsBegun == e.laps && mLapFor >= retireAfter) {
        add("GotoTitle");
        add("OpenRetireWindow");
        add("ShowPauseMenu");
    }
    // The title: the tutorial window, or the help pages on the way to stage select.
    if (e.scene == kTutorialScene) {
        add("CloseTutorial");
        add("OpenTutorial");
    } else {
        add("CloseHelpWindow");
        add("nextHelpPage");
        add("TouchGameStart");
        add(mSelect.c_str());
    }
    return n;
}

void AutoMenuPlayer::Tapped(const std::string& message) {
    engine::Log::Info("bot: taps {}", message);
    if (mPlan.empty() || isPlanDone()) return;
    if (message == mSelect || message == "CloseTutorial" || message == "NextRound" ||
        message == "RetryStage") {
        ++mLapsBegun;
        // The last lap of all: this entry ends with it and no other follows.
        if (lapLimit > 0 && ++mLapsInAll >= lapLimit) {
            // Cutting the entry to the laps begun makes Wanted() head for stage select. With a
            // limit of 5, "St01x3,St02x3" stops at the second lap of St02.
            mPlan[mEntry].laps = mLapsBegun;
            mPlan.resize(mEntry + 1);
        }
        return;
    }
    if (message != "ReturnStageSelect" && message != "GotoTitle") return;
    ++mEntry;
    mLapsBegun = 0;
    // Laps still to play in all: the stages again from the first (the tutorial only once).
    const size_t firstStage = mPlan.front().scene == kTutorialScene ? 1 : 0;
    // With "St01x3" and a limit of 5, a game over left in lap 2 starts St01 afresh. The size check
    // keeps a plan of the tutorial alone from looping.
    if (isPlanDone() && lapLimit > 0 && mLapsInAll < lapLimit && firstStage < mPlan.size())
        mEntry = firstStage;
    if (isPlanDone()) {
        engine::Log::Info("bot: the plan's last stage is played");
        mSelect.clear();
        return;
    }
    mSelect.assign("Select").append(mPlan[mEntry].scene);
}

void AutoMenuPlayer::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    mLapFor += dt;
    // The reference stays set after its button is destroyed, so set but empty means the old scene
    // is gone.
    if (mLeavingBy.isSet()) {
        if (mLeavingBy.Get()) {
            mLeavingFor += dt;
            if (mLeavingFor < kLeaveWithin || mPlan.empty() || mGaveUp) return;
            engine::Log::Error("bot: the tap on {} did not lead on", mLeavingBy->pressMessage);
            mGaveUp = true;
            engine::Platform::Quit();
            return;
        }
        // Its scene has gone: a new screen, a new lap.
        mLeavingBy.Reset();
        mLapFor = 0.0f;
    }
    if (!mPlan.empty() && !mGaveUp && !mEnded) {
        mIdleFor += dt;
        if (isPlanDone()) {
            // Back at stage select, once its fade-in is over.
            if (quitWhenDone && ShownWith("SelectSt01")) mDoneFor += dt;
            if (mDoneFor >= wait) {
                engine::Log::Info("bot: the plan is played");
                mEnded = true;
                engine::Platform::Quit();
            }
        } else if (mIdleFor > giveUpAfter) {
            engine::Log::Error("bot: nothing to tap for {} s, giving up", giveUpAfter);
            mGaveUp = true;
            engine::Platform::Quit();
        }
    }
    // A button tapped once is tapped again only when it has gone and come back.
    if (const engine::UIButton* spent = mSpent.Get();
        spent && !(spent->Navigable() && engine::UIFocusScope::Admits(*spent)))
        mSpent.Reset();
    const char* wanted[kMaxWanted];
    const int count = Wanted(wanted, kMaxWanted);
    engine::UIButton* b = Shown(wanted, count);
    if (b != mSeen.Get()) {
        mSeen = engine::Ref<engine::UIButton>(b);
        mSeenFor = 0.0f;
    }
    // The wait starts once the last tap has been delivered: a turned page is read again.
    if (!b || engine::InputInjector::busy()) return;
    mSeenFor += dt;
    if (mSeenFor < wait) return;
    glm::vec2 centre{0.0f}, size{0.0f};
    if (!b->Rect(centre, size)) return;
    const glm::vec2 px = SpaceToPixels(centre);
    // Equal end points make the swipe a tap. If it is not accepted, the time seen is kept and the
    // next frame tries again.
    if (!engine::InputInjector::Swipe(px, px)) return;
    mSeenFor = 0.0f;
    mIdleFor = 0.0f;
    if (!TurnsAPage(b->pressMessage)) mSpent = engine::Ref<engine::UIButton>(b);
    if (LeavesTheScene(b->pressMessage)) {
        mLeavingBy = engine::Ref<engine::UIButton>(b);
        mLeavingFor = 0.0f;
    }
    // Comes last because it may rewrite mSelect, which the wanted list points into.
    Tapped(b->pressMessage);
}

}  // namespace edo
