#pragma once
// Turns a block's plain boxes into the faces that can be seen, each a quad with its light
// baked into its colour (see BakedLight): faces no camera on the street can see are left out
// (the bottoms of things on the ground, the far sides of the town beyond the street), and the
// sides of walls standing on the street, or under eaves, get darker bands.
#include <glm/glm.hpp>

#include <vector>

#include "tools/course/ScenePiece.h"
#include "tools/course/Theme.h"

namespace edo::course {

// One quad face: the engine's "quad" mesh (1 x 1, facing -z) scaled by `size` and turned by
// `rotation` (Euler degrees) to face `normal`, centred on `centre`.
struct BakedFace {
    glm::vec3 centre{0.0f};
    glm::vec2 size{1.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec3 colour{1.0f};  // the piece's colour with the light baked in
    PieceRole role = PieceRole::Scenery;
    bool band = false;  // a darker band at a wall's foot or under its eaves
};

class FaceBaker {
public:
    // Cameras stay over the street: a side face beyond this |x|, turned away from the street,
    // is never seen.
    static constexpr float kSeenX = 12.6f;
    // A bottom face lower than this is never seen from above.
    static constexpr float kUnseenBottom = 1.0f;

    // Whether a piece is drawn as baked faces (an unrotated, untextured, opaque Diffuse box).
    static bool IsBaked(const ScenePiece& p);
    // The faces of every baked piece, in piece order.
    static std::vector<BakedFace> Bake(const std::vector<ScenePiece>& pieces, const Theme& theme);
};

}  // namespace edo::course
