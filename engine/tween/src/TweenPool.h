#pragma once
// Every running tween, in slots that ended tweens leave for new ones, and the names tweens are
// picked by. A tween is known by its slot and the slot's generation: every message a step sends
// may stop, replace or make tweens, so the step checks the pair again after each one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TweenSlot.h"
#include "engine/core/SlotPool.h"

namespace engine {

class TweenPool {
public:
    static TweenPool& Get();

    // A slot for a new tween, every field at its default but the path's room. Made during a
    // pass, it is marked so that the pass leaves it for the next frame.
    TweenSlot& Acquire();
    // Ends the tween in slot i; nothing is sent. Never allocates, so a frame may end tweens.
    void Release(uint32_t i);

    TweenSlot& operator[](uint32_t i) { return mSlots[i]; }
    const TweenSlot& operator[](uint32_t i) const { return mSlots[i]; }
    bool IsLive(uint32_t i) const { return mSlots.IsLive(i); }
    uint32_t Generation(uint32_t i) const { return mSlots.Generation(i); }
    // Whether slot i still holds the tween that had this generation.
    bool IsSame(uint32_t i, uint32_t generation) const { return mSlots.IsCurrent(i, generation); }
    // Slots ever made; slot indices run below it.
    uint32_t size() const { return mSlots.size(); }
    size_t liveCount() const { return mSlots.liveCount(); }

    // Starts a pass over the slots (false, and nothing changes, when one is under way).
    bool BeginPass();
    void EndPass() { mUpdating = false; }
    bool MadeThisPass(uint32_t i) const { return mSlots[i].bornInPass == mPass; }

    // 0 for the empty name; a new number for a name not seen before only when `add`.
    std::optional<uint32_t> NameId(std::string_view name, bool add);

    // Forgets every tween and name; the slots themselves too, unless a pass is under way.
    void Clear();

private:
    SlotPool<TweenSlot> mSlots;
    std::vector<std::string> mNames;  // of tweens, so that slots hold a number
    uint64_t mPass = 0;               // counts passes, so tweens made during one can sit it out
    bool mUpdating = false;
};

}  // namespace engine
