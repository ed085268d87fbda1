/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays it, whether
 * looped, nested, killed or completed. A test builds the timeline first, because a sequence takes
 * no more parts once it has started, then steps quarter-second frames and compares values,
 * callback order and handle state. Tweens put into a sequence are driven and released by it and no
 * longer answer to their own handle or target.
 */
#include "TweenFixture.h"

#include "engine/core/Time.h"

#include <string>
#include <vector>

using namespace Engine;
using TweenTests::ExpectNear;

namespace {

class SequenceTest : public TweenTests::TweenFixture {
protected:
    // Records "<what>@<game time>" (quarter-second frames keep the times exact).
    std::function<void()> Mark(std::string what) {
        // The name is captured by copy, since the callback runs after Mark has returned. Four
        // characters of the time are enough below ten seconds: 0.500000 becomes 0.50.
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::GameTime()).substr(0, 4)); };
    }
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackTiming) {
    auto* other = GameObject::Create("Other")->transform();
    float inserted = 0;
    Tween a = Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear).OnStart(Mark("a+")).OnComplete(Mark("a-"));
    Tween b = Tweens::Scale(other, 2.0f, 0.5f).OnStart(Mark("b+")).OnComplete(Mark("b-"));
    Tween c = Tweens::To([&] { return inserted; }, [&](float v) { inserted = v; }, 1.0f, 0.25f)
                  .OnStart(Mark("c+"))
                  .OnComplete(Mark("c-"));
    // The last call shifts everything already placed by 0.5 s: a runs 0.5 to 1.5, b 0.5 to 1, c
    // 0.75 to 1, and the callback sits at 2, which is also the total length.
    Sequence s = Tweens::CreateSequence()
                     .Append(a)            // 0 .. 1
                     .Join(b)              // 0 .. 0.5
                     .AppendInterval(0.5f) // the timeline ends at 1.5
                     .AppendCallback(Mark("callback"))
                     .Insert(0.25f, c) // 0.25 .. 0.5
                     .PrependInterval(0.5f);
    s.OnComplete(Mark("sequence-"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Quarters(3); // 0.75 s: a is a quarter of the way
    EXPECT_NEAR(t->localPosition.x, 0.25f, 1e-4f);
    Quarters(5);
    // Some events share a frame, so the list also fixes the order within it: the sequence reports
    // its end after its last callback.
    EXPECT_EQ(events, (std::vector<std::string>{"a+@0.50", "b+@0.50", "c+@0.75", "b-@1.00", "c-@1.00",
                                                "a-@1.50", "callback@2.00", "sequence-@2.00"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(a.IsActive()); // released with its sequence
    ExpectNear(other->localScale, {2, 2, 2});
    EXPECT_FLOAT_EQ(inserted, 1);
}

// The second move reads its start only when its turn comes, so it goes from 1 to 3 and is at 2
// after 0.75 s. A start read at creation would give 1.5.
TEST_F(SequenceTest, EachAppendedTweenStartsWhereThePreviousEnded) {
    Tweens::CreateSequence()
        .Append(Tweens::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(t, 3, 0.5f).SetEase(Ease::Linear));
    Quarters(3);
    EXPECT_NEAR(t->localPosition.x, 2, 1e-4f);
}

TEST_F(SequenceTest, ANestedTweensDelayShiftsItOnTheTimeline) {
    Tween late = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Sequence s = Tweens::CreateSequence().Append(late);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Quarters(2);
    EXPECT_FLOAT_EQ(value, 0);
    Quarters(1);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

struct SequenceLoopCase {
    const char* name;
    LoopType type;
    std::vector<float> samples; // x after each quarter second
    std::vector<std::string> calls;
};

// A frame that lands on a loop boundary shows the next loop's start: Restart reads 0 at 1 s, and
// only the last loop stays at 2. The callback at 0.6 s is crossed once per loop, also backwards:
// Yoyo's second loop passes it at 1.4 s.
TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    // Two moves of the same axis, x 0 -> 1 -> 2 over 1 s: a new loop must put the later one back first.
    const SequenceLoopCase cases[] = {
        {"restart", LoopType::Restart, {0.5f, 1, 1.5f, 0, 0.5f, 1, 1.5f, 2}, {"mid", "mid"}},
        {"yoyo", LoopType::Yoyo, {0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0}, {"mid", "mid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->localPosition = {};
        std::vector<std::string> calls;
        Sequence s = Tweens::CreateSequence()
                         .Append(Tweens::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
                         .Append(Tweens::LocalMoveX(t, 2, 0.5f).SetEase(Ease::Linear))
                         .InsertCallback(0.6f, [&] { calls.push_back("mid"); });
        s.SetLoops(2, c.type);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            Quarters(1);
            EXPECT_NEAR(t->localPosition.x, c.samples[i], 1e-4f) << "after " << (i + 1) * 0.25 << " s";
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(s.IsActive());
    }
}

// The loops begin at 0, 0.5 and 1 s and each one crosses time zero, so the count is 1 after the
// first frame and 3 by 1.5 s.
TEST_F(SequenceTest, CallbackAtTheStartFiresOnEveryRestartLoop) {
    int starts = 0;
    Sequence s = Tweens::CreateSequence().AppendCallback([&] { ++starts; }).AppendInterval(0.5f);
    s.SetLoops(3);
    Quarters(1);
    EXPECT_EQ(starts, 1);
    Quarters(5);
    EXPECT_EQ(starts, 3);
    EXPECT_FALSE(s.IsActive());
}

// The sequence is found by its own target, counts as one kill whatever it holds, and takes the
// child along, which leaves both pool counts at zero.
TEST_F(SequenceTest, KillingASequenceKillsWhatItDrives) {
    int kills = 0;
    Tween child = Tweens::LocalMoveX(t, 1, 1);
    Sequence s = Tweens::CreateSequence().Append(child);
    s.SetTarget(object).OnKill([&] { ++kills; });
    child.Kill(); // a nested tween is driven by its sequence only
    EXPECT_TRUE(child.IsActive());
    Quarters(1);
    EXPECT_EQ(Tweens::Kill(t), 0); // the nested tween is not found by its own target
    EXPECT_EQ(Tweens::Kill(object), 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(Tweens::GetStats().tweeners, 0);
    EXPECT_EQ(Tweens::GetStats().sequences, 0);
}

// The kill comes at 0.25 s, inside the first move. The rest is played out at once in timeline
// order, so the move that had not begun also reaches its end.
TEST_F(SequenceTest, CompletingASequenceRunsEveryCallbackAndEndsEveryTween) {
    std::vector<std::string> calls;
    Sequence s = Tweens::CreateSequence()
                     .Append(Tweens::LocalMoveX(t, 1, 1))
                     .AppendCallback([&] { calls.push_back("first"); })
                     .Append(Tweens::LocalMoveY(t, 2, 1))
                     .AppendCallback([&] { calls.push_back("second"); });
    Quarters(1);
    s.Kill(true);
    ExpectNear(t->localPosition, {1, 2, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// Both refusals log a message and change nothing: the running tween keeps playing by itself, and
// the sequence that refused it stays at length 0.
TEST_F(SequenceTest, AStartedSequenceOrAForeignTweenCannotBeAdded) {
    Sequence s = Tweens::CreateSequence().Append(FloatTo(1, 1));
    Tween running = Tweens::Scale(t, 2.0f, 1);
    Quarters(1);
    s.Append(Tweens::LocalMoveX(t, 5, 1));
    EXPECT_TRUE(LogContains("Tweens: a sequence cannot be changed once it has started."));
    Sequence other = Tweens::CreateSequence().Append(running); // already started on its own
    EXPECT_TRUE(LogContains("Tweens: only a new tween of its own can be added to a sequence."));
    EXPECT_TRUE(running.IsPlaying());
    EXPECT_FLOAT_EQ(other.Duration(), 0);
}

TEST_F(SequenceTest, AnInfiniteTweenPlaysOnceInsideASequence) {
    Sequence s = Tweens::CreateSequence().Append(FloatTo(1, 0.5f).SetLoops(-1));
    EXPECT_TRUE(LogContains("Tweens: a tween that loops for ever plays once inside a sequence."));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Quarters(2);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(s.IsActive());
}

// inner fills 0.5 to 1 s of outer, so x is halfway at 0.75 s; at 1 s its callback comes before the
// outer one.
TEST_F(SequenceTest, ASequenceCanPlayInsideAnother) {
    Sequence inner = Tweens::CreateSequence()
                         .Append(Tweens::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
                         .AppendCallback(Mark("inner"));
    Sequence outer =
        Tweens::CreateSequence().AppendInterval(0.5f).Append(inner).AppendCallback(Mark("outer"));
    inner.Append(outer); // a nested sequence is complete; and a sequence never goes inside itself
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    Quarters(3);
    EXPECT_NEAR(t->localPosition.x, 0.5f, 1e-4f);
    Quarters(1);
    EXPECT_EQ(events, (std::vector<std::string>{"inner@1.00", "outer@1.00"}));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

} // namespace
