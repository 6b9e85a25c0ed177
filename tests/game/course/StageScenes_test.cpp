// The stage scenes and pickup templates as built into the content folder: the names, layers,
// tags and wiring that the course builders, the stage flow and the enemies rely on.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/course/DebugStageBase.h"
#include "game/course/MoveIsland.h"
#include "game/player/CheckPlayerSide.h"
#include "game/player/GroundHeightGetter.h"
#include "game/player/NinjaCamera.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/SlashCollision.h"
#include "game/stage/RespawnCommand.h"
#include "game/stage/StageFlowBase.h"

namespace {

using edo::StageFlowBase;
using engine::GameObject;

// Numbers below ten get a leading zero: prefix "St01_bl" and 3 give "St01_bl03". The same string
// serves as the prefab's file name in the fixture's SetUp and as the object's name in the loaded
// scene, so both must follow this pattern.
std::string BlockName(const std::string& prefix, int n) {
    return prefix + (n < 10 ? "0" : "") + std::to_string(n);
}

// Compares the type's name as text, so a test can ask for a builder such as ST01Manager without
// including its header. It looks at the object's own components, not at those of its children.
bool HasComponentNamed(const GameObject* go, const std::string& type) {
    for (const engine::Component* c : go->components())
        if (type == c->typeName()) return true;
    return false;
}

// Judges the one collider that GetComponent returns: a solid collider gives null, just as having
// no collider does.
const engine::Collider* TriggerOn(const GameObject* go) {
    const auto* c = go->GetComponent<engine::Collider>();
    return c && c->isTrigger ? c : nullptr;
}

// Engine over the built content, started at the title as the program does.
class BuiltContentTest : public edo::test::TitleStartedTest {
protected:
    // The debug stage's choice is reset through the class, not through an object in the world, so
    // it can wait until the engine is torn down. Without the reset, a choice made in one test
    // would carry over into the next.
    void TearDown() override {
        TitleStartedTest::TearDown();
        edo::DebugStageBase::ResetChoiceForTesting();
    }
    // Gives null for a missing child, so callers have to assert on the result before using it.
    static const GameObject* Child(const GameObject* go, const char* name) {
        const engine::Transform* t = go->transform().Find(name);
        return t ? t->gameObject() : nullptr;
    }
};

// Each string is both a template's name and the tag on its root. The order counts too: the scene
// test compares the stage flow's five template references with this list index by index.
constexpr const char* kItemTags[] = {"ItemHurosiki", "ItemHook", "ItemMizugumo", "ItemOnigiri",
                                     "ItemHyorou"};

using PickupTemplateTest = BuiltContentTest;

// Works on the loaded asset itself, not on a copy in the world, so these are the values as stored
// before any behaviour has run.
TEST_F(PickupTemplateTest, EachPickupIsATaggedItemWithATouchVolumeAndASpotMarker) {
    for (const char* tag : kItemTags) {
        SCOPED_TRACE(tag);
        std::string error;
        const engine::PrefabAsset* asset = engine::PrefabCache::Load(tag, error);
        ASSERT_NE(asset, nullptr) << error;
        const GameObject* root = asset->root;
        EXPECT_EQ(root->tag(), tag);
        // Layer 10 is the one the stage scenes name "Item", and the spot marker's 13 below is
        // "Wall"; the layer table in the scene test pins both numbers.
        EXPECT_EQ(root->layer(), 10);
        EXPECT_NE(TriggerOn(root), nullptr) << "the volume the ninja touches";
        int spots = 0;
        for (const engine::Transform* ch : root->transform().children()) {
            const GameObject* go = ch->gameObject();
            if (go->layer() != 13) continue;
            ++spots;
            EXPECT_NE(TriggerOn(go), nullptr);
            // Enemies read the tag of its parent; the ninja must not count it as a second item.
            EXPECT_FALSE(go->tag().rfind("Item", 0) == 0) << go->name();
        }
        EXPECT_EQ(spots, 1);
        std::vector<edo::MoveIsland*> movers;
        // The asset is held as const, while this search needs an object that is not. The cast is
        // for the lookup alone, and nothing is written through it.
        const_cast<GameObject*>(root)->GetComponentsInChildren(movers, true);
        EXPECT_FALSE(movers.empty()) << "the idle motion";
        for (const edo::MoveIsland* m : movers)
            EXPECT_NE(m->gameObject(), root) << "the root stays where the course put it";
    }
}

TEST_F(PickupTemplateTest, APickupPlacedAnywhereBobsAndTurnsInPlace) {
    engine::Layers::SetName(14, "Ground");  // what a stage scene names, for the blob shadow
    const glm::vec3 spot(6.0f, 4.0f, 201.0f);
    for (const char* tag : kItemTags) {
        SCOPED_TRACE(tag);
        GameObject* go =
            world().Instantiate(engine::PrefabCache::Get(tag), spot, glm::quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        const engine::Transform* model = go->transform().Find("Model");
        ASSERT_NE(model, nullptr);
        // Both extremes start far outside any real height, so the first frame replaces them.
        float low = 1e9f, high = -1e9f, maxDrift = 0.0f;
        const engine::Transform* spin = go->transform().Find("Model/Spin");
        ASSERT_NE(spin, nullptr);
        const glm::vec3 firstForward = spin->forward();
        bool turned = false;
        // 240 frames of 1/60 s make four seconds, the time a pickup has to show its whole bob and
        // a clear turn.
        for (int i = 0; i < 240; ++i) {
            Frames(1, 1.0f / 60.0f);
            const glm::vec3 p = model->position();
            // Heights are taken relative to the spot, and the checks below use the difference high
            // - low, so a model that rests a little above its root still passes.
            low = std::min(low, p.y - spot.y);
            high = std::max(high, p.y - spot.y);
            maxDrift = std::max(maxDrift, glm::length(glm::vec2(p.x - spot.x, p.z - spot.z)));
            // A dot product below 0.5 means more than 60 degrees away from the first direction.
            // The flag stays set once raised, so a model that has come full circle by the last
            // frame still counts as turned.
            if (glm::dot(spin->forward(), firstForward) < 0.5f) turned = true;
        }
        EXPECT_LT(maxDrift, 1e-3f);
        EXPECT_GT(high - low, 0.1f) << "it bobs";
        EXPECT_LT(high - low, 0.4f) << "around its spot";
        EXPECT_TRUE(turned);
        // Exact equality is meant: the motion belongs to the children, and the root may not move
        // by even a rounding error.
        EXPECT_EQ(go->transform().position(), spot);
        world().Destroy(go);
    }
}

// One row per stage scene. The builder's object name and its type name are null together, which
// sends the test down the tutorial's branch.
struct StageCase {
    const char* scene;
    const char* builder;  // null: the tutorial's fixed course
    const char* builderType;
    const char* blockPrefix;
    int blocks;
    // The least number of children under a block's "MoveItem". Zero switches off the marker checks
    // and the rice ball count altogether.
    int minMoveMarkers;
};

// googletest finds this overload by the argument's type and prints the scene's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.scene;
}

const StageCase kStages[] = {
    {"St01", "ST01", "ST01Manager", "St01_bl", 10, 3},
    {"St02", "ST02", "ST02Manager", "St02_bl", 10, 3},
    {"St03", "ST03", "ST03Manager", "St03_bl", 10, 4},
    {"St04", "ST04", "ST04Manager", "St04_bl", 10, 3},
    {"Tutorial", nullptr, nullptr, "Tutorial_bl", 5, 0},
};

class StageSceneTest : public BuiltContentTest, public ::testing::WithParamInterface<StageCase> {
protected:
    void SetUp() override {
        BuiltContentTest::SetUp();
        // A fatal assertion returns just from the function it stands in, so a failed base SetUp
        // would otherwise run on into the content checks.
        if (HasFatalFailure()) return;
        const StageCase& c = GetParam();
        // The blocks are compiled from their maps by the build; a build without them has no
        // course to check yet.
        for (int n = 0; n < c.blocks; ++n)
            if (!engine::Content::Exists("prefabs/" + BlockName(c.blockPrefix, n) + ".json"))
                GTEST_SKIP() << "block " << BlockName(c.blockPrefix, n) << " is not built";
    }
};

TEST_P(StageSceneTest, TheSceneHoldsWhatTheStageFlowAndTheCourseRelyOn) {
    const StageCase& c = GetParam();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.scene));

    const std::pair<const char*, int> layers[] = {
        {"Ignore Raycast", 2}, {"Player", 8},  {"Enemy", 9},       {"Item", 10},
        {"Wall", 13},          {"Ground", 14}, {"BridgeArea", 15}, {"DeepWater", 16}};
    for (auto& [name, layer] : layers)
        EXPECT_EQ(engine::Layers::NameToLayer(name), layer) << name;

    // The ninja runs in from behind the start line, and the main camera is its follow camera.
    GameObject* ninja = world().Find("Ninja");
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(ninja->transform().position(), glm::vec3(-2, 0, -24));
    const auto* player = ninja->GetComponent<edo::NinjaPlayer>();
    ASSERT_NE(player, nullptr);
    // Pairs each wired component with the child path it must sit on. Comparing the objects catches
    // a reference that has the right type but points to another part.
    const std::pair<const engine::Component*, const char*> wired[] = {
        {player->mGroundHeightObj.Get(), "GroundHeight"},
        {player->mCheckRightObj.Get(), "CheckRight"},
        {player->mCheckLeftObj.Get(), "CheckLeft"},
        {player->mSlashObj.Get(), "Slash"}};
    for (auto& [part, path] : wired) {
        ASSERT_NE(part, nullptr) << path;
        EXPECT_EQ(part->gameObject(), ninja->transform().Find(path)->gameObject()) << path;
    }
    // The hand objects may hang at any depth of the skeleton, so the check is for descent from the
    // ninja and not for a fixed path.
    for (const GameObject* hand :
         {player->hookHand.Get(), player->mizugumoLObj.Get(), player->mizugumoRObj.Get()}) {
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->transform().IsChildOf(&ninja->transform())) << hand->name();
    }
    ASSERT_EQ(player->effectTemplates.size(), 1u);
    EXPECT_EQ(player->effectTemplates[0].name(), "EffectSplash");
    GameObject* camera = world().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name(), "NinjaCamera");
    EXPECT_NE(camera->GetComponent<engine::Camera>(), nullptr);
    const auto* follow = camera->GetComponent<edo::NinjaCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->Target(), ninja);

    GameObject* flowObject = world().Find("StageFlow");
    ASSERT_NE(flowObject, nullptr);
    auto* flow = flowObject->GetComponent<StageFlowBase>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->limitType, StageFlowBase::LimitType::Unlimited);
    const engine::PrefabRef* templates[] = {&flow->itemHurosiki, &flow->itemHook,
                                            &flow->itemMizugumo, &flow->itemOnigiri,
                                            &flow->itemHyorou};
    // The reference is asserted before root() is followed, so an unwired template fails under its
    // tag's name.
    for (size_t i = 0; i < std::size(templates); ++i) {
        ASSERT_TRUE(*templates[i]) << kItemTags[i];
        EXPECT_EQ(templates[i]->root()->tag(), kItemTags[i]);
    }
    edo::RespawnCommand* respawn = flow->respawnCommand.Get();
    ASSERT_NE(respawn, nullptr);
    ASSERT_NE(respawn->ItemRestoreCommand(), nullptr);
    ASSERT_NE(respawn->EnemyRestoreCommand(), nullptr);
    EXPECT_EQ(respawn->ItemRestoreCommand()->gameObject()->name(), "ItemRestore");
    EXPECT_EQ(respawn->EnemyRestoreCommand()->gameObject()->name(), "EnemyRestore");

    const GameObject* start = world().Find("StartPoint");
    const GameObject* goal = world().Find("GoalPoint");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(HasComponentNamed(start, "StartPoint"));
    EXPECT_TRUE(HasComponentNamed(goal, "GoalPoint"));
    EXPECT_EQ(start->transform().position(), glm::vec3(-2, 0, 0));
    // The last of five blocks laid 64 apart starts at 256, so the goal stands 80 beyond that
    // block's origin.
    EXPECT_EQ(goal->transform().position(), glm::vec3(-2, 0, 336));
    const GameObject* debug = world().Find("DebugStage");
    ASSERT_NE(debug, nullptr);
    EXPECT_NE(debug->GetComponent<edo::DebugStageBase>(), nullptr);
    // The ninja's code finds its parts by these names anywhere in the scene; only the ninja's
    // own parts may answer to them, never a course volume of the same name.
    for (const char* name :
         {"ninjya", "Hurosiki", "hook", "body", "face", "hand", "katana_kosi", "pl_kosi_saya"}) {
        const GameObject* part = world().Find(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_TRUE(part->transform().IsChildOf(&ninja->transform())) << name;
    }
    // Closes the loop with the lookup by tag above: searching by name has to reach the same camera
    // object.
    EXPECT_EQ(world().Find("NinjaCamera"), camera);

    // The blocks: the builder's ten children in order, or the tutorial's five laid in place.
    std::vector<const GameObject*> blocks;
    if (c.builder) {
        const GameObject* builder = world().Find(c.builder);
        ASSERT_NE(builder, nullptr);
        EXPECT_TRUE(HasComponentNamed(builder, c.builderType));
        // An exact count, asserted first, keeps the GetChild calls below within range.
        ASSERT_EQ(builder->transform().childCount(), c.blocks);
        for (int n = 0; n < c.blocks; ++n)
            blocks.push_back(builder->transform().GetChild(n)->gameObject());
    } else {
        for (const char* name : {"ST01", "ST02", "ST03", "ST04"})
            EXPECT_EQ(world().Find(name), nullptr) << name;
        for (int n = 0; n < c.blocks; ++n) {
            const GameObject* b = world().Find(BlockName(c.blockPrefix, n));
            ASSERT_NE(b, nullptr) << n;
            // Tutorial blocks are already in place when the scene loads: block 3, for example,
            // stands at z = 192.
            EXPECT_EQ(b->transform().position(), glm::vec3(0, 0, 64 * n));
            blocks.push_back(b);
        }
    }
    for (int n = 0; n < c.blocks; ++n) {
        const GameObject* b = blocks[static_cast<size_t>(n)];
        EXPECT_EQ(b->name(), BlockName(c.blockPrefix, n));
        // The tutorial leaves here, after its block names have been checked, since its row asks
        // for no markers.
        if (c.minMoveMarkers == 0) continue;
        const GameObject* move = Child(b, "MoveItem");
        const GameObject* recover = Child(b, "RecoverItem");
        ASSERT_NE(move, nullptr) << b->name();
        ASSERT_NE(recover, nullptr) << b->name();
        // Direct children are counted. The floor for moving comes from the row, so a St03 block
        // needs at least four, while the floor for recovery is three in the builder stages alike.
        EXPECT_GE(move->transform().childCount(), c.minMoveMarkers) << b->name();
        EXPECT_GE(recover->transform().childCount(), 3) << b->name();
        EXPECT_LE(move->transform().childCount(), 128) << b->name();
        EXPECT_LE(recover->transform().childCount(), 128) << b->name();
    }
}

TEST_P(StageSceneTest, ALapRunsWithoutErrorsAndGetsItsCourseAndPickups) {
    const StageCase& c = GetParam();
    // Capturing starts before the load, so errors logged while the scene is being read count as
    // well as those from the run.
    engine::LogCapture log;
    // The failure count is a running total, so it is compared with its value before the load and
    // not with zero.
    const int failuresBefore = engine::ContentFailures::count();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.scene));
    // Five seconds of play at 60 frames a second.
    Frames(300, 1.0f / 60.0f);
    EXPECT_EQ(engine::ContentFailures::count(), failuresBefore);
    for (const engine::LogCapture::Line& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;

    // Five blocks lie end to end from the start.
    std::vector<float> laid;
    // A block that is not found or not active counts as not laid. That lets a builder with ten
    // blocks pass when it has put out five of them.
    for (int n = 0; n < c.blocks; ++n) {
        const GameObject* b = world().Find(BlockName(c.blockPrefix, n));
        if (b && b->activeInHierarchy()) laid.push_back(b->transform().position().z);
    }
    // The loop collects positions by block number, while a builder may lay the blocks in another
    // order. Sorting leaves just the places to compare, and a gap or two blocks on one spot still
    // shows.
    std::sort(laid.begin(), laid.end());
    EXPECT_EQ(laid, (std::vector<float>{0, 64, 128, 192, 256}));
    if (c.minMoveMarkers > 0) {
        std::vector<GameObject*> rice;
        world().FindGameObjectsWithTag("ItemOnigiri", rice);
        EXPECT_GE(rice.size(), 5u) << "one rice ball or more per block";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StageSceneTest, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& i) {
                             // The scene's name becomes the last part of the test's name.
                             // googletest requires these suffixes to be unique and made of
                             // letters, digits or underscores.
                             return std::string(i.param.scene);
                         });

}  // namespace
