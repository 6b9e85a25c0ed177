#pragma once
// What an object looks like: a material on a renderer component, which the mesh renderers and
// prop sets draw with.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    Material material;
    bool visible = true;
    // A blob shadow: not drawn farther from the camera than the shadow distance.
    bool blobShadow = false;

    static void Reflect(TypeBuilder<Renderer>& b) {
        b.Field("material", &Renderer::material);
        b.Field("visible", &Renderer::visible);
        b.Field("blobShadow", &Renderer::blobShadow);
    }
};

}  // namespace engine
