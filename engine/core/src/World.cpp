/*
 * Keeps the live objects and drives their components' callbacks. Components enter through MakeLive
 * or OnComponentAdded, which stamp an order key and queue them in mAdded and mStartQueue; the
 * per-frame passes merge mAdded into mBehaviours, sorted by that key, and walk it by index. Awake
 * comes first, then OnEnable, then Start from RunStart, and the update callbacks skip what has not
 * started. Destroy only marks and queues; FlushDestroys runs the last callbacks, purges the lists
 * and deletes, so it belongs between passes. Copies are built detached and become live through
 * Adopt.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
World* gWorld = nullptr;

// The top 24 bits hold the execution order and the low 40 the sequence number, so equal orders run
// in order of registration. Adding 2^23 makes negative orders sort first as unsigned numbers: -1
// becomes 8388607 and 0 becomes 8388608. Orders must lie between -2^23 and 2^23 - 1 to fit.
uint64_t OrderKey(const TypeInfo* t, uint64_t seq) {
    int64_t order = t ? t->executionOrder : 0;
    return (static_cast<uint64_t>(order + (1ll << 23)) << 40) | (seq & ((1ull << 40) - 1));
}

template <typename F>
void ForTree(GameObject* go, F&& f) {
    f(go);
    const auto& ch = go->transform().children();
    // Parents are visited before children. An index, unlike an iterator, stays usable if `f` runs
    // a callback that grows the list.
    for (size_t i = 0; i < ch.size(); ++i)
        ForTree(ch[i]->gameObject(), f);
}
}  // namespace

World::World() {
    if (gWorld)
        Log::Error("a second world was created; the first one stays current");
    else
        gWorld = this;
    mBehaviours.reserve(4096);
    mAdded.reserve(1024);
    mStartQueue.reserve(1024);
}

World::~World() {
    // Only roots are queued, since the flush walks down from each of them.
    for (GameObject* go : mObjects)
        if (!go->transform().parent()) mDestroyQueue.push_back(go->handle());
    // Must run before gWorld is cleared, so that OnDestroy code can still reach the current world
    // through Get.
    FlushDestroys();
    if (gWorld == this) gWorld = nullptr;
}

// Needs a current world; exists() tells whether there is one.
World& World::Get() {
    return *gWorld;
}
bool World::exists() {
    return gWorld != nullptr;
}

// Stops exceptions at the callback's edge: one is logged and counted, and the caller's loop goes
// on to the next component.
template <typename F>
void World::Invoke(Component* c, const char* phase, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportCallbackFailure(e.what(), c, phase);
    } catch (...) {
        ReportCallbackFailure("unknown exception", c, phase);
    }
}

void World::ReportCallbackFailure(const char* what, const Component* c, const char* phase) {
    ++mCallbackFailures;
    Log::Error("{} of {} on {} threw: {}", phase, c ? c->typeName() : "?",
               c && c->gameObject() ? c->gameObject()->name() : std::string("?"), what);
}

GameObject* World::CreateGameObject(std::string name) {
    GameObject* go = new GameObject(std::move(name));
    std::vector<Component*> none;
    MakeLive(go, mActiveScene, none);
    return go;
}

// Registers a whole tree without running a callback, and appends its components to `comps`. Adopt
// wakes them only afterwards, so an Awake already finds every object of the tree in the world.
void World::MakeLive(GameObject* go, int scene, std::vector<Component*>& comps) {
    ForTree(go, [&](GameObject* g) {
        g->mLive = true;
        g->mScene = scene;
        // Objects and components draw from the same counter, so sequence numbers have gaps within
        // either kind.
        g->mOrder = mNextOrder++;
        mObjects.push_back(g);
        for (Component* c : g->mComponents) {
            c->mInWorld = true;
            c->mOrderKey = OrderKey(c->mType, mNextOrder++);
            mAdded.push_back(c);
            mStartQueue.push_back(c);
            comps.push_back(c);
        }
    });
    mStartQueueSorted = false;
}

void World::OnComponentAdded(Component* c) {
    c->mInWorld = true;
    c->mOrderKey = OrderKey(c->mType, mNextOrder++);
    mAdded.push_back(c);
    mStartQueue.push_back(c);
    mStartQueueSorted = false;
    // On an inactive object the component is only queued; its Awake comes through
    // OnHierarchyActiveChanged once the object is shown.
    if (c->mGameObject->activeInHierarchy()) {
        // Set before the call, so that an Awake which hides and shows its own object is not
        // entered again.
        c->mAwoken = true;
        Invoke(c, "Awake", [&] { c->Awake(); });
        // Awake may have disabled or destroyed the component or hidden its object, so everything
        // is checked afresh.
        if (c->mEnabled && !c->mDestroying && c->mGameObject->activeInHierarchy()) {
            c->mEnabledCalled = true;
            Invoke(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void World::AwakeAndEnable(std::vector<Component*>& comps) {
    // Showing or hiding an object sorts a handful of components, and must allocate nothing:
    // std::stable_sort takes a heap buffer on every call, so short lists take a stable insertion
    // sort; a scene's load keeps the library's.
    if (comps.size() > 64) {
        std::stable_sort(comps.begin(), comps.end(), [](const Component* a, const Component* b) {
            return a->mOrderKey < b->mOrderKey;
        });
        return AwakeAndEnableSorted(comps);
    }
    for (size_t i = 1; i < comps.size(); ++i) {
        Component* c = comps[i];
        size_t j = i;
        // The strict comparison stops at equal keys, which keeps the sort stable. Keys 5, 3, 4
        // become 3, 5, 4 and then 3, 4, 5.
        for (; j > 0 && comps[j - 1]->mOrderKey > c->mOrderKey; --j)
            comps[j] = comps[j - 1];
        comps[j] = c;
    }
    AwakeAndEnableSorted(comps);
}

// Two passes, so that every Awake in the list has run before the first OnEnable. A component shown
// for the second time skips the first pass on mAwoken and gets only OnEnable.
void World::AwakeAndEnableSorted(const std::vector<Component*>& comps) {
    for (Component* c : comps) {
        if (c->mAwoken || c->mDestroying || !c->mGameObject->activeInHierarchy()) continue;
        c->mAwoken = true;
        Invoke(c, "Awake", [&] { c->Awake(); });
    }
    for (Component* c : comps) {
        // Reads the flags again, because the Awakes above may have changed them for components
        // later in the list.
        if (!c->mAwoken || c->mDestroying || c->mEnabledCalled || !c->mEnabled) continue;
        if (!c->mGameObject->activeInHierarchy()) continue;
        c->mEnabledCalled = true;
        Invoke(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void World::Adopt(const std::vector<GameObject*>& roots, int scene) {
    std::vector<Component*> comps;
    // All roots go live before any Awake, and the shared list is sorted as one, so execution order
    // holds across roots and not just within each.
    for (GameObject* r : roots)
        MakeLive(r, scene, comps);
    AwakeAndEnable(comps);
}

void World::OnHierarchyActiveChanged(GameObject* go, bool active) {
    // A callback run from here may show or hide another object and come back in. Each nesting
    // depth has its own list, so the inner call does not clear the one the outer call is walking;
    // the unique_ptr keeps that list in place when mActivationLists grows. The lists keep their
    // capacity for later calls.
    if (mActivationDepth == mActivationLists.size())
        mActivationLists.push_back(std::make_unique<std::vector<Component*>>());
    std::vector<Component*>& comps = *mActivationLists[mActivationDepth];
    comps.clear();
    ++mActivationDepth;
    // Gives the depth back however the function is left, or later calls would keep moving to
    // deeper lists.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{mActivationDepth};
    // Only the part of the tree whose own flags are on changes state with this object.
    auto walk = [&](auto&& self, GameObject* g) -> void {
        if (g != go && !g->mActiveSelf) return;
        for (Component* c : g->mComponents)
            comps.push_back(c);
        for (Transform* ch : g->transform().children())
            self(self, ch->gameObject());
    };
    // Collects before the first callback, so callbacks can change the hierarchy without upsetting
    // the walk.
    walk(walk, go);
    if (active) {
        AwakeAndEnable(comps);
    } else {
        for (Component* c : comps) {
            // Only a component that got OnEnable gets OnDisable, but sequences are stopped on all
            // of them.
            if (c->mEnabledCalled) {
                c->mEnabledCalled = false;
                Invoke(c, "OnDisable", [&] { c->OnDisable(); });
            }
            c->StopAllSequences();
        }
    }
}

// mEnabledCalled pairs the two callbacks: setting the same state twice calls nothing. While the
// object is hidden nothing is called either; AwakeAndEnable looks at mEnabled when it is shown.
void World::OnComponentEnabledChanged(Component* c, bool enabled) {
    if (!c->mGameObject->activeInHierarchy() || c->mDestroying) return;
    if (enabled && c->mAwoken && !c->mEnabledCalled) {
        c->mEnabledCalled = true;
        Invoke(c, "OnEnable", [&] { c->OnEnable(); });
    } else if (!enabled && c->mEnabledCalled) {
        c->mEnabledCalled = false;
        Invoke(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

// Sorts only the newcomers and merges them into the sorted rest: keys 1, 4 plus added 3, 2 become
// 1, 4, 2, 3 and then 1, 2, 3, 4. Entries shift, so the passes call this before their loop and not
// inside it.
void World::MergeAdded() {
    if (mAdded.empty()) return;
    auto less = [](const Component* a, const Component* b) { return a->mOrderKey < b->mOrderKey; };
    std::sort(mAdded.begin(), mAdded.end(), less);
    size_t mid = mBehaviours.size();
    mBehaviours.insert(mBehaviours.end(), mAdded.begin(), mAdded.end());
    std::inplace_merge(mBehaviours.begin(), mBehaviours.begin() + static_cast<long>(mid),
                       mBehaviours.end(), less);
    mAdded.clear();
}

void World::RunStart() {
    MergeAdded();
    if (mStartQueue.empty()) return;
    if (!mStartQueueSorted) {
        std::stable_sort(
            mStartQueue.begin(), mStartQueue.end(),
            [](const Component* a, const Component* b) { return a->mOrderKey < b->mOrderKey; });
        mStartQueueSorted = true;
    }
    // Components added by a Start wait for the next frame; they are appended past `n`.
    size_t n = mStartQueue.size();
    // Components that cannot start yet are packed to the front in their order. With a, b, c queued
    // and b hidden, b moves to slot 0 and the erase removes slots 1 and 2, leaving b followed by
    // whatever the Starts appended.
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = mStartQueue[i];
        if (c->mStarted || c->mDestroying) continue;
        if (!c->mAwoken || !c->isActiveAndEnabled()) {
            mStartQueue[kept++] = c;
            continue;
        }
        // Set before the call, so a Start that throws is not tried again next frame.
        c->mStarted = true;
        Invoke(c, "Start", [&] { c->Start(); });
    }
    mStartQueue.erase(mStartQueue.begin() + static_cast<long>(kept),
                      mStartQueue.begin() + static_cast<long>(n));
}

void World::RunFixedUpdate() {
    MergeAdded();
    // A component added by a callback goes to mAdded, not to this list, so it waits for a later
    // merge.
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        Component* c = mBehaviours[i];
        if (!c->mWantsFixedUpdate || !c->mStarted || !c->isActiveAndEnabled()) continue;
        Invoke(c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
}

void World::RunUpdate() {
    MergeAdded();
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        Component* c = mBehaviours[i];
        // Checked when the component's turn comes, so one disabled earlier in the same pass is
        // skipped.
        if (!c->mWantsUpdate || !c->mStarted || !c->isActiveAndEnabled()) continue;
        Invoke(c, "Update", [&] { c->Update(); });
    }
}

void World::RunLateUpdate() {
    MergeAdded();
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        Component* c = mBehaviours[i];
        if (!c->mWantsLateUpdate || !c->mStarted || !c->isActiveAndEnabled()) continue;
        Invoke(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void World::RunGUI() {
    MergeAdded();
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        Component* c = mBehaviours[i];
        if (!c->mWantsGUI || !c->mStarted || !c->isActiveAndEnabled()) continue;
        Invoke(c, "OnGUI", [&] { c->OnGUI(); });
    }
}

void World::SendApplicationPause(bool paused) {
    MergeAdded();
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        Component* c = mBehaviours[i];
        // Asks for Awake but not Start, so a pause also reaches components still waiting in the
        // start queue.
        if (!c->mAwoken || !c->isActiveAndEnabled()) continue;
        Invoke(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void World::Destroy(GameObject* go) {
    if (!go || go->mDestroying) return;
    if (!go->mLive) {
        Log::Warning("Destroy of {} ignored: it is a template or not yet loaded", go->name());
        return;
    }
    // The whole subtree is marked at once, so the Find functions pass over it from now on although
    // it exists until the flush.
    ForTree(go, [](GameObject* g) {
        g->mDestroying = true;
        for (Component* c : g->mComponents)
            c->mDestroying = true;
    });
    // Only the top object is queued. A handle, unlike a pointer, can be found dead at the flush
    // and skipped.
    mDestroyQueue.push_back(go->handle());
}

void World::Destroy(Component* c) {
    if (!c || c->mDestroying) return;
    if (!c->mInWorld) {
        Log::Warning("Destroy of a {} ignored: it is not live", c->typeName());
        return;
    }
    c->mDestroying = true;
    mDestroyQueue.push_back(c->handle());
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->mLive) return;
    // UnloadScene picks objects by their root's scene, so the whole tree moves even when `go` is a
    // child.
    GameObject* root = go->transform().root()->gameObject();
    ForTree(root, [](GameObject* g) { g->mScene = kPersistentScene; });
}

void World::RunDestroyCallbacks(Component* c) {
    if (c->mEnabledCalled) {
        c->mEnabledCalled = false;
        Invoke(c, "OnDisable", [&] { c->OnDisable(); });
    }
    // A component that never awoke gets no OnDestroy. The object itself stays allocated until the
    // end of the flush, so other callbacks can still look at it.
    if (c->mAwoken) Invoke(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->mSequences.reset();
    mDeadComponents.push_back(c);
}

void World::RunDestroyCallbacks(GameObject* go) {
    ForTree(go, [&](GameObject* g) {
        // Marks again, to catch children attached after Destroy marked the tree and the roots the
        // destructor queues unmarked.
        g->mDestroying = true;
        for (size_t i = 0; i < g->mComponents.size(); ++i) {
            Component* c = g->mComponents[i];
            c->mDestroying = true;
            RunDestroyCallbacks(c);
        }
        mDeadObjects.push_back(g);
    });
}

void World::FlushDestroys() {
    if (mDestroyQueue.empty()) return;
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!mDestroyQueue.empty()) {
        // The swap empties the queue before the callbacks run, so what OnDestroy queues lands
        // there for the next round and not in the batch being walked.
        mDestroyBatch.swap(mDestroyQueue);
        for (ObjectHandle h : mDestroyBatch) {
            Object* o = Object::Resolve(h);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (std::find(mDeadObjects.begin(), mDeadObjects.end(), go) == mDeadObjects.end())
                    RunDestroyCallbacks(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (std::find(mDeadComponents.begin(), mDeadComponents.end(), c) ==
                    mDeadComponents.end())
                    RunDestroyCallbacks(c);
            }
        }
        mDestroyBatch.clear();
    }
    // The cleared flag serves as a mark, so each list is purged in one sweep with no search per
    // dead component. This must come before the deletes, since the sweep reads the components.
    for (Component* c : mDeadComponents)
        c->mInWorld = false;
    auto gone = [](const Component* c) { return !c->mInWorld; };
    mBehaviours.erase(std::remove_if(mBehaviours.begin(), mBehaviours.end(), gone),
                      mBehaviours.end());
    mAdded.erase(std::remove_if(mAdded.begin(), mAdded.end(), gone), mAdded.end());
    mStartQueue.erase(std::remove_if(mStartQueue.begin(), mStartQueue.end(), gone),
                      mStartQueue.end());
    for (GameObject* g : mDeadObjects)
        g->mLive = false;
    mObjects.erase(std::remove_if(mObjects.begin(), mObjects.end(),
                                  [](const GameObject* g) { return !g->mLive; }),
                   mObjects.end());
    // Components destroyed alone leave their object; whole objects go with everything on them.
    for (Component* c : mDeadComponents) {
        if (!c->mGameObject->mDestroying) {
            c->mGameObject->DetachComponent(c);
            delete c;
        }
    }
    // Cuts the link to a surviving parent. It is a loop of its own because it reads the parent's
    // flag, which has to happen before any object is deleted.
    for (GameObject* g : mDeadObjects) {
        if (Transform* p = g->transform().parent(); p && !p->gameObject()->mDestroying)
            g->transform().SetParent(nullptr, false);
    }
    for (GameObject* g : mDeadObjects)
        delete g;
    mDeadObjects.clear();
    mDeadComponents.clear();
}

void World::UnloadScene(int scene) {
    // Children follow their root, whatever their own scene number. Destroy only queues, so
    // mObjects does not change during this loop; the flush afterwards shrinks it.
    for (GameObject* go : mObjects)
        if (!go->transform().parent() && go->mScene == scene && !go->mDestroying) {
            Destroy(go);
        }
    FlushDestroys();
}

// Later objects without a parent belong to the new scene. The previous one stays loaded until
// UnloadScene is called with its number.
int World::BeginScene() {
    mActiveScene = mNextScene++;
    return mActiveScene;
}

GameObject* World::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        bool rooted = name.front() == '/';
        if (rooted) name.remove_prefix(1);
        size_t slash = name.find('/');
        std::string_view first = name.substr(0, slash), rest = name.substr(slash + 1);
        // "Ship/Gun" tries each live Ship in turn until one has an active Gun below it, while
        // "/Ship/Gun" accepts only a Ship without a parent.
        for (GameObject* go : mObjects) {
            if (go->mDestroying || go->name() != first) continue;
            if (rooted && go->transform().parent()) continue;
            if (Transform* t = go->transform().Find(rest))
                if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    // With equal names, the object that went live first wins.
    for (GameObject* go : mObjects)
        if (!go->mDestroying && go->name() == name && go->activeInHierarchy()) return go;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (GameObject* go : mObjects)
        if (!go->mDestroying && go->tag() == tag && go->activeInHierarchy()) return go;
    return nullptr;
}

// Appends to `out` without clearing it.
void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (GameObject* go : mObjects)
        if (!go->mDestroying && go->tag() == tag && go->activeInHierarchy()) out.push_back(go);
}

// The objects and components of one copy, so references inside it can be pointed to the copies
// once everything exists.
struct World::CloneSet {
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
};

// Builds the objects and blank components and records which copy belongs to which original.
// Callers copy the fields afterwards, because a field may refer to something the walk has not
// reached yet.
GameObject* World::CloneInto(CloneSet& set, const GameObject* original) {
    CloneContext& ctx = set.ctx;
    auto& pairs = set.pairs;
    auto clone = [&](auto&& self, const GameObject* src) -> GameObject* {
        GameObject* go = new GameObject(src->name());
        go->mTag = src->mTag;
        go->mLayer = src->mLayer;
        go->mActiveSelf = src->mActiveSelf;
        go->transform().SetLocalPosition(src->transform().localPosition());
        go->transform().SetLocalRotation(src->transform().localRotation());
        go->transform().SetLocalScale(src->transform().localScale());
        ctx.Add(src, go);
        for (Component* sc : src->mComponents) {
            if (sc->mDestroying) continue;
            if (!sc->mType || !sc->mType->create) {
                Log::Warning("{} on {} is not registered and is left out of the copy",
                             sc->typeName(), src->name());
                continue;
            }
            Component* dc = sc->mType->create();
            dc->mGameObject = go;
            dc->mType = sc->mType;
            dc->mEnabled = sc->mEnabled;
            // Put straight into the list: the order key, the queues and Awake wait until MakeLive
            // and AwakeAndEnable see the finished tree.
            go->mComponents.push_back(dc);
            ctx.Add(sc, dc);
            pairs.emplace_back(sc, dc);
        }
        for (Transform* ch : src->transform().children()) {
            if (ch->gameObject()->mDestroying) continue;
            GameObject* cc = self(self, ch->gameObject());
            // Keeps the local values copied above; preserving the world pose would rewrite them
            // against the new parent.
            cc->transform().SetParent(&go->transform(), false);
        }
        return go;
    };
    return clone(clone, original);
}

GameObject* World::CloneHierarchy(const GameObject* original, bool keepName) {
    CloneSet set;
    GameObject* root = CloneInto(set, original);
    for (auto& [src, dst] : set.pairs)
        dst->mType->CopyFields(dst, src, set.ctx);
    if (!keepName) root->mName = original->name() + "(Clone)";
    return root;
}

void World::CloneHierarchies(const std::vector<GameObject*>& originals,
                             std::vector<GameObject*>& out) {
    // One set for all originals, so a reference from one tree into another also leads to the copy.
    // `out` has the same order as `originals`.
    CloneSet set;
    out.clear();
    out.reserve(originals.size());
    for (const GameObject* original : originals)
        out.push_back(CloneInto(set, original));
    for (auto& [src, dst] : set.pairs)
        dst->mType->CopyFields(dst, src, set.ctx);
}

// For trees that never went live: no callbacks run and the world's lists are not touched. The
// children are walked on a copy of the list, which stays valid if a delete edits the original.
void World::DeleteDetached(GameObject* root) {
    if (!root) return;
    for (Transform* ch : std::vector<Transform*>(root->transform().children()))
        DeleteDetached(ch->gameObject());
    delete root;
}

// The copy takes the original's world pose but not its parent.
GameObject* World::Instantiate(const GameObject* original) {
    if (!original) return nullptr;
    return Instantiate(original, original->transform().position(),
                       original->transform().rotation());
}

GameObject* World::Instantiate(const GameObject* original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate of a missing object");
        return nullptr;
    }
    return Instantiate(original, position, rotation, parent, original->activeSelf());
}

GameObject* World::Instantiate(const GameObject* original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent, bool active) {
    if (!original) {
        Log::Error("Instantiate of a missing object");
        return nullptr;
    }
    GameObject* go = CloneHierarchy(original, false);
    // Must be set before Adopt, which wakes only components whose object is active; with false,
    // Awake waits until the copy is shown.
    go->mActiveSelf = active;
    // Parent first, then pose: the setters convert world values into the parent's space. Under an
    // unrotated, unscaled parent at x 10, a position of x 12 is stored as local x 2.
    if (parent) go->transform().SetParent(parent, false);
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    // A copy under a parent joins that parent's scene, so it persists or unloads along with it.
    int scene = parent ? parent->gameObject()->mScene : mActiveScene;
    Adopt({go}, scene);
    return go;
}

GameObject* World::Instantiate(const PrefabRef& prefab, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate of a missing prefab");
        return nullptr;
    }
    return Instantiate(prefab.root(), position, rotation, parent);
}

}  // namespace engine
