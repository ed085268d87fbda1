// The manager's one-at-a-time queue, its misuse warnings, the stored flags and the skip of a phase whose
// target or object went away.
#include "TutorialFixture.h"

#include "engine/core/Ref.h"

namespace TutorialTests {

using Ostrel::Tutorial::TutorialBase;

// Follows two phases through the queue, from a repeated request to the removal of the finished
// one.
TEST_F(TutorialFixture, SecondPhaseQueuesOnceAndStartsWhenTheFirstCompletes) {
    First* first = MakePhase<First>();
    Second* second = MakePhase<Second>();
    manager->RegisterTutorial(first);
    manager->RegisterTutorial(second);
    std::vector<TutorialBase*> started;
    manager->OnTutorialPhaseStarted.Subscribe(manager, [&](TutorialBase* t) { started.push_back(t); });

    manager->StartTutorial<First>();
    manager->StartTutorial<Second>();
    // A phase that is already waiting is not added again, so both the log count and the queue
    // length stay at 1.
    manager->StartTutorial<Second>();
    manager->StartTutorial<First>(); // already the active one: nothing
    EXPECT_EQ(CountLines("Tutorial of type SecondPhase is added to the queue."), 1);
    EXPECT_EQ(manager->QueuedCount(), 1u);
    EXPECT_EQ(manager->ActiveTutorial(), first);
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());

    // Completing the first phase starts the waiting one within the same call, with no frame in
    // between. The start event has then fired twice, for the first phase and then the second.
    first->Finish();
    EXPECT_EQ(manager->ActiveTutorial(), second);
    EXPECT_TRUE(second->IsActive());
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], second);
    EXPECT_EQ(store->GetData<int>("one-completed"), 1);
    // The active flag is cleared along with setting the completed one, so a finished phase is not
    // stored as still running.
    EXPECT_EQ(store->GetData<int>("one-active"), 0);

    // The reference is taken while the object is alive and reads as null once it is destroyed. The
    // plain pointer would dangle after the frame and must not be used.
    Engine::Ref<First> gone(first);
    Frame();
    EXPECT_EQ(gone.Get(), nullptr) << "a completed phase's object goes";
    // The null pointer only tells the lookup which type to search for.
    First* none = nullptr;
    EXPECT_FALSE(manager->TryGetTutorial(none));
}

// Pairs wrong calls with the message they log, and checks in between that the active phase stays
// the same.
TEST_F(TutorialFixture, MisuseIsLoggedAndChangesNothing) {
    First* first = MakePhase<First>();
    Second* second = MakePhase<Second>();
    manager->RegisterTutorial(first);
    manager->RegisterTutorial(first);
    EXPECT_TRUE(LogContains("Tutorial of type FirstPhase is already registered."));
    EXPECT_EQ(manager->GetTutorial<Second>(), nullptr);
    EXPECT_TRUE(LogContains("Tutorial of type SecondPhase is not registered."));
    manager->UnregisterTutorial(nullptr);
    EXPECT_TRUE(LogContains("Cannot unregister a null tutorial."));
    manager->CompleteTutorial(nullptr);
    EXPECT_TRUE(LogContains("Cannot complete a null tutorial."));

    manager->RegisterTutorial(second);
    manager->StartTutorial<First>();
    // The second phase is registered but not active, so the manager refuses to complete it and the
    // first stays active.
    manager->CompleteTutorial(second);
    EXPECT_TRUE(LogContains("Couldn't complete tutorial, as it is not the active tutorial."));
    EXPECT_EQ(manager->ActiveTutorial(), first);
    Second* found = nullptr;
    EXPECT_TRUE(manager->TryGetTutorial(found));
    EXPECT_EQ(found, second);

    // These calls go to the phases directly, past the manager, and meet the phases' own checks.
    // The messages tell the two apart: a phase logs its tutorial name, "First", while the manager
    // logs the kind, "FirstPhase".
    first->StartTutorial();
    EXPECT_TRUE(LogContains("First is already active."));
    second->CompleteTutorial();
    EXPECT_TRUE(LogContains("Second is not active."));
    EXPECT_FALSE(second->IsCompleted());
}

TEST_F(TutorialFixture, StoredFlagsCarryAPhaseAcrossLaunches) {
    // The flag has to be stored before the phase is made, because a completed phase removes itself
    // on creation.
    store->SetData<int>("one-completed", 1);
    Engine::Ref<First> completed(MakePhase<First>());
    Frame();
    EXPECT_EQ(completed.Get(), nullptr) << "a completed phase removes itself when created";

    store->SetData<int>("two-active", 1);
    Second* second = MakePhase<Second>();
    // No start call follows: the stored active flag alone makes registration start the phase, as
    // after a launch in the middle of it.
    manager->RegisterTutorial(second);
    EXPECT_EQ(manager->ActiveTutorial(), second) << "registering a stored active phase starts it";

    manager->SetCoreTutorialsCompleted();
    EXPECT_EQ(store->GetData<int>("core-tutorials-completed"), 1);
    EXPECT_TRUE(manager->HasCoreTutorialsCompleted());
}

TEST_F(TutorialFixture, QueuedPhaseDestroyedBeforeItsTurnIsSkippedAndTheQueueWaits) {
    First* first = MakePhase<First>();
    Second* second = MakePhase<Second>();
    manager->RegisterTutorial(first);
    manager->RegisterTutorial(second);
    manager->StartTutorial<First>();
    manager->StartTutorial<Second>();
    Engine::Object::Destroy(second->gameObject());
    // The frame carries out the destruction before the first phase finishes, so its turn comes
    // when the object is already gone. With nothing else queued, no phase becomes active.
    Frame();
    first->Finish();
    EXPECT_EQ(manager->ActiveTutorial(), nullptr);
    EXPECT_FALSE(manager->IsAnyTutorialActive());
}

TEST_F(TutorialFixture, ActivePhaseThatGoesAwayRestoresTheWorldAndLetsTheNextRun) {
    First* first = MakePhase<First>();
    Second* second = MakePhase<Second>();
    manager->RegisterTutorial(first);
    manager->RegisterTutorial(second);
    int ended = 0;
    manager->OnTutorialPhaseCompleted.Subscribe(manager, [&](TutorialBase*) { ++ended; });
    manager->StartTutorial<First>();
    manager->StartTutorial<Second>();

    // The active phase is destroyed without Finish. By the end of the frame the manager has
    // announced its end, cleared its active flag and started the waiting phase, but has not stored
    // it as completed.
    Engine::Object::Destroy(first->gameObject());
    Frame();
    EXPECT_EQ(ended, 1) << "panel and trail hear that the phase ended";
    EXPECT_EQ(manager->ActiveTutorial(), second);
    EXPECT_EQ(store->GetData<int>("one-active"), 0);
    EXPECT_EQ(store->GetData<int>("one-completed"), 0) << "it comes again at the next launch";

    // Skipping ends the phase but leaves it registered, so the lookup below still finds it.
    // Completing it would have led to its object being removed.
    manager->SkipTutorial(second);
    EXPECT_EQ(manager->ActiveTutorial(), nullptr);
    EXPECT_FALSE(second->IsActive());
    Second* again = nullptr;
    EXPECT_TRUE(manager->TryGetTutorial(again)) << "a skipped phase may start again";
}

} // namespace TutorialTests
