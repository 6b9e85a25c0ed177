/*
 * Places a collider's local volume in the world, finds the Rigidbody it moves with, and passes its
 * enabling, disabling and destruction on to the shared PhysicsWorld.
 */
#include "engine/physics/Collider.h"

#include "PhysicsWorld.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Shape Collider::worldShape() const {
    const Transform& t = transform();
    return PlaceShape(Describe(), t.position(), t.rotation(), t.lossyScale());
}

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* g = gameObject(); g;) {
        // A disabled Rigidbody does not end the climb, so an enabled one higher up can still be
        // found.
        if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
        Transform* up = g->transform().parent();
        g = up ? up->gameObject() : nullptr;
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Unregister(this);
}

void Collider::OnDestroy() {
    PhysicsWorld::Get().OnColliderDestroyed(this);
}

void Collider::Reflect(TypeBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger);
}

}  // namespace engine
