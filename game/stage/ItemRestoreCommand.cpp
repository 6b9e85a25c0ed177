#include "game/stage/ItemRestoreCommand.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace edo {

using engine::GameObject;
using engine::Log;

void ItemRestoreCommand::Reflect(engine::TypeBuilder<ItemRestoreCommand>& b) {
    b.Field("copies", &ItemRestoreCommand::copies);
}

std::string ItemRestoreCommand::RestoredName(std::string_view name) {
    // Matched rather than cut by length, so a name that lacks a suffix keeps all its letters.
    auto strip = [&name](std::string_view suffix) {
        if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
    };
    strip(kCloneSuffix);
    strip(GAME_OBJECT_COPY_SUFFIX);
    return std::string(name);
}

void ItemRestoreCommand::KeepHiddenCopy(const GameObject* live) {
    // Made inactive from the start: a copy waiting for a respawn must not run its start-up
    // (a pickup's bobbing tween, an enemy marking its lane) while it waits.
    GameObject* hidden = engine::World::Get().Instantiate(
        live, live->transform().position(), live->transform().rotation(), nullptr, false);
    if (!hidden) return;
    hidden->SetName(live->name() + std::string(GAME_OBJECT_COPY_SUFFIX));
    copies.emplace_back(hidden);
}

GameObject* ItemRestoreCommand::Instantiate(const GameObject* obj, const glm::vec3& position,
                                            const glm::quat& orientation) {
    if (!obj) {
        Log::Error("ItemRestoreCommand.Instantiate: no template object");
        return nullptr;
    }
    Log::Debug("{}{}", obj->name(), copies.size());
    GameObject* live = engine::World::Get().Instantiate(obj, position, orientation);
    if (live) KeepHiddenCopy(live);
    return live;
}

void ItemRestoreCommand::AddCopy(const GameObject* obj) {
    if (!obj) {
        Log::Error("ItemRestoreCommand.AddCopy: no object");
        return;
    }
    Log::Debug("{}{}", obj->name(), copies.size());
    KeepHiddenCopy(obj);
}

std::vector<GameObject*> ItemRestoreCommand::Restore(std::span<const std::string_view> tags) {
    engine::World& world = engine::World::Get();
    for (std::string_view tag : tags) {
        mScratch.clear();
        world.FindGameObjectsWithTag(tag, mScratch);
        for (GameObject* go : mScratch)
            world.Destroy(go);
    }
    std::vector<GameObject*> restored;
    restored.reserve(copies.size());
    for (const engine::Ref<GameObject>& ref : copies) {
        GameObject* hidden = ref.Get();
        if (!hidden || hidden->isDestroying()) {
            Log::Debug("ItemRestoreCommand.Restore: a hidden copy is gone and is skipped");
            continue;
        }
        GameObject* copy = world.Instantiate(hidden, hidden->transform().position(),
                                             hidden->transform().rotation(), nullptr, false);
        if (!copy) continue;
        // Named before it wakes, so its start-up already sees the live object's name.
        copy->SetName(RestoredName(copy->name()));
        copy->SetActive(true);
        restored.push_back(copy);
    }
    return restored;
}

}  // namespace edo
