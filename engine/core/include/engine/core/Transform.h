#pragma once
// Position, rotation and scale of a game object relative to its parent. The course frame is
// x across (right), y up, z forward; a positive turn about y brings +z toward +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : mOwner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return mOwner; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    const glm::vec3& localPosition() const { return mLocalPosition; }
    void SetLocalPosition(const glm::vec3& p);

    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    const glm::quat& localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& q);

    // Degrees in [0, 360), applied z first, then x, then y.
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& deg) { SetRotation(EulerToQuat(deg)); }
    glm::vec3 localEulerAngles() const { return QuatToEuler(mLocalRotation); }
    void SetLocalEulerAngles(const glm::vec3& deg) { SetLocalRotation(EulerToQuat(deg)); }

    const glm::vec3& localScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::mat4 localToWorldMatrix() const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDeg) {
        SetLocalRotation(mLocalRotation * EulerToQuat(eulerDeg));
    }
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return mParent; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int i) const { return mChildren[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return mChildren; }
    // A child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    // Advances on every change to any transform's local pose or parent, so that a cache of
    // poses can tell with one compare that nothing anywhere has moved since it was filled.
    static uint64_t Epoch() { return sEpoch; }

    static glm::quat EulerToQuat(const glm::vec3& deg);
    static glm::vec3 QuatToEuler(const glm::quat& q);
    static glm::quat LookRotation(const glm::vec3& forward,
                                  const glm::vec3& up = glm::vec3(0, 1, 0));

private:
    void MarkDirty();
    void UpdateWorld() const;

    inline static uint64_t sEpoch = 0;

    GameObject* mOwner;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};

    // The world pose is cached and recomputed on the first read after a change up the chain.
    mutable bool mDirty = true;
    mutable glm::vec3 mWorldPosition{0.0f};
    mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 mWorldScale{1.0f};
};

}  // namespace engine
