#pragma once
// The tween system: factories, kill by target, capacity. Tweens advance once per frame in the frame's tweens
// phase, by game time (Time::DeltaTime) or, with SetUpdate(true), real time (Time::UnscaledDeltaTime).
// Start values are read when a tween starts (its first frame after the delay), so tweens appended one after
// another each start where the previous one ended.
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tweens/Tween.h"

#include <functional>
#include <type_traits>

namespace Engine {

class Object;
class Transform;

enum class RotateMode : std::uint8_t {
    Shortest, // the shortest turn from the current rotation to the target one
    FullWay,  // Euler angles interpolated as given: (0, 360, 0) from (0, 0, 0) is a full turn
};

// The value a tween carries, whatever its type (float, Vector2, Vector3 or Color).
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

namespace Tweens {

// Transforms (the tween's target is the transform; it stops quietly when the transform is destroyed).
// A null transform makes no tween and returns an inert handle.
Tween Move(Transform* t, Vector3 endPosition, float duration);
Tween MoveX(Transform* t, float endX, float duration);
Tween MoveY(Transform* t, float endY, float duration);
Tween MoveZ(Transform* t, float endZ, float duration);
Tween LocalMove(Transform* t, Vector3 endLocalPosition, float duration);
Tween LocalMoveX(Transform* t, float endX, float duration);
Tween LocalMoveY(Transform* t, float endY, float duration);
Tween LocalMoveZ(Transform* t, float endZ, float duration);
Tween Rotate(Transform* t, Vector3 endEulerAngles, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform* t, Vector3 endLocalEulerAngles, float duration,
                  RotateMode mode = RotateMode::Shortest);
Tween Scale(Transform* t, Vector3 endScale, float duration);
Tween Scale(Transform* t, float endScale, float duration);
Tween ScaleX(Transform* t, float endX, float duration);
Tween ScaleY(Transform* t, float endY, float duration);
Tween ScaleZ(Transform* t, float endZ, float duration);

// Punch: from the start value towards start + punch and back, swinging `vibrato` times a second with a
// shrinking swing, ending exactly on the start value. `elasticity` (0 to 1) is how far each swing back goes
// past the start, as a share of the forward swing. Position and rotation (Euler degrees) are local.
Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shake: random offsets around the start value, scaled per axis by `strength`, `vibrato` a second; each
// offset turns away from the opposite of the previous one by up to `randomness` degrees; with `fadeOut` the
// offsets shrink to nothing. Ends exactly on the start value. The offsets are drawn from Engine::Random when
// the tween is made, so a fixed seed repeats them.
Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
inline Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true) {
    return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
inline Tween ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true) {
    return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
inline Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

namespace detail {
inline TweenValue Pack(float f) {
    return {{f, 0, 0, 0}};
}
inline TweenValue Pack(Vector2 v) {
    return {{v.x, v.y, 0, 0}};
}
inline TweenValue Pack(Vector3 v) {
    return {{v.x, v.y, v.z, 0}};
}
inline TweenValue Pack(Color c) {
    return {{c.r, c.g, c.b, c.a}};
}
template <class V> V Unpack(const TweenValue& t) {
    if constexpr (std::is_same_v<V, float>)
        return t.v[0];
    else if constexpr (std::is_same_v<V, Vector2>)
        return {t.v[0], t.v[1]};
    else if constexpr (std::is_same_v<V, Vector3>)
        return {t.v[0], t.v[1], t.v[2]};
    else
        return Color{t.v[0], t.v[1], t.v[2], t.v[3]};
}
template <class V> constexpr int Dimensions() {
    if constexpr (std::is_same_v<V, float>)
        return 1;
    else if constexpr (std::is_same_v<V, Vector2>)
        return 2;
    else if constexpr (std::is_same_v<V, Vector3>)
        return 3;
    else
        return 4;
}
Tween CreateCustom(int dimensions, TweenValue endValue, float duration, std::function<TweenValue()> getter,
                   std::function<void(const TweenValue&)> setter);
template <class V, class Get, class Set> Tween To(Get getter, Set setter, V endValue, float duration) {
    return CreateCustom(
        Dimensions<V>(), Pack(endValue), duration,
        [g = std::move(getter)] { return Pack(static_cast<V>(g())); },
        [s = std::move(setter)](const TweenValue& v) { s(Unpack<V>(v)); });
}
} // namespace detail

// Any value through a getter and a setter: getter() -> value, setter(value).
template <class Get, class Set> Tween To(Get getter, Set setter, float endValue, float duration) {
    return detail::To<float>(std::move(getter), std::move(setter), endValue, duration);
}
template <class Get, class Set> Tween To(Get getter, Set setter, Vector2 endValue, float duration) {
    return detail::To<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
template <class Get, class Set> Tween To(Get getter, Set setter, Vector3 endValue, float duration) {
    return detail::To<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
template <class Get, class Set> Tween To(Get getter, Set setter, Color endValue, float duration) {
    return detail::To<Color>(std::move(getter), std::move(setter), endValue, duration);
}

// A value of an engine object: getter(T&) -> value, setter(T&, value). The object becomes the tween's
// target, and the getter and setter are only ever called while it is alive:
//   Tweens::To(group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; },
//              0.0f, 0.25f);
// A null object makes no tween and returns an inert handle.
template <class T, class Get, class Set, class V>
requires(std::is_same_v<V, float> || std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
         std::is_same_v<V, Color>) Tween To(T* target, Get getter, Set setter, V endValue, float duration) {
    if (!target) return {};
    Ref<T> ref(target);
    return detail::To<V>([ref, g = std::move(getter)] { return g(*ref.Get()); },
                         [ref, s = std::move(setter)](V v) { s(*ref.Get(), v); }, endValue, duration)
        .SetTarget(target);
}
template <class T, class Get, class Set>
Tween To(T* target, Get getter, Set setter, int endValue, float duration) {
    return To(target, std::move(getter), std::move(setter), static_cast<float>(endValue), duration);
}

// An empty sequence.
Sequence CreateSequence();

// Awaitable completion (or kill) of a tween: co_await Tweens::Await(tween);
inline auto Await(Tween tween, CancellationToken token = {}) {
    return tween.AwaitCompletion(token);
}

// Kills every running tween whose target is `target` (tweens inside sequences are left to their sequence).
// With `complete` each is completed first (OnComplete), unless it loops for ever. OnKill is called on all.
// Returns how many were killed.
int Kill(const Object* target, bool complete = false);
int KillById(int id, bool complete = false);
int KillAll(bool complete = false);

// How many tweens and sequences may be alive at once. The pool is made that large at once; going beyond
// it grows the capacity by half, with a warning in the engine log. Defaults: 200 tweens, 50 sequences.
void SetCapacity(int tweeners, int sequences);

struct Stats {
    int tweeners = 0, sequences = 0;               // alive now
    int tweenerCapacity = 0, sequenceCapacity = 0; // current capacity
};
Stats GetStats();

} // namespace Tweens
} // namespace Engine
