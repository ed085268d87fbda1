/*
 * Runs the pooled tweens: it creates records, steps them once per tick, applies their values and
 * takes the records back. Tick gives frame time to Advance, which uses up the delay; Goto then
 * starts the tween if needed, applies the new position and fires callbacks. Tick skips the
 * children of a sequence, which RunSpan moves through Goto instead. User functions may kill the
 * tween they belong to, so code that goes on afterwards checks the record's generation again.
 * Release raises that generation, which makes older handles and list entries stale.
 */
#include "engine/tweens/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Engine::TweenInternal {
namespace {

constexpr int kDefaultTweeners = 200;
constexpr int kDefaultSequences = 50;

void TickTweens() {
    Manager::Get().Tick();
}
void ResetTweens() {
    Manager::Get().Reset();
}
// Nothing refers to this object; constructing it is what registers the tick and reset functions.
// Both reach the manager through Get, so it is built on first use.
const SystemRegistration registration(FramePhase::Tweens, 0, &TickTweens, &ResetTweens);

Vector3 AsVector3(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2]};
}
TweenValue FromVector3(Vector3 v) {
    return {{v.x, v.y, v.z, 0}};
}

// A turn in degrees brought into [-180, 180].
float WrapDegrees(float d) {
    // fmod keeps the sign and leaves a value within one turn, so a single correction is enough:
    // 350 becomes -10 and -200 becomes 160.
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Spherical interpolation that keeps going beyond the ends (Back and Elastic overshoot).
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation describe the same rotation; flipping one makes the
    // interpolation take the shorter arc.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // For nearly equal rotations the sine below approaches 0 and the division loses precision.
    // Linear weights are close enough here, and the result is normalised in either case.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(dot, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

// Calls a stored callback so that it may kill or re-use its own tween: it is moved out for the call and
// put back only while the record is still the same tween and nobody replaced it meanwhile.
template <class F, class... A>
void CallStored(Manager& m, std::uint32_t index, std::uint32_t generation, F Core::*member, A&&... args) {
    Core& c = m.At(index);
    if (!(c.*member)) return;
    // Moving the function out keeps it alive while it runs, even if it sets a new callback of the
    // same kind or kills the tween, which clears the stored ones.
    F fn = std::move(c.*member);
    c.*member = nullptr;
    fn(std::forward<A>(args)...);
    if (m.Alive(index, generation) && !(c.*member)) c.*member = std::move(fn);
}

} // namespace

double Core::TotalDuration() const {
    // Tested before the loop count, so a zero-length tween has a total of 0 even when it loops for
    // ever.
    if (duration <= 0) return 0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * std::max(loops, 1);
}

Manager& Manager::Get() {
    static Manager manager;
    return manager;
}

Manager::Manager() {
    SetCapacity(kDefaultTweeners, kDefaultSequences);
}

Core* Manager::Find(std::uint32_t index, std::uint32_t generation) {
    // A record that was released and used again has a higher generation, so a handle to its former
    // tween finds null.
    return Alive(index, generation) ? &pool_[index] : nullptr;
}

// ---- pool ----

void Manager::SetCapacity(int tweeners, int sequences) {
    // Both kinds draw from one pool, 250 records by default. Lower numbers change the limits but
    // do not shrink the pool.
    tweenerCapacity_ = std::max(tweeners, 1);
    sequenceCapacity_ = std::max(sequences, 1);
    size_t total = static_cast<size_t>(tweenerCapacity_) + static_cast<size_t>(sequenceCapacity_);
    free_.reserve(total);
    // Twice the total leaves room for entries of killed tweens that wait for the next compaction.
    active_.reserve(total * 2);
    // Callers hold Core references across user callbacks, and those may create tweens. Growing
    // pool_ must therefore leave existing records where they are.
    while (pool_.size() < total) {
        pool_.emplace_back();
        free_.push_back(static_cast<std::uint32_t>(pool_.size() - 1));
    }
}

void Manager::EnsureCapacity(bool sequence) {
    int& count = sequence ? sequences_ : tweeners_;
    int& capacity = sequence ? sequenceCapacity_ : tweenerCapacity_;
    if (count < capacity) return;
    // Grows by half and by at least one: 200 becomes 300, 50 becomes 75 and 1 becomes 2.
    int raised = capacity + std::max(1, capacity / 2);
    Log::Warning("Tweens: capacity of " + std::to_string(capacity) + (sequence ? " sequences" : " tweens") +
                 " reached, raised to " + std::to_string(raised) +
                 ". Set a larger capacity at start-up with Tweens::SetCapacity.");
    if (sequence)
        SetCapacity(tweenerCapacity_, raised);
    else
        SetCapacity(raised, sequenceCapacity_);
}

std::uint32_t Manager::Create(Kind kind, float duration) {
    bool sequence = kind == Kind::Sequence;
    EnsureCapacity(sequence);
    // Can happen when SetCapacity lowered one limit below the number in use and raised the other:
    // the counts pass the check although the shared pool is used up.
    if (free_.empty()) {
        pool_.emplace_back();
        free_.push_back(static_cast<std::uint32_t>(pool_.size() - 1));
    }
    std::uint32_t index = free_.back();
    free_.pop_back();
    Core& c = pool_[index];
    // The generation has to survive the reset below, or handles to the record's former tween could
    // match the new one.
    std::uint32_t generation = c.generation;
    std::vector<Vector3> keyframes = std::move(c.keyframes);
    std::vector<SequenceItem> items = std::move(c.items);
    c = Core{};
    c.generation = generation;
    c.keyframes = std::move(keyframes); // keeps their storage for re-use
    c.keyframes.clear();
    c.items = std::move(items);
    c.items.clear();
    c.alive = true;
    c.kind = kind;
    // Negative and NaN durations become 0.
    c.duration = duration > 0 ? duration : 0;
    if (sequence) c.ease = Ease::Linear;
    (sequence ? sequences_ : tweeners_)++;
    // Entries of killed tweens are dropped after each frame's pass; between frames, when they pile up.
    if (iterating_ == 0 && active_.size() >= 2 * static_cast<size_t>(tweeners_ + sequences_) + 64) Compact();
    // The generation is stored with the index so that Tick can tell this tween from a later one in
    // the same record.
    active_.push_back({index, generation});
    return index;
}

// Frees a record together with the tweens of its timeline and calls no callbacks; KillNow adds the
// OnKill call for the tween being killed. The early return makes releasing a dead record harmless.
void Manager::Release(std::uint32_t index) {
    Core& c = pool_[index];
    if (!c.alive) return;
    c.alive = false;
    // Makes existing handles stale. 0 is skipped on wrap-around because it is the generation of a
    // default-constructed handle.
    if (++c.generation == 0) c.generation = 1;
    (c.IsSequence() ? sequences_ : tweeners_)--;
    for (auto& item : c.items) {
        item.callback = nullptr;
        if (item.tween != kNone) Release(item.tween);
    }
    c.items.clear();
    c.transform.Reset();
    c.target.Reset();
    c.get = nullptr;
    c.set = nullptr;
    c.onStart = c.onUpdate = c.onComplete = c.onKill = nullptr;
    free_.push_back(index);
}

void Manager::KillNow(std::uint32_t index, bool callOnKill) {
    // Taken out first because Release clears the callbacks. It runs last, when the handle is
    // already inert and the record is free for a tween the callback may create.
    auto onKill = std::move(pool_[index].onKill);
    Release(index);
    if (callOnKill && onKill) onKill();
}

// Create and Tick call this only while iterating_ is 0, since erasing would shift entries under
// Tick's index.
void Manager::Compact() {
    std::erase_if(active_, [this](const Entry& e) {
        return !Alive(e.index, e.generation) || pool_[e.index].parent != kNone;
    });
}

void Manager::Reset() {
    // Releasing a sequence releases its children too, and the alive test passes over those.
    // Callbacks are dropped without being called, and the pool keeps its size.
    for (std::uint32_t i = 0; i < pool_.size(); ++i)
        if (pool_[i].alive) Release(i);
    active_.clear();
    tweeners_ = sequences_ = 0;
    tweenerCapacity_ = kDefaultTweeners;
    sequenceCapacity_ = kDefaultSequences;
}

// ---- stepping ----

void Manager::Tick() {
    double gameDt = Time::DeltaTime(), realDt = Time::UnscaledDeltaTime();
    {
        // Marks the walk as running, so that a Create from a callback does not compact the list.
        IterationScope scope(iterating_);
        size_t n = active_.size(); // tweens made during this pass first move next frame
        for (size_t i = 0; i < n; ++i) {
            // A copy, because a callback that creates a tween appends to active_ and may move its
            // storage.
            Entry e = active_[i];
            if (!Alive(e.index, e.generation)) continue;
            Core& c = pool_[e.index];
            // Completed tweens that are not auto-killed stay in the list and are passed over here
            // until Restart clears the flag.
            if (c.parent != kNone || !c.playing || c.complete) continue;
            if (TargetGone(c)) {
                KillNow(e.index, false);
                continue;
            }
            double dt = c.ignoreTimeScale ? realDt : gameDt;
            // At time scale 0 a running tween has nothing to do, but one that has not started
            // still goes on, so that it can start and apply its first value.
            if (dt <= 0 && c.started) continue;
            Advance(e.index, dt);
        }
    }
    if (iterating_ == 0) Compact();
}

void Manager::Advance(std::uint32_t index, double dt) {
    Core& c = pool_[index];
    if (!c.delayComplete) {
        c.elapsedDelay += dt;
        if (c.elapsedDelay < c.delay) return;
        // Time left over from the delay goes into the motion. With a delay of 0.5, 0.48 already
        // waited and a step of 0.05, the tween starts 0.03 seconds in.
        dt = c.elapsedDelay - c.delay;
        c.elapsedDelay = c.delay;
        c.delayComplete = true;
    }
    Goto(index, c.elapsed + dt);
}

bool Manager::TargetGone(const Core& c) {
    // Asks for an identity as well as a missing object, so a tween that had no target from the
    // start is not taken for one whose target was destroyed.
    return (c.transform.Identity() && !c.transform) || (c.target.Identity() && !c.target);
}

// Moves a tween to `position` (seconds over all loops) and applies it; false once the tween is gone.
bool Manager::Goto(std::uint32_t index, double position) {
    Core& c = pool_[index];
    std::uint32_t generation = c.generation;
    if (TargetGone(c)) {
        // A destroyed target stops its tween quietly; inside a sequence the tween just stops moving.
        if (c.parent == kNone) KillNow(index, false);
        return c.parent != kNone && Alive(index, generation);
    }
    // Starting here, at the first move, means the start value is read after the delay and not at
    // creation.
    if (!c.started && !Startup(index)) return false;

    double total = c.TotalDuration();
    // The total of an endless tween is infinity, so this stays false for it.
    bool reachesEnd = position >= total;
    if (reachesEnd) position = total;
    if (position < 0) position = 0;

    // Splits a position into loop index and time within that loop. With a duration of 2 and 3
    // loops, 5 gives loop 2 at 1 second. The full 6 would give loop 3 at 0, so it is turned into
    // the end of loop 2.
    auto split = [&c](double pos, int& loop, double& inLoop) {
        if (c.duration <= 0) {
            loop = std::max(c.loops, 1) - 1;
            inLoop = 0;
            return;
        }
        double l = std::floor(pos / c.duration);
        // The limit keeps the conversion within the range of int for very long endless loops.
        loop = static_cast<int>(std::min(l, 2.0e9));
        inLoop = pos - l * c.duration;
        if (c.loops > 0 && loop >= c.loops) {
            loop = c.loops - 1;
            inLoop = c.duration;
        }
    };
    int loop, fromLoop;
    double inLoop, fromInLoop;
    split(position, loop, inLoop);
    // Must come before elapsed is overwritten: a timeline needs both ends of the move to find the
    // callbacks it crosses.
    split(c.elapsed, fromLoop, fromInLoop);
    c.elapsed = position;
    // A child that its timeline moves back from its end can then complete, and call OnComplete,
    // again.
    if (!reachesEnd) c.complete = false;

    if (c.IsSequence()) {
        if (!MoveTimeline(index, fromLoop, fromInLoop, loop, inLoop)) return false;
    } else {
        Apply(c, loop, inLoop);
        if (!Alive(index, generation)) return false;
    }

    CallStored(*this, index, generation, &Core::onUpdate);
    if (!Alive(index, generation)) return false;

    // The flag keeps OnComplete from firing again while the tween rests at its end.
    if (reachesEnd && !c.complete) {
        c.complete = true;
        CallStored(*this, index, generation, &Core::onComplete);
        if (!Alive(index, generation)) return false;
        // complete is tested again because OnComplete may have restarted the tween. Children are
        // kept so that the timeline can rewind them; they are released with their sequence.
        if (c.complete && c.autoKill && c.parent == kNone) {
            KillNow(index, true);
            return false;
        }
    }
    return true;
}

// Fixes start, end and change once, before the first value is applied, then calls OnStart. Returns
// false when a getter or OnStart killed the tween.
bool Manager::Startup(std::uint32_t index) {
    Core& c = pool_[index];
    std::uint32_t generation = c.generation;
    if (c.IsSequence()) {
        c.freshTimeline = true;
    } else if (c.motion == Motion::FromTo) {
        // ApplyFrom has already set start and end; reading now would return the value it wrote.
        if (!c.fromApplied) {
            c.start = Read(c);
            if (!Alive(index, generation)) return false;
            // Starting from a copy leaves a change of 0 on axes outside the mask.
            c.end = c.start;
            for (int i = 0; i < c.dims; ++i)
                if (c.axisMask & (1 << i))
                    c.end.v[i] = c.relative ? c.start.v[i] + c.given.v[i] : c.given.v[i];
        }
        for (int i = 0; i < 4; ++i)
            c.change.v[i] = c.end.v[i] - c.start.v[i];
        // From 350 to 10 degrees the plain change is -340, which becomes a turn of 20.
        if (c.IsRotation() && c.rotateMode == RotateMode::Shortest)
            for (int i = 0; i < 3; ++i)
                c.change.v[i] = WrapDegrees(c.change.v[i]);
    } else {
        c.start = Read(c); // punch and shake offsets are added to it
    }
    c.started = true;
    CallStored(*this, index, generation, &Core::onStart);
    return Alive(index, generation);
}

void Manager::Apply(Core& c, int loop, double loopPosition) {
    // A zero-length tween is shown at its end.
    float t = c.duration > 0 ? static_cast<float>(loopPosition / c.duration) : 1.0f;
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    if (c.motion != Motion::FromTo) {
        // Punch and shake: eased from one key offset to the next; the last offset is zero.
        size_t n = c.keyframes.size();
        float x = t * static_cast<float>(n);
        // With 4 key offsets and t = 0.6, x is 2.4, so the value runs from offset 1 to offset 2 at
        // 0.4 of the way. At t = 1 the limit selects the last offset at its full value. At least
        // one offset must exist, because n - 1 is unsigned.
        size_t segment = std::min(static_cast<size_t>(std::max(x, 0.0f)), n - 1);
        float e = Easing::Evaluate(c.ease, x - static_cast<float>(segment), c.overshoot, c.period);
        Vector3 from = segment == 0 ? Vector3{} : c.keyframes[segment - 1];
        Vector3 offset = from + (c.keyframes[segment] - from) * e;
        Write(c, FromVector3(AsVector3(c.start) + offset));
        return;
    }
    float e = Easing::Evaluate(c.ease, t, c.overshoot, c.period);
    // Shifts an Incremental tween by one full change per finished loop. In loop 2, a change of 10
    // at half progress gives start + 25.
    float k = c.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    if (c.IsRotation() && c.rotateMode == RotateMode::Shortest) {
        // Interpolates between two whole orientations instead of between separate angles, so the
        // turn follows a single arc.
        Vector3 a = AsVector3(c.start) + AsVector3(c.change) * k;
        Vector3 b = a + AsVector3(c.change);
        WriteRotation(c, SlerpUnclamped(Quaternion::Euler(a), Quaternion::Euler(b), e));
        return;
    }
    TweenValue v;
    for (int i = 0; i < c.dims; ++i)
        v.v[i] = c.start.v[i] + c.change.v[i] * (k + e);
    Write(c, v);
}

// ---- values ----

TweenValue Manager::Read(Core& c) {
    if (c.kind == Kind::Custom) {
        if (!c.get) return c.start;
        auto get = std::move(c.get);
        // A moved-from std::function has an unspecified state, so it is emptied to make the test
        // after the call reliable. The function is put back if the record still holds the same
        // tween and no new getter was set.
        c.get = nullptr;
        std::uint32_t generation = c.generation;
        TweenValue v = get();
        if (c.alive && c.generation == generation && !c.get) c.get = std::move(get);
        return v;
    }
    Transform* tr = c.transform.Get();
    if (!tr) return {};
    switch (c.kind) {
    case Kind::Position:
        return FromVector3(tr->position());
    case Kind::LocalPosition:
        return FromVector3(tr->localPosition);
    case Kind::LocalScale:
        return FromVector3(tr->localScale);
    case Kind::Rotation:
        return FromVector3(tr->eulerAngles());
    case Kind::LocalRotation:
        return FromVector3(tr->localEulerAngles());
    default:
        return {};
    }
}

void Manager::Write(Core& c, const TweenValue& value) {
    if (c.kind == Kind::Custom) {
        if (!c.set) return;
        auto set = std::move(c.set);
        c.set = nullptr;
        std::uint32_t generation = c.generation;
        set(value);
        if (c.alive && c.generation == generation && !c.set) c.set = std::move(set);
        return;
    }
    Transform* tr = c.transform.Get();
    if (!tr) return;
    // Mask bits 1, 2 and 4 stand for x, y and z. Axes outside the mask keep the transform's
    // present value, so something else can move them at the same time.
    auto merge = [&c, &value](Vector3 current) {
        if (c.axisMask == 7) return AsVector3(value);
        if (c.axisMask & 1) current.x = value.v[0];
        if (c.axisMask & 2) current.y = value.v[1];
        if (c.axisMask & 4) current.z = value.v[2];
        return current;
    };
    switch (c.kind) {
    case Kind::Position:
        tr->SetPosition(merge(tr->position()));
        break;
    case Kind::LocalPosition:
        tr->localPosition = merge(tr->localPosition);
        // The local fields are written directly here, so the transform has to be told of the
        // change; the setters for world values are called without this step.
        tr->MarkChanged();
        break;
    case Kind::LocalScale:
        tr->localScale = merge(tr->localScale);
        tr->MarkChanged();
        break;
    case Kind::Rotation:
    case Kind::LocalRotation:
        // A rotation is written as a whole, without the mask. Axes outside it have a change of 0
        // and hold their start angle.
        WriteRotation(c, Quaternion::Euler(AsVector3(value)));
        break;
    default:
        break;
    }
}

void Manager::WriteRotation(Core& c, const Quaternion& q) {
    Transform* tr = c.transform.Get();
    if (!tr) return;
    if (c.kind == Kind::Rotation) {
        tr->SetRotation(q);
    } else {
        tr->localRotation = q;
        tr->MarkChanged();
    }
}

// Turns the given value into the start and the present value into the end, then writes the start
// at once. With a present value of 5 and a given value of 2 the tween plays from 2 to 5, or from 7
// to 5 when relative. Started tweens, sequences, and punch and shake tweens are left alone.
void Manager::ApplyFrom(std::uint32_t index, bool relative) {
    Core& c = pool_[index];
    std::uint32_t generation = c.generation;
    if (c.started || c.motion != Motion::FromTo || c.IsSequence() || TargetGone(c)) return;
    TweenValue current = Read(c);
    if (!Alive(index, generation)) return;
    TweenValue from = current;
    for (int i = 0; i < c.dims; ++i)
        if (c.axisMask & (1 << i)) from.v[i] = relative ? current.v[i] + c.given.v[i] : c.given.v[i];
    c.start = from;
    c.end = current;
    // Tells Startup to keep these two values instead of reading them again.
    c.fromApplied = true;
    Write(c, from);
}

// ---- control ----

void Manager::Restart(std::uint32_t index) {
    Core& c = pool_[index];
    c.elapsed = 0;
    c.elapsedDelay = 0;
    c.delayComplete = false;
    c.complete = false;
    c.playing = true;
    // A tween that has not started has moved nothing, so there is nothing to put back. For others
    // started stays set: the stored start value is used again and OnStart is not repeated.
    if (!c.started || TargetGone(c)) return;
    if (c.IsSequence())
        Rewind(index);
    else
        Apply(c, 0, 0);
}

void Manager::Complete(std::uint32_t index) {
    Core& c = pool_[index];
    if (c.Infinite() || c.complete) return;
    // Skips what is left of the delay. Goto also starts a tween that has not started, so its end
    // value is known before it is applied.
    c.delayComplete = true;
    Goto(index, c.TotalDuration());
}

void Manager::Kill(std::uint32_t index, bool complete) {
    // Complete may auto-kill the tween, and its callbacks may use the record for a new one. The
    // saved generation keeps KillNow from ending that one.
    std::uint32_t generation = pool_[index].generation;
    bool quiet = TargetGone(pool_[index]); // no callback for a destroyed target
    if (complete && !quiet) Complete(index);
    if (Alive(index, generation)) KillNow(index, !quiet);
}

// ---- sequences ----

bool Manager::AddToSequence(std::uint32_t sequence, std::uint32_t child, double time) {
    Core& s = pool_[sequence];
    Core& c = pool_[child];
    if (s.started || c.started || c.parent != kNone) return false;
    // Climbs from the sequence through its parents, so adding a sequence to itself or to one
    // nested inside it is refused.
    for (std::uint32_t p = sequence; p != kNone; p = pool_[p].parent)
        if (p == child) return false; // a sequence inside itself
    c.parent = sequence;              // leaves the active list at the next compaction
    double span = c.TotalDuration();
    if (c.Infinite()) {
        Log::Warning("Tweens: a tween that loops for ever plays once inside a sequence.");
        c.loops = 1;
        span = c.duration;
    }
    SequenceItem item;
    // The child's delay becomes part of its place on the timeline and is then cleared, so it is
    // not counted twice. At time 2 with a delay of 0.5, a duration of 1 and 2 loops, the item
    // starts at 2.5, spans 2, and the timeline lasts at least 4.5.
    item.start = time + std::max(c.delay, 0.0f);
    item.span = span;
    item.tween = child;
    c.delay = 0;
    c.delayComplete = true;
    // Leaves the delay out, so a tween joined next lines up with the requested time.
    s.lastItemStart = time;
    s.duration = static_cast<float>(std::max<double>(s.duration, item.start + span));
    // Inserting after equal starts keeps items with the same time in the order they were added.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                               [](double t, const SequenceItem& i) { return t < i.start; });
    s.items.insert(at, std::move(item));
    return true;
}

void Manager::AddCallback(std::uint32_t sequence, double time, std::function<void()> fn) {
    Core& s = pool_[sequence];
    SequenceItem item;
    item.start = time;
    // The item's tween is left unset, which is how RunSpan tells a callback from a tween.
    item.callback = std::move(fn);
    s.lastItemStart = time;
    s.duration = static_cast<float>(std::max<double>(s.duration, time));
    auto at = std::upper_bound(s.items.begin(), s.items.end(), time,
                               [](double t, const SequenceItem& i) { return t < i.start; });
    s.items.insert(at, std::move(item));
}

// Maps time within a loop to a place on the timeline, applying Yoyo and the sequence's own ease.
// With a linear ease and a duration of 4, 1 second into an odd Yoyo loop is position 3.
double Manager::TimelinePosition(const Core& c, int loop, double loopPosition) const {
    if (c.duration <= 0) return 0;
    float t = static_cast<float>(loopPosition / c.duration);
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return static_cast<double>(Easing::Evaluate(c.ease, t, c.overshoot, c.period)) * c.duration;
}

// Moves the timeline between two loop positions. Within one loop a single span is enough;
// otherwise the old loop is played to its end before the new one is entered. Returns false once
// the sequence has been killed.
bool Manager::MoveTimeline(std::uint32_t index, int fromLoop, double fromPosition, int toLoop,
                           double toPosition) {
    Core& s = pool_[index];
    // A fresh loop starts just before 0, so that callbacks at 0 fire.
    double from = s.freshTimeline ? -1.0 : TimelinePosition(s, fromLoop, fromPosition);
    s.freshTimeline = false;
    double to = TimelinePosition(s, toLoop, toPosition);
    if (toLoop == fromLoop) return RunSpan(index, from, to);

    double endOfLoop = TimelinePosition(s, fromLoop, s.duration);
    if (!RunSpan(index, from, endOfLoop)) return false;
    if (s.loopType == LoopType::Yoyo) {
        // For the next loop both turning points coincide: with a linear ease and a duration of 4,
        // loop 0 ends at 4 and loop 1 starts there, so the span between them crosses nothing.
        double startOfLoop = TimelinePosition(s, toLoop, 0);
        return RunSpan(index, endOfLoop, startOfLoop) && RunSpan(index, startOfLoop, to);
    }
    Rewind(index);
    // Rewind marks the timeline as fresh, but the next line already starts before 0. Left set, the
    // flag would fire the callbacks a second time on the next step.
    s.freshTimeline = false;
    return RunSpan(index, -1.0, to);
}

// Plays the timeline from `from` to `to` (either way): callbacks crossed fire, tweens reached move.
bool Manager::RunSpan(std::uint32_t index, double from, double to) {
    Core& s = pool_[index];
    std::uint32_t generation = s.generation;
    bool forward = to >= from;
    size_t n = s.items.size();
    for (size_t k = 0; k < n; ++k) {
        // Moving backwards visits the items last to first, so tweens that drive the same value are
        // undone in reverse order.
        size_t i = forward ? k : n - 1 - k;
        SequenceItem& item = s.items[i];
        if (item.tween == kNone) {
            bool crossed =
                forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
            if (crossed && item.callback) {
                auto fn = std::move(item.callback);
                item.callback = nullptr;
                fn();
                // Killing the sequence clears its items, so this test has to come before they are
                // touched again.
                if (!Alive(index, generation)) return false;
                if (!s.items[i].callback) s.items[i].callback = std::move(fn);
            }
            continue;
        }
        Core& child = pool_[item.tween];
        if (!child.started && (!forward || to < item.start)) continue; // not reached yet
        // Positions beyond the child hold it at its nearer end. A child that starts at 2 and spans
        // 1 gets 0.4 at 2.4, and 1 at 5.
        double local = std::clamp(to - item.start, 0.0, item.span);
        // Skips a child that is already in place, so its OnUpdate does not fire while it rests.
        if (child.started && child.elapsed == local) continue;
        Goto(item.tween, local);
        if (!Alive(index, generation)) return false;
    }
    return true;
}

// Puts every started tween of the timeline back to its start, last first; no callbacks.
void Manager::Rewind(std::uint32_t index) {
    Core& s = pool_[index];
    // Going last to first lets the earliest tween of a shared value write last, which restores the
    // value from before the timeline ran.
    for (size_t k = s.items.size(); k-- > 0;) {
        std::uint32_t ci = s.items[k].tween;
        if (ci == kNone) continue;
        Core& child = pool_[ci];
        if (!child.started) continue;
        child.elapsed = 0;
        // Lets the child complete and call OnComplete again in the next loop.
        child.complete = false;
        if (child.IsSequence())
            Rewind(ci);
        else if (!TargetGone(child))
            Apply(child, 0, 0);
    }
    // Makes the next move start before 0, unless MoveTimeline clears the flag itself.
    s.freshTimeline = true;
}

} // namespace Engine::TweenInternal
