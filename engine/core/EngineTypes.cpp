/*
 * Registers the renderer, sprite and UI camera types with Registry under the names given here, and
 * leaves the audio ones to RegisterAudioTypes.
 */
#include "engine/core/EngineTypes.h"

#include "engine/audio/Audio.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UICamera.h"

namespace engine {

void RegisterEngineTypes() {
    Registry::Register<Renderer>("Renderer");
    Registry::Register<MeshRenderer, Renderer>("MeshRenderer");
    RegisterAudioTypes();
    Registry::Register<Sprite>("Sprite");
    Registry::Register<UICamera>("UICamera");
}

}  // namespace engine
