// Copies made with a chosen active flag: an inactive copy runs none of its start-up until it is
// switched on, and an active copy of an inactive original starts at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace {

// Logs start-up callbacks into a shared list and compares it with what copying an object should
// cause. The fixture builds an original with one child, lets both start, then empties the list, so
// that later entries stem from the copies. The tests pass Instantiate an explicit active flag that
// differs from the original's own, and one copy is made without it.
std::vector<std::string> gCalls;

class StartupLog : public engine::Component {
public:
    // The name is read when the callback runs, so renaming a copy before activating it changes its
    // entries.
    void Awake() override { gCalls.push_back(gameObject()->name() + ".Awake"); }
    void OnEnable() override { gCalls.push_back(gameObject()->name() + ".OnEnable"); }
    void Start() override { gCalls.push_back(gameObject()->name() + ".Start"); }
};

class InstantiateActiveTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        engine::Registry::Register<StartupLog>("InstantiateStartupLog");
        EngineTest::SetUp();
        original = world().CreateGameObject("orig");
        original->AddComponent<StartupLog>();
        auto* child = world().CreateGameObject("child");
        child->AddComponent<StartupLog>();
        child->transform().SetParent(&original->transform(), false);
        // One frame lets the original and its child run Start; otherwise those calls would land
        // among the copy's.
        Frames(1);
        gCalls.clear();
    }
    engine::GameObject* original = nullptr;
};

TEST_F(InstantiateActiveTest, AnInactiveCopyStartsOnlyWhenActivated) {
    auto* copy = world().Instantiate(original, {1, 2, 3}, glm::quat(1, 0, 0, 0), nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(original->activeSelf()) << "the original is not touched";
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    Frames(3);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(world().Find("orig(Clone)"), nullptr) << "inactive copies are not found";

    copy->SetName("renamed");
    copy->SetActive(true);
    // Both objects awake before either is enabled, parent before child. Only the root of a copy
    // gets a new name, so the child is still "child".
    const std::vector<std::string> atActivation = {"renamed.Awake", "child.Awake",
                                                   "renamed.OnEnable", "child.OnEnable"};
    EXPECT_EQ(gCalls, atActivation);
    Frames(1);
    // Start waits for the next frame. Six is two objects times three callbacks, and the assertion
    // protects the indexed reads below.
    ASSERT_EQ(gCalls.size(), 6u);
    EXPECT_EQ(gCalls[4], "renamed.Start");
    EXPECT_EQ(gCalls[5], "child.Start");
}

TEST_F(InstantiateActiveTest, AnActiveCopyOfAnInactiveOriginalStartsAtOnce) {
    original->SetActive(false);
    gCalls.clear();
    // The flag overrides the original's inactive state for the root. The child's own flag was
    // never switched off, so it starts too.
    auto* copy = world().Instantiate(original, {0, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, true);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(gCalls.size(), 4u) << "Awake and OnEnable of the copy and its child";
    auto* plain = world().Instantiate(original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(plain->activeSelf()) << "without the flag a copy keeps the original's";
}

}  // namespace
