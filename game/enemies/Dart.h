#pragma once
// The dart an enemy ninja throws: aims 7 ahead of the player; a slash plays "FlipDart".
#include "game/enemies/ThrownObject.h"

namespace edo {

class Dart : public ThrownObject {
public:
    Dart() : ThrownObject(7.0f, "FlipDart") {}
    static void Reflect(engine::TypeBuilder<Dart>& b) { ReflectFields(b); }
};

}  // namespace edo
