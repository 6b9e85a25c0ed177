/*
 * Keeps local position, rotation and scale as the source data and derives world values from them
 * on demand. Local setters store a value and mark the subtree dirty; world getters go through
 * UpdateWorld, which refreshes the ancestors first and then caches. World setters convert into the
 * parent's space and hand over to the local setters. Marking and refreshing both stop early on one
 * rule: a clean transform has clean ancestors, so a dirty one has no clean descendants.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::MarkDirty() {
    ++sEpoch;  // before the early return: a second change to a dirty transform is a change too
    if (mDirty) return;  // descendants are dirty already: they were marked with this one
    mDirty = true;
    for (Transform* c : mChildren)
        c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!mDirty) return;
    if (mParent) {
        mParent->UpdateWorld();
        mWorldRotation = mParent->mWorldRotation * mLocalRotation;
        // Scales multiply axis by axis, without regard to the rotation between parent and child,
        // so shear is not represented.
        mWorldScale = mParent->mWorldScale * mLocalScale;
        // Scale, then rotate, then translate: an unrotated parent at x 10 with scale 2 puts a
        // child of local x 3 at 10 + 2 * 3 = 16.
        mWorldPosition = mParent->mWorldPosition +
                         mParent->mWorldRotation * (mParent->mWorldScale * mLocalPosition);
    } else {
        mWorldRotation = mLocalRotation;
        mWorldScale = mLocalScale;
        mWorldPosition = mLocalPosition;
    }
    mDirty = false;
}

glm::vec3 Transform::position() const {
    UpdateWorld();
    return mWorldPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(world) : world);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    mLocalPosition = p;
    MarkDirty();
}

glm::quat Transform::rotation() const {
    UpdateWorld();
    return mWorldRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(mParent ? glm::inverse(mParent->rotation()) * world : world);
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Products of quaternions drift off unit length, so the stored rotation is brought back to it
    // here.
    mLocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    mLocalScale = s;
    MarkDirty();
}

glm::vec3 Transform::lossyScale() const {
    UpdateWorld();
    return mWorldScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    UpdateWorld();
    return mWorldPosition + mWorldRotation * (mWorldScale * local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    UpdateWorld();
    glm::vec3 p = glm::inverse(mWorldRotation) * (world - mWorldPosition);
    // An axis flattened to scale 0 cannot be inverted; it yields 0 instead of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(p.x, mWorldScale.x), safeDiv(p.y, mWorldScale.y), safeDiv(p.z, mWorldScale.z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), mWorldPosition) * glm::mat4_cast(mWorldRotation);
    return glm::scale(m, mWorldScale);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    // The world pose must be read before the relinking below, because the getters compute it
    // through mParent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (mParent) {
        auto& sib = mParent->mChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    // The cached world values came from the old parent and are stale even when no local value
    // changes.
    MarkDirty();
    if (worldPositionStays) {
        SetRotation(wr);
        SetPosition(wp);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
        SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
}

// Follows one child name per '/' segment. The first match on each level is final: for "a/b", if
// the first child "a" has no "b", the result is null even when a second "a" has one. An empty path
// also gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->mChildren) {
            if (c->mOwner->name() == part) {
                next = c;
                break;
            }
        }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->mParent)
        t = t->mParent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    auto& s = mParent->mChildren;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

glm::quat Transform::EulerToQuat(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y; QuatToEuler relies on the
    // same order.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto M = [&](int r, int c) { return m[c][r]; };  // glm is column-major
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = std::clamp(-M(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Near x = ±90 degrees cos(x) vanishes from the terms used here, and y and z turn about the
    // same axis. The other branch gives the whole turn to y and sets z to 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(M(0, 2), M(2, 2));
        z = std::atan2(M(1, 0), M(1, 1));
    } else {
        y = std::atan2(-M(2, 0), M(0, 0));
        z = 0.0f;
    }
    auto wrap = [](float d) {
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Maps -10 to 350, and a hair under 360 to 0, so noise around zero does not read as a full
        // turn.
        if (d >= 360.0f - 1e-4f) d = 0.0f;
        return d;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f)
        x = glm::cross(glm::vec3(0, 0, 1) == z ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    // `up` is only a hint: y is rebuilt square to z and x, and local +Z ends up along `forward`.
    glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace engine
