/*
 * Fills a world with one interface camera and a stack of overlapping sprites, each with a button
 * on the same object that sends the same message.
 */
#include "tests/engine/sprite/SpriteFixture.h"

#include "engine/core/World.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"

namespace edo::test {

void AddButtonSprites(engine::World& world, int count, const std::string& message) {
    world.CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
    for (int i = 0; i < count; ++i) {
        auto* s = world.CreateGameObject("sprite")->AddComponent<engine::Sprite>();
        s->collection = "Fixture";
        // Indices 0, 5, 10 and so on become panels, so a count of 6 gives two.
        s->spriteName = i % 5 ? "red" : "panel";
        s->slicedSize = {40, 30};
        s->order = i % 3;
        auto* b = s->gameObject()->AddComponent<engine::UIButton>();
        b->size = {100, 100};
        b->pressMessage = b->repeatMessage = b->releaseMessage = message;
        b->pressedScale = {1.1f, 1.1f, 1};
    }
}

}  // namespace edo::test
