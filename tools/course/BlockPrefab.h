#pragma once
// A compiled block: its volumes, drawn pieces and marker points, and the prefab JSON the
// engine loads (root named after the block at the origin; children "Scenery" with a static
// batch, "Water" with the scrolling surfaces, "Volumes", and the marker groups "MoveItem" and
// "RecoverItem" when the map has such markers).
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "tools/course/BlockMap.h"
#include "tools/course/ScenePiece.h"
#include "tools/course/Theme.h"
#include "tools/course/Volume.h"

namespace edo::course {

struct BlockPrefab {
    std::string name;
    std::vector<Volume> volumes;
    std::vector<ScenePiece> pieces;
    std::vector<glm::vec3> moveItems;
    std::vector<glm::vec3> recoverItems;

    static BlockPrefab Make(const BlockMap& map, const Theme& theme);
    // Marker points of one kind, row by row: cell centre, 1 above the cell's floor.
    static std::vector<glm::vec3> Markers(const BlockMap& map, Overlay kind);

    std::string ToJson() const;
    // Objects in the prefab, the root and groups included.
    int ObjectCount() const;
    // Triangles the static batch merges.
    int BatchTriangles() const;
};

}  // namespace edo::course
