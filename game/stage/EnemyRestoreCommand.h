#pragma once
// Kept for scenes that carry it; enemies are restored by an ItemRestoreCommand.
#include "engine/core/Component.h"

namespace edo {

class EnemyRestoreCommand : public engine::Component {};

}  // namespace edo
