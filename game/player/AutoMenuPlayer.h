#pragma once
// The bot's hand on the lap's results: once they have stood for a moment it taps the button
// that leads on ("next lap" after a clear; "stage select" or "retry" after a game over), through
// the same input path a finger takes, so that laps chain unattended. It reads only what a
// player sees: a shown button that a window in front does not hide.
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {
class UIButton;
}

namespace edo {

class AutoMenuPlayer : public engine::Component {
public:
    // The press messages of the buttons to choose, in order of preference.
    std::string clearChoice = "NextRound";
    std::string gameOverChoice = "ReturnStageSelect";
    // Seconds of real time a chosen button must have been shown before the tap: a player reads
    // the results first.
    float wait = 1.5f;

    void Update() override;
    static void Reflect(engine::TypeBuilder<AutoMenuPlayer>& b);

    // Input pixels (origin bottom-left) of a point of the interface camera's space.
    static glm::vec2 SpaceToPixels(glm::vec2 space);

private:
    engine::UIButton* Shown() const;

    engine::Ref<engine::UIButton> mSeen;
    float mSeenFor = 0.0f;
    bool mTapped = false;
};

}  // namespace edo
