#pragma once
// The bath bucket a townsman throws: aims 5 ahead of the player; a slash plays "FlipOke".
#include "game/enemies/ThrownObject.h"

namespace edo {

class Yuoke : public ThrownObject {
public:
    Yuoke() : ThrownObject(5.0f, "FlipOke") {}
    static void Reflect(engine::TypeBuilder<Yuoke>& b) { ReflectFields(b); }
};

}  // namespace edo
