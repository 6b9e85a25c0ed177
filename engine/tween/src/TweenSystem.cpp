// Stepping the tweens in the frame's tween phase: timing, loops, poses and messages.
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

#include "TweenPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPath.h"

namespace engine {
namespace {

const MessageArg kNoArg;

// A float sum of frame times can fall a hair short of the duration; that must not cost a frame.
constexpr double kEndSlack = 1e-6;

// Messages go to their own target when one was given, even if it is gone by now.
void Send(MessageId id, const Ref<GameObject>& target, const Ref<GameObject>& owner,
          const MessageArg& arg) {
    if (!id) return;
    GameObject* to = target.isSet() ? target.Get() : owner.Get();
    if (to) to->SendMessage(id, arg);
}

float WrapHalfTurn(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    return deg - 180.0f;
}

bool IsWorld(TweenOp op) {
    return op == TweenOp::MoveWorld || op == TweenOp::PathWorld;
}

// Fixes the end points (and the duration, for a speed) from the object as it is now.
void Begin(TweenSlot& s, GameObject* go) {
    Transform& tr = go->transform();
    const TweenRequest& r = s.request;
    glm::vec3 from(0.0f), to(0.0f);
    auto ends = [&](const glm::vec3& current) {
        if (r.mode == TweenMode::From) {
            for (int k = 0; k < 3; ++k)
                from[k] = r.axis[k] ? r.goal[k] : current[k];
            to = current;
        } else {
            from = r.from.value_or(current);
            for (int k = 0; k < 3; ++k)
                to[k] = r.axis[k] ? r.goal[k] : from[k];
        }
    };
    float distance = -1.0f;  // below 0: the distance between the end points
    switch (s.op) {
        case TweenOp::Value:
            from = glm::vec3(s.from);
            to = glm::vec3(s.to);
            break;
        case TweenOp::MoveWorld:
            ends(tr.position());
            break;
        case TweenOp::MoveLocal:
            ends(tr.localPosition());
            break;
        case TweenOp::Scale:
            if (r.mode == TweenMode::By) {
                from = tr.localScale();
                to = from * r.goal;
            } else {
                ends(tr.localScale());
            }
            break;
        case TweenOp::MoveBy: {
            const glm::vec3 worldFrom = tr.position();
            const glm::vec3 step = r.space == TweenSpace::world ? r.goal : tr.rotation() * r.goal;
            const glm::vec3 worldTo = worldFrom + step;
            from = tr.localPosition();
            Transform* parent = tr.parent();
            to = parent ? parent->InverseTransformPoint(worldTo) : worldTo;
            distance = glm::length(step);
            break;
        }
        case TweenOp::PathWorld:
        case TweenOp::PathLocal:
            s.path->curve.Clear();
            if (r.moveToPath)
                s.path->curve.Add(s.op == TweenOp::PathWorld ? tr.position() : tr.localPosition());
            for (const glm::vec3& p : s.path->given)
                s.path->curve.Add(p);
            s.path->curve.Build();
            distance = s.path->curve.length();
            break;
        case TweenOp::RotateWorld:
        case TweenOp::RotateLocal:
            ends(s.op == TweenOp::RotateWorld ? tr.eulerAngles() : tr.localEulerAngles());
            for (int k = 0; k < 3; ++k)
                to[k] = from[k] + WrapHalfTurn(to[k] - from[k]);
            break;
        case TweenOp::RotateSelf:
        case TweenOp::RotateAboutWorld:
            s.base = s.op == TweenOp::RotateSelf ? tr.localRotation() : tr.rotation();
            to = r.goal * r.degreesPerUnit;
            break;
    }
    if (s.op != TweenOp::Value) {
        s.from = glm::vec4(from, 0.0f);
        s.to = glm::vec4(to, 0.0f);
    }
    if (distance < 0.0f) distance = glm::length(s.to - s.from);
    if (r.speed) s.duration = distance / *r.speed;
}

// Written out rather than as a loop over the components, and made in place: filling a vector by
// index, or returning one in two registers, and reading it whole stalls the store forwarding,
// which cost a third of the step of a float tween.
MessageArg EasedValue(const TweenSlot& s, float t, bool back) {
    const glm::vec4& a = back ? s.to : s.from;
    const glm::vec4& b = back ? s.from : s.to;
    const float x = Ease(s.ease, a.x, b.x, t);
    if (s.width == 1) return MessageArg(x);
    const float y = Ease(s.ease, a.y, b.y, t);
    const float z = Ease(s.ease, a.z, b.z, t);
    if (s.width == 3) return MessageArg(glm::vec3(x, y, z));
    return MessageArg(glm::vec4(x, y, z, Ease(s.ease, a.w, b.w, t)));
}

glm::vec3 EasedVector(const TweenSlot& s, float t, bool back) {
    const glm::vec4& a = back ? s.to : s.from;
    const glm::vec4& b = back ? s.from : s.to;
    return glm::vec3(Ease(s.ease, a.x, b.x, t), Ease(s.ease, a.y, b.y, t),
                     Ease(s.ease, a.z, b.z, t));
}

// Turns the object's forward along a direction of travel (world, or in the parent's space).
void Face(Transform& tr, const glm::vec3& direction, bool world) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::quat q = Transform::LookRotation(direction);
    if (world)
        tr.SetRotation(q);
    else
        tr.SetLocalRotation(q);
}

// Sets the pose at progress t of the current leg.
void Apply(const TweenSlot& s, GameObject* go, float t, bool back) {
    Transform& tr = go->transform();
    const bool world = IsWorld(s.op);
    if (IsPath(s.op)) {
        const float f = back ? Ease(s.ease, 1.0f, 0.0f, t) : Ease(s.ease, 0.0f, 1.0f, t);
        const TweenPath::Sample at = s.path->curve.SampleAt(f);
        if (world)
            tr.SetPosition(at.point);
        else
            tr.SetLocalPosition(at.point);
        if (s.orient) Face(tr, back ? -at.direction : at.direction, world);
        return;
    }
    const glm::vec3 v = EasedVector(s, t, back);
    switch (s.op) {
        case TweenOp::Value:  // not a pose
        case TweenOp::PathWorld:
        case TweenOp::PathLocal:
            break;
        case TweenOp::MoveWorld:
        case TweenOp::MoveLocal:
        case TweenOp::MoveBy:
            if (world)
                tr.SetPosition(v);
            else
                tr.SetLocalPosition(v);
            if (s.orient) Face(tr, glm::vec3(back ? s.from - s.to : s.to - s.from), world);
            break;
        case TweenOp::Scale:
            tr.SetLocalScale(v);
            break;
        case TweenOp::RotateWorld:
            tr.SetEulerAngles(v);
            break;
        case TweenOp::RotateLocal:
            tr.SetLocalEulerAngles(v);
            break;
        case TweenOp::RotateSelf:
            tr.SetLocalRotation(s.base * Transform::EulerToQuat(v));
            break;
        case TweenOp::RotateAboutWorld:
            tr.SetRotation(Transform::EulerToQuat(v) * s.base);
            break;
    }
}

// One frame of one tween. Every message may create, stop or destroy anything, the pool may grow
// under it, so the slot is looked up again after each one and checked to be the same tween.
void Step(TweenPool& p, uint32_t i) {
    const uint32_t generation = p.Generation(i);
    GameObject* go = p[i].owner.Get();
    if (!go || go->isDestroying()) {
        p.Release(i);
        return;
    }
    if (!go->activeInHierarchy()) return;
    TweenSlot* s = &p[i];
    const double dt = s->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!(dt > 0.0)) return;

    double motion = dt;
    if (!s->started) {
        if (s->delayLeft > dt) {
            s->delayLeft -= dt;
            return;
        }
        motion = dt - s->delayLeft;
        s->delayLeft = 0.0;
        s->started = true;
        if (s->onStart) {
            const SharedArg params = s->onStartParams;
            Send(s->onStart, s->onStartTarget, s->owner, params ? *params : kNoArg);
            if (!p.IsSame(i, generation)) return;
            s = &p[i];
            go = s->owner.Get();
            if (!go || go->isDestroying()) {
                p.Release(i);
                return;
            }
        }
        Begin(*s, go);
    }

    s->elapsed += motion;
    const double d = s->duration;
    bool finished = false;
    bool back = false;
    float t = 1.0f;
    if (d <= 0.0) {
        finished = s->loop == LoopType::none;
    } else if (s->loop == LoopType::none) {
        finished = s->elapsed >= d - kEndSlack;
        if (!finished) t = static_cast<float>(s->elapsed / d);
    } else {
        // Kept within one cycle so that long-running loops keep their precision.
        const double cycle = s->loop == LoopType::pingPong ? 2.0 * d : d;
        if (s->elapsed >= cycle) s->elapsed = std::fmod(s->elapsed, cycle);
        double into = s->elapsed;
        if (into >= d) {
            back = true;
            into -= d;
        }
        t = static_cast<float>(into / d);
    }

    // Read now: once the message is out, s may point into storage the pool has let go.
    const bool sends = s->onUpdate != 0;
    if (s->op == TweenOp::Value) {
        const MessageArg value = EasedValue(*s, t, back);
        if (sends) Send(s->onUpdate, s->onUpdateTarget, s->owner, value);
    } else {
        Apply(*s, go, t, back);
        if (sends) {
            const SharedArg params = s->onUpdateParams;
            Send(s->onUpdate, s->onUpdateTarget, s->owner, params ? *params : kNoArg);
        }
    }
    if (sends) {
        if (!p.IsSame(i, generation)) return;
        s = &p[i];
    }
    if (!finished) return;

    // Released before the message, so that a receiver sees the tween gone and may start another.
    const MessageId onComplete = s->onComplete;
    const Ref<GameObject> target = s->onCompleteTarget, owner = s->owner;
    const SharedArg params = s->onCompleteParams;
    p.Release(i);
    Send(onComplete, target, owner, params ? *params : kNoArg);
}

}  // namespace

void TweenSystem::Update() {
    TweenPool& p = TweenPool::Get();
    if (!p.BeginPass()) return;  // a receiver driving frames itself must not step tweens twice
    // Tweens made during this pass land past `n` or in a freed slot marked with the pass; both
    // wait for the next frame, wherever they landed.
    // IsLive also answers for slots a receiver's Clear took away.
    const uint32_t n = p.size();
    for (uint32_t i = 0; i < n; ++i) {
        if (!p.IsLive(i) || p.MadeThisPass(i)) continue;
        Step(p, i);
    }
    p.EndPass();
}

void TweenSystem::Clear() {
    TweenPool::Get().Clear();
}

size_t TweenSystem::activeCount() {
    return TweenPool::Get().liveCount();
}

}  // namespace engine
