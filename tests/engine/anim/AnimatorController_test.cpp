// Controller files: what a good one turns into, where a bad one is said to be wrong, and the
// cache that reads each file once and reports bad ones as content failures.
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using engine::AnimatorController;

// The checks run at three levels: the name hash alone, the parser on JSON text held in the test,
// and the cache loading controllers by name inside an engine. The parser tests need no engine and
// no files, and small helpers wrap one fragment into a complete controller so that a bad case
// fails at the intended element. Results refer to one another by index (state to clip, transition
// to state, condition to parameter, animated part to path), so the order in which the parser
// stores things matters. The cache tests share the content failure counter and the log, and the
// last fixture builds its own content folder before it starts an engine.
TEST(AnimatorNameHash, IsFnv1aOfTheWholeName) {
    // Checked at compile time, so the build breaks if StringToHash can no longer be used in a
    // constant expression. The expected value is the 32-bit FNV-1a offset basis, the hash's
    // starting value.
    static_assert(engine::Animator::StringToHash("") == 0x811c9dc5u);
    EXPECT_EQ(engine::Animator::StringToHash("a"), 0xe40c292cu);
    EXPECT_EQ(engine::Animator::StringToHash("foobar"), 0xbf9cf968u);
    // A full path and a short name give different hashes, which is why a parsed state carries both
    // and a caller must know which one it holds.
    EXPECT_NE(engine::Animator::StringToHash("Base Layer.Run"),
              engine::Animator::StringToHash("Run"));
}

// The indexes expected below rest on file order. Sorted by name, Grounded would come before Jump
// and Run would be state 2 instead of 1, so a JSON reader that sorts its keys would fail here.
TEST(AnimatorControllerParse, ReadsLayersStatesClipsAndTransitions) {
    // The events are listed out of time order, with two at 0.6, to show both the sorting and the
    // handling of ties. Their arguments are a float, an int and a string.
    const char* text = R"({
      "parameters": {"Jump": false, "Grounded": true},
      "clips": {"run": {"length": 0.8, "loop": true,
                        "tracks": {"Body": {"rotation": {"interpolation": "step",
                                   "keys": [{"time": 0, "value": [0, 90, 0]}]}}},
                        "events": [{"time": 0.6, "function": "Late", "arg": 2.5},
                                   {"time": 0.2, "function": "Early", "arg": 3},
                                   {"time": 0.6, "function": "Later", "arg": "x"}]}},
      "layers": [
        {"default": "Run",
         "states": {"Idle": {},
                    "Run": {"clip": "run", "speed": 1.5},
                    "Stride": {"clip": "run", "loop": false},
                    "Jump.jump_01": {"clip": {"length": 0.5,
                        "tracks": {"Body": {"position": {"keys": [{"time": 0, "value": [0, 1, 0]}]}},
                                   "Body/Hand": {"scale": {"keys": [{"time": 0.5, "value": [2, 2, 2]}]}}}}}},
         "transitions": [{"from": "Run", "to": "Jump.jump_01", "conditions": {"Jump": true}},
                         {"from": "Jump.jump_01", "to": "Run", "exitTime": 1.0},
                         {"from": "Any State", "to": "Idle", "conditions": {"Grounded": false}}]},
        {"name": "Upper", "states": {"Wave": {}}}
      ]})";
    AnimatorController c;
    std::string error;
    ASSERT_TRUE(AnimatorController::Parse(text, "anim/Good.json", c, error)) << error;

    // Sizes are asserted before elements are read: a failed ASSERT leaves the test instead of
    // indexing past the end of a vector.
    ASSERT_EQ(c.parameters.size(), 2u);
    EXPECT_EQ(c.parameters[1].name, "Grounded");
    EXPECT_TRUE(c.parameters[1].defaultValue);
    EXPECT_EQ(c.parameters[0].hash, engine::AnimatorNameHash("Jump"));

    ASSERT_EQ(c.layers.size(), 2u);
    const auto& base = c.layers[0];
    // The first layer gives no name and gets this one. A later layer must give its own, as the bad
    // cases show.
    EXPECT_EQ(base.name, "Base Layer");
    ASSERT_EQ(base.states.size(), 4u);
    EXPECT_EQ(base.defaultState, 1);
    EXPECT_EQ(base.states[1].fullPath, "Base Layer.Run");
    EXPECT_EQ(base.states[1].fullPathHash, engine::AnimatorNameHash("Base Layer.Run"));
    EXPECT_EQ(base.states[1].shortNameHash, engine::AnimatorNameHash("Run"));
    EXPECT_FLOAT_EQ(base.states[1].speed, 1.5f);
    EXPECT_TRUE(base.states[1].loop) << "from the clip";
    EXPECT_FALSE(base.states[2].loop) << "the state's own setting wins";
    // The clip is an index into the controller's clips. Run and Stride point at the same entry yet
    // loop differently, so the loop setting in force has to be kept on the state and not read from
    // the clip.
    EXPECT_EQ(base.states[1].clip, base.states[2].clip) << "a named clip is shared";
    // The layer name is put in front of plain names only: "Run" becomes "Base Layer.Run", while
    // this one stays as written and its short name is the part after the dot.
    EXPECT_EQ(base.states[3].fullPath, "Jump.jump_01") << "a dotted name is its own path";
    EXPECT_EQ(base.states[3].shortNameHash, engine::AnimatorNameHash("jump_01"));
    EXPECT_EQ(c.layers[1].states[0].fullPath, "Upper.Wave");
    EXPECT_EQ(c.layers[1].defaultState, 0) << "the first state unless told otherwise";

    ASSERT_EQ(base.states[1].transitions.size(), 1u);
    EXPECT_EQ(base.states[1].transitions[0].to, 3);
    EXPECT_FALSE(base.states[1].transitions[0].hasExitTime);
    ASSERT_EQ(base.states[3].transitions.size(), 1u);
    EXPECT_TRUE(base.states[3].transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(base.states[3].transitions[0].exitTime, 1.0f);
    // "Any State" is not a state. Its transitions go into the layer's own list, so the state count
    // stays 4 and no state holds them.
    ASSERT_EQ(base.fromAnyState.size(), 1u);
    EXPECT_EQ(base.fromAnyState[0].to, 0);
    ASSERT_EQ(base.fromAnyState[0].conditions.size(), 1u);
    // Index 1 is Grounded. The condition wants false while the parameter starts as true, so it
    // does not hold at the outset.
    EXPECT_EQ(base.fromAnyState[0].conditions[0].parameter, 1);
    EXPECT_FALSE(base.fromAnyState[0].conditions[0].value);

    const auto& run = c.clips[static_cast<size_t>(base.states[1].clip)];
    EXPECT_FLOAT_EQ(run.length, 0.8f);
    ASSERT_EQ(run.events.size(), 3u);
    // The file order is Late (0.6), Early (0.2), Later (0.6), and the result must be Early, Late,
    // Later. Only a stable sort guarantees that for equal times.
    EXPECT_EQ(engine::MessageName(run.events[0].message), "Early") << "sorted by time";
    // The JSON number's form picks the type: 3 is stored as an int and 2.5 as a float. std::get
    // throws if the argument holds another type, so a wrong choice fails the test.
    EXPECT_EQ(std::get<int>(run.events[0].arg), 3);
    EXPECT_EQ(engine::MessageName(run.events[1].message), "Late") << "ties keep file order";
    EXPECT_FLOAT_EQ(std::get<float>(run.events[1].arg), 2.5f);
    EXPECT_EQ(std::get<std::string>(run.events[2].arg), "x");
    ASSERT_EQ(run.parts.size(), 1u);
    EXPECT_EQ(run.parts[0].rotation.interpolation, engine::KeyInterpolation::Step);
    // A quaternion and its negative are the same rotation, so the dot product of two equal
    // rotations may be 1 or -1; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(run.parts[0].rotation.keys[0].value,
                                  engine::Transform::EulerToQuat({0, 90, 0}))),
                1.0f, 1e-6f);

    EXPECT_EQ(c.partPaths, (std::vector<std::string>{"Body", "Body/Hand"}))
        << "each part once, whichever clips animate it";
    // Each part's number is an index into partPaths: 0 is "Body", which the run clip also
    // animates, and 1 is "Body/Hand".
    const auto& jump = c.clips[static_cast<size_t>(base.states[3].clip)];
    ASSERT_EQ(jump.parts.size(), 2u);
    EXPECT_EQ(jump.parts[0].part, 0);
    EXPECT_EQ(jump.parts[1].part, 1);
    // Idle names no clip but still has a valid clip index, which leads to an entry without parts.
    EXPECT_TRUE(c.clips[static_cast<size_t>(base.states[0].clip)].parts.empty())
        << "a state without a clip holds still";
}

// Wraps a layer list (and optional clips/parameters) into a whole controller.
std::string WithLayers(const std::string& layers, const std::string& extra = "") {
    // The comma is added only when there is something before "layers", because JSON does not allow
    // an empty member.
    return "{" + extra + (extra.empty() ? "" : ", ") + "\"layers\": [" + layers + "]}";
}
// This is not valid JSON until WithTrack has put a track in place of %TRACK%. The clip is 1 second
// long, so a key at time 2 lies outside it.
const std::string kRunClip = R"("clips": {"run": {"length": 1, "tracks": {"Body": %TRACK%}}})";
std::string WithTrack(const std::string& track) {
    std::string clips = kRunClip;
    // 7 is the length of "%TRACK%"; the two must change together. The replacement is made on a
    // copy, so the template serves each case afresh.
    clips.replace(clips.find("%TRACK%"), 7, track);
    return WithLayers(R"({"states": {"Run": {"clip": "run"}}})", clips);
}
// The clip is written inside the state, so its errors are located under
// layers[0].states["Run"].clip, unlike those from WithTrack, which start at clips["run"]. Its
// length of 1 puts an event at 1.5 outside.
std::string WithEvent(const std::string& event) {
    return WithLayers(R"({"states": {"Run": {"clip": {"length": 1, "events": [)" + event + "]}}}}");
}
// Jump is both a state and a parameter here; "to" and "from" look among the states, "conditions"
// among the parameters.
std::string WithTransition(const std::string& transition) {
    return WithLayers(R"({"states": {"Run": {}, "Jump": {}}, "transitions": [)" + transition + "]}",
                      R"("parameters": {"Jump": false})");
}

// Some texts hold two faults, and the expected message fixes which is found first. An unknown key
// is reported before a missing "layers" or an empty "keys", and a bad interpolation before the
// empty "keys" beside it. Reordering the parser's checks can therefore fail these cases.
TEST(AnimatorControllerParse, ABadFileNamesTheFileAndTheElementAtFault) {
    struct Case {
        std::string text;
        // Matched as a substring, so it may stop before the end of the message.
        std::string where;  // expected in the error, after the file name
    };
    // The number cases sit around type limits. 3000000000 is above the largest 32-bit int,
    // 2147483647. A float ends near 3.4e38, so 4e38, -1e39 and 1e300 are read as doubles and then
    // refused with their place in the file, while 1e400 is beyond a double and fails in the JSON
    // reader. In the clash case, the dotted "Upper.Wave" in the first layer is its own full path,
    // the same one that Wave gets in the layer Upper.
    const Case cases[] = {
        {"{", "parse error"},
        {"[]", "a controller must be a JSON object"},
        {R"({"layer": []})", "layer: unknown key"},
        {"{}", "\"layers\" is missing"},
        {R"({"layers": []})", "layers: expected a non-empty array"},
        {WithLayers(R"({"states": {}})"), "layers[0].states: expected a non-empty object"},
        {WithLayers(R"({"states": {"Run": {}}})", R"("parameters": {"Speed": 1})"),
         "parameters[\"Speed\"]: only bool parameters"},
        {WithLayers(R"({"states": {"Run": {"clip": "walk"}}})"),
         "layers[0].states[\"Run\"].clip: no clip named \"walk\""},
        {WithLayers(R"({"states": {"Run": {"clip": 3}}})"),
         "layers[0].states[\"Run\"].clip: expected"},
        {WithLayers(R"({"states": {"Run": {"speed": -1}}})"),
         "layers[0].states[\"Run\"].speed: the speed must not be negative"},
        {WithLayers(R"({"states": {"Run": {"loop": "yes"}}})"),
         "layers[0].states[\"Run\"].loop: expected true or false"},
        {WithLayers(R"({"states": {"Run": {"clip": {"loop": true}}}})"),
         "layers[0].states[\"Run\"].clip: \"length\" is missing"},
        {WithLayers(R"({"states": {"Run": {"clip": {"length": 0}}}})"),
         "layers[0].states[\"Run\"].clip.length: the length must be more than 0"},
        {WithLayers(R"({"states": {"Run": {}}, "default": "Walk"})"),
         "layers[0].default: no state \"Walk\" in this layer"},
        {WithLayers(R"({"states": {"Run": {}}}, {"states": {"Wave": {}}})"),
         "layers[1]: \"name\" is missing"},
        {WithLayers(R"({"states": {"Run": {}}}, {"name": "Base Layer", "states": {"Wave": {}}})"),
         "layers[1].name: a layer named \"Base Layer\" comes earlier"},
        {WithLayers(R"({"states": {"Upper.Wave": {}}}, {"name": "Upper", "states": {"Wave": {}}})"),
         "layers[1].states[\"Wave\"]: the state \"Upper.Wave\" clashes"},
        {WithLayers(R"({"states": {"Run.": {}}})"), "layers[0].states[\"Run.\"]: a state name"},
        {WithTrack(R"({"rot": {"keys": []}})"), "clips[\"run\"].tracks[\"Body\"].rot: unknown key"},
        {WithTrack(R"({"position": {"keys": []}})"),
         "clips[\"run\"].tracks[\"Body\"].position.keys: expected a non-empty array"},
        {WithTrack(R"({"position": {"keys": [{"time": 0.5, "value": [0, 0, 0]},
                                              {"time": 0.25, "value": [0, 0, 0]}]}})"),
         "clips[\"run\"].tracks[\"Body\"].position.keys[1].time: key times must not go back"},
        {WithTrack(R"({"scale": {"keys": [{"time": 2, "value": [1, 1, 1]}]}})"),
         "clips[\"run\"].tracks[\"Body\"].scale.keys[0].time: the time 2 is outside the clip"},
        {WithTrack(R"({"rotation": {"keys": [{"time": 0, "value": [0, 90]}]}})"),
         "clips[\"run\"].tracks[\"Body\"].rotation.keys[0].value: expected an array of 3 numbers"},
        {WithTrack(R"({"rotation": {"keys": [{"time": 0}]}})"),
         "clips[\"run\"].tracks[\"Body\"].rotation.keys[0]: \"value\" is missing"},
        {WithTrack(R"({"position": {"interpolation": "cubic", "keys": []}})"),
         "clips[\"run\"].tracks[\"Body\"].position.interpolation: expected \"linear\" or \"step\""},
        {WithEvent(R"({"time": 0.5})"),
         "layers[0].states[\"Run\"].clip.events[0]: \"function\" is missing"},
        {WithEvent(R"({"time": 1.5, "function": "Hit"})"),
         "layers[0].states[\"Run\"].clip.events[0].time: the time 1.5 is outside the clip"},
        {WithEvent(R"({"time": 0.5, "function": ""})"),
         "layers[0].states[\"Run\"].clip.events[0].function: expected the name"},
        {WithEvent(R"({"time": 0.5, "function": "Hit", "arg": [1]})"),
         "layers[0].states[\"Run\"].clip.events[0].arg: expected an int, a float, a string"},
        {WithEvent(R"({"time": 0.5, "function": "Hit", "arg": 3000000000})"),
         "layers[0].states[\"Run\"].clip.events[0].arg: the integer does not fit"},
        {WithTransition(R"({"from": "Run", "to": "Fly", "conditions": {"Jump": true}})"),
         "layers[0].transitions[0].to: no state \"Fly\" in this layer"},
        {WithTransition(R"({"from": "Walk", "to": "Jump", "conditions": {"Jump": true}})"),
         "layers[0].transitions[0].from: no state \"Walk\" in this layer"},
        {WithTransition(R"({"from": "Run", "to": "Jump", "conditions": {"Jmp": true}})"),
         "layers[0].transitions[0].conditions[\"Jmp\"]: no parameter \"Jmp\""},
        {WithTransition(R"({"from": "Run", "to": "Jump", "conditions": {"Jump": 1}})"),
         "layers[0].transitions[0].conditions[\"Jump\"]: expected true or false"},
        {WithTransition(R"({"from": "Run", "to": "Jump"})"),
         "layers[0].transitions[0]: a transition needs conditions, an exit time, or both"},
        {WithTransition(R"({"from": "Run", "to": "Jump", "exitTime": -1})"),
         "layers[0].transitions[0].exitTime: the exit time must not be negative"},
        {WithTransition(R"({"from": "Run", "to": "Any State", "exitTime": 1})"),
         "layers[0].transitions[0].to: no state \"Any State\""},
        // Numbers beyond a double fail as the file's load, not as an exception out of it.
        {WithLayers(R"({"states": {"Run": {"speed": 1e400}}})"), "number overflow"},
        {WithLayers(R"({"states": {"Run": {"speed": 1e300}}})"),
         "layers[0].states[\"Run\"].speed: the number is out of range for a float"},
        {WithEvent(R"({"time": 0.5, "function": "Hit", "arg": -1e39})"),
         "layers[0].states[\"Run\"].clip.events[0].arg: the number is out of range for a float"},
        {WithTrack(R"({"position": {"keys": [{"time": 0, "value": [0, 4e38, 0]}]}})"),
         "clips[\"run\"].tracks[\"Body\"].position.keys[0].value: the number is out of range"},
    };
    for (const Case& c : cases) {
        // Both are new for each case, so a message left from an earlier one cannot satisfy the
        // checks.
        AnimatorController out;
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.text, "anim/Bad.json", out, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this means "begins
        // with".
        EXPECT_EQ(error.rfind("anim/Bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos)
            << "expected \"" << c.where << "\" in: " << error;
    }
}

class AnimatorControllerCacheTest : public edo::test::EngineTest {};

TEST_F(AnimatorControllerCacheTest, LoadsEachControllerOnceAndShares) {
    auto a = engine::AnimatorControllerCache::Load("Moves");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Moves");
    // The same object must come back, not an equal copy.
    EXPECT_EQ(engine::AnimatorControllerCache::Load("Moves"), a);
    // An absolute count, so the counter has to be at zero when this test starts, whichever test
    // ran before.
    EXPECT_EQ(engine::ContentFailures::count(), 0);
}

// Each name is loaded twice. The second call must return null again without another log line or
// another count, so the cache has to remember failures as well as successes.
TEST_F(AnimatorControllerCacheTest, AMissingOrBadControllerIsOneContentFailureNamingTheSpot) {
    struct Case {
        const char* name;
        const char* reason;
    };
    // Three ways to fail: a file the parser refuses, whose message is passed on whole, a file that
    // is absent, and a name with a path in it, which is refused for its form and not reported as
    // not found.
    const Case cases[] = {
        {"Broken",
         "animator controller 'Broken': anim/Broken.json: "
         "layers[0].states[\"Run\"].clip: no clip named \"run\""},
        {"Nope", "animator controller 'Nope': anim/Nope.json not found"},
        {"../scenes/Town", "a controller is named by its file name in anim/"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count below covers these two loads alone.
        engine::LogCapture log;
        // Failures add up over the cases, so each one is measured from where the last left off.
        const int before = engine::ContentFailures::count();
        EXPECT_EQ(engine::AnimatorControllerCache::Load(c.name), nullptr) << c.name;
        EXPECT_EQ(engine::AnimatorControllerCache::Load(c.name), nullptr) << c.name;
        EXPECT_EQ(engine::ContentFailures::count(), before + 1) << c.name << ": reported once";
        EXPECT_EQ(log.Count(c.reason), 1) << c.name;
    }
}

class AnimatorControllerOverflowTest : public edo::test::EngineTest {
protected:
    // Left empty so that the base set-up does not run: the test must write its content files first
    // and then start the engine on that folder.
    void SetUp() override {}
    edo::test::TempDir dir;
};

// Follows the failure from the parser up to a loaded scene. The number makes the JSON reader fail,
// and that has to end as one failed controller, with the scene and its objects still there.
TEST_F(AnimatorControllerOverflowTest, ANumberBeyondADoubleFailsThatControllerNotTheScene) {
    dir.Write("anim/Overflow.json", R"({"layers": [{"states": {"Run": {"speed": 1e400}}}]})");
    dir.Write("scenes/Town.json", R"({"objects": [{"name": "Ninja",
        "components": [{"type": "Animator", "controller": "Overflow"}]}]})");
    MakeEngine(dir.str());
    // In place before the scene loads, since the controller is read during that load.
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Town"));
    EXPECT_TRUE(log.Contains("anim/Overflow.json: ")) << "the failure names the file";
    EXPECT_TRUE(log.Contains("number overflow"));
    auto* ninja = world().Find("Ninja");
    ASSERT_NE(ninja, nullptr);
    // The Animator is still on the object but has no controller, a state that code using
    // controller() has to expect.
    EXPECT_EQ(ninja->GetComponent<engine::Animator>()->controller(), nullptr);
    // The bad controller counts once, and the scene that refers to it adds no failure of its own.
    EXPECT_EQ(engine::ContentFailures::count(), 1);
}

}  // namespace
