#pragma once
// Marks an object, and the colliders on it and below it, as moving. Nothing is simulated: a
// Rigidbody only decides which pairs are tested (never two colliders without one) and that
// colliders under the same Rigidbody never touch each other.
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

class Rigidbody : public Component {
public:
    // Kept for content written for the usual engines; motion always comes from the transform.
    bool isKinematic = true;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Rigidbody>& b);
};

}  // namespace engine
