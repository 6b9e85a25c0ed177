/*
 * Collects one frame's events in arrival order in a fixed array, folding repeated moves and axis
 * values into one, and compares frames by value.
 */
#include "engine/input/InputFrame.h"

#include <algorithm>

namespace engine {

bool InputFrame::Add(const InputEvent& e) {
    // Only a move right behind the same finger's move is folded, so its order among other events
    // is kept.
    if (e.kind == InputEventKind::TouchMoved && mEventCount > 0) {
        InputEvent& last = mEvents[static_cast<size_t>(mEventCount - 1)];
        if (last.kind == InputEventKind::TouchMoved && last.code == e.code) {
            last.position = e.position;
            return true;
        }
    }
    if (e.kind == InputEventKind::PadAxis)
        for (int i = 0; i < mEventCount; ++i) {
            InputEvent& old = mEvents[static_cast<size_t>(i)];
            if (old.kind == InputEventKind::PadAxis && old.code == e.code) {
                old.position = e.position;
                return true;
            }
        }
    // Folding comes first, so it still works when full.
    if (mEventCount == kMaxEvents) return false;
    mEvents[static_cast<size_t>(mEventCount++)] = e;
    return true;
}

bool InputFrame::operator==(const InputFrame& o) const {
    auto a = events(), b = o.events();
    return number == o.number && mousePosition == o.mousePosition && screen == o.screen &&
           std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace engine
