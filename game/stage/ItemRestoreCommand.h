#pragma once
// Keeps an inactive copy of each restorable object in its start-of-lap state, and at a respawn
// replaces the live objects of the given tags with fresh copies made from those.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace edo {

class ItemRestoreCommand : public engine::Component {
public:
    static constexpr std::string_view GAME_OBJECT_COPY_SUFFIX = "(ForRestore)";
    // What the engine appends to the name of every copy.
    static constexpr std::string_view kCloneSuffix = "(Clone)";

    // The hidden copies, in the order taken; a scene may list inactive objects of its own.
    std::vector<engine::Ref<engine::GameObject>> copies;

    // A live copy of `obj` at the pose, with a hidden copy of it kept for restoring.
    engine::GameObject* Instantiate(const engine::GameObject* obj, const glm::vec3& position,
                                    const glm::quat& orientation);
    // Keeps a hidden copy of an object that already lives in the scene.
    void AddCopy(const engine::GameObject* obj);
    // Destroys every active object carrying one of the tags, then re-creates each hidden copy.
    std::vector<engine::GameObject*> Restore(std::span<const std::string_view> tags);
    std::vector<engine::GameObject*> Restore(std::initializer_list<std::string_view> tags) {
        return Restore(std::span<const std::string_view>(tags.begin(), tags.size()));
    }

    // `name` without one trailing "(Clone)" and then one trailing "(ForRestore)", where present.
    static std::string RestoredName(std::string_view name);

    static void Reflect(engine::TypeBuilder<ItemRestoreCommand>& b);

private:
    void KeepHiddenCopy(const engine::GameObject* live);
    std::vector<engine::GameObject*> mScratch;
};

}  // namespace edo
