#pragma once
// How well a stage's dangers stand apart from its street, in the colours the tool writes and
// under the stage scene's own light (as the lit shaders apply it, fog aside): the contrast
// ratio (ColourContrast) of each kind of warning face against the street top around it, the
// lowest over the stage's blocks. `edo-course ... --contrast <scenes>` prints it.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "tools/course/BlockPrefab.h"

namespace edo::course {

class CourseContrast {
public:
    // A stage scene's light: the RenderSettings' ambientLight, lightDirection, lightColor.
    struct Light {
        glm::vec3 ambient{1.0f};
        glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
        glm::vec3 colour{0.0f};
        // False when the scene holds no RenderSettings with those three.
        static bool FromScene(std::string_view sceneJson, Light& out);
    };

    // Lowest ratios over a stage's blocks; 0 where no block has that kind of face.
    struct Report {
        std::string stage;
        int blocks = 0;
        float danger = 0.0f;           // danger faces facing the ninja against the street
        float trim = 0.0f;             // their light top edge against the danger face
        float lip = 0.0f;              // pit and water lips against the street
        float raised = 0.0f;           // raised floors against the street
        float lowWall = 0.0f;          // low walls facing the ninja against the street
        float lowWallToDanger = 0.0f;  // low walls against the danger faces
        float laneMark = 0.0f;         // lane marks against the street (meant to be faint)
    };

    // The colour a face shows under the light; unlit pieces show their own colour.
    static glm::vec3 Seen(const glm::vec3& colour, const glm::vec3& normal, const Light& light,
                          bool unlit = false);
    // The blocks of one stage.
    static Report Measure(const std::string& stage, const std::vector<const BlockPrefab*>& blocks,
                          const Light& light);
};

}  // namespace edo::course
