#pragma once
// The sake bottle a townsman throws: aims 5 ahead of the player; a slash plays "FlipPot".
#include "game/enemies/ThrownObject.h"

namespace edo {

class Tokuri : public ThrownObject {
public:
    Tokuri() : ThrownObject(5.0f, "FlipPot") {}
    static void Reflect(engine::TypeBuilder<Tokuri>& b) { ReflectFields(b); }
};

}  // namespace edo
