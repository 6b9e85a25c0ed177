/*
 * Gives a component its enabled state, its default frame callbacks and its named sequences, and
 * passes messages on to its game object. Sequences live in a set made at the first start, and
 * their names are interned so that starting, stopping and asking all use the same id.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
    return mGameObject->transform();
}

const char* Component::typeName() const {
    return mType ? mType->name.c_str() : "Component";
}

void Component::SetEnabled(bool on) {
    if (mEnabled == on) return;
    // Stored before the world is told, so code run by that call already sees the new state in
    // isActiveAndEnabled.
    mEnabled = on;
    if (mInWorld) World::Get().OnComponentEnabledChanged(this, on);
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && !mDestroying && mGameObject && mGameObject->activeInHierarchy();
}

// Reached when a type has no Update of its own or calls this one; clearing the flag marks the
// component as not wanting the call.
void Component::Update() {
    mWantsUpdate = false;
}
void Component::FixedUpdate() {
    mWantsFixedUpdate = false;
}
void Component::LateUpdate() {
    mWantsLateUpdate = false;
}
void Component::OnGUI() {
    mWantsGUI = false;
}

void Component::StartSequence(std::string_view name, Sequence seq) {
    // A refused sequence is dropped with a warning, not kept for a later activation.
    if (mDestroying || !mGameObject || !mGameObject->activeInHierarchy()) {
        Log::Warning("sequence {} not started: {} is inactive", name,
                     mGameObject ? mGameObject->name() : std::string("?"));
        return;
    }
    if (!mSequences) mSequences = std::make_unique<SequenceSet>(this);
    mSequences->Start(InternMessage(name), std::move(seq));
}

void Component::StopSequence(std::string_view name) {
    if (mSequences) mSequences->Stop(InternMessage(name));
}

void Component::StopAllSequences() {
    if (mSequences) mSequences->StopAll();
}

bool Component::IsSequenceRunning(std::string_view name) const {
    return mSequences && mSequences->IsRunning(InternMessage(name));
}

void Component::SendMessage(std::string_view name, MessageArg arg) const {
    if (mGameObject) mGameObject->SendMessage(name, arg);
}

}  // namespace engine
