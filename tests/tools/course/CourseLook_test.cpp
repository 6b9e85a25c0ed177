// The look the course tool bakes into its blocks: the light term on faces, the faces left out
// and split into bands, the one warning look for what kills, pit and water lips, lane marks,
// and how far the shipped stages' dangers stand apart from their streets.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/PropSet.h"
#include "tools/course/BakedLight.h"
#include "tools/course/BlockMapParser.h"
#include "tools/course/ColourContrast.h"
#include "tools/course/CourseCompiler.h"
#include "tools/course/CourseContrast.h"
#include "tools/course/FaceBaker.h"
#include "tools/course/SceneryBuilder.h"

namespace {

using namespace edo::course;
namespace fs = std::filesystem;

// 32 rows of open street, except the rows given as six terrain characters.
std::string Map(const std::map<int, std::string>& rows, const std::string& block = "St01_bl00") {
    std::string text = "block: " + block + "\nmap:\n";
    for (int r = 0; r < BlockMap::kRows; ++r) {
        std::string lanes = "......";
        if (auto it = rows.find(r); it != rows.end()) lanes = it->second;
        text += "h " + lanes + " s " + (r == 1 ? "mmmrrr" : "......") + "\n";
    }
    return text;
}

BlockMap Parse(const std::string& text) {
    BlockMap m;
    Diagnostics d;
    EXPECT_TRUE(BlockMapParser::Parse("St01/bl00.txt", text, "St01", "00", m, d))
        << (d.empty() ? "" : d.front().Format());
    return m;
}

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

std::string Show(const glm::vec3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// ---------------------------------------------------------------------------------------------
// The light term.

TEST(BakedLightTest, FaceFactorsFollowSkyGroundSunAndShade) {
    Theme::Light light;
    light.sunDirection = glm::vec3(-1.0f, -1.0f, 0.0f);  // falls toward -x: lights +x and up
    light.sunTint = {1.2f, 1.0f, 0.8f};
    light.shadeTint = {0.8f, 0.9f, 1.0f};
    light.skyTint = {1.0f, 1.0f, 1.1f};
    light.groundTint = {0.6f, 0.5f, 0.4f};
    const float s = 0.70711f;  // how much the sun faces +x, up and their opposites
    struct Case {
        const char* face;
        glm::vec3 normal;
        glm::vec3 factor;
    };
    const Case cases[] = {
        // Up: all sky, and the sun at 45 degrees.
        {"up", {0, 1, 0}, glm::vec3(1.0f + 0.2f * s, 1.0f, 1.1f * (1.0f - 0.2f * s))},
        // Down: the street's bounce, in shade.
        {"down", {0, -1, 0}, glm::vec3(0.6f * (1.0f - 0.2f * s), 0.5f * (1.0f - 0.1f * s), 0.4f)},
        // Sides: half sky, half ground; warm toward the sun, cool away from it.
        {"sun side",
         {1, 0, 0},
         glm::vec3(0.8f * (1.0f + 0.2f * s), 0.75f, 0.75f * (1.0f - 0.2f * s))},
        {"shade side",
         {-1, 0, 0},
         glm::vec3(0.8f * (1.0f - 0.2f * s), 0.75f * (1.0f - 0.1f * s), 0.75f)},
        // Across the sun: neither tint.
        {"front", {0, 0, -1}, glm::vec3(0.8f, 0.75f, 0.75f)},
    };
    for (const Case& c : cases) {
        const glm::vec3 f = BakedLight::Factor(c.normal, light);
        EXPECT_TRUE(Near(f, c.factor)) << c.face << ": " << Show(f) << " not " << Show(c.factor);
    }
}

// ---------------------------------------------------------------------------------------------
// Faces: which are drawn, and the bands of walls on the street.

ScenePiece BoxPiece(glm::vec3 lo, glm::vec3 hi, bool eaves = false) {
    ScenePiece p;
    p.name = "Test";
    p.position = (lo + hi) * 0.5f;
    p.scale = hi - lo;
    p.colour = glm::vec3(0.5f);
    p.underEaves = eaves;
    return p;
}

// The front faces of one piece, bottom to top: their y ranges and their shade against the
// unbanded face.
std::vector<glm::vec3> FrontBands(const ScenePiece& p, const Theme& theme) {
    std::vector<BakedFace> faces = FaceBaker::Bake({p}, theme);
    std::vector<glm::vec3> out;
    const glm::vec3 plain =
        BakedLight::Apply(p.colour, BakedLight::Factor({0, 0, -1}, theme.light));
    for (const BakedFace& f : faces)
        if (f.normal == glm::vec3(0, 0, -1))
            out.push_back(
                {f.centre.y - f.size.y * 0.5f, f.centre.y + f.size.y * 0.5f, f.colour.g / plain.g});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.x < b.x; });
    return out;
}

TEST(FaceBakerTest, WallsOnTheStreetGetADarkFootAndEavesADarkTop) {
    const Theme theme;
    struct Case {
        const char* what;
        ScenePiece piece;
        std::vector<glm::vec3> bands;  // y0, y1, shade
    };
    const Case cases[] = {
        {"a high wall", BoxPiece({-2, 0, 1}, {2, 4.5f, 2}), {{0, 0.6f, 0.7f}, {0.6f, 4.5f, 1}}},
        {"a low fence: a third of its height",
         BoxPiece({-2, 0, 1}, {2, 1.0f, 2}),
         {{0, 0.35f, 0.7f}, {0.35f, 1.0f, 1}}},
        {"a house under eaves",
         BoxPiece({13, 0, 1}, {19, 4.2f, 5}, true),
         {{0, 0.6f, 0.7f}, {0.6f, 3.7f, 1}, {3.7f, 4.2f, 0.78f}}},
        {"a deck up on a raised level: no foot",
         BoxPiece({-2, 2.75f, 0}, {2, 3, 2}),
         {{2.75f, 3, 1}}},
        {"a kerb too low for a band", BoxPiece({-2, 0, 0}, {2, 0.5f, 2}), {{0, 0.5f, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<glm::vec3> got = FrontBands(c.piece, theme);
        ASSERT_EQ(got.size(), c.bands.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(Near(got[i], c.bands[i], 2e-3f))
                << c.what << " band " << i << ": " << Show(got[i]) << " not " << Show(c.bands[i]);
    }
}

TEST(FaceBakerTest, FacesNoStreetCameraSeesAreLeftOut) {
    const Theme theme;
    auto normals = [&](const ScenePiece& p) {
        std::vector<glm::vec3> n;
        for (const BakedFace& f : FaceBaker::Bake({p}, theme))
            if (std::find(n.begin(), n.end(), f.normal) == n.end()) n.push_back(f.normal);
        return n;
    };
    auto has = [](const std::vector<glm::vec3>& v, glm::vec3 n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    // On the ground in the street: no bottom, every side.
    const auto barrel = normals(BoxPiece({-1, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(barrel.size(), 5u);
    EXPECT_FALSE(has(barrel, {0, -1, 0}));
    // A beam overhead keeps its bottom.
    EXPECT_TRUE(has(normals(BoxPiece({-2, 3.6f, 0}, {2, 4, 1})), {0, -1, 0}));
    // Houses beyond the street lose the side turned away from it, not the one facing it.
    const auto right = normals(BoxPiece({13, 0, 0}, {19, 4, 4}));
    EXPECT_FALSE(has(right, {1, 0, 0}));
    EXPECT_TRUE(has(right, {-1, 0, 0}));
    const auto left = normals(BoxPiece({-19, 0, 0}, {-13, 4, 4}));
    EXPECT_FALSE(has(left, {-1, 0, 0}));
    EXPECT_TRUE(has(left, {1, 0, 0}));
    // A piece showing only its top.
    ScenePiece mark = BoxPiece({-0.1f, 0, 0}, {0.1f, 0.03f, 4});
    mark.faces = faces::kTop;
    EXPECT_EQ(normals(mark), std::vector<glm::vec3>{glm::vec3(0, 1, 0)});
    // Roofs, lights and textured pieces stay whole.
    ScenePiece roof = BoxPiece({13, 4, 0}, {19, 6, 4});
    roof.mesh = "roof";
    ScenePiece lit = BoxPiece({0, 0, 0}, {1, 1, 1});
    lit.shader = "Unlit/Texture";
    EXPECT_TRUE(FaceBaker::Bake({roof, lit}, theme).empty());
}

// The quad turned by a face's rotation, as the engine turns a set's parts, faces the face's
// normal and covers its size along the right axes.
TEST(FaceBakerTest, EveryFaceTurnsTheQuadToItsNormal) {
    const ScenePiece p = BoxPiece({-1, 2, -3}, {3, 5, 7});  // 4 x 3 x 10, high enough for a bottom
    const std::vector<BakedFace> faces = FaceBaker::Bake({p}, Theme{});
    ASSERT_EQ(faces.size(), 6u);
    for (const BakedFace& f : faces) {
        const glm::quat q = engine::Transform::EulerToQuat(f.rotation);
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, -1), f.normal)) << Show(f.normal);
        // The quad's x and y run along the face: together with the normal they span the box.
        const glm::vec3 ax = glm::abs(q * glm::vec3(f.size.x, 0, 0));
        const glm::vec3 ay = glm::abs(q * glm::vec3(0, f.size.y, 0));
        const glm::vec3 span = ax + ay + glm::abs(f.normal) * 0.0f;
        const glm::vec3 expected = p.scale * (glm::vec3(1.0f) - glm::abs(f.normal));
        EXPECT_TRUE(Near(span, expected)) << Show(f.normal) << ": " << Show(span);
        // On the box's surface, on the side the normal says.
        EXPECT_TRUE(Near((f.centre - p.position) * glm::abs(f.normal), f.normal * p.scale * 0.5f))
            << Show(f.normal);
    }
}

// ---------------------------------------------------------------------------------------------
// The warning look, lips and lane marks, on a tiny map.

struct Built {
    BlockMap map;
    std::vector<ScenePiece> pieces;
};

Built Build(const std::map<int, std::string>& rows, const Theme& theme = Theme{}) {
    Built b;
    b.map = Parse(Map(rows));
    b.pieces = SceneryBuilder::Build(b.map, theme);
    return b;
}

std::vector<const ScenePiece*> WithRole(const std::vector<ScenePiece>& pieces, PieceRole role) {
    std::vector<const ScenePiece*> out;
    for (const ScenePiece& p : pieces)
        if (p.role == role) out.push_back(&p);
    return out;
}

// Whether some piece of the role covers the box lo..hi in x and z (y aside).
bool Covered(const std::vector<const ScenePiece*>& pieces, glm::vec2 lo, glm::vec2 hi) {
    for (const ScenePiece* p : pieces) {
        const glm::vec3 a = p->position - p->scale * 0.5f, b = p->position + p->scale * 0.5f;
        if (a.x <= lo.x + 1e-3f && b.x >= hi.x - 1e-3f && a.z <= lo.y + 1e-3f &&
            b.z >= hi.y - 1e-3f)
            return true;
    }
    return false;
}

TEST(CourseLookTest, EveryFaceThatKillsWearsTheWarningLook) {
    // A high wall in lane 0; lane 2 rises to level one at row 10; lane 4 to level two at row 10
    // and, from level one, lane 5 at row 14.
    const Built b = Build({{6, "#....."},
                           {10, "..1.2."},
                           {11, "..1.2."},
                           {12, "......"},
                           {14, ".....1"},
                           {15, ".....2"},
                           {16, "......"}});
    const auto dangers = WithRole(b.pieces, PieceRole::Danger);
    const auto trims = WithRole(b.pieces, PieceRole::Trim);
    ASSERT_FALSE(dangers.empty());
    // One colour for every face that kills (the wall's base is a shade of it).
    const glm::vec3 warning = dangers.front()->colour;
    EXPECT_GT(warning.r, 2.0f * warning.g) << "red: " << Show(warning);
    struct Face {
        const char* what;
        int lane;
        float z;  // the face's z
        float y0, y1;
    };
    const Face rising[] = {
        {"street to level one", 2, 20.0f, 0.0f, 3.0f},
        {"street to level two", 4, 20.0f, 0.0f, 6.0f},
        {"street to level one again", 5, 28.0f, 0.0f, 3.0f},
        {"level one to level two", 5, 30.0f, 3.0f, 6.0f},
    };
    for (const Face& f : rising) {
        const float x = 4.0f * static_cast<float>(f.lane) - 10.0f;
        bool plate = false, trim = false;
        for (const ScenePiece* p : dangers) {
            const glm::vec3 lo = p->position - p->scale * 0.5f, hi = p->position + p->scale * 0.5f;
            plate = plate || (lo.x <= x - 2 && hi.x >= x + 2 && std::abs(hi.z - f.z) < 0.05f &&
                              std::abs(lo.y - f.y0) < 1e-3f && hi.y > f.y1 - 0.5f &&
                              p->colour == warning && (p->faces & faces::kFront));
        }
        for (const ScenePiece* p : trims) {
            const glm::vec3 lo = p->position - p->scale * 0.5f, hi = p->position + p->scale * 0.5f;
            trim = trim || (lo.x <= x - 2 && hi.x >= x + 2 && std::abs(hi.z - f.z) < 0.05f &&
                            std::abs(hi.y - f.y1) < 1e-3f);
        }
        EXPECT_TRUE(plate) << f.what;
        EXPECT_TRUE(trim) << f.what << ": a light edge along the top";
        if (!trims.empty()) {
            EXPECT_GT(ColourContrast::Luminance(trims.front()->colour),
                      ColourContrast::Luminance(warning));
        }
    }
    // The high wall: warning body, light cap.
    EXPECT_TRUE(Covered(dangers, {-12, 12.6f}, {-8, 13.4f}));
    EXPECT_TRUE(Covered(trims, {-12, 12.4f}, {-8, 13.6f}));
    // No warning on the street beside it, nor where lanes come down.
    EXPECT_FALSE(Covered(dangers, {-8, 12}, {-4, 14}));
    EXPECT_FALSE(Covered(dangers, {-4, 24}, {0, 24.01f}));
}

TEST(CourseLookTest, LipsLineEveryEdgeWherePitsAndWaterMeetFloor) {
    // Pits and water beside street, landing stages, raised floor and each other; a bridge over
    // the water.
    const Built b = Build({{5, "._.__."},
                           {6, "._...."},
                           {12, "~~~~=~"},
                           {13, "~~~~=~"},
                           {14, "ee__ee"},
                           {20, ".1_..."},
                           {21, ".1...."}});
    const auto lips = WithRole(b.pieces, PieceRole::Lip);
    auto hazard = [&](int r, int k) {
        const Terrain t = b.map.At(r, k);
        return t == Terrain::Pit || t == Terrain::Water;
    };
    auto floor = [&](int r, int k) {
        if (r < 0 || r >= BlockMap::kRows || k < 0 || k >= BlockMap::kLanes) return false;
        const Terrain t = b.map.At(r, k);
        return t != Terrain::Pit && t != Terrain::Water && t != Terrain::Bridge;
    };
    int edges = 0;
    for (int r = 0; r < BlockMap::kRows; ++r) {
        for (int k = 0; k < BlockMap::kLanes; ++k) {
            if (!hazard(r, k)) continue;
            const float x0 = 4.0f * static_cast<float>(k) - 12.0f, x1 = x0 + 4.0f;
            const float z0 = 2.0f * static_cast<float>(r), z1 = z0 + 2.0f;
            const float w = 0.3f;  // at least this wide, inside the hazard
            struct Edge {
                int dr, dk;
                glm::vec2 lo, hi;
            };
            const Edge around[] = {{-1, 0, {x0, z0}, {x1, z0 + w}},
                                   {1, 0, {x0, z1 - w}, {x1, z1}},
                                   {0, -1, {x0, z0}, {x0 + w, z1}},
                                   {0, 1, {x1 - w, z0}, {x1, z1}}};
            for (const Edge& e : around) {
                if (!floor(r + e.dr, k + e.dk)) continue;
                ++edges;
                EXPECT_TRUE(Covered(lips, e.lo, e.hi))
                    << "row " << r << " lane " << k << " toward (" << e.dr << ", " << e.dk << ")";
            }
        }
    }
    EXPECT_EQ(edges, 28);
    // None where the water meets the bridge over it.
    EXPECT_FALSE(Covered(lips, {3.7f, 24}, {4.0f, 28}));
    EXPECT_FALSE(Covered(lips, {8.0f, 24}, {8.3f, 28}));
    for (const ScenePiece* p : lips) {
        EXPECT_GT(ColourContrast::Ratio(p->colour, Theme{}.street), 2.0f);
        EXPECT_GT(p->position.y + p->scale.y * 0.5f, 0.02f) << "above the floor and the banks";
    }
}

TEST(CourseLookTest, LaneMarksRunBetweenStreetLanesOnlyAndCarryNoVolume) {
    const Built b = Build({{8, "#....."}, {10, "..__.."}, {16, "..11.."}});
    const auto marks = WithRole(b.pieces, PieceRole::LaneMark);
    ASSERT_FALSE(marks.empty());
    // Between lanes 0 and 1 (x = -8) the wall at row 8 breaks the line; between lanes 1 and 2
    // (x = -4) the pit at row 10 and the platform at row 16; between 2 and 3 (x = 0) both;
    // between 3 and 4 (x = 4) the pit.
    struct Case {
        float x;
        int row;
        bool marked;
    };
    const Case cases[] = {{-8, 7, true}, {-8, 8, false},  {-8, 9, true},  {-4, 10, false},
                          {-4, 9, true}, {-4, 16, false}, {0, 10, false}, {0, 16, false},
                          {0, 20, true}, {4, 10, false},  {8, 16, true},  {8, 10, true}};
    for (const Case& c : cases) {
        const float z = 2.0f * static_cast<float>(c.row) + 1.0f;
        EXPECT_EQ(Covered(marks, {c.x - 0.05f, z - 0.5f}, {c.x + 0.05f, z + 0.5f}), c.marked)
            << "x " << c.x << " row " << c.row;
    }
    for (const ScenePiece* p : marks) {
        EXPECT_EQ(p->faces, faces::kTop);
        EXPECT_LE(p->scale.x, 0.2f);
        const float top = p->position.y + p->scale.y * 0.5f;
        EXPECT_GT(top, 0.0f);
        EXPECT_LT(top, 0.05f);
    }
}

class CourseLookPrefab : public edo::test::EngineTest {};

// Lane marks and lips are drawn only: every collider of a block is a course volume under
// "Volumes", and the baked faces load as one set of quads.
TEST_F(CourseLookPrefab, FacesLoadAsOneSetAndTheSceneryHasNoColliders) {
    const std::string text = Map({{8, "#....."}, {10, "..__.."}, {12, "~~~~=~"}, {16, "..11.."}});
    BlockPrefab prefab;
    Diagnostics d;
    ASSERT_TRUE(CourseCompiler::CompileMap("St01/bl00.txt", text, "St01", "00", Theme{}, prefab, d))
        << (d.empty() ? "" : d.front().Format());
    std::string error;
    engine::GameObject* root = engine::SceneLoader::ParsePrefab(prefab.ToJson(), "t.json", error);
    ASSERT_NE(root, nullptr) << error;
    engine::Transform* scenery = root->transform().Find("Scenery");
    ASSERT_NE(scenery, nullptr);
    std::vector<engine::BoxCollider*> colliders;
    scenery->gameObject()->GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    std::vector<engine::BoxCollider*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), prefab.volumes.size());
    engine::Transform* facesObject = scenery->Find("Faces");
    ASSERT_NE(facesObject, nullptr);
    auto* set = facesObject->gameObject()->GetComponent<engine::PropSet>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->mesh, "quad");
    EXPECT_EQ(set->parts.count(), prefab.faces.size());
    engine::World::DeleteDetached(root);
}

// The same maps give the same bytes: faces, colours and all.
TEST(CourseLookTest, CompilingTwiceGivesTheSameFiles) {
    edo::test::TempDir dir;
    const fs::path blocks = fs::path(EDO_FIXTURES_DIR) / ".." / ".." / "content" / "blocks";
    Diagnostics d;
    ASSERT_TRUE(CourseCompiler::CompileAll(blocks, dir.path() / "a", d)) << d.size();
    ASSERT_TRUE(CourseCompiler::CompileAll(blocks, dir.path() / "b", d)) << d.size();
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path() / "a")) {
        if (!e.is_regular_file()) continue;
        const fs::path other = dir.path() / "b" / fs::relative(e.path(), dir.path() / "a");
        std::ifstream x(e.path(), std::ios::binary), y(other, std::ios::binary);
        std::stringstream a, b;
        a << x.rdbuf();
        b << y.rdbuf();
        EXPECT_EQ(a.str(), b.str()) << e.path().filename();
        ++files;
    }
    EXPECT_GT(files, 40);
}

TEST(ThemeLightTest, ReadsTheLightAndRefusesWhatCannotBeLight) {
    const std::string palette =
        "\"palette\": {\"street\": [0.5, 0.4, 0.3], \"plaster\": [0.9, 0.9, 0.8], \"wood\": [0.3, "
        "0.2, 0.1], \"roof\": [0.2, 0.2, 0.3], \"stone\": [0.5, 0.5, 0.5], \"water\": [0.2, 0.4, "
        "0.5], \"bridge\": [0.6, 0.2, 0.1], \"accent\": [0.7, 0.2, 0.1], \"curtain\": [0.1, 0.2, "
        "0.4], \"lantern\": [1, 0.8, 0.4], \"foliage\": [0.2, 0.4, 0.2]}";
    struct Case {
        const char* light;
        const char* fault;  // empty: reads
    };
    const Case cases[] = {
        {"{\"sunDirection\": [0.5, -0.8, 0.2], \"sunTint\": [1.1, 1, 0.9]}", ""},
        {"{}", ""},
        {"{\"sunDirection\": [0, 0.8, 0]}", "must point down"},
        {"{\"sunTint\": [2, 1, 1]}", "within 0..1.5"},
        {"{\"skyTint\": [1, 1]}", "three numbers"},
        {"{\"moonTint\": [1, 1, 1]}", "unknown light key \"moonTint\""},
        {"[1, 2, 3]", "must be an object"},
    };
    for (const Case& c : cases) {
        const std::string text = "{" + palette + ", \"light\": " + c.light + "}";
        Theme t;
        Diagnostics d;
        const bool ok = Theme::Parse("theme.json", text, t, d);
        if (!*c.fault) {
            EXPECT_TRUE(ok) << c.light << ": " << (d.empty() ? "" : d.front().Format());
            continue;
        }
        EXPECT_FALSE(ok) << c.light;
        ASSERT_FALSE(d.empty()) << c.light;
        EXPECT_NE(d.front().message.find(c.fault), std::string::npos) << d.front().message;
    }
    Theme t;
    Diagnostics d;
    ASSERT_TRUE(Theme::Parse(
        "theme.json", "{" + palette + ", \"light\": {\"groundTint\": [0.7, 0.6, 0.5]}}", t, d));
    EXPECT_EQ(t.light.groundTint, glm::vec3(0.7f, 0.6f, 0.5f));
    EXPECT_EQ(t.light.sunDirection, Theme{}.light.sunDirection);  // left out: the default
}

TEST(ColourContrastTest, RatiosAndColoursPickedApart) {
    struct Case {
        glm::vec3 a, b;
        float ratio;
    };
    const Case cases[] = {
        {glm::vec3(0.0f), glm::vec3(1.0f), 21.0f},
        {glm::vec3(0.3f, 0.4f, 0.5f), glm::vec3(0.3f, 0.4f, 0.5f), 1.0f},
        {glm::vec3(0.5f), glm::vec3(1.0f), 3.98f},  // mid grey is a fifth of white's light
        {glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), 5.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ColourContrast::Ratio(c.a, c.b), c.ratio, 0.02f);
        EXPECT_NEAR(ColourContrast::Ratio(c.b, c.a), c.ratio, 0.02f);
    }
    // Over a light street a warning goes darker, over a dark one lighter, keeping its hue;
    // lighter stops where a channel is full.
    const glm::vec3 red{0.6f, 0.15f, 0.1f};
    const glm::vec3 onLight = ColourContrast::Apart(red, glm::vec3(0.8f, 0.7f, 0.5f), 4.0f);
    EXPECT_GE(ColourContrast::Ratio(onLight, glm::vec3(0.8f, 0.7f, 0.5f)), 4.0f);
    EXPECT_LT(onLight.r, red.r);
    EXPECT_NEAR(onLight.g / onLight.r, 0.25f, 0.01f);
    const glm::vec3 onDark = ColourContrast::Apart(red, glm::vec3(0.1f, 0.08f, 0.12f), 20.0f);
    EXPECT_NEAR(onDark.r, 1.0f, 1e-3f);
    EXPECT_NEAR(onDark.g / onDark.r, 0.25f, 0.01f);
}

// The shipped stages, under their scenes' light: what the contrast report prints.
TEST(CourseContrastTest, TheShippedStagesDangersStandApartFromTheirStreets) {
    const fs::path content = fs::path(EDO_FIXTURES_DIR) / ".." / ".." / "content";
    edo::test::TempDir dir;
    Diagnostics d;
    std::vector<BlockPrefab> compiled;
    ASSERT_TRUE(CourseCompiler::CompileAll(content / "blocks", dir.path(), d, nullptr, &compiled));
    std::map<std::string, std::vector<const BlockPrefab*>> stages;
    for (const BlockPrefab& p : compiled)
        stages[p.name.substr(0, p.name.find("_bl"))].push_back(&p);
    ASSERT_EQ(stages.size(), 5u);
    for (const auto& [stage, blocks] : stages) {
        std::ifstream in(content / "scenes" / (stage + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        CourseContrast::Light light;
        ASSERT_TRUE(CourseContrast::Light::FromScene(text.str(), light)) << stage;
        const CourseContrast::Report r = CourseContrast::Measure(stage, blocks, light);
        EXPECT_GE(r.danger, 2.8f) << stage;
        EXPECT_GE(r.trim, 2.0f) << stage;
        EXPECT_GE(r.lip, 2.0f) << stage;
        EXPECT_GE(r.raised, 1.7f) << stage;
        EXPECT_GE(r.lowWall, 1.7f) << stage;
        EXPECT_GE(r.lowWallToDanger, 1.4f) << stage;
        // Lane marks are there but faint.
        EXPECT_GE(r.laneMark, 1.15f) << stage;
        EXPECT_LE(r.laneMark, 1.6f) << stage;
    }
}

// A face lit under a scene's light, as the lit shaders light it.
TEST(CourseContrastTest, SeenColourIsAmbientPlusTheLightOnTheFace) {
    CourseContrast::Light light;
    light.ambient = glm::vec3(0.5f);
    light.direction = {0.0f, -1.0f, 0.0f};
    light.colour = {1.0f, 0.8f, 0.6f};
    EXPECT_TRUE(Near(CourseContrast::Seen(glm::vec3(0.4f), {0, 1, 0}, light),
                     glm::vec3(0.6f, 0.52f, 0.44f)));
    EXPECT_TRUE(Near(CourseContrast::Seen(glm::vec3(0.4f), {0, 0, -1}, light), glm::vec3(0.2f)));
    EXPECT_TRUE(
        Near(CourseContrast::Seen(glm::vec3(0.4f), {0, 0, -1}, light, true), glm::vec3(0.4f)));
    CourseContrast::Light read;
    EXPECT_TRUE(CourseContrast::Light::FromScene(
        R"({"objects": [{"components": [{"type": "RenderSettings", "ambientLight": [0.1, 0.2, 0.3, 1],
            "lightDirection": [0, -1, 0], "lightColor": [1, 1, 1, 1]}]}]})",
        read));
    EXPECT_EQ(read.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_FALSE(CourseContrast::Light::FromScene(R"({"objects": []})", read));
}

}  // namespace
