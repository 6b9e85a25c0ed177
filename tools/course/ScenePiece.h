#pragma once
// One drawn part of a block: a built-in mesh placed, scaled and coloured. Pieces with the same
// material are merged by the block's static batch; a scrolling water surface keeps its own
// object outside the batch.
#include <glm/glm.hpp>

#include <string>

namespace edo::course {

struct ScenePiece {
    std::string name;
    std::string mesh = "box";
    glm::vec3 position{0.0f};  // the mesh's centre
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    glm::vec3 colour{1.0f};
    std::string shader = "Diffuse";
    std::string texture;  // a bare name, for textures/<name>.png
    bool scrolling = false;
};

}  // namespace edo::course
