/*
 * Implements the handle's calls by looking up the pooled record and either setting its fields or
 * passing its index to the Manager. A handle whose record is gone finds null, so options and
 * control calls do nothing and queries return fixed answers. Options return the handle itself to
 * allow chaining. Control calls and sequence building go through Root, which refuses tweens that a
 * sequence drives. Sequence methods work out a time on the timeline and leave the insertion to the
 * Manager.
 */
#include "engine/core/Log.h"
#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using TweenInternal::Core;
using TweenInternal::kNone;
using TweenInternal::Manager;

namespace {
// A record that the handle may steer: alive and not driven by a sequence.
Core* Root(const Tween& t) {
    Core* c = TweenAccess::Find(t);
    return c && c->parent == kNone ? c : nullptr;
}
} // namespace

// ---- options ----

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    // Apply reads these three fields on each step, so a change made to a running tween shows at
    // its next move.
    if (Core* c = TweenAccess::Find(*this)) {
        c->ease = ease;
        c->overshoot = overshootOrAmplitude;
        c->period = period;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Root is used because AddToSequence has already moved a child's delay into its place on the
    // timeline. Clearing delayComplete makes Advance count the new delay.
    if (Core* c = Root(*this); c && !c->started) {
        c->delay = std::max(seconds, 0.0f);
        c->delayComplete = false;
    }
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (Core* c = TweenAccess::Find(*this)) {
        // Negative counts are stored as -1 and 0 becomes 1, so -5 loops for ever and 0 plays once.
        c->loops = count < 0 ? -1 : std::max(count, 1);
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) const {
    if (Core* c = TweenAccess::Find(*this)) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    // Ignored after the start, because Startup has by then worked out the end value from this
    // flag.
    if (Core* c = TweenAccess::Find(*this); c && !c->started) c->relative = relative;
    return *this;
}

Tween Tween::From(bool relative) const {
    if (TweenAccess::Find(*this)) Manager::Get().ApplyFrom(TweenAccess::Index(*this), relative);
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (Core* c = TweenAccess::Find(*this)) c->autoKill = autoKill;
    return *this;
}

Tween Tween::SetTarget(const Object* target) const {
    // The cast is needed because Ref holds a non-const pointer.
    if (Core* c = TweenAccess::Find(*this)) c->target = Ref<Object>(const_cast<Object*>(target));
    return *this;
}

Tween Tween::SetId(int id) const {
    if (Core* c = TweenAccess::Find(*this)) {
        c->id = id;
        c->hasId = true;
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> fn) const {
    if (Core* c = TweenAccess::Find(*this)) c->onStart = std::move(fn);
    return *this;
}
Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (Core* c = TweenAccess::Find(*this)) c->onUpdate = std::move(fn);
    return *this;
}
Tween Tween::OnComplete(std::function<void()> fn) const {
    if (Core* c = TweenAccess::Find(*this)) c->onComplete = std::move(fn);
    return *this;
}
Tween Tween::OnKill(std::function<void()> fn) const {
    if (Core* c = TweenAccess::Find(*this)) c->onKill = std::move(fn);
    return *this;
}

// ---- control ----

void Tween::Pause() const {
    if (Core* c = Root(*this)) c->playing = false;
}
void Tween::Play() const {
    // Does not revive a completed tween: Tick skips it while complete is set, and Restart clears
    // that.
    if (Core* c = Root(*this)) c->playing = true;
}
void Tween::Restart() const {
    if (Root(*this)) Manager::Get().Restart(index_);
}
void Tween::Complete() const {
    if (Root(*this)) Manager::Get().Complete(index_);
}
void Tween::Kill(bool complete) const {
    if (Root(*this)) Manager::Get().Kill(index_, complete);
}

// ---- queries ----

bool Tween::IsActive() const {
    return TweenAccess::Find(*this) != nullptr;
}
bool Tween::IsPlaying() const {
    Core* c = TweenAccess::Find(*this);
    return c && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
    Core* c = TweenAccess::Find(*this);
    return c && c->complete;
}
float Tween::Elapsed() const {
    Core* c = TweenAccess::Find(*this);
    return c ? static_cast<float>(c->elapsed) : 0.0f;
}
float Tween::Duration(bool includeLoops) const {
    Core* c = TweenAccess::Find(*this);
    if (!c) return 0;
    if (!includeLoops) return c->duration;
    return c->Infinite() ? -1.0f : static_cast<float>(c->TotalDuration());
}
int Tween::CompletedLoops() const {
    Core* c = TweenAccess::Find(*this);
    // A zero duration cannot be divided by, so completion alone decides: no loops before it, the
    // full count (at least 1) after it.
    if (!c || c->duration <= 0) return c && c->complete ? std::max(c->loops, 1) : 0;
    // With a duration of 2 and 5 seconds played this gives 2. The cap does not apply to infinite
    // loops, whose count is negative.
    int done = static_cast<int>(std::floor(c->elapsed / c->duration));
    return c->loops > 0 ? std::min(done, c->loops) : done;
}

// ---- sequences ----

namespace {
// The sequence record when it may still be built.
Core* Buildable(const Sequence& s) {
    // Root also refuses a nested sequence, whose span its parent recorded when it was added.
    Core* c = Root(s);
    if (!c || !c->IsSequence()) return nullptr;
    if (c->started) {
        Log::Warning("Tweens: a sequence cannot be changed once it has started.");
        return nullptr;
    }
    return c;
}
Sequence Add(const Sequence& s, double time, const Tween& tween) {
    if (!Buildable(s)) return s;
    Core* child = TweenAccess::Find(tween);
    // Find rejects a dead handle; AddToSequence rejects a tween that has started, already has a
    // parent, or would put a sequence inside itself.
    if (!child || !Manager::Get().AddToSequence(TweenAccess::Index(s), TweenAccess::Index(tween), time))
        Log::Warning("Tweens: only a new tween of its own can be added to a sequence.");
    return s;
}
} // namespace

Sequence Sequence::Append(Tween tween) const {
    // The current duration is the end of the timeline. Appending a 1 second tween to a 2 second
    // timeline starts it at 2 and makes the duration 3.
    Core* c = TweenAccess::Find(*this);
    return Add(*this, c ? c->duration : 0, tween);
}
Sequence Sequence::Join(Tween tween) const {
    Core* c = TweenAccess::Find(*this);
    // Callbacks set lastItemStart too, so a Join after AppendCallback starts at the callback's
    // time.
    return Add(*this, c ? c->lastItemStart : 0, tween);
}
Sequence Sequence::Insert(float time, Tween tween) const {
    return Add(*this, std::max(time, 0.0f), tween);
}

Sequence Sequence::AppendInterval(float seconds) const {
    // An interval is no item, just a longer duration. lastItemStart stays, so a following Join
    // still lines up with the item before the interval.
    if (Core* c = Buildable(*this)) c->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    Core* c = Buildable(*this);
    if (!c || seconds <= 0) return *this;
    // Equal shifts keep the items sorted by start, which later insertions rely on for their binary
    // search.
    for (auto& item : c->items)
        item.start += seconds;
    c->lastItemStart += seconds;
    c->duration += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    // Placed at the current end, so the duration does not grow.
    if (Core* c = Buildable(*this)) Manager::Get().AddCallback(index_, c->duration, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
    if (Buildable(*this)) Manager::Get().AddCallback(index_, std::max(time, 0.0f), std::move(fn));
    return *this;
}

} // namespace Engine
