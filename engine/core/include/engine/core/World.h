#pragma once
// All live game objects and their components, the lifecycle callbacks, finding, copying and
// destroying. One world exists while the program (or a test) runs.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {

class World {
public:
    static constexpr int kNoScene = 0;
    static constexpr int kPersistentScene = 1;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    static bool exists();

    // A new empty object in the active scene, live at once.
    GameObject* CreateGameObject(std::string name = "GameObject");

    // Copies an object (its registered fields, children and active state) as a root of the
    // active scene, named with "(Clone)"; references inside the copied hierarchy follow it.
    GameObject* Instantiate(const GameObject* original);
    GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    GameObject* Instantiate(const PrefabRef& prefab, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // As above, but the copy's root starts with the given active flag whatever the original's,
    // so a copy made inactive runs no Awake, OnEnable or Start until it is activated.
    GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent, bool active);

    // Deferred to the end of the frame; the object stops receiving callbacks at once.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* go);

    // Active objects only, in creation order. A name with '/' is a path from a root object.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <typename T>
    T* FindObjectOfType() const {
        for (GameObject* go : mObjects)
            if (!go->mDestroying && go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (GameObject* go : mObjects)
            if (!go->mDestroying && go->activeInHierarchy()) go->GetComponents(out);
    }
    const std::vector<GameObject*>& objects() const { return mObjects; }
    size_t objectCount() const { return mObjects.size(); }

    // Scenes: objects belong to the scene that was active when they were made.
    int activeScene() const { return mActiveScene; }
    int BeginScene();  // a fresh scene handle, made active
    void UnloadScene(int scene);
    // Makes a loaded (not yet live) hierarchy live in a scene: Awake, then OnEnable, in
    // execution order.
    void Adopt(const std::vector<GameObject*>& roots, int scene);

    // Frame phases (the frame driver calls them in its order).
    void RunStart();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    void FlushDestroys();
    void SendApplicationPause(bool paused);

    // Exceptions thrown by callbacks are caught, logged and counted here.
    int callbackFailures() const { return mCallbackFailures; }
    void ReportCallbackFailure(const char* what, const Component* c, const char* phase);

    // Called by game objects and components when their state changes.
    void OnComponentAdded(Component* c);
    void OnHierarchyActiveChanged(GameObject* go, bool active);
    void OnComponentEnabledChanged(Component* c, bool enabled);

    // Prefab templates and objects under construction: neither live nor findable.
    static GameObject* CloneHierarchy(const GameObject* original, bool keepName);
    // Copies several hierarchies as one set, names kept: references from one to another point
    // to the copies, as a scene's references between its roots must.
    static void CloneHierarchies(const std::vector<GameObject*>& originals,
                                 std::vector<GameObject*>& out);
    static void DeleteDetached(GameObject* root);

private:
    // Lists of the components whose state an activation changes, one per nesting level (an
    // OnEnable may switch other objects), kept so that showing and hiding allocates nothing.
    std::vector<std::unique_ptr<std::vector<Component*>>> mActivationLists;
    size_t mActivationDepth = 0;
    struct CloneSet;
    static GameObject* CloneInto(CloneSet& set, const GameObject* original);
    void MergeAdded();
    void AwakeAndEnable(std::vector<Component*>& comps);
    void AwakeAndEnableSorted(const std::vector<Component*>& comps);
    void MakeLive(GameObject* go, int scene, std::vector<Component*>& comps);
    void RunDestroyCallbacks(GameObject* go);
    void RunDestroyCallbacks(Component* c);
    template <typename F>
    void Invoke(Component* c, const char* phase, F&& f);

    std::vector<GameObject*> mObjects;
    std::vector<Component*> mBehaviours;  // sorted by execution order, then creation
    std::vector<Component*> mAdded;       // waiting to be merged into mBehaviours
    std::vector<Component*> mStartQueue;
    std::vector<ObjectHandle> mDestroyQueue;
    std::vector<ObjectHandle> mDestroyBatch;
    std::vector<GameObject*> mDeadObjects;
    std::vector<Component*> mDeadComponents;
    std::vector<Component*> mScratch;
    uint64_t mNextOrder = 1;
    int mActiveScene = kNoScene;
    int mNextScene = 2;
    int mCallbackFailures = 0;
    bool mStartQueueSorted = true;
};

}  // namespace engine
