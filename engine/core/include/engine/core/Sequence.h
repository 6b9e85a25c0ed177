#pragma once
// Named timed sequences: coroutines owned by a component that wait a frame, seconds of game
// time or seconds of real time, or another sequence, and resume in the frame's sequence phase.
//
//   engine::Sequence Blink() {
//       for (int i = 0; i < 3; ++i) { Show(false); co_await engine::WaitSeconds(0.1f); ... }
//   }
//   StartSequence("Blink", Blink());
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Message.h"

namespace engine {

class Component;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;      // game or real time at which the wait ends
        int64_t afterFrame = 0;  // a wait never ends in the frame it began
        Handle child;            // the sequence this one awaits

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : mHandle(h) {}
    Sequence(Sequence&& o) noexcept : mHandle(o.mHandle) { o.mHandle = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool done() const { return !mHandle || mHandle.done(); }
    // Resumes when its wait is over; returns whether it has finished.
    bool Step();
    Handle Release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }

    // Awaiting a sequence runs it as part of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready();
        void await_suspend(Handle parent);
        void await_resume() {}
    };
    ChildAwaiter operator co_await() &&;

    Handle handle() const { return mHandle; }
    static bool StepHandle(Handle h);

private:
    Handle mHandle;
};

struct WaitAwaiter {
    Sequence::WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() {
    return {Sequence::WaitKind::Frame, 0.0f};
}
// Seconds of game time: stands still while the time scale is 0.
inline WaitAwaiter WaitSeconds(float s) {
    return {Sequence::WaitKind::GameTime, s};
}
// Seconds of real time, whatever the time scale.
inline WaitAwaiter WaitRealSeconds(float s) {
    return {Sequence::WaitKind::RealTime, s};
}

// The sequences of one component, by name.
class SequenceSet {
public:
    explicit SequenceSet(Component* owner) : mOwner(owner) {}
    ~SequenceSet();

    void Start(MessageId name, Sequence seq);
    void Stop(MessageId name);
    void StopAll();
    bool IsRunning(MessageId name) const;
    bool empty() const { return mEntries.empty(); }
    void StepAll();

private:
    struct Entry {
        MessageId name;
        Sequence seq;
        bool stopped = false;
    };
    Component* mOwner;
    std::vector<Entry> mEntries;
    int mRunning = 0;  // nesting depth of StepAll / Start, while entries must not be erased
    bool mNeedsSweep = false;
    bool mListed = false;
    void Sweep();
    friend class SequenceScheduler;
};

// Steps every component's sequences once per frame.
class SequenceScheduler {
public:
    static void StepAll();
    static size_t activeCount();
    static void Clear();

private:
    friend class SequenceSet;
    static void Add(SequenceSet* s);
    static void Remove(SequenceSet* s);
};

}  // namespace engine
