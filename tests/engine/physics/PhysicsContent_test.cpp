// Colliders, Rigidbody and PhysicsSettings written in scene JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Physics;

// Load turns a fragment of scene JSON into live objects, and the tests then read component fields,
// physics counters, ray hits or ignored layer pairs. It wraps the fragment in an objects array, so
// a caller may pass several objects separated by commas. When parsing fails the world adopts
// nothing and the caller gets the error text. None of the tests steps the physics, so what they
// check has to hold as soon as the scene is adopted.
class PhysicsContentTest : public edo::test::EngineTest {
protected:
    // Loads a scene text and makes it live; false with the loader's error otherwise.
    bool Load(const std::string& objects, std::string& error) {
        std::vector<engine::GameObject*> roots;
        if (!engine::SceneLoader::ParseScene(R"({"objects": [)" + objects + "]}", "test.json",
                                             roots, error))
            return false;
        world().Adopt(roots, world().activeScene());
        return true;
    }
};

TEST_F(PhysicsContentTest, CollidersTakeTheirFieldsFromTheScene) {
    std::string error;
    ASSERT_TRUE(Load(R"(
      {"name": "Strip", "layer": 14, "components": [
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 64], "isTrigger": true}]},
      {"name": "Ball", "components": [{"type": "SphereCollider", "center": [0, 0.5, 0],
                                       "radius": 0.25}]},
      {"name": "Body", "components": [
        {"type": "Rigidbody", "isKinematic": false},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 2},
        {"type": "BoxCollider", "enabled": false}]})",
                     error))
        << error;
    auto* box = world().Find("Strip")->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(4, 2, 64));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->layer(), 14);
    auto* ball = world().Find("Ball")->GetComponent<engine::SphereCollider>();
    // 0.5 has an exact binary form, so plain equality works; 0.3 and 1.8 below have none and use
    // the float comparison.
    EXPECT_EQ(ball->center, glm::vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(ball->radius, 0.25f);
    // The scene text leaves this field out for the ball, so this checks its default.
    EXPECT_FALSE(ball->isTrigger);
    engine::GameObject* body = world().Find("Body");
    auto* capsule = body->GetComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->radius, 0.3f);
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_FALSE(body->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(capsule->attachedRigidbody(), body->GetComponent<engine::Rigidbody>());
    const engine::Physics::Stats stats = Physics::stats();
    // The scene text has four colliders; the strip, the ball and the capsule are the three enabled
    // ones.
    EXPECT_EQ(stats.colliders, 3) << "the disabled box is not in the physics world";
    // Only the capsule counts as moving, being the one enabled collider whose object has a
    // Rigidbody.
    EXPECT_EQ(stats.moving, 1);
}

TEST_F(PhysicsContentTest, ALoadedSceneIsFoundByRaysBeforeAnyStep) {
    std::string error;
    ASSERT_TRUE(Load(R"({"name": "Floor", "position": [0, -1, 5], "components": [
                          {"type": "BoxCollider", "size": [10, 2, 10]}]})",
                     error))
        << error;
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    // The box is centred at y = -1 and 2 high, so its top is at y = 0, 5 below the ray's origin.
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
}

TEST_F(PhysicsContentTest, PhysicsSettingsIgnoreLayerPairsWhenItAwakes) {
    std::string error;
    ASSERT_TRUE(Load(R"({"name": "Settings", "components": [
                          {"type": "PhysicsSettings", "ignore": [[13, 14], [9, 9]]}]})",
                     error))
        << error;
    // Asked in the reverse of the written order, since an ignored pair has no direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 13));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
    // Both layers occur in the list but never together, so they must still collide.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 13));
}

TEST_F(PhysicsContentTest, ALayerOutsideTheRangeIsAContentFailureAndTheRestStillApply) {
    // The counter may already be above zero, so the test looks at the difference.
    const int before = engine::ContentFailures::count();
    std::string error;
    // Layer 40 does not stop the load: it adds one content failure, and the pair after it is still
    // applied.
    ASSERT_TRUE(Load(R"({"name": "Settings", "components": [
                          {"type": "PhysicsSettings", "ignore": [[3, 40], [4, 5]]}]})",
                     error))
        << error;
    EXPECT_EQ(engine::ContentFailures::count() - before, 1);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 5));
}

TEST_F(PhysicsContentTest, AMisspeltFieldNamesItself) {
    std::string error;
    EXPECT_FALSE(Load(R"({"name": "Crate", "components": [
                           {"type": "BoxCollider", "sise": [1, 1, 1]}]})",
                      error));
    // An unknown key, unlike a layer out of range, fails the whole load, and the message must
    // quote it.
    EXPECT_NE(error.find("sise"), std::string::npos) << error;
}

}  // namespace
