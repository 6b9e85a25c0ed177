#pragma once
// How much the device spends on a frame's 3D view: the level in force (low, medium, high) and
// what it sets, the fraction of the window's size the 3D cameras draw at (then scaled up to the
// window; the interface always draws at full size), a factor on the follow camera's far
// distance, and the farthest blob shadow drawn. The game chooses the level (settings file,
// command line) and may step it down while frames run long; the device and the cameras read it.
#include <optional>
#include <string_view>

namespace engine {

class RenderQuality {
public:
    enum class Level { Low = 0, Medium = 1, High = 2 };
    static constexpr Level kDefaultLevel = Level::High;

    struct Values {
        float renderScale;     // of the window's width and height, 0..1
        float farFactor;       // on the follow camera's own far distance
        float shadowDistance;  // blob shadows farther than this are not drawn; 0: none at all
    };
    // No limit on the shadow distance beyond the one the scene sets.
    static constexpr float kUnlimitedShadows = 1e30f;

    static Values ValuesOf(Level level);
    static const char* Name(Level level);  // "low", "medium", "high"
    // The level named exactly by `name`, else none.
    static std::optional<Level> Parse(std::string_view name);
    // One level less, or the same at low.
    static Level Lower(Level level);

    static Level level();
    static void SetLevel(Level level);
    static const Values& values();  // of the level in force

    // The size of the 3D view for a window of that size at that scale: each side at least one
    // pixel, never more than the window's.
    static int ScaledSize(int windowSize, float scale);
};

}  // namespace engine
