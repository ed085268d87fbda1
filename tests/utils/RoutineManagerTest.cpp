/*
 * Checks a pool that queues routines and starts a limited number of them per frame. Queuing runs
 * none of a routine's body; a later frame of the manager starts up to maxConcurrentRoutines from
 * the queue. MarkStart notes the frame number when its body begins, so the tests step frames by
 * hand and read those numbers and the queue length to see what started when.
 */
#include "support/EngineFixture.h"

#include "Utils/Logger.h"
#include "Utils/RoutineManager.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

using Ostrel::RoutineManager;

namespace {

// Records the frame in which it started, then waits a frame and ends.
Engine::Routine MarkStart(std::vector<std::int64_t>* startedIn) {
    // Runs when the routine is first resumed, not when MarkStart is called, so the entry marks the
    // real start.
    startedIn->push_back(Engine::Time::FrameCount());
    co_yield nullptr;
}

class RoutineManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Ostrel::Logging::Logger::ResetConfiguration();
        manager = Engine::GameObject::Create("Routine Manager")->AddComponent<RoutineManager>();
    }
    RoutineManager* manager = nullptr;
    std::vector<std::int64_t> startedIn;
};

TEST_F(RoutineManagerTest, TwentyQueuedInOneFrameStartFifteenThenFive) {
    for (int i = 0; i < 20; ++i)
        manager->StartRoutineInPool(MarkStart(&startedIn));
    EXPECT_TRUE(startedIn.empty()) << "queuing starts nothing";

    Frame();
    // The limit is 15, which leaves 20 - 15 = 5 for the next frame.
    EXPECT_EQ(startedIn.size(), 15u);
    EXPECT_EQ(manager->QueuedCount(), 5u);
    Frame();
    EXPECT_EQ(startedIn.size(), 20u);
    EXPECT_EQ(manager->QueuedCount(), 0u);
    // Index 14 is the last start of the first frame and index 15 the first start of the second.
    EXPECT_EQ(startedIn[14] + 1, startedIn[15]);
}

TEST_F(RoutineManagerTest, ARoutineQueuedDuringAFrameStartsInALaterOne) {
    // Queued from another component's Update in the same frame, before or after the manager's own Update.
    struct Queuer : Engine::Component {
        RoutineManager* target = nullptr;
        std::vector<std::int64_t>* log = nullptr;
        bool done = false;
        void Update() override {
            // Queues in the first Update only; otherwise the second frame would queue another
            // routine.
            if (!done) target->StartRoutineInPool(MarkStart(log));
            done = true;
        }
    };
    auto* queuer = Engine::GameObject::Create("Queuer")->AddComponent<Queuer>();
    queuer->target = manager;
    queuer->log = &startedIn;
    Frame();
    // Read after the frame has ended, this is still the number of the frame in which Update queued
    // the routine.
    std::int64_t queuedIn = Engine::Time::FrameCount();
    EXPECT_TRUE(startedIn.empty());
    Frame();
    ASSERT_EQ(startedIn.size(), 1u);
    EXPECT_EQ(startedIn[0], queuedIn + 1);
}

TEST_F(RoutineManagerTest, TheSameRoutineIsQueuedOnceAndCanBeQueuedAgainOnlyWhileUnstarted) {
    // The shared pointer lets the test hand in the very same routine several times.
    auto routine = std::make_shared<Engine::Routine>(MarkStart(&startedIn));
    manager->StartRoutineInPool(routine);
    manager->StartRoutineInPool(routine);
    EXPECT_EQ(manager->QueuedCount(), 1u);
    Frame();
    EXPECT_EQ(startedIn.size(), 1u);

    manager->StartRoutineInPool(routine); // its body now runs in the manager
    EXPECT_EQ(manager->QueuedCount(), 0u);
    EXPECT_TRUE(LogContains("Cannot queue a routine"));
}

TEST_F(RoutineManagerTest, StartedRoutinesAreTheManagers) {
    manager->StartRoutineInPool(MarkStart(&startedIn));
    // The limit is applied when a frame starts routines and not when they are queued, so this one
    // waits at 0 and starts once the limit is 15 again.
    manager->maxConcurrentRoutines = 0;
    Frame();
    EXPECT_TRUE(startedIn.empty()) << "no starts while the limit is 0";
    manager->maxConcurrentRoutines = 15;
    Frame();
    EXPECT_EQ(startedIn.size(), 1u);
}

TEST_F(RoutineManagerTest, TheFirstManagerIsInstanceAndALaterOneRemovesItself) {
    EXPECT_EQ(RoutineManager::Instance(), manager);
    // A Ref reports that its object is gone, where a raw pointer would dangle after the frame.
    Engine::Ref<RoutineManager> second = Engine::GameObject::Create("Second")->AddComponent<RoutineManager>();
    Frame();
    EXPECT_TRUE(second.IsNull()) << "the later manager removed itself";
    EXPECT_EQ(RoutineManager::Instance(), manager);
}

} // namespace
