// A lap's enemies placed on the real courses with the real templates: every stage-3 water block
// at lap index 9, where blue ninja outnumber its free water, still finishes its start-up with
// every blue ninja hidden in the block's own water or left where it was created; and stage 1's
// lap-0 enemies all stand on floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/course/DebugStageBase.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyNinja.h"
#include "game/enemies/EnemyPlacement.h"
#include "game/stage/StageFlowBase.h"

namespace edo::test {
namespace {

class EnemyLapPlacementTest : public TitleStartedTest {
protected:
    void TearDown() override {
        DebugStageBase::ResetChoiceForTesting();
        TitleStartedTest::TearDown();
    }
    // The stage with `block` at place 0, running, its flow given the enemies' templates.
    StageFlowBase* Load(int stage, int block) {
        engine::Platform::SetDebugBuild(true);
        DebugStageBase::ChooseBlock(stage, block);
        const std::string scene = DebugStageBase::StageSceneName(stage);
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (engine::SceneManager::GetActiveSceneName() == scene && world().Find("Ninja")) break;
        }
        Frames(1);
        StageFlowBase* flow = StageFlowBase::Instance();
        if (!flow) return nullptr;
        // The stage placed its own lap at start; each case places the lap it looks at.
        std::vector<EnemyBase*> placed;
        world().FindObjectsOfType(placed);
        for (EnemyBase* e : placed)
            world().Destroy(e->gameObject());
        using engine::PrefabCache;
        flow->enemyNinja = PrefabCache::Get("EnemyNinja");
        flow->enemyNinja_ao = PrefabCache::Get("EnemyNinjaAo");
        flow->enemyNinja_ki = PrefabCache::Get("EnemyNinjaKi");
        flow->enemyCyouninM = PrefabCache::Get("EnemyCyouninM");
        flow->enemyCyouninM1 = PrefabCache::Get("EnemyCyouninM1");
        flow->enemyCyouninF = PrefabCache::Get("EnemyCyouninF");
        flow->enemyCyouninF1 = PrefabCache::Get("EnemyCyouninF1");
        flow->enemySamurai = PrefabCache::Get("EnemySamurai");
        flow->enemyKoshimotoA = PrefabCache::Get("EnemyKoshimotoA");
        flow->enemyKoshimotoB = PrefabCache::Get("EnemyKoshimotoB");
        return flow;
    }
    std::vector<EnemyNinja*> Ninja() {
        std::vector<EnemyNinja*> out;
        world().FindObjectsOfType(out);
        return out;
    }
};

TEST_F(EnemyLapPlacementTest, EveryWaterBlockOfStageThreeFinishesItsPlacementAtLapNine) {
    for (int block : {3, 5, 6, 7, 9}) {
        SCOPED_TRACE("St03 block " + std::to_string(block));
        engine::Random::Seed(9);
        StageFlowBase* flow = Load(3, block);
        ASSERT_NE(flow, nullptr);
        Game::Instance()->SetNowRound(9);
        flow->ClearLineSetTables();
        ASSERT_GT(EnemyPlacement::PlaceLap(*flow, nullptr), 0);
        int blue = 0;
        for (EnemyNinja* n : Ninja()) {
            const glm::vec3 p = n->transform().position();
            EXPECT_FALSE(n->IsPlacementMode());
            if (!n->IsAo() || p.z >= 64.0f) continue;
            ++blue;
            EXPECT_EQ(p.y, -2.5f);
            EXPECT_GE(p.z, 0.0f);
        }
        // B at lap 9 is 7 or 8: the cap of 7 blue ninja at place 0.
        EXPECT_EQ(blue, 7);
    }
}

TEST_F(EnemyLapPlacementTest, StageOnesLapZeroNinjaStandOnFloor) {
    engine::Random::Seed(3);
    StageFlowBase* flow = Load(1, 0);
    ASSERT_NE(flow, nullptr);
    Game::Instance()->SetNowRound(0);
    flow->ClearLineSetTables();
    ASSERT_GT(EnemyPlacement::PlaceLap(*flow, nullptr), 0);
    for (EnemyNinja* n : Ninja()) {
        const glm::vec3 p = n->transform().position();
        EXPECT_TRUE(p.y == 0.0f || p.y == 1.0f || p.y == 3.0f || p.y == 6.0f) << p.z;
        EXPECT_TRUE(flow->IsNinjaLineSet(p)) << p.x << " " << p.z;
    }
}

}  // namespace
}  // namespace edo::test
