#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct EaseName {
    const char* name;
    EaseType type;
};
// In enumerator order, so that EaseTypeName can index it.
constexpr EaseName kEaseNames[] = {
    {"easeInQuad", EaseType::easeInQuad},
    {"easeOutQuad", EaseType::easeOutQuad},
    {"easeInOutQuad", EaseType::easeInOutQuad},
    {"easeInCubic", EaseType::easeInCubic},
    {"easeOutCubic", EaseType::easeOutCubic},
    {"easeInOutCubic", EaseType::easeInOutCubic},
    {"easeInQuart", EaseType::easeInQuart},
    {"easeOutQuart", EaseType::easeOutQuart},
    {"easeInOutQuart", EaseType::easeInOutQuart},
    {"easeInQuint", EaseType::easeInQuint},
    {"easeOutQuint", EaseType::easeOutQuint},
    {"easeInOutQuint", EaseType::easeInOutQuint},
    {"easeInSine", EaseType::easeInSine},
    {"easeOutSine", EaseType::easeOutSine},
    {"easeInOutSine", EaseType::easeInOutSine},
    {"easeInExpo", EaseType::easeInExpo},
    {"easeOutExpo", EaseType::easeOutExpo},
    {"easeInOutExpo", EaseType::easeInOutExpo},
    {"easeInCirc", EaseType::easeInCirc},
    {"easeOutCirc", EaseType::easeOutCirc},
    {"easeInOutCirc", EaseType::easeInOutCirc},
    {"linear", EaseType::linear},
    {"spring", EaseType::spring},
    {"easeInBounce", EaseType::easeInBounce},
    {"easeOutBounce", EaseType::easeOutBounce},
    {"easeInOutBounce", EaseType::easeInOutBounce},
    {"easeInBack", EaseType::easeInBack},
    {"easeOutBack", EaseType::easeOutBack},
    {"easeInOutBack", EaseType::easeInOutBack},
    {"easeInElastic", EaseType::easeInElastic},
    {"easeOutElastic", EaseType::easeOutElastic},
    {"easeInOutElastic", EaseType::easeInOutElastic},
    {"punch", EaseType::punch},
};
static_assert(std::size(kEaseNames) == kEaseTypeCount);

constexpr const char* kLoopNames[] = {"none", "loop", "pingPong"};

// Every family is defined by its ease-in curve on [0,1]; the out curve is the in curve turned
// half a turn about (0.5, 0.5), and the in-out curve runs both at double speed, so the three
// always agree with each other.
using Curve = float (*)(float);

float Out(Curve in, float t) {
    return 1.0f - in(1.0f - t);
}
float InOut(Curve in, float t) {
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float Quad(float t) {
    return t * t;
}
float Cubic(float t) {
    return t * t * t;
}
float Quart(float t) {
    return t * t * t * t;
}
float Quint(float t) {
    return t * t * t * t * t;
}
float Sine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
// Doubles every tenth of the way; ends at 1 but starts at 2^-10 rather than 0, as the usual
// tables have it (Ease pins the end points).
float Expo(float t) {
    return std::exp2(10.0f * (t - 1.0f));
}
float Circ(float t) {
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}

// Pulls back by about a tenth before going (overshoot constant 1.70158); the in-out curve pulls
// back by the same tenth at its double speed, which needs the larger constant.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
float BackWith(float s, float t) {
    return t * t * ((s + 1.0f) * t - s);
}
float Back(float t) {
    return BackWith(kBack, t);
}
float BackInOutHalf(float t) {
    return BackWith(kBackInOut, t);
}

// A ball dropped on the end: four parabolic arcs of falling height, each arc 1/2.75 wide at the
// first bounce, peaks at 1, 3/4, 15/16 and 63/64 before it rests.
float BounceOut(float t) {
    constexpr float k = 7.5625f;  // 2.75², so the first arc reaches 1 at t = 1/2.75
    constexpr float w = 2.75f;
    if (t < 1.0f / w) return k * t * t;
    if (t < 2.0f / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}
float BounceIn(float t) {
    return 1.0f - BounceOut(1.0f - t);
}

// A swing growing by 2^10 over the way, with its period as a fraction of the tween; the phase
// puts a crest exactly on the end.
float ElasticWith(float period, float t) {
    float u = t - 1.0f;
    return std::exp2(10.0f * u) * std::cos(2.0f * kPi * u / period);
}
float Elastic(float t) {
    return ElasticWith(0.3f, t);
}
float ElasticInOutHalf(float t) {
    return ElasticWith(0.45f, t);
}

// A damped spring released toward the end: it overshoots by about a sixth, swings back and
// settles; the (1 - t) factor makes it land exactly on the end.
float Spring(float t) {
    return 1.0f - (1.0f - t) * std::exp(-5.0f * t) * std::cos(3.0f * kPi * t);
}

// A knock that swings out to about the end, back past the start and out again, dying away
// to rest on the start; the factor scales the first swing to reach the end.
float Punch(float t) {
    float d = 1.0f - t;
    return 1.4f * d * d * std::sin(3.0f * kPi * t);
}

float Unit(EaseType type, float t) {
    switch (type) {
        case EaseType::easeInQuad:
            return Quad(t);
        case EaseType::easeOutQuad:
            return Out(Quad, t);
        case EaseType::easeInOutQuad:
            return InOut(Quad, t);
        case EaseType::easeInCubic:
            return Cubic(t);
        case EaseType::easeOutCubic:
            return Out(Cubic, t);
        case EaseType::easeInOutCubic:
            return InOut(Cubic, t);
        case EaseType::easeInQuart:
            return Quart(t);
        case EaseType::easeOutQuart:
            return Out(Quart, t);
        case EaseType::easeInOutQuart:
            return InOut(Quart, t);
        case EaseType::easeInQuint:
            return Quint(t);
        case EaseType::easeOutQuint:
            return Out(Quint, t);
        case EaseType::easeInOutQuint:
            return InOut(Quint, t);
        case EaseType::easeInSine:
            return Sine(t);
        case EaseType::easeOutSine:
            return Out(Sine, t);
        case EaseType::easeInOutSine:
            return InOut(Sine, t);
        case EaseType::easeInExpo:
            return Expo(t);
        case EaseType::easeOutExpo:
            return Out(Expo, t);
        case EaseType::easeInOutExpo:
            return InOut(Expo, t);
        case EaseType::easeInCirc:
            return Circ(t);
        case EaseType::easeOutCirc:
            return Out(Circ, t);
        case EaseType::easeInOutCirc:
            return InOut(Circ, t);
        case EaseType::linear:
            return t;
        case EaseType::spring:
            return Spring(t);
        case EaseType::easeInBounce:
            return BounceIn(t);
        case EaseType::easeOutBounce:
            return BounceOut(t);
        case EaseType::easeInOutBounce:
            return InOut(BounceIn, t);
        case EaseType::easeInBack:
            return Back(t);
        case EaseType::easeOutBack:
            return Out(Back, t);
        case EaseType::easeInOutBack:
            return InOut(BackInOutHalf, t);
        case EaseType::easeInElastic:
            return Elastic(t);
        case EaseType::easeOutElastic:
            return Out(Elastic, t);
        case EaseType::easeInOutElastic:
            return InOut(ElasticInOutHalf, t);
        case EaseType::punch:
            return Punch(t);
    }
    return t;
}

}  // namespace

bool ParseEaseType(std::string_view name, EaseType& out) {
    for (const EaseName& e : kEaseNames)
        if (name == e.name) {
            out = e.type;
            return true;
        }
    return false;
}

bool ParseLoopType(std::string_view name, LoopType& out) {
    for (int i = 0; i < 3; ++i)
        if (name == kLoopNames[i]) {
            out = static_cast<LoopType>(i);
            return true;
        }
    return false;
}

const char* EaseTypeName(EaseType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < kEaseTypeCount ? kEaseNames[i].name : "?";
}

const char* LoopTypeName(LoopType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < 3 ? kLoopNames[i] : "?";
}

float Ease(EaseType type, float start, float end, float t) {
    // Pinned rather than computed: start + (end - start) need not round back to end, and a
    // finished tween must land exactly on its value.
    if (!(t > 0.0f)) return start;
    if (t >= 1.0f) return type == EaseType::punch ? start : end;
    return start + (end - start) * Unit(type, t);
}

}  // namespace engine
