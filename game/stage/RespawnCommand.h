#pragma once
// The respawn after a death with life left: fade to black, put the ninja back, re-create the
// lap's pickups and enemies from their hidden copies, clear the lane tables, fade in.
#include <array>
#include <string_view>

#include "engine/core/Registry.h"
#include "game/stage/ItemRestoreCommand.h"

namespace edo {

class RespawnCommand : public engine::Component {
public:
    struct Progress {
        static constexpr int Sleep = -1;
        static constexpr int FadeOut = 0;
        static constexpr int FadeIn = 1;
    };
    static constexpr std::array<std::string_view, 5> kItemTags = {
        "ItemOnigiri", "ItemHyorou", "ItemHurosiki", "ItemHook", "ItemMizugumo"};
    static constexpr std::array<std::string_view, 3> kEnemyTags = {"EmNinja", "EmCyounin",
                                                                   "EmOther"};

    int progress = Progress::FadeOut;
    float FadeTime = 0.2f;
    engine::Ref<edo::ItemRestoreCommand> itemRestoreCommand;
    engine::Ref<edo::ItemRestoreCommand> enemyRestoreCommand;

    void Initialize() { progress = Progress::Sleep; }
    void StartFadeOut();
    void OnFadeOutFinished();
    void OnFadeInFinished();
    void DoRespawnProcess();
    bool IsDuringExecution() const { return progress != Progress::Sleep; }

    edo::ItemRestoreCommand* ItemRestoreCommand() const { return itemRestoreCommand.Get(); }
    edo::ItemRestoreCommand* EnemyRestoreCommand() const { return enemyRestoreCommand.Get(); }

    static void Reflect(engine::TypeBuilder<RespawnCommand>& b);

private:
    // Whether the game stood paused when the sequence began, so that a pause the player makes
    // during the fades survives the sequence's end.
    bool mPausedAtStart = false;
};

}  // namespace edo
