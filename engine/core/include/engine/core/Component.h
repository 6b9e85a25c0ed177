#pragma once
// A behaviour attached to a game object. Subclasses override only the callbacks they need.
#include <memory>
#include <string_view>

#include "engine/core/Message.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
class SequenceSet;
class Sequence;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return mGameObject; }
    Transform& transform() const;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool on);
    // Enabled, on an active object, and not being destroyed.
    bool isActiveAndEnabled() const;
    // Destroy was called on it or its object; it still resolves until the end of the frame.
    bool isBeingDestroyed() const { return mDestroying; }

    const TypeInfo* typeInfo() const { return mType; }
    const char* typeName() const;

    // The lifecycle, in the order a component hears it:
    //   Awake        once, when its object is first active: at AddComponent or Instantiate, after
    //                the whole scene is built for a scene load, or at a later first activation;
    //   OnEnable     then each time it becomes enabled on an active object;
    //   Start        once, in the frame's start phase, before its first FixedUpdate or Update;
    //   every frame, in the frame's phases (docs/architecture.md): FixedUpdate and the trigger
    //                events of each fixed step, Update, LateUpdate, OnGUI when drawing;
    //   OnApplicationPause(true/false) when the platform sends the program to the background
    //                and back;
    //   OnDisable    each time it stops being enabled on an active object;
    //   OnDestroy    once, at the end of the frame that destroyed it (after OnDisable).
    // Within one phase, components run by their type's execution order, then creation order.

    // Called once, when the object is first active (at creation, or at its first activation).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Before the component's first update.
    virtual void Start() {}
    // The default implementations tell the frame loop that the type does not use the callback,
    // so components without them cost nothing per frame.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnGUI();
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // Named timed sequences, owned by this component and stopped with it.
    void StartSequence(std::string_view name, Sequence seq);
    void StopSequence(std::string_view name);
    void StopAllSequences();
    bool IsSequenceRunning(std::string_view name) const;

    // Convenience forwarding to the game object.
    void SendMessage(std::string_view name, MessageArg arg = {}) const;

private:
    friend class World;
    friend class GameObject;
    friend class SceneLoader;
    friend class SequenceScheduler;

    GameObject* mGameObject = nullptr;
    const TypeInfo* mType = nullptr;
    uint64_t mOrderKey = 0;  // execution order, then creation order
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool mDestroying = false;
    bool mInWorld = false;
    // Which callbacks the type turned out to use; cleared by the default implementations.
    bool mWantsUpdate = true;
    bool mWantsFixedUpdate = true;
    bool mWantsLateUpdate = true;
    bool mWantsGUI = true;
    std::unique_ptr<SequenceSet> mSequences;
};

}  // namespace engine
