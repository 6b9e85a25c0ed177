#include "engine/input/InputInjector.h"

#include <array>
#include <limits>

#include "engine/input/PlatformInput.h"

namespace engine {
namespace {

// A platform finger id no real device hands out, so injected touches never merge with real ones.
constexpr int64_t kInjectedFinger = std::numeric_limits<int64_t>::min();

struct Gesture {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};

struct Queue {
    std::array<Gesture, InputInjector::kMaxQueued> items{};
    int head = 0;
    int count = 0;
    bool pressed = false;  // the front gesture's press has been delivered
};
Queue gQueue;

// The platform takes fingers as fractions of the window, origin top-left.
glm::vec2 ToWindowFraction(const PlatformInput& platform, glm::vec2 pixels) {
    const InputScreen& s = platform.frame().screen;
    return {pixels.x / static_cast<float>(s.width), 1.0f - pixels.y / static_cast<float>(s.height)};
}

}  // namespace

bool InputInjector::Swipe(glm::vec2 from, glm::vec2 to) {
    if (gQueue.count == kMaxQueued) return false;
    gQueue.items[static_cast<size_t>((gQueue.head + gQueue.count) % kMaxQueued)] = {from, to};
    ++gQueue.count;
    return true;
}

bool InputInjector::busy() {
    return gQueue.count > 0;
}

void InputInjector::Drain(PlatformInput& platform) {
    if (gQueue.count == 0) return;
    const Gesture& g = gQueue.items[static_cast<size_t>(gQueue.head)];
    using Kind = PlatformInput::Event::Kind;
    if (!gQueue.pressed) {
        platform.Add({Kind::FingerDown, kInjectedFinger, ToWindowFraction(platform, g.from)});
        gQueue.pressed = true;
        return;
    }
    platform.Add({Kind::FingerUp, kInjectedFinger, ToWindowFraction(platform, g.to)});
    gQueue.pressed = false;
    gQueue.head = (gQueue.head + 1) % kMaxQueued;
    --gQueue.count;
}

void InputInjector::Reset() {
    gQueue = Queue{};
}

}  // namespace engine
