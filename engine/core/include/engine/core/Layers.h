#pragma once
// Names of the 32 object layers, so content and code can ask for a layer ("Ground") by name.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // The layer's number, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // The mask of the named layers (unknown names add nothing).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetName(int layer, std::string name);
    static void Reset();  // the engine's own names only
};

// Names layers from a scene: `names[i]` names layer i (empty entries leave a layer as it is).
class LayerNames : public Component {
public:
    std::vector<std::string> names;
    void Awake() override;
    static void Reflect(TypeBuilder<LayerNames>& b) { b.Field("names", &LayerNames::names); }
};

}  // namespace engine
