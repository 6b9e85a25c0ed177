// Sampling a clip's tracks: linear and stepped keys, rotations between Euler keys, and the clip
// time of a loop against a clip that plays once.
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"

namespace {

using engine::AnimationKey;
using engine::AnimationTrack;
using engine::KeyInterpolation;
using engine::Transform;

// Builds a position track from keys that the callers list in time order.
AnimationTrack<glm::vec3> Vec3Track(KeyInterpolation mode,
                                    std::vector<AnimationKey<glm::vec3>> keys) {
    AnimationTrack<glm::vec3> t;
    t.interpolation = mode;
    t.keys = std::move(keys);
    return t;
}

// Degrees between two rotations, whatever the sign of their quaternions.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The min stops rounding from lifting the dot product above 1, where acos gives NaN. The
    // result is doubled because a quaternion holds half the turn: a dot of 0.7071 gives 45, so 90
    // degrees.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// Outside the key range the nearest end key's value is expected, not a continued slope.
TEST(AnimationTrack, SamplesPositionKeysAtTheKeysAndBetween) {
    // The second span is half done at 1.5, so y falls from 4 to 2 and z rises from -6 to -3 while
    // x stays 2.
    const auto linear = Vec3Track(KeyInterpolation::Linear,
                                  {{0.0f, {0, 0, 0}}, {1.0f, {2, 4, -6}}, {2.0f, {2, 0, 0}}});
    // The same keys as the linear track, so differing results come from the mode alone.
    const auto step = Vec3Track(KeyInterpolation::Step,
                                {{0.0f, {0, 0, 0}}, {1.0f, {2, 4, -6}}, {2.0f, {2, 0, 0}}});
    // Two keys at one time: the value jumps there.
    const auto jump = Vec3Track(KeyInterpolation::Linear,
                                {{0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {0.5f, {5, 0, 0}}});
    struct Case {
        const char* what;
        const AnimationTrack<glm::vec3>& track;
        float t;
        glm::vec3 expected;
    };
    // For the jump track, 0.25 is halfway to the key at 0.5, giving x = 0.5; at 0.5 itself the
    // later of the two keys wins, giving 5.
    const Case cases[] = {
        {"linear before the first key", linear, -1.0f, {0, 0, 0}},
        {"linear at the first key", linear, 0.0f, {0, 0, 0}},
        {"linear a quarter in", linear, 0.25f, {0.5f, 1, -1.5f}},
        {"linear at a middle key", linear, 1.0f, {2, 4, -6}},
        {"linear into the second span", linear, 1.5f, {2, 2, -3}},
        {"linear at the last key", linear, 2.0f, {2, 0, 0}},
        {"linear after the last key", linear, 7.0f, {2, 0, 0}},
        {"step just before a key", step, 0.999f, {0, 0, 0}},
        {"step at a key", step, 1.0f, {2, 4, -6}},
        {"step between keys", step, 1.7f, {2, 4, -6}},
        {"step at the last key", step, 2.0f, {2, 0, 0}},
        {"jump just before", jump, 0.25f, {0.5f, 0, 0}},
        {"jump at its time", jump, 0.5f, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = c.track.Sample(c.t);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << c.what;
    }
}

// Results are compared by the angle left between them and the expected rotation, so either sign of
// a quaternion passes.
TEST(AnimationTrack, RotationsTurnAtAnEvenRateAlongTheShortArc) {
    auto track = [](KeyInterpolation mode, glm::vec3 from, glm::vec3 to) {
        AnimationTrack<glm::quat> t;
        t.interpolation = mode;
        t.keys = {{0.0f, Transform::EulerToQuat(from)}, {1.0f, Transform::EulerToQuat(to)}};
        // Called once the keys are in place and before any sampling.
        t.Prepare();
        return t;
    };
    const auto yaw90 = track(KeyInterpolation::Linear, {0, 0, 0}, {0, 90, 0});
    const auto yaw270 = track(KeyInterpolation::Linear, {0, 0, 0}, {0, 270, 0});
    const auto stepped = track(KeyInterpolation::Step, {0, 0, 0}, {0, 90, 0});
    // The keys differ by a 60 degree turn about one axis, so halfway the tilt is unchanged and 30
    // degrees are done.
    const auto tilted = track(KeyInterpolation::Linear, {30, 0, 0}, {30, 0, 60});
    // Equal keys leave no arc, the case where the plain slerp formula divides zero by zero.
    const auto still = track(KeyInterpolation::Linear, {10, 20, 30}, {10, 20, 30});
    // The 270 key has a negative dot product with the first, so the short way needs its sign
    // flipped; the 180 key then has to flip too. At 1.5 the yaw is halfway from 270 to 180, at
    // 225.
    AnimationTrack<glm::quat> around;  // each span the short way from where the last one ended
    around.keys = {{0.0f, Transform::EulerToQuat({0, 0, 0})},
                   {1.0f, Transform::EulerToQuat({0, 270, 0})},
                   {2.0f, Transform::EulerToQuat({0, 180, 0})}};
    around.Prepare();
    struct Case {
        const char* what;
        const AnimationTrack<glm::quat>& track;
        float t;
        glm::vec3 expectedEuler;
    };
    const Case cases[] = {
        {"at the first key", yaw90, 0.0f, {0, 0, 0}},
        // A normalised lerp would give 21.6 degrees here; the turn is even in time.
        {"a quarter of the way", yaw90, 0.25f, {0, 22.5f, 0}},
        {"halfway", yaw90, 0.5f, {0, 45, 0}},
        {"at the last key", yaw90, 1.0f, {0, 90, 0}},
        {"270 degrees is a quarter turn the other way", yaw270, 0.5f, {0, -45, 0}},
        {"stepped holds the first key", stepped, 0.9f, {0, 0, 0}},
        {"stepped at the last key", stepped, 1.0f, {0, 90, 0}},
        {"about a tilted axis", tilted, 0.5f, {30, 0, 30}},
        {"between equal keys", still, 0.5f, {10, 20, 30}},
        {"a second span after a short-arc flip", around, 1.5f, {0, 225, 0}},
        {"at the middle key after a flip", around, 1.0f, {0, 270, 0}},
    };
    // A normalised lerp would miss the quarter-way row by 0.9 degrees, far over this limit. The
    // limit has little room below it: one float step under a dot of 1 already reads as about 0.04
    // degrees.
    for (const Case& c : cases)
        EXPECT_LT(AngleBetween(c.track.Sample(c.t), Transform::EulerToQuat(c.expectedEuler)), 0.05f)
            << c.what;
}

// The same times are tried in both modes, which must agree inside the clip and differ from its end
// onwards.
TEST(AnimationClip, ALoopWrapsItsTimeAndAClipPlayedOnceHoldsItsEnd) {
    engine::AnimationClip clip;
    clip.length = 0.5f;
    struct Case {
        double time;
        bool loop;
        double expected;
    };
    // With length 0.5, a looping 1.35 drops two whole rounds and leaves 0.35, while exactly 0.5 is
    // already the start of the next round. Negative times give 0 in both modes; a loop does not
    // wrap -0.1 round to 0.4.
    const Case cases[] = {
        {0.0, true, 0.0},  {0.2, true, 0.2},   {0.5, true, 0.0},  {1.35, true, 0.35},
        {0.0, false, 0.0}, {0.2, false, 0.2},  {0.5, false, 0.5}, {1.35, false, 0.5},
        {-0.1, true, 0.0}, {-0.1, false, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(clip.ClipTime(c.time, c.loop), c.expected, 1e-9)
            << "time " << c.time << (c.loop ? " looping" : " once");
}

}  // namespace
