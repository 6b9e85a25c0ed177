/*
 * Runs coroutines piece by piece, resuming one when the frame, time or child it waits for has
 * come. SequenceScheduler::StepAll visits the listed sets, a SequenceSet steps its entries, and
 * StepHandle decides from the wait fields in the promise whether to resume. The awaiters fill in
 * those fields at co_await. A body may start or stop sequences while it is being stepped, so
 * removal is deferred: entries are flagged and swept later, and a removed set leaves a null until
 * the list is compacted.
 */
#include "engine/core/Sequence.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<SequenceSet*>& Listed() {
    static std::vector<SequenceSet*> v;
    return v;
}
}  // namespace

// Logs the exception and lets it go no further, so a parent waiting on this sequence carries on as
// though it had finished normally.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a sequence threw: {}", e.what());
    } catch (...) {
        Log::Error("a sequence threw an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (mHandle) mHandle.destroy();
        mHandle = o.mHandle;
        o.mHandle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (mHandle) mHandle.destroy();
}

bool Sequence::Step() {
    return !mHandle || StepHandle(mHandle);
}

bool Sequence::StepHandle(Handle h) {
    if (h.done()) return true;
    promise_type& p = h.promise();
    switch (p.wait) {
        case WaitKind::None:
            break;
        case WaitKind::Frame:
            if (Time::frameCount() <= p.afterFrame) return false;
            break;
        case WaitKind::GameTime:
            if (Time::frameCount() <= p.afterFrame || Time::time() < p.until) return false;
            break;
        case WaitKind::RealTime:
            if (Time::frameCount() <= p.afterFrame || Time::unscaledTime() < p.until) return false;
            break;
        case WaitKind::Child:
            if (!StepHandle(p.child)) return false;
            p.child.destroy();
            p.child = {};
            break;
    }
    // Cleared before resuming, because the body sets its next wait during the resume and clearing
    // afterwards would wipe that out.
    p.wait = WaitKind::None;
    h.resume();
    return h.done();
}

bool Sequence::ChildAwaiter::await_ready() {
    if (!child) return true;
    child.resume();  // a child runs at once up to its first wait, as a started sequence does
    if (child.done()) {
        child.destroy();
        child = {};
        return true;
    }
    return false;
}

void Sequence::ChildAwaiter::await_suspend(Handle parent) {
    parent.promise().wait = WaitKind::Child;
    // The parent's promise takes over the child, and StepHandle destroys it when it is done.
    parent.promise().child = child;
    child = {};
}

Sequence::ChildAwaiter Sequence::operator co_await() && {
    return ChildAwaiter{Release()};
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = kind;
    p.afterFrame = Time::frameCount();
    if (kind == Sequence::WaitKind::GameTime) p.until = Time::time() + seconds;
    if (kind == Sequence::WaitKind::RealTime) p.until = Time::unscaledTime() + seconds;
}

SequenceSet::~SequenceSet() {
    if (mListed) SequenceScheduler::Remove(this);
}

void SequenceSet::Start(MessageId name, Sequence seq) {
    if (seq.done()) return;
    mEntries.push_back({name, std::move(seq), false});
    if (!mListed) {
        SequenceScheduler::Add(this);
        mListed = true;
    }
    // Runs at once up to its first wait; index, since the body may start further sequences.
    size_t i = mEntries.size() - 1;
    // No sweep happens while this is above zero, so the index stays valid and a body that stops
    // itself is not destroyed while it runs.
    ++mRunning;
    mEntries[i].seq.handle().resume();
    --mRunning;
    if (mEntries[i].seq.done()) {
        mEntries[i].stopped = true;
        mNeedsSweep = true;
    }
    if (mRunning == 0 && mNeedsSweep) Sweep();
}

void SequenceSet::Stop(MessageId name) {
    for (Entry& e : mEntries)
        if (e.name == name && !e.stopped) {
            e.stopped = true;
            mNeedsSweep = true;
        }
    if (mRunning == 0 && mNeedsSweep) Sweep();
}

void SequenceSet::StopAll() {
    for (Entry& e : mEntries)
        e.stopped = true;
    mNeedsSweep = !mEntries.empty();
    if (mRunning == 0 && mNeedsSweep) Sweep();
}

bool SequenceSet::IsRunning(MessageId name) const {
    for (const Entry& e : mEntries)
        if (e.name == name && !e.stopped && !e.seq.done()) return true;
    return false;
}

// Entries started during the loop are reached by it too, but a wait begun in this frame holds them
// back.
void SequenceSet::StepAll() {
    ++mRunning;
    // Index, and copy the handle: resuming may start or stop sequences of this very set.
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].stopped) continue;
        if (Sequence::StepHandle(mEntries[i].seq.handle())) {
            mEntries[i].stopped = true;
            mNeedsSweep = true;
        }
    }
    --mRunning;
    if (mRunning == 0 && mNeedsSweep) Sweep();
}

void SequenceSet::Sweep() {
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                  [](const Entry& e) { return e.stopped || e.seq.done(); }),
                   mEntries.end());
    mNeedsSweep = false;
}

void SequenceScheduler::Add(SequenceSet* s) {
    Listed().push_back(s);
}

void SequenceScheduler::Remove(SequenceSet* s) {
    auto& v = Listed();
    auto it = std::find(v.begin(), v.end(), s);
    if (it != v.end()) *it = nullptr;  // compacted by StepAll, which may be iterating now
}

void SequenceScheduler::StepAll() {
    auto& v = Listed();
    for (size_t i = 0; i < v.size(); ++i) {
        SequenceSet* s = v[i];
        if (!s || s->empty()) continue;
        Component* c = s->mOwner;
        // Sequences of an inactive owner are paused, not stopped. Their deadlines do not move, so
        // a timed wait may already be over when the owner becomes active again.
        if (!c->gameObject() || c->gameObject()->isDestroying() ||
            !c->gameObject()->activeInHierarchy())
            continue;
        s->StepAll();
    }
    v.erase(std::remove_if(v.begin(), v.end(),
                           [](SequenceSet* s) {
                               if (!s) return true;
                               if (s->empty()) {
                                   // Lets the next Start list the set again.
                                   s->mListed = false;
                                   return true;
                               }
                               return false;
                           }),
            v.end());
}

size_t SequenceScheduler::activeCount() {
    size_t n = 0;
    for (SequenceSet* s : Listed())
        if (s) n += s->mEntries.size();
    return n;
}

void SequenceScheduler::Clear() {
    Listed().clear();
}

}  // namespace engine
