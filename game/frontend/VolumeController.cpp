#include "game/frontend/VolumeController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/sprite/UIButton.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/visual/AutoScaleSprite.h"
#include "game/visual/UICameraLookup.h"

namespace edo {

void VolumeController::Reflect(engine::TypeBuilder<VolumeController>& b) {
    using V = VolumeController;
    b.Field("volumeType", &V::volumeType)
        .Field("minPosX", &V::minPosX)
        .Field("maxPosX", &V::maxPosX)
        .Field("maxBarScale", &V::maxBarScale)
        .Field("barSprite", &V::barSprite)
        .Field("cursorSprite", &V::cursorSprite)
        .Message("OnTouchTrack", &V::OnTouchTrack)
        .Message("VolumeDown", &V::VolumeDown)
        .Message("VolumeUp", &V::VolumeUp);
}

void VolumeController::Start() {
    if (volumeType != VolumeType::BGM && volumeType != VolumeType::SE) {
        engine::Log::Error(
            "{}: volume type {} is neither music nor effects; the slider sets the music",
            gameObject()->name(), static_cast<int>(volumeType));
        volumeType = VolumeType::BGM;
    }
    if (auto* button = gameObject()->GetComponent<engine::UIButton>()) {
        button->target = engine::Ref<engine::GameObject>(gameObject());
        button->pressMessage = "OnTouchTrack";
        button->repeatMessage = "OnTouchTrack";
        // Holding the track follows the finger at once, not after the usual repeat delay.
        button->repeatDelay = 0.0f;
        button->repeatInterval = 0.0f;
    }
    // The slider's parts are fitted to the screen first, so that the cursor placed below is in
    // the fitted space and no scaler moves it again afterwards.
    for (engine::GameObject* go : {gameObject(), cursorSprite.Get(),
                                   barSprite.Get() ? barSprite.Get()->gameObject() : nullptr}) {
        if (!go) continue;
        if (auto* s = go->GetComponent<AutoScaleSpriteXY>()) s->Scaling();
        if (auto* s = go->GetComponent<AutoScaleSprite>()) s->Scaling();
    }
    if (engine::UICamera* cam = FindUICamera(mCamera, gameObject()))
        mResolutionScale = ScreenRatio(*cam).x;
    // Only shown: the stored value is the truth, and writing it back could only lose precision.
    Show(StoredVolume());
}

float VolumeController::StoredVolume() const {
    const Game* game = Game::Instance();
    if (!game) return 1.0f;
    return volumeType == VolumeType::SE ? game->SEVolume() : game->BGMVolume();
}

void VolumeController::Show(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    mShown = v;
    const float left = MinPosX(), right = MaxPosX();
    const float range = std::fabs(right - left);
    // The bar's height keeps what the screen fitting gave it.
    if (engine::Sprite* bar = barSprite.Get()) bar->scale.x = MaxBarScale() * v;
    if (engine::GameObject* cursor = cursorSprite.Get()) {
        glm::vec3 p = cursor->transform().localPosition();
        p.x = left + range * v;
        cursor->transform().SetLocalPosition(p);
    }
}

void VolumeController::SetVolume(float volume) {
    Show(volume);
    SetTargetVolume(mShown);
}

void VolumeController::SetVolumeFromPosition(float posX) {
    // The touch from the screen's centre, in the interface camera's units: on a window that is
    // posX − width / 2; without one the camera keeps its design size while input has pixels.
    const engine::UICamera* cam = mCamera.Get();
    const glm::vec2 native = cam ? cam->nativeResolution : engine::UICamera::kDefaultNative;
    const glm::vec2 screen(static_cast<float>(engine::Input::screenWidth()),
                           static_cast<float>(engine::Input::screenHeight()));
    const float x = engine::UICamera::ScreenToSpace({posX, 0.0f}, screen, native).x;
    const float left = MinPosX(), right = MaxPosX();
    const float range = std::fabs(right - left);
    float v = 0.0f;
    if (x > right)
        v = 1.0f;
    else if (x < left || range <= 0.0f)
        v = 0.0f;
    else
        v = (x - left) / range;
    SetVolume(v);
}

void VolumeController::SetTargetVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    SoundManager* sm = SoundManager::Instance();
    Game* game = Game::Instance();
    // Game keeps whole percents; a value that rounds to the stored percent changes nothing.
    const bool se = volumeType == VolumeType::SE;
    if (game) {
        const float stored = se ? game->SEVolume() : game->BGMVolume();
        if (std::lround(stored * 100.0f) != std::lround(v * 100.0f)) {
            if (se)
                game->SetSEVolume(v);
            else
                game->SetBGMVolume(v);
        }
    }
    if (sm) {
        if (se)
            sm->SetSEVolume(v);
        else
            sm->SetBGMVolume(v);
    }
}

void VolumeController::OnTouchTrack() {
    SetVolumeFromPosition(Game::GetTouchPosition().x);
}

// Steps land on whole tenths (53 goes down to 50 and up to 60), so a player can always come back
// to where they were.
void VolumeController::VolumeDown() {
    SetVolume((std::ceil(mShown / kStep - kStepSlack) - 1.0f) * kStep);
    PlayStepSound();
}

void VolumeController::VolumeUp() {
    SetVolume((std::floor(mShown / kStep + kStepSlack) + 1.0f) * kStep);
    PlayStepSound();
}

void VolumeController::PlayStepSound() {
    // The effects slider lets the player hear the new level.
    if (SoundManager* sm = SoundManager::Instance(); sm && volumeType == VolumeType::SE)
        sm->PlaySE("Decide");
}

}  // namespace edo
