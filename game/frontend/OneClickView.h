#pragma once
// The rotating product banner: one of fourteen product pictures, the next but one every 15
// seconds of game time (so a banner cycles through the seven slots of the parity it started
// with, and stops while the game is paused); pressed, it opens the shown product's page.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"

namespace edo {

class OneClickView : public engine::Component {
public:
    static constexpr int kSlots = 14;
    static constexpr float kChangeSeconds = 15.0f;

    // The picture number of each slot: the pictures skip 2.
    std::array<int, kSlots> dispNumTbl = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    engine::Ref<engine::Sprite> clickSprite;
    // The slot shown, 0 to 13; the scene gives the first (one outside is clamped and logged).
    int bannerNum = 0;
    float changeTimer = 0.0f;

    // The press message: opens the page of the slot shown.
    void OpenURL();
    // That page's address.
    std::string PageURL() const;
    // The sprite name of the slot shown: "ad", the picture number in two digits, the language.
    std::string SpriteName() const;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<OneClickView>& b);

private:
    int Slot() const;
    void Show();
};

}  // namespace edo
