#pragma once
// Draws every visible sprite and text mesh on an active object through the interface camera,
// after the 3D cameras: sorted by depth (farther first) then order, merged into one draw per run
// of them on the same atlas page, blended as premultiplied alpha and tinted by their colour.
#include <cstdint>
#include <vector>

namespace engine {

class GraphicsDevice;
class Sprite;
class SpriteCollection;

class SpriteRenderer {
public:
    struct Batch {
        const SpriteCollection* page = nullptr;
        uint32_t firstQuad = 0, quadCount = 0;
    };
    struct Stats {
        int sprites = 0;    // sprites drawn (with a sprite found in their collection)
        int texts = 0;      // text meshes drawn (with their font found and something to show)
        int quads = 0;      // 1 per sprite, 9 per sliced panel, 1 per glyph with ink
        int drawCalls = 0;  // batches whose page could be shown
    };

    // The overlay of the device: hand it to GraphicsDevice::SetOverlayCallback as
    // [&device] { SpriteRenderer::Draw(device); }. GL objects are made at the first call on a
    // device and kept with it.
    static void Draw(GraphicsDevice& device);

    // The frame's sorted sprites, vertices and batches, without drawing (Draw calls it; tests
    // and headless tools may call it alone).
    static void Prepare();
    static const std::vector<Batch>& batches();
    // The sprites in drawing order, as the last Prepare found them.
    static const std::vector<const Sprite*>& drawOrder();
    static const Stats& lastStats();
};

}  // namespace engine
