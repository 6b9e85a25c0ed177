// Once running, a frame of the enemies' updates allocates nothing: ninja waiting, facing the
// player, deciding and sliding as the player comes by, a yellow ninja holding its bomb, a slain
// ninja's flying item, thrown objects homing, a rickshaw puller. Showing and hiding an object
// (a held bomb at the start and end of a move) is the world's activation, not counted here.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "EnemyFixture.h"
#include "game/enemies/Dart.h"
#include "game/enemies/EnemyNinja.h"
#include "game/enemies/EnemySyariki.h"

namespace edo::test {
namespace {

class EnemyFrameAllocationTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        for (float x : {-10.0f, -6.0f, -2.0f, 2.0f, 6.0f, 10.0f})
            Street(x, -64, 400);
    }
};

TEST_F(EnemyFrameAllocationTest, NinjaDecidingAndSlidingAsThePlayerComesByAllocateNothing) {
    engine::GameObject* target = Target({-2, 0, -60});
    std::vector<EnemyNinja*> ninjas;
    for (int i = 0; i < 48; ++i) {
        EnemyNinja* n = MakeEnemyNinja({4.0f * static_cast<float>(i % 6) - 10.0f, 0, 4.0f * i});
        n->PlacementOnStart();
        ninjas.push_back(n);
    }
    // Yellow ninja hemmed in by marked cells: they never move, so their bombs stay in hand.
    for (float z : {60.0f, 120.0f}) {
        NinjaParts parts;
        parts.ki = true;
        parts.bombAnimator = true;
        EnemyNinja* n = MakeEnemyNinja({-10, 0, z + 1}, parts);
        n->PlacementOnStart();
        flow->NinjaLineSetFlag({-6, 0, n->transform().position().z}, true);
        ninjas.push_back(n);
    }
    engine::GameObject* puller = world().CreateGameObject("Syariki");
    puller->AddComponent<EnemySyariki>();
    Frames(2, kDt);
    EnemyNinja* slain = ninjas[47];
    slain->isDead = true;
    slain->itemObj.Get()->SetActive(true);
    slain->itemAccelY = 60.0f;
    float z = -60.0f;
    auto step = [&] {
        z += 0.1f;
        target->transform().SetPosition({-2, 0, z});
        Frames(1, kDt);
    };
    // Half the ninja have met the player before the count, half meet it during it.
    const long n = AllocationsAfterWarming(700, 800, step);
    int decided = 0, moved = 0;
    for (size_t i = 0; i < 48; ++i) {
        decided += ninjas[i]->moveChance > 0 ? 1 : 0;
        const float createdX = 4.0f * static_cast<float>(i % 6) - 10.0f;
        moved += ninjas[i]->transform().position().x != createdX ? 1 : 0;
    }
    EXPECT_GE(decided, 25);
    EXPECT_GT(moved, 10);
    if (kNewIsCounted) {
        EXPECT_EQ(n, 0);
    }
}

TEST_F(EnemyFrameAllocationTest, HomingThrownObjectsAllocateNothing) {
    engine::GameObject* target = Target({-2, 0, 0});
    engine::PrefabRef dart = HazardTemplate<Dart>("Dart", "Dart");
    std::vector<engine::GameObject*> darts;
    for (int i = 0; i < 6; ++i)
        darts.push_back(world().Instantiate(dart, {4.0f * i - 10.0f, 1.5f, 40.0f + 2.0f * i},
                                            glm::quat(1, 0, 0, 0)));
    float z = 0.0f;
    const long n = AllocationsAfterWarming(40, 80, [&] {
        z -= 0.05f;
        target->transform().SetPosition({-2, 0, z});
        Frames(1, kDt);
    });
    for (engine::GameObject* d : darts)
        EXPECT_FALSE(d->isDestroying());
    if (kNewIsCounted) {
        EXPECT_EQ(n, 0);
    }
}

}  // namespace
}  // namespace edo::test
