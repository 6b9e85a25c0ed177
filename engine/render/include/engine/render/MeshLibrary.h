#pragma once
// Meshes by name. The built-in shapes are made in code on first use: "box" (1 unit cube),
// "plane" (10 x 10, facing up), "quad" (1 x 1, facing -z), "ramp" (a wedge rising toward +z),
// "stairs" (four steps rising toward +z), "cylinder" (radius 0.5, height 2), "roof" (a hipped
// roof whose eaves overhang a 1 x 1 footprint) and "screen" (the whole screen, in clip space).
// Content can add more under names of its own.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshLibrary {
public:
    // Null for an unknown name, which is logged once.
    static const Mesh* Find(std::string_view name);
    // False (and nothing changes) when the name is taken: a drawn mesh must stay as it was.
    static bool Add(const std::string& name, Mesh mesh);
    static const std::vector<std::string>& builtInNames();
    // A built-in shape's simpler version, for where it is drawn small (see DrawList::kFarSize):
    // the same box and the same outline across x and z to within a small share of its width,
    // with fewer triangles. Null for a shape that has none.
    static const Mesh* FarVersion(std::string_view name);
};

}  // namespace engine
