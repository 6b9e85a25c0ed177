// Scenes and prefabs from JSON: fields by their code names, references, and clean failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

// A plain struct nested in a component. Its Reflect is a template, so it depends only on the
// builder having Field. Errors inside it are reported by a dotted path, such as 'settings.cnt'.
struct Settings {
    int count = 0;
    float speed = 1.0f;
    template <typename B>
    static void Reflect(B& b) {
        b.Field("count", &Settings::count);
        b.Field("speed", &Settings::speed);
    }
};

// Holds one field of each kind the tests feed from JSON. The non-zero defaults of lives, gravity
// and settings.speed let a test tell a field left out from one read as zero.
class Sample : public engine::Component {
public:
    int lives = 3;
    std::uint32_t seed = 0;
    float gravity = -30.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    std::vector<std::string> names;
    Settings settings;
    // Both references are written in JSON as an object's name. This one resolves to the object
    // itself, while `other` resolves to the Sample component on the named object.
    engine::Ref<engine::GameObject> partner;
    engine::Ref<Sample> other;
    // The strings given here are the keys a scene file must use; a key outside this list, such as
    // "livez", makes the load fail.
    static void Reflect(engine::TypeBuilder<Sample>& b) {
        b.Field("lives", &Sample::lives)
            .Field("seed", &Sample::seed)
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
        // Registration ties the "type" string in the JSON to this class. It has to be done before
        // a scene that uses the type is loaded, since an unknown type fails the whole load.
        engine::Registry::Register<Sample>("Sample");
        MakeEngine(dir.str());
    }
    // The content root of the engine under test. The fixture is built anew for each test, so files
    // written by one test are not seen by the next.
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
    // Rotations in the file are Euler angles in degrees.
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
    // "Camera" comes after "Ninja" in the file, so the name can be resolved only once the later
    // object exists. It is also inactive and its Sample disabled, and neither keeps a reference
    // from finding it.
    ASSERT_NE(s->partner.Get(), nullptr);
    EXPECT_EQ(s->partner->name(), "Camera");
    EXPECT_FALSE(s->partner->activeSelf());
    EXPECT_EQ(s->other.Get(), s->partner->GetComponent<Sample>());
    EXPECT_FALSE(s->other->enabled());
    auto* hand = world().Find("Ninja/Hand");
    ASSERT_NE(hand, nullptr);
    // Hand is at (0, 1, 0) relative to Ninja. The parent's turn about y leaves an offset along y
    // unchanged, so the world x is just the parent's -2.
    EXPECT_NEAR(hand->transform().position().x, -2.0f, 1e-5f);
}

// Each case loads a faulty file over a running good scene. The load must return false, log where
// the fault is, and leave the active scene's name, its objects and the object count as they were.
TEST_F(SceneLoadingTest, BadInputNamesTheSpotAndLeavesThePreviousSceneRunning) {
    struct Case {
        const char* json;
        const char* mustMention;
    };
    // Several numbers would pass unnoticed if they were narrowed before being checked. 4294967301
    // is 2^32 + 5 and would become 5 in 32 bits; layer 4294967297 would become 1, which is within
    // 0..31. Others sit just one step outside: -2147483649 is one below the lowest int, and
    // 4294967296 is one above the highest 32-bit unsigned value.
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
        // Numbers: beyond a double, or beyond what the field's type holds.
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": 1e400}]}]})",
         "number overflow"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": 1e20}]}]})",
         "object 'A', component 'Sample', field 'lives': the integer is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": 3e9}]}]})",
         "field 'lives': the integer is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": 4294967301}]}]})",
         "field 'lives': the integer is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": -2147483649}]}]})",
         "field 'lives': the integer is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "lives": 1e19}]}]})",
         "field 'lives': the integer is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "seed": -1}]}]})",
         "field 'seed': the integer is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "seed": 4294967296}]}]})",
         "field 'seed': the integer is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "gravity": 1e300}]}]})",
         "field 'gravity': the number is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "offset": [0, -4e38, 0]}]}]})",
         "field 'offset': the number is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Sample", "settings": {"count": 1e20}}]}]})",
         "field 'settings.count': the integer is out of range"},
        {R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         "object 'A': the number is out of range"},
        {R"({"objects": [{"name": "A", "layer": 4294967297}]})",
         "'layer' must be an integer 0..31"},
        {R"({"objects": [{"name": "A", "layer": 1e20}]})", "'layer' must be an integer 0..31"},
        {R"({"objects": [{"name": "A", "layer": -1}]})", "'layer' must be an integer 0..31"},
    };
    dir.Write("scenes/Good.json",
              R"({"objects": [{"name": "Survivor", "components": [{"type": "Sample"}]}]})");
    // The good scene has to be running first, since the loop checks that it survives every
    // failure.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Good"));
    for (const Case& c : cases) {
        dir.Write("scenes/Bad.json", c.json);
        // A new capture for each case keeps an earlier case's message from satisfying this one's
        // check.
        engine::LogCapture log;
        size_t before = world().objectCount();
        EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Bad")) << c.json;
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Good");
        EXPECT_NE(world().Find("Survivor"), nullptr);
        // An equal count shows that objects read before the fault, such as 'A' ahead of its bad
        // child 'A/B', were not left in the world.
        EXPECT_EQ(world().objectCount(), before) << "no partial scene";
        EXPECT_TRUE(log.Contains(c.mustMention))
            << c.json << "\nlogged: " << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_TRUE(log.Contains("Bad.json")) << "the error names the file";
    }
    EXPECT_GT(engine::ContentFailures::count(), 0);
}

// The counterpart of the out-of-range cases: the last values that still fit must load unchanged,
// so a range check that is off by one fails here.
TEST_F(SceneLoadingTest, NumbersAtTheEdgesOfTheirTypesLoad) {
    dir.Write("scenes/Edges.json", R"({"objects": [
      {"name": "Max", "layer": 31, "components": [{"type": "Sample", "lives": 2147483647,
        "seed": 4294967295, "gravity": 3.4e38, "settings": {"count": 7.0}}]},
      {"name": "Min", "layer": 0, "components": [{"type": "Sample", "lives": -2147483648,
        "seed": 0, "gravity": -1e-300}]}
    ]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Edges"));
    auto* max = world().Find("Max")->GetComponent<Sample>();
    auto* min = world().Find("Min")->GetComponent<Sample>();
    EXPECT_EQ(world().Find("Max")->layer(), 31);
    EXPECT_EQ(max->lives, 2147483647);
    // This value is above the highest signed 32-bit int, so it survives only if the field is read
    // as unsigned.
    EXPECT_EQ(max->seed, 4294967295u);
    EXPECT_FLOAT_EQ(max->gravity, 3.4e38f);
    EXPECT_EQ(max->settings.count, 7) << "a whole number written with a point is an integer";
    // The LL suffix is there because 2147483648, before the minus is applied, does not fit a
    // 32-bit int.
    EXPECT_EQ(min->lives, -2147483648LL);
    // -1e-300 is far below the smallest float and becomes negative zero, which compares equal to
    // 0.0f. A value too small is thus accepted, while one too large is refused.
    EXPECT_EQ(min->gravity, 0.0f) << "too small for a float rounds to zero";
}

// Objects nested `levels` deep through "children", the innermost named "Bottom".
std::string NestedScene(int levels) {
    std::string s = R"({"objects": [)";
    // Starts at 1 because "Bottom" is itself a level. With levels = 3 two wrappers are opened,
    // giving {"objects": [{"children": [{"children": [{"name": "Bottom"}]}]}]}; the second loop
    // must close exactly as many.
    for (int i = 1; i < levels; ++i)
        s += R"({"children": [)";
    s += R"({"name": "Bottom"})";
    for (int i = 1; i < levels; ++i)
        s += "]}";
    return s + "]}";
}

// Checks the depth bound from both sides: a scene exactly kMaxDepth levels deep loads, while
// deeper nesting fails, whether it is in one file or built up through prefabs.
TEST_F(SceneLoadingTest, NestingIsBoundedAndTooDeepAFileIsRefusedByName) {
    dir.Write("scenes/Good.json", R"({"objects": [{"name": "Survivor"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Good"));
    dir.Write("scenes/Deepest.json", NestedScene(engine::SceneLoader::kMaxDepth));
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Deepest"));
    EXPECT_NE(world().Find("Bottom"), nullptr);
    // Goes back to the scene with "Survivor", which the failing loads below must leave running.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Good"));

    // Through prefabs as well: each prefab file is nested a third of the way.
    const int third = engine::SceneLoader::kMaxDepth / 3 + 1;
    std::string inner = NestedScene(third);
    // A prefab file holds a bare object, not an "objects" list. The opening {"objects": [ is 13
    // characters and the closing ]} is 2, hence 13 and 15; both numbers depend on the exact text
    // NestedScene writes.
    inner = inner.substr(13, inner.size() - 15);  // the one object inside {"objects": [...]}
    dir.Write("prefabs/Inner.json", inner);
    std::string outer = NestedScene(third);
    // 18 is the length of {"name": "Bottom"}. Swapping that object for a prefab reference chains
    // the files: the scene uses Outer, and Outer uses Inner.
    outer.replace(outer.find(R"({"name": "Bottom"})"), 18, R"({"prefab": "Inner"})");
    dir.Write("prefabs/Outer.json", outer.substr(13, outer.size() - 15));
    std::string scene = NestedScene(third);
    scene.replace(scene.find(R"({"name": "Bottom"})"), 18, R"({"prefab": "Outer"})");
    dir.Write("scenes/ThroughPrefabs.json", scene);

    struct Case {
        const char* scene;
        const char* file;  // the file that went too deep
    };
    const Case cases[] = {{"Deep", "scenes/Deep.json"}, {"ThroughPrefabs", "prefabs/Inner.json"}};
    // 20000 levels is far past the bound, so the refusal has to come on the way down; recursion
    // without a limit could run out of stack here.
    dir.Write("scenes/Deep.json", NestedScene(20000));
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::SceneManager::LoadSceneNow(c.scene)) << c.scene;
        // The colon and space tie the message to the file at fault. For the prefab chain that is
        // Inner.json, not the scene that was asked for.
        EXPECT_TRUE(log.Contains(std::string(c.file) + ": ")) << c.scene;
        EXPECT_TRUE(log.Contains("objects nest more than 256 levels deep")) << c.scene;
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Good");
        EXPECT_NE(world().Find("Survivor"), nullptr);
    }
}

TEST_F(SceneLoadingTest, AFailedPrefabLoadLeavesTheSceneRunningAndALaterGoodLoadWorks) {
    dir.Write("scenes/Good.json", R"({"objects": [{"name": "Survivor"}]})");
    dir.Write("scenes/Street.json", R"({"objects": [{"prefab": "Lantern", "name": "L1"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Good"));
    // The three texts fail in different ways: a number beyond a double, an integer too large for
    // its field, and a layer outside its range.
    const char* bad[] = {
        R"({"name": "Lantern", "components": [{"type": "Sample", "lives": 1e400}]})",
        R"({"name": "Lantern", "components": [{"type": "Sample", "lives": 4294967301}]})",
        R"({"name": "Lantern", "layer": 4294967297})",
    };
    for (const char* text : bad) {
        dir.Write("prefabs/Lantern.json", text);
        // The second attempt shows that the first left nothing behind. A prefab still marked as
        // being loaded would be reported as one that contains itself, hiding the real error.
        for (int attempt = 0; attempt < 2; ++attempt) {
            engine::LogCapture log;
            EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Street")) << text;
            EXPECT_TRUE(log.Contains("prefabs/Lantern.json: ")) << text;
            EXPECT_FALSE(log.Contains("contains itself")) << text << " (attempt " << attempt << ")";
            EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Good");
            EXPECT_NE(world().Find("Survivor"), nullptr);
        }
        // Runs a frame after the failures, in case something they left pending would disturb the
        // scene only then.
        Frames(1);
        EXPECT_NE(world().Find("Survivor"), nullptr) << "the scene keeps running";
    }
    // The same path now holds a valid prefab, so the earlier failures must not have been
    // remembered as the result for "Lantern".
    dir.Write("prefabs/Lantern.json",
              R"({"name": "Lantern", "components": [{"type": "Sample", "lives": 9}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Street"));
    ASSERT_NE(world().Find("L1"), nullptr);
    // The name comes from the scene's entry and lives from the prefab: the entry overrides what it
    // states and inherits the rest.
    EXPECT_EQ(world().Find("L1")->GetComponent<Sample>()->lives, 9);
    EXPECT_EQ(world().Find("Survivor"), nullptr);
}

TEST_F(SceneLoadingTest, SceneNamesNeverReachOutsideTheScenesFolder) {
    dir.Write("secret.json", R"({"objects": [{"name": "Secret"}]})");
    // "../secret" would reach the file written above if the name were simply joined to the scenes
    // folder. An empty name, one with a slash and one without a file must fail too, each with
    // exactly one error.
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
    // Marks the object before the switch, so it outlives the scene that made it, while "Local"
    // goes with that scene.
    world().DontDestroyOnLoad(world().Find("Keeper"));
    // Unlike LoadSceneNow, this only requests the load. The old scene stays whole until the next
    // frame, so code after the call can still use its objects.
    engine::SceneManager::LoadScene("Two");
    EXPECT_NE(world().Find("Local"), nullptr) << "a load waits for the next frame";
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Two");
    EXPECT_NE(world().Find("Keeper"), nullptr);
    EXPECT_EQ(world().Find("Local"), nullptr);
    EXPECT_NE(world().Find("Fresh"), nullptr);
}

// Two entries of one scene and one Instantiate call use the same prefab. Each result must have its
// own child and its own reference to that child.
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
    // Each copy has a child called "Flame", so the name must resolve within the copy and not to
    // the first match in the world.
    EXPECT_EQ(a->GetComponent<Sample>()->partner.Get(), world().Find("Lantern1/Flame"));
    // The entry's position replaces the root's, and the child's (0, 2, 0) is added to it: 8 + 0
    // gives x = 8.
    EXPECT_NEAR(world().Find("Lantern/Flame")->transform().position().x, 8.0f, 1e-5f);

    engine::PrefabRef p = engine::PrefabCache::Get("Lantern");
    ASSERT_TRUE(p);
    // glm::quat takes w first, so this is the identity rotation. An object made at run time gets
    // "(Clone)" after its name, which the scene's own entries do not.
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
        // Changes the loaded objects on purpose. If a load handed out the kept data itself and not
        // a copy, the next round would read lives as 0.
        s->lives = 0;
        goal->transform().SetPosition({1, 2, 3});
    }
    // Three loads of two objects leave two, not six, so each load removed the copy before it.
    EXPECT_EQ(world().objectCount(), 2u);
}

TEST_F(SceneLoadingTest, AnEditedSceneFileIsReadAnew) {
    dir.Write("scenes/Lap.json", R"({"objects": [{"name": "A"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lap"));
    // Same name, new content: data kept from the first load must not be used once the file has
    // changed.
    dir.Write("scenes/Lap.json", R"({"objects": [{"name": "B"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lap"));
    EXPECT_EQ(world().Find("A"), nullptr);
    EXPECT_NE(world().Find("B"), nullptr);
    // Falling back to the kept data for "B" would make this load succeed, so a false result proves
    // that the edited file was read.
    dir.Write("scenes/Lap.json", R"({"objects": [{"name": "C", "nosuchkey": 1}]})");
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Lap")) << "a broken edit is not hidden";
    EXPECT_NE(world().Find("B"), nullptr) << "and leaves the running scene";
}

}  // namespace
