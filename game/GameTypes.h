#pragma once

namespace edo {
// Registers every component type that scenes and prefabs may name (the engine's and the game's).
void RegisterGameTypes();
}  // namespace edo
