// The course block compiler: map parsing and its faults, the path check, the volumes and the
// prefab the engine loads from a map.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "game/visual/UVScroller.h"
#include "tools/course/BlockMapParser.h"
#include "tools/course/BlockValidator.h"
#include "tools/course/CourseCompiler.h"
#include "tools/course/MeshTriangles.h"
#include "tools/course/PathCheck.h"
#include "tools/course/VolumeBuilder.h"

namespace {

using namespace edo::course;
namespace fs = std::filesystem;

constexpr int kFirstRowLine = 4;  // after "block:", "difficulty:" and "map:"

// A map text: 32 rows of open street with houses and shops beside it, except the rows given
// (whole 17-column lines, or six terrain characters for a row with no overlay).
std::string MapText(const std::map<int, std::string>& rows,
                    const std::string& block = "St01_bl00") {
    std::string text = "block: " + block + "\ndifficulty: gentle\nmap:\n";
    for (int r = 0; r < BlockMap::kRows; ++r) {
        // Row 1 carries three move and three recover markers, just enough for St01. A test that
        // overrides row 1 with six terrain characters also loses these markers, because the short
        // form is given an empty overlay.
        std::string line = r == 1 ? "h ...... s mmmrrr" : "h ...... s ......";
        if (auto it = rows.find(r); it != rows.end())
            line = it->second.size() == 6 ? "h " + it->second + " s ......" : it->second;
        text += line + "\n";
    }
    return text;
}

// Runs the whole compile of one map in memory with a default theme and returns the faults. The
// stage and number must agree with the map's block line, or the name check adds a fault of its
// own. The prefab is copied to `out` whether or not there were faults, so callers look at the
// diagnostics first.
Diagnostics Compile(const std::string& text, const std::string& stage = "St01",
                    const std::string& number = "00", BlockPrefab* out = nullptr) {
    Diagnostics diags;
    BlockPrefab p;
    CourseCompiler::CompileMap(stage + "/bl" + number + ".txt", text, stage, number, Theme{}, p,
                               diags);
    if (out) *out = p;
    return diags;
}

// ---------------------------------------------------------------------------------------------
// Faults: each bad map names the line, the column and what is wrong.

struct BadMap {
    const char* what;
    std::string text;
    int line;
    int column;
    const char* fragment;
    // Passed to Compile as the stage, so it has to match the stage part of the block name in
    // `text` unless a name fault is what the case wants.
    std::string stage = "St01";
};

// Changes the first occurrence in a copy, leaving the caller's string as it was. If `from` is
// absent, find gives npos and std::string::replace throws std::out_of_range, so a case whose
// search text has gone stale fails loudly instead of testing an unchanged map.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
    return s;
}

std::vector<BadMap> BadMaps() {
    const std::string good = MapText({});
    const int row = kFirstRowLine;
    std::string extra = good + "h ...... s ......\n";
    std::string missing = MapText({});
    // rfind picks the last plain row and erase cuts from there to the end, leaving 31 rows. No
    // single row is to blame for that, so the fault is expected at the `map:` line, 3:1.
    missing.erase(missing.rfind("h ...... s ......\n"));
    // Positions follow the row layout: a bad character in lane 4 of row 2 is at 6:7, since lanes
    // start at column 3, and a marker in lane 1 of row 5 is at 9:13, since the overlay starts at
    // column 12. A short row of 16 characters is reported at column 17, one past its end. Marker
    // counts point at the `map:` line, and a blocked path at lane 0 of row 0, 4:3.
    return {
        {"short row", MapText({{3, "h ..... s ......"}}), row + 3, 17, "ends at column 16"},
        {"long row", MapText({{3, "h ...... s ...... x"}}), row + 3, 19, "unexpected 'x'"},
        {"terrain", MapText({{2, "....x."}}), row + 2, 7, "unknown terrain 'x' in lane 4"},
        {"overlay", MapText({{2, "h ...... s z....."}}), row + 2, 12, "unknown overlay 'z'"},
        {"scenery", MapText({{2, "q ...... s ......"}}), row + 2, 1, "unknown scenery 'q'"},
        {"separator", MapText({{2, "hx...... s ......"}}), row + 2, 2, "must be a space"},
        {"tab", MapText({{2, "h ..\t... s ......"}}), row + 2, 5, "a tab"},
        {"extra row", extra, row + 32, 1, "extra row"},
        {"missing row", missing, 3, 1, "has 31 rows"},
        {"no map line", "block: St01_bl00\n", 1, 1, "no 'map:' line"},
        {"unknown key", "author: me\n" + good, 1, 1, "unknown header key 'author'"},
        {"twice", Replace(good, "difficulty: gentle", "block: St01_bl00"), 2, 1, "given twice"},
        {"block name", Replace(good, "St01_bl00", "St01_bl01"), 1, 8, "must be 'St01_bl00'"},
        {"difficulty", Replace(good, "gentle", "easy"), 2, 13, "difficulty 'easy'"},
        {"block name not UTF-8", MapText({}, "St\xcf\xcf_bl00"), 1, 8, "not UTF-8 text",
         "St\xcf\xcf"},
        {"row 0 open", MapText({{0, "..1..."}}), row, 5, "row 0 must be open"},
        {"row 31 open", MapText({{31, "....._"}}), row + 31, 8, "lane 5 is a pit"},
        {"few move items", MapText({{1, "h ...... s mm.rrr"}}), 3, 1, "at least 3"},
        {"few recover items", MapText({{1, "h ...... s mmmrr."}}), 3, 1, "at least 3"},
        {"St03 move items", MapText({}, "St03_bl00"), 3, 1, "at least 4", "St03"},
        {"marker on wall", MapText({{5, "h .#.... s .m...."}}), row + 5, 13, "on a high wall"},
        {"marker in pit", MapText({{5, "h _..... s r....."}}), row + 5, 12, "on a pit"},
        {"wall across", MapText({{10, "######"}}), row, 3,
         "no way from lane 0 of row 0 to row 31 without tools (farthest row reached: 9)"},
        {"comments are fine", MapText({{4, "h ...... s ...... # note"}}) + "# end\n", 0, 0, ""},
    };
}

TEST(CourseMapFaults, EachBadMapNamesItsPlace) {
    for (const BadMap& b : BadMaps()) {
        SCOPED_TRACE(b.what);
        const Diagnostics d = Compile(b.text, b.stage);
        // Faults are streamed only when the check fails, and then the list is not empty, so
        // front() has an element to give.
        if (b.line == 0) {
            EXPECT_TRUE(d.empty()) << d.front().Format();
            continue;
        }
        ASSERT_FALSE(d.empty());
        // The colons on both sides make the match exact: ":6:7:" is not found in "16:7:" or
        // "6:70:".
        const std::string want =
            ":" + std::to_string(b.line) + ":" + std::to_string(b.column) + ":";
        bool found = false;
        // One diagnostic must carry both the place and the text. Further faults beside it are
        // allowed here; the next test covers exact counts.
        for (const Diagnostic& x : d)
            found = found || (x.Format().find(want) != std::string::npos &&
                              x.message.find(b.fragment) != std::string::npos);
        EXPECT_TRUE(found) << "got: " << d.front().Format();
    }
}

TEST(CourseMapFaults, AllFaultsOfAMapAreReported) {
    const Diagnostics d = Compile(MapText({{2, "....x."}, {5, "q ...... s ......"}}));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].Format(),
              "St01/bl00.txt:6:7: unknown terrain 'x' in lane 4 (known: . 1 2 = ~ e _ # w)");
    EXPECT_EQ(d[1].line, kFirstRowLine + 5);
}

TEST(CourseMapFaults, HashIsAWallInTheLanesAndACommentElsewhere) {
    BlockMap m;
    Diagnostics d;
    // The same character in three roles: in lanes 0 and 5 it is a high wall, and directly after
    // the 17th column, with no space between, it starts a comment.
    std::string text = MapText({{4, "h #....# s ......# trailing"}});
    text = Replace(text, "block: St01_bl00\n", "# a block\nblock: St01_bl00   # name\n");
    text = Replace(text, "map:\n", "map:\n # a comment\n\n");
    text = Replace(text, "h #", "\t# a tab may stand before a comment\nh #");
    ASSERT_TRUE(BlockMapParser::Parse("f", text, "St01", "00", m, d)) << d.front().Format();
    EXPECT_EQ(m.At(4, 0), Terrain::HighWall);
    EXPECT_EQ(m.At(4, 5), Terrain::HighWall);
    EXPECT_EQ(m.LineOf(0), 7);
    EXPECT_EQ(m.LineOf(4), 12);
}

TEST(CourseMapFaults, TutorialBlocksNeedNoMarkers) {
    // Overriding row 1 removes the default markers. The same map passes in the Tutorial stage and
    // is refused in St02.
    EXPECT_TRUE(Compile(MapText({{1, "......"}}, "Tutorial_bl00"), "Tutorial").empty());
    EXPECT_FALSE(Compile(MapText({{1, "......"}}, "St02_bl00"), "St02").empty());
}

TEST(CourseMapFaults, OverlappingSolidVolumesAreCaught) {
    BlockMap m;
    Diagnostics d;
    ASSERT_TRUE(BlockMapParser::Parse("f", MapText({{4, "..1..."}}), "St01", "00", m, d));
    // The prefab is built directly from the parsed map so that the test can alter its volumes
    // before the validator sees them. The untouched volumes must be free of overlaps first, or the
    // single fault expected below would prove nothing.
    BlockPrefab p = BlockPrefab::Make(m, Theme{});
    EXPECT_TRUE(VolumeBuilder::SolidOverlaps(p.volumes).empty());
    // A wall box pushed into the raised cell, as a faulty builder might make it.
    Volume bad;
    bad.object = bad.tag = "Wall";
    bad.layer = layers::kWall;
    // Row 4 covers z 8 to 10 and lane 2 is centred on x = -2, so this box lies well inside the
    // raised cell, whose top is at 3. It shares real volume with the cell and does not merely
    // touch a face.
    bad.lo = {-3.0f, 0.0f, 8.5f};
    bad.hi = {-1.0f, 4.5f, 9.5f};
    bad.row = 4;
    bad.lane = 2;
    p.volumes.push_back(bad);
    // Death and helper volumes may share space with solids; only solids are compared.
    Volume helper = bad;
    helper.tag = helper.object = "FallDead";
    p.volumes.push_back(helper);
    EXPECT_FALSE(BlockValidator::Check(m, p, d));
    // Exactly one fault: the FallDead copy has the same bounds as the bad wall, so counting it as
    // solid would add more.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0].message.find("solid volumes overlap: 'Map_one' of row 4 lane 2 and 'Wall'"),
              std::string::npos)
        << d[0].message;
}

// ---------------------------------------------------------------------------------------------
// The way through.

struct PathCase {
    const char* what;
    std::map<int, std::string> rows;
    bool passable;
};

// Each case fills whole rows so that the move under test is the way on. The table fixes the
// limits: pits of one or two rows are jumped from the street but three are not, between roofs one
// row is the limit, and levels are climbed one at a time. Going from level two to the street works
// by a side jump, not straight ahead. In the sideways cases walls in rows 1 to 4 close the front
// of lane 0, and walls in rows 10 and 11 close the other lanes.
TEST(CoursePathCheck, MovesTheNinjaHas) {
    const PathCase cases[] = {
        {"open street", {}, true},
        {"high wall across", {{10, "######"}}, false},
        {"high wall with a gap", {{10, "####.#"}}, true},
        {"low wall across", {{10, "wwwwww"}}, true},
        {"one-row pit", {{10, "______"}}, true},
        {"two-row pit", {{10, "______"}, {11, "______"}}, true},
        {"three-row pit", {{10, "______"}, {11, "______"}, {12, "______"}}, false},
        {"canal across", {{10, "~~~~~~"}, {11, "~~~~~~"}, {12, "~~~~~~"}}, false},
        {"canal with a bridge", {{10, "~~=~~~"}, {11, "~~=~~~"}, {12, "~~=~~~"}}, true},
        {"narrow water: jumped", {{10, "~~~~~~"}}, true},
        {"street to level one", {{10, "111111"}, {11, "111111"}}, true},
        {"street to level two", {{10, "222222"}}, false},
        {"level one to two and down by one",
         {{8, "111111"}, {9, "111111"}, {10, "222222"}, {11, "111111"}},
         true},
        {"drop from level two to street",
         {{8, "111111"}, {9, "111111"}, {10, "222222"}, {11, "222222"}},
         false},
        {"pit between roofs: half jump",
         {{8, "111111"}, {9, "111111"}, {10, "______"}, {11, "111111"}},
         true},
        {"two-row pit between roofs",
         {{8, "111111"}, {9, "111111"}, {10, "______"}, {11, "______"}, {12, "111111"}},
         false},
        {"level two beside the street: side jump down",
         {{8, "1....."}, {9, "1....."}, {10, "2#####"}, {11, "2#####"}, {12, "2....."}},
         true},
        {"level two beside a wall: no way down",
         {{8, "1....."}, {9, "1....."}, {10, "2#####"}, {11, "2#####"}, {12, "2#####"}},
         false},
        {"up a level sideways",
         {{1, "#....."},
          {2, "#....."},
          {3, "#....."},
          {4, "#....."},
          {5, "1....."},
          {6, "1....."},
          {7, "1....."},
          {8, "1....."},
          {9, "1....."},
          {10, "1#####"},
          {11, "1#####"}},
         true},
        {"not up two levels sideways",
         {{1, "#....."},
          {2, "#....."},
          {3, "#....."},
          {4, "#....."},
          {5, "2....."},
          {6, "2....."},
          {7, "2....."},
          {8, "2....."},
          {9, "2....."},
          {10, "2#####"},
          {11, "2#####"},
          {12, "1....."}},
         false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        BlockMap m;
        Diagnostics d;
        // Parsing alone is enough here. The cases that override row 1 have no markers left, which
        // the parser accepts, so a full compile would report faults unrelated to the path.
        ASSERT_TRUE(BlockMapParser::Parse("f", MapText(c.rows), "St01", "00", m, d));
        EXPECT_EQ(PathCheck::Run(m).passable, c.passable);
    }
}

TEST(CoursePathCheck, ReportsTheFirstStuckLaneAndHowFarItGot) {
    BlockMap m;
    Diagnostics d;
    // Row 0 joins every lane, so a block that stops one stops all: lane 0 is named. The pit
    // after the wall's gap is one row too long.
    ASSERT_TRUE(BlockMapParser::Parse(
        "f", MapText({{8, "#####."}, {9, "#####_"}, {10, "#####_"}, {11, "#####_"}}), "St01", "00",
        m, d));
    const PathResult r = PathCheck::Run(m);
    EXPECT_FALSE(r.passable);
    EXPECT_EQ(r.lane, 0);
    // Row 8 is the row of the wall's gap, the last place to stand. The pit rows 9 to 11 behind it
    // do not count as reached.
    EXPECT_EQ(r.farthestRow, 8);
}

// ---------------------------------------------------------------------------------------------
// Volumes and the prefab.

TEST(CourseVolumes, HelperVolumesFollowTheNeighbours) {
    BlockMap m;
    Diagnostics d;
    ASSERT_TRUE(BlockMapParser::Parse(
        "f", MapText({{10, "..1.~."}, {11, ".~1..."}, {12, "..2..."}}), "St01", "00", m, d));
    // Looks for a volume with this tag over the centre of a cell. Lanes are 4 wide and centred on
    // x = 0, so lane 0 is at -10 and lane 5 at 10; rows are 2 deep, so row 10 is at z = 21. Height
    // is ignored, and the strict comparisons keep a volume that ends at the centre from matching.
    auto has = [&](const char* tag, int row, int lane) {
        const float x = 4.0f * static_cast<float>(lane) - 10.0f;
        const float z = 2.0f * static_cast<float>(row) + 1.0f;
        for (const Volume& v : VolumeBuilder::Build(m))
            if (v.tag == tag && v.lo.x < x && x < v.hi.x && v.lo.z < z && z < v.hi.z) return true;
        return false;
    };
    // Lane 2 of row 10 is one level up. The street cells on both sides get a jump volume named for
    // the side the raised cell is on.
    EXPECT_TRUE(has("Right_Jump", 10, 1));
    EXPECT_TRUE(has("Left_Jump", 10, 3));
    // Seen from the raised cell, lane 3 on the right is street, so the plain fall jump applies. In
    // row 11 the left neighbour is water, which calls for the Limit_ form instead.
    EXPECT_TRUE(has("Right_Fall_Jump", 10, 2));
    EXPECT_FALSE(has("Limit_Right_Fall_Jump", 10, 2));
    EXPECT_TRUE(has("Limit_Left_Fall_Jump", 11, 2));  // water on its left
    EXPECT_TRUE(has("Right_Wall", 12, 1));            // two levels up
    // Volumes for a rise ahead lie in the row before it: level two starts in row 12, so its jump
    // is in row 11, and level one starts in row 10, so its notice is in row 9.
    EXPECT_TRUE(has("Map_two_Jump", 11, 2));
    EXPECT_TRUE(has("Next_Map_One", 9, 2));
    // The cell ahead of row 10 lane 1 is water, not a raised level.
    EXPECT_FALSE(has("Next_Map_Two", 10, 1));
    // WaterStart lies on the cell before the water and WaterEnd on the last water cell. The water
    // in row 10 lane 4 is one row long, so they fall in rows 9 and 10.
    EXPECT_TRUE(has("WaterStart", 9, 4));
    EXPECT_TRUE(has("WaterStart", 10, 1));
    EXPECT_TRUE(has("WaterEnd", 10, 4));
    // Row 12 is the last raised row of lane 2, with street after it. Row 11 is followed by a
    // higher level, so there is nothing to fall from.
    EXPECT_TRUE(has("Fall_Jump", 12, 2));
    EXPECT_FALSE(has("Fall_Jump", 11, 2));
}

// The tool keeps its own triangle counts by mesh name. They are compared with the engine's index
// lists, three indices to a triangle, so a built-in mesh that is added or changed without updating
// the tool's table fails here.
TEST(CourseVolumes, MeshTriangleTableMatchesTheEngine) {
    for (const std::string& name : engine::MeshLibrary::builtInNames()) {
        if (name == "screen") continue;
        SCOPED_TRACE(name);
        const engine::Mesh* mesh = engine::MeshLibrary::Find(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(MeshTriangles(name), static_cast<int>(mesh->indices.size() / 3));
    }
}

// Carries a map through the full route: text is compiled to a prefab, written as JSON and parsed
// back by the engine's loader into an object tree held in `root`. The tests then read colliders
// and children from the tree, so they check what the engine would get and not the compiler's own
// structures.
class CoursePrefab : public edo::test::EngineTest {
protected:
    // The compiled map, loaded as the engine loads a prefab.
    engine::GameObject* Load(const std::string& text) {
        // Call this once per test: `root` is overwritten, and TearDown deletes just the tree it
        // points to at the end. The checks are EXPECT because gtest's ASSERT macros cannot be used
        // in a function that returns a value, so each test asserts `root` itself.
        BlockPrefab p;
        const Diagnostics d = Compile(text, "St01", "00", &p);
        EXPECT_TRUE(d.empty()) << (d.empty() ? "" : d.front().Format());
        std::string error;
        root = engine::SceneLoader::ParsePrefab(p.ToJson(), "St01_bl00.json", error);
        EXPECT_NE(root, nullptr) << error;
        return root;
    }
    void TearDown() override {
        // The tree is deleted before the base class tears down, while the fixture's set-up still
        // stands. `root` is null if loading failed or was not tried.
        if (root) engine::World::DeleteDetached(root);
        EngineTest::TearDown();
    }
    // Gives null when there is no such child, so callers assert the result before using it.
    static engine::GameObject* Child(engine::GameObject* go, const std::string& name) {
        engine::Transform* t = go->transform().Find(name);
        return t ? t->gameObject() : nullptr;
    }
    struct Box {
        std::string tag;
        int layer;
        glm::vec3 lo, hi;
    };
    std::vector<Box> Boxes() {
        std::vector<engine::BoxCollider*> colliders;
        root->GetComponentsInChildren(colliders, true);
        std::vector<Box> out;
        for (engine::BoxCollider* c : colliders) {
            EXPECT_TRUE(c->isTrigger);
            // The corners come from the local position, centre and size alone. They are positions
            // in the prefab only while the collider objects sit unrotated and unscaled under
            // parents at the origin.
            const glm::vec3 p = c->gameObject()->transform().localPosition();
            out.push_back({c->tag(), c->layer(), p + c->center - c->size * 0.5f,
                           p + c->center + c->size * 0.5f});
        }
        return out;
    }
    // The box of `tag` over the centre of (row, lane), if any.
    const Box* At(const std::vector<Box>& boxes, const std::string& tag, int row, int lane) {
        const float x = 4.0f * static_cast<float>(lane) - 10.0f;
        const float z = 2.0f * static_cast<float>(row) + 1.0f;
        // The first match wins and height is ignored. The result points into `boxes`, so the
        // vector has to outlive it; do not pass a temporary.
        for (const Box& b : boxes)
            if (b.tag == tag && b.lo.x < x && x < b.hi.x && b.lo.z < z && z < b.hi.z) return &b;
        return nullptr;
    }
    engine::GameObject* root = nullptr;
};

TEST_F(CoursePrefab, LoadsWithTaggedVolumesOnTheirLayers) {
    // Each feature stands in a known cell: a two-row rise in lane 2 at rows 6 and 7, a low wall
    // beside water in row 12, a bridge, water and a pit in row 13, and a high wall in row 20.
    Load(MapText({{6, "..1..."}, {7, "..1..."}, {12, "..w~.."}, {13, "..=~._"}, {20, "..#..."}}));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "St01_bl00");
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(0.0f));
    const std::vector<Box> boxes = Boxes();

    const Box* one = At(boxes, "Map_one", 6, 2);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->layer, 14);
    EXPECT_FLOAT_EQ(one->hi.y, 3.0f);
    EXPECT_FLOAT_EQ(one->hi.z, 16.0f);  // rows 6 and 7 in one box
    const Box* jump = At(boxes, "Right_Jump", 6, 1);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->layer, 2);

    // The rise has a 3-high face in front of it, so the wall probe at 0.5 meets it and the one
    // at 3.5 does not.
    bool face = false;
    // Row 6 starts at z = 2 * 6 = 12, so the face must end exactly there, rise from 0 to the roof
    // height of 3 and span the centre of lane 2 at x = -2.
    for (const Box& b : boxes)
        face = face || (b.tag == "Wall" && b.layer == 13 && b.hi.z == 12.0f && b.lo.z < 12.0f &&
                        b.lo.y == 0.0f && b.hi.y == 3.0f && b.lo.x < -2.0f && b.hi.x > -2.0f);
    EXPECT_TRUE(face);

    const Box* street = At(boxes, "Untagged", 0, 0);
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->layer, 14);
    EXPECT_FLOAT_EQ(street->hi.y, 0.0f);
    const Box* low = At(boxes, "Wall", 12, 2);
    ASSERT_NE(low, nullptr);
    EXPECT_FLOAT_EQ(low->hi.y, 1.2f);
    // The low wall is 1 deep although its row is 2 deep.
    EXPECT_FLOAT_EQ(low->hi.z - low->lo.z, 1.0f);
    EXPECT_FLOAT_EQ(At(boxes, "Wall", 20, 2)->hi.y, 4.5f);
    const Box* water = At(boxes, "WaterDead", 12, 3);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->layer, 16);
    // The water volume reaches from -3 up to slightly above the street, whose top is at 0.
    EXPECT_FLOAT_EQ(water->hi.y, 0.2f);
    EXPECT_FLOAT_EQ(water->lo.y, -3.0f);
    const Box* bridge = At(boxes, "Bridge", 13, 2);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->layer, 14);
    EXPECT_FLOAT_EQ(bridge->hi.y, 1.0f);
    ASSERT_NE(At(boxes, "BridgeArea", 13, 2), nullptr);
    EXPECT_EQ(At(boxes, "BridgeArea", 13, 2)->layer, 15);
    const Box* pit = At(boxes, "FallDead", 13, 5);
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->layer, 13);

    // The enemies' row test at y = -1 meets something on layer 13 under water and pits.
    for (int lane : {3, 5}) {
        // Any box on layer 13 will do, whatever its tag. The point tested is the centre of row 13,
        // z = 2 * 13 + 1 = 27, in the water lane 3 and the pit lane 5. The WaterDead box found
        // above is on layer 16, so it cannot answer for water.
        bool hit = false;
        for (const Box& b : boxes)
            hit = hit ||
                  (b.layer == 13 && b.lo.y < -1.0f && b.hi.y > -1.0f && b.lo.z < 27.0f &&
                   b.hi.z > 27.0f && b.lo.x < 4.0f * lane - 10.0f && b.hi.x > 4.0f * lane - 10.0f);
        EXPECT_TRUE(hit) << "lane " << lane;
    }
}

TEST_F(CoursePrefab, MarkerGroupsHoldTheMarkerPoints) {
    Load(MapText({{1, "h ..1... s mm.r.."}, {2, "h ..1... s ..m..."}, {3, "h ...=.. s rr.r.."}}));
    ASSERT_NE(root, nullptr);
    engine::GameObject* move = Child(root, "MoveItem");
    engine::GameObject* recover = Child(root, "RecoverItem");
    ASSERT_NE(move, nullptr);
    ASSERT_NE(recover, nullptr);
    // Row 1 gives two move points and row 2 one; row 1 gives one recover point and row 3 three.
    // The children are in map order, row by row and then lane by lane, which the indices below
    // rely on.
    ASSERT_EQ(move->transform().children().size(), 3u);
    ASSERT_EQ(recover->transform().children().size(), 4u);
    // Row 1, lane 0 on the street: x = 4 * 0 - 10, z = 2 * 1 + 1, and a point 1 above the ground.
    EXPECT_EQ(move->transform().children()[0]->localPosition(), glm::vec3(-10.0f, 1.0f, 3.0f));
    // Row 2, lane 2 stands on level one, so the height is 3 + 1 = 4.
    EXPECT_EQ(move->transform().children()[2]->localPosition(), glm::vec3(-2.0f, 4.0f, 5.0f));
    EXPECT_EQ(recover->transform().children()[0]->localPosition(), glm::vec3(2.0f, 1.0f, 3.0f));
    // Row 3, lane 3 is a bridge with its top at 1, so the point is at 2.
    EXPECT_EQ(recover->transform().children()[3]->localPosition(), glm::vec3(2.0f, 2.0f, 7.0f));
}

TEST_F(CoursePrefab, SceneryIsBatchedAndWaterScrollsOnItsOwn) {
    Load(MapText({{12, "~~~~=~"}, {13, "~~~~=~"}, {4, "c ...... c ......"}}));
    ASSERT_NE(root, nullptr);
    engine::GameObject* scenery = Child(root, "Scenery");
    ASSERT_NE(scenery, nullptr);
    EXPECT_NE(scenery->GetComponent<engine::StaticBatch>(), nullptr);
    std::vector<engine::MeshRenderer*> renderers;
    scenery->GetComponentsInChildren(renderers, true);
    EXPECT_GT(renderers.size(), 10u);
    std::vector<edo::UVScroller*> inBatch;
    scenery->GetComponentsInChildren(inBatch, true);
    // A scroller moves the texture of its own renderer, so the water has to stay out of the static
    // batch and hang under a separate child.
    EXPECT_TRUE(inBatch.empty());

    engine::GameObject* water = Child(root, "Water");
    ASSERT_NE(water, nullptr);
    std::vector<edo::UVScroller*> scrollers;
    water->GetComponentsInChildren(scrollers, true);
    ASSERT_GE(scrollers.size(), 2u);  // the canal and the one beside the street
    auto* r = scrollers[0]->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The name is built from the stage, in the same form as the water tile that CompileAll writes
    // for a stage.
    EXPECT_EQ(r->material.mainTexture, "St01_water");
}

TEST(CourseCompile, FoldersAndOutputs) {
    edo::test::TempDir dir;
    const fs::path blocks = dir.path() / "blocks";
    const fs::path out = dir.path() / "out";
    fs::create_directories(blocks / "St01");
    fs::create_directories(blocks / "St02");
    std::string theme =
        "{\"palette\": {\"street\": [0.5, 0.4, 0.3], \"plaster\": [0.9, 0.9, 0.8], \"wood\": [0.3, "
        "0.2, 0.1], \"roof\": [0.2, 0.2, 0.3], \"stone\": [0.5, 0.5, 0.5], \"water\": [0.2, 0.4, "
        "0.5], \"bridge\": [0.6, 0.2, 0.1], \"accent\": [0.7, 0.2, 0.1], \"curtain\": [0.1, 0.2, "
        "0.4], \"lantern\": [1, 0.8, 0.4], \"foliage\": [0.2, 0.4, 0.2]}, \"night\": true}";
    // St02 is left without a theme for now. That is no fault while it has no maps, and becomes one
    // when a map is added below.
    dir.Write("blocks/St01/theme.json", theme);

    // Nothing to do yet: empty stage folders are fine.
    Diagnostics d;
    EXPECT_TRUE(CourseCompiler::CompileAll(blocks, out, d)) << d.front().Format();
    EXPECT_TRUE(fs::is_directory(out / "prefabs"));

    // A map without a theme, and a bad map elsewhere: both reported, nothing written.
    dir.Write("blocks/St02/bl00.txt", MapText({}, "St02_bl00"));
    dir.Write("blocks/St01/bl03.txt", MapText({{5, "....x."}}, "St01_bl03"));
    // Cleared before each run so that the counts refer to that run alone.
    d.clear();
    EXPECT_FALSE(CourseCompiler::CompileAll(blocks, out, d));
    ASSERT_EQ(d.size(), 2u);
    // Sorted by file so that the checks do not depend on the order in which stages are compiled.
    // Row 5 lane 4 of the bad map is 9:7.
    std::sort(d.begin(), d.end(), [](auto& a, auto& b) { return a.file < b.file; });
    EXPECT_NE(d[0].Format().find("St01/bl03.txt:9:7: unknown terrain"), std::string::npos);
    EXPECT_NE(d[1].Format().find("St02/theme.json:1:1: missing"), std::string::npos);
    // The St02 map has no fault of its own, but one fault anywhere holds back the output.
    EXPECT_FALSE(fs::exists(out / "prefabs" / "St02_bl00.json"));

    // Mended: every block becomes a prefab, every stage with maps gets its water tile.
    dir.Write("blocks/St02/theme.json", Replace(theme, "true", "false"));
    dir.Write("blocks/St01/bl03.txt", MapText({}, "St01_bl03"));
    d.clear();
    std::vector<BlockReport> reports;
    ASSERT_TRUE(CourseCompiler::CompileAll(blocks, out, d, &reports)) << d.front().Format();
    EXPECT_TRUE(fs::exists(out / "prefabs" / "St01_bl03.json"));
    EXPECT_TRUE(fs::exists(out / "prefabs" / "St02_bl00.json"));
    ASSERT_EQ(reports.size(), 2u);
    // Upper limits for a plain street block, which catch a builder that suddenly makes many more
    // objects or triangles.
    EXPECT_LT(reports[0].objects, 150);
    EXPECT_LT(reports[0].batchTriangles, 20000);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(engine::GraphicsDevice::ReadPng((out / "textures" / "St02_water.png").string(),
                                                rgba, w, h, error))
        << error;
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
}

TEST(CourseCompile, ThemeFaults) {
    const std::string ok =
        "{\"palette\": {\"street\": [0.5, 0.4, 0.3], \"plaster\": [0.9, 0.9, 0.8], \"wood\": [0.3, "
        "0.2, 0.1], \"roof\": [0.2, 0.2, 0.3], \"stone\": [0.5, 0.5, 0.5], \"water\": [0.2, 0.4, "
        "0.5], \"bridge\": [0.6, 0.2, 0.1], \"accent\": [0.7, 0.2, 0.1], \"curtain\": [0.1, 0.2, "
        "0.4], \"lantern\": [1, 0.8, 0.4], \"foliage\": [0.2, 0.4, 0.2]}}";
    struct Case {
        std::string text;
        // Null marks a theme that must parse. Otherwise the text must appear in the first
        // diagnostic.
        const char* fragment;
        // Column 0 means that the place is not checked.
        int line = 1, column = 0;  // where the fault is pointed at, when a case says
    };
    const Case cases[] = {
        {ok, nullptr},
        {Replace(ok, "\"foliage\": [0.2, 0.4, 0.2]", "\"leaves\": [0.2, 0.4, 0.2]"),
         "unknown palette colour \"leaves\""},
        {Replace(ok, ", \"foliage\": [0.2, 0.4, 0.2]", ""), "lacks \"foliage\""},
        {Replace(ok, "[0.6, 0.2, 0.1]", "[0.6, 2, 0.1]"), "\"bridge\" must be [r, g, b]"},
        {Replace(ok, "}}", "}, \"sky\": 1}"), "unknown key \"sky\""},
        {"{\"palette\": [", "not valid JSON"},
        // Beyond a double: a fault of the file like any other, pointed at the number.
        {Replace(ok, "[1, 0.8, 0.4]", "[1, 0.8,\n 1e400]"), "number overflow", 2, 2},
        {"{\"night\": -1e999}", "not valid JSON", 1, 11},
    };
    for (const Case& c : cases) {
        Theme t;
        Diagnostics d;
        const bool good = Theme::Parse("theme.json", c.text, t, d);
        if (!c.fragment) {
            EXPECT_TRUE(good);
            // The green part of "lantern" in the good theme, showing that the values were really
            // read and not left at their defaults.
            EXPECT_FLOAT_EQ(t.lantern.g, 0.8f);
            continue;
        }
        ASSERT_FALSE(good) << c.fragment;
        // Just the first fault is looked at. Renaming "foliage" to "leaves" makes a name unknown
        // and also leaves one missing, and the unknown name must come first.
        EXPECT_NE(d.front().message.find(c.fragment), std::string::npos) << d.front().message;
        EXPECT_EQ(d.front().file, "theme.json");
        if (c.column) {
            // The oversized number after the line break starts at 2:2. In the one-line case the
            // minus sign is the 11th character, so the place is the start of the number and not
            // its end.
            EXPECT_EQ(d.front().line, c.line) << d.front().Format();
            EXPECT_EQ(d.front().column, c.column) << d.front().Format();
        }
    }
}

}  // namespace
