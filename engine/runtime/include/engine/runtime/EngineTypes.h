#pragma once

namespace engine {
// Registers the engine's own component types (renderers, audio sources ...) for scenes.
void RegisterEngineTypes();
}  // namespace engine
