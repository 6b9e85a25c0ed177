#include "engine/physics/Rigidbody.h"

#include "PhysicsWorld.h"
#include "engine/core/Registry.h"

namespace engine {

// Colliders look their body up again at the next step; there is no list of them to walk here.
void Rigidbody::OnEnable() {
    PhysicsWorld::Get().OnBodiesChanged();
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Get().OnBodiesChanged();
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& b) {
    b.Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
