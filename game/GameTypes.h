#pragma once

namespace edo {
// Registers the game's component types that scenes and prefabs may name; the program registers
// the engine's own (engine::RegisterEngineTypes) first.
void RegisterGameTypes();
}  // namespace edo
