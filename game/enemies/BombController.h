#pragma once
// Makes a bomb blink by alternating two textures three times a second, and shows the bomb's
// look only while the bomb object is active. It runs while the game is paused too.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace edo {

class BombController : public engine::Component {
public:
    std::string texture1;
    std::string texture2;
    engine::Ref<engine::GameObject> BombObj;
    float frameTimer = 0.0f;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<BombController>& b);

private:
    engine::Ref<engine::Renderer> mRenderer;
    int mShown = -1;  // which texture the material holds: 1, 2, or -1 before the first frame
};

}  // namespace edo
