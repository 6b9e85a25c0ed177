#pragma once
// The common base of the game's camera components.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace edo {

class CameraBase : public engine::Component {
public:
    // Activates or deactivates the camera's object; a camera that must do more overrides it.
    virtual void SetActive(bool active) { gameObject()->SetActive(active); }

protected:
    // Turns toward `target`, except when the target lies (almost) straight above or below: a
    // view with no horizontal direction has no defined heading, so the previous rotation stays.
    void LookAtKeepingHeading(const glm::vec3& target);
};

}  // namespace edo
