// Machine lines: a reservation made at a counter, the single join at checkout, one hand-over a frame, the
// hand-over at once when a customer leaves its machine, and a full line sending customers away.
#include "machines/MachinesFixture.h"

#include "Machines/ArcadeMachine.h"

namespace MachinesTests {
namespace {

using Ostrel::ArcadeMachine;
using Ostrel::MachineCustomerQueue;

// Fixture for the line tests. Customers reach a line through a machine's SetAssignedCustomer, and
// the line then hands them to whichever of its listed machines is free. The three pointers stay
// null until ReservedArcade fills them, so a test that builds its own line and machines leaves
// them alone.
class MachineCustomerQueueTest : public MachinesFixture {
protected:
    // Writes its numbers into the fixture's shared config, which the machines point to, so they
    // hold for each machine made from it and not just this one. The save name goes in through the
    // wiring step, before the machine is activated, and becomes part of its storage key: "W" gives
    // ArcadeMachine_W_Maintenance.
    ArcadeMachine* MakeArcade(MachineCustomerQueue* line, Vector3 at, const std::string& saveName) {
        config->CustomerUsageDuration = 2; // seconds a customer stays
        config->RevenuePerCustomer = 7;
        return MakeMachine<ArcadeMachine>(at, line, [&](ArcadeMachine& m) { m.SaveData = saveName; });
    }
    // A customer waiting in another line, as one stands in a counter's line before its checkout.
    Customer* WaitingCustomer(MachineCustomerQueue* counterLine) {
        // Spawned at the front of the line that ReservedArcade builds as the counter's, so the
        // customer has no distance to walk before it waits.
        Customer* customer = Spawn({0, 0, -10});
        counterLine->AddCustomerToQueue(customer, true);
        return customer;
    }
    // An arcade machine with a line of one, and a line standing in for a counter's.
    void ReservedArcade() {
        // With a limit of one, a single reservation is enough to make the arcade unavailable.
        reservedLine = MakeLine({0, 0, 1}, 1);
        reservedArcade = MakeArcade(reservedLine, {0, 0, 5}, "R");
        Open(reservedLine);
        // No machine is listed on this line, so nothing takes the customer out of it by a
        // hand-over; it leaves through the checkout or by walking away.
        counterQueue = MakeLine({0, 0, -10});
        Open(counterQueue);
        UnlockZone();
    }
    // Counts machines that hold a customer, not different customers. Two machines holding the same
    // one would still give 2, which is why the hand-over test also compares the two customers.
    static int HandedOver(const std::vector<ArcadeMachine*>& machines) {
        int n = 0;
        for (ArcadeMachine* m : machines)
            if (m->AssignedCustomer()) ++n;
        return n;
    }

    MachineCustomerQueue* reservedLine = nullptr;
    MachineCustomerQueue* counterQueue = nullptr;
    ArcadeMachine* reservedArcade = nullptr;
};

TEST_F(MachineCustomerQueueTest, ACustomerReservedAtTheCounterJoinsTheLineOnceAtCheckoutAndIsNotSentAway) {
    ReservedArcade();
    MachineCustomerQueue* line = reservedLine;
    ArcadeMachine* arcade = reservedArcade;
    MachineCustomerQueue* counterLine = counterQueue;
    Customer* customer = WaitingCustomer(counterLine);

    // The customer has no target yet and still stands in the counter line, so this call reserves a
    // place and adds nobody to the machine line.
    arcade->SetAssignedCustomer(customer); // the reservation at the counter
    EXPECT_EQ(line->CustomerCount(), 0) << "still first in its counter line";
    EXPECT_EQ(line->ReservationCount(), 1);
    EXPECT_TRUE(counterLine->Contains(customer));
    EXPECT_FALSE(arcade->IsTargetAvailable()) << "the reservation fills the line of one";
    RunSeconds(1);
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::InQueue) << "waits at the counter";

    // The target is set before the same call is made again. This time the customer leaves the
    // counter line and its reservation turns into a real place, so the count of reservations drops
    // from 1 to 0.
    customer->SetCustomerTarget(arcade); // the checkout
    arcade->SetAssignedCustomer(customer);
    EXPECT_FALSE(counterLine->Contains(customer));
    EXPECT_EQ(line->ReservationCount(), 0);
    // The line of one is now full with this very customer. Were it treated as a newcomer here, it
    // would be sent away like the second customer in the full-line test, hence the check for
    // Leaving.
    arcade->SetAssignedCustomer(customer); // held already: accepted again
    EXPECT_NE(customer->CustomerState, Customer::CustomerStates::Leaving);
    ASSERT_TRUE(
        RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::OccupyingTarget; }, 10));
    EXPECT_EQ(arcade->AssignedCustomer(), customer);
    // A repeat after the hand-over must not put the seated customer back into the line or change
    // its state.
    arcade->SetAssignedCustomer(customer); // and once handed over
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::OccupyingTarget);
}

TEST_F(MachineCustomerQueueTest, AReservationLapsesWhenItsCustomerLeavesTheCounterLineWithoutComing) {
    ReservedArcade();
    MachineCustomerQueue* line = reservedLine;
    ArcadeMachine* arcade = reservedArcade;
    MachineCustomerQueue* counterLine = counterQueue;
    Customer* customer = WaitingCustomer(counterLine);
    arcade->SetAssignedCustomer(customer);
    EXPECT_FALSE(arcade->IsTargetAvailable());
    customer->Leave();
    // The lapse is checked after one frame, so the test does not demand that the reservation is
    // gone inside Leave() itself.
    Frame();
    EXPECT_EQ(line->ReservationCount(), 0);
    EXPECT_TRUE(arcade->IsTargetAvailable());
}

TEST_F(MachineCustomerQueueTest, OneCustomerLeavesTheLineAFrameAndNoneGoesToTwoMachines) {
    MachineCustomerQueue* line = MakeLine({0, 0, 1});
    // MakeMachine appends to the line's list and a braced list is evaluated left to right, so "L"
    // is first in the line as well as in this vector. The later check on machines[0] depends on
    // that order.
    std::vector<ArcadeMachine*> machines = {MakeArcade(line, {-3, 0, 5}, "L"),
                                            MakeArcade(line, {3, 0, 5}, "R")};
    Open(line);
    UnlockZone();
    std::vector<Customer*> customers;
    for (int i = 0; i < 3; ++i) {
        customers.push_back(Spawn({static_cast<float>(i), 0, -3}));
        // All three are sent to the first machine. That the second one also gets a customer shows
        // that the line picks the machine, not the target the customer came with.
        customers.back()->SetCustomerTarget(machines[0]);
        machines[0]->SetAssignedCustomer(customers.back());
    }
    EXPECT_EQ(line->CustomerCount(), 3);
    // From the spawn points the distances to the machine at x = -3 are about 8.5, 8.9 and 9.4, so
    // the nearest customer is also the first to have come.
    EXPECT_EQ(line->GetClosestCustomerToMachine(machines[0]), customers[0]);
    Frame();
    EXPECT_EQ(HandedOver(machines), 1);
    EXPECT_EQ(line->CustomerCount(), 2);
    EXPECT_EQ(machines[0]->AssignedCustomer(), customers[0]) << "the first machine in the list comes first";
    Frame();
    EXPECT_EQ(HandedOver(machines), 2);
    EXPECT_NE(machines[0]->AssignedCustomer(), machines[1]->AssignedCustomer());
    // Spare frames give a wrong third hand-over the chance to show: with two machines busy the
    // line must settle at one customer.
    Frames(5);
    EXPECT_EQ(line->CustomerCount(), 1) << "no machine is free for the third";
    EXPECT_EQ(customers[2]->CustomerState, Customer::CustomerStates::InQueue);

    // The first game to end hands the machine to the waiting customer within the same frame.
    ASSERT_TRUE(RunUntil([&] { return line->CustomerCount() == 0; }, 10));
    // No frame runs between the end of the wait and this count, so a machine that was freed and
    // not refilled at once would give 1 here.
    EXPECT_EQ(HandedOver(machines), 2);
    // Both games last equally long but started a frame apart and need different walks, so the test
    // accepts either customer as the first to leave.
    EXPECT_TRUE(customers[0]->CustomerState == Customer::CustomerStates::Leaving ||
                customers[1]->CustomerState == Customer::CustomerStates::Leaving);
}

TEST_F(MachineCustomerQueueTest, AFullLineOrAMissingLineTurnsCustomersAway) {
    // Stored before the machine exists, so that the arcade saved as "W" starts with no maintenance
    // left and does not take the first customer out of the line. That customer keeps the one
    // place, and the second finds the line full.
    store->SetData<float>("ArcadeMachine_W_Maintenance", 0.0f);
    MachineCustomerQueue* line = MakeLine({0, 0, 1}, 1);
    ArcadeMachine* worn = MakeArcade(line, {0, 0, 5}, "W");
    // A machine without a line is allowed: MakeMachine skips the listing when the line is null.
    ArcadeMachine* lineless = MakeArcade(nullptr, {6, 0, 5}, "N");
    Open(line);
    UnlockZone();
    Customer* first = SendCustomer(worn);
    Customer* second = SendCustomer(worn);
    EXPECT_TRUE(line->Contains(first));
    EXPECT_EQ(second->CustomerState, Customer::CustomerStates::Leaving);
    Customer* third = SendCustomer(lineless);
    // The state is still the one SetCustomerTarget gave it, since the machine neither queues the
    // customer nor makes it leave.
    EXPECT_EQ(third->CustomerState, Customer::CustomerStates::MovingToTarget) << "ignored, not sent away";
    EXPECT_FALSE(lineless->IsTargetAvailable());
}

} // namespace
} // namespace MachinesTests
