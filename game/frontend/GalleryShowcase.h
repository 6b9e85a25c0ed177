#pragma once
// Drives the showcase scene (debug builds): fills its counters and counts one of them up, so the
// interface's look can be judged with live numbers in one screenshot.
#include <vector>

#include "engine/core/Registry.h"
#include "game/interface/NumberCounter.h"

namespace edo {

class GalleryShowcase : public engine::Component {
public:
    std::vector<engine::Ref<NumberCounter>> counters;
    std::vector<int> values;
    engine::Ref<NumberCounter> ticking;  // counts up from its value, ten a second
    int tickStart = 0;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<GalleryShowcase>& b) {
        b.Field("counters", &GalleryShowcase::counters)
            .Field("values", &GalleryShowcase::values)
            .Field("ticking", &GalleryShowcase::ticking)
            .Field("tickStart", &GalleryShowcase::tickStart);
    }

private:
    float mElapsed = 0.0f;
    int mShown = -1;
};

}  // namespace edo
