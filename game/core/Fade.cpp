/*
 * Drives one full-screen fade at a time as a tween on its own game object. FadeIn and FadeOut
 * store the receiver and then call StartTween; the tween reaches back by message name, through
 * UpdateFade for the filter's alpha and through a Complete method at the end, which passes the
 * stored message on. The names given in StartTween must therefore match the ones registered in
 * Reflect.
 */
#include "game/core/Fade.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace edo {

using engine::Log;

void Fade::Reflect(engine::TypeBuilder<Fade>& b) {
    b.Field("defaultFadeTime", &Fade::defaultFadeTime);
    b.Field("filter", &Fade::filter);
    b.Message("UpdateFade", &Fade::UpdateFade);
    b.Message("CompleteFadeIn", &Fade::CompleteFadeIn);
    b.Message("CompleteFadeOut", &Fade::CompleteFadeOut);
}

// Only the instance the singleton reports survives scene changes; another copy, such as one in a
// newly loaded scene, removes its whole game object.
void Fade::Awake() {
    if (Instance() == this)
        engine::World::Get().DontDestroyOnLoad(gameObject());
    else
        engine::World::Get().Destroy(gameObject());
}

void Fade::StartTween(float from, float to, float time, const char* complete) {
    // A new fade replaces the running one, so two tweens never fight over the filter and only
    // the latest caller is told.
    engine::Tween::Stop(gameObject());
    engine::TweenArgs args;
    args.Set("from", from)
        .Set("to", to)
        .Set("time", time)
        .Set("ignoretimescale", true)
        .Set("oncompletetarget", gameObject())
        .Set("onupdate", "UpdateFade")
        .Set("oncomplete", complete);
    engine::Tween::ValueTo(gameObject(), args);
    mRunning = true;
}

void Fade::FadeIn(float time, engine::GameObject* callbackTarget,
                  const std::string& callbackMethodName) {
    mCallbackTarget = callbackTarget;
    mCallbackMethodName = callbackMethodName;
    StartTween(1.0f, 0.0f, time, "CompleteFadeIn");
}

void Fade::FadeOut(float time, engine::GameObject* callbackTarget,
                   const std::string& callbackMethodName) {
    mCallbackTarget = callbackTarget;
    mCallbackMethodName = callbackMethodName;
    StartTween(0.0f, 1.0f, time, "CompleteFadeOut");
    // CompleteFadeIn leaves the filter inactive, so it must be switched on again for the darkening
    // to show.
    if (engine::GameObject* f = filter.Get()) f->SetActive(true);
}

void Fade::UpdateFade(float alpha) {
    engine::GameObject* f = filter.Get();
    if (!f) return;
    if (auto* r = f->GetComponent<engine::Renderer>()) r->material.color.a = alpha;
}

float Fade::FilterAlpha() const {
    engine::GameObject* f = filter.Get();
    auto* r = f ? f->GetComponent<engine::Renderer>() : nullptr;
    // A switched-off filter counts as clear, whatever alpha its material still holds.
    return r && f->activeSelf() ? r->material.color.a : 0.0f;
}

bool Fade::WillNotify(const engine::GameObject* target, const std::string& method) const {
    return mRunning && target && mCallbackTarget.Get() == target && mCallbackMethodName == method;
}

void Fade::SendCallback() {
    // A target destroyed before the end counts as none.
    engine::GameObject* target = mCallbackTarget.Get();
    if (target && !target->isDestroying() && !mCallbackMethodName.empty())
        target->SendMessage(mCallbackMethodName);
}

void Fade::CompleteFadeIn() {
    Log::Info("CompleteFadeIn");
    // Cleared before the message goes out, so that a receiver which answers by starting a new fade
    // keeps the true that StartTween sets.
    mRunning = false;
    if (engine::GameObject* f = filter.Get()) f->SetActive(false);
    SendCallback();
}

void Fade::CompleteFadeOut() {
    Log::Info("CompleteFadeOut");
    mRunning = false;
    SendCallback();
}

}  // namespace edo
