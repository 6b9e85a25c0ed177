// Once running, a frame allocates nothing: updates, sequences, tweens and messages included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// The sanitizers bring their own allocator, which must not be replaced; the count is taken in
// the ordinary builds.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

struct Busy : engine::Component {
    float x = 0.0f, received = 0.0f;
    void Update() override { x += engine::Time::deltaTime(); }
    void OnValue(float v) { received = v; }
    engine::Sequence Tick() {
        for (;;) {
            co_await engine::NextFrame();
            co_await engine::WaitSeconds(0.05f);
        }
    }
    static void Reflect(engine::TypeBuilder<Busy>& b) { b.Message("OnValue", &Busy::OnValue); }
};

class FrameAllocationTest : public edo::test::EngineTest {};

TEST_F(FrameAllocationTest, AWarmFrameMakesNoHeapAllocation) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are counted in builds without the sanitizers";
#endif
    engine::Registry::Register<Busy>("AllocBusy");
    for (int i = 0; i < 1000; ++i) {
        auto* go = world().CreateGameObject("busy");
        auto* b = go->AddComponent<Busy>();
        if (i % 20 == 0) {
            b->StartSequence("Tick", b->Tick());
            engine::TweenArgs args;
            args.Set("from", 0.0f)
                .Set("to", 1.0f)
                .Set("time", 0.5f)
                .Set("looptype", "pingPong")
                .Set("onupdate", "OnValue");
            engine::Tween::ValueTo(go, args);
        }
    }
    Frames(30);
    gAllocations = 0;
    gCounting = true;
    Frames(200);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
