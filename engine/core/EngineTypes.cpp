#include "engine/core/EngineTypes.h"

#include "engine/audio/Audio.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterEngineTypes() {
    Registry::Register<Renderer>("Renderer");
    Registry::Register<MeshRenderer, Renderer>("MeshRenderer");
    RegisterAudioTypes();
}

}  // namespace engine
