#pragma once
// The direction keys read as chords: keys that go down within a short window of game time make
// one move together (up, then right a few frames later: a jump to the right), so a keyboard
// player gets the diagonals without pressing two keys in the very same frame. A single key waits
// out the window before it becomes its straight move; two keys on both axes end it at once.
// Game time, not the clock, so a replay meets every window exactly as the recording did.
#include <cstdint>

namespace edo {

class KeyChord {
public:
    // Game seconds a press waits for its partner: 80 ms of real time at the play speed of 0.75.
    static constexpr float kWindow = 0.06f;
    enum : uint8_t { Up = 1, Down = 2, Left = 4, Right = 8 };

    // One frame `frame` of `dt` game seconds, with the direction keys that went down in it and
    // those held now. True when a chord is complete: `keys` are all its keys (those held when
    // it began count too, so a held key turns the next press into a diagonal) and `age` the
    // game time since its first press. A press that comes once the window has run out starts
    // a chord of its own. A frame missed (the ninja was not reading input) drops the chord, so
    // a press from before a pause or a death never fires afterwards.
    bool Step(int64_t frame, uint8_t pressed, uint8_t held, float dt, uint8_t& keys, float& age) {
        if (mPending && frame != mFrame + 1) mPending = false;
        mFrame = frame;
        bool done = false;
        if (mPending) {
            mAge += dt;
            if (mAge < kWindow) {
                mKeys |= pressed | held;
                pressed = 0;
                if (!Complete(mKeys)) return false;
            }
            done = Finish(keys, age);
        }
        if (pressed == 0) return done;
        mPending = true;
        mKeys = pressed | held;
        mAge = 0.0f;
        // Both axes at once need no waiting, unless this frame already gave a move: then the
        // new chord completes in the next one.
        if (!done && Complete(mKeys)) done = Finish(keys, age);
        return done;
    }
    // A window over play took the keys: nothing waits for it to close.
    void Cancel() { mPending = false; }
    bool pending() const { return mPending; }

private:
    // A key on each axis, neither axis cancelled by its opposite key.
    static bool Complete(uint8_t k) {
        auto one = [k](uint8_t a, uint8_t b) { return ((k & a) != 0) != ((k & b) != 0); };
        return one(Up, Down) && one(Left, Right);
    }
    bool Finish(uint8_t& keys, float& age) {
        mPending = false;
        keys = mKeys;
        age = mAge;
        return true;
    }

    int64_t mFrame = 0;
    float mAge = 0.0f;
    uint8_t mKeys = 0;
    bool mPending = false;
};

}  // namespace edo
