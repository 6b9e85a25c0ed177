// Queries find static colliders through a grid of z cells and walk only the cells they span; on a
// long scattered scene (small and long volumes, turned boxes, every shape, several layers,
// triggers) every query must answer exactly what testing each collider answers: rays along and
// against z, across it, from before and past the grid, of any length, and overlap shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/ShapeRaycast.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Collider;
using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::Shape;
using glm::vec3;

// Random rays and shapes are put both to the physics queries and to a plain loop over the
// colliders, and the two answers must agree in ids and, for rays, in exact distances. SetUp
// scatters the colliders and steps once; the second test then changes the scene and syncs before
// comparing again. Scene, rays and shapes draw from one seeded generator, so adding or moving a
// draw changes everything drawn after it. mColliders is the reference list and must hold just the
// enabled colliders, or the loop would expect hits the physics cannot give.
constexpr int kLayers[] = {0, Physics::kIgnoreRaycastLayer, 13, 14, 16};

struct Ray {
    // The direction need not have unit length. Hit distances are in world units whatever its
    // length.
    vec3 origin, direction;
    float length;
    uint32_t mask;
    QueryTriggers triggers;
};

class QueryGridTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Indices 19, 39 and so on up to 219 get a Rigidbody, eleven in all. Each leaves 3 when
        // divided by 4, so the moving ones are capsules.
        for (int i = 0; i < 220; ++i)
            mColliders.push_back(Scatter(i, i % 20 == 19));
        Physics::Step();
    }

    // Root objects only, so that a collider's own world shape is the one the queries test.
    Collider* Scatter(int i, bool moving) {
        std::string name = "c";
        name += std::to_string(i);  // (prepending to a temporary trips a false GCC warning)
        engine::GameObject* go = world().CreateGameObject(name);
        // The argument must equal the number of entries in kLayers.
        go->SetLayer(kLayers[Pick(5)]);
        go->transform().SetPosition({Uniform(-14, 14), Uniform(-1, 5), Uniform(-60, 460)});
        if (i % 3 == 0)
            go->transform().SetEulerAngles({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)});
        if (moving) go->AddComponent<engine::Rigidbody>();
        Collider* c = nullptr;
        switch (i % 4) {
            case 0:
            case 1: {
                auto* box = go->AddComponent<engine::BoxCollider>();
                // Every tenth one long along z, across many cells.
                const float length = i % 10 == 0 ? Uniform(30, 120) : Uniform(0.2f, 6);
                // As i % 4 picks the shape, the long lengths land on i = 0, 20, 40 and so on,
                // eleven of the first 220.
                box->size = {Uniform(0.2f, 6), Uniform(0.2f, 4), length};
                c = box;
                break;
            }
            case 2:
                c = go->AddComponent<engine::SphereCollider>();
                static_cast<engine::SphereCollider*>(c)->radius = Uniform(0.1f, 3);
                break;
            default: {
                auto* capsule = go->AddComponent<engine::CapsuleCollider>();
                capsule->radius = Uniform(0.1f, 1.5f);
                // The height can be drawn below twice the radius, so stubby capsules are part of
                // the scene too.
                capsule->height = Uniform(0.5f, 12);
                capsule->direction = Pick(3);
                c = capsule;
                break;
            }
        }
        c->isTrigger = Pick(4) == 0;
        return c;
    }

    bool Accepts(const Collider* c, uint32_t mask, QueryTriggers triggers) const {
        // Shifting the mask right by the layer brings that layer's bit to the bottom: 1 << 14
        // accepts layer 14 and nothing else.
        return ((mask >> c->layer()) & 1u) && !(triggers == QueryTriggers::Ignore && c->isTrigger);
    }
    // Every hit of the ray, nearest first, ties by instance id, as RaycastAll orders them.
    std::vector<std::pair<float, uint32_t>> HitsOfEach(const Ray& r) const {
        // Distances are compared with exact equality later, and another way of normalising, such
        // as glm::normalize, could differ in the last bit. A zero direction would divide by zero;
        // Rays replaces very short ones.
        const vec3 d = r.direction / glm::length(r.direction);
        std::vector<std::pair<float, uint32_t>> hits;
        for (const Collider* c : mColliders) {
            engine::RayHitInfo info;
            if (Accepts(c, r.mask, r.triggers) &&
                engine::RaycastShape(c->worldShape(), r.origin, d, r.length, info))
                hits.push_back({info.distance, c->InstanceId()});
        }
        // Pairs compare by distance first and by id second, which gives the order described above
        // without a custom comparison.
        std::sort(hits.begin(), hits.end());
        return hits;
    }
    std::vector<uint32_t> OverlapsOfEach(const Shape& s, uint32_t mask,
                                         QueryTriggers triggers) const {
        std::vector<uint32_t> ids;
        for (const Collider* c : mColliders)
            if (Accepts(c, mask, triggers) && engine::ShapesOverlap(s, c->worldShape()))
                ids.push_back(c->InstanceId());
        // The overlap answers are compared as sets, so both sides are sorted by id.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<Ray> Rays(int n) {
        // The last direction is oblique and about 2 long, so it also covers input that is not
        // normalised. Pick(5) below relies on there being five.
        const vec3 along[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0.3f, -0.1f, -2}};
        const uint32_t masks[] = {Physics::kAllLayers, Physics::kDefaultRaycastLayers, 1u << 14,
                                  (1u << 13) | (1u << 16)};
        std::vector<Ray> rays;
        for (int i = 0; i < n; ++i) {
            Ray r;
            // From before the grid, inside it and past it.
            r.origin = {Uniform(-16, 16), Uniform(-2, 7), Uniform(-120, 520)};
            if (i % 3 == 0) {
                r.direction = along[Pick(5)];
            } else if (i % 3 == 1) {
                // At one of the colliders, or close by.
                const Collider* aim =
                    mColliders[static_cast<size_t>(Pick(static_cast<int>(mColliders.size())))];
                // One draw fills all three components, so the aim shifts along the diagonal: 0.5
                // moves it by (0.5, 0.5, 0.5).
                r.direction = aim->transform().position() + vec3(Uniform(-1, 1)) - r.origin;
            } else {
                r.direction = {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
            }
            // A collider may lie almost at the origin, leaving a direction too short to normalise
            // well.
            if (glm::length(r.direction) < 0.05f) r.direction = {0, 0, 1};
            // Every fifth ray has no end; the others may stop before reaching anything, which
            // tests the length limit.
            r.length = i % 5 == 0 ? Physics::kInfinity : Uniform(0, 300);
            r.mask = masks[Pick(4)];
            r.triggers = Pick(3) == 0 ? QueryTriggers::Ignore : QueryTriggers::Hit;
            rays.push_back(r);
        }
        return rays;
    }

    void ExpectQueriesMatchEachCollider(int rays, int shapes) {
        // Shared by all the rays, so hits left over from an earlier one would show up as a
        // mismatch.
        std::vector<RaycastHit> all;
        int hit = 0;
        for (const Ray& r : Rays(rays)) {
            SCOPED_TRACE(testing::Message()
                         << "ray from (" << r.origin.x << ", " << r.origin.y << ", " << r.origin.z
                         << ") along (" << r.direction.x << ", " << r.direction.y << ", "
                         << r.direction.z << ") length " << r.length);
            const std::vector<std::pair<float, uint32_t>> expected = HitsOfEach(r);
            RaycastHit nearest;
            const bool any =
                Physics::Raycast(r.origin, r.direction, r.length, r.mask, nearest, r.triggers);
            // This has to stop the helper on a mismatch, because the checks below read
            // expected.front() and nearest.collider.
            ASSERT_EQ(any, !expected.empty());
            if (any) {
                ++hit;
                EXPECT_EQ(nearest.distance, expected.front().first);
                // Any of the colliders hit at that distance will do.
                EXPECT_TRUE(std::find(expected.begin(), expected.end(),
                                      std::pair(nearest.distance,
                                                nearest.collider->InstanceId())) != expected.end());
            }
            Physics::RaycastAll(r.origin, r.direction, r.length, r.mask, all, r.triggers);
            std::vector<std::pair<float, uint32_t>> found;
            for (const RaycastHit& h : all)
                found.push_back({h.distance, h.collider->InstanceId()});
            EXPECT_EQ(found, expected);
        }
        // Of 600 rays more than 150 must hit; without this, a scene that rays mostly miss would
        // pass with empty answers.
        EXPECT_GT(hit, rays / 4) << "too few rays meet anything to tell";

        std::vector<Collider*> out;
        int touching = 0;
        for (int i = 0; i < shapes; ++i) {
            const vec3 center{Uniform(-16, 16), Uniform(-2, 7), Uniform(-80, 480)};
            const uint32_t mask = i % 3 == 0 ? 1u << 14 : Physics::kAllLayers;
            const QueryTriggers triggers = i % 4 == 0 ? QueryTriggers::Ignore : QueryTriggers::Hit;
            Shape s;
            if (i % 2 == 0) {
                s = Shape::Sphere(center, Uniform(0.1f, 8));
                // Takes the radius back from the shape, as a second draw would give the query a
                // different sphere from the loop.
                Physics::OverlapSphere(center, s.radius, mask, out, triggers);
            } else {
                // Every seventh one long along z.
                const vec3 half{Uniform(0.1f, 5), Uniform(0.1f, 3),
                                Uniform(0.1f, i % 7 == 0 ? 60 : 5)};
                // 6.3 radians is just over a full turn, so every heading about y can come up.
                const glm::quat turn = glm::angleAxis(Uniform(0, 6.3f), vec3(0, 1, 0));
                s = Shape::Box(center, half, turn);
                Physics::OverlapBox(center, half, turn, mask, out, triggers);
            }
            std::vector<uint32_t> ids;
            for (const Collider* c : out)
                ids.push_back(c->InstanceId());
            std::sort(ids.begin(), ids.end());
            SCOPED_TRACE(testing::Message() << "shape " << i << " at z " << center.z);
            EXPECT_EQ(ids, OverlapsOfEach(s, mask, triggers));
            touching += !ids.empty();
        }
        EXPECT_GT(touching, shapes / 4) << "too few shapes touch anything to tell";
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(mRng); }
    // The integer distribution includes both ends, hence n - 1. With n = 0 the range would be
    // invalid.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }

    // The seed is fixed and the test framework builds a new fixture for each test, so both tests
    // start from the same scatter.
    std::mt19937 mRng{7};
    std::vector<Collider*> mColliders;
};

TEST_F(QueryGridTest, QueriesFindWhatTestingEveryColliderFinds) {
    ExpectQueriesMatchEachCollider(600, 300);
}

TEST_F(QueryGridTest, QueriesStillMatchAfterTheStaticCollidersChange) {
    // Moved, turned off and added: the grid is built again at the next sync.
    for (size_t i = 0; i < mColliders.size(); i += 7)
        mColliders[i]->transform().SetPosition({Uniform(-14, 14), Uniform(-1, 5), Uniform(0, 700)});
    for (size_t i = 3; i < mColliders.size(); i += 11) {
        mColliders[i]->SetEnabled(false);
        // Only marked here: erasing inside the loop would shift the later indices and change which
        // colliders the step of 11 picks.
        mColliders[i] = nullptr;
    }
    std::erase(mColliders, nullptr);
    // Numbered from 1000 so that the names do not clash with c0 to c219.
    for (int i = 0; i < 30; ++i)
        mColliders.push_back(Scatter(1000 + i, false));
    // Has to come before the queries, which would otherwise be compared with poses the grid was
    // not built from.
    Physics::SyncTransforms();
    ExpectQueriesMatchEachCollider(300, 150);
}

}  // namespace
