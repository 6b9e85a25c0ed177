#pragma once
// A view into the world: where it looks from (its object's transform: +z forward, +y up, +x to
// the screen's right), its lens, which part of the screen it fills, what it clears first, and
// which layers it draws. Cameras draw in order of depth, lowest first.
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Camera : public Component {
public:
    // Numbered as scenes made for the usual engines number them; a sky clears as a colour.
    enum ClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int clearFlags = SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height; 0..1 from the bottom left
    int cullingMask = -1;                    // bit n draws layer n
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in world units
    // Leaves out what lies wholly behind the occluding prop sets' faces near the eye
    // (OcclusionBuffer); perspective views only.
    bool occlusionCulling = false;
    // How far from the eye a face may lie and still occlude: farther ones cover little.
    float occluderRange = 160.0f;

    static void Reflect(TypeBuilder<Camera>& b);

    void OnEnable() override;
    void OnDisable() override;

    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u);
    }
    // World to camera space (x right, y up, z forward), ignoring the object's scale.
    glm::mat4 ViewMatrix() const;
    // Camera space to GL clip space, for a viewport of that width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // x, y in 0..1 across the camera's own viewport (from its bottom left); z the distance in
    // front of the camera, negative behind it.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;

    // The point the view is about (the character it follows): opaque scenery nearer than it
    // that stands across the line from the eye to it is drawn thinned (every other pixel left
    // out) within focusRadius of that line, so that it never hides the point behind a wall.
    // Whoever places the camera sets it each frame; a camera has none until then.
    void SetFocus(const glm::vec3& point) {
        mFocus = point;
        mHasFocus = true;
    }
    void ClearFocus() { mHasFocus = false; }
    bool hasFocus() const { return mHasFocus; }
    const glm::vec3& focus() const { return mFocus; }
    // World units around the line of sight to the focus where scenery is thinned, and how far
    // before the focus the thinning stops (so that the floor under it is left whole).
    float focusRadius = 0.8f;
    float focusMargin = 0.5f;
    // Layers whose draws may be thinned so (bit n for layer n): the scenery's, not the
    // characters' around the focus.
    int thinnedLayers = -1;

    // Enabled cameras on active objects, in no particular order.
    static const std::vector<Camera*>& allEnabled();
    // The first enabled camera tagged "MainCamera", else null.
    static Camera* main();
    // Order of enabling, to keep cameras of equal depth in a stable order.
    uint64_t enableSequence() const { return mEnableSequence; }

private:
    size_t mSlot = static_cast<size_t>(-1);
    uint64_t mEnableSequence = 0;
    glm::vec3 mFocus{0.0f};
    bool mHasFocus = false;
};

}  // namespace engine
