// Queries keep what they read of moving colliders until a transform changes: these check that
// a move between two queries is always seen (a root, a child whose parent moved, one moved twice
// before being read, one on a layer the previous query skipped) and that repeated queries after
// nothing moved answer the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using glm::vec3;

class QueryPosesTest : public edo::test::EngineTest {
protected:
    // Three moving balls of radius 0.5 in a row along z, on layers 8, 8 and 9; the last one
    // hangs under a moving holder.
    void SetUp() override {
        EngineTest::SetUp();
        a = Ball("A", {0, 0, 10}, 8);
        b = Ball("B", {0, 0, 20}, 8);
        holder = world().CreateGameObject("Holder");
        holder->AddComponent<engine::Rigidbody>();
        holder->transform().SetPosition({0, 0, 30});
        c = Ball("C", {0, 0, 0}, 9);
        c->transform().SetParent(&holder->transform(), false);
        Physics::Step();
    }
    GameObject* Ball(const std::string& name, vec3 position, int layer) {
        GameObject* go = world().CreateGameObject(name);
        go->SetLayer(layer);
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        go->transform().SetPosition(position);
        return go;
    }
    // What a ray straight down from y = 5 at (x, z) hits first, and how far down.
    static std::string Down(float x, float z, float* distance = nullptr,
                            uint32_t mask = Physics::kAllLayers) {
        RaycastHit hit;
        if (!Physics::Raycast({x, 5, z}, {0, -1, 0}, 10, mask, hit)) return "nothing";
        if (distance) *distance = hit.distance;
        return hit.collider->gameObject()->name();
    }
    static std::vector<std::string> AlongZ() {
        std::vector<RaycastHit> hits;
        Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 50, Physics::kAllLayers, hits);
        std::vector<std::string> names;
        for (const RaycastHit& h : hits)
            names.push_back(h.collider->gameObject()->name());
        return names;
    }

    GameObject *a = nullptr, *b = nullptr, *holder = nullptr, *c = nullptr;
};

TEST_F(QueryPosesTest, RepeatedQueriesAfterNothingMovedAnswerTheSame) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        float d = 0.0f;
        EXPECT_EQ(Down(0, 10, &d), "A");
        EXPECT_NEAR(d, 4.5f, 1e-4f);
        EXPECT_EQ(Down(0, 30), "C");
        EXPECT_EQ(Down(0, 15), "nothing");
        EXPECT_EQ(AlongZ(), (std::vector<std::string>{"A", "B", "C"}));
        std::vector<engine::Collider*> near;
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 20}, 1, Physics::kAllLayers, near), 1);
        // Reading poses must not count as a change.
        (void)a->transform().position();
        (void)c->transform().rotation();
    }
}

TEST_F(QueryPosesTest, AQueryAfterAMoveSeesTheColliderWhereItIsNow) {
    const uint64_t before = engine::Transform::Epoch();
    a->transform().SetPosition({0, 0, 15});
    EXPECT_NE(engine::Transform::Epoch(), before);
    EXPECT_EQ(Down(0, 15), "A");
    EXPECT_EQ(Down(0, 10), "nothing");
    EXPECT_EQ(AlongZ(), (std::vector<std::string>{"A", "B", "C"}));

    // Moved again before anything read its world pose, so its transform was still dirty.
    a->transform().SetLocalPosition({0, 0, 25});
    a->transform().SetLocalPosition({0, 0, 35});
    EXPECT_EQ(Down(0, 35), "A");
    EXPECT_EQ(Down(0, 15), "nothing");
    EXPECT_EQ(AlongZ(), (std::vector<std::string>{"B", "C", "A"}));

    // A child follows its parent; a query on layer 8 alone must not leave layer 9 behind.
    holder->transform().SetPosition({0, 0, 5});
    EXPECT_EQ(Down(0, 35, nullptr, 1u << 8), "A");
    EXPECT_EQ(Down(0, 5), "C");
    EXPECT_EQ(Down(0, 30), "nothing");

    // Scaled up in place: only the scale changed.
    float d = 0.0f;
    b->transform().SetLocalScale(vec3(2.0f));
    EXPECT_EQ(Down(0, 20, &d), "B");
    EXPECT_NEAR(d, 4.0f, 1e-4f);

    // And the step agrees with what the queries saw.
    Physics::Step();
    EXPECT_EQ(Down(0, 5), "C");
    EXPECT_EQ(Down(0, 35), "A");
    EXPECT_EQ(AlongZ(), (std::vector<std::string>{"C", "B", "A"}));
}

}  // namespace
