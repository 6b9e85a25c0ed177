/*
 * Builds a leaderboard or achievements screen from a prefab and runs it until it closes. Both open
 * calls go through Instantiate, which replaces a screen already open, fits and localizes the new
 * one and disables the scene's buttons; they then fill the template's sprites and texts. Paging
 * moves an index and fills the same row objects again. gOpen refers to the current screen, and the
 * list of held buttons passes from one screen to the next until OnDestroy enables them again.
 */
#include "game/services/ServiceScreen.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/UICamera.h"

namespace edo {
namespace {

// In front of every interface sprite of the scenes (nearer is drawn later).
constexpr float kScreenDepth = -100.0f;
// The veil reaches past the screen's edges, so no seam shows on any aspect.
constexpr float kVeilMargin = 16.0f;

engine::Ref<ServiceScreen> gOpen;

// Replaces `from` only where it ends the name: "title_jp" becomes "title_en", while a name without
// that ending is left alone. The size test comes first because the subtraction would wrap on a
// shorter name.
void Swap(std::string& name, std::string_view from, std::string_view to) {
    if (name.size() >= from.size() &&
        name.compare(name.size() - from.size(), from.size(), from) == 0)
        name.replace(name.size() - from.size(), from.size(), to);
}

}  // namespace

// A screen already being destroyed counts as none, so callers don't get one that is on its way
// out.
ServiceScreen* ServiceScreen::current() {
    ServiceScreen* s = gOpen.Get();
    return s && !s->isBeingDestroyed() ? s : nullptr;
}

ServiceScreen* ServiceScreen::Instantiate(const char* prefab) {
    // A screen opened over another takes over the buttons the first one holds off, so they
    // stay off until the last screen goes.
    std::vector<engine::Ref<engine::UIButton>> held;
    if (ServiceScreen* open = current()) {
        // Emptying the old screen's list before closing it leaves its OnDestroy nothing to enable.
        held.swap(open->mHeld);
        open->Close();
    }
    if (!engine::World::exists()) return nullptr;
    engine::PrefabRef ref = engine::PrefabCache::Get(prefab);
    if (!ref) return nullptr;
    engine::GameObject* go = engine::World::Get().Instantiate(ref, {0.0f, 0.0f, kScreenDepth},
                                                              glm::identity<glm::quat>());
    ServiceScreen* screen = go ? go->GetComponent<ServiceScreen>() : nullptr;
    if (!screen) {
        engine::Log::Error("the template {} has no ServiceScreen", prefab);
        if (go) engine::World::Get().Destroy(go);
        return nullptr;
    }
    gOpen = engine::Ref<ServiceScreen>(screen);
    // Assigned before HoldOtherButtons runs, since that call appends to this list and a later
    // assignment would discard what it added.
    screen->mHeld = std::move(held);
    // Localize and the fill methods read this flag, so it is set ahead of them.
    screen->mJapanese = engine::Platform::systemLanguage() == engine::Platform::Language::Japanese;
    screen->Fit();
    screen->Localize();
    screen->HoldOtherButtons();
    return screen;
}

ServiceScreen* ServiceScreen::OpenLeaderboard(const std::vector<BoardPage>& pages) {
    ServiceScreen* s = Instantiate(kLeaderboardPrefab);
    if (!s) return nullptr;
    s->mPages = pages;
    // ShowPage indexes mPages without a check, so an empty list gets one page with no rows, shown
    // as "1 / 1" with the empty notice.
    if (s->mPages.empty()) s->mPages.resize(1);
    s->mPage = 0;
    s->ShowPage();
    return s;
}

ServiceScreen* ServiceScreen::OpenAchievements(const std::vector<AchievementRow>& rows) {
    ServiceScreen* s = Instantiate(kAchievementsPrefab);
    if (!s) return nullptr;
    s->ShowAchievements(rows);
    return s;
}

// Scales the layout by the smaller of the two axis ratios, so it fits whole on the tighter axis.
// The veil is a part of the scaled screen, so its size is divided by the same factor: with native
// 960x640 and target 1920x960, k is min(2, 1.5) = 1.5 and the veil becomes 1280x640 plus the
// margin, 1296x656.
void ServiceScreen::Fit() {
    // A scene without an interface camera still shows the screen at the design resolution.
    engine::UICamera* cam = engine::UICamera::current();
    if (!cam) cam = gameObject()->AddComponent<engine::UICamera>();
    const glm::vec2 native = cam->nativeResolution, target = cam->targetResolution();
    const float k = std::min(target.x / native.x, target.y / native.y);
    transform().SetLocalScale({k, k, 1.0f});
    if (engine::Sprite* v = veil.Get()) v->slicedSize = target / k + glm::vec2(kVeilMargin);
}

void ServiceScreen::Localize() {
    if (mJapanese) return;
    for (auto& ref : localized)
        if (engine::Sprite* s = ref.Get()) Swap(s->spriteName, "_jp", "_en");
}

void ServiceScreen::HoldOtherButtons() {
    std::vector<engine::UIButton*> buttons;
    engine::World::Get().FindObjectsOfType(buttons);
    for (engine::UIButton* b : buttons) {
        // A button that was already disabled is not recorded, so closing the screen doesn't enable
        // it. This also keeps buttons taken over from an earlier screen from being listed twice.
        if (!b->enabled()) continue;
        // This screen's own buttons, and those of one closing under it, stay as they are.
        bool onScreen = false;
        // Walks from the button up through its parents, as the ServiceScreen component may sit on
        // any ancestor.
        for (const engine::Transform* t = &b->transform(); t && !onScreen; t = t->parent())
            onScreen = t->gameObject()->GetComponent<ServiceScreen>() != nullptr;
        if (onScreen) continue;
        b->SetEnabled(false);
        mHeld.emplace_back(b);
    }
}

// The held buttons may have gone with their scene, so each reference is resolved again before use.
void ServiceScreen::OnDestroy() {
    for (auto& ref : mHeld)
        if (engine::UIButton* b = ref.Get(); b && !b->isBeingDestroyed()) b->SetEnabled(true);
    mHeld.clear();
    // A replaced screen may be destroyed after its successor is registered; the comparison keeps
    // it from clearing the new entry.
    if (gOpen.Get() == this) gOpen.Reset();
}

// The flag makes a repeated close, such as a button press and Escape together, ask for destruction
// only once.
void ServiceScreen::Close() {
    if (mClosed) return;
    mClosed = true;
    engine::World::Get().Destroy(gameObject());
}

void ServiceScreen::NextPage() {
    if (mPages.size() < 2) return;
    mPage = (mPage + 1) % static_cast<int>(mPages.size());
    ShowPage();
}

void ServiceScreen::PreviousPage() {
    if (mPages.size() < 2) return;
    const int n = static_cast<int>(mPages.size());
    // Adding n before the modulo keeps the value from going negative: from page 0 of 3, (0 + 3 -
    // 1) % 3 gives 2, the last page.
    mPage = (mPage + n - 1) % n;
    ShowPage();
}

void ServiceScreen::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::GetBackKeyDown()) {
        Close();
        return;
    }
    // The achievements screen has no pages, so the arrow keys do nothing there.
    if (mPages.empty()) return;
    if (Input::GetKeyDown(Key::LeftArrow)) PreviousPage();
    if (Input::GetKeyDown(Key::RightArrow)) NextPage();
}

void ServiceScreen::ShowPage() {
    const char* lang = mJapanese ? "jp" : "en";
    const BoardPage& p = mPages[static_cast<size_t>(mPage)];
    if (engine::Sprite* t = stageTitle.Get())
        t->SetSprite(fmt::format("svc_stage{:02}_{}", mPage + 1, lang));
    if (engine::TextMesh* n = pageNumber.Get())
        n->SetText(fmt::format("{} / {}", mPage + 1, mPages.size()));
    if (engine::Sprite* e = emptyNotice.Get()) e->visible = p.rows.empty();
    // The template's row objects set the limit: with five of them and three records, the last two
    // are switched off, and records beyond the fifth are not shown.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool has = i < p.rows.size();
        if (engine::GameObject* row = rows[i].Get()) row->SetActive(has);
        if (!has) continue;
        const BoardRow& r = p.rows[i];
        if (i < ranks.size())
            if (engine::TextMesh* t = ranks[i].Get())
                t->SetText(FormatRank(static_cast<int>(i) + 1, mJapanese));
        if (i < scores.size())
            if (engine::TextMesh* t = scores[i].Get()) t->SetText(fmt::format("{}", r.score));
        if (i < names.size())
            if (engine::TextMesh* t = names[i].Get()) t->SetText(r.player);
        if (i < dates.size())
            if (engine::TextMesh* t = dates[i].Get()) t->SetText(FormatDate(r.time, mJapanese));
    }
}

void ServiceScreen::ShowAchievements(const std::vector<AchievementRow>& list) {
    const char* lang = mJapanese ? "jp" : "en";
    for (size_t i = 0; i < medals.size() || i < states.size() || i < unlockDates.size(); ++i) {
        // A slot past the end of the list counts as locked, which also guards the list[i] read for
        // the date below.
        const bool unlocked = i < list.size() && list[i].unlocked;
        if (i < medals.size())
            if (engine::Sprite* m = medals[i].Get())
                m->SetSprite(unlocked ? "svc_medal_on" : "svc_medal_off");
        if (i < states.size())
            if (engine::Sprite* s = states[i].Get())
                s->SetSprite(fmt::format("{}_{}", unlocked ? "svc_unlocked" : "svc_locked", lang));
        if (i < unlockDates.size())
            if (engine::TextMesh* d = unlockDates[i].Get())
                d->SetText(unlocked ? FormatDate(list[i].unlockedAt, mJapanese) : std::string());
    }
}

std::string ServiceScreen::FormatDate(int64_t time, bool japanese) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    // A time that can't be converted gives an empty string. Otherwise tm_year counts from 1900 and
    // tm_mon from 0, so 124, 4 and day 3 read "3 May 2024".
    if (!localtime_r(&t, &tm)) return {};
    if (japanese) return fmt::format("{}年{}月{}日", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return fmt::format("{} {} {}", tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900);
}

std::string ServiceScreen::FormatRank(int rank, bool japanese) {
    if (japanese) return fmt::format("{}位", rank);
    // The last two digits are tested first: 12 and 112 take "th" despite ending in 2, while 22
    // takes "nd".
    const int tens = rank % 100, ones = rank % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                         : ones == 1                ? "st"
                         : ones == 2                ? "nd"
                         : ones == 3                ? "rd"
                                                    : "th";
    return fmt::format("{}{}", rank, suffix);
}

}  // namespace edo
