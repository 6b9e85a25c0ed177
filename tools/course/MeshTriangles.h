#pragma once
// Triangles of the engine's built-in meshes, by name, so the compiler can keep each block's
// batch within its budget without linking the renderer. The tests hold this table to the
// engine's mesh library.
#include <string_view>

namespace edo::course {

inline int MeshTriangles(std::string_view mesh) {
    if (mesh == "box") return 12;
    if (mesh == "plane" || mesh == "quad") return 2;
    if (mesh == "ramp") return 8;
    if (mesh == "stairs") return 36;
    if (mesh == "cylinder") return 96;
    if (mesh == "roof") return 24;
    return 0;
}

}  // namespace edo::course
