#include "engine/core/SceneManager.h"

#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::string gActive;
std::string gPending;
bool gHasPending = false;

std::string ScenePath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

// The parsed objects of the scene loaded last, never live. A game reloads the scene it is in
// (a retry, the next lap), and copying parsed objects is several times quicker than parsing the
// file again. The file is still read each time and must match, so an edited scene is parsed anew.
struct SceneTemplate {
    std::string name, text;
    std::vector<GameObject*> roots;
};
SceneTemplate& Template() {
    static SceneTemplate t;
    return t;
}
void ClearTemplate() {
    SceneTemplate& t = Template();
    for (GameObject* r : t.roots)
        World::DeleteDetached(r);
    t.roots.clear();
    t.name.clear();
    t.text.clear();
}
}  // namespace

void SceneManager::LoadScene(std::string_view name) {
    gPending = std::string(name);
    gHasPending = true;
}

const std::string& SceneManager::GetActiveSceneName() {
    return gActive;
}
bool SceneManager::isLoadPending() {
    return gHasPending;
}

bool SceneManager::SceneExists(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && Content::Exists(ScenePath(name));
}

void SceneManager::ProcessPendingLoad() {
    if (!gHasPending) return;
    gHasPending = false;
    std::string name = std::move(gPending);
    gPending.clear();
    LoadSceneNow(name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    // Scene names come from content and callers; never let one reach outside the scenes folder.
    if (!SceneExists(name)) {
        ContentFailures::Report("cannot load scene '" + std::string(name) + "': no such scene");
        return false;
    }
    std::string rel = ScenePath(name), text, error;
    if (const ContentRead read = Content::ReadText(rel, text); !read) {
        ContentFailures::Report("cannot load scene '" + std::string(name) + "': " +
                                (read.missing()
                                     ? "no such scene"
                                     : "cannot read " + Content::Path(rel) + ": " + read.error));
        return false;
    }
    SceneTemplate& cached = Template();
    if (cached.name != name || cached.text != text) {
        std::vector<GameObject*> parsed;
        if (!SceneLoader::ParseScene(text, rel, parsed, error)) {
            ContentFailures::Report("cannot load scene '" + std::string(name) + "': " + error);
            return false;
        }
        ClearTemplate();
        cached.name = std::string(name);
        cached.text = std::move(text);
        cached.roots = std::move(parsed);
    }
    std::vector<GameObject*> roots;
    World::CloneHierarchies(cached.roots, roots);
    World& w = World::Get();
    if (w.activeScene() != World::kNoScene) w.UnloadScene(w.activeScene());
    int scene = w.BeginScene();
    gActive = std::string(name);
    Log::Debug("scene {} loaded: {} root objects", name, roots.size());
    w.Adopt(roots, scene);
    return true;
}

void SceneManager::Reset() {
    ClearTemplate();
    gActive.clear();
    gPending.clear();
    gHasPending = false;
}

}  // namespace engine
