#pragma once
// Builds object hierarchies from scene and prefab JSON. A load either succeeds whole or leaves
// nothing behind, with an error that names file, object, component and field.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {

class GameObject;

class SceneLoader {
public:
    // How deep objects may nest, through "children" and through the prefabs that objects and
    // fields load while they are read. The readers (and the copies and look-ups after them) walk
    // the tree by recursion, so a file nested thousands deep would overflow the stack. The
    // deepest the game's content goes is about a dozen levels (the ninja prefab is ten deep,
    // placed in a scene), and 256 levels stay far from the stack's limit even in a debug build.
    static constexpr int kMaxDepth = 256;

    // Scene JSON: {"objects": [object, ...]}. The roots come back detached (not yet live).
    static bool ParseScene(const std::string& text, const std::string& file,
                           std::vector<GameObject*>& roots, std::string& error);
    // Prefab JSON: one object. The root comes back detached.
    static GameObject* ParsePrefab(const std::string& text, const std::string& file,
                                   std::string& error);
};

// Prefab templates by name from content/prefabs/<name>.json, loaded once and kept.
class PrefabCache {
public:
    static const PrefabAsset* Load(const std::string& name, std::string& error);
    static PrefabRef Get(const std::string& name);  // logs and counts a failure
    static void Clear();
};

}  // namespace engine
