#pragma once
// Sits on the ninja's model next to its animator: receives the animation events of the
// character's clips by name and relays them to the ninja, and shows the drawn sword, the
// scabbard and the three slash effects.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace edo {

class NinjaPlayer;

class NinjaMotionController : public engine::Component {
public:
    engine::Ref<NinjaPlayer> ninjaObj;
    engine::Ref<engine::GameObject> ef_slash_frontObj;
    engine::Ref<engine::GameObject> ef_slash_leftObj;
    engine::Ref<engine::GameObject> ef_slash_rightObj;
    engine::Ref<engine::GameObject> katanaObj;
    engine::Ref<engine::GameObject> sayaObj;
    bool isSlash = false;  // the sword is drawn

    // How long a drawn sword may stay out before the slash is ended by force.
    static constexpr float kSlashTimeout = 0.3f;

    // Animation events.
    void EndFakeLeft();
    void EndFakeRight();
    void EndSlash();
    void KatanaOn();
    void KatanaOff();
    // pos: 1 right, 0 front, -1 left.
    void SlashEffectOn(int pos);
    void SlashEffectOff(int pos);
    void StartMizugumo();
    void EndMizugumo();
    void EndFurosiki();
    void EndHook();
    void EndMizugumoJump();

    // Ends a slash whose clip was cut short by another clip: sword, effects and hit volume off,
    // and the ninja freed from the slash.
    void ForcedSlashOff();

    static void Reflect(engine::TypeBuilder<NinjaMotionController>& b);

private:
    engine::Sequence SlashTimer();
    void PlayLanding();
};

}  // namespace edo
