#pragma once
// Tween: a small copyable handle to a pooled tween. Options are chained on it right after creation, before
// the tween's first frame:
//   Tweens::Scale(t, 1.0f, 0.4f).SetEase(Ease::OutBounce).OnComplete([] { ... });
// A handle to a tween that finished (and was killed, the default) or was killed is inert: every call on it
// does nothing and every query answers as for a dead tween. Handles are never reused by later tweens.
#include "engine/async/Async.h"
#include "engine/tweens/Ease.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Object;

enum class LoopType : std::uint8_t {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every second loop plays backwards
    Incremental, // each loop continues from where the last one ended
};

class Tween {
public:
    Tween() = default;

    // Options. Timing options (ease, delay, loops, relative, from) are read when the tween starts.
    Tween SetEase(Ease ease, float overshootOrAmplitude = Easing::kDefaultOvershoot,
                  float period = Easing::kDefaultPeriod) const;
    Tween SetDelay(float seconds) const;
    // count -1 loops for ever; 0 and 1 play once.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // true: real time (goes on at time scale 0); false (default): game time.
    Tween SetUpdate(bool ignoreTimeScale) const;
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    // Plays from the given value to the current one, jumping to the given value now. With `relative` the
    // given value is an offset from the current one.
    Tween From(bool relative = false) const;
    // false: the tween stays alive (and restartable) after it completes; default true.
    Tween SetAutoKill(bool autoKill) const;
    // The object Tweens::Kill(target) finds it by. A tween whose target is destroyed stops quietly.
    // Transform tweens have their transform as target.
    Tween SetTarget(const Object* target) const;
    Tween SetId(int id) const;

    // Callbacks (replacing an earlier one of the same kind). None is called once the target is destroyed.
    Tween OnStart(std::function<void()> fn) const;    // first frame after the delay
    Tween OnUpdate(std::function<void()> fn) const;   // every frame it moves
    Tween OnComplete(std::function<void()> fn) const; // reached its end (all loops)
    Tween OnKill(std::function<void()> fn) const;     // removed, completed or not

    // Control. Tweens inside a sequence are driven by it and ignore these.
    void Pause() const;
    void Play() const;
    // Back to the start (the delay plays again) and playing.
    void Restart() const;
    // Jumps to the end, calls OnComplete and (with auto-kill) kills the tween. No effect on infinite loops.
    void Complete() const;
    // Removes the tween; with `complete` it is completed first (not when it loops for ever). OnKill is
    // called.
    void Kill(bool complete = false) const;

    // Queries.
    bool IsActive() const;  // alive (not killed)
    bool IsPlaying() const; // alive, not paused, not complete
    bool IsComplete() const;
    float Elapsed() const;                           // seconds played, all loops, delay excluded
    float Duration(bool includeLoops = false) const; // -1 for infinite loops with includeLoops
    int CompletedLoops() const;

    // A wait for a task: resumes once the tween completes or is killed (at once for an inert handle).
    //   co_await tween.AwaitCompletion();
    auto AwaitCompletion(CancellationToken token = {}) const {
        Tween self = *this;
        return Async::WaitUntil([self] { return !self.IsActive() || self.IsComplete(); }, token);
    }

    bool operator==(const Tween&) const = default;

protected:
    friend struct TweenAccess;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = UINT32_MAX;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay, ease of the whole timeline,
// callbacks, kill). Build it before its first frame; a tween added to it is driven by it from then on
// (its own delay shifts it on the timeline; an infinite loop plays once there).
class Sequence : public Tween {
public:
    Sequence() = default;
    // At the end of the timeline.
    Sequence Append(Tween tween) const;
    // At the start of the item added last.
    Sequence Join(Tween tween) const;
    // At `time` seconds from the timeline's start.
    Sequence Insert(float time, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Shifts everything added so far by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float time, std::function<void()> fn) const;

private:
    friend struct TweenAccess;
    Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
};

} // namespace Engine
