/*
 * Runs single tweens through their whole life: creation, delay, start, updates, loops, completion
 * and kill, plus the pool that holds them. A test keeps the returned handle, steps the engine by
 * frames and then compares the tweened value, the callback counts and what the handle reports.
 * Durations are mostly multiples of the quarter-second frame, so expected values can be worked out
 * by hand; punch and shake use finer frames because their motion lies between those points.
 * Callbacks often capture locals by reference, so such a tween must be finished or left unstepped
 * before the locals go out of scope.
 */
#include "TweenFixture.h"

#include "engine/async/Async.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using TweenTests::ExpectNear;

namespace {

using TweenTest = TweenTests::TweenFixture;

// One row of the end-value table. Both functions receive the transform, so each row can run on an
// object of its own.
struct EndCase {
    const char* name;
    std::function<Tween(Transform*)> make;
    std::function<void(Transform*)> check;
};

// Each tween lasts two frames: it must still play after the first, and after the second hold its
// end value and be gone. The single-axis rows also check that the other axes keep what they had.
TEST_F(TweenTest, TransformTweensReachTheirEnds) {
    const EndCase cases[] = {
        {"world move under a moved parent",
         [](Transform* x) {
             return Tweens::Move(x, {4, 5, 6}, 0.5f);
         },
         [](Transform* x) {
             ExpectNear(x->position(), {4, 5, 6});
         }},
        {"local move",
         [](Transform* x) {
             return Tweens::LocalMove(x, {1, 2, 3}, 0.5f);
         },
         [](Transform* x) {
             ExpectNear(x->localPosition, {1, 2, 3});
         }},
        {"world height only", [](Transform* x) { return Tweens::MoveY(x, 7, 0.5f); },
         [](Transform* x) {
             ExpectNear(x->position(), {10, 7, 0.5f});
         }},
        {"uniform scale", [](Transform* x) { return Tweens::Scale(x, 2.0f, 0.5f); },
         [](Transform* x) {
             ExpectNear(x->localScale, {2, 2, 2});
         }},
        {"height scale only", [](Transform* x) { return Tweens::ScaleY(x, 0.25f, 0.5f); },
         [](Transform* x) {
             ExpectNear(x->localScale, {3, 0.25f, 3});
         }},
        {"world rotation",
         [](Transform* x) {
             return Tweens::Rotate(x, {60, 0, 0}, 0.5f);
         },
         [](Transform* x) {
             EXPECT_LT(TweenTests::AngleBetween(x->rotation(), Quaternion::Euler(60, 0, 0)), 0.5f);
         }},
        {"local rotation",
         [](Transform* x) {
             return Tweens::LocalRotate(x, {0, 180, 0}, 0.5f);
         },
         [](Transform* x) {
             EXPECT_LT(TweenTests::AngleBetween(x->localRotation, Quaternion::Euler(0, 180, 0)), 0.5f);
         }},
    };
    // The parent is moved and turned so that world and local values of the child differ. With a
    // parent at the origin, a world tween that wrote local values would pass unnoticed.
    auto* parent = GameObject::Create("Parent")->transform();
    parent->localPosition = {10, 0, 0};
    parent->localRotation = Quaternion::Euler(0, 90, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* x = GameObject::Create(c.name, parent)->transform();
        x->SetPosition({10, 1, 0.5f});
        x->localScale = {3, 3, 3};
        Tween tween = c.make(x);
        Quarters(1);
        EXPECT_TRUE(tween.IsPlaying());
        Quarters(1);
        c.check(x);
        EXPECT_FALSE(tween.IsActive()); // killed on completion
    }
}

// No ease is set here. A linear tween would read 5 at the halfway point, so 7.5 tells the default
// curve apart.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(10, 1);
    Quarters(2);
    EXPECT_NEAR(value, 7.5f, 1e-4f); // 1 - (1 - 0.5)^2
}

// Halfway, each component is the mean of its two ends: green goes from 1 to 0.5 and reads 0.75,
// alpha goes from 1 to 0 and reads 0.5.
TEST_F(TweenTest, VectorAndColourValuesTweenThroughGettersAndSetters) {
    Vector2 position{1, 1};
    Color colour{1, 1, 1, 1};
    Tweens::To([&] { return position; }, [&](Vector2 p) { position = p; }, Vector2{0, 0}, 1)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color{0, 0.5f, 1, 0}, 1)
        .SetEase(Ease::Linear);
    Quarters(2);
    EXPECT_NEAR(position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.g, 0.75f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    Quarters(2);
    EXPECT_EQ(position, (Vector2{0, 0}));
    EXPECT_EQ(colour, (Color{0, 0.5f, 1, 0}));
}

// 270 degrees is the same orientation as -90, so the shortest way is at -45 halfway, while FullWay
// has turned through 135.
TEST_F(TweenTest, ShortestTurnGoesTheShortWayAndFullWayTurnsAsGiven) {
    auto* other = GameObject::Create("Other")->transform();
    Tweens::Rotate(t, {0, 270, 0}, 1, RotateMode::Shortest).SetEase(Ease::Linear);
    Tweens::Rotate(other, {0, 270, 0}, 1, RotateMode::FullWay).SetEase(Ease::Linear);
    Quarters(2);
    EXPECT_LT(TweenTests::AngleBetween(t->rotation(), Quaternion::Euler(0, -45, 0)), 0.5f);
    EXPECT_LT(TweenTests::AngleBetween(other->rotation(), Quaternion::Euler(0, 135, 0)), 0.5f);
}

// The end orientation equals the start, so the shortest way would be no turn at all; only FullWay
// gives 360 / 4 = 90 degrees per second.
TEST_F(TweenTest, FullWaySpinMakesACompleteTurnEveryLoop) {
    Tweens::Rotate(t, {0, 360, 0}, 4, RotateMode::FullWay).SetEase(Ease::Linear).SetLoops(-1);
    Quarters(4); // 1 s: a quarter turn
    EXPECT_LT(TweenTests::AngleBetween(t->rotation(), Quaternion::Euler(0, 90, 0)), 0.5f);
    Quarters(12); // 4 s: back where it began, still turning
    EXPECT_LT(TweenTests::AngleBetween(t->rotation(), Quaternion::Identity()), 0.5f);
    Quarters(2);
    EXPECT_LT(TweenTests::AngleBetween(t->rotation(), Quaternion::Euler(0, 45, 0)), 0.5f);
}

// SetRelative counts the end from the start value, 2 + 1 = 3. From makes the given value the start
// and the current one the end, and applies it without waiting for a frame.
TEST_F(TweenTest, RelativeAndFromTweens) {
    t->localPosition = {2, 0, 0};
    Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetRelative();
    t->localScale = {1, 1, 1};
    Tweens::Scale(t, 0.0f, 0.5f).From(); // jumps to 0 now, grows back to 1
    ExpectNear(t->localScale, {0, 0, 0});
    Quarters(2);
    ExpectNear(t->localPosition, {3, 0, 0});
    ExpectNear(t->localScale, {1, 1, 1});
}

// The run goes from 6 to 10 between 0.5 and 1.5 s, so it reads 8 at 1 s. Had the start been read
// at creation, 0 to 10 would read 5 there.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    value = 0;
    int starts = 0;
    FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Quarters(1);
    value = 6; // changed during the delay: the tween starts from here
    Quarters(1);
    EXPECT_EQ(starts, 1); // started at the end of the delay
    EXPECT_FLOAT_EQ(value, 6);
    Quarters(2);
    EXPECT_NEAR(value, 8, 1e-4f);
    Quarters(2);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(starts, 1);
}

// One row of the loop table. Samples may go on past the last loop to show that the value then
// stays put.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> samples; // value after each quarter second (linear 0 -> 1 over 1 s)
    bool activeAtEnd;
};

// On a loop boundary Restart already shows the next loop's start, so it reads 0 at 1 s but 1 at 2
// s, where no loop follows. Incremental adds the whole change each time: three loops of 0.5 s end
// at 3.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    const LoopCase cases[] = {
        {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}, false},
        {"yoyo twice", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}, false},
        {"incremental three times", 3, LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3, 3}, false},
        {"yoyo for ever", -1, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        float duration = c.type == LoopType::Incremental ? 0.5f : 1.0f;
        Tween tween = FloatTo(1, duration).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            Quarters(1);
            EXPECT_NEAR(value, c.samples[i], 1e-4f) << "after " << (i + 1) * 0.25 << " s";
        }
        EXPECT_EQ(tween.IsActive(), c.activeAtEnd);
        // Needed for the endless row, which is still running here; for the finished rows the
        // handle is dead and the call does nothing.
        tween.Kill();
    }
}

// One row of the kill table: complete is passed on to Kill, and infinite selects endless loops.
struct KillCase {
    const char* name;
    bool complete;
    bool infinite;
    float expectedValue;
    int expectedCompletes;
};

// The kill comes a quarter into 0 to 10, at 2.5. Completing first moves the value to 10 and calls
// OnComplete, but endless loops have no end to jump to, so that row stays at 2.5. OnKill runs once
// in all three, and the tween with another target lives on.
TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    const KillCase cases[] = {
        {"left where it is", false, false, 2.5f, 0},
        {"completed first", true, false, 10, 1},
        {"infinite loops cannot complete", true, true, 2.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completes = 0, kills = 0;
        auto* other = GameObject::Create("Other")->transform();
        Tween mine = FloatTo(10, 1)
                         .SetEase(Ease::Linear)
                         .SetLoops(c.infinite ? -1 : 1)
                         .SetTarget(t)
                         .OnComplete([&] { ++completes; })
                         .OnKill([&] { ++kills; });
        Tween theirs = Tweens::Move(other, {5, 0, 0}, 1);
        Quarters(1);
        EXPECT_EQ(Tweens::Kill(t, c.complete), 1);
        EXPECT_NEAR(value, c.expectedValue, 1e-4f);
        EXPECT_EQ(completes, c.expectedCompletes);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(mine.IsActive());
        EXPECT_TRUE(theirs.IsActive());
        Quarters(1);
        EXPECT_NEAR(value, c.expectedValue, 1e-4f); // no longer moves
        theirs.Kill();
    }
}

// No frame is run, so the kills also reach tweens that have not had an update yet. KillAll with
// completion still brings the remaining move to its end.
TEST_F(TweenTest, KillAllAndKillByIdReachEveryRunningTween) {
    int kills = 0;
    FloatTo(1, 1).SetId(7).OnKill([&] { ++kills; });
    Tweens::Scale(t, 2.0f, 1).SetId(7).OnKill([&] { ++kills; });
    Tween other = Tweens::Move(t, {1, 0, 0}, 1);
    EXPECT_EQ(Tweens::KillById(7), 2);
    EXPECT_EQ(kills, 2);
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tweens::KillAll(true), 1);
    ExpectNear(t->position(), {1, 0, 0});
    EXPECT_EQ(Tweens::GetStats().tweeners, 0);
}

// Complete is called before any frame, so the tween has to start first; that is why OnStart comes
// ahead of the other two callbacks.
TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsBack) {
    std::vector<std::string> calls;
    Tween tween = FloatTo(4, 2)
                      .OnStart([&] { calls.push_back("start"); })
                      .OnComplete([&] { calls.push_back("complete"); })
                      .OnKill([&] { calls.push_back("kill"); });
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(tween.IsActive());
}

// The paused second does not count: 0.25 s before it and 0.75 s after it make up the full run.
// Restart writes the start value at once, without waiting for a frame.
TEST_F(TweenTest, PausePlayAndRestart) {
    Tween tween = FloatTo(1, 1).SetEase(Ease::Linear).SetAutoKill(false);
    Quarters(1);
    tween.Pause();
    Quarters(4);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    Quarters(3);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive()); // auto-kill is off
    tween.Restart();
    EXPECT_FLOAT_EQ(value, 0);
    Quarters(2);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
}

// A handle must recognise that its tween is gone even if the pool slot is in use again. If these
// calls reached next, it would be completed or killed.
TEST_F(TweenTest, AFinishedHandleIsInert) {
    int completes = 0;
    Tween tween = FloatTo(1, 0.25f).OnComplete([&] { ++completes; });
    Quarters(1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
    // Calls on a dead handle do nothing, also when its pool slot was taken by a new tween.
    Tween next = FloatTo(5, 1);
    tween.SetLoops(3).OnComplete([&] { completes += 100; }).Restart();
    tween.Complete();
    tween.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(next.IsComplete());
    EXPECT_EQ(Tween().Duration(), 0);
}

// SetUpdate(true) puts a tween on real time, so it finishes while the other stands still. At scale
// 2, two quarter-second frames give the game-time tween its full second.
TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroRealTimeGoesOn) {
    auto* other = GameObject::Create("Real")->transform();
    Tween game = Tweens::Move(t, {1, 0, 0}, 1);
    Tween real = Tweens::Move(other, {1, 0, 0}, 1).SetUpdate(true);
    Time::SetTimeScale(0);
    Quarters(4);
    ExpectNear(t->position(), {0, 0, 0});
    ExpectNear(other->position(), {1, 0, 0});
    EXPECT_TRUE(game.IsActive());
    EXPECT_FALSE(real.IsActive());
    Time::SetTimeScale(2);
    Quarters(2);
    ExpectNear(t->position(), {1, 0, 0});
}

// Three kinds of tie to a target are covered: a transform tween, a typed tween whose getter and
// setter receive the component, and a plain float tween tied to the holder through SetTarget
// alone.
TEST_F(TweenTest, ADestroyedTargetStopsItsTweenQuietly) {
    int calls = 0;
    auto counted = [&] { ++calls; };
    Tween move = Tweens::Move(t, {1, 0, 0}, 1).OnUpdate(counted).OnComplete(counted).OnKill(counted);

    struct Holder : Component {
        float level = 0;
    };
    auto* holder = GameObject::Create("Holder")->AddComponent<Holder>();
    int sets = 0;
    Tween typed = Tweens::To(
        holder, [](Holder& h) { return h.level; },
        [&sets](Holder& h, float v) {
            h.level = v;
            ++sets;
        },
        1.0f, 1);
    Tween guarded = FloatTo(1, 1).SetTarget(holder).OnComplete(counted).OnKill(counted);
    Quarters(1);
    EXPECT_EQ(calls, 1); // the transform tween's first update
    EXPECT_EQ(sets, 1);
    Object::Destroy(object);
    Object::Destroy(holder->gameObject());
    Quarters(1); // destruction runs at the end of this frame
    float valueAtDestroy = value;
    // The counters are cleared only now because the tweens may still update in the frame that ends
    // with the destruction.
    calls = sets = 0;
    move.Kill(); // killed by hand after the destruction: still no OnKill
    // Two seconds is longer than any of the three tweens, so a late OnComplete would show up here.
    Quarters(8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sets, 0);
    EXPECT_FLOAT_EQ(value, valueAtDestroy);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(typed.IsActive());
    EXPECT_FALSE(guarded.IsActive());
    EXPECT_EQ(Tweens::GetStats().tweeners, 0);
}

// The first punch lasts 0.25 s and is cut into 20 frames, since a single quarter-second frame
// would step over the whole swing. Its peak is start plus strength, 1 + 0.1.
TEST_F(TweenTest, PunchSwingsOutAndReturnsExactlyToTheStart) {
    t->localScale = {1, 1, 1};
    Vector3 largest;
    Tween punch = Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.25f, 2, 0.2f).OnUpdate([&] {
        if (t->localScale.x > largest.x) largest = t->localScale;
    });
    Frames(20, 0.25 / 20);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(t->localScale, (Vector3{1, 1, 1}));
    EXPECT_NEAR(largest.x, 1.1f, 1e-3f);

    // Many swings, each back past the start by the elasticity share of the one before.
    t->localPosition = {0, 2, 0};
    float lowest = 2;
    Tweens::PunchPosition(t, {0, 1, 0}, 1, 10, 1).OnUpdate([&] {
        lowest = std::min(lowest, t->localPosition.y);
    });
    RunSeconds(1.1, 1.0 / 100);
    EXPECT_EQ(t->localPosition, (Vector3{0, 2, 0}));
    // The punch pushes upwards from 2, so a low point under 1.2 proves a swing of more than 0.8 to
    // the other side.
    EXPECT_LT(lowest, 1.2f);
}

// Seed and position are reset on each call, so runs with equal seeds must match. step has to
// outlast the 1 s shake, because OnUpdate writes to the local samples; 12 frames of 0.1 s do.
std::vector<Vector3> ShakeSamples(Transform* x, std::uint64_t seed, const std::function<void(int)>& step) {
    Random::InitState(seed);
    x->localPosition = {};
    std::vector<Vector3> samples;
    Tweens::ShakePosition(x, 1, Vector3{1, 2, 0}, 10, 90).OnUpdate([&] {
        samples.push_back(x->localPosition);
    });
    step(12);
    return samples;
}

TEST_F(TweenTest, ShakeIsDeterministicUnderAFixedSeedAndEndsAtTheStart) {
    auto step = [this](int n) { Frames(n, 0.1); };
    auto first = ShakeSamples(t, 42, step);
    ExpectNear(t->localPosition, {0, 0, 0}, 0);
    auto again = ShakeSamples(t, 42, step);
    auto otherSeed = ShakeSamples(t, 43, step);
    // One sample for each 0.1 s frame of the 1 s shake; the two spare frames add none.
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, otherSeed);
    // Without this flag a shake that never moved would satisfy the limits below.
    bool moved = false;
    for (auto p : first) {
        EXPECT_LE(std::fabs(p.x), 1.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.y), 2.0f + 1e-4f);
        EXPECT_EQ(p.z, 0); // no strength on z
        moved = moved || p.SqrMagnitude() > 0.01f;
    }
    EXPECT_TRUE(moved);
}

// Parameters are taken by value because the coroutine keeps them in its own frame after the caller
// has gone on. The shared pointer lets the test read the result later.
Task<void> AwaitAndRecord(Tween tween, std::shared_ptr<std::int64_t> frame) {
    co_await tween.AwaitCompletion();
    *frame = Time::FrameCount();
}

// -1 marks a task that has not resumed yet. A kill also ends the wait: it comes after frame 3, so
// that task resumes in frame 4.
TEST_F(TweenTest, ATaskAwaitsCompletionOrKill) {
    auto completed = std::make_shared<std::int64_t>(-1), killed = std::make_shared<std::int64_t>(-1),
         inert = std::make_shared<std::int64_t>(-1);
    Tween finishing = FloatTo(1, 0.5f);
    Tween dropped = Tweens::Move(t, {1, 0, 0}, 5);
    AwaitAndRecord(finishing, completed).Forget();
    AwaitAndRecord(dropped, killed).Forget();
    AwaitAndRecord(Tween(), inert).Forget();
    EXPECT_EQ(*inert, 0); // nothing to wait for
    Quarters(2);          // completes in frame 2's tweens phase
    EXPECT_EQ(*completed, -1);
    Quarters(1); // resumed at the next tasks phase
    EXPECT_EQ(*completed, 3);
    EXPECT_EQ(*killed, -1);
    dropped.Kill();
    Quarters(1);
    EXPECT_EQ(*killed, 4);
}

// self is declared before the tween because its callback captures it by reference and reads it
// only when a frame runs. The chained scale starts inside the first frame's update and still needs
// a full 0.25 s, reaching 3 one frame later.
TEST_F(TweenTest, CallbacksMayChainAndKillTweens) {
    // A tween that starts the next one from its OnComplete, and one that kills itself in OnUpdate.
    Tween self;
    int updates = 0;
    self = FloatTo(1, 1).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    Tweens::Scale(t, 2.0f, 0.25f).OnComplete([this] { Tweens::Scale(t, 3.0f, 0.25f); });
    Quarters(1);
    ExpectNear(t->localScale, {2, 2, 2});
    Quarters(1);
    ExpectNear(t->localScale, {3, 3, 3});
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.IsActive());
}

// Tweens and sequences have separate limits, and one more than the limit raises it by one here.
// The tweens made before the growth must go on, so all three values reach 1.
TEST_F(TweenTest, CapacityGrowsWithAWarning) {
    Tweens::SetCapacity(2, 1);
    std::vector<Tween> tweens;
    float values[3] = {0, 0, 0};
    // The loop variable is a reference, so each lambda captures an element of values rather than a
    // copy that dies with the iteration.
    for (float& v : values)
        tweens.push_back(Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.25f));
    EXPECT_TRUE(LogContains("Tweens: capacity of 2 tweens reached, raised to 3."));
    EXPECT_EQ(Tweens::GetStats().tweenerCapacity, 3);
    EXPECT_EQ(Tweens::GetStats().tweeners, 3);
    Quarters(1);
    for (float v : values)
        EXPECT_FLOAT_EQ(v, 1);
    Tweens::CreateSequence();
    Tweens::CreateSequence();
    EXPECT_TRUE(LogContains("Tweens: capacity of 1 sequences reached, raised to 2."));
}

// Unlike Kill, a reset drops the tween without even calling OnKill, and the capacity of 1250 set
// just before goes back to 200.
TEST_F(TweenTest, RuntimeResetClearsEveryTweenWithoutCallbacks) {
    int calls = 0;
    Tween tween = FloatTo(1, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Tweens::SetCapacity(1250, 50);
    Runtime::Get().Reset();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls, 0);
    auto stats = Tweens::GetStats();
    EXPECT_EQ(stats.tweeners, 0);
    EXPECT_EQ(stats.tweenerCapacity, 200);
}

} // namespace
