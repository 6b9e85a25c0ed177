// Scenes and prefabs from JSON: fields by their code names, references, and clean failures.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

struct Settings {
    int count = 0;
    float speed = 1.0f;
    template <typename B>
    static void Reflect(B& b) {
        b.Field("count", &Settings::count);
        b.Field("speed", &Settings::speed);
    }
};

class Sample : public engine::Component {
public:
    int lives = 3;
    float gravity = -30.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    std::vector<std::string> names;
    Settings settings;
    engine::Ref<engine::GameObject> partner;
    engine::Ref<Sample> other;
    static void Reflect(engine::TypeBuilder<Sample>& b) {
        b.Field("lives", &Sample::lives)
            .Field("gravity", &Sample::gravity)
            .Field("flag", &Sample::flag)
            .Field("label", &Sample::label)
            .Field("offset", &Sample::offset)
            .Field("names", &Sample::names)
            .Field("settings", &Sample::settings)
            .Field("partner", &Sample::partner)
            .Field("other", &Sample::other);
    }
};

class SceneLoadingTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        engine::Registry::Register<Sample>("Sample");
        MakeEngine(dir.str());
    }
    edo::test::TempDir dir;
};

TEST_F(SceneLoadingTest, ReadsObjectsComponentsFieldsAndReferences) {
    dir.Write("scenes/Town.json", R"({"objects": [
      {"name": "Ninja", "tag": "Player", "layer": 8, "position": [-2, 0, 5], "rotation": [0, 90, 0],
       "components": [{"type": "Sample", "lives": 5, "gravity": -12.5, "flag": true, "label": "hero",
                       "offset": [1, 2, 3], "names": ["a", "b"], "settings": {"count": 7},
                       "partner": "Camera", "other": "Camera"}],
       "children": [{"name": "Hand", "position": [0, 1, 0]}]},
      {"name": "Camera", "active": false, "components": [{"type": "Sample", "enabled": false}]}
    ]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Town"));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Town");
    auto* ninja = world().Find("Ninja");
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(ninja->tag(), "Player");
    EXPECT_EQ(ninja->layer(), 8);
    EXPECT_NEAR(ninja->transform().eulerAngles().y, 90.0f, 1e-3f);
    auto* s = ninja->GetComponent<Sample>();
    EXPECT_EQ(s->lives, 5);
    EXPECT_FLOAT_EQ(s->gravity, -12.5f);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->label, "hero");
    EXPECT_EQ(s->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s->settings.count, 7);
    EXPECT_FLOAT_EQ(s->settings.speed, 1.0f) << "fields left out keep their defaults";
    ASSERT_NE(s->partner.Get(), nullptr);
    EXPECT_EQ(s->partner->name(), "Camera");
    EXPECT_FALSE(s->partner->activeSelf());
    EXPECT_EQ(s->other.Get(), s->partner->GetComponent<Sample>());
    EXPECT_FALSE(s->other->enabled());
    auto* hand = world().Find("Ninja/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->transform().position().x, -2.0f, 1e-5f);
}

TEST_F(SceneLoadingTest, BadInputNamesTheSpotAndLeavesThePreviousSceneRunning) {
    struct Case {
        const char* json;
        const char* mustMention;
    };
    const Case cases[] = {
        {R"({"objects": [ {"name": "A" )", "parse error"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "component 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "livez": 1}]}]})",
         "field 'livez'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": "many"}]}]})",
         "object 'A', component 'Sample', field 'lives'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": 1.5}]}]})",
         "integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "offset": [1, 2]}]}]})",
         "field 'offset'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "settings": {"cnt": 1}}]}]})",
         "field 'settings.cnt'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "partner": "Ghost"}]}]})",
         "Ghost"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
         "object 'A/B'"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "layer"},
        {R"({"things": []})", "unknown key"},
        {R"({"objects": [{"name": "A", "prefab": "Missing"}]})", "Missing"},
    };
    dir.Write("scenes/Good.json",
              R"({"objects": [{"name": "Survivor", "components": [{"type": "Sample"}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Good"));
    for (const Case& c : cases) {
        dir.Write("scenes/Bad.json", c.json);
        engine::LogCapture log;
        size_t before = world().objectCount();
        EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Bad")) << c.json;
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Good");
        EXPECT_NE(world().Find("Survivor"), nullptr);
        EXPECT_EQ(world().objectCount(), before) << "no partial scene";
        EXPECT_TRUE(log.Contains(c.mustMention))
            << c.json << "\nlogged: " << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_TRUE(log.Contains("Bad.json")) << "the error names the file";
    }
    EXPECT_GT(engine::ContentFailures::count(), 0);
}

TEST_F(SceneLoadingTest, SceneNamesNeverReachOutsideTheScenesFolder) {
    dir.Write("secret.json", R"({"objects": [{"name": "Secret"}]})");
    for (const char* name : {"../secret", "", "a/b", "Missing"}) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::SceneManager::LoadSceneNow(name)) << name;
        EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 1) << name;
    }
    EXPECT_EQ(world().Find("Secret"), nullptr);
}

TEST_F(SceneLoadingTest, LoadingASceneUnloadsTheOldOneButKeepsPersistentObjects) {
    dir.Write("scenes/One.json", R"({"objects": [{"name": "Keeper"}, {"name": "Local"}]})");
    dir.Write("scenes/Two.json", R"({"objects": [{"name": "Fresh"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("One"));
    world().DontDestroyOnLoad(world().Find("Keeper"));
    engine::SceneManager::LoadScene("Two");
    EXPECT_NE(world().Find("Local"), nullptr) << "a load waits for the next frame";
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Two");
    EXPECT_NE(world().Find("Keeper"), nullptr);
    EXPECT_EQ(world().Find("Local"), nullptr);
    EXPECT_NE(world().Find("Fresh"), nullptr);
}

TEST_F(SceneLoadingTest, PrefabsAreLoadedOnceAndInstantiatedAsCopies) {
    dir.Write("prefabs/Lantern.json",
              R"({"name": "Lantern", "components": [{"type": "Sample", "lives": 9,
        "partner": "Flame"}], "children": [{"name": "Flame", "position": [0, 2, 0]}]})");
    dir.Write("scenes/Street.json",
              R"({"objects": [{"prefab": "Lantern", "name": "Lantern1", "position": [4, 0, 0]},
        {"prefab": "Lantern", "position": [8, 0, 0]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Street"));
    auto* a = world().Find("Lantern1");
    auto* b = world().Find("Lantern");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Sample>()->lives, 9);
    EXPECT_EQ(a->GetComponent<Sample>()->partner.Get(), world().Find("Lantern1/Flame"));
    EXPECT_NEAR(world().Find("Lantern/Flame")->transform().position().x, 8.0f, 1e-5f);

    engine::PrefabRef p = engine::PrefabCache::Get("Lantern");
    ASSERT_TRUE(p);
    auto* c = world().Instantiate(p, {0, 0, 64}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(c->name(), "Lantern(Clone)");
    EXPECT_NE(c->GetComponent<Sample>()->partner.Get(), a->GetComponent<Sample>()->partner.Get());
}

}  // namespace

namespace {

TEST_F(SceneLoadingTest, AReloadIsAFreshCopyOfTheSceneAsWritten) {
    // A reload of the running scene copies what was parsed the first time; each load must
    // still start from the file's values, with references between roots inside the new copy.
    dir.Write("scenes/Lap.json", R"({"objects": [
      {"name": "Runner", "components": [{"type": "Sample", "lives": 5, "partner": "Goal"}]},
      {"name": "Goal", "position": [0, 0, 336], "components": [{"type": "Sample", "other": "Runner"}]}
    ]})");
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lap")) << load;
        auto* runner = world().Find("Runner");
        auto* goal = world().Find("Goal");
        ASSERT_NE(runner, nullptr);
        ASSERT_NE(goal, nullptr);
        auto* s = runner->GetComponent<Sample>();
        EXPECT_EQ(s->lives, 5) << "load " << load << " starts from the file's values";
        EXPECT_EQ(s->partner.Get(), goal) << "the reference points into this load's copy";
        EXPECT_EQ(goal->GetComponent<Sample>()->other.Get(), s);
        EXPECT_EQ(runner->name(), "Runner") << "scene objects keep their names";
        s->lives = 0;
        goal->transform().SetPosition({1, 2, 3});
    }
    EXPECT_EQ(world().objectCount(), 2u);
}

TEST_F(SceneLoadingTest, AnEditedSceneFileIsReadAnew) {
    dir.Write("scenes/Lap.json", R"({"objects": [{"name": "A"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lap"));
    dir.Write("scenes/Lap.json", R"({"objects": [{"name": "B"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lap"));
    EXPECT_EQ(world().Find("A"), nullptr);
    EXPECT_NE(world().Find("B"), nullptr);
    dir.Write("scenes/Lap.json", R"({"objects": [{"name": "C", "nosuchkey": 1}]})");
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Lap")) << "a broken edit is not hidden";
    EXPECT_NE(world().Find("B"), nullptr) << "and leaves the running scene";
}

}  // namespace
