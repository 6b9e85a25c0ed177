// The respawn sequence: its fades, what it restores from the hidden copies, the names the
// restored objects carry, the copies' idle state, and the player's pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "StageFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/player/NinjaCamera.h"
#include "game/player/NinjaPlayer.h"

namespace {

using edo::ItemRestoreCommand;
using edo::RespawnCommand;
using edo::test::StartupCount;

// Name and position of every active object carrying one of the restored tags, sorted.
using Snapshot = std::vector<std::tuple<std::string, std::string, float, float, float>>;

// Builds a stage with a rice ball, a hook, provisions and one enemy, then runs respawns frame by
// frame until the flow reports the end. A respawn sweeps the live objects that carry the restored
// tags and makes new ones from hidden inactive copies, which stay in their lists for the next
// death. Items made through itemRestore get a copy and the enemy is registered by hand, but the
// provisions come straight from the world, so they do not return. The enemy's copy has to be taken
// before it moves, because the copy's position is where it comes back.
class RespawnTest : public edo::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        enemyTemplate = Template("EnemyA", "EmNinja");
        MakeStage();
        Frames(1);
        onigiri = itemRestore->Instantiate(flow->itemOnigiri.root(), {2, 0, 40}, kIdentity);
        itemRestore->Instantiate(flow->itemHook.root(), {-6, 0, 80}, kIdentity);
        engine::World::Get().Instantiate(flow->itemHyorou.root(), {6, 0, 90}, kIdentity);
        enemy = world().Instantiate(enemyTemplate.root(), {-10, 0, 120}, kIdentity);
        enemyRestore->AddCopy(enemy);
        // Lets the live objects run their start-up, which the start-up counts in the tests rely
        // on.
        Frames(1);
    }
    // Runs a whole respawn; returns the frames it took, -1 if it never ended.
    int Die() {
        // Respawn marks the sequence as running at once, before any frame, so the wait below
        // cannot end too early.
        flow->Respawn();
        return FramesUntil([&] { return !flow->RespawnIsDuringExecution(); });
    }
    Snapshot Take() {
        Snapshot s;
        for (std::string_view tag : RespawnCommand::kItemTags)
            for (engine::GameObject* go : Tagged(std::string(tag))) {
                glm::vec3 p = go->transform().position();
                s.emplace_back(go->tag(), go->name(), p.x, p.y, p.z);
            }
        for (std::string_view tag : RespawnCommand::kEnemyTags)
            for (engine::GameObject* go : Tagged(std::string(tag))) {
                glm::vec3 p = go->transform().position();
                s.emplace_back(go->tag(), go->name(), p.x, p.y, p.z);
            }
        // Makes the result independent of the order in which tagged objects are found. Tuples
        // compare by tag first, so expected lists must be written in tag order too.
        std::sort(s.begin(), s.end());
        return s;
    }
    // GLM's quaternion constructor takes w first, so this is no rotation.
    static inline const glm::quat kIdentity{1, 0, 0, 0};
    engine::PrefabRef enemyTemplate;
    // This pointer and the enemy's serve only until the first respawn, which replaces the live
    // objects. After that the tests look them up by tag.
    engine::GameObject* onigiri = nullptr;
    engine::GameObject* enemy = nullptr;
};

TEST_F(RespawnTest, TwoDeathsRestoreTheSameObjectsNamesAndPositions) {
    const Snapshot atStart = Take();
    ASSERT_EQ(atStart.size(), 4u);
    // One fewer than the four at the start: the provisions have no copy. The positions are those
    // the copies were taken at, so the enemy is expected at z = 120 and not at the 5 it is moved
    // to.
    const Snapshot expected = {{"EmNinja", "EnemyA(Clone)", -10, 0, 120},
                               {"ItemHook", "ItemHook(Clone)", -6, 0, 80},
                               {"ItemOnigiri", "ItemOnigiri(Clone)", 2, 0, 40}};

    world().Destroy(onigiri);                   // eaten
    enemy->transform().SetPosition({0, 0, 5});  // moved before it was beaten
    ASSERT_GE(Die(), 0);
    EXPECT_EQ(Take(), expected) << "rice ball back, provisions gone, enemy at its start";

    // Removes the restored rice ball, so the second respawn can only bring it back from the hidden
    // copy.
    for (engine::GameObject* go : Tagged("ItemOnigiri"))
        world().Destroy(go);
    ASSERT_GE(Die(), 0);
    EXPECT_EQ(Take(), expected) << "the second respawn restores from the same copies";
    EXPECT_EQ(itemRestore->copies.size(), 2u) << "copies are never consumed";
    EXPECT_EQ(enemyRestore->copies.size(), 1u);
}

TEST_F(RespawnTest, RestoredObjectsKeepTheirFirstNameAfterAnyNumberOfRespawns) {
    // Each restore clones a copy named like "EnemyA(Clone)(ForRestore)", and cloning adds another
    // "(Clone)". If those endings were not removed, the name would no longer match the first one
    // after a single death.
    for (int death = 1; death <= 4; ++death) {
        ASSERT_GE(Die(), 0);
        ASSERT_EQ(Tagged("EmNinja").size(), 1u);
        EXPECT_EQ(Tagged("EmNinja")[0]->name(), "EnemyA(Clone)") << death;
        EXPECT_EQ(Tagged("ItemOnigiri")[0]->name(), "ItemOnigiri(Clone)") << death;
    }
}

TEST(RestoredName, OnlyMatchingSuffixesAreRemoved) {
    // One "(Clone)" is removed from the end, then one "(ForRestore)" if that is now the end. In
    // the first row this leaves the inner "(Clone)", which belongs to the live object's first
    // name. A "(ForRestore)" at the front stays, and names too short to hold a suffix come back
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"ItemOnigiri(Clone)(ForRestore)(Clone)", "ItemOnigiri(Clone)"},
        {"Lantern(ForRestore)(Clone)", "Lantern"},
        {"Lantern(Clone)", "Lantern"},  // a copy a scene listed itself
        {"Lantern", "Lantern"},
        {"Ab", "Ab"},  // shorter than both suffixes together
        {"(ForRestore)X(Clone)", "(ForRestore)X"},
        {"", ""},
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(ItemRestoreCommand::RestoredName(in), out) << in;
}

// The copies are cloned from objects that are already active, so the counts stay at four only if a
// copy is made without ever waking. A copy that ran its start-up would act in the stage as a
// second item or enemy.
TEST_F(RespawnTest, HiddenCopiesWaitInactiveWithoutRunningTheirStartUp) {
    // The live rice ball, hook, provisions and enemy have started; their copies have not.
    EXPECT_EQ(StartupCount::awakes, 4);
    EXPECT_EQ(StartupCount::enables, 4);
    EXPECT_EQ(StartupCount::starts, 4);
    for (const auto* list : {&itemRestore->copies, &enemyRestore->copies})
        for (const engine::Ref<engine::GameObject>& ref : *list) {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(ref->activeSelf()) << ref->name();
            EXPECT_NE(ref->name().find("(ForRestore)"), std::string::npos);
        }
    Frames(30);
    EXPECT_EQ(StartupCount::awakes, 4) << "nothing more woke while the copies waited";

    ASSERT_GE(Die(), 0);
    // The three restored objects (rice ball, hook, enemy) start as they are made live.
    EXPECT_EQ(StartupCount::awakes, 7);
    EXPECT_EQ(StartupCount::enables, 7);
    EXPECT_EQ(StartupCount::starts, 7);
    // The sweep looks for the same tags the copies carry, so it has to pass over them; a copy lost
    // here would leave nothing to restore at the next death.
    for (const engine::Ref<engine::GameObject>& ref : itemRestore->copies) {
        ASSERT_TRUE(ref) << "a copy was swept with the live objects";
        EXPECT_FALSE(ref->activeSelf()) << "the copies stay hidden after serving";
    }
}

TEST_F(RespawnTest, TheSequenceRunsThroughBothFadesInRealTime) {
    engine::LogCapture log;
    flow->Respawn();
    EXPECT_EQ(respawn->progress, RespawnCommand::Progress::FadeOut);
    EXPECT_TRUE(flow->RespawnIsDuringExecution());
    // The ninja and camera are looked up between the two fades, so both messages must be in the
    // log once the fade-in begins. This fixture creates neither object.
    ASSERT_GE(FramesUntil([&] { return respawn->progress == RespawnCommand::Progress::FadeIn; }),
              0);
    EXPECT_TRUE(flow->RespawnIsDuringExecution());
    EXPECT_TRUE(log.Contains("no \"Ninja\"")) << "the missing player is skipped, not fatal";
    EXPECT_TRUE(log.Contains("no \"NinjaCamera\""));
    ASSERT_GE(FramesUntil([&] { return !flow->RespawnIsDuringExecution(); }), 0);
    EXPECT_EQ(respawn->progress, RespawnCommand::Progress::Sleep);
}

TEST_F(RespawnTest, TheNinjaIsPutBackAndItsCameraLevelled) {
    auto* ninja = MakeInactive<edo::NinjaPlayer>(
        "Ninja", [](edo::NinjaPlayer* n) { n->RESPAWN_POSITION_Z = -30.0f; });
    auto* camera = MakeInactive<edo::NinjaCamera>("NinjaCamera", [](edo::NinjaCamera*) {});
    Frames(1);
    // Differs from the respawn point on all three axes, so each has to be put back: z comes from
    // RESPAWN_POSITION_Z, while x = -2 and y = 0 are the respawn's own.
    ninja->gameObject()->transform().SetPosition({6.0f, 3.0f, 150.0f});
    ninja->isDead = ninja->isRespawn = true;
    camera->adjustLookAtHeight = 2.5f;
    flow->Respawn();
    // Checked as the fade-in starts, since the player must already be in place when the picture
    // returns.
    ASSERT_GE(FramesUntil([&] { return respawn->progress == RespawnCommand::Progress::FadeIn; }),
              0);
    EXPECT_FALSE(ninja->isDead);
    EXPECT_FALSE(ninja->isRespawn);
    EXPECT_EQ(ninja->gameObject()->transform().localPosition(), glm::vec3(-2.0f, 0.0f, -30.0f));
    EXPECT_EQ(camera->adjustLookAtHeight, 0.0f);
}

TEST_F(RespawnTest, ThePlayersPauseDuringTheSequenceIsKept) {
    struct Case {
        bool pauseDuring;
        bool pausedAfter;
        float timeScaleAfter;
    };
    // A running game has a time scale of 0.75 and a paused one 0. In the second row the sequence
    // must neither lift the pause nor wait for it: fades driven by scaled time would stand still
    // at 0, and the wait would never see the end.
    const Case cases[] = {{false, false, 0.75f}, {true, true, 0.0f}};
    for (const Case& c : cases) {
        game->SetIsPause(false);
        flow->Respawn();
        // Three frames put the pause inside the sequence, after it has started and before it ends.
        Frames(3);
        if (c.pauseDuring) game->SetIsPause(true);
        ASSERT_GE(FramesUntil([&] { return !flow->RespawnIsDuringExecution(); }), 0)
            << "the fades end while paused";
        EXPECT_EQ(game->IsPause(), c.pausedAfter) << c.pauseDuring;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScaleAfter) << c.pauseDuring;
    }
}

TEST_F(RespawnTest, TheLaneTablesAreClearedAtTheRespawn) {
    // Marks the same cell in both tables. A flag that outlived the respawn would report a lane as
    // occupied by something that had been swept away.
    flow->NinjaLineSetFlag({2, 0, 10}, true);
    flow->ChouninLineSetFlag({2, 0, 10}, true);
    ASSERT_GE(Die(), 0);
    EXPECT_FALSE(flow->IsNinjaLineSet({2, 0, 10}));
    EXPECT_FALSE(flow->IsChouninLineSet({2, 0, 10}));
}

}  // namespace
