/*
 * Cycles a banner through its slots and opens the product page of the slot on show. Picture and
 * page both follow from bannerNum: Slot clamps it at each use, Start writes the clamped value
 * back, and Update steps it on a timer.
 */
#include "game/frontend/OneClickView.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/frontend/CrossPromotionPages.h"
#include "game/interface/DisplayLanguage.h"

namespace edo {

void OneClickView::Reflect(engine::TypeBuilder<OneClickView>& b) {
    b.Field("clickSprite", &OneClickView::clickSprite)
        .Field("bannerNum", &OneClickView::bannerNum)
        .Message("OpenURL", &OneClickView::OpenURL);
}

int OneClickView::Slot() const {
    return std::clamp(bannerNum, 0, kSlots - 1);
}

std::string OneClickView::SpriteName() const {
    // Two digits even for a picture number the table was given beyond 0..99.
    const int picture = std::clamp(dispNumTbl[static_cast<size_t>(Slot())], 0, 99);
    char name[16];
    std::snprintf(name, sizeof name, "ad%02d%s", picture, LanguageSuffix());
    return name;
}

std::string OneClickView::PageURL() const {
    return CrossPromotionPages::PageURL(
        CrossPromotionPages::kPromotionBaseURL,
        CrossPromotionPages::kProductKeys[static_cast<size_t>(Slot())]);
}

void OneClickView::Show() {
    if (engine::Sprite* s = clickSprite.Get()) s->SetSprite(SpriteName());
}

void OneClickView::Start() {
    if (bannerNum != Slot()) {
        engine::Log::Warning("OneClickView: banner slot {} is outside 0..{}; {} is shown",
                             bannerNum, kSlots - 1, Slot());
        bannerNum = Slot();
    }
    Show();
}

void OneClickView::Update() {
    changeTimer += engine::Time::deltaTime();
    if (changeTimer < kChangeSeconds) return;
    bannerNum += 2;
    // From the last slot, kSlots - 1, the step gives kSlots + 1, which wraps to slot 1. One
    // subtraction is enough because Start has brought bannerNum into range.
    if (bannerNum >= kSlots) bannerNum -= kSlots;
    // Restarts from zero, so time beyond kChangeSeconds is not carried into the next interval.
    changeTimer = 0.0f;
    Show();
}

void OneClickView::OpenURL() {
    engine::Platform::OpenURL(PageURL());
}

}  // namespace edo
