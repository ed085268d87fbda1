/*
 * Checks a component's coroutines and its calls by name against the frame clock. The worker's
 * routines append a line to its log at each step, so the log's contents after a given number of
 * frames show when each part ran. Starting a routine runs it to its first yield at once; later
 * steps need frames from the fixture. Timed calls only count up a number, through a name
 * registered in `Awake`.
 */
#include "support/EngineFixture.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class Worker : public Component {
public:
    std::vector<std::string> log;
    int spawned = 0;
    void Awake() override {
        RegisterInvokable("Spawn", [this] { ++spawned; });
    }
    // The routine keeps only a plain pointer to the worker and uses it after every yield, so the
    // worker must be alive whenever the routine is stepped.
    static Routine Steps(Worker* self, float seconds) {
        self->log.push_back("begin");
        co_yield nullptr;
        self->log.push_back("next frame");
        co_yield WaitForSeconds{seconds};
        self->log.push_back("after wait");
        co_yield Nested(self);
        self->log.push_back("end");
    }
    static Routine Nested(Worker* self) {
        self->log.push_back("nested");
        co_yield nullptr;
        self->log.push_back("nested end");
    }
};

using RoutineTest = TestSupport::EngineFixture;

TEST_F(RoutineTest, RoutineRunsToItsFirstYieldThenStepsPerFrame) {
    auto* w = GameObject::Create("W")->AddComponent<Worker>();
    w->StartCoroutine(Worker::Steps(w, 0.5f));
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
    Frame();
    EXPECT_EQ(w->log.back(), "next frame");
    // Just short of the 0.5 second wait, so the routine must still be held there.
    RunSeconds(0.45);
    EXPECT_EQ(w->log.back(), "next frame");
    // Single frames stop the test in the very frame the wait ends; a longer run could also pass
    // "nested end".
    while (w->log.size() < 3)
        Frame();
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "next frame", "after wait", "nested"}))
        << "a nested routine starts in the frame it is yielded";
    Frame();
    EXPECT_EQ(w->log,
              (std::vector<std::string>{"begin", "next frame", "after wait", "nested", "nested end", "end"}))
        << "the parent goes on in the frame the nested routine ends";
}

TEST_F(RoutineTest, DisablingTheComponentStopsItsRoutines) {
    auto* w = GameObject::Create("W")->AddComponent<Worker>();
    auto handle = w->StartCoroutine(Worker::Steps(w, 0.1f));
    // "begin" is already logged, as the start ran to the first yield. The 0.5 seconds below would
    // cover the whole routine if it were still stepped.
    w->SetEnabled(false);
    EXPECT_FALSE(w->IsRoutineRunning(handle));
    RunSeconds(0.5);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingCallByName) {
    auto* w = GameObject::Create("W")->AddComponent<Worker>();
    w->Invoke("Spawn", 0.5f);
    EXPECT_TRUE(w->IsInvoking("Spawn"));
    RunSeconds(0.4);
    EXPECT_EQ(w->spawned, 0);
    RunSeconds(0.2);
    EXPECT_EQ(w->spawned, 1);
    // Without a name the question covers any pending call.
    EXPECT_FALSE(w->IsInvoking());
    w->InvokeRepeating("Spawn", 0.0f, 0.25f);
    // The extra hundredth carries the run past the call due at 1.0.
    RunSeconds(1.01);
    EXPECT_EQ(w->spawned, 1 + 5); // at 0, 0.25, 0.5, 0.75, 1.0
    w->CancelInvoke("Spawn");
    RunSeconds(1.0);
    EXPECT_EQ(w->spawned, 6);
}

TEST_F(RoutineTest, InvokingAnUnknownNameLogsAnError) {
    auto* w = GameObject::Create("W")->AddComponent<Worker>();
    // An unknown name is reported in the log and leaves nothing pending.
    w->Invoke("Missing", 0);
    EXPECT_TRUE(LogContains("Missing couldn't be called"));
    EXPECT_FALSE(w->IsInvoking());
}

} // namespace
