/*
 * Maps layer numbers to names through one shared table and turns sets of names into bit masks. The
 * table starts out blank; Reset puts in the built-in names, and a LayerNames component lays its
 * own list over them when it awakes.
 */
#include "engine/core/Layers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> n;
    return n;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : none;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    // Layer n gives bit n: "Default" and "UI" after a Reset are layers 0 and 5, so the mask is 1 |
    // 32 = 33. Unknown names add no bit.
    uint32_t mask = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("there is no layer {} (layers are 0..31)", layer);
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::Reset() {
    auto& n = Names();
    for (auto& s : n)
        s.clear();
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

void LayerNames::Awake() {
    if (names.size() > static_cast<size_t>(Layers::kCount))
        Log::Error("LayerNames on {}: {} names for 32 layers; the rest are ignored",
                   gameObject()->name(), names.size());
    // An empty entry leaves the layer's present name alone, so a list can name a few layers
    // without wiping the others.
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(Layers::kCount); ++i)
        if (!names[i].empty()) Layers::SetName(static_cast<int>(i), names[i]);
}

}  // namespace engine
