#pragma once
// A template object hierarchy loaded from content/prefabs; Instantiate copies it into the world.
#include <string>

namespace engine {

class GameObject;

struct PrefabAsset {
    std::string name;
    GameObject* root = nullptr;  // inactive in no scene; owned by the prefab cache
};

class PrefabRef {
public:
    PrefabRef() = default;
    explicit PrefabRef(const PrefabAsset* a) : mAsset(a) {}
    GameObject* root() const { return mAsset ? mAsset->root : nullptr; }
    const std::string& name() const;
    explicit operator bool() const { return mAsset && mAsset->root; }

private:
    const PrefabAsset* mAsset = nullptr;
};

}  // namespace engine
