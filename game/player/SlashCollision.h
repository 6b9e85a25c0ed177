#pragma once
// Marks the sword's hit volume: enemies and thrown hazards recognise a sword hit by this volume
// (tagged "Slash" in the scene); the ninja switches its object on and off.
#include "engine/core/Registry.h"

namespace edo {

class SlashCollision : public engine::Component {};

}  // namespace edo
