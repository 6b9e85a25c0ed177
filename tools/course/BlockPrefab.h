#pragma once
// A compiled block: its volumes, drawn pieces, their baked faces and marker points, and the
// prefab JSON the engine loads (root named after the block at the origin; children "Scenery"
// with a static batch of the pieces not drawn as faces and, under it, "Faces" with every baked
// face in one set of quads, "Water" with the scrolling surfaces, "Volumes", and the marker
// groups "MoveItem" and "RecoverItem" when the map has such markers).
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "tools/course/BlockMap.h"
#include "tools/course/FaceBaker.h"
#include "tools/course/ScenePiece.h"
#include "tools/course/Theme.h"
#include "tools/course/Volume.h"

namespace edo::course {

struct BlockPrefab {
    std::string name;
    std::vector<Volume> volumes;
    std::vector<ScenePiece> pieces;
    std::vector<BakedFace> faces;  // of the pieces FaceBaker::IsBaked takes
    std::vector<glm::vec3> moveItems;
    std::vector<glm::vec3> recoverItems;

    static BlockPrefab Make(const BlockMap& map, const Theme& theme);
    // Marker points of one kind, row by row: cell centre, 1 above the cell's floor.
    static std::vector<glm::vec3> Markers(const BlockMap& map, Overlay kind);

    std::string ToJson() const;
    // Objects in the prefab, the root and groups included.
    int ObjectCount() const;
    // Triangles drawn from the block's scenery: the static batch's and the faces'.
    int BatchTriangles() const;
};

}  // namespace edo::course
