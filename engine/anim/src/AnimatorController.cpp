/*
 * Turns controller JSON into the index-linked tables that an Animator plays from. Parse hands the
 * document to a Parser, which walks it from the top and appends to a single AnimatorController.
 * States, clips, parameters and part paths refer to each other by vector index, so an entry must
 * keep its place once its index has been given out. Trouble anywhere in the walk is thrown, and
 * Parse turns it into an error string while the caller's controller stays as it was. The lookups
 * by hash return an index or -1, and the parser uses the parameter one itself.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Ordered, so that states, transitions and tracks keep the order they are written in.
using json = nlohmann::ordered_json;

// As the "from" of a transition this stands for every state of the layer, which is why State
// refuses it as a state's own name.
constexpr std::string_view kAnyState = "Any State";

// Carries the finished message from Fail up to Parse, which catches it, so it does not reach
// Parse's callers.
struct ParseFailure {
    std::string message;
};

// Reads one controller file. The path of the element being read ("layers[0].states["Jump"]")
// is kept as it goes, so that any failure can say where it is.
class Parser {
public:
    // Both references are kept, not copied, so the file name and the controller must outlive the
    // parser; Parse uses it as a temporary within one statement.
    Parser(const std::string& file, AnimatorController& out) : mFile(file), mOut(out) {}

    // The order here is fixed whatever order the file uses: conditions are resolved against the
    // parameters and states against the named clips, so both must be complete before the first
    // layer is read. Parameters and clips may be left out, layers may not.
    void Controller(const json& j) {
        if (!j.is_object()) Fail("a controller must be a JSON object");
        CheckKeys(j, {"parameters", "clips", "layers"});
        if (auto p = j.find("parameters"); p != j.end()) {
            Scope s(*this, "parameters");
            Parameters(*p);
        }
        if (auto c = j.find("clips"); c != j.end()) {
            Scope s(*this, "clips");
            if (!c->is_object()) Fail("expected an object of clips by name");
            for (auto it = c->begin(); it != c->end(); ++it) {
                Scope k(*this, Quoted(it.key()));
                // Keeps the clip's index rather than a pointer, because the clip vector goes on
                // growing while states are read and may move its elements.
                mNamedClips[it.key()] = Clip(it.value(), it.key());
            }
        }
        auto layers = j.find("layers");
        if (layers == j.end()) Fail("\"layers\" is missing");
        Scope s(*this, "layers");
        if (!layers->is_array() || layers->empty()) Fail("expected a non-empty array of layers");
        for (size_t i = 0; i < layers->size(); ++i) {
            Scope k(*this, "[" + std::to_string(i) + "]");
            Layer((*layers)[i], i);
        }
    }

private:
    // Adds one segment to the path for as long as it lives and cuts the path back to its old
    // length on the way out. Scopes must therefore end in the reverse order of their creation,
    // which nested blocks ensure. Names are joined with a dot and bracketed segments are not:
    // "clips", ["Run"], "events", [2], "time" gives clips["Run"].events[2].time.
    struct Scope {
        Scope(Parser& p, const std::string& segment) : parser(p), size(p.mPath.size()) {
            if (!p.mPath.empty() && segment.front() != '[') p.mPath += '.';
            p.mPath += segment;
        }
        ~Scope() { parser.mPath.resize(size); }
        Parser& parser;
        size_t size;
    };

    // The message is built before the throw unwinds the open scopes, so it still holds the full
    // path of the element. At the top level the path is empty and the message has just the file
    // name and the reason.
    [[noreturn]] void Fail(const std::string& why) const {
        throw ParseFailure{mFile + ": " + (mPath.empty() ? "" : mPath + ": ") + why};
    }
    static std::string Quoted(const std::string& name) { return "[\"" + name + "\"]"; }

    // Makes a misspelt key an error instead of a silently ignored setting. The unknown key is
    // added to the path first, so the message points at the key and not merely at the object
    // around it. Callers check that j is an object beforehand.
    void CheckKeys(const json& j, std::initializer_list<std::string_view> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
            Scope s(*this, it.key());
            Fail("unknown key");
        }
    }

    // The caller's text says what was wanted, so a wrong type reads as "expected the length in
    // seconds"; a number of any JSON kind, integer or not, is accepted.
    float Number(const json& j, const char* what) const {
        if (!j.is_number()) Fail(std::string("expected ") + what);
        return Float(j);
    }
    // A float of a double beyond its range is undefined, so such a number fails here.
    float Float(const json& j) const {
        const double d = j.get<double>();
        // Compared as a double, before the cast: 1e39 is a valid double but lies above the largest
        // float, about 3.4e38, and fails here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            Fail("the number is out of range for a float");
        return static_cast<float>(d);
    }
    bool Bool(const json& j) const {
        if (!j.is_boolean()) Fail("expected true or false");
        return j.get<bool>();
    }
    // An empty string fails just like a wrong type. The reference returned points into the JSON
    // document, so it is good for as long as the document is.
    const std::string& String(const json& j, const char* what) const {
        if (!j.is_string() || j.get_ref<const std::string&>().empty())
            Fail(std::string("expected ") + what);
        return j.get_ref<const std::string&>();
    }

    void Parameters(const json& j) {
        if (!j.is_object()) Fail("expected an object of bool parameters with their defaults");
        for (auto it = j.begin(); it != j.end(); ++it) {
            Scope s(*this, Quoted(it.key()));
            if (!it.value().is_boolean()) Fail("only bool parameters are supported: true or false");
            if (it.key().empty()) Fail("a parameter needs a name");
            AnimatorParameter p;
            p.name = it.key();
            p.hash = AnimatorNameHash(p.name);
            p.defaultValue = it.value().get<bool>();
            // At run time a parameter is found by hash alone and the first match wins, so a second
            // one with the same hash could not be reached.
            for (const AnimatorParameter& q : mOut.parameters)
                if (q.hash == p.hash) Fail("its name hash equals that of \"" + q.name + "\"");
            mOut.parameters.push_back(std::move(p));
        }
    }

    // Appends one clip and returns its index. Serves both the named clips and those written inside
    // a state. The length is read first because key and event times are checked against it.
    int Clip(const json& j, const std::string& name) {
        if (!j.is_object()) Fail("expected a clip object");
        CheckKeys(j, {"length", "loop", "tracks", "events"});
        AnimationClip clip;
        clip.name = name;
        {
            auto l = j.find("length");
            if (l == j.end()) Fail("\"length\" is missing");
            Scope s(*this, "length");
            clip.length = Number(*l, "the length in seconds");
            // Playback divides by the length and wraps looping time with it, so zero must not get
            // through. The test is on the float, so a positive number too small for one, such as
            // 1e-60, has become 0 and is refused too.
            if (!(clip.length > 0.0f)) Fail("the length must be more than 0");
        }
        if (auto l = j.find("loop"); l != j.end()) {
            Scope s(*this, "loop");
            clip.loop = Bool(*l);
        }
        if (auto t = j.find("tracks"); t != j.end()) {
            Scope s(*this, "tracks");
            if (!t->is_object()) Fail("expected an object of tracks by part path");
            for (auto it = t->begin(); it != t->end(); ++it) {
                Scope k(*this, Quoted(it.key()));
                clip.parts.push_back(Part(it.value(), it.key(), clip.length));
            }
        }
        if (auto e = j.find("events"); e != j.end()) {
            Scope s(*this, "events");
            if (!e->is_array()) Fail("expected an array of events");
            for (size_t i = 0; i < e->size(); ++i) {
                Scope k(*this, "[" + std::to_string(i) + "]");
                clip.events.push_back(Event((*e)[i], clip.length));
            }
            // The animator stops at the first event later than the current time, so events must be
            // in time order; they may be written in any order in the file. The stable sort keeps
            // events with equal times in their written order, which is the order they are sent in.
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        // From here on the clip is known by its index, which is the size of the vector less one
        // after the append.
        mOut.clips.push_back(std::move(clip));
        return static_cast<int>(mOut.clips.size() - 1);
    }

    // Reads the tracks of one part. The part's path is shared across all clips of the controller,
    // so that the animator resolves each path to an object once, however many clips move it. An
    // empty path means the animated object itself.
    PartTracks Part(const json& j, const std::string& path, float length) {
        if (!j.is_object()) Fail("expected an object with position, rotation and/or scale");
        CheckKeys(j, {"position", "rotation", "scale"});
        PartTracks p;
        auto found = std::find(mOut.partPaths.begin(), mOut.partPaths.end(), path);
        // When the path is new, the search ends at end(), and the distance is the current size,
        // which is exactly the index the append on the next line gives it: with 3 paths known, a
        // fourth gets 3. The index has to be taken first, since the append may invalidate the
        // iterator.
        p.part = static_cast<int>(found - mOut.partPaths.begin());
        if (found == mOut.partPaths.end()) mOut.partPaths.push_back(path);
        if (auto t = j.find("position"); t != j.end()) {
            Scope s(*this, "position");
            Track(*t, length, p.position, [](const glm::vec3& v) { return v; });
        }
        if (auto t = j.find("rotation"); t != j.end()) {
            Scope s(*this, "rotation");
            // Rotations are written as three Euler angles and converted key by key, so the track
            // stores and samples quaternions.
            Track(*t, length, p.rotation,
                  [](const glm::vec3& v) { return Transform::EulerToQuat(v); });
        }
        if (auto t = j.find("scale"); t != j.end()) {
            Scope s(*this, "scale");
            Track(*t, length, p.scale, [](const glm::vec3& v) { return v; });
        }
        return p;
    }

    // Reads the keys of one track, each an array of 3 numbers that `convert` turns into the
    // track's value type. Without "interpolation" the track keeps its own default.
    template <typename T, typename Convert>
    void Track(const json& j, float length, AnimationTrack<T>& out, Convert convert) {
        if (!j.is_object()) Fail("expected an object with \"keys\"");
        CheckKeys(j, {"keys", "interpolation"});
        if (auto i = j.find("interpolation"); i != j.end()) {
            Scope s(*this, "interpolation");
            const std::string& v = String(*i, "\"linear\" or \"step\"");
            if (v == "linear")
                out.interpolation = KeyInterpolation::Linear;
            else if (v == "step")
                out.interpolation = KeyInterpolation::Step;
            else
                Fail("expected \"linear\" or \"step\"");
        }
        auto keys = j.find("keys");
        if (keys == j.end()) Fail("\"keys\" is missing");
        Scope s(*this, "keys");
        if (!keys->is_array() || keys->empty()) Fail("expected a non-empty array of keys");
        for (size_t i = 0; i < keys->size(); ++i) {
            Scope k(*this, "[" + std::to_string(i) + "]");
            const json& key = (*keys)[i];
            if (!key.is_object()) Fail("expected {\"time\": seconds, \"value\": [x, y, z]}");
            CheckKeys(key, {"time", "value"});
            auto t = key.find("time");
            auto v = key.find("value");
            if (t == key.end()) Fail("\"time\" is missing");
            if (v == key.end()) Fail("\"value\" is missing");
            AnimationKey<T> out1;
            {
                Scope st(*this, "time");
                out1.time = Time(*t, length);
                // Keys are not sorted like events: a time earlier than the one before is an error.
                // Equal times pass, so two keys may share one moment.
                if (!out.keys.empty() && out1.time < out.keys.back().time)
                    Fail(fmt::format("key times must not go back ({} after {})", out1.time,
                                     out.keys.back().time));
            }
            Scope sv(*this, "value");
            if (!v->is_array() || v->size() != 3) Fail("expected an array of 3 numbers");
            glm::vec3 value;
            for (int c = 0; c < 3; ++c)
                value[c] = Number((*v)[static_cast<size_t>(c)], "an array of 3 numbers");
            out1.value = convert(value);
            out.keys.push_back(out1);
        }
        // Comes last, when the interpolation and the full list of keys are in place.
        out.Prepare();
    }

    // Both ends are allowed, so a key or event may sit exactly at 0 or at the clip's length.
    float Time(const json& j, float length) const {
        const float t = Number(j, "a time in seconds");
        if (t < 0.0f || t > length)
            Fail(fmt::format("the time {} is outside the clip (0 to {})", t, length));
        return t;
    }

    // Reads one event. "time" and "function" are required; without "arg" the event keeps the
    // default argument it was created with.
    AnimationEvent Event(const json& j, float length) {
        if (!j.is_object())
            Fail("expected {\"time\": seconds, \"function\": name, \"arg\": value}");
        CheckKeys(j, {"time", "function", "arg"});
        AnimationEvent e;
        auto t = j.find("time");
        if (t == j.end()) Fail("\"time\" is missing");
        auto f = j.find("function");
        if (f == j.end()) Fail("\"function\" is missing");
        {
            Scope s(*this, "time");
            e.time = Time(*t, length);
        }
        {
            Scope s(*this, "function");
            // The name is interned while loading, so the event holds the message form that the
            // animator passes straight to SendMessage.
            e.message = InternMessage(String(*f, "the name of the operation to call"));
        }
        if (auto a = j.find("arg"); a != j.end()) {
            Scope s(*this, "arg");
            // The JSON type chooses the argument's type: 3 is sent as an int, 3.0 as a float.
            // Nothing is converted between them, so the file must be written in the type the
            // receiver expects.
            if (a->is_number_integer()) {
                // Unsigned values are compared as unsigned, because one above the int64 range
                // would turn negative if read as int64: 18446744073709551615 would become -1 and
                // seem to fit. So 2147483647 passes, 2147483648 fails, and -2147483648 passes
                // through the signed branch.
                const bool fits = a->is_number_unsigned()
                                      ? a->get<uint64_t>() <=
                                            static_cast<uint64_t>(std::numeric_limits<int>::max())
                                      : a->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                            a->get<int64_t>() <= std::numeric_limits<int>::max();
                if (!fits) Fail("the integer does not fit in an int");
                e.arg = static_cast<int>(a->get<int64_t>());
            } else if (a->is_number_float()) {
                e.arg = Float(*a);
            } else if (a->is_string()) {
                e.arg = a->get<std::string>();
            } else if (a->is_boolean()) {
                e.arg = a->get<bool>();
            } else {
                Fail("expected an int, a float, a string or a bool");
            }
        }
        return e;
    }

    // Reads one layer in two steps, all states first and transitions after, so that a transition
    // may name a state written later than its source. The layer joins the controller at the very
    // end, when it is complete.
    void Layer(const json& j, size_t index) {
        if (!j.is_object()) Fail("expected a layer object");
        CheckKeys(j, {"name", "default", "states", "transitions"});
        AnimatorLayer layer;
        if (auto n = j.find("name"); n != j.end()) {
            Scope s(*this, "name");
            layer.name = String(*n, "the layer's name");
            // Layer names start the full paths of plain state names, so two layers with one name
            // would produce clashing paths. A first layer that took the default name is compared
            // as well.
            for (const AnimatorLayer& other : mOut.layers)
                if (other.name == layer.name)
                    Fail("a layer named \"" + layer.name + "\" comes earlier");
        } else if (index == 0) {
            layer.name = "Base Layer";
        } else {
            Fail("\"name\" is missing (only the first layer defaults to \"Base Layer\")");
        }

        auto states = j.find("states");
        if (states == j.end()) Fail("\"states\" is missing");
        {
            Scope s(*this, "states");
            if (!states->is_object() || states->empty())
                Fail("expected a non-empty object of states by name");
            for (auto it = states->begin(); it != states->end(); ++it) {
                Scope k(*this, Quoted(it.key()));
                AnimatorState st = State(it.value(), it.key(), layer.name);
                // Runs before the state is added, so the state is not compared with itself.
                CheckUnique(st, layer);
                layer.states.push_back(std::move(st));
            }
        }
        // Holds the state names as written, since a state keeps just its full path. Both loops
        // walk the same object in the same order, so a position in this list is also the index in
        // layer.states.
        std::vector<std::string> names;
        for (auto it = states->begin(); it != states->end(); ++it)
            names.push_back(it.key());
        // Takes the name as the file writes it, "Run" and not "Base Layer.Run". The result -1
        // means any state and is possible just for "from"; an unknown name fails instead of
        // returning.
        auto stateIndex = [&](const json& v, bool allowAny) {
            const std::string& n = String(v, "a state name of this layer");
            if (allowAny && n == kAnyState) return -1;
            auto f = std::find(names.begin(), names.end(), n);
            if (f == names.end()) Fail("no state \"" + n + "\" in this layer");
            return static_cast<int>(f - names.begin());
        };
        // Without "default" the index stays 0, so the layer starts in the first state written.
        if (auto d = j.find("default"); d != j.end()) {
            Scope s(*this, "default");
            layer.defaultState = stateIndex(*d, false);
        }
        if (auto t = j.find("transitions"); t != j.end()) {
            Scope s(*this, "transitions");
            if (!t->is_array()) Fail("expected an array of transitions");
            for (size_t i = 0; i < t->size(); ++i) {
                Scope k(*this, "[" + std::to_string(i) + "]");
                const json& tj = (*t)[i];
                if (!tj.is_object()) Fail("expected a transition object");
                CheckKeys(tj, {"from", "to", "conditions", "exitTime"});
                auto from = tj.find("from");
                auto to = tj.find("to");
                if (from == tj.end()) Fail("\"from\" is missing");
                if (to == tj.end()) Fail("\"to\" is missing");
                int fromState;
                AnimatorTransition tr;
                {
                    Scope sf(*this, "from");
                    fromState = stateIndex(*from, true);
                }
                {
                    Scope st(*this, "to");
                    tr.to = stateIndex(*to, false);
                }
                Transition(tj, tr);
                // Transitions keep their written order within each list. The animator takes the
                // first one that is ready and tries the any-state list before the state's own, so
                // the order in the file is the priority.
                if (fromState < 0)
                    layer.fromAnyState.push_back(std::move(tr));
                else
                    layer.states[static_cast<size_t>(fromState)].transitions.push_back(
                        std::move(tr));
            }
        }
        mOut.layers.push_back(std::move(layer));
    }

    // Reads what makes a transition ready; its ends are already resolved by Layer. When both an
    // exit time and conditions are given, the animator needs all of them to hold.
    void Transition(const json& j, AnimatorTransition& tr) {
        if (auto e = j.find("exitTime"); e != j.end()) {
            Scope s(*this, "exitTime");
            // A separate flag is needed because 0 is a valid exit time and differs from having
            // none.
            tr.hasExitTime = true;
            // Counted in lengths of the source clip, with no upper limit: below 1 it is a point
            // within every pass of a loop, while 1.5 is reached once, halfway through the second
            // pass.
            tr.exitTime = Number(*e, "a normalised time (1 = the clip has played through)");
            if (tr.exitTime < 0.0f) Fail("the exit time must not be negative");
        }
        if (auto c = j.find("conditions"); c != j.end()) {
            Scope s(*this, "conditions");
            if (!c->is_object()) Fail("expected an object of parameter: true or false");
            for (auto it = c->begin(); it != c->end(); ++it) {
                Scope k(*this, Quoted(it.key()));
                AnimatorCondition cond;
                cond.parameter = mOut.FindParameter(AnimatorNameHash(it.key()));
                // The lookup compares hashes, so an undeclared name that happens to share a hash
                // with a parameter would be found; comparing the names as well rejects it.
                if (cond.parameter < 0 || mOut.parameters[cond.parameter].name != it.key())
                    Fail("no parameter \"" + it.key() + "\" in \"parameters\"");
                cond.value = Bool(it.value());
                tr.conditions.push_back(cond);
            }
        }
        // With neither, the transition would be ready on every frame and its source state would be
        // left at once. An empty "conditions" object counts as none.
        if (!tr.hasExitTime && tr.conditions.empty())
            Fail("a transition needs conditions, an exit time, or both");
    }

    // Hashes name the states at run time, so two states must never share one.
    void CheckUnique(const AnimatorState& st, const AnimatorLayer& current) const {
        // Compares full path hashes across all layers read so far and the one being read, as a
        // dotted name leaves out its layer and can clash between layers. Short names may repeat.
        auto check = [&](const AnimatorLayer& l) {
            for (const AnimatorState& other : l.states)
                if (other.fullPathHash == st.fullPathHash)
                    Fail("the state \"" + st.fullPath + "\" clashes with \"" + other.fullPath +
                         "\" of layer \"" + l.name + "\"");
        };
        for (const AnimatorLayer& l : mOut.layers)
            check(l);
        check(current);
    }

    // Builds one state without its transitions, which Layer adds later. It appends a clip of its
    // own to the controller unless it names one from "clips".
    AnimatorState State(const json& j, const std::string& name, const std::string& layerName) {
        if (!j.is_object()) Fail("expected a state object");
        CheckKeys(j, {"clip", "speed", "loop"});
        // A dot at the end would leave an empty short name, and one at the front an empty group.
        if (name.empty() || name.front() == '.' || name.back() == '.')
            Fail("a state name must not be empty or begin or end with '.'");
        if (name == kAnyState) Fail("\"Any State\" is the name of the source of any-state moves");
        AnimatorState st;
        // A dotted name is a path of its own within the layer ("Jump.jump_01"), the way other
        // tools name the states of a group; a plain name lives under the layer's name.
        st.fullPath = name.find('.') == std::string::npos ? layerName + "." + name : name;
        st.fullPathHash = AnimatorNameHash(st.fullPath);
        // For a plain name rfind gives npos, and npos + 1 wraps to 0, so the whole name is hashed.
        // "Jump.jump_01" yields "jump_01".
        st.shortNameHash = AnimatorNameHash(std::string_view(name).substr(name.rfind('.') + 1));
        if (auto c = j.find("clip"); c != j.end()) {
            Scope s(*this, "clip");
            if (c->is_string()) {
                auto named = mNamedClips.find(c->get<std::string>());
                if (named == mNamedClips.end())
                    Fail("no clip named \"" + c->get<std::string>() + "\" in \"clips\"");
                st.clip = named->second;
            } else if (c->is_object()) {
                // A clip written in place is named after the state and is not entered among the
                // named clips, so other states cannot refer to it.
                st.clip = Clip(*c, st.fullPath);
            } else {
                Fail("expected the name of a clip in \"clips\" or a clip object");
            }
        } else {
            // A state without a clip holds still, like an empty state of the usual editors.
            AnimationClip empty;
            empty.name = st.fullPath;
            mOut.clips.push_back(std::move(empty));
            st.clip = static_cast<int>(mOut.clips.size() - 1);
        }
        // The clip's setting is the default and the state's own "loop" overrides it, so two states
        // can share a clip and differ in looping. Playback reads the state's value.
        st.loop = mOut.clips[static_cast<size_t>(st.clip)].loop;
        if (auto l = j.find("loop"); l != j.end()) {
            Scope s(*this, "loop");
            st.loop = Bool(*l);
        }
        if (auto sp = j.find("speed"); sp != j.end()) {
            Scope s(*this, "speed");
            st.speed = Number(*sp, "a speed (1 = as authored)");
            // State time runs forward; events are not sent backwards. A speed of 0 is allowed and
            // holds the state at its current time, while 2 moves it 0.2 s in a frame of 0.1 s.
            if (st.speed < 0.0f) Fail("the speed must not be negative");
        }
        return st;
    }

    const std::string& mFile;
    AnimatorController& mOut;
    std::string mPath;
    // Maps each name in "clips" to its index in the controller's clips; needed during parsing
    // alone, since states store the index.
    std::map<std::string, int> mNamedClips;
};

}  // namespace

bool AnimatorController::Parse(std::string_view text, const std::string& file,
                               AnimatorController& out, std::string& error) {
    // Any JSON exception (a number too large for a double throws out_of_range, not a parse
    // error) fails this file's load with its name, like the reader's own failures.
    json j;
    // Text that is not valid JSON, empty text included, ends here before anything is built.
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    // The controller is built aside and moved into `out` on success, so a failed load changes
    // nothing there. The name is carried over because the file has no key for it and the move
    // would otherwise wipe it.
    AnimatorController c;
    c.name = out.name;
    try {
        Parser(file, c).Controller(j);
    } catch (const ParseFailure& f) {
        error = f.message;
        return false;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    out = std::move(c);
    return true;
}

// Returns the first match, which is the sole one since Parameters refuses equal hashes. The parser
// calls this too, while layers are still being read.
int AnimatorController::FindParameter(uint32_t hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// A layer index out of range gives -1, the same as an unknown state, so callers need a single
// test. At most one state can match, as full path hashes are unique.
int AnimatorController::FindState(int layer, uint32_t fullPathHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == fullPathHash) return static_cast<int>(i);
    return -1;
}

// Short names can repeat within a layer: with "Jump.land" written before "Fall.land", the hash of
// "land" finds the former. The full path reaches the other.
int AnimatorController::FindStateByShortName(int layer, uint32_t shortNameHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == shortNameHash) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
