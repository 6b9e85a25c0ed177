#pragma once
// Steps every animator that is enabled on an active object, once per frame in the animators
// phase (after Update, sequences and tweens, before LateUpdate).
#include <cstddef>

namespace engine {

class Animator;

class AnimatorSystem {
public:
    // Advances each animator by the frame's scaled time, takes transitions, sends the clips'
    // events and poses the parts. Animators enabled during the walk start with the next frame.
    static void Update();
    static size_t activeCount();

private:
    friend class Animator;
    static void Add(Animator* a);
    static void Remove(Animator* a);
    static void CloseHoles();
};

}  // namespace engine
