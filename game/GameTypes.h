#pragma once

namespace edo {
// Registers the game's component types that scenes and prefabs may name; the program registers
// the engine's own (engine::RegisterEngineTypes) first.
void RegisterGameTypes();

// Each subsystem's part of that, defined in its own folder so that the folders stay apart.
void RegisterInterfaceTypes();  // game/interface
void RegisterServiceTypes();    // game/services
void RegisterEnemyTypes();      // game/enemies
}  // namespace edo
