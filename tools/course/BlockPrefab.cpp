#include "tools/course/BlockPrefab.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "tools/course/BakedLight.h"
#include "tools/course/CellRules.h"
#include "tools/course/MeshTriangles.h"
#include "tools/course/SceneryBuilder.h"
#include "tools/course/VolumeBuilder.h"

namespace edo::course {
namespace {

using json = nlohmann::ordered_json;

// Millimetres are plenty, and short numbers keep the files small and quick to load.
double Round(float v) {
    // Widened to double first, so that 0.1f comes out as 0.1 and not as the longer decimal of the
    // float. For example 1.23456 becomes 1235 after scaling and rounding, then 1.235.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // A small negative such as -0.0004 rounds to -0.0, which equals 0.0 in this test and is
    // replaced, so no "-0.0" reaches the file.
    return r == 0.0 ? 0.0 : r;
}
json Vec(const glm::vec3& v) {
    return json::array({Round(v.x), Round(v.y), Round(v.z)});
}

// One scrolling period of the water surface, in seconds.
constexpr float kWaterScrollSeconds = 8.0f;

// Rotation and texture are written only when they differ from none, while position and scale are
// written for each piece. The renderer is the first component, and a scrolling piece gets the
// scroller after it.
json PieceObject(const ScenePiece& p) {
    json o;
    o["name"] = p.name;
    o["position"] = Vec(p.position);
    if (p.rotation != glm::vec3(0.0f)) o["rotation"] = Vec(p.rotation);
    o["scale"] = Vec(p.scale);
    json material;
    material["shader"] = p.shader;
    material["color"] = json::array({Round(p.colour.r), Round(p.colour.g), Round(p.colour.b), 1});
    if (!p.texture.empty()) material["mainTexture"] = p.texture;
    json renderer;
    renderer["type"] = "MeshRenderer";
    renderer["mesh"] = p.mesh;
    renderer["material"] = material;
    o["components"] = json::array({renderer});
    if (p.scrolling) {
        json scroller;
        scroller["type"] = "UVScroller";
        scroller["scrollFrameV"] = kWaterScrollSeconds;
        o["components"].push_back(scroller);
    }
    return o;
}

// The quad rows of the faces: position, scale, rotation, colour.
json FaceSet(const std::vector<BakedFace>& faces) {
    json parts = json::array();
    for (const BakedFace& f : faces)
        parts.push_back(json::array({Round(f.centre.x), Round(f.centre.y), Round(f.centre.z),
                                     Round(f.size.x), Round(f.size.y), 1, Round(f.rotation.x),
                                     Round(f.rotation.y), Round(f.rotation.z), Round(f.colour.r),
                                     Round(f.colour.g), Round(f.colour.b), 1}));
    json set;
    set["type"] = "PropSet";
    set["mesh"] = "quad";
    set["material"] = json{{"shader", "Diffuse"}, {"color", json::array({1, 1, 1, 1})}};
    set["occluder"] = true;  // solid faces: what lies behind them is left out of the view
    set["parts"] = parts;
    json o;
    o["name"] = "Faces";
    o["components"] = json::array({set});
    return o;
}

// The one name serves as the group's object name, its component type and the prefix of its
// children: the first MoveItem point becomes "MoveItem00". The two digits are a minimum width, so
// index 100 gives "MoveItem100".
json MarkerGroup(const char* name, const std::vector<glm::vec3>& points) {
    json g;
    g["name"] = name;
    json component;
    component["type"] = name;
    g["components"] = json::array({component});
    json children = json::array();
    for (size_t i = 0; i < points.size(); ++i) {
        json m;
        m["name"] = fmt::format("{}{:02}", name, i);
        m["position"] = Vec(points[i]);
        children.push_back(m);
    }
    g["children"] = children;
    return g;
}

}  // namespace

// Lanes are 4 wide and rows 2 deep, and the offsets pick the middle of the cell. A marker in row
// 3, lane 2 on level one lands at x = 8 - 10 = -2, y = 3 + 1 = 4, z = 6 + 1 = 7.
std::vector<glm::vec3> BlockPrefab::Markers(const BlockMap& map, Overlay kind) {
    std::vector<glm::vec3> out;
    for (int r = 0; r < BlockMap::kRows; ++r)
        for (int k = 0; k < BlockMap::kLanes; ++k)
            if (map.OverlayAt(r, k) == kind)
                out.emplace_back(4.0f * static_cast<float>(k) - 10.0f,
                                 CellRules::FloorTop(map.At(r, k)) + 1.0f,
                                 2.0f * static_cast<float>(r) + 1.0f);
    return out;
}

BlockPrefab BlockPrefab::Make(const BlockMap& map, const Theme& theme) {
    BlockPrefab p;
    p.name = map.block;
    p.volumes = VolumeBuilder::Build(map);
    p.pieces = SceneryBuilder::Build(map, theme);
    p.faces = FaceBaker::Bake(p.pieces, theme);
    // The set draws its faces in this order: the wide floors last, so that what stands on them
    // hides their covered parts before they are shaded.
    std::stable_partition(p.faces.begin(), p.faces.end(),
                          [](const BakedFace& f) { return f.role != PieceRole::Street; });
    // Roofs and round posts stay whole meshes: they take the light of a face turned up and
    // toward the coming ninja, and of a face turned to it.
    for (ScenePiece& piece : p.pieces) {
        if (FaceBaker::IsBaked(piece) || piece.shader != "Diffuse" || !piece.texture.empty())
            continue;
        const glm::vec3 n = piece.mesh == "roof" ? glm::normalize(glm::vec3(0.0f, 1.0f, -0.6f))
                                                 : glm::vec3(0.0f, 0.0f, -1.0f);
        piece.colour = BakedLight::Apply(piece.colour, BakedLight::Factor(n, theme.light));
    }
    p.moveItems = Markers(map, Overlay::MoveItem);
    p.recoverItems = Markers(map, Overlay::RecoverItem);
    return p;
}

std::string BlockPrefab::ToJson() const {
    json scenery;
    scenery["name"] = "Scenery";
    scenery["components"] = json::array({json{{"type", "StaticBatch"}}});
    json batched = json::array();
    json water = json::array();
    for (const ScenePiece& piece : pieces)
        if (!FaceBaker::IsBaked(piece))
            (piece.scrolling ? water : batched).push_back(PieceObject(piece));
    if (!faces.empty()) batched.push_back(FaceSet(faces));
    scenery["children"] = batched;

    // One object per kind of volume, holding all its boxes.
    json volumeObjects = json::array();
    std::vector<std::string> keys;
    for (const Volume& v : volumes) {
        const std::string key = fmt::format("{}|{}|{}", v.object, v.tag, v.layer);
        size_t i = 0;
        while (i < keys.size() && keys[i] != key)
            ++i;
        if (i == keys.size()) {
            keys.push_back(key);
            json o;
            // Not the bare tag: the game finds some of its own objects by names such as
            // "Hurosiki" (the glider cloth), which a course volume must never answer to.
            o["name"] = v.object + " volume";
            o["tag"] = v.tag;
            o["layer"] = v.layer;
            o["components"] = json::array();
            volumeObjects.push_back(o);
        }
        json box;
        box["type"] = "BoxCollider";
        box["isTrigger"] = true;
        box["center"] = Vec((v.lo + v.hi) * 0.5f);
        box["size"] = Vec(v.hi - v.lo);
        volumeObjects[i]["components"].push_back(box);
    }

    json root;
    root["name"] = name;
    json children = json::array({scenery});
    if (!water.empty()) children.push_back(json{{"name", "Water"}, {"children", water}});
    children.push_back(json{{"name", "Volumes"}, {"children", volumeObjects}});
    if (!moveItems.empty()) children.push_back(MarkerGroup("MoveItem", moveItems));
    if (!recoverItems.empty()) children.push_back(MarkerGroup("RecoverItem", recoverItems));
    root["children"] = children;
    return root.dump();
}

int BlockPrefab::ObjectCount() const {
    std::vector<std::string> kinds;
    bool water = false;
    int drawn = faces.empty() ? 0 : 1;  // the faces' object
    for (const ScenePiece& p : pieces) {
        water = water || p.scrolling;
        if (!FaceBaker::IsBaked(p)) ++drawn;
    }
    for (const Volume& v : volumes) {
        const std::string key = fmt::format("{}|{}|{}", v.object, v.tag, v.layer);
        bool known = false;
        for (const std::string& k : kinds)
            known = known || k == key;
        if (!known) kinds.push_back(key);
    }
    const int groups = 3 + (water ? 1 : 0) + (moveItems.empty() ? 0 : 1) +
                       (recoverItems.empty() ? 0 : 1);  // root, Scenery, Volumes, ...
    return groups + drawn + static_cast<int>(kinds.size() + moveItems.size() + recoverItems.size());
}

int BlockPrefab::BatchTriangles() const {
    int n = static_cast<int>(faces.size()) * MeshTriangles("quad");
    for (const ScenePiece& p : pieces)
        if (!p.scrolling && !FaceBaker::IsBaked(p)) n += MeshTriangles(p.mesh);
    return n;
}

}  // namespace edo::course
