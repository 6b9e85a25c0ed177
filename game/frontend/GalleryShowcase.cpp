#include "game/frontend/GalleryShowcase.h"

#include "engine/core/Time.h"
#include "game/core/Fade.h"

namespace edo {

void GalleryShowcase::Start() {
    // Arriving through the scene switch, the screen is still covered.
    if (Fade* fade = Fade::Instance()) fade->FadeIn();
    for (size_t i = 0; i < counters.size() && i < values.size(); ++i)
        if (NumberCounter* c = counters[i].Get()) c->SetNum(values[i]);
}

void GalleryShowcase::Update() {
    NumberCounter* c = ticking.Get();
    if (!c) return;
    mElapsed += engine::Time::deltaTime();
    int value = tickStart + static_cast<int>(mElapsed * 10.0f);
    if (value == mShown) return;  // a counter changes only when its number does
    mShown = value;
    c->SetNum(value);
}

}  // namespace edo
