/*
 * Runs the manager against real counters and simple stations to pin down how customers are spread
 * over lines, when the manager starts, and how stations are handed out. Counters add themselves to
 * the manager, stations are registered by hand, and Initialize is called directly where the three
 * second wait is not the subject. A reservation links three things, the counter, the station and
 * the front customer, and several tests check or undo it from more than one side. The last test
 * lets one customer go through all the stages in order.
 */
#include "CustomerFixture.h"

#include "engine/content/Assets.h"

#include <gtest/gtest.h>

#include <map>

namespace CustomerTesting {
namespace {

class CustomerManagerTest : public CustomerFixture {
protected:
    void SetUp() override {
        CustomerFixture::SetUp();
        // Made ahead of the counters, which add themselves to the manager's list when the tests
        // create them.
        manager = MakeManager();
    }
    CustomerManager* manager = nullptr;
};

TEST_F(CustomerManagerTest, ASecondManagerRemovesItself) {
    // A Ref is used because the object is expected to be gone after the frame. It then tests as
    // false, where a plain pointer would dangle.
    Engine::Ref<CustomerManager> second(MakeManager({5, 0, 5}));
    Frame();
    EXPECT_EQ(CustomerManager::Instance(), manager);
    EXPECT_FALSE(second) << "the duplicate is destroyed";
}

// The spawn goes to the line with the fewest customers; ties go to the earliest registered.
TEST_F(CustomerManagerTest, ASpawnJoinsTheEmptiestLineWithRoom) {
    struct Case {
        int first, second;
        int expected; // 0 first, 1 second, -1 none
    };
    // Both lines hold 4. With 4 and 3 the second has one place left and gets the spawn; with 4 and
    // 4 no line has room, so the result is null rather than a customer without a line.
    const Case cases[] = {{1, 0, 1}, {0, 0, 0}, {2, 1, 1}, {4, 3, 1}, {4, 4, -1}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.first) + " and " + std::to_string(tc.second));
        Counter* counters[] = {MakeCounter({-5, 0, 5}), MakeCounter({5, 0, 5})};
        const int fill[] = {tc.first, tc.second};
        for (int i = 0; i < 2; ++i)
            for (int n = 0; n < fill[i]; ++n)
                ASSERT_TRUE(Line(counters[i])->AddCustomerToQueue(Spawn({0, 0, 0}), false));
        Customer* spawned = manager->GenerateRandomCustomer(false);
        if (tc.expected < 0) {
            EXPECT_EQ(spawned, nullptr);
        } else {
            ASSERT_NE(spawned, nullptr);
            EXPECT_EQ(spawned->TargetCounter.Get(), counters[tc.expected]);
            EXPECT_TRUE(Line(counters[tc.expected])->Contains(spawned));
            EXPECT_LT(Flat(spawned->transform()->position(), kEntry), 0.5f)
                << "customers appear at the entry";
        }
        // The counters of one case must be gone before the next, or their lines would compete for
        // its spawn. The frame lets the destruction take effect.
        for (Counter* c : counters)
            Engine::Object::Destroy(c->gameObject());
        Frame();
    }
}

TEST_F(CustomerManagerTest, ThreeSecondsInEveryLineIsFilledAtOnce) {
    Counter* a = MakeCounter({-5, 0, 5});
    Counter* b = MakeCounter({5, 0, 5});
    // The manager does not start without a registered station, so this one is needed even though
    // no customer uses it here.
    manager->RegisterCustomerTarget(MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10}));
    // 2.9 s and then 3.1 s lie on either side of the start check at 3 s, which shows that it comes
    // neither early nor much late.
    RunSeconds(2.9);
    EXPECT_FALSE(manager->IsInitialized());
    RunSeconds(0.2);
    ASSERT_TRUE(manager->IsInitialized());
    ASSERT_EQ(Line(a)->CustomerCount(), 4);
    ASSERT_EQ(Line(b)->CustomerCount(), 4);
    for (Counter* c : {a, b})
        for (int i = 0; i < 4; ++i) {
            Customer* customer = Line(c)->CustomersInQueue[static_cast<size_t>(i)].Get();
            const Vector3 slot =
                Line(c)->QueuePosition()->position() - Line(c)->positionOffset * static_cast<float>(i);
            // Customers are already standing near their slots 0.1 s after the start, far too soon
            // to have walked from the entry at z -12.
            EXPECT_LT(Flat(customer->transform()->position(), slot), 0.35f);
        }
}

TEST_F(CustomerManagerTest, WithoutCustomerTargetsTheManagerNeverStarts) {
    MakeCounter({0, 0, 5});
    RunSeconds(3.5);
    EXPECT_FALSE(manager->IsInitialized());
    // The missing condition is met half a second after the check. The run then goes on to 6.5 s,
    // long enough for a second check three seconds after the first to show itself.
    manager->RegisterCustomerTarget(MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10}));
    RunSeconds(3);
    EXPECT_FALSE(manager->IsInitialized()) << "the check at 3 s is the only one";
    EXPECT_TRUE(pool->GetSpawnedCustomers().empty());
}

TEST_F(CustomerManagerTest, SpawnsComeEveryPeriodUntilTheLinesAreFull) {
    Counter* counter = MakeCounter({0, 0, 5}, 6);
    manager->RegisterCustomerTarget(MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10}));
    // Starting by hand fills the line at once, here to its limit of 6, and starts the spawn timer.
    manager->Initialize();
    ASSERT_EQ(Line(counter)->CustomerCount(), 6);
    // Taking three out leaves 3 of 6 places free for the timed spawns. The front is asked for anew
    // each time because it changes with each removal.
    for (int i = 0; i < 3; ++i)
        Line(counter)->RemoveCustomerFromQueue(Line(counter)->GetFirstCustomerInQueue());
    manager->generateCustomerPeriod = 0.5f;
    RunSeconds(0.45);
    EXPECT_EQ(Line(counter)->CustomerCount(), 3) << "the first attempt comes a period after the last one";
    // The clock now stands at 1.45 s, just short of a third attempt at 1.5 s, so two spawns raise
    // the count from 3 to 5.
    RunSeconds(1.0); // attempts at 0.5 s and 1.0 s
    EXPECT_EQ(Line(counter)->CustomerCount(), 5);
    // About ten more attempts fit in here, but one place is left, so the count stops at 6.
    RunSeconds(5);
    EXPECT_EQ(Line(counter)->CustomerCount(), 6);
}

TEST_F(CustomerManagerTest, TheRotationSkipsACounterWithoutCashierAndAdvances) {
    Counter* unstaffed = MakeCounter({-5, 0, 5});
    Counter* staffed = MakeCounter({5, 0, 5});
    // The second counter gets the cashier, so the rotation has to pass the first one before it can
    // reserve anything.
    staffed->AssignCashier(MakeCashier());
    auto* target = MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10});
    manager->RegisterCustomerTarget(target);
    manager->Initialize();

    // Each call examines one counter. Index 0 has no cashier, so this call reserves nothing and
    // moves the index to 1.
    manager->SetCountersCustomerTarget();
    EXPECT_EQ(manager->CheckoutIndex(), 1);
    EXPECT_EQ(unstaffed->CustomerTarget(), nullptr);
    // Index 1 has a cashier and a waiting customer, so the station is reserved and the index wraps
    // from 1 to 0.
    manager->SetCountersCustomerTarget();
    EXPECT_EQ(manager->CheckoutIndex(), 0);
    EXPECT_EQ(staffed->CustomerTarget(), target);
    // The station must hold the customer at the front, since that is the one the counter will
    // check out next.
    EXPECT_EQ(target->AssignedCustomer(), Line(staffed)->GetFirstCustomerInQueue());
}

TEST_F(CustomerManagerTest, WithNothingAvailableTheCounterKeepsItsTurn) {
    Counter* counter = MakeCounter({0, 0, 5});
    MakeCounter({6, 0, 5});
    counter->AssignCashier(MakeCashier());
    auto* target = MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10});
    // The only desk is closed and the other station is a toilet, so there is nothing the counter
    // may reserve although one station is free.
    target->open = false;
    manager->RegisterCustomerTarget(target);
    manager->RegisterCustomerTarget(MakeTarget(CustomerTargetType::Toilet, {4, 0, 10}));
    manager->Initialize();
    // Called twice so that an index that moved without a reservation would show. It stays at 0,
    // and the same counter is served as soon as the desk opens.
    manager->SetCountersCustomerTarget();
    manager->SetCountersCustomerTarget();
    EXPECT_EQ(manager->CheckoutIndex(), 0);
    EXPECT_EQ(counter->CustomerTarget(), nullptr) << "toilets are never reserved at the counter";
    target->open = true;
    manager->SetCountersCustomerTarget();
    EXPECT_EQ(counter->CustomerTarget(), target);
    EXPECT_EQ(manager->CheckoutIndex(), 1);
}

TEST_F(CustomerManagerTest, AfterTheLastCounterIsUnregisteredTheRotationExaminesAValidOne) {
    Counter* first = MakeCounter({-5, 0, 5});
    Counter* last = MakeCounter({5, 0, 5});
    first->AssignCashier(MakeCashier());
    auto* target = MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10});
    manager->RegisterCustomerTarget(target);
    manager->Initialize();
    manager->SetCountersCustomerTarget(); // first: reserved, index 1
    // Both sides of the reservation are cleared, the counter's and the station's. With either one
    // left, the counter could not make a new reservation below.
    first->SetCustomerTarget(nullptr);
    target->assigned.Reset();
    ASSERT_EQ(manager->CheckoutIndex(), 1);
    // Switching the object off takes its counter out of the list at once. The index of 1 now lies
    // past the end of a list of one.
    last->gameObject()->SetActive(false);
    ASSERT_EQ(manager->Counters().size(), 1u);
    // The index has to be brought back into range before it is used. Counter 0 is examined and
    // reserves the station, and advancing in a list of one gives 0 again.
    manager->SetCountersCustomerTarget();
    EXPECT_EQ(first->CustomerTarget(), target);
    EXPECT_EQ(manager->CheckoutIndex(), 0);
}

// A counter switched off while a station waits for its front customer gives the station back.
TEST_F(CustomerManagerTest, ASwitchedOffCounterReleasesTheStationItReserved) {
    Counter* counter = MakeCounter({0, 0, 5});
    counter->AssignCashier(MakeCashier());
    auto* target = MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10});
    manager->RegisterCustomerTarget(target);
    manager->Initialize();
    manager->SetCountersCustomerTarget();
    // Without a reservation at this point, the empty assignment checked at the end would prove
    // nothing.
    ASSERT_NE(target->AssignedCustomer(), nullptr);
    Engine::Object::Destroy(counter->gameObject());
    Frame();
    EXPECT_EQ(target->AssignedCustomer(), nullptr);
    EXPECT_TRUE(target->IsTargetAvailable());
}

TEST_F(CustomerManagerTest, AGivenCustomerGetsTheTargetAlreadyReservedForIt) {
    auto* other = MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10});
    auto* reserved = MakeTarget(CustomerTargetType::VR, {4, 0, 10});
    manager->RegisterCustomerTarget(other);
    manager->RegisterCustomerTarget(reserved);
    Customer* c = Spawn({0, 0, 0});
    // Set directly on the station, as if a counter had reserved it earlier. The customer itself
    // does not know of it yet.
    reserved->assigned = c;
    reserved->open = false; // availability is not asked
    // The other desk is open and free, yet the reserved station wins, so a customer that has
    // checked out gets the station held for it.
    EXPECT_EQ(manager->GetRandomAvailableCustomerTarget(c), reserved);
    c->SetCustomerTarget();
    EXPECT_EQ(c->CustomerTarget.Get(), reserved);
    EXPECT_EQ(c->CustomerState, CustomerStates::MovingToTarget);
}

TEST_F(CustomerManagerTest, ATargetRegisteredTwiceIsTwiceAsLikely) {
    auto* twice = MakeTarget(CustomerTargetType::PCDesk, {0, 0, 10});
    auto* once = MakeTarget(CustomerTargetType::PCDesk, {4, 0, 10});
    manager->RegisterCustomerTarget(twice);
    manager->RegisterCustomerTarget(once);
    // The list keeps duplicates, so it now has three entries, two of them the same station. An
    // even draw over entries gives it 2 out of 3.
    manager->RegisterCustomerTarget(twice);
    int picksOfTwice = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i)
        picksOfTwice += manager->GetRandomAvailableCustomerTarget(nullptr) == twice;
    // With 3000 draws the standard deviation of the share is about 0.009, so a tolerance of 0.04
    // is more than four times that.
    EXPECT_NEAR(picksOfTwice / static_cast<double>(draws), 2.0 / 3.0, 0.04);
}

TEST_F(CustomerManagerTest, DetourTargetsComeKindByKindInRegistrationOrder) {
    auto* toilet = MakeTarget(CustomerTargetType::Toilet, {0, 0, 10});
    auto* vending1 = MakeTarget(CustomerTargetType::VendingMachine, {2, 0, 10});
    auto* closedVending = MakeTarget(CustomerTargetType::VendingMachine, {4, 0, 10});
    auto* vending2 = MakeTarget(CustomerTargetType::VendingMachine, {6, 0, 10});
    closedVending->open = false;
    for (auto* t : {toilet, vending1, closedVending, vending2})
        manager->RegisterCustomerTarget(t);
    manager->RegisterCustomerTarget(MakeTarget(CustomerTargetType::PCDesk, {8, 0, 10}));
    // The toilet was registered first but comes last, because the order of the requested kinds
    // decides before the order of registration. The closed machine is left out, and so is the
    // desk, whose kind was not asked for.
    const std::vector<Ostrel::ICustomerTarget*> expected = {vending1, vending2, toilet};
    EXPECT_EQ(
        manager->GetCustomerTargetsByType({CustomerTargetType::VendingMachine, CustomerTargetType::Toilet}),
        expected);
    EXPECT_TRUE(manager->GetCustomerTargetsByType({CustomerTargetType::ArcadeMachine}).empty());
}

TEST_F(CustomerManagerTest, CashiersAreSeatedAtTheFirstCounterWithoutOne) {
    Counter* a = MakeCounter({-5, 0, 5});
    Counter* b = MakeCounter({5, 0, 5});
    a->AssignCashier(MakeCashier());
    // Filled in by the call, which reports through its return value whether a counter without a
    // cashier was found.
    Counter* found = nullptr;
    EXPECT_TRUE(manager->GetAvailableCounterForCashier(found));
    EXPECT_EQ(found, b);
    b->AssignCashier(MakeCashier());
    EXPECT_FALSE(manager->GetAvailableCounterForCashier(found));
}

// One visit: spawn at the entry, line, reservation, checkout, the walk to the station, the use, home.
TEST_F(CustomerManagerTest, AVisitRunsFromTheEntryThroughCheckoutToThePool) {
    // A limit of 1 makes the customer at the front the only one in line, so the rest of the test
    // can follow that one.
    Counter* counter = MakeCounter({0, 0, 0}, 1);
    auto* station = MakeTarget(CustomerTargetType::PCDesk, {6, 0, 6});
    manager->RegisterCustomerTarget(station);
    int checkouts = 0;
    counter->OnCustomerCheckoutCompleted.Subscribe([&](Customer*) { ++checkouts; });
    RunSeconds(3.1);
    Customer* c = Line(counter)->GetFirstCustomerInQueue();
    ASSERT_NE(c, nullptr);
    RunSeconds(2);
    EXPECT_EQ(counter->CustomerTarget(), nullptr) << "no cashier, no reservation";

    // The cashier is the last missing condition. Within a second the station is reserved while the
    // customer still waits, and checkout completes within the next.
    counter->AssignCashier(MakeCashier());
    RunSeconds(1.0);
    EXPECT_EQ(station->AssignedCustomer(), c);
    RunSeconds(1.0);
    EXPECT_EQ(checkouts, 1);
    // Checkout takes the customer out of the line and passes the reserved station on to it, so it
    // walks off with a target and no queue.
    EXPECT_FALSE(c->TargetCustomerQueue);
    EXPECT_EQ(c->CustomerTarget.Get(), station);
    EXPECT_EQ(c->CustomerState, CustomerStates::MovingToTarget);
    RunSeconds(5);
    EXPECT_LT(Flat(c->transform()->position(), station->transform()->position()), 1.0f);

    // The test station does not react to an arrival, so the test reports it. Occupying switches
    // the navigation agent off.
    c->HandleCustomerOccupyTarget();
    EXPECT_EQ(c->CustomerState, CustomerStates::OccupyingTarget);
    EXPECT_FALSE(c->CustomerMovement()->agent()->enabled());
    // A roll above 34 rules out the detour to a vending machine or toilet. It is seeded right
    // before the release so that the release is what draws it.
    SeedWhoseFirstRoll([](int roll) { return roll > 34; });
    c->HandleCustomerLeaveTarget(c);
    station->assigned.Reset();
    EXPECT_EQ(c->CustomerState, CustomerStates::Leaving);
    // The entry is about 19 away from the station, and a customer is taken back within 4 of the
    // exit, so roughly 15 have to be walked in this time.
    RunSeconds(8);
    EXPECT_TRUE(pool->IsQueued(c));
}

} // namespace
} // namespace CustomerTesting
