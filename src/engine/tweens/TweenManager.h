#pragma once
// Inside the tween system (not for use outside src/engine/tweens): the pooled tween records and the manager
// that creates, steps and kills them. Records live in a deque so that they never move; a handle names a
// record by index and generation, and the generation changes whenever the record is released.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace Engine {

namespace TweenInternal {

inline constexpr std::uint32_t kNone = UINT32_MAX;

enum class Kind : std::uint8_t {
    Custom,
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    Sequence
};
enum class Motion : std::uint8_t { FromTo, Punch, Shake };

struct SequenceItem {
    double start = 0;
    double span = 0;                // the tween's length on the timeline
    std::uint32_t tween = kNone;    // pool index; kNone for a callback
    std::function<void()> callback; // when tween is kNone
};

struct Core {
    std::uint32_t generation = 1;
    bool alive = false;

    Kind kind = Kind::Custom;
    Motion motion = Motion::FromTo;
    RotateMode rotateMode = RotateMode::Shortest;
    Ease ease = Easing::kDefaultEase;
    LoopType loopType = LoopType::Restart;
    std::uint8_t dims = 3;     // components the value uses
    std::uint8_t axisMask = 7; // components written (single-axis moves and scales)
    bool playing = true, started = false, delayComplete = false, complete = false;
    bool autoKill = true, relative = false, fromApplied = false, ignoreTimeScale = false;
    bool hasId = false;
    bool freshTimeline = true;    // sequences: the next move starts a loop (callbacks at its start fire)
    std::uint32_t parent = kNone; // the sequence that drives it
    int loops = 1;
    int id = 0;
    float overshoot = Easing::kDefaultOvershoot, period = Easing::kDefaultPeriod;
    float duration = 0, delay = 0;
    double elapsedDelay = 0, elapsed = 0; // elapsed: position over all loops

    TweenValue given, start, end, change;
    Ref<Transform> transform;
    Ref<Object> target;
    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::vector<Vector3> keyframes;  // punch and shake offsets, the last one zero
    std::vector<SequenceItem> items; // sequences, sorted by start
    double lastItemStart = 0;

    bool IsSequence() const { return kind == Kind::Sequence; }
    bool IsRotation() const { return kind == Kind::Rotation || kind == Kind::LocalRotation; }
    bool Infinite() const { return loops < 0 && duration > 0; }
    double TotalDuration() const;
};

class Manager {
public:
    static Manager& Get();

    Core* Find(std::uint32_t index, std::uint32_t generation);
    Core& At(std::uint32_t index) { return pool_[index]; }
    bool Alive(std::uint32_t index, std::uint32_t generation) const {
        return index < pool_.size() && pool_[index].alive && pool_[index].generation == generation;
    }

    // A fresh record, playing, in the active list.
    std::uint32_t Create(Kind kind, float duration);

    void Tick();
    void Reset();

    void Restart(std::uint32_t index);
    void Complete(std::uint32_t index);
    void Kill(std::uint32_t index, bool complete);
    // Reads the start value now and jumps to the from value.
    void ApplyFrom(std::uint32_t index, bool relative);
    // Moves `child` from the active list onto the sequence's timeline at `time`.
    bool AddToSequence(std::uint32_t sequence, std::uint32_t child, double time);
    void AddCallback(std::uint32_t sequence, double time, std::function<void()> fn);

    template <class Match> int KillMatching(Match match, bool complete);

    void SetCapacity(int tweeners, int sequences);
    Tweens::Stats Stats() const { return {tweeners_, sequences_, tweenerCapacity_, sequenceCapacity_}; }

private:
    struct Entry {
        std::uint32_t index, generation;
    };
    // Holds off compaction while a pass over active_ runs (also when a callback throws out of it).
    struct IterationScope {
        int& depth;
        explicit IterationScope(int& d) : depth(d) { ++depth; }
        ~IterationScope() { --depth; }
    };
    Manager();
    void EnsureCapacity(bool sequence);
    void Release(std::uint32_t index);
    void KillNow(std::uint32_t index, bool callOnKill);
    void Advance(std::uint32_t index, double dt);
    bool Goto(std::uint32_t index, double position);
    bool Startup(std::uint32_t index);
    void Apply(Core& c, int loop, double loopPosition);
    bool MoveTimeline(std::uint32_t index, int fromLoop, double fromPosition, int toLoop, double toPosition);
    bool RunSpan(std::uint32_t index, double from, double to);
    void Rewind(std::uint32_t index);
    double TimelinePosition(const Core& c, int loop, double loopPosition) const;
    TweenValue Read(Core& c);
    void Write(Core& c, const TweenValue& value);
    void WriteRotation(Core& c, const Quaternion& q);
    static bool TargetGone(const Core& c);
    void Compact();

    std::deque<Core> pool_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> active_; // root tweens and sequences, in creation order
    int tweeners_ = 0, sequences_ = 0;
    int tweenerCapacity_ = 0, sequenceCapacity_ = 0;
    int iterating_ = 0; // passes over active_ under way: no compaction meanwhile
};

template <class Match> int Manager::KillMatching(Match match, bool complete) {
    int killed = 0;
    {
        IterationScope scope(iterating_);
        size_t n = active_.size(); // tweens made by callbacks meanwhile are left alone
        for (size_t i = 0; i < n; ++i) {
            Entry e = active_[i];
            if (!Alive(e.index, e.generation)) continue;
            Core& c = pool_[e.index];
            if (c.parent != kNone || !match(c)) continue;
            Kill(e.index, complete);
            ++killed;
        }
    }
    if (iterating_ == 0) Compact();
    return killed;
}

} // namespace TweenInternal

// Builds handles from records (the handle's constructor is private to keep handles honest).
struct TweenAccess {
    static Tween Make(std::uint32_t index, std::uint32_t generation) { return Tween(index, generation); }
    static Sequence MakeSequence(std::uint32_t index, std::uint32_t generation) {
        return Sequence(index, generation);
    }
    static std::uint32_t Index(const Tween& t) { return t.index_; }
    static std::uint32_t Generation(const Tween& t) { return t.generation_; }
    static TweenInternal::Core* Find(const Tween& t) {
        return TweenInternal::Manager::Get().Find(t.index_, t.generation_);
    }
};

} // namespace Engine
