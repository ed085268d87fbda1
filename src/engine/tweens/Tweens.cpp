/*
 * Turns each public factory call into a pooled record and hands back a handle naming it by index
 * and generation. Transform factories go through one helper that creates the record and stores
 * target, end value and axis mask; punches and shakes then add a list of offsets to it, and
 * rotations add their mode. Nothing is read from or written to the transform here: the record only
 * holds the request, and the manager does the stepping. The kill functions hand the manager a
 * predicate to run over its active records.
 */
#include "engine/tweens/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Engine::Tweens {

using TweenInternal::Core;
using TweenInternal::Kind;
using TweenInternal::Manager;
using TweenInternal::Motion;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Call it only with an index just returned by Create: the generation is read now, so the handle
// stops matching once the record is released.
Tween Handle(std::uint32_t index) {
    return TweenAccess::Make(index, Manager::Get().At(index).generation);
}

// A transform tween writing the components in `axisMask`.
Tween TransformTween(Transform* t, Kind kind, Vector3 end, float duration, std::uint8_t axisMask = 7) {
    if (!t) {
        Log::Warning("Tweens: no tween made for a null transform.");
        return {};
    }
    Manager& m = Manager::Get();
    std::uint32_t index = m.Create(kind, duration);
    Core& c = m.At(index);
    c.transform = Ref<Transform>(t);
    c.target = Ref<Object>(t);
    // Only the requested value is stored. The start is read when the tween starts, so a factory
    // may set further fields on the record after this returns.
    c.given = {{end.x, end.y, end.z, 0}};
    c.axisMask = axisMask;
    return Handle(index);
}

// Swings per second times seconds, rounded: 10 over 0.5 s gives 5 keys, while 10 over 0.1 s gives
// 1, raised to 2. The minimum leaves one real offset before the closing zero and keeps the
// callers' division by n - 1 away from zero.
int KeyCount(float duration, int vibrato) {
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

// A uniform height and a uniform angle around the axis spread directions evenly over the unit
// sphere. The max keeps a rounding error from giving sqrt a negative number.
Vector3 RandomDirection() {
    float z = Random::Range(-1.0f, 1.0f);
    float angle = Random::Range(0.0f, kTwoPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Even keys go forward, odd ones back by the elasticity share, all under a linear decay. Five keys
// at elasticity 0.5 scale the punch by 1, -0.375, 0.5, -0.125 and finally 0.
Tween Punch(Transform* t, Kind kind, Vector3 punch, float duration, int vibrato, float elasticity) {
    Tween tween = TransformTween(t, kind, Vector3{}, duration);
    Core* c = TweenAccess::Find(tween);
    // A null transform made no record, so the inert handle goes straight back.
    if (!c) return tween;
    c->motion = Motion::Punch;
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    int n = KeyCount(duration, vibrato);
    for (int i = 0; i < n - 1; ++i) {
        float decay = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        float side = i % 2 == 0 ? 1.0f : -elasticity;
        c->keyframes.push_back(punch * (decay * side));
    }
    // The closing zero offset brings the value back exactly to its start.
    c->keyframes.push_back(Vector3{});
    return tween;
}

Tween Shake(Transform* t, Kind kind, float duration, Vector3 strength, int vibrato, float randomness,
            bool fadeOut) {
    Tween tween = TransformTween(t, kind, Vector3{}, duration);
    Core* c = TweenAccess::Find(tween);
    if (!c) return tween;
    c->motion = Motion::Shake;
    int n = KeyCount(duration, vibrato);
    Vector3 direction = RandomDirection();
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) {
            // Roughly back the other way, turned by up to `randomness` degrees about a random axis.
            float turn = Random::Range(-randomness, randomness);
            // The turn is drawn in its own statement because argument evaluation order is
            // unspecified, and a fixed seed must repeat the same draws. As the axis need not be
            // perpendicular to the direction, the actual deviation can be smaller than the turn; a
            // randomness of 0 swings along one line.
            direction = Quaternion::AngleAxis(turn, RandomDirection()) * -direction;
        }
        // With five keys the fading sizes are 1, 0.75, 0.5 and 0.25; without fading they stay at 1
        // until the closing zero.
        float size = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
        // Strength is applied per axis after the turn, so an axis with strength 0 never gets an
        // offset, and the stored direction stays unscaled for the next key.
        c->keyframes.push_back(Vector3::Scale(direction * size, strength));
    }
    c->keyframes.push_back(Vector3{});
    return tween;
}

} // namespace

Tween Move(Transform* t, Vector3 end, float d) {
    return TransformTween(t, Kind::Position, end, d);
}
Tween MoveX(Transform* t, float x, float d) {
    // Mask bits 1, 2 and 4 select x, y and z. The zeros are fillers for components the mask leaves
    // out, here and in the other single-axis factories.
    return TransformTween(t, Kind::Position, {x, 0, 0}, d, 1);
}
Tween MoveY(Transform* t, float y, float d) {
    return TransformTween(t, Kind::Position, {0, y, 0}, d, 2);
}
Tween MoveZ(Transform* t, float z, float d) {
    return TransformTween(t, Kind::Position, {0, 0, z}, d, 4);
}
Tween LocalMove(Transform* t, Vector3 end, float d) {
    return TransformTween(t, Kind::LocalPosition, end, d);
}
Tween LocalMoveX(Transform* t, float x, float d) {
    return TransformTween(t, Kind::LocalPosition, {x, 0, 0}, d, 1);
}
Tween LocalMoveY(Transform* t, float y, float d) {
    return TransformTween(t, Kind::LocalPosition, {0, y, 0}, d, 2);
}
Tween LocalMoveZ(Transform* t, float z, float d) {
    return TransformTween(t, Kind::LocalPosition, {0, 0, z}, d, 4);
}

Tween Rotate(Transform* t, Vector3 end, float d, RotateMode mode) {
    Tween tween = TransformTween(t, Kind::Rotation, end, d);
    // The mode can be set after creation since the rotation has not started yet; the test skips
    // the inert handle of a null transform.
    if (Core* c = TweenAccess::Find(tween)) c->rotateMode = mode;
    return tween;
}
Tween LocalRotate(Transform* t, Vector3 end, float d, RotateMode mode) {
    Tween tween = TransformTween(t, Kind::LocalRotation, end, d);
    if (Core* c = TweenAccess::Find(tween)) c->rotateMode = mode;
    return tween;
}

Tween Scale(Transform* t, Vector3 end, float d) {
    return TransformTween(t, Kind::LocalScale, end, d);
}
Tween Scale(Transform* t, float end, float d) {
    return TransformTween(t, Kind::LocalScale, {end, end, end}, d);
}
Tween ScaleX(Transform* t, float x, float d) {
    return TransformTween(t, Kind::LocalScale, {x, 0, 0}, d, 1);
}
Tween ScaleY(Transform* t, float y, float d) {
    return TransformTween(t, Kind::LocalScale, {0, y, 0}, d, 2);
}
Tween ScaleZ(Transform* t, float z, float d) {
    return TransformTween(t, Kind::LocalScale, {0, 0, z}, d, 4);
}

Tween PunchPosition(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, Kind::LocalPosition, punch, d, vibrato, elasticity);
}
Tween PunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, Kind::LocalScale, punch, d, vibrato, elasticity);
}
Tween PunchRotation(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, Kind::LocalRotation, punch, d, vibrato, elasticity);
}

Tween ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Kind::LocalPosition, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Kind::LocalRotation, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Kind::LocalScale, d, strength, vibrato, randomness, fadeOut);
}

namespace detail {
Tween CreateCustom(int dimensions, TweenValue endValue, float duration, std::function<TweenValue()> getter,
                   std::function<void(const TweenValue&)> setter) {
    Manager& m = Manager::Get();
    std::uint32_t index = m.Create(Kind::Custom, duration);
    Core& c = m.At(index);
    // A TweenValue holds four floats, so the count is clamped to that. The mask then covers
    // exactly those components: 3 gives binary 111, which is 7.
    c.dims = static_cast<std::uint8_t>(std::clamp(dimensions, 1, 4));
    c.axisMask = static_cast<std::uint8_t>((1 << c.dims) - 1);
    c.given = endValue;
    c.get = std::move(getter);
    c.set = std::move(setter);
    // No target is set here, so killing by target cannot match this tween unless SetTarget is
    // called on the handle, as the object overload of To does.
    return Handle(index);
}
} // namespace detail

Sequence CreateSequence() {
    Manager& m = Manager::Get();
    std::uint32_t index = m.Create(Kind::Sequence, 0);
    return TweenAccess::MakeSequence(index, m.At(index).generation);
}

int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // The predicate captures the identity instead of the object, so it never touches the target,
    // even if a callback destroys it during the pass.
    const void* identity = target->Token().get();
    return Manager::Get().KillMatching([identity](const Core& c) { return c.target.Identity() == identity; },
                                       complete);
}

int KillById(int id, bool complete) {
    // Records without an id still hold id 0, so without the hasId test KillById(0) would kill them
    // too.
    return Manager::Get().KillMatching([id](const Core& c) { return c.hasId && c.id == id; }, complete);
}

int KillAll(bool complete) {
    // Matches every record offered, but KillMatching passes over those with a parent, so tweens
    // inside sequences are not counted.
    return Manager::Get().KillMatching([](const Core&) { return true; }, complete);
}

void SetCapacity(int tweeners, int sequences) {
    Manager::Get().SetCapacity(tweeners, sequences);
}

Stats GetStats() {
    return Manager::Get().Stats();
}

} // namespace Engine::Tweens
