// What a camera draws and in what order, worked out without any graphics device: the sort keys,
// culling against the view volume and the blob-shadow distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropSet.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace {

using edo::test::EngineTest;
using engine::DrawList;
using engine::GameObject;
using engine::MeshRenderer;
using Names = std::vector<std::string>;

// Slot 0 of the fake holds this handle, so a name the fake does not know draws with handle 1,
// apart from the 9 and 40 of the names it does know.
constexpr uint32_t kWhiteHandle = 1;
// NewWorld clears this layer's bit in the camera's mask, so a part with layer 5 is passed over
// while those on the default layer 0 are drawn.
constexpr int kHiddenLayer = 5;

// A device's textures as the list sees them: the names listed load with their handle, any other
// draws white. Counts the look-ups, which should happen only when a name changes.
class FakeTextures final : public DrawList::Textures {
public:
    // What owner() reports. A test changes the number between two collections to pass for another
    // device.
    uint32_t device = 7;
    std::map<std::string, uint32_t> handles = {{"bark", 9}, {"moss", 40}};
    // Counted per name, the empty name and unknown names included. The counts last for the whole
    // test, since NewWorld does not reset them.
    std::map<std::string, int> lookups;

    uint32_t owner() const override { return device; }
    // A known name gets a new slot on each call, so asking twice for "moss" gives two slots that
    // both hold 40. Tests should therefore compare handles, not slots.
    int32_t Slot(const std::string& name) override {
        // Counted before the search, so that a name which falls back to white counts as a look-up
        // too.
        ++lookups[name];
        auto it = handles.find(name);
        if (it == handles.end()) return 0;
        mSlots.push_back(it->second);
        return static_cast<int32_t>(mSlots.size() - 1);
    }
    // The slot must be one that Slot has returned, since the index is not checked.
    uint32_t Handle(int32_t slot) const override { return mSlots[static_cast<size_t>(slot)]; }

private:
    // Slot 0 has to be there from the start, because Slot returns 0 for an unknown name without
    // adding anything.
    std::vector<uint32_t> mSlots{kWhiteHandle};
};

// One renderer to be made by Add. The tests fill it with designated initializers, which must
// follow the order of declaration, so a new field belongs where the existing initializers still
// read in order.
struct Part {
    const char* name;
    glm::vec3 at;
    // An opaque queue. The ordering test shows that draws from queue 2500 on are sorted farthest
    // first, whatever their shader.
    int queue = 2000;
    const char* shader = "Diffuse";
    const char* texture = "";
    const char* mesh = "box";
    float scale = 1.0f;
    glm::vec3 stretch{1.0f};  // times scale, per axis
    int layer = 0;
    bool visible = true;
    bool blobShadow = false;
};

// Each test builds a small world, collects it into one list and reads the result back as object
// names. The components belong to the world; the fixture keeps only plain pointers to them.
class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The shadow distance is static, so a test that changes it would change the tests that run
        // after it unless the old value were put back in TearDown.
        savedShadowDistance = engine::RenderSettings::shadowDistance();
    }
    void TearDown() override {
        engine::RenderSettings::SetShadowDistance(savedShadowDistance);
        EngineTest::TearDown();
    }

    // A fresh world with a camera at the origin looking along +z, 90 degrees across a square
    // view out to 100, blind to kHiddenLayer.
    void NewWorld() {
        MakeEngine(EDO_FIXTURES_DIR);
        // The pointers lead into the previous world. Emptied here, the list lets NameOf compare
        // draws only with the renderers of the new one.
        renderers.clear();
        auto* go = world().CreateGameObject("camera");
        camera = go->AddComponent<engine::Camera>();
        // At 90 degrees the view reaches as far to each side as it is deep: at z 10 it spans -10
        // to 10 in x and y. The positions in the tests are worked out from that.
        camera->fieldOfView = 90.0f;
        camera->farClipPlane = 100.0f;
        camera->cullingMask = ~(1 << kHiddenLayer);
    }
    // The position and scale are local, so under a parent they count from the parent: a batch
    // member at x -1 below a root at z 40 stands at (-1, 0, 40).
    MeshRenderer* Add(const Part& p, GameObject* parent = nullptr) {
        GameObject* go = world().CreateGameObject(p.name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(p.at);
        go->transform().SetLocalScale(glm::vec3(p.scale) * p.stretch);
        go->SetLayer(p.layer);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = p.mesh;
        r->material.renderQueue = p.queue;
        r->material.shader = p.shader;
        r->material.mainTexture = p.texture;
        r->visible = p.visible;
        r->blobShadow = p.blobShadow;
        // Members of a batch are listed here too. If one were drawn by itself, Order would show
        // "member" beside the batch's name and the comparison would fail.
        renderers.push_back(r);
        return r;
    }
    // A block of two boxes of one material, merged into one draw.
    engine::StaticBatch* AddBatch(const char* name, const glm::vec3& at) {
        GameObject* root = world().CreateGameObject(name);
        root->transform().SetPosition(at);
        auto* batch = root->AddComponent<engine::StaticBatch>();
        Add({.name = "member", .at = {-1, 0, 0}}, root);
        Add({.name = "member", .at = {1, 0, 0}}, root);
        return batch;
    }
    // The set's mesh, shader and queue are left at their defaults, and a test that needs others
    // sets them on the returned component before it collects. The two parts merge, so the set
    // gives one draw.
    engine::PropSet* AddProps(const char* name, const glm::vec3& at) {
        GameObject* go = world().CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* set = go->AddComponent<engine::PropSet>();
        set->parts.Add({-1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 1});
        set->parts.Add({1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 1});
        return set;
    }

    // Prepare comes before the camera's collection every time, so a test that changes a texture
    // name, the device or the camera need only call this again. The aspect of 1 makes the view
    // square.
    void Collect() {
        DrawList::Prepare(textures);
        list.Collect(*camera, 1.0f, textures);
    }
    // The object each draw comes from, in drawing order.
    Names Order() const {
        Names out;
        for (size_t i = 0; i < list.size(); ++i)
            out.push_back(NameOf(list[i]));
        return out;
    }
    // Draws are told apart by the address of their material: a renderer's own, or that of a
    // batch's or set's group. Equal materials on two objects are thus still two names. For a
    // joined draw it gives the one copy whose group material the draw points to.
    std::string NameOf(const DrawList::Draw& d) const {
        for (const MeshRenderer* r : renderers)
            if (d.material == &r->material) return r->gameObject()->name();
        for (const engine::StaticBatch* b : engine::StaticBatch::allEnabled())
            for (const auto& g : b->groups())
                if (d.material == &g.material) return b->gameObject()->name();
        for (const engine::PropSet* s : engine::PropSet::allEnabled())
            for (const auto& g : s->groups())
                if (d.material == &g.material) return s->gameObject()->name();
        // A draw whose material belongs to none of them still takes a place in Order, so it shows
        // up as a mismatch and is not silently dropped.
        return "?";
    }

    engine::Camera* camera = nullptr;
    // In order of creation, batch members included. The pointers are good only until the next
    // NewWorld.
    std::vector<MeshRenderer*> renderers;
    FakeTextures textures;
    // Filled anew by each collection, so a pointer to one of its draws has to be looked up again
    // after the next Collect.
    DrawList list;
    float savedShadowDistance = 0.0f;
};

// The boxes are one unit deep unless stretched, which decides the close cases. "long" at z 20 with
// a depth of 19 begins at 10.5, before "small" at 11.5, so it goes first. The floor reaches from 5
// to 35 and is placed by 35, between the posts at 30 and 40.
TEST_F(DrawListTest, OpaqueDrawsGoNearestFirstAndBlendedOnesFarthestFirstAfterThem) {
    struct Case {
        const char* what;
        // Added in the order written, which is the list order that the cases at one depth expect
        // to see kept.
        std::vector<Part> parts;
        Names order;
    } cases[] = {
        {"opaque: nearest first",
         {{.name = "far", .at = {0, 0, 30}},
          {.name = "near", .at = {0, 0, 5}},
          {.name = "mid", .at = {0, 0, 12}}},
         {"near", "mid", "far"}},
        {"blended: farthest first",
         {{.name = "near", .at = {0, 0, 5}, .queue = 3000, .shader = "Sprite"},
          {.name = "far", .at = {0, 0, 30}, .queue = 3000, .shader = "Sprite"},
          {.name = "mid", .at = {0, 0, 12}, .queue = 3000, .shader = "Sprite"}},
         {"far", "mid", "near"}},
        {"every opaque draw before any blended one",
         {{.name = "glass", .at = {0, 0, 3}, .queue = 3000, .shader = "Sprite"},
          {.name = "wall", .at = {0, 0, 40}}},
         {"wall", "glass"}},
        {"the lower queue first, whatever the depth",
         {{.name = "late", .at = {0, 0, 5}, .queue = 2100},
          {.name = "early", .at = {0, 0, 30}},
          {.name = "overlay", .at = {0, 0, 30}, .queue = 3100, .shader = "Sprite"},
          {.name = "glass", .at = {0, 0, 5}, .queue = 3000, .shader = "Sprite"}},
         {"early", "late", "glass", "overlay"}},
        {"opaque: depth before shader",
         {{.name = "unlit", .at = {0, 0, 5}, .shader = "Unlit/Texture"},
          {.name = "cutout", .at = {0, 0, 20}, .shader = "Custom/VertexColor TransparentCutout"},
          {.name = "lit", .at = {0, 0, 30}}},
         {"unlit", "cutout", "lit"}},
        {"opaque: depth before texture",
         {{.name = "moss", .at = {0, 0, 5}, .texture = "moss"},
          {.name = "bark", .at = {0, 0, 20}, .texture = "bark"},
          {.name = "plain", .at = {0, 0, 30}},
          {.name = "missing", .at = {0, 0, 35}, .texture = "none"}},
         {"moss", "bark", "plain", "missing"}},
        {"opaque: by the nearest point of the box",
         {{.name = "small", .at = {0, 0, 12}},
          {.name = "long", .at = {0, 0, 20}, .stretch = {1, 6, 19}}},
         {"long", "small"}},
        {"opaque: a floor after what stands on it, by its farthest point",
         {{.name = "floor", .at = {0, -1, 20}, .stretch = {20, 0.2f, 30}},
          {.name = "post", .at = {0, 0, 30}},
          {.name = "far post", .at = {0, 0, 40}}},
         {"post", "floor", "far post"}},
        {"opaque at one depth: list order, whatever the shader or texture",
         {{.name = "a", .at = {-2, 0, 10}, .texture = "moss"},
          {.name = "b", .at = {2, 0, 10}, .shader = "Unlit/Texture"},
          {.name = "c", .at = {0, 0, 10}},
          {.name = "d", .at = {0, 2, 10}, .texture = "bark"}},
         {"a", "b", "c", "d"}},
        {"blended at one depth: list order",
         {{.name = "a", .at = {-2, 0, 10}, .queue = 3000, .shader = "Sprite"},
          {.name = "b", .at = {2, 0, 10}, .queue = 3000, .shader = "Sprite"},
          {.name = "c", .at = {0, 0, 10}, .queue = 3000, .shader = "Sprite"}},
         {"a", "b", "c"}},
        {"the queue, not the shader, picks the order: blending in an opaque queue",
         {{.name = "far", .at = {0, 0, 30}, .shader = "Sprite"},
          {.name = "near", .at = {0, 0, 5}, .shader = "Sprite"}},
         {"near", "far"}},
        {"the queue, not the shader, picks the order: opaque from queue 2500",
         {{.name = "near", .at = {0, 0, 5}, .queue = 2500},
          {.name = "far", .at = {0, 0, 30}, .queue = 2500}},
         {"far", "near"}},
        {"a screen mesh is not the camera's",
         {{.name = "fade", .at = {0, 0, 5}, .queue = 5000, .shader = "Sprite", .mesh = "screen"},
          {.name = "box", .at = {0, 0, 5}}},
         {"box"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, or the parts of the case before would be collected with it.
        NewWorld();
        for (const Part& p : c.parts)
            Add(p);
        Collect();
        EXPECT_EQ(Order(), c.order);
    }
}

// The objects are added out of order, with shaders and textures that would sort differently. Only
// their depths of 4, 8, 18, 25, 40 and 60 give the expected order. Six names for six objects also
// show that each batch and set is a single draw.
TEST_F(DrawListTest, OpaqueBatchesSetsAndRenderersMixNearestFirst) {
    NewWorld();
    AddBatch("batch far", {0, 0, 40});
    Add({.name = "cutout mid", .at = {0, 0, 25}, .shader = "Custom/VertexColor TransparentCutout"});
    AddProps("props near", {0, 0, 8});
    Add({.name = "textured nearest", .at = {0, 0, 4}, .texture = "bark"});
    AddBatch("batch mid", {0, 0, 18});
    Add({.name = "unlit far", .at = {0, 0, 60}, .shader = "Unlit/Texture", .texture = "moss"});
    Collect();
    EXPECT_EQ(Order(), (Names{"textured nearest", "props near", "batch mid", "cutout mid",
                              "batch far", "unlit far"}));
}

TEST_F(DrawListTest, OnlyWhatTouchesTheViewVolumeIsDrawnAndWhatLiesOutsideItIsCounted) {
    // Culled means left out and counted in culled(). Skipped means left out for another reason
    // (layer, visibility, unknown mesh) and not counted.
    enum Outcome { Drawn, Culled, Skipped };
    struct Case {
        Part part;
        Outcome outcome;
    } cases[] = {
        {{.name = "ahead", .at = {0, 0, 10}}, Drawn},
        {{.name = "behind", .at = {0, 0, -10}}, Culled},
        {{.name = "past the far plane", .at = {0, 0, 150}}, Culled},
        {{.name = "off to the right", .at = {30, 0, 10}}, Culled},
        {{.name = "below", .at = {0, -30, 10}}, Culled},
        // Its centre is outside, but not the whole box.
        {{.name = "across the edge", .at = {11.5f, 0, 10}, .scale = 2.0f}, Drawn},
        {{.name = "on a hidden layer", .at = {0, 0, 10}, .layer = kHiddenLayer}, Skipped},
        {{.name = "hidden", .at = {0, 0, 10}, .visible = false}, Skipped},
        {{.name = "unknown mesh", .at = {0, 0, 10}, .mesh = "no-such-mesh"}, Skipped},
    };
    NewWorld();
    Names drawn;
    int culled = 0;
    // The view is 90 degrees wide, so its edge lies at x = z. The box "across the edge" covers x
    // 10.5 to 12.5 and z 9 to 11: at z 11 the view reaches x 11, so a corner of the box is inside
    // it though its centre at 11.5 is not.
    for (const Case& c : cases) {
        Add(c.part);
        if (c.outcome == Drawn) drawn.push_back(c.part.name);
        // The comparison adds 1 or 0. The table gives four: behind, past the far plane, to the
        // right and below.
        culled += c.outcome == Culled;
    }
    // Batches and prop sets are culled as a whole, each counting once.
    AddBatch("block ahead", {0, 0, 20});
    AddBatch("block behind", {0, 0, -20});
    AddProps("props ahead", {0, 0, 25});
    AddProps("props behind", {0, 0, -25});
    // The block and the props behind the eye make it six. The two members of the block do not
    // count on their own.
    culled += 2;
    Collect();

    // Both lists are sorted by name, since this test asks only which objects are drawn and not in
    // what order.
    Names order = Order();
    std::sort(order.begin(), order.end());
    drawn.insert(drawn.end(), {"block ahead", "props ahead"});
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(order, drawn) << "the members of a batch draw only through it";
    EXPECT_EQ(list.culled(), culled);
}

// A set of opaque parts longer than a cell (a row of houses down a whole course) lays its mesh
// out cell by cell and draws only the run of cells in view, as one range of its indices; blended
// sets and sets within one cell (however they straddle the cell lines) draw whole.
TEST_F(DrawListTest, LongOpaqueSetsDrawOnlyTheirCellsInView) {
    NewWorld();
    const float cell = engine::PropSet::kCellSize;
    // Places a white part at every step from one end to the other, both ends included. The last
    // part of the long rows, at five cells, is the one that opens the seventh cell.
    auto row = [](engine::PropSet* set, float from, float to, float step) {
        for (float z = from; z <= to; z += step)
            set->parts.Add({0, 0, z}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 1});
    };
    GameObject* longGo = world().CreateGameObject("long street");
    auto* street = longGo->AddComponent<engine::PropSet>();
    row(street, -cell, 5 * cell, 8.0f);  // seven cells, from behind the eye to past the far plane
    GameObject* smallGo = world().CreateGameObject("small");
    smallGo->transform().SetPosition({0, 0, 10});
    auto* small = smallGo->AddComponent<engine::PropSet>();
    // The end parts are only 4 apart, far less than a cell, so the set is expected to have no
    // cells at all.
    row(small, -2.0f, 2.0f, 1.0f);
    GameObject* glassGo = world().CreateGameObject("glass");
    auto* glass = glassGo->AddComponent<engine::PropSet>();
    // The same row as the street. The queue alone makes it a blended set, which stays whole
    // however long it is.
    glass->material.renderQueue = 3000;
    row(glass, -cell, 5 * cell, 8.0f);
    Collect();

    // The sizes are asserted before anything is indexed, so that a wrong grouping ends the test
    // here and not in a read past the end.
    ASSERT_EQ(street->groups().size(), 1u);
    const auto& cells = street->groups()[0].cells;
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_TRUE(small->groups()[0].cells.empty());
    EXPECT_TRUE(glass->groups()[0].cells.empty());
    // The camera sees z 0.3 .. 100: the cells from 0 and from 64, in one draw, not the one
    // behind the eye nor the four past the far plane.
    const DrawList::Draw* streetDraw = nullptr;
    int streetDraws = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (NameOf(list[i]) == "long street") streetDraw = &list[i], ++streetDraws;
    ASSERT_EQ(streetDraws, 1);
    // The cells run from the farthest behind the eye onwards, so cells[1] begins at 0 and cells[2]
    // at 64. One draw can cover both only because the second one's indices start where the first
    // one's end, which the third check holds the mesh to.
    EXPECT_EQ(streetDraw->firstIndex, cells[1].firstIndex);
    EXPECT_EQ(streetDraw->indexCount, cells[1].indexCount + cells[2].indexCount);
    EXPECT_EQ(cells[2].firstIndex, cells[1].firstIndex + cells[1].indexCount);
    // Cells out of view count one by one: one behind the eye and four past the far plane. The
    // small set and the glass add none.
    EXPECT_EQ(list.culled(), 5);
    EXPECT_EQ(list.size(), 3u);  // and the small set and the glass, whole

    // With every cell in view the mesh draws whole, in one draw.
    camera->farClipPlane = 1000.0f;
    // From z -100 the street lies between 36 and 420 ahead, well inside the new far plane of 1000.
    camera->transform().SetPosition({0, 0, -100});
    Collect();
    streetDraws = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (NameOf(list[i]) == "long street") streetDraw = &list[i], ++streetDraws;
    ASSERT_EQ(streetDraws, 1);
    // A count of 0 stands for the whole mesh. A draw of nothing is never meant by it here, as the
    // street is in full view.
    EXPECT_EQ(streetDraw->indexCount, 0u);
    EXPECT_EQ(list.culled(), 0);
}

TEST_F(DrawListTest, BlobShadowsBeyondTheShadowDistanceFromTheEyeAreLeftOut) {
    struct Case {
        const char* name;
        glm::vec3 at;
        bool blobShadow;
        bool drawn;
    } cases[] = {
        {"near shadow", {0, 0, 20}, true, true},
        {"far shadow", {0, 0, 40}, true, false},
        // 26 deep but 27.9 away: within.
        {"shadow aside", {10, 0, 26}, true, true},
        // 29 deep but 30.7 away: the distance counts, not the depth.
        {"shadow farther aside", {10, 0, 29}, true, false},
        {"far box", {0, 0, 40}, false, true},
    };
    NewWorld();
    // The setting is static and outlives the test's world; TearDown puts the old value back.
    engine::RenderSettings::SetShadowDistance(30.0f);
    Names drawn;
    for (const Case& c : cases) {
        // These are ordinary boxes with the shadow flag set. The flag alone makes the distance
        // count, as "far shadow" and "far box" stand at the same point and only the box is drawn.
        Add({.name = c.name, .at = c.at, .blobShadow = c.blobShadow});
        if (c.drawn) drawn.push_back(c.name);
    }
    Collect();
    Names order = Order();
    std::sort(order.begin(), order.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(order, drawn);
    EXPECT_EQ(list.culled(), 0) << "a shadow left out is not outside the view";
}

TEST_F(DrawListTest, TextureNamesAreLookedUpWhenTheyChangeAndForEachDevice) {
    NewWorld();
    MeshRenderer* r = Add({.name = "post", .at = {0, 0, 10}, .texture = "bark"});
    AddBatch("block", {0, 0, 20});
    // Finds the renderer's draw by its material and gives the texture handle. The 0 for a missing
    // draw equals none of the fake's handles (1, 9 and 40), so the checks below would fail on it.
    auto texture = [&] {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].material == &r->material) return list[i].texture;
        return 0u;
    };
    Collect();
    Collect();
    // Two collections, but one look-up: the slot found the first time is kept with the name. The
    // batch's members add none of their own, or the count for the empty name would be higher.
    EXPECT_EQ(textures.lookups["bark"], 1);
    EXPECT_EQ(textures.lookups[""], 1) << "the batch's plain material";
    EXPECT_EQ(texture(), 9u);

    // Only the renderer's name has changed, so only "moss" is asked for. The batch's material
    // keeps its slot, and the count for the empty name is still 1 until the device changes.
    r->material.mainTexture = "moss";
    Collect();
    EXPECT_EQ(textures.lookups["moss"], 1);
    EXPECT_EQ(texture(), 40u);

    // Slots belong to the device that gave them, so another owner makes every name be asked for
    // again though none has changed. "moss" moves from slot 2 to slot 3 of the fake, and both hold
    // 40.
    textures.device = 8;
    Collect();
    EXPECT_EQ(textures.lookups["moss"], 2);
    EXPECT_EQ(textures.lookups[""], 2);
    EXPECT_EQ(texture(), 40u);
}

// Copies of one prop set (a template's) share their merged mesh; the opaque copies of one colour
// and winding in view become one draw of many instances, placed in the order by the nearest.
TEST_F(DrawListTest, OpaqueCopiesOfOneSetJoinIntoOneDrawPlacedByTheNearest) {
    // One copy and how it differs from the set it is made from. The first copy of a case is that
    // set itself.
    struct Copy {
        const char* name;
        glm::vec3 at;
        // At -1 the copy is mirrored, which turns its triangles' winding round, so it cannot share
        // a draw with an unmirrored one.
        float scaleX = 1.0f;
        glm::vec4 color{1.0f};
        // Adds a third part, after which the copy's rows no longer match those of the first set
        // and it needs a merged mesh of its own.
        bool otherRows = false;
    };
    struct Case {
        const char* what;
        std::vector<Copy> copies;
        const char* shader = "Diffuse";
        int queue = 2000;
        Names order;                      // with a plain box at z 15
        // In step with order. In the first case the set is named after "a" at z 30, yet comes
        // before the box at 15 because its nearest copy, "b", is at 10. It has 3 instances, as "d"
        // is behind the eye.
        std::vector<uint32_t> instances;  // per draw
    } cases[] = {
        {"copies in view join, the one behind is left out",
         {{"a", {0, 0, 30}}, {"b", {0, 0, 10}}, {"c", {0, 0, 20}}, {"d", {0, 0, -20}}},
         "Diffuse",
         2000,
         {"a", "box"},
         {3, 1}},
        {"a copy of another colour draws apart",
         {{"a", {0, 0, 10}}, {"b", {0, 0, 20}, 1.0f, {1, 0, 0, 1}}},
         "Diffuse",
         2000,
         {"a", "box", "b"},
         {1, 1, 1}},
        {"a mirrored copy draws apart",
         {{"a", {0, 0, 10}}, {"b", {0, 0, 20}, -1.0f}},
         "Diffuse",
         2000,
         {"a", "box", "b"},
         {1, 1, 1}},
        {"other rows make another mesh",
         {{"a", {0, 0, 10}}, {"b", {0, 0, 20}, 1.0f, {1, 1, 1, 1}, true}},
         "Diffuse",
         2000,
         {"a", "box", "b"},
         {1, 1, 1}},
        {"blended copies draw one by one, farthest first",
         {{"a", {0, 0, 10}}, {"b", {0, 0, 20}}},
         "Sprite",
         3000,
         {"box", "b", "a"},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        // Of the shader the plain rows draw with, so that depth alone places it among them.
        Add({.name = "box", .at = {0, 0, 15}, .shader = "Custom/VertexColor Diffuse"});
        // The first copy is built from scratch and the others are instantiated from it. Its shader
        // and queue are set first, because the copies are given neither afterwards.
        engine::PropSet* first = nullptr;
        for (const Copy& copy : c.copies) {
            GameObject* go = nullptr;
            if (!first) {
                first = AddProps(copy.name, copy.at);
                first->material.shader = c.shader;
                first->material.renderQueue = c.queue;
                go = first->gameObject();
            } else {
                go = world().Instantiate(first->gameObject());
                go->SetName(copy.name);
                go->transform().SetPosition(copy.at);
            }
            go->transform().SetLocalScale({copy.scaleX, 1, 1});
            // Scale and colour are set on every copy, the first included, so that nothing is
            // carried over from the set it was made from.
            auto* set = go->GetComponent<engine::PropSet>();
            set->material.color = copy.color;
            if (copy.otherRows) set->parts.Add({0, 1, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 1});
        }
        Collect();
        EXPECT_EQ(Order(), c.order);
        // A draw of a single object reports 1 instance, not 0, the plain box included.
        std::vector<uint32_t> instances;
        for (size_t i = 0; i < list.size(); ++i)
            instances.push_back(list[i].instanceCount);
        EXPECT_EQ(instances, c.instances);
    }

    // The joined draw's instances are the copies in view, each with its own pose.
    NewWorld();
    engine::PropSet* a = AddProps("a", {0, 0, 30});
    for (float z : {10.0f, 20.0f}) {
        GameObject* go = world().Instantiate(a->gameObject());
        go->transform().SetPosition({0, 0, z});
    }
    Collect();
    ASSERT_EQ(list.size(), 1u);
    const DrawList::Draw& d = list[0];
    ASSERT_EQ(d.instanceCount, 3u);
    std::vector<float> zs;
    // The instances of a draw lie together in the list's array, from firstInstance on. Column 3 of
    // a glm matrix is the translation, so its z is the copy's depth.
    for (uint32_t i = 0; i < d.instanceCount; ++i)
        zs.push_back(list.instanceModel(d.firstInstance + i)[3].z);
    // The order of the instances within a draw is not part of the check, so the depths are sorted
    // first.
    std::sort(zs.begin(), zs.end());
    EXPECT_EQ(zs, (std::vector<float>{10, 20, 30}));
    // The draw's own model is that of its first instance, so code that reads only the model still
    // gets the pose of a real copy.
    EXPECT_EQ(d.model, list.instanceModel(d.firstInstance));

    // Many different sets, two copies each: every pair still finds its own draw as the table of
    // meshes grows.
    NewWorld();
    constexpr int kSets = 150;
    // The sets lie from z 10 to 84.5 and their copies at z 60, all before the far plane at 100, so
    // none is lost to culling.
    for (int i = 0; i < kSets; ++i) {
        engine::PropSet* set = AddProps("set", {0, 0, 10.0f + static_cast<float>(i) * 0.5f});
        // The height of this third part, 0 to 1.49 in steps of 0.01, is all that sets the rows
        // apart. If two sets were taken for one, there would be fewer than 150 draws and one of 4
        // instances.
        set->parts.Add({0, static_cast<float>(i) * 0.01f, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 1});
        world().Instantiate(set->gameObject())->transform().SetPosition({1, 0, 60});
    }
    Collect();
    ASSERT_EQ(list.size(), static_cast<size_t>(kSets));
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].instanceCount, 2u) << i;
}

TEST_F(DrawListTest, TheScreenListHoldsTheVisibleScreenMeshesByQueueThenListOrder) {
    NewWorld();
    Add({.name = "flash", .at = {}, .queue = 5000, .shader = "Sprite", .mesh = "screen"});
    Add({.name = "fade", .at = {}, .queue = 4000, .shader = "Sprite", .mesh = "screen"});
    Add({.name = "tint", .at = {}, .queue = 4000, .shader = "Sprite", .mesh = "screen"});
    Add({.name = "off", .at = {}, .queue = 1000, .mesh = "screen", .visible = false});
    Add({.name = "box", .at = {0, 0, 10}});
    // No camera takes part here, so the positions do not matter. "flash" is added first but has
    // the higher queue; "fade" and "tint" share a queue and keep the order they were added in. The
    // hidden "off" would otherwise lead with queue 1000, and the box is not a screen mesh.
    list.CollectScreen(textures);
    EXPECT_EQ(Order(), (Names{"fade", "tint", "flash"}));
}

}  // namespace

// Scenery between the eye and the camera's focus: the eye at the origin, the focus 10 ahead and
// 2 below, a zone 0.8 around that line ending 0.5 before the focus.
TEST(DrawListInTheWayTest, BoxesAcrossTheLineOfSightBeforeTheFocusAreInTheWay) {
    // The line drops 2 over 10 ahead and is about 10.2 long, so the zone ends near z 9.5. The box
    // at the focus begins at 9.7 and is clear of it. The posts show the radius: one begins at x
    // 0.6, within 0.8, the other at 1.0. The floor's top at -3 is more than 0.8 below the line.
    const glm::vec3 eye{0, 0, 0}, focus{0, -2, 10};
    constexpr float kRadius = 0.8f, kMargin = 0.5f;
    // Holding the line is not enough by itself: the flat spread, 600 by 12 by 400, holds all of it
    // and is not in the way, while the box of 2 units around the eye is.
    struct Case {
        const char* what;
        glm::vec3 min, max;
        bool inTheWay;
    } cases[] = {
        {"a wall across the line halfway", {-5, -3, 4}, {5, 3, 5}, true},
        {"a side wall the line passes through", {-0.5f, -4, 0}, {0.5f, 4, 64}, true},
        {"a post just beside the line, within the radius", {0.6f, -2, 5}, {1.0f, 2, 5.5f}, true},
        {"a post beside the line, beyond the radius", {1.0f, -2, 5}, {1.5f, 2, 5.5f}, false},
        {"the floor under the focus", {-10, -3.5f, 0}, {10, -3, 20}, false},
        {"a flat spread the line runs through (the ground and the town on it)",
         {-300, -4, -100},
         {300, 8, 300},
         false},
        {"a wall behind the focus", {-5, -5, 11}, {5, 5, 12}, false},
        {"a box at the focus itself (the one it follows)",
         {-0.3f, -2.4f, 9.7f},
         {0.3f, -1.6f, 10.3f},
         false},
        {"a box behind the eye", {-5, -5, -3}, {5, 5, -1}, false},
        {"a wall to one side", {3, -5, 0}, {4, 5, 64}, false},
        {"a box holding the eye", {-1, -1, -1}, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Bounds b;
        // The bounds start empty and grow to take in the two corners, so min and max end up as the
        // table gives them.
        b.Encapsulate(c.min);
        b.Encapsulate(c.max);
        EXPECT_EQ(DrawList::InTheWay(b, eye, focus, kRadius, kMargin), c.inTheWay);
    }
}

TEST_F(DrawListTest, ScenerySeenInTheWayOfTheFocusIsThinnedAndCopiesInTheWayDrawAlone) {
    NewWorld();
    Add({.name = "wall in the way", .at = {0, 0, 5}, .stretch = {6, 6, 0.5f}});
    Add({.name = "aside", .at = {3, 0, 5}});
    Add({.name = "character in the way", .at = {0, 0, 8}, .layer = 3});
    Add({.name = "glass in the way", .at = {0, 0, 6}, .queue = 3000, .shader = "Sprite"});
    Add({.name = "behind", .at = {0, 0, 20}, .stretch = {6, 6, 1}});
    engine::PropSet* set = AddProps("copy in the way", {0, 0, 7});
    // Both copies stand at z 30, beyond the focus set later at 15, so only the first set at z 7
    // can be in the way. All three share a name, and only the instance count tells their draws
    // apart.
    for (float x : {3.0f, -3.0f}) {
        GameObject* copy = world().Instantiate(set->gameObject());
        copy->SetName("copy in the way");
        copy->transform().SetPosition({x, 0, 30});
    }
    // Counts the thinned draws under each name. The sum makes an entry even when it adds 0, so the
    // map also shows which draws exist, and " joined" marks those with several instances.
    const auto faded = [&] {
        std::map<std::string, int> out;
        for (size_t i = 0; i < list.size(); ++i)
            out[NameOf(list[i]) + (list[i].instanceCount > 1 ? " joined" : "")] +=
                list[i].faded ? 1 : 0;
        return out;
    };
    // Without a focus nothing is thinned and the copies join.
    Collect();
    EXPECT_EQ(faded(), (std::map<std::string, int>{{"wall in the way", 0},
                                                   {"aside", 0},
                                                   {"character in the way", 0},
                                                   {"glass in the way", 0},
                                                   {"behind", 0},
                                                   {"copy in the way joined", 0}}));
    // The focus lies straight ahead at z 15. The wall at 5 and the set at 7 are before it,
    // "behind" at 20 is past it and "aside" begins at x 2.5, off the line.
    camera->SetFocus({0, 0, 15});
    // Layer 3 is taken out of the mask, which is what spares the character though it stands on the
    // line at z 8. The glass is on a thinned layer and is spared as a blended draw.
    camera->thinnedLayers = ~(1 << 3);
    Collect();
    // A thinned copy cannot share a draw with solid ones, so the set at z 7 leaves the group and
    // the two copies at z 30 remain joined.
    EXPECT_EQ(faded(), (std::map<std::string, int>{{"wall in the way", 1},
                                                   {"aside", 0},
                                                   {"character in the way", 0},
                                                   {"glass in the way", 0},
                                                   {"behind", 0},
                                                   {"copy in the way", 1},
                                                   {"copy in the way joined", 0}}));
}

// A camera that culls by occlusion leaves out what lies wholly behind an occluding set's faces,
// and counts it; a face that is not drawn solid towards the eye hides nothing.
TEST_F(DrawListTest, WhatLiesWhollyBehindAnOccludingFaceIsLeftOut) {
    // Each case but the first changes one thing that stops the wall from hiding. The last field
    // has no default, so every case has to say what it expects.
    struct Case {
        const char* what;
        bool cameraCulls = true;
        bool occluder = true;
        float turn = 0.0f;   // the wall's turn about y, degrees: 180 shows the eye its back
        float alpha = 1.0f;  // the wall's row
        int queue = 2000;
        bool focusBehind = false;  // the wall stands in the way of the camera's focus
        bool hiddenDrawn;
    } cases[] = {
        {.what = "behind an occluding wall", .hiddenDrawn = false},
        {.what = "the camera does not cull by occlusion",
         .cameraCulls = false,
         .hiddenDrawn = true},
        {.what = "the set does not occlude", .occluder = false, .hiddenDrawn = true},
        {.what = "the wall turned away", .turn = 180.0f, .hiddenDrawn = true},
        {.what = "a see-through row", .alpha = 0.5f, .hiddenDrawn = true},
        {.what = "a blended wall", .queue = 3000, .hiddenDrawn = true},
        {.what = "the wall thinned in the way of the focus",
         .focusBehind = true,
         .hiddenDrawn = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        camera->occlusionCulling = c.cameraCulls;
        // A quad 8 across at z 10 (its front faces -z, the eye), a box behind its middle, one
        // rising above it, and a long set of three cells behind it: the first wholly behind
        // the wall, the second with a tower seen above it, the third beyond the far plane.
        GameObject* wallGo = world().CreateGameObject("wall");
        wallGo->transform().SetPosition({0, 0, 10});
        wallGo->transform().SetEulerAngles({0, c.turn, 0});
        auto* wall = wallGo->AddComponent<engine::PropSet>();
        wall->mesh = "quad";
        wall->occluder = c.occluder;
        wall->material.renderQueue = c.queue;
        wall->parts.Add({0, 0, 0}, {8, 8, 1}, {0, 0, 0}, {1, 1, 1, c.alpha});
        // The wall reaches 4 to each side at z 10, so at z 30 it covers up to 12. This box is well
        // within that, while the next one, at height 14.5 to 15.5, shows above it.
        Add({.name = "hidden", .at = {0, 0, 30}});
        Add({.name = "rising above", .at = {0, 15, 30}});
        GameObject* rowGo = world().CreateGameObject("houses behind");
        auto* row = rowGo->AddComponent<engine::PropSet>();
        // Parts every 8 from z 20 to 204, which fill three cells. They are small and stand on the
        // axis, so the wall covers each of them.
        for (float z = 20; z < 20 + 3 * engine::PropSet::kCellSize; z += 8)
            row->parts.Add({0, 0, z}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1, 1});
        // The wall covers up to 40 at this depth, so the tower at 60 is seen above it and keeps
        // its whole cell drawn. It is added last but still falls into the second cell, as the
        // position decides and not the order of the rows.
        row->parts.Add({0, 60, 100}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1, 1});
        // The wall at z 10 is then in the way of the focus and is drawn thinned, so what is behind
        // it shows through and must not be left out.
        if (c.focusBehind) camera->SetFocus({0, 0, 30});
        Collect();
        const Names order = Order();
        const auto drawn = [&](const char* name) {
            return std::find(order.begin(), order.end(), name) != order.end();
        };
        EXPECT_EQ(drawn("hidden"), c.hiddenDrawn);
        EXPECT_TRUE(drawn("rising above"));
        // The third cell is past the far plane and is culled by the view, so it does not count as
        // occluded.
        EXPECT_EQ(list.occluded(), c.hiddenDrawn ? 0 : 2) << "the box and the first cell";
        const auto& cells = row->groups()[0].cells;
        ASSERT_EQ(cells.size(), 3u);
        const auto at = std::find(order.begin(), order.end(), "houses behind");
        ASSERT_NE(at, order.end());
        // Order has one name for each draw, so a position in it is also the draw's index in the
        // list.
        const DrawList::Draw& houses = list[static_cast<size_t>(at - order.begin())];
        // With the first cell hidden the range starts at the second and covers it alone. Otherwise
        // it starts at the first and covers both.
        EXPECT_EQ(houses.firstIndex, cells[c.hiddenDrawn ? 0 : 1].firstIndex);
        EXPECT_EQ(houses.indexCount,
                  cells[1].indexCount + (c.hiddenDrawn ? cells[0].indexCount : 0));
    }
}

// A shape with a far version draws it where it is narrower on screen than DrawList::kFarSize:
// this camera sees a width of 1 so beyond a depth of about 17. A long set switches cell by cell.
TEST_F(DrawListTest, ShapesSmallOnScreenDrawTheirFarVersion) {
    const engine::Mesh* cylinder = engine::MeshLibrary::Find("cylinder");
    const engine::Mesh* far = engine::MeshLibrary::FarVersion("cylinder");
    // Without this, a missing far version would be null and the comparisons with it below would
    // mean nothing.
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(engine::MeshLibrary::FarVersion("box"), nullptr);
    // The view is twice as wide as it is deep. A width of 1 takes 1/24 of it at depth 12 and is
    // drawn in full, but 1/80 at 40 and turns to the far version. At scale 4 it takes 1/20 at 40
    // and stays full. The box has no far version to turn to.
    struct Case {
        const char* name;
        glm::vec3 at;
        const char* mesh;
        float scale;
        bool farDrawn;
    } cases[] = {
        {"near", {0, 0, 12}, "cylinder", 1.0f, false},
        {"far", {0, 0, 40}, "cylinder", 1.0f, true},
        {"far but wide", {0, 0, 40}, "cylinder", 4.0f, false},
        {"far box", {0, 0, 40}, "box", 1.0f, false},
    };
    // Under an orthographic camera, size on screen does not shrink with depth, so the same
    // cylinders are all expected in full.
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        NewWorld();
        camera->orthographic = orthographic;
        camera->orthographicSize = 10.0f;
        for (const Case& c : cases)
            Add({.name = c.name, .at = c.at, .mesh = c.mesh, .scale = c.scale});
        Collect();
        for (const Case& c : cases) {
            // The draws come sorted by depth, so each case is found through its renderer's name
            // and then by the address of its material. The names must differ for this to work.
            const auto at = std::find_if(renderers.begin(), renderers.end(), [&](auto* r) {
                return r->gameObject()->name() == c.name;
            });
            const DrawList::Draw* d = nullptr;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].material == &(*at)->material) d = &list[i];
            ASSERT_NE(d, nullptr) << c.name;
            const bool wantFar = c.farDrawn && !orthographic;
            EXPECT_EQ(d->mesh == far, wantFar) << c.name;
            if (!wantFar && std::string(c.mesh) == "cylinder") {
                EXPECT_EQ(d->mesh, cylinder) << c.name;
            }
        }
    }

    // Cylinders one wide every 8 along z from 0: the first cell (0 .. 63) is drawn in full, the
    // second (from 64) in the far version, the rest lie beyond the far plane.
    NewWorld();
    GameObject* go = world().CreateGameObject("trunks");
    auto* set = go->AddComponent<engine::PropSet>();
    set->mesh = "cylinder";
    for (float z = 0; z < 4 * engine::PropSet::kCellSize; z += 8)
        set->parts.Add({0, 0, z}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 1});
    Collect();
    ASSERT_EQ(set->groups().size(), 1u);
    const engine::PropSet::Group& g = set->groups()[0];
    ASSERT_EQ(g.cells.size(), 4u);
    // Each far cell covers the same parts as the cell of the same index, but its range counts into
    // farMesh and not into mesh.
    ASSERT_EQ(g.farCells.size(), 4u);
    std::vector<const DrawList::Draw*> draws;
    for (size_t i = 0; i < list.size(); ++i)
        draws.push_back(&list[i]);
    ASSERT_EQ(draws.size(), 2u);
    // The two draws may come in either order; the one of the full mesh is put first for the checks
    // below.
    if (draws[0]->mesh != g.mesh.get()) std::swap(draws[0], draws[1]);
    EXPECT_EQ(draws[0]->mesh, g.mesh.get());
    EXPECT_EQ(draws[0]->firstIndex, g.cells[0].firstIndex);
    // A cell takes one version for all its parts. The trunks from z 24 to 56 would each be small
    // enough for the far version, yet are drawn in full with those near the eye.
    EXPECT_EQ(draws[0]->indexCount, g.cells[0].indexCount);
    EXPECT_EQ(draws[1]->mesh, g.farMesh.get());
    EXPECT_EQ(draws[1]->firstIndex, g.farCells[1].firstIndex);
    EXPECT_EQ(draws[1]->indexCount, g.farCells[1].indexCount);
    // The far version has to be worth the switch: at most half the indices for the same parts.
    EXPECT_LE(g.farCells[1].indexCount, g.cells[1].indexCount / 2);

    // A wide part (a canopy) keeps to a run of its own, so the narrow one beside it (its trunk)
    // still takes the far version where it is small and the canopy is not.
    NewWorld();
    GameObject* grove = world().CreateGameObject("grove");
    auto* tree = grove->AddComponent<engine::PropSet>();
    tree->mesh = "cylinder";
    // This trunk is 4 high but only 1 wide, and the run's width below is 1, so height does not
    // count. At depth 40 it takes 1/80 of the view and the canopy, 6 wide, about 1/13.
    tree->parts.Add({0, 0, 40}, {1, 4, 1}, {0, 0, 0}, {1, 1, 1, 1});
    tree->parts.Add({0, 4, 40}, {6, 0.5f, 6}, {0, 0, 0}, {1, 1, 1, 1});
    Collect();
    ASSERT_EQ(tree->groups().size(), 1u);
    const engine::PropSet::Group& t = tree->groups()[0];
    ASSERT_EQ(t.cells.size(), 2u) << "the trunk's run and the canopy's";
    EXPECT_FLOAT_EQ(t.cells[0].width, 1.0f);
    EXPECT_FLOAT_EQ(t.cells[1].width, 6.0f);
    std::vector<const engine::Mesh*> meshes;
    for (size_t i = 0; i < list.size(); ++i)
        meshes.push_back(list[i].mesh);
    // Sorted by address, so the check asks for exactly one draw of each mesh without fixing which
    // comes first.
    std::sort(meshes.begin(), meshes.end());
    std::vector<const engine::Mesh*> want{t.mesh.get(), t.farMesh.get()};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(meshes, want);
}
