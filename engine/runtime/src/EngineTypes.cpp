/*
 * Ties the engine's component classes to the names that scenes use for them. The audio and physics
 * types are added by functions of their own, called from here among the rest.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropSet.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextMesh.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"

namespace engine {

void RegisterEngineTypes() {
    Registry::Register<Renderer>("Renderer");
    // Renderer is also passed as a second type here and for PropSet, and is itself registered
    // first.
    Registry::Register<MeshRenderer, Renderer>("MeshRenderer");
    // The name is a plain string that does not follow the class: renaming a class must leave it
    // alone, or scenes written with the old name no longer match.
    Registry::Register<Camera>("Camera");
    Registry::Register<RenderSettings>("RenderSettings");
    Registry::Register<StaticBatch>("StaticBatch");
    Registry::Register<PropSet, Renderer>("PropSet");
    RegisterAudioTypes();
    Registry::Register<LayerNames>("LayerNames");
    Registry::Register<Animator>("Animator");
    RegisterPhysicsTypes();
    Registry::Register<Sprite>("Sprite");
    Registry::Register<UICamera>("UICamera");
    Registry::Register<UIButton>("UIButton");
    Registry::Register<UIFocusScope>("UIFocusScope");
    Registry::Register<TextMesh>("TextMesh");
}

}  // namespace engine
