#pragma once
// Darkens and clears the whole screen through a full-screen filter, in real time, and reports
// the end of each fade with a named message to a chosen object.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/core/Singleton.h"

namespace edo {

class Fade : public Singleton<Fade> {
public:
    float defaultFadeTime = 1.0f;
    engine::Ref<engine::GameObject> filter;

    float DefaultFadeTime() const { return defaultFadeTime; }

    void FadeIn() { FadeIn(defaultFadeTime); }
    void FadeIn(float time) { FadeIn(time, nullptr, ""); }
    void FadeIn(float time, engine::GameObject* callbackTarget,
                const std::string& callbackMethodName);
    void FadeOut() { FadeOut(defaultFadeTime); }
    void FadeOut(float time) { FadeOut(time, nullptr, ""); }
    void FadeOut(float time, engine::GameObject* callbackTarget,
                 const std::string& callbackMethodName);

    void UpdateFade(float alpha);
    void CompleteFadeIn();
    void CompleteFadeOut();

    // The filter's current darkness (0 clear, 1 covered); 0 without a filter.
    float FilterAlpha() const;
    // Whether a fade is running that will end by sending `method` to `target`. A later fade
    // replaces it, so a caller that waits on its message can ask whether it will still come.
    bool WillNotify(const engine::GameObject* target, const std::string& method) const;

    void Awake() override;

    static void Reflect(engine::TypeBuilder<Fade>& b);

private:
    void StartTween(float from, float to, float time, const char* complete);
    void SendCallback();

    engine::Ref<engine::GameObject> mCallbackTarget;
    std::string mCallbackMethodName;
    bool mRunning = false;
};

}  // namespace edo
