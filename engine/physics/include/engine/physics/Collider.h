#pragma once
// The base of every collider: a component whose volume, placed by its object's transform, takes
// part in trigger contacts and ray casts while it is enabled on an active object.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Shape.h"

namespace engine {

class Rigidbody;
template <typename T>
class TypeBuilder;

class Collider : public Component {
public:
    // A contact needs a trigger on at least one side; ray casts hit both kinds unless asked not to.
    bool isTrigger = false;

    const std::string& tag() const { return gameObject()->tag(); }
    bool CompareTag(std::string_view t) const { return gameObject()->CompareTag(t); }
    int layer() const { return gameObject()->layer(); }

    // The volume in the object's local space.
    virtual ShapeDesc Describe() const = 0;
    // The volume and its bounds placed with the object's current transform.
    Shape worldShape() const;
    Aabb bounds() const { return worldShape().Bounds(); }
    // The enabled Rigidbody on this object or on the nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;

    // The physics world learns of activation and removal here; derived types cannot hide them.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    static void Reflect(TypeBuilder<Collider>& b);

private:
    friend class PhysicsWorld;
    int32_t mProxy = -1;  // slot in the physics world while registered
    uint32_t mEpoch = 0;  // the world's reset count when it registered
};

}  // namespace engine
