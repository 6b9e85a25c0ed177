#include "tools/course/VolumeBuilder.h"

#include <algorithm>

#include "tools/course/CellRect.h"
#include "tools/course/CellRules.h"

namespace edo::course {
namespace {

constexpr float kStreetBottom = -0.5f;
constexpr float kFaceDepth = 0.2f;
constexpr float kHelperInset = 0.5f;  // keeps a helper volume off the next lane's centre

// The floor-top heights as keys (0 means "no volume here").
int HeightKey(float top) {
    return static_cast<int>(top * 2.0f) + 1;
}
float KeyHeight(int key) {
    return static_cast<float>(key - 1) * 0.5f;
}

class Builder {
public:
    explicit Builder(const BlockMap& m) : map(m) {}

    void Add(const char* object, const char* tag, int layer, const CellRect& c, float y0, float y1,
             float inset = 0.0f, float z0 = -1.0f, float z1 = -1.0f) {
        Volume v;
        v.object = object;
        v.tag = tag;
        v.layer = layer;
        v.lo = {c.x0() + inset, y0, z0 >= 0.0f ? z0 : c.z0()};
        v.hi = {c.x1() - inset, y1, z1 >= 0.0f ? z1 : c.z1()};
        v.row = c.row0;
        v.lane = c.lane0;
        out.push_back(v);
    }

    // One box per rectangle of the cells `has` picks, from y0 to y1.
    template <typename Pred>
    void Cells(const char* object, const char* tag, int layer, float y0, float y1, Pred has,
               bool singleRows = false) {
        for (const CellRect& c :
             MergeCells([&](int r, int k) { return has(r, k) ? 1 : 0; }, singleRows))
            Add(object, tag, layer, c, y0, y1);
    }

    // A helper volume over the cells `has` picks, standing on each cell's floor.
    template <typename Pred>
    void Helper(const char* tag, Pred has, float below = 0.5f, float above = 2.5f,
                float inset = kHelperInset) {
        auto key = [&](int r, int k) {
            return has(r, k) ? HeightKey(CellRules::FloorTop(map.At(r, k))) : 0;
        };
        for (const CellRect& c : MergeCells(key)) {
            const float top = KeyHeight(c.key);
            Add(tag, tag, layers::kIgnoreRaycast, c, top - below, top + above, inset);
        }
    }

    const BlockMap& map;
    std::vector<Volume> out;
};

}  // namespace

std::vector<Volume> VolumeBuilder::Build(const BlockMap& m) {
    Builder b(m);
    auto is = [&](Terrain t) { return [&m, t](int r, int k) { return m.At(r, k) == t; }; };
    const CellGrid wet = CellRules::WetCells(m);
    auto isWet = [&](int r, int k) { return wet[static_cast<size_t>(r)][static_cast<size_t>(k)]; };

    // Floors (layer Ground).
    b.Cells("Street", "Untagged", layers::kGround, kStreetBottom, 0.0f, [&](int r, int k) {
        return m.At(r, k) == Terrain::Street || m.At(r, k) == Terrain::Landing;
    });
    b.Cells("Map_one", "Map_one", layers::kGround, kStreetBottom, 3.0f, is(Terrain::LevelOne));
    b.Cells("Map_two", "Map_two", layers::kGround, kStreetBottom, 6.0f, is(Terrain::LevelTwo));
    b.Cells("Bridge", "Bridge", layers::kGround, kStreetBottom, 1.0f, is(Terrain::Bridge));
    b.Cells("BridgeArea", "BridgeArea", layers::kBridgeArea, -1.0f, 2.0f, is(Terrain::Bridge));

    // Water, canal beds and pits: below street level, so the enemies' row test at y = -1 meets
    // them, and low enough (beds) that a ninja on the water surface never touches one.
    b.Cells("WaterDead", "WaterDead", layers::kDeepWater, -3.0f, 0.2f, is(Terrain::Water));
    b.Cells("CanalBed", "Untagged", layers::kWall, -1.5f, -0.8f, isWet);
    b.Cells("FallDead", "FallDead", layers::kWall, -3.0f, 0.2f, is(Terrain::Pit));

    // Walls stand 1 unit thick in the middle of their row.
    for (const CellRect& c : MergeCells(
             [&](int r, int k) {
                 const Terrain t = m.At(r, k);
                 return t == Terrain::HighWall ? 1 : t == Terrain::LowWall ? 2 : 0;
             },
             true)) {
        const float z = c.z0();
        b.Add("Wall", "Wall", layers::kWall, c, 0.0f, c.key == 1 ? 4.5f : 1.2f, 0.0f, z + 0.5f,
              z + 1.5f);
    }
    // Faces where a lane rises along z: thin walls in front of the higher cell, as high as the
    // rise, for the ninja's wall probes (a rise it can jump, one it cannot).
    for (const CellRect& c : MergeCells(
             [&](int r, int k) {
                 if (r == 0) return 0;
                 const Terrain hi = m.At(r, k), lo = m.At(r - 1, k);
                 if (CellRules::Level(hi) < 1) return 0;
                 const float top = CellRules::FloorTop(hi);
                 const float base = CellRules::FloorTop(lo);
                 if (CellRules::IsFloor(lo) && base >= top) return 0;
                 return HeightKey(base) * 64 + HeightKey(top);
             },
             true)) {
        const float base = KeyHeight(c.key / 64), top = KeyHeight(c.key % 64);
        b.Add("Wall", "Wall", layers::kWall, c, base, top, 0.0f, c.z0() - kFaceDepth, c.z0());
    }

    // Overlay volumes.
    auto overlay = [&](Overlay o) {
        return [&m, o](int r, int k) { return m.OverlayAt(r, k) == o; };
    };
    b.Helper("Hurosiki", overlay(Overlay::Glider));
    b.Helper("Hook", overlay(Overlay::Hook));
    b.Helper("Gate", overlay(Overlay::Gate), -1.8f, 3.6f);
    b.Helper("LimitWaterStart", overlay(Overlay::LimitWaterStart));
    // Full width: the side probes of a ninja on the water beside it must meet it.
    b.Helper("WaterEscapeArea", is(Terrain::Landing), 1.0f, 2.5f, 0.0f);

    // Derived helper volumes.
    auto side = [&](Side s, bool SideRule::*f) {
        return [&m, s, f](int r, int k) { return CellRules::SideRuleAt(m, r, k, s).*f; };
    };
    b.Helper("Right_Jump", side(Side::Right, &SideRule::jump));
    b.Helper("Left_Jump", side(Side::Left, &SideRule::jump));
    b.Helper("Right_Wall", side(Side::Right, &SideRule::wall));
    b.Helper("Left_Wall", side(Side::Left, &SideRule::wall));
    b.Helper("Right_Fall_Jump", side(Side::Right, &SideRule::fallJump));
    b.Helper("Left_Fall_Jump", side(Side::Left, &SideRule::fallJump));
    b.Helper("Limit_Right_Fall_Jump", side(Side::Right, &SideRule::limitFallJump));
    b.Helper("Limit_Left_Fall_Jump", side(Side::Left, &SideRule::limitFallJump));
    b.Helper("Map_two_Jump", [&](int r, int k) { return CellRules::MapTwoJumpAt(m, r, k); });
    b.Helper("Fall_Jump", [&](int r, int k) { return CellRules::FallJumpAt(m, r, k); });
    b.Helper("Next_Map_One", [&](int r, int k) { return CellRules::NextMapAt(m, r, k, 1); });
    b.Helper("Next_Map_Two", [&](int r, int k) { return CellRules::NextMapAt(m, r, k, 2); });
    b.Helper("WaterStart", [&](int r, int k) { return CellRules::WaterStartAt(m, r, k); });
    b.Helper(
        "WaterEnd", [&](int r, int k) { return CellRules::WaterEndAt(m, r, k); }, 1.0f, 2.0f);
    return std::move(b.out);
}

std::vector<std::pair<size_t, size_t>> VolumeBuilder::SolidOverlaps(const std::vector<Volume>& v) {
    constexpr float kHair = 1e-3f;
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].IsSolid()) continue;
        for (size_t j = i + 1; j < v.size(); ++j) {
            if (!v[j].IsSolid()) continue;
            bool overlap = true;
            for (int a = 0; a < 3 && overlap; ++a)
                overlap =
                    std::min(v[i].hi[a], v[j].hi[a]) - std::max(v[i].lo[a], v[j].lo[a]) > kHair;
            if (overlap) out.emplace_back(i, j);
        }
    }
    return out;
}

}  // namespace edo::course
