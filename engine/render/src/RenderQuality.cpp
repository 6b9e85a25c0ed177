#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Chosen by measuring the stage frame at each level and by looking at the stages' screenshots
// (docs/quality.md): high is the look the stages were made with.
constexpr RenderQuality::Values kValues[] = {
    {0.5f, 0.14f, 8.0f},
    {1.0f, 0.4f, 15.0f},
    {1.0f, 1.0f, RenderQuality::kUnlimitedShadows},
};
RenderQuality::Level gLevel = RenderQuality::kDefaultLevel;
}  // namespace

RenderQuality::Values RenderQuality::ValuesOf(Level l) {
    return kValues[static_cast<int>(l)];
}

const char* RenderQuality::Name(Level l) {
    switch (l) {
        case Level::Low:
            return "low";
        case Level::Medium:
            return "medium";
        case Level::High:
            return "high";
    }
    return "high";
}

std::optional<RenderQuality::Level> RenderQuality::Parse(std::string_view name) {
    for (Level l : {Level::Low, Level::Medium, Level::High})
        if (name == Name(l)) return l;
    return std::nullopt;
}

RenderQuality::Level RenderQuality::Lower(Level l) {
    return l == Level::High ? Level::Medium : Level::Low;
}

RenderQuality::Level RenderQuality::level() {
    return gLevel;
}

void RenderQuality::SetLevel(Level l) {
    gLevel = l;
}

const RenderQuality::Values& RenderQuality::values() {
    return kValues[static_cast<int>(gLevel)];
}

int RenderQuality::ScaledSize(int windowSize, float scale) {
    if (windowSize <= 0) return 0;
    if (!(scale > 0.0f)) scale = 1.0f;  // NaN too
    const int scaled = static_cast<int>(std::lround(static_cast<float>(windowSize) * scale));
    return std::clamp(scaled, 1, windowSize);
}

}  // namespace engine
