#pragma once
// A horizontal slider for the music or the effects volume, on a button that covers its track:
// touching or holding the track sets the volume from the touch's x, fills the bar to there and
// moves the cursor. Two step buttons beside it (VolumeDown, VolumeUp) give the keys and the pad
// the same control. The volume goes at once to the sound player and to Game, which keeps it
// with the save files when the options close.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UICamera.h"

namespace edo {

class VolumeController : public engine::Component {
public:
    enum class VolumeType { BGM = 0, SE = 1 };
    // The step of the step buttons, as a fraction of the whole.
    static constexpr float kStep = 0.1f;
    // A volume within this many steps of a whole tenth counts as on it.
    static constexpr float kStepSlack = 0.001f;

    VolumeType volumeType = VolumeType::BGM;
    float minPosX = -200.0f;
    float maxPosX = 200.0f;
    float maxBarScale = 25.0f;
    engine::Ref<engine::Sprite> barSprite;
    engine::Ref<engine::GameObject> cursorSprite;

    float MaxBarScale() const { return maxBarScale * mResolutionScale; }
    float MaxPosX() const { return maxPosX * mResolutionScale; }
    float MinPosX() const { return minPosX * mResolutionScale; }
    float resolutionScale() const { return mResolutionScale; }
    // What the slider shows now (0..1).
    float shownVolume() const { return mShown; }

    void SetVolume(float volume);
    void SetVolumeFromPosition(float posX);
    void SetTargetVolume(float volume);
    // Press and repeat messages of the track's button.
    void OnTouchTrack();
    // Press and repeat messages of the step buttons.
    void VolumeDown();
    void VolumeUp();

    void Start() override;

    static void Reflect(engine::TypeBuilder<VolumeController>& b);

private:
    float StoredVolume() const;
    void Show(float volume);
    void PlayStepSound();

    engine::Ref<engine::UICamera> mCamera;
    float mResolutionScale = 1.0f;
    float mShown = 0.0f;
};

}  // namespace edo
