/*
 * Steps registered animators once per Update and lets them come and go during that walk. Add
 * stores each animator's list index in the animator itself, so Remove can blank its entry without
 * a search. The list holds raw pointers, so an animator has to be removed before it is destroyed.
 */
#include "engine/anim/AnimatorSystem.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct Registered {
    // Removal during the walk leaves a hole, closed after it, so indices stay valid.
    std::vector<Animator*> list;
    size_t holes = 0;
    bool walking = false;
};
Registered& All() {
    static Registered r;
    return r;
}
}  // namespace

void AnimatorSystem::Add(Animator* a) {
    if (a->mRegistered) return;
    Registered& r = All();
    a->mSystemSlot = r.list.size();
    a->mRegistered = true;
    r.list.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    if (!a->mRegistered) return;
    Registered& r = All();
    r.list[a->mSystemSlot] = nullptr;
    a->mRegistered = false;
    ++r.holes;
    if (!r.walking) CloseHoles();
}

// Slides the survivors down in order and renumbers them: [A, null, C] becomes [A, C], and C's slot
// goes from 2 to 1.
void AnimatorSystem::CloseHoles() {
    Registered& r = All();
    size_t kept = 0;
    for (Animator* x : r.list) {
        if (!x) continue;
        x->mSystemSlot = kept;
        r.list[kept++] = x;
    }
    r.list.resize(kept);
    r.holes = 0;
}

void AnimatorSystem::Update() {
    Registered& r = All();
    const float dt = Time::deltaTime();
    r.walking = true;
    // An animator added by a Step waits for the next Update.
    const size_t count = r.list.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = r.list[i];
        if (a && a->isActiveAndEnabled()) a->Step(dt);
    }
    r.walking = false;
    if (r.holes > 0) CloseHoles();
}

size_t AnimatorSystem::activeCount() {
    return All().list.size() - All().holes;
}

}  // namespace engine
