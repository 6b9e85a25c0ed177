// The sweep along z finds exactly the contacts that testing every pair would find, each pair
// tested once, on a small scattered scene with narrow and wide volumes, over moving steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Collider;
using Pair = std::pair<uint32_t, uint32_t>;

// Trigger callbacks put pairs of collider ids into this set, and after each physics step the test
// compares it with a set built by testing the colliders' world shapes pair by pair. Both objects
// of a contact carry a recorder, so the key is ordered to fold two reports into one entry. The set
// has to be cleared before each step, or contacts that have ended would linger and break the
// comparison.
std::set<Pair> gHeard;

Pair Key(const Collider& a, const Collider& b) {
    // Smaller id first, so (7, 3) and (3, 7) give the same key. std::minmax yields references;
    // converting to Pair copies the ids before they can dangle.
    return std::minmax(a.InstanceId(), b.InstanceId());
}

class PairRecorder : public engine::Component {
public:
    // Enter reports a contact's first step and Stay its later ones. Both are needed because the
    // set starts empty at each step.
    void OnTriggerEnter(Collider& o) override { Record(o); }
    void OnTriggerStay(Collider& o) override { Record(o); }

private:
    // Each object here has one collider, so looking it up by the base type is unambiguous.
    void Record(Collider& o) { gHeard.insert(Key(*gameObject()->GetComponent<Collider>(), o)); }
};

class BroadphaseTest : public edo::test::EngineTest {};

TEST_F(BroadphaseTest, TheSweepFindsWhatTestingEveryPairFinds) {
    engine::Registry::Register<PairRecorder>("PairRecorder");
    std::mt19937 rng(11);
    auto uniform = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(rng);
    };
    std::vector<Collider*> statics, moving;
    for (int i = 0; i < 80; ++i) {
        engine::GameObject* go = world().CreateGameObject("static");
        const bool wide = i % 8 == 0;  // spans several bands across x
        go->transform().SetPosition({uniform(-10, 10), uniform(0, 3), uniform(0, 60)});
        go->transform().SetEulerAngles({0, wide ? uniform(0, 360) : 0.0f, 0});
        go->AddComponent<PairRecorder>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        // Braces evaluate left to right, which keeps the order of the random draws fixed.
        box->size = {wide ? uniform(8, 24) : 3.6f, uniform(1, 3), uniform(1, 6)};
        box->isTrigger = i % 5 != 0;
        statics.push_back(box);
    }
    std::vector<glm::vec3> velocity;
    for (int i = 0; i < 60; ++i) {
        engine::GameObject* go = world().CreateGameObject("moving");
        go->transform().SetPosition({uniform(-12, 12), uniform(0, 4), uniform(0, 60)});
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<PairRecorder>();
        Collider* c = nullptr;
        if (i % 3 == 0) c = go->AddComponent<engine::SphereCollider>();
        if (i % 3 == 1) c = go->AddComponent<engine::CapsuleCollider>();
        if (i % 3 == 2) c = go->AddComponent<engine::BoxCollider>();
        c->isTrigger = i % 4 == 0;
        moving.push_back(c);
        velocity.push_back({uniform(-0.3f, 0.3f), 0, uniform(-1.0f, 1.0f)});
    }
    // A solid pair raises no trigger callback, so at least one of the two must be a trigger.
    auto pairs = [](Collider* a, Collider* b) {
        return (a->isTrigger || b->isTrigger) &&
               engine::ShapesOverlap(a->worldShape(), b->worldShape());
    };
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i]->transform().Translate(velocity[i]);
        gHeard.clear();
        engine::Physics::Step();
        std::set<Pair> expected;
        int candidates = 0;
        for (size_t i = 0; i < moving.size(); ++i) {
            Collider* m = moving[i];
            for (Collider* s : statics) {
                // The bool adds 0 or 1: pairs whose bounds overlap are counted even when their
                // exact shapes do not.
                candidates += (m->isTrigger || s->isTrigger) && m->bounds().Overlaps(s->bounds());
                if (pairs(m, s)) expected.insert(Key(*m, *s));
            }
            // Starting at i + 1 visits each moving pair once and never pairs a collider with
            // itself.
            for (size_t j = i + 1; j < moving.size(); ++j) {
                candidates += (m->isTrigger || moving[j]->isTrigger) &&
                              m->bounds().Overlaps(moving[j]->bounds());
                if (pairs(m, moving[j])) expected.insert(Key(*m, *moving[j]));
            }
        }
        EXPECT_EQ(gHeard, expected);
        EXPECT_EQ(engine::Physics::stats().pairTests, candidates) << "each pair tested once";
        // Two empty sets would also be equal, so a minimum number of contacts is required.
        EXPECT_GT(expected.size(), 10u);
    }
}

}  // namespace
