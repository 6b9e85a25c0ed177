#include "game/services/GameServiceActivator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/GameService.h"
#include "game/services/SocialManager.h"

namespace edo {

void GameServiceActivator::Start() {
    GameService& service = GameService::Current();
    service.Activate(true);
    service.Authenticate([](bool success) {
        if (!success) {
            engine::Log::Info("Failed!");
            return;
        }
        engine::Log::Info("Success!");
        // The player is signed in whichever component asked, so the wrapper's flag follows; it
        // is looked for without the missing-instance error, since a scene may hold none.
        if (!engine::World::exists()) return;
        if (SocialManager* sm = engine::World::Get().FindObjectOfType<SocialManager>())
            sm->NoteSignedIn();
    });
}

}  // namespace edo
