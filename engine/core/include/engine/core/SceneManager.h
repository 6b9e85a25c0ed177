#pragma once
// Loads scenes by name from content/scenes/<name>.json. A load asked for during a frame happens
// in the next frame's load phase; a scene that fails to load leaves the current one running.
#include <string>
#include <string_view>

namespace engine {

class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static const std::string& GetActiveSceneName();
    static bool isLoadPending();
    static bool SceneExists(std::string_view name);

    // Frame driver: carries out a pending load (unload the old scene, load the new one, Awake).
    static void ProcessPendingLoad();
    // Loads at once; false (and an error log) when the scene cannot be loaded.
    static bool LoadSceneNow(std::string_view name);
    static void Reset();
};

}  // namespace engine
