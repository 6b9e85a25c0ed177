/*
 * Enters the enemy, motion-controller, thrown-object and bomb components in the engine's type
 * registry, each under a string equal to its class name. Types that derive from EnemyBase or
 * ThrownObject name that base as a second template argument, and each base is registered ahead of
 * the types that name it. The remaining types are registered without a base.
 */
#include "engine/core/Registry.h"
#include "game/GameTypes.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BombController.h"
#include "game/enemies/Burst.h"
#include "game/enemies/Dart.h"
#include "game/enemies/EmCyouninMotionController.h"
#include "game/enemies/EmNinjaMotionController.h"
#include "game/enemies/EmSamuraiMotionController.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyCyounin.h"
#include "game/enemies/EnemyNinja.h"
#include "game/enemies/EnemySamurai.h"
#include "game/enemies/EnemySyariki.h"
#include "game/enemies/ThrownObject.h"
#include "game/enemies/Tokuri.h"
#include "game/enemies/Yuoke.h"

namespace edo {

void RegisterEnemyTypes() {
    engine::Registry::Register<EnemyBase>("EnemyBase");
    engine::Registry::Register<EnemyCyounin, EnemyBase>("EnemyCyounin");
    engine::Registry::Register<EnemySamurai, EnemyBase>("EnemySamurai");
    engine::Registry::Register<EmCyouninMotionController>("EmCyouninMotionController");
    engine::Registry::Register<EmSamuraiMotionController>("EmSamuraiMotionController");
    engine::Registry::Register<EnemyNinja, EnemyBase>("EnemyNinja");
    engine::Registry::Register<EnemySyariki, EnemyBase>("EnemySyariki");
    engine::Registry::Register<EmNinjaMotionController>("EmNinjaMotionController");
    // The constructor declared in ThrownObject is protected and takes an aim offset and a slash
    // sound; Tokuri and Yuoke pass theirs from default constructors of their own.
    engine::Registry::Register<ThrownObject>("ThrownObject");
    engine::Registry::Register<Dart, ThrownObject>("Dart");
    engine::Registry::Register<Tokuri, ThrownObject>("Tokuri");
    engine::Registry::Register<Yuoke, ThrownObject>("Yuoke");
    engine::Registry::Register<Bomb>("Bomb");
    engine::Registry::Register<BombController>("BombController");
    engine::Registry::Register<Burst>("Burst");
}

}  // namespace edo
