/*
 * Leaves the open handles with SDL: a controller is opened by device index, and on removal its
 * handle is looked up again by instance id.
 */
#include "engine/platform/SdlControllers.h"

#include <SDL.h>
#include <fmt/format.h>

#include <string>

#include "engine/core/Report.h"

namespace engine {

void SdlControllers::Open(int32_t deviceIndex) {
    if (SDL_GameControllerOpen(deviceIndex)) return;
    const std::string message = fmt::format("cannot open a game controller: {}", SDL_GetError());
    Report::Once(LogLevel::Warning, message, message);
}

void SdlControllers::Close(int32_t instanceId) {
    // Null for a pad that never opened.
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId))
        SDL_GameControllerClose(c);
}

}  // namespace engine
