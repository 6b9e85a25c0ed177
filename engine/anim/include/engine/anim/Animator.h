#pragma once
// Plays an animation controller on an object: holds the parameter values and, per layer, the
// playing state and its time; poses the object's child parts and sends the clips' events as
// named messages to the object's components. Stepped by AnimatorSystem in the frame's animators
// phase.
//
//   animator->SetBool("Jump", true);
//   animator->Play("Base Layer.Damage");
//   if (animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle")) ...
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

template <typename T>
class TypeBuilder;

struct AnimatorStateInfo {
    uint32_t fullPathHash = 0;   // of "Layer.state"
    uint32_t shortNameHash = 0;  // of "state"
    // Grows past 1 as the clip plays on: 1.5 is halfway through the second pass.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the clip
    bool loop = false;

    // Against the full path or the short name.
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Multiplies the time of every layer; 0 holds the pose, negative counts as 0.
    float speed = 1.0f;

    static constexpr uint32_t StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    const std::shared_ptr<const AnimatorController>& controller() const { return mController; }
    // Starts over from the default states with default parameters; parts are bound again.
    void SetController(std::shared_ptr<const AnimatorController> c);
    // Through the controller cache; a bad controller is reported there and leaves none.
    void SetController(std::string_view name);

    // Unknown names are logged once per controller and otherwise ignored.
    void SetBool(std::string_view name, bool value);
    void SetBool(uint32_t id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(uint32_t id) const;

    // "Layer.state" plays on that state's layer, a short name on the base layer (or on `layer`
    // when given). The state starts over at normalised time 0 even if it is already playing;
    // its events at time 0 are sent when the animators phase next reaches it (at once when
    // called from an event).
    void Play(std::string_view stateName, int layer = -1);
    void Play(uint32_t stateHash, int layer = -1);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const;
    // Finds the animated parts again, after the object's children changed.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Scene fields: "controller" (a name in content/anim/), "speed".
    static void Reflect(TypeBuilder<Animator>& b);

private:
    friend class AnimatorSystem;

    struct LayerPlayback {
        int state = 0;
        double time = 0.0;     // seconds into the state, growing past the clip's length
        bool atStart = true;   // the events at the entry time are still to be sent
        uint32_t entries = 0;  // changes on every entry, so an event's Play is noticed
    };
    enum class Outcome { Continue, Stop };

    void Setup();
    void EnsureSetup();
    void Bind();
    void Enter(LayerPlayback& lp, int state);
    void PlayHashed(uint32_t hash, std::string_view name, int layer);
    void Step(float dt);
    Outcome StepLayer(size_t layer, double advance, uint32_t epoch);
    Outcome SendEntryEvents(size_t layer, uint32_t epoch);
    Outcome SendEvents(size_t layer, double from, double to, bool fromInclusive, uint32_t epoch);
    int ChooseTransition(size_t layer, double startTime) const;
    void Pose();
    bool ParameterIndex(uint32_t id, std::string_view name, int& index) const;

    std::shared_ptr<const AnimatorController> mController;
    const AnimatorController* mSetupFor = nullptr;
    const AnimatorController* mBoundFor = nullptr;
    std::vector<uint8_t> mParameters;
    std::vector<LayerPlayback> mLayers;
    std::vector<Ref<GameObject>> mParts;  // by the controller's part index; unset when missing
    uint32_t mEpoch = 0;                  // changes whenever the playback is set up again
    size_t mSystemSlot = 0;               // in AnimatorSystem's list, while registered
    bool mRegistered = false;
};

}  // namespace engine
