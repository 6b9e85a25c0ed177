#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/anim/AnimatorControllerCache.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Report.h"

namespace engine {
namespace {

// A missing part or an unknown name is reported once per controller, however many objects share
// it: the key names the controller, not the object. Names are keyed by their hash, so a name and
// its hash are one problem. Written into `out` on the stack, so that a repeat costs no
// allocation.
template <typename... A>
std::string_view ControllerKey(fmt::memory_buffer& out, const AnimatorController& c,
                               fmt::format_string<A...> f, A&&... a) {
    fmt::format_to(std::back_inserter(out), "animator controller '{}': ", c.name);
    fmt::format_to(std::back_inserter(out), f, std::forward<A>(a)...);
    return {out.data(), out.size()};
}

std::string_view NameOf(const GameObject* go) {
    return go ? std::string_view(go->name()) : std::string_view();
}

}  // namespace

// A controller field is written as its name in content/anim/; one that fails to load is
// reported by the controller cache and leaves the field null rather than failing the scene.
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
    static bool Read(std::shared_ptr<const AnimatorController>& out, const nlohmann::json& j,
                     LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a controller name from content/anim/");
        out = AnimatorControllerCache::Load(j.get<std::string>());
        return true;
    }
    static void Copy(std::shared_ptr<const AnimatorController>& d,
                     const std::shared_ptr<const AnimatorController>& s, CloneContext&) {
        d = s;
    }
};

namespace {
// A long frame over a short looping clip sends the events of this many passes at most (the
// latest ones), so a stall never floods the receivers.
constexpr long long kMaxPassesPerFrame = 8;
// Events that keep playing states from their own entry events stop here for the frame.
constexpr int kMaxEntriesPerFrame = 8;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const uint32_t h = AnimatorNameHash(name);
    return h == fullPathHash || h == shortNameHash;
}

Animator::Animator() = default;

Animator::~Animator() {
    AnimatorSystem::Remove(this);
}

void Animator::Reflect(TypeBuilder<Animator>& b) {
    b.Field("controller", &Animator::mController).Field("speed", &Animator::speed);
}

void Animator::Awake() {
    EnsureSetup();
}

void Animator::OnEnable() {
    EnsureSetup();
    AnimatorSystem::Add(this);
}

void Animator::OnDisable() {
    AnimatorSystem::Remove(this);
    // As in the usual engines, an animator that is switched off forgets where it was: it
    // comes back in its default states with default parameters.
    Setup();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    mController = std::move(c);
    mBoundFor = nullptr;
    Setup();
}

void Animator::SetController(std::string_view name) {
    SetController(AnimatorControllerCache::Load(name));
}

void Animator::EnsureSetup() {
    if (mSetupFor != mController.get()) Setup();
}

void Animator::Setup() {
    ++mEpoch;
    const AnimatorController* c = mController.get();
    mSetupFor = c;
    mParameters.clear();
    mLayers.clear();
    if (!c) return;
    for (const AnimatorParameter& p : c->parameters)
        mParameters.push_back(p.defaultValue ? 1 : 0);
    mLayers.resize(c->layers.size());
    for (size_t i = 0; i < c->layers.size(); ++i)
        Enter(mLayers[i], c->layers[i].defaultState);
}

void Animator::Rebind() {
    mBoundFor = nullptr;
    if (mController) Bind();
}

void Animator::Bind() {
    const AnimatorController* c = mController.get();
    mBoundFor = c;
    mParts.assign(c->partPaths.size(), Ref<GameObject>());
    for (size_t i = 0; i < c->partPaths.size(); ++i) {
        const std::string& path = c->partPaths[i];
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (t) {
            mParts[i] = t->gameObject();
        } else {
            fmt::memory_buffer key;
            Report::WarningOnce(
                ControllerKey(key, *c, "no part '{}'", path),
                "animator controller '{}': '{}' has no part '{}'; its tracks are skipped", c->name,
                NameOf(gameObject()), path);
        }
    }
}

void Animator::Enter(LayerPlayback& lp, int state) {
    lp.state = state;
    lp.time = 0.0;
    lp.atStart = true;
    ++lp.entries;
}

bool Animator::ParameterIndex(uint32_t id, std::string_view name, int& index) const {
    const AnimatorController* c = mController.get();
    if (!c) return false;
    index = c->FindParameter(id);
    if (index >= 0) return true;
    fmt::memory_buffer key;
    const std::string_view problem = ControllerKey(key, *c, "no parameter {:08x}", id);
    if (name.empty())
        Report::WarningOnce(problem, "animator controller '{}' on '{}': no parameter with hash {}",
                            c->name, NameOf(gameObject()), id);
    else
        Report::WarningOnce(problem, "animator controller '{}' on '{}': no parameter '{}'", c->name,
                            NameOf(gameObject()), name);
    return false;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i;
    if (!ParameterIndex(AnimatorNameHash(name), name, i)) return;
    EnsureSetup();
    mParameters[static_cast<size_t>(i)] = value ? 1 : 0;
}

void Animator::SetBool(uint32_t id, bool value) {
    int i;
    if (!ParameterIndex(id, {}, i)) return;
    EnsureSetup();
    mParameters[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i;
    if (!ParameterIndex(AnimatorNameHash(name), name, i)) return false;
    if (mSetupFor != mController.get()) return mController->parameters[i].defaultValue;
    return mParameters[static_cast<size_t>(i)] != 0;
}

bool Animator::GetBool(uint32_t id) const {
    int i;
    if (!ParameterIndex(id, {}, i)) return false;
    if (mSetupFor != mController.get()) return mController->parameters[i].defaultValue;
    return mParameters[static_cast<size_t>(i)] != 0;
}

void Animator::Play(std::string_view stateName, int layer) {
    PlayHashed(AnimatorNameHash(stateName), stateName, layer);
}

void Animator::Play(uint32_t stateHash, int layer) {
    PlayHashed(stateHash, {}, layer);
}

void Animator::PlayHashed(uint32_t hash, std::string_view name, int layer) {
    const AnimatorController* c = mController.get();
    if (!c) return;
    EnsureSetup();
    const int layers = static_cast<int>(c->layers.size());
    int state = -1;
    if (layer >= 0 && layer < layers) {
        state = c->FindState(layer, hash);
        if (state < 0) state = c->FindStateByShortName(layer, hash);
    } else if (layer < 0) {
        for (int l = 0; l < layers && state < 0; ++l)
            if ((state = c->FindState(l, hash)) >= 0) layer = l;
        if (state < 0 && (state = c->FindStateByShortName(0, hash)) >= 0) layer = 0;
    }
    if (state >= 0) {
        Enter(mLayers[static_cast<size_t>(layer)], state);
        return;
    }
    fmt::memory_buffer key;
    const std::string_view problem = ControllerKey(key, *c, "no state {:08x}", hash);
    if (name.empty())
        Report::WarningOnce(problem,
                            "animator controller '{}' on '{}': no state with hash {} to play",
                            c->name, NameOf(gameObject()), hash);
    else
        Report::WarningOnce(problem, "animator controller '{}' on '{}': no state '{}' to play",
                            c->name, NameOf(gameObject()), name);
}

int Animator::layerCount() const {
    return mController ? static_cast<int>(mController->layers.size()) : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorController* c = mController.get();
    AnimatorStateInfo info;
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return info;
    const AnimatorLayer& l = c->layers[static_cast<size_t>(layer)];
    int state = l.defaultState;
    double time = 0.0;
    if (mSetupFor == c) {
        state = mLayers[static_cast<size_t>(layer)].state;
        time = mLayers[static_cast<size_t>(layer)].time;
    }
    const AnimatorState& st = l.states[static_cast<size_t>(state)];
    const AnimationClip& clip = c->clips[static_cast<size_t>(st.clip)];
    info.fullPathHash = st.fullPathHash;
    info.shortNameHash = st.shortNameHash;
    info.normalizedTime = static_cast<float>(time / clip.length);
    info.length = clip.length;
    info.loop = st.loop;
    return info;
}

void Animator::Step(float dt) {
    const AnimatorController* c = mController.get();
    if (!c) return;
    EnsureSetup();
    if (mBoundFor != c) Bind();
    const double advance = std::max(0.0, static_cast<double>(dt) * speed);
    const uint32_t epoch = mEpoch;
    for (size_t i = 0; i < mLayers.size(); ++i)
        if (StepLayer(i, advance, epoch) == Outcome::Stop) return;
    Pose();
}

// Events may destroy or switch off the object, set parameters, or play states (on this layer
// or another): every message is followed by a check, and nothing read before it is trusted
// after a change.
Animator::Outcome Animator::StepLayer(size_t layer, double advance, uint32_t epoch) {
    const AnimatorController& c = *mController;
    LayerPlayback& lp = mLayers[layer];
    const AnimatorState& st = c.layers[layer].states[static_cast<size_t>(lp.state)];
    const double from = lp.time;
    const bool fromInclusive = lp.atStart;
    const uint32_t entries = lp.entries;
    lp.atStart = false;
    lp.time += advance * st.speed;
    if (SendEvents(layer, from, lp.time, fromInclusive, epoch) == Outcome::Stop)
        return Outcome::Stop;
    if (SendEntryEvents(layer, epoch) == Outcome::Stop) return Outcome::Stop;
    const int to = ChooseTransition(layer, lp.entries == entries ? from : 0.0);
    if (to < 0) return Outcome::Continue;
    Enter(lp, to);
    return SendEntryEvents(layer, epoch);
}

Animator::Outcome Animator::SendEntryEvents(size_t layer, uint32_t epoch) {
    for (int n = 0; n < kMaxEntriesPerFrame; ++n) {
        LayerPlayback& lp = mLayers[layer];
        if (!lp.atStart) return Outcome::Continue;
        lp.atStart = false;
        if (SendEvents(layer, lp.time, lp.time, true, epoch) == Outcome::Stop) return Outcome::Stop;
    }
    return Outcome::Continue;
}

// Sends the events of the playing state whose times fall in (from, to] — [from, to] when the
// state has just been entered — pass by pass for a loop, in time order.
Animator::Outcome Animator::SendEvents(size_t layer, double from, double to, bool fromInclusive,
                                       uint32_t epoch) {
    const AnimatorController& c = *mController;
    LayerPlayback& lp = mLayers[layer];
    const AnimatorState& st = c.layers[layer].states[static_cast<size_t>(lp.state)];
    const AnimationClip& clip = c.clips[static_cast<size_t>(st.clip)];
    const size_t count = clip.events.size();
    if (count == 0 || to < from) return Outcome::Continue;
    const uint32_t entries = lp.entries;
    const double length = clip.length;

    long long firstPass = 0, lastPass = 0;
    if (st.loop) {
        const long long toPass = static_cast<long long>(std::floor(to / length));
        // One pass of margin each side against rounding: the time test below is exact.
        firstPass = std::max(0LL, static_cast<long long>(std::floor(from / length)) - 1);
        lastPass = toPass + 1;
        if (toPass - firstPass >= kMaxPassesPerFrame) {
            firstPass = toPass - kMaxPassesPerFrame + 1;
            from = static_cast<double>(firstPass) * length;
            fromInclusive = true;
        }
    }
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * length;
        for (size_t k = 0; k < count; ++k) {
            const AnimationEvent& e = clip.events[k];
            const double at = base + e.time;
            if (at > to) return Outcome::Continue;
            if (fromInclusive ? at < from : at <= from) continue;
            const ObjectHandle self = handle();
            gameObject()->SendMessage(e.message, e.arg);
            // A scene loaded at once from a receiver deletes this animator there and then.
            if (Object::Resolve(self) != this) return Outcome::Stop;
            if (mEpoch != epoch || !isActiveAndEnabled()) return Outcome::Stop;
            if (lp.entries != entries) return Outcome::Continue;
        }
    }
    return Outcome::Continue;
}

int Animator::ChooseTransition(size_t layer, double startTime) const {
    const AnimatorController& c = *mController;
    const AnimatorLayer& l = c.layers[layer];
    const LayerPlayback& lp = mLayers[layer];
    const AnimatorState& st = l.states[static_cast<size_t>(lp.state)];
    const double length = c.clips[static_cast<size_t>(st.clip)].length;
    const double now = lp.time / length;
    const double before = startTime / length;
    auto ready = [&](const AnimatorTransition& t) {
        for (const AnimatorCondition& cond : t.conditions)
            if ((mParameters[static_cast<size_t>(cond.parameter)] != 0) != cond.value) return false;
        if (!t.hasExitTime) return true;
        if (!st.loop || t.exitTime >= 1.0f) return now >= t.exitTime;
        // Within each pass of a loop; a frame that ends a pass has gone by the point.
        return now - std::floor(now) >= t.exitTime || std::floor(now) > std::floor(before);
    };
    for (const AnimatorTransition& t : l.fromAnyState)
        if (t.to != lp.state && ready(t)) return t.to;
    for (const AnimatorTransition& t : st.transitions)
        if (ready(t)) return t.to;
    return -1;
}

// Layers in order, so a later layer's tracks override an earlier one's on the same part.
void Animator::Pose() {
    const AnimatorController& c = *mController;
    for (size_t layer = 0; layer < mLayers.size(); ++layer) {
        const LayerPlayback& lp = mLayers[layer];
        const AnimatorState& st = c.layers[layer].states[static_cast<size_t>(lp.state)];
        const AnimationClip& clip = c.clips[static_cast<size_t>(st.clip)];
        const float t = static_cast<float>(clip.ClipTime(lp.time, st.loop));
        for (const PartTracks& p : clip.parts) {
            GameObject* go = mParts[static_cast<size_t>(p.part)].Get();
            if (!go) continue;
            Transform& tr = go->transform();
            if (!p.position.empty()) tr.SetLocalPosition(p.position.Sample(t));
            if (!p.rotation.empty()) tr.SetLocalRotation(p.rotation.Sample(t));
            if (!p.scale.empty()) tr.SetLocalScale(p.scale.Sample(t));
        }
    }
}

}  // namespace engine
