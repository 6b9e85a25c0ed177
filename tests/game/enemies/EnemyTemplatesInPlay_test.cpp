// The townsman's and the samurai's templates in play: their clips' events reach the enemies
// through the models' relays, the townsman's throw releases his template's hazard, and the
// samurai's sword cuts a ninja in his lane only.
#include "engine/core/SceneLoader.h"
#include "game/enemies/StreetFixture.h"

namespace edo::test {
namespace {

using EnemyTemplatesInPlayTest = StreetTest;

engine::GameObject* FindNamed(const engine::World& w, const std::string& name) {
    return w.Find(name);
}

// The ninja runs from z 40 past the samurai, who stands at z 60. At x 2 it shares his lane and
// must lose life. At x 6 it is one lane over, 4 units away, and must keep all of it.
TEST_F(EnemyTemplatesInPlayTest, TheSamuraiTemplateCutsANinjaRunningUpHisLaneOnly) {
    struct Case {
        float ninjaX;
        bool cut;
    } cases[] = {{2.0f, true}, {6.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ninjaX);
        flow->ClearLineSetTables();
        MakeBodyNinja({c.ninjaX, 0.0f, 40.0f});
        ninja->ninjaLife = 200;
        engine::GameObject* go = world().Instantiate(
            engine::PrefabCache::Get("EnemySamurai"), glm::vec3(2.0f, 0.0f, 60.0f),
            engine::Transform::EulerToQuat(glm::vec3(0.0f, 180.0f, 0.0f)));
        ASSERT_NE(go, nullptr);
        auto* s = go->GetComponent<EnemySamurai>();
        ASSERT_NE(s, nullptr);
        s->moveChance = 2;  // he stays in his lane
        s->PlacementOnStart();
        EXPECT_EQ(go->transform().position(), glm::vec3(2.0f, 0.0f, 60.0f));
        bool swung = false;
        // This ends only when the ninja is 3 units past the samurai, so the whole pass is watched.
        // It relies on the ninja running on through a cut.
        while (Pos().z < 63.0f) {
            Frames(1, kDt);
            // The sword's object is active for only part of the slash, so it is sampled on each
            // frame and the result is kept.
            if (s->katanaColObj.Get() && s->katanaColObj.Get()->activeSelf()) swung = true;
        }
        // Required in both cases: without a swing, an unhurt ninja in the next lane would prove
        // nothing.
        EXPECT_TRUE(swung);
        if (c.cut) {
            EXPECT_LT(ninja->ninjaLife, 200);
        } else {
            EXPECT_EQ(ninja->ninjaLife, 200);
        }
        world().Destroy(go);
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(EnemyTemplatesInPlayTest, EachTownsmanTemplateThrowsItsHazardOnce) {
    for (const char* name : {"EnemyCyouninF", "EnemyCyouninF1", "EnemyCyouninM", "EnemyCyouninM1",
                             "EnemyKoshimotoA", "EnemyKoshimotoB"}) {
        SCOPED_TRACE(name);
        flow->ClearLineSetTables();
        MakeBodyNinja({2.0f, 0.0f, 0.0f});
        engine::GameObject* go =
            world().Instantiate(engine::PrefabCache::Get(name), glm::vec3(2.0f, 0.0f, 30.0f),
                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(go, nullptr);
        auto* t = go->GetComponent<EnemyCyounin>();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->dartObj);
        // Instantiate names a copy after its template with "(Clone)" added, and the hazard is
        // found by that name.
        const std::string thrown = t->dartObj.name() + "(Clone)";
        t->PlacementOnStart();
        Frames(1, kDt);
        t->waitTimer = 100.0f;  // he stands
        bool seen = false;
        while (Pos().z < 28.0f && !ninja->IsDead()) {
            Frames(1, kDt);
            // Looked for on each frame, because the hazard may be gone again before the run ends.
            if (FindNamed(world(), thrown)) seen = true;
        }
        EXPECT_EQ(t->throwCount, 1);
        EXPECT_TRUE(seen) << thrown;
        world().Destroy(go);
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
        // A hazard can outlive its thrower, and a leftover would count as seen for the next
        // template that throws the same kind. The frame after each Destroy lets that copy leave
        // the world before the name is looked up again.
        for (engine::GameObject* left = FindNamed(world(), thrown); left;
             left = FindNamed(world(), thrown)) {
            world().Destroy(left);
            Frames(1, kDt);
        }
    }
}

}  // namespace
}  // namespace edo::test
