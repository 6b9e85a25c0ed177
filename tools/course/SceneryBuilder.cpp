#include "tools/course/SceneryBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "tools/course/BakedLight.h"
#include "tools/course/CellRect.h"
#include "tools/course/CellRules.h"
#include "tools/course/ColourContrast.h"

namespace edo::course {
namespace {

constexpr float kStreetEdge = 12.0f;  // the lanes end at x = ±12
// The gutter fills the 0.6 between the street's edge and this line; side ground and side canals
// start here, so the three meet without a gap.
constexpr float kGutterEdge = 12.6f;
constexpr float kSideEdge = 24.0f;
// With rows 2 long, a house is at most 10 long before the gaps at its ends.
constexpr int kBuildingRows = 5;  // longer runs of houses become several houses

// One warning look on every stage: faces the ninja dies running into are lacquer red with a
// light edge along their top; pits and deadly water have a vivid vermilion lip, the same red
// family, so red always means death.
constexpr glm::vec3 kWarning{0.62f, 0.15f, 0.1f};
constexpr glm::vec3 kTrim{0.98f, 0.93f, 0.8f};
constexpr glm::vec3 kLip{1.0f, 0.36f, 0.12f};
constexpr float kDangerContrast = 3.6f;  // against the street, with a margin for tinted light
// Unlit, the night's red needs less margin, and a full-bright red slab would glare.
constexpr float kNightDangerContrast = 3.0f;
constexpr float kRaisedContrast = 1.8f;
constexpr float kLowWallContrast = 1.8f;
constexpr float kLipContrast = 2.6f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kFacing{0.0f, 0.0f, -1.0f};  // toward the coming ninja
constexpr float kLipWidth = 0.35f;
constexpr float kTrimHeight = 0.3f;
constexpr float kLaneMarkWidth = 0.12f;
constexpr float kMarkHeight = 0.03f;  // above the floor, clear of its depth at a distance
constexpr float kLipTop = 0.07f;      // clear of the canal banks' tops

// A factor above 1 brightens, and the clamp keeps channels in range: 0.7 at 1.7 gives 1.19, stored
// as 1.
glm::vec3 Shade(const glm::vec3& c, float f) {
    return glm::clamp(c * f, 0.0f, 1.0f);
}
// A straight blend: t = 0 gives a, t = 1 gives b, and 0.2 towards 0.8 at t = 0.4 gives 0.44. There
// is no clamp, so t has to stay within 0 to 1.
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// An FNV-1a style hash that takes the characters one at a time and then both numbers as whole
// words. The arguments are not interchangeable: swapping a and b generally gives another result.
// Changing a constant or the mixing order restyles the existing blocks.
uint32_t Hash(const std::string& s, int a, int b) {
    uint32_t h = 2166136261u;
    auto mix = [&](uint32_t v) {
        h ^= v;
        h *= 16777619u;
    };
    // The cast to unsigned char keeps the result the same on platforms where plain char is signed
    // and where it is not.
    for (char c : s)
        mix(static_cast<unsigned char>(c));
    // Negative arguments are fine, as unsigned arithmetic wraps: a side of -1 passed as a becomes
    // 0x9e36 here.
    mix(static_cast<uint32_t>(a) + 0x9e37u);
    mix(static_cast<uint32_t>(b) + 0x79b9u);
    return h;
}

class Builder {
public:
    Builder(const BlockMap& m, const Theme& t)
        : map(m),
          theme(t),
          // At night the danger faces glow as if lantern-lit: no lit red stands apart from a
          // dark street by its brightness.
          danger(ColourContrast::Apart(kWarning, t.street,
                                       t.night ? kNightDangerContrast : kDangerContrast,
                                       t.night ? glm::vec3(1.0f) : Seen(kFacing), Seen(kUp))),
          raisedTop(ColourContrast::Apart(
              t.night ? Mix(t.wood, t.plaster, 0.6f) : Mix(t.roof, t.plaster, 0.25f), t.street,
              kRaisedContrast, Seen(kUp), Seen(kUp))),
          lowWall(ColourContrast::Apart(Mix(t.foliage, t.plaster, 0.45f), t.street,
                                        kLowWallContrast, Seen(kFacing), Seen(kUp))) {}

    // How bright a face turned along `n` shows, baked light and a stage's usual light together
    // (a night's light is weaker), so that picked colours stand apart where they are seen.
    glm::vec3 Seen(const glm::vec3& n) const {
        const float ambient = theme.night ? 0.3f : 0.5f, sun = theme.night ? 0.45f : 1.0f;
        const glm::vec3 toSun = -glm::normalize(theme.light.sunDirection);
        return BakedLight::Factor(n, theme.light) *
               (ambient + sun * std::max(glm::dot(n, toSun), 0.0f));
    }

    // Takes two opposite corners and stores centre and size, which suits meshes one unit across;
    // Post and WaterSurface correct the scale for theirs. The returned reference points into
    // `out`, so the next piece added may invalidate it: finish with it first.
    ScenePiece& Piece(const std::string& name, const char* mesh, glm::vec3 lo, glm::vec3 hi,
                      const glm::vec3& colour) {
        ScenePiece p;
        p.name = name;
        p.mesh = mesh;
        p.position = (lo + hi) * 0.5f;
        // The absolute value keeps the size positive even if the corners come in swapped.
        p.scale = glm::abs(hi - lo);
        p.colour = colour;
        out.push_back(p);
        return out.back();
    }
    ScenePiece& Box(const std::string& name, glm::vec3 lo, glm::vec3 hi, const glm::vec3& c) {
        return Piece(name, "box", lo, hi, c);
    }
    // The hipped roof mesh covers its unit footprint with eaves beyond it.
    ScenePiece& Roof(const std::string& name, glm::vec3 lo, glm::vec3 hi, const glm::vec3& c) {
        return Piece(name, "roof", lo, hi, c);
    }
    // The cylinder mesh is 2 high: its scale y is half the height.
    ScenePiece& Post(const std::string& name, float x, float z, float y0, float y1, float d,
                     const glm::vec3& c) {
        ScenePiece& p = Piece(name, "cylinder", {x - d * 0.5f, y0, z - d * 0.5f},
                              {x + d * 0.5f, y1, z + d * 0.5f}, c);
        // Piece has set the full height, so only y needs halving: a lantern from 1.7 to 2.4 keeps
        // its centre at 2.05 and gets scale y 0.35.
        p.scale.y = (y1 - y0) * 0.5f;
        return p;
    }
    // The plane mesh is 10 x 10.
    ScenePiece& WaterSurface(const std::string& name, float x0, float x1, float y, float z0,
                             float z1) {
        ScenePiece& p = Piece(name, "plane", {x0, y, z0}, {x1, y, z1}, {1.0f, 1.0f, 1.0f});
        // Both corners share one y, so Piece leaves a height scale of 0; this replaces it with 1.
        // A surface 8 wide gets scale x 0.8. The corners must be in rising order here, as no
        // absolute value is taken.
        p.scale = {(x1 - x0) / 10.0f, 1.0f, (z1 - z0) / 10.0f};
        p.texture = SceneryBuilder::WaterTexture(map.stage);
        p.scrolling = true;
        return p;
    }
    // A light: unlit and bright at night.
    ScenePiece& Light(ScenePiece& p) {
        // The colour the piece was made with is lost by day as well as by night. Callers that want
        // their own colour by day set it again afterwards. No piece is added, so `out.back()` is
        // still the one passed in.
        if (theme.night) {
            p.shader = "Unlit/Texture";
            p.colour = theme.lantern;
        } else {
            p.colour = Shade(theme.lantern, 0.85f);
        }
        return p;
    }

    // A face in the warning look; unlit at night (see `danger`).
    ScenePiece& Warn(ScenePiece& p) {
        p.colour = danger;
        p.role = PieceRole::Danger;
        if (theme.night) p.shader = "Unlit/Texture";
        return p;
    }
    ScenePiece& Box(const std::string& name, glm::vec3 lo, glm::vec3 hi) {
        return Box(name, lo, hi, danger);
    }

    // This member hides the free function of the same name, so the call has to be qualified. The
    // block name in the hash makes equal cells of two blocks differ.
    uint32_t Hash(int a, int b) const { return course::Hash(map.block, a, b); }
    // Windows along a storey's front and sides; each stands a little proud of the face.
    void Windows(const CellRect& c, float y0, float y1) {
        // The window boxes straddle the face, reaching kOut to either side of it, so they are
        // never in the same plane as the wall.
        constexpr float kOut = 0.05f, kHalf = 0.7f;
        const glm::vec3 lattice = Shade(theme.wood, 0.8f);
        auto window = [&](glm::vec3 lo, glm::vec3 hi) {
            ScenePiece& p = Box("Window", lo, hi, lattice);
            if (theme.night) Light(p);
        };
        // Starts at the middle of the first lane and steps one lane width, giving one window per
        // lane: from -12 to -4 they stand at -10 and -6. The back face gets none.
        for (float x = c.x0() + 2.0f; x < c.x1() - 1.0f; x += 4.0f)
            window({x - kHalf, y0, c.z0() - kOut}, {x + kHalf, y1, c.z0() + kOut});
        // A rectangle only 2 deep gets no side windows, since the first place, z0 + 2, is already
        // past z1 - 1.
        for (float z = c.z0() + 2.0f; z < c.z1() - 1.0f; z += 4.0f) {
            window({c.x0() - kOut, y0, z - kHalf}, {c.x0() + kOut, y1, z + kHalf});
            window({c.x1() - kOut, y0, z - kHalf}, {c.x1() + kOut, y1, z + kHalf});
        }
    }
    // A band round a raised level, a little proud of its faces.
    void Band(const CellRect& c, float y0, float y1, const glm::vec3& colour) {
        // This is one box slightly larger than the raised level, whose body hides all but the
        // outer 0.03.
        constexpr float kOut = 0.03f;
        Box("Band", {c.x0() - kOut, y0, c.z0() - kOut}, {c.x1() + kOut, y1, c.z1() + kOut}, colour);
    }
    // A lit band round a raised level's top, standing a little proud of its faces so that it
    // never shares a plane with them.
    void LitRim(const CellRect& c, float y0, float y1) {
        // Four strips, 0.1 thick, of which 0.04 is sunk into the body. The front and back ones run
        // on past the corners, so the side strips need no extra length.
        constexpr float kOut = 0.06f, kIn = 0.04f;
        Light(Box("Rim", {c.x0() - kOut, y0, c.z0() - kOut}, {c.x1() + kOut, y1, c.z0() + kIn},
                  theme.lantern));
        Light(Box("Rim", {c.x0() - kOut, y0, c.z1() - kIn}, {c.x1() + kOut, y1, c.z1() + kOut},
                  theme.lantern));
        Light(Box("Rim", {c.x0() - kOut, y0, c.z0()}, {c.x0() + kIn, y1, c.z1()}, theme.lantern));
        Light(Box("Rim", {c.x1() - kIn, y0, c.z0()}, {c.x1() + kOut, y1, c.z1()}, theme.lantern));
    }

    // A bright strip on the hazard's side of every edge where a pit or deadly water meets
    // floor, so that the gap reads from afar.
    void Lips(const std::function<bool(int, int)>& hazard, float y0, float y1);
    // The warning plates on the faces where a lane rises: as the wall faces the ninja dies on.
    void RisingFaces();
    void LaneMarks();
    void Course();
    void Sides();
    void Side(int side, const std::array<char, BlockMap::kRows>& letters);
    void Prop(char letter, int side, int row0, int row1);

    const BlockMap& map;
    const Theme& theme;
    const glm::vec3 danger, raisedTop, lowWall;
    std::vector<ScenePiece> out;
};

// Box corners for a prop on one side: `a` runs outward from the street (|x|).
glm::vec3 SideLo(int side, float a0, float a1, float y, float z) {
    // On the left the outward distances turn into negative x, so the two ends change places: 13 to
    // 19 becomes -19 to -13. Give SideLo and SideHi the same a0 and a1, so that lo stays below hi.
    return {side < 0 ? -a1 : a0, y, z};
}
glm::vec3 SideHi(int side, float a0, float a1, float y, float z) {
    return {side < 0 ? -a0 : a1, y, z};
}

void Builder::Lips(const std::function<bool(int, int)>& hazard, float y0, float y1) {
    auto dry = [&](int r, int k) {
        if (r < 0 || r >= BlockMap::kRows || k < 0 || k >= BlockMap::kLanes) return false;
        // Bridges cross the water: no edge where they meet it.
        const Terrain t = map.At(r, k);
        return !hazard(r, k) && t != Terrain::Pit && t != Terrain::Water && t != Terrain::Bridge;
    };
    // Glowing over a dark street; over a light one as deep as it must be to stand apart.
    const glm::vec3 lip =
        ColourContrast::Apart(kLip, theme.street, kLipContrast, Seen(kUp), Seen(kUp));
    auto addLip = [&](glm::vec3 lo, glm::vec3 hi) {
        ScenePiece& p = Box("Lip", lo, hi, lip);
        p.role = PieceRole::Lip;
        p.faces = faces::kTop | faces::kFront;
        if (theme.night) Light(p).colour = Mix(kLip, theme.lantern, 0.4f);
    };
    for (int r = 0; r < BlockMap::kRows; ++r) {
        // Edges across the lane (before and after the cell), joined over neighbouring lanes.
        for (int d : {-1, 1}) {
            for (int k = 0; k < BlockMap::kLanes;) {
                if (!hazard(r, k) || !dry(r + d, k)) {
                    ++k;
                    continue;
                }
                int e = k;
                while (e + 1 < BlockMap::kLanes && hazard(r, e + 1) && dry(r + d, e + 1))
                    ++e;
                const CellRect c{r, r, k, e, 1};
                if (d < 0)
                    addLip({c.x0(), y0, c.z0()}, {c.x1(), y1, c.z0() + kLipWidth});
                else
                    addLip({c.x0(), y0, c.z1() - kLipWidth}, {c.x1(), y1, c.z1()});
                k = e + 1;
            }
        }
    }
    // Edges along the lane (beside the cell), joined over following rows.
    for (int k = 0; k < BlockMap::kLanes; ++k) {
        for (int d : {-1, 1}) {
            for (int r = 0; r < BlockMap::kRows;) {
                if (!hazard(r, k) || !dry(r, k + d)) {
                    ++r;
                    continue;
                }
                int e = r;
                while (e + 1 < BlockMap::kRows && hazard(e + 1, k) && dry(e + 1, k + d))
                    ++e;
                const CellRect c{r, e, k, k, 1};
                if (d < 0)
                    addLip({c.x0(), y0, c.z0()}, {c.x0() + kLipWidth, y1, c.z1()});
                else
                    addLip({c.x1() - kLipWidth, y0, c.z0()}, {c.x1(), y1, c.z1()});
                r = e + 1;
            }
        }
    }
}

void Builder::RisingFaces() {
    // Keyed as the wall faces are: the height the lane rises from and the height it rises to.
    auto key = [&](int r, int k) {
        if (r == 0) return 0;
        const Terrain hi = map.At(r, k), lo = map.At(r - 1, k);
        if (CellRules::Level(hi) < 1) return 0;
        const float top = CellRules::FloorTop(hi);
        const float base = CellRules::FloorTop(lo);
        if (CellRules::IsFloor(lo) && base >= top) return 0;
        return static_cast<int>(base * 4.0f) * 64 + static_cast<int>(top * 4.0f);
    };
    for (const CellRect& c : MergeCells(key, true)) {
        const float base = static_cast<float>(c.key / 64) / 4.0f;
        const float top = static_cast<float>(c.key % 64) / 4.0f;
        const float z = c.z0() - 0.015f;  // just in front of the raised face
        ScenePiece& plate =
            Warn(Box("DangerFace", {c.x0(), base, z - 0.01f}, {c.x1(), top - kTrimHeight, z}));
        plate.role = PieceRole::Danger;
        plate.faces = faces::kFront;
        ScenePiece& trim =
            Box("DangerTrim", {c.x0(), top - kTrimHeight, z - 0.01f}, {c.x1(), top, z}, kTrim);
        trim.role = PieceRole::Trim;
        trim.faces = faces::kFront;
        if (theme.night) Light(trim).colour = Mix(kTrim, theme.lantern, 0.2f);
    }
}

void Builder::LaneMarks() {
    auto street = [&](int r, int k) {
        const Terrain t = map.At(r, k);
        return t == Terrain::Street || t == Terrain::Landing;
    };
    const glm::vec3 colour =
        theme.night ? Mix(theme.street, theme.lantern, 0.32f) : Shade(theme.street, 0.84f);
    for (int k = 0; k + 1 < BlockMap::kLanes; ++k) {
        const float x = 4.0f * static_cast<float>(k) - 8.0f;
        for (int r = 0; r < BlockMap::kRows;) {
            if (!street(r, k) || !street(r, k + 1)) {
                ++r;
                continue;
            }
            int e = r;
            while (e + 1 < BlockMap::kRows && street(e + 1, k) && street(e + 1, k + 1))
                ++e;
            // A little short of the run's ends, so a line never touches what stands there.
            ScenePiece& p = Box("LaneMark", {x - kLaneMarkWidth * 0.5f, 0.0f, 2.0f * r + 0.3f},
                                {x + kLaneMarkWidth * 0.5f, kMarkHeight, 2.0f * e + 1.7f}, colour);
            p.role = PieceRole::LaneMark;
            p.faces = faces::kTop;
            r = e + 1;
        }
    }
}

void Builder::Course() {
    const CellGrid wet = CellRules::WetCells(map);
    auto isWet = [&](int r, int k) { return wet[static_cast<size_t>(r)][static_cast<size_t>(k)]; };
    const glm::vec3 street = theme.street;
    const glm::vec3 stone = theme.stone;

    // Street: packed earth under everything but canals and pits (raised levels, walls and dry
    // bridges stand on it), so whole stretches of rows are one box; stone at landing stages.
    for (const CellRect& c : MergeCells([&](int r, int k) {
             const Terrain t = map.At(r, k);
             if (t == Terrain::Pit || isWet(r, k)) return 0;
             if (t == Terrain::Landing) return 2;
             return 1;
         }))
        Box(c.key == 2 ? "Landing" : "Street", {c.x0(), -0.5f, c.z0()}, {c.x1(), 0.0f, c.z1()},
            c.key == 2 ? stone : street)
            .role = PieceRole::Street;
    LaneMarks();

    // Stone gutters along both edges, broken where a canal or a pit reaches the edge.
    for (int side : {-1, 1}) {
        const int lane = side < 0 ? 0 : BlockMap::kLanes - 1;
        int r0 = -1;
        for (int r = 0; r <= BlockMap::kRows; ++r) {
            const bool dry =
                r < BlockMap::kRows && !isWet(r, lane) && map.At(r, lane) != Terrain::Pit;
            if (dry && r0 < 0) r0 = r;
            if (!dry && r0 >= 0) {
                Box("Gutter", SideLo(side, kStreetEdge, kGutterEdge, -0.25f, 2.0f * r0),
                    SideHi(side, kStreetEdge, kGutterEdge, 0.05f, 2.0f * r), Shade(stone, 0.8f));
                r0 = -1;
            }
        }
    }

    // Raised levels: level one a wooden platform, level two a two-storey roof top.
    for (const CellRect& c :
         MergeCells([&](int r, int k) { return std::max(0, CellRules::Level(map.At(r, k))); })) {
        if (c.key == 1) {
            // At night the dark wood and its deck read as one black slab: a paler deck and
            // body, a lit rim and a row of lanterns on the front give the stage its shape.
            Box("Platform", {c.x0(), 0.0f, c.z0()}, {c.x1(), 2.75f, c.z1()},
                Shade(theme.wood, theme.night ? 1.7f : 0.8f));
            Box("Deck", {c.x0(), 2.75f, c.z0()}, {c.x1(), 3.0f, c.z1()}, raisedTop).role =
                PieceRole::Raised;
            if (theme.night) {
                LitRim(c, 2.7f, 2.86f);
                for (float x = c.x0() + 2.0f; x < c.x1() - 1.0f; x += 4.0f)
                    Light(Post("StageLantern", x, c.z0() - 0.3f, 1.7f, 2.4f, 0.55f, theme.lantern));
            }
        } else {
            Box("Storey", {c.x0(), 0.0f, c.z0()}, {c.x1(), 5.6f, c.z1()}, theme.plaster);
            Box("RoofTop", {c.x0(), 5.6f, c.z0()}, {c.x1(), 6.0f, c.z1()},
                ColourContrast::Apart(
                    theme.night ? Mix(theme.roof, theme.plaster, 0.55f) : theme.roof, theme.street,
                    kRaisedContrast, Seen(kUp), Seen(kUp)))
                .role = PieceRole::Raised;
            // Windows along its faces, paper lit from inside at night, lattice by day, and a
            // beam under them, so the tall faces are no blank wall.
            Windows(c, 3.3f, 4.3f);
            Band(c, 2.6f, 2.8f, theme.wood);
            if (theme.night) LitRim(c, 5.5f, 5.66f);
        }
    }
    RisingFaces();

    // Walls: plaster on stone with a tile cap (walls in following rows drawn as one thick
    // wall); low ones bamboo fences or barrels.
    for (const CellRect& c :
         MergeCells([&](int r, int k) { return map.At(r, k) == Terrain::HighWall ? 1 : 0; })) {
        const float z0 = c.z0(), z1 = c.z1();
        // In the warning look: lacquer red on a darker base, a light cap along the top.
        Warn(Box("WallBase", {c.x0(), 0.0f, z0 + 0.5f}, {c.x1(), 1.0f, z1 - 0.5f})).colour =
            ColourContrast::Apart(Shade(danger, 0.8f), theme.street, kDangerContrast,
                                  theme.night ? glm::vec3(1.0f) : Seen(kFacing), Seen(kUp));
        Warn(Box("WallPlaster", {c.x0(), 1.0f, z0 + 0.55f}, {c.x1(), 4.1f, z1 - 0.55f}));
        ScenePiece& cap =
            Box("WallCap", {c.x0(), 4.1f, z0 + 0.35f}, {c.x1(), 4.5f, z1 - 0.35f}, kTrim);
        cap.role = PieceRole::Trim;
        if (theme.night) Light(cap).colour = Mix(kTrim, theme.lantern, 0.2f);
        // A light band across both faces breaks the tall face, which otherwise reads as a
        // blank slab; at night a lantern hangs on the approach face of every lane.
        ScenePiece& band = Box("WallBand", {c.x0() - 0.03f, 3.25f, z0 + 0.5f},
                               {c.x1() + 0.03f, 3.45f, z1 - 0.5f}, Mix(kTrim, danger, 0.3f));
        band.role = PieceRole::Trim;
        if (theme.night) Light(band).colour = Mix(kTrim, danger, 0.3f);  // as the face it crosses
        if (theme.night)
            for (int k = c.lane0; k <= c.lane1; ++k)
                Light(Post("WallLantern", 4.0f * static_cast<float>(k) - 10.0f, z0 + 0.3f, 2.2f,
                           2.9f, 0.5f, theme.lantern));
    }
    for (const CellRect& c :
         MergeCells([&](int r, int k) { return map.At(r, k) == Terrain::LowWall ? 1 : 0; }, true)) {
        const float z = c.z0();
        if (Hash(c.row0, c.lane0) % 3 != 0) {
            Box("Fence", {c.x0(), 0.0f, z + 0.6f}, {c.x1(), 1.05f, z + 1.4f}, lowWall).role =
                PieceRole::LowWall;
            Box("FenceRail", {c.x0(), 1.05f, z + 0.5f}, {c.x1(), 1.2f, z + 1.5f}, theme.wood);
        } else {
            for (int k = c.lane0; k <= c.lane1; ++k) {
                const float cx = 4.0f * static_cast<float>(k) - 10.0f;
                for (float dx : {-1.0f, 1.0f})
                    Post("Barrel", cx + dx, z + 1.0f, 0.0f, 1.2f, 1.0f, Shade(theme.wood, 1.3f));
            }
        }
    }

    // Pits: a dark gap with boards along its edges.
    for (const CellRect& c :
         MergeCells([&](int r, int k) { return map.At(r, k) == Terrain::Pit ? 1 : 0; })) {
        Box("PitDark", {c.x0(), -3.0f, c.z0()}, {c.x1(), -0.6f, c.z1()}, Shade(street, 0.25f));
    }
    Lips([&](int r, int k) { return map.At(r, k) == Terrain::Pit; }, -0.1f, kLipTop);

    // Canals: a bed, stone banks where the water meets dry ground, and the scrolling surface.
    for (const CellRect& c : MergeCells([&](int r, int k) { return isWet(r, k) ? 1 : 0; })) {
        Box("CanalBed", {c.x0(), -1.6f, c.z0()}, {c.x1(), -1.4f, c.z1()}, Shade(stone, 0.45f));
        auto dryRow = [&](int r) {
            for (int k = c.lane0; k <= c.lane1; ++k)
                if (r >= 0 && r < BlockMap::kRows && isWet(r, k)) return false;
            return true;
        };
        auto dryLane = [&](int k) {
            for (int r = c.row0; r <= c.row1; ++r)
                if (k >= 0 && k < BlockMap::kLanes && isWet(r, k)) return false;
            return true;
        };
        if (dryRow(c.row0 - 1))
            Box("Bank", {c.x0(), -1.4f, c.z0()}, {c.x1(), 0.02f, c.z0() + 0.3f}, stone);
        if (dryRow(c.row1 + 1))
            Box("Bank", {c.x0(), -1.4f, c.z1() - 0.3f}, {c.x1(), 0.02f, c.z1()}, stone);
        if (c.lane0 > 0 && dryLane(c.lane0 - 1))
            Box("Bank", {c.x0(), -1.4f, c.z0()}, {c.x0() + 0.3f, 0.02f, c.z1()}, stone);
        if (c.lane1 + 1 < BlockMap::kLanes && dryLane(c.lane1 + 1))
            Box("Bank", {c.x1() - 0.3f, -1.4f, c.z0()}, {c.x1(), 0.02f, c.z1()}, stone);
        WaterSurface("Water", c.x0(), c.x1(), -0.35f, c.z0(), c.z1());
    }
    Lips([&](int r, int k) { return map.At(r, k) == Terrain::Water; }, -0.1f, kLipTop);

    // Bridges: a deck in the stage's bridge colour with rails on the open sides.
    for (const CellRect& c :
         MergeCells([&](int r, int k) { return map.At(r, k) == Terrain::Bridge ? 1 : 0; })) {
        Box("BridgeDeck", {c.x0(), 0.65f, c.z0()}, {c.x1(), 1.0f, c.z1()}, theme.bridge);
        auto railAt = [&](int lane, float x0, float x1) {
            for (int r = c.row0; r <= c.row1; ++r)
                if (map.At(r, lane) == Terrain::Bridge) return;
            Box("BridgeRail", {x0, 1.0f, c.z0()}, {x1, 1.85f, c.z1()}, theme.bridge);
        };
        railAt(c.lane0 - 1, c.x0(), c.x0() + 0.2f);
        railAt(c.lane1 + 1, c.x1() - 0.2f, c.x1());
    }

    // Gates: two posts beside the lane and a beam over it; vermilion torii or plain wood.
    for (int r = 0; r < BlockMap::kRows; ++r) {
        for (int k = 0; k < BlockMap::kLanes; ++k) {
            if (map.OverlayAt(r, k) != Overlay::Gate) continue;
            const float f = CellRules::FloorTop(map.At(r, k));
            const float cx = 4.0f * static_cast<float>(k) - 10.0f;
            const float cz = 2.0f * static_cast<float>(r) + 1.0f;
            const glm::vec3 c = Hash(r, k + 17) % 2 ? theme.accent : theme.wood;
            for (float dx : {-1.75f, 1.75f})
                Box("GatePost", {cx + dx - 0.18f, f, cz - 0.18f},
                    {cx + dx + 0.18f, f + 3.95f, cz + 0.18f}, c);
            Box("GateTie", {cx - 1.95f, f + 3.0f, cz - 0.12f}, {cx + 1.95f, f + 3.2f, cz + 0.12f},
                c);
            Box("GateBeam", {cx - 2.3f, f + 3.6f, cz - 0.25f}, {cx + 2.3f, f + 3.95f, cz + 0.25f},
                Hash(r, k) % 2 ? Shade(c, 0.4f) : c);
        }
    }
}

void Builder::Sides() {
    Side(-1, map.leftScenery);
    Side(1, map.rightScenery);
}

// Goes through the letters twice: once for the ground, then once for the props, taking runs of
// equal letters together.
void Builder::Side(int side, const std::array<char, BlockMap::kRows>& letters) {
    // Ground beside the street, except where a canal runs along it.
    int g0 = -1;
    for (int r = 0; r <= BlockMap::kRows; ++r) {
        // A blank row still gets ground. Only 'c' breaks it, because that prop brings its own
        // edge, floor and water for the same strip.
        const bool ground = r < BlockMap::kRows && letters[static_cast<size_t>(r)] != 'c';
        if (ground && g0 < 0) g0 = r;
        if (!ground && g0 >= 0) {
            Box("SideGround", SideLo(side, kGutterEdge, kSideEdge, -0.5f, 2.0f * g0),
                SideHi(side, kGutterEdge, kSideEdge, 0.0f, 2.0f * r), Shade(theme.street, 0.85f));
            g0 = -1;
        }
    }
    for (int r = 0; r < BlockMap::kRows;) {
        const char c = letters[static_cast<size_t>(r)];
        int end = r;
        while (end + 1 < BlockMap::kRows && letters[static_cast<size_t>(end + 1)] == c)
            ++end;
        // Houses and shops count as one row here, and only its first run draws the eave. With
        // "hhhss" from row 0 it goes from z = 0.15 to 9.85; the shops at row 3 see an 'h' before
        // them and add none.
        if ((c == 'h' || c == 's') && (r == 0 || (letters[static_cast<size_t>(r - 1)] != 'h' &&
                                                  letters[static_cast<size_t>(r - 1)] != 's'))) {
            // One eave along a whole row of houses and shops.
            int e = end;
            while (e + 1 < BlockMap::kRows && (letters[static_cast<size_t>(e + 1)] == 'h' ||
                                               letters[static_cast<size_t>(e + 1)] == 's'))
                ++e;
            Box("Eave", SideLo(side, 12.2f, 13.0f, 2.65f, 2.0f * static_cast<float>(r) + 0.15f),
                SideHi(side, 12.2f, 13.0f, 2.85f, 2.0f * static_cast<float>(e) + 1.85f),
                theme.roof);
        }
        if (c != ' ') {
            const bool building = c == 'h' || c == 's' || c == 'k';
            if (building) {
                // Split long runs into houses of even length.
                const int rows = end - r + 1;
                // Rounds up, so no part is longer than kBuildingRows. Eleven rows make 3 parts,
                // and the integer divisions below cut them into rows 0-2, 3-6 and 7-10, without
                // gaps or overlaps.
                const int parts = (rows + kBuildingRows - 1) / kBuildingRows;
                for (int i = 0; i < parts; ++i)
                    Prop(c, side, r + rows * i / parts, r + rows * (i + 1) / parts - 1);
            } else {
                // Other letters get the whole run in one call: a wall stays in one piece, and
                // trees, lanterns and stalls space themselves along it.
                Prop(c, side, r, end);
            }
        }
        // `end` is never before r, so the loop always moves on by at least one row.
        r = end + 1;
    }
}

void Builder::Prop(char letter, int side, int row0, int row1) {
    const float z0 = 2.0f * static_cast<float>(row0) + 0.15f;
    const float z1 = 2.0f * static_cast<float>(row1) + 1.85f;
    const float zm = (z0 + z1) * 0.5f;
    const float len = z1 - z0;
    const uint32_t h = Hash(row0 * 2 + (side > 0 ? 1 : 0), letter);
    auto lo = [&](float a0, float a1, float y, float z) { return SideLo(side, a0, a1, y, z); };
    auto hi = [&](float a0, float a1, float y, float z) { return SideHi(side, a0, a1, y, z); };
    const Theme& t = theme;
    // Places along the run, about `spacing` apart, for props that repeat (trees, lanterns).
    auto spots = [&](float spacing) {
        std::vector<float> zs;
        const int n = std::max(1, static_cast<int>((len + 0.3f) / spacing));
        for (int i = 0; i < n; ++i)
            zs.push_back(z0 + len * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        return zs;
    };
    switch (letter) {
        case 'h':
        case 's': {
            const float depth = 6.0f + static_cast<float>(h % 3) * 0.5f;
            const float eaves = 4.2f + static_cast<float>((h >> 4) % 2) * 0.4f;
            Box("House", lo(13.0f, 13.0f + depth, 0.0f, z0), hi(13.0f, 13.0f + depth, eaves, z1),
                t.plaster)
                .underEaves = true;
            Box(letter == 'h' ? "Lattice" : "Noren", lo(12.6f, 13.0f, 0.2f, z0 + 0.3f),
                hi(12.6f, 13.0f, letter == 'h' ? 2.5f : 2.45f, z1 - 0.3f),
                letter == 'h' ? t.wood : t.curtain);
            Roof("Roof", lo(13.0f, 13.0f + depth, eaves, z0),
                 hi(13.0f, 13.0f + depth, eaves + 2.0f, z1), t.roof);
            if (letter == 's') {
                Light(Box("Sign", lo(12.25f, 12.4f, 2.95f, zm - 0.8f),
                          hi(12.25f, 12.4f, 3.55f, zm + 0.8f), t.accent));
                out.back().colour = theme.night ? t.lantern : t.accent;
            }
            break;
        }
        case 'k': {
            Box("Kura", lo(13.0f, 18.5f, 0.0f, z0), hi(13.0f, 18.5f, 4.6f, z1), t.plaster)
                .underEaves = true;
            Box("KuraBase", lo(12.95f, 18.55f, 0.0f, z0 - 0.05f),
                hi(12.95f, 18.55f, 1.2f, z1 + 0.05f), Shade(t.roof, 0.8f));
            Roof("KuraRoof", lo(13.0f, 18.5f, 4.6f, z0), hi(13.0f, 18.5f, 6.4f, z1), t.roof);
            Box("KuraWindow", lo(12.9f, 13.0f, 3.0f, zm - 0.45f),
                hi(12.9f, 13.0f, 3.7f, zm + 0.45f), Shade(t.wood, 0.6f));
            break;
        }
        case 'w': {
            Box("EstateBase", lo(13.0f, 14.0f, 0.0f, z0 - 0.15f),
                hi(13.0f, 14.0f, 0.9f, z1 + 0.15f), t.stone);
            Box("EstateWall", lo(13.1f, 13.9f, 0.9f, z0 - 0.15f),
                hi(13.1f, 13.9f, 3.0f, z1 + 0.15f), t.plaster);
            Roof("EstateCap", lo(13.1f, 13.9f, 3.0f, z0), hi(13.1f, 13.9f, 3.5f, z1), t.roof);
            break;
        }
        case 'g': {
            Box("GatehouseWall", lo(13.0f, 18.0f, 0.0f, z0), hi(13.0f, 18.0f, 4.0f, z1), t.plaster)
                .underEaves = true;
            const float half = std::min(1.6f, len * 0.3f);
            Box("GatehouseDoor", lo(12.85f, 13.0f, 0.0f, zm - half),
                hi(12.85f, 13.0f, 3.2f, zm + half), t.wood);
            Roof("GatehouseRoof", lo(13.0f, 18.0f, 4.0f, z0), hi(13.0f, 18.0f, 5.6f, z1), t.roof);
            break;
        }
        case 't': {
            const bool willow = t.foliage.g > 0.5f;
            int i = 0;
            for (float z : spots(6.0f)) {
                const float a = 15.5f + static_cast<float>(Hash(row0 + i, side) % 3);
                const float x = static_cast<float>(side) * a;
                ++i;
                Post("Trunk", x, z, 0.0f, 3.4f, 0.5f, Shade(t.wood, 0.9f));
                if (willow) {
                    Box("Willow", {x - 1.5f, 2.4f, z - 1.5f}, {x + 1.5f, 4.6f, z + 1.5f},
                        t.foliage);
                    Box("WillowFall", {x - 1.8f, 1.2f, z - 1.0f}, {x + 1.8f, 3.2f, z + 1.0f},
                        Shade(t.foliage, 1.2f));
                } else {
                    Roof("Pine", {x - 1.6f, 2.6f, z - 1.6f}, {x + 1.6f, 3.8f, z + 1.6f}, t.foliage);
                    Roof("PineTop", {x - 1.0f, 3.7f, z - 1.0f}, {x + 1.0f, 4.8f, z + 1.0f},
                         Shade(t.foliage, 1.15f));
                }
            }
            break;
        }
        case 'l': {
            for (float z : spots(6.0f)) {
                const float x = static_cast<float>(side) * 13.6f;
                if (theme.night) {
                    // Paper lanterns on a pole.
                    Box("LanternPole", {x - 0.08f, 0.0f, z - 0.08f}, {x + 0.08f, 2.6f, z + 0.08f},
                        t.wood);
                    Light(Post("Lantern", x, z, 1.6f, 2.4f, 0.6f, t.lantern));
                } else {
                    Box("LanternPost", {x - 0.2f, 0.0f, z - 0.2f}, {x + 0.2f, 1.2f, z + 0.2f},
                        t.stone);
                    Light(Box("LanternLight", {x - 0.32f, 1.2f, z - 0.32f},
                              {x + 0.32f, 1.7f, z + 0.32f}, t.lantern));
                    Roof("LanternCap", {x - 0.4f, 1.7f, z - 0.4f}, {x + 0.4f, 2.05f, z + 0.4f},
                         t.stone);
                }
            }
            break;
        }
        case 'c': {
            Box("CanalEdge", lo(kGutterEdge, 13.4f, -1.4f, z0 - 0.15f),
                hi(kGutterEdge, 13.4f, 0.05f, z1 + 0.15f), t.stone);
            Box("CanalFloor", lo(13.4f, kSideEdge, -1.6f, z0 - 0.15f),
                hi(13.4f, kSideEdge, -1.4f, z1 + 0.15f), Shade(t.stone, 0.45f));
            const glm::vec3 a = lo(13.4f, kSideEdge, 0.0f, 0.0f);
            const glm::vec3 b = hi(13.4f, kSideEdge, 0.0f, 0.0f);
            WaterSurface("SideWater", a.x, b.x, -0.4f, z0 - 0.15f, z1 + 0.15f);
            break;
        }
        case 'f': {
            int i = 0;
            for (float z : spots(4.0f)) {
                const glm::vec3 awning = (Hash(row0 + i, side + 5) % 2) ? t.accent : t.curtain;
                ++i;
                Box("StallCounter", lo(13.0f, 15.0f, 0.0f, z - 1.4f),
                    hi(13.0f, 15.0f, 1.0f, z + 1.4f), t.wood);
                Box("StallBack", lo(14.75f, 15.0f, 1.0f, z - 1.4f),
                    hi(14.75f, 15.0f, 2.3f, z + 1.4f), Shade(t.wood, 0.8f));
                Light(Box("StallAwning", lo(12.8f, 15.2f, 2.3f, z - 1.6f),
                          hi(12.8f, 15.2f, 2.5f, z + 1.6f), awning));
                if (!theme.night) out.back().colour = awning;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// The result lists the lanes first, then the left side, then the right.
std::vector<ScenePiece> SceneryBuilder::Build(const BlockMap& map, const Theme& theme) {
    Builder b(map, theme);
    b.Course();
    b.Sides();
    // `out` is a member, so a plain return would copy it; the move hands over the vector's
    // storage, and the Builder is not used again.
    return std::move(b.out);
}

}  // namespace edo::course
