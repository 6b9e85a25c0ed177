/*
 * Builds detached game objects from JSON text, for scenes and for prefabs. A Builder reads objects
 * recursively, holds the roots while it does so, and resolves references between objects last,
 * once all of them exist. Prefabs are kept in a cache and cloned where an object names them, so
 * reading one file can lead into another, which gets a Builder of its own. Failures travel up as
 * false or null with the first message kept in the LoadContext, and a caller receives either
 * complete roots or an error.
 */
#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>

#include "engine/core/Content.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

// Returns a reference, so an unset ref needs a string that outlives the call.
const std::string& PrefabRef::name() const {
    static const std::string none;
    return mAsset ? mAsset->name : none;
}

namespace {

using json = nlohmann::json;

// Objects being read, in this file and in the prefab files that its objects and fields load.
thread_local int tDepth = 0;

// Ties the depth count to a scope, so early returns and JSON exceptions both lower it again. The
// counter belongs to the thread and not to a Builder, so a prefab file opened midway carries on
// the count of the file that named it.
struct DepthScope {
    DepthScope() { ++tDepth; }
    ~DepthScope() { --tDepth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};

// Reads one file. Until keep is set, the destructor deletes the roots, so a failing load can
// return at any point without freeing the partly built objects itself.
class Builder {
public:
    explicit Builder(const std::string& file) {
        ctx.file = file;
        // Gives field readers the same cache as ParseObject, and with it the same check for a
        // prefab that contains itself.
        ctx.loadPrefab = [](const std::string& name, std::string& err) {
            return PrefabCache::Load(name, err);
        };
    }
    ~Builder() {
        if (!keep)
            for (GameObject* r : roots)
                World::DeleteDetached(r);
    }

    // Builds one object with its subtree under parent, or as a new root when parent is null. A
    // false return ends the whole load, so neither the half-built object nor ctx.object is put
    // back.
    bool ParseObject(const json& j, Transform* parent) {
        if (!j.is_object()) return ctx.Fail("an object must be a JSON object");
        const DepthScope depth;
        // The count already includes this object, so exactly kMaxDepth levels are allowed.
        if (tDepth > SceneLoader::kMaxDepth)
            return ctx.Fail("objects nest more than " + std::to_string(SceneLoader::kMaxDepth) +
                            " levels deep (through \"children\" and prefabs)");
        GameObject* go = nullptr;
        if (auto p = j.find("prefab"); p != j.end()) {
            if (!p->is_string()) return ctx.Fail("'prefab' must be a prefab name");
            std::string err;
            const PrefabAsset* a = PrefabCache::Load(p->get<std::string>(), err);
            if (!a) return ctx.Fail(err);
            // The keys read below apply on top of the clone: "components" and "children" add to
            // what the prefab holds and do not replace it.
            go = World::CloneHierarchy(a->root, true);
        } else {
            go = new GameObject();
        }
        // Owned from here on, so that a failure below frees it with the rest.
        if (parent)
            go->transform().SetParent(parent, false);
        else
            roots.push_back(go);

        // Read ahead of the other keys, because the error locations below include the name.
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string()) return ctx.Fail("'name' must be a string");
            go->SetName(n->get<std::string>());
        }
        const std::string outerObject = ctx.object;
        // Nested objects are reported by path: Wheel inside Car becomes Car/Wheel.
        ctx.object = outerObject.empty() ? go->name() : outerObject + "/" + go->name();
        // The library keeps object keys sorted, not in file order, so "children" are built before
        // "components" whichever comes first in the file.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            if (k == "name" || k == "prefab") continue;
            if (k == "tag") {
                if (!v.is_string()) return ctx.Fail("'tag' must be a string");
                go->SetTag(v.get<std::string>());
            } else if (k == "layer") {
                // Starts outside 0..31, so a layer that was never written fails the range check
                // too.
                int layer = -1;
                if (NumberFits(v, layer) || layer < 0 || layer > 31)
                    return ctx.Fail("'layer' must be an integer 0..31");
                go->SetLayer(layer);
            } else if (k == "active") {
                if (!v.is_boolean()) return ctx.Fail("'active' must be true or false");
                go->SetActive(v.get<bool>());
            } else if (k == "position") {
                glm::vec3 p;
                if (!ReadFloats<3>(&p[0], v, ctx)) return false;
                go->transform().SetLocalPosition(p);
            } else if (k == "rotation") {
                glm::vec3 e;
                if (!ReadFloats<3>(&e[0], v, ctx)) return false;
                go->transform().SetLocalEulerAngles(e);
            } else if (k == "scale") {
                glm::vec3 s;
                if (!ReadFloats<3>(&s[0], v, ctx)) return false;
                go->transform().SetLocalScale(s);
            } else if (k == "components") {
                if (!v.is_array()) return ctx.Fail("'components' must be an array");
                for (const json& cj : v)
                    if (!ParseComponent(cj, go)) return false;
            } else if (k == "children") {
                if (!v.is_array()) return ctx.Fail("'children' must be an array");
                for (const json& ch : v)
                    if (!ParseObject(ch, &go->transform())) return false;
            } else {
                return ctx.Fail("unknown key '" + k + "'");
            }
        }
        // Restored so that the next sibling's path starts from the parent again.
        ctx.object = outerObject;
        return true;
    }

    bool ParseComponent(const json& j, GameObject* go) {
        ctx.component.clear();
        ctx.field.clear();
        if (!j.is_object()) return ctx.Fail("a component must be a JSON object");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) return ctx.Fail("a component needs a \"type\"");
        ctx.component = t->get<std::string>();
        const TypeInfo* type = Registry::Find(ctx.component);
        if (!type) return ctx.Fail("unknown component type");
        if (!type->create) return ctx.Fail("the type cannot be created by itself");
        Component* c = type->create();
        // Attached before its fields are read, so a failing field does not leave a component
        // outside the object tree.
        go->AttachComponent(c, type);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            // Set before the value is read, so that a failure, or a JSON exception caught in
            // Guarded, is reported against this field.
            ctx.field = it.key();
            // Handled ahead of the registered fields, so a field registered under this name could
            // not be set from a file.
            if (it.key() == "enabled") {
                if (!it.value().is_boolean()) return ctx.Fail("expected true or false");
                c->SetEnabled(it.value().get<bool>());
                continue;
            }
            if (!type->ReadField(c, it.key(), it.value(), ctx)) return false;
        }
        // Cleared so that a later error on the object itself, such as an unknown key, does not
        // name this component.
        ctx.component.clear();
        ctx.field.clear();
        return true;
    }

    // Searches only this Builder's objects. A path with a slash starts at a root: for
    // Car/Body/Wheel, a root named Car is asked for Body/Wheel, and the next root of that name is
    // tried if it has none. A bare name matches at any depth.
    GameObject* FindByPath(const std::string& path) const {
        size_t slash = path.find('/');
        if (slash != std::string::npos) {
            std::string first = path.substr(0, slash);
            for (GameObject* r : roots)
                if (r->name() == first)
                    if (Transform* t =
                            r->transform().Find(std::string_view(path).substr(slash + 1)))
                        return t->gameObject();
            return nullptr;
        }
        GameObject* found = nullptr;
        // Goes depth first with parents before children, so among duplicate names the first in
        // that order wins. The lambda receives itself as a parameter because it cannot call itself
        // by name.
        auto walk = [&](auto&& self, GameObject* g) -> void {
            if (found) return;
            if (g->name() == path) {
                found = g;
                return;
            }
            for (Transform* ch : g->transform().children())
                self(self, ch->gameObject());
        };
        for (GameObject* r : roots)
            walk(walk, r);
        return found;
    }

    // Has to run after the whole file is read, because a reference may name an object that comes
    // later. Errors use the location stored with the reference, as ctx no longer points at the
    // field by then.
    bool ResolveRefs() {
        for (auto& r : ctx.refs) {
            GameObject* go = FindByPath(r.path);
            if (!go) {
                if (ctx.error.empty())
                    ctx.error = r.where + ": no object named '" + r.path + "' in this file";
                return false;
            }
            if (!r.assign(go)) {
                if (ctx.error.empty())
                    ctx.error =
                        r.where + ": object '" + r.path + "' lacks the referenced component";
                return false;
            }
        }
        ctx.refs.clear();
        return true;
    }

    LoadContext ctx;
    std::vector<GameObject*> roots;
    bool keep = false;
};

// Every kind of JSON failure, a number too large for a double as much as a syntax error, fails
// the load with the file's name rather than escaping the reader.
bool ParseJson(const std::string& text, const std::string& file, json& out, std::string& error) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
}

// Runs a reading step, turning a JSON exception from any field reader into the load's error.
template <typename F>
bool Guarded(Builder& b, F&& step) {
    try {
        return step();
    } catch (const json::exception& e) {
        b.ctx.Fail(e.what());
        return false;
    }
}

}  // namespace

// roots is written only on success, and the caller then has to delete the objects. An empty
// "objects" array is a valid scene without roots.
bool SceneLoader::ParseScene(const std::string& text, const std::string& file,
                             std::vector<GameObject*>& roots, std::string& error) {
    json j;
    if (!ParseJson(text, file, j, error)) return false;
    Builder b(file);
    if (!j.is_object()) {
        error = file + ": a scene must be a JSON object with \"objects\"";
        return false;
    }
    // Checked before "objects" is looked up, so a misspelt key is named in the error and not just
    // reported as missing.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "objects") {
            error = file + ": unknown key '" + it.key() + "'";
            return false;
        }
    }
    auto objs = j.find("objects");
    if (objs == j.end() || !objs->is_array()) {
        error = file + ": \"objects\" must be an array";
        return false;
    }
    const bool built = Guarded(b, [&] {
        for (const json& o : *objs)
            if (!b.ParseObject(o, nullptr)) return false;
        return b.ResolveRefs();
    });
    if (!built) {
        error = b.ctx.error;
        return false;
    }
    b.keep = true;
    roots = b.roots;
    return true;
}

GameObject* SceneLoader::ParsePrefab(const std::string& text, const std::string& file,
                                     std::string& error) {
    json j;
    if (!ParseJson(text, file, j, error)) return nullptr;
    Builder b(file);
    if (!Guarded(b, [&] { return b.ParseObject(j, nullptr) && b.ResolveRefs(); })) {
        error = b.ctx.error;
        return nullptr;
    }
    b.keep = true;
    // ParseObject with a null parent adds exactly one root, so the front is the whole prefab.
    return b.roots.front();
}

namespace {
// loaded holds finished assets, loading the names being parsed at the moment. The assets free
// themselves, but their objects must be deleted through World, here and in Clear.
struct Prefabs {
    std::map<std::string, std::unique_ptr<PrefabAsset>> loaded;
    std::set<std::string> loading;
    ~Prefabs() {
        for (auto& [n, a] : loaded)
            World::DeleteDetached(a->root);
    }
};
Prefabs& AllPrefabs() {
    static Prefabs p;
    return p;
}
}  // namespace

// Returns the cached asset, or parses the file and caches the result. Failures are not cached, so
// the next call reads the file again. If A contains B and B contains A, the inner request finds A
// in loading and fails, and that error passes up through B to the caller of A.
const PrefabAsset* PrefabCache::Load(const std::string& name, std::string& error) {
    Prefabs& p = AllPrefabs();
    if (auto it = p.loaded.find(name); it != p.loaded.end()) return it->second.get();
    std::string rel = "prefabs/" + name + ".json";
    if (p.loading.count(name)) {
        error = rel + ": the prefab contains itself";
        return nullptr;
    }
    std::string text;
    if (const ContentRead read = Content::ReadText(rel, text); !read) {
        error = read.missing() ? "no prefab named '" + name + "' (" + Content::Path(rel) + ")"
                               : "cannot read prefab '" + name + "' (" + Content::Path(rel) +
                                     "): " + read.error;
        return nullptr;
    }
    // Marked while it loads, to catch a prefab that contains itself; unmarked however the load
    // ends, or every later load of it would be refused as containing itself.
    struct Loading {
        std::set<std::string>& set;
        const std::string& name;
        ~Loading() { set.erase(name); }
    } loading{p.loading, name};
    p.loading.insert(name);
    // May re-enter Load for prefabs nested in this one, so no iterator into loaded is held across
    // the call.
    GameObject* root = SceneLoader::ParsePrefab(text, rel, error);
    if (!root) return nullptr;
    auto asset = std::make_unique<PrefabAsset>();
    asset->name = name;
    asset->root = root;
    return p.loaded.emplace(name, std::move(asset)).first->second.get();
}

// Reports a failure itself and returns a ref made from null, for callers that have no error to
// pass on.
PrefabRef PrefabCache::Get(const std::string& name) {
    std::string err;
    const PrefabAsset* a = Load(name, err);
    if (!a) ContentFailures::Report(err);
    return PrefabRef(a);
}

// Pointers that Load returned earlier are invalid after this.
void PrefabCache::Clear() {
    Prefabs& p = AllPrefabs();
    for (auto& [n, a] : p.loaded)
        World::DeleteDetached(a->root);
    p.loaded.clear();
}

}  // namespace engine
