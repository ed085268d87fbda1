/*
 * Checks how a counter's line admits, orders, moves and gives up its customers. Membership is
 * recorded twice, in the line's list and in the customer's TargetCustomerQueue, and most tests
 * look at both because they have to agree. The order depends on the distance to the front and not
 * on arrival, so the spawn positions decide who stands where. The later tests close a counter or
 * send a customer home and follow the customers to their new line or out of the café.
 */
#include "CustomerFixture.h"

#include <gtest/gtest.h>

namespace CustomerTesting {
namespace {

class CustomerQueueTest : public CustomerFixture {
protected:
    void SetUp() override {
        CustomerFixture::SetUp();
        // Rehoming and leaving need a manager: it knows the other counters and marks the way out.
        manager = MakeManager();
    }
    // Slot 0 is the front point itself, and each further customer stands one positionOffset behind
    // it. The expected positions follow the line's own offset instead of fixed numbers.
    static Vector3 Slot(Counter* c, int i) {
        return Line(c)->QueuePosition()->position() - Line(c)->positionOffset * static_cast<float>(i);
    }
    static Vector3 DestinationOf(Customer* c) { return c->CustomerMovement()->GetDestination(); }
    CustomerManager* manager = nullptr;
};

TEST_F(CustomerQueueTest, AFullLineRefusesAFifthCustomerWithoutTouchingIt) {
    Counter* counter = MakeCounter({0, 0, 5});
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Line(counter)->AddCustomerToQueue(Spawn({0, 0, -5}), false));
    Customer* fifth = Spawn({0, 0, -5});
    // With a limit of 4 the line is full. The refusal leaves the fifth in the state it was spawned
    // with and without a link to the line, so it can still be offered to another.
    EXPECT_FALSE(Line(counter)->AddCustomerToQueue(fifth, false));
    EXPECT_EQ(Line(counter)->CustomerCount(), 4);
    EXPECT_EQ(fifth->CustomerState, CustomerStates::MovingToCounter);
    EXPECT_FALSE(fifth->TargetCustomerQueue);
}

TEST_F(CustomerQueueTest, AddingTheSameCustomerTwiceFailsTheSecondTime) {
    Counter* counter = MakeCounter({0, 0, 5});
    Customer* c = Spawn({0, 0, -5});
    EXPECT_TRUE(Line(counter)->AddCustomerToQueue(c, false));
    EXPECT_FALSE(Line(counter)->AddCustomerToQueue(c, false));
    // A null customer is refused in the same way as a duplicate, by returning false, and does not
    // enter the count.
    EXPECT_FALSE(Line(counter)->AddCustomerToQueue(nullptr, false));
    EXPECT_EQ(Line(counter)->CustomerCount(), 1);
    EXPECT_EQ(c->CustomerState, CustomerStates::InQueue);
    EXPECT_EQ(c->TargetCustomerQueue.Get(), Line(counter));
}

// A customer stands in one line at a time: the second line refuses it and the first keeps it.
TEST_F(CustomerQueueTest, ACustomerInOneLineIsRefusedByAnother) {
    Counter* first = MakeCounter({-5, 0, 5}, 4, "First Counter");
    Counter* second = MakeCounter({5, 0, 5}, 4, "Second Counter");
    Customer* c = Spawn({0, 0, -5});
    ASSERT_TRUE(Line(first)->AddCustomerToQueue(c, false));
    EXPECT_FALSE(Line(second)->AddCustomerToQueue(c, false));
    EXPECT_EQ(Line(second)->CustomerCount(), 0);
    EXPECT_EQ(c->TargetCustomerQueue.Get(), Line(first));
    // The message names the line that holds the customer, not the one that refused it.
    EXPECT_EQ(CountLines(Engine::LogType::Info, "Customer already in queue: First Counter"), 1);
}

TEST_F(CustomerQueueTest, AddingOnStartPlacesEveryListedCustomerOnItsSlotAtOnce) {
    Counter* counter = MakeCounter({0, 0, 5});
    // Measured from the front at (0, 0, 5), both are 10 away in x and 15 in z, about 18 in a
    // straight line.
    Customer* a = Spawn({10, 0, -10});
    Customer* b = Spawn({-10, 0, -10});
    ASSERT_TRUE(Line(counter)->AddCustomerToQueue(a, false));
    // The flag on this call applies to the whole line: a, which was added without it, is put on
    // its slot as well.
    ASSERT_TRUE(Line(counter)->AddCustomerToQueue(b, true));
    // Both were equally far from the front; the stable sort keeps a first.
    EXPECT_LT(Flat(a->transform()->position(), Slot(counter, 0)), 1e-4f);
    EXPECT_LT(Flat(b->transform()->position(), Slot(counter, 1)), 1e-4f);
    // The agent is off right after the placement, so it does not steer the customer away from the
    // slot it was just put on.
    EXPECT_FALSE(a->CustomerMovement()->agent()->enabled());
    RunSeconds(1.1);
    EXPECT_TRUE(a->CustomerMovement()->agent()->enabled()) << "the agent comes back on after 1 s";
}

TEST_F(CustomerQueueTest, EveryChangeReordersTheLineByDistanceToTheFront) {
    Counter* counter = MakeCounter({0, 0, 5});
    Customer* far = Spawn({0, 0, -10});
    Customer* near = Spawn({0, 0, 3});
    // The far customer joins first, so an order by arrival would put it in front. It is 15 from
    // the front and the other is 2, so the second one takes slot 0 and both get new destinations.
    ASSERT_TRUE(Line(counter)->AddCustomerToQueue(far, false));
    ASSERT_TRUE(Line(counter)->AddCustomerToQueue(near, false));
    EXPECT_EQ(Line(counter)->GetFirstCustomerInQueue(), near);
    EXPECT_LT(Flat(DestinationOf(near), Slot(counter, 0)), 0.01f);
    EXPECT_LT(Flat(DestinationOf(far), Slot(counter, 1)), 0.01f);
}

TEST_F(CustomerQueueTest, RemovingTheFrontCustomerWalksTheOthersOneSlotForward) {
    Counter* counter = MakeCounter({0, 0, 5});
    Customer* customers[3];
    for (int i = 0; i < 3; ++i) {
        // The three stand at z 4, 1 and -2, which is 1, 4 and 7 from the front, so the order by
        // distance matches the index.
        customers[i] = Spawn({0, 0, 4.0f - 3.0f * static_cast<float>(i)});
        ASSERT_TRUE(Line(counter)->AddCustomerToQueue(customers[i], false));
    }
    EXPECT_TRUE(Line(counter)->RemoveCustomerFromQueue(customers[0]));
    // A second removal finds nothing and returns false without disturbing the customers that moved
    // up.
    EXPECT_FALSE(Line(counter)->RemoveCustomerFromQueue(customers[0]));
    EXPECT_FALSE(customers[0]->TargetCustomerQueue);
    EXPECT_EQ(Line(counter)->GetFirstCustomerInQueue(), customers[1]);
    EXPECT_LT(Flat(DestinationOf(customers[1]), Slot(counter, 0)), 0.01f);
    EXPECT_LT(Flat(DestinationOf(customers[2]), Slot(counter, 1)), 0.01f);
}

TEST_F(CustomerQueueTest, AWaitingCustomerTurnsToTheLinesFacing) {
    Counter* counter = MakeCounter({0, 0, 5});
    // Euler angles in degrees. A turn of 90 around y differs from the direction in which the
    // customer walks up, so the final angle has to come from the line.
    Line(counter)->CustomerFacingRotations = {0, 90, 0};
    Customer* c = Spawn({0, 0, 0});
    ASSERT_TRUE(Line(counter)->AddCustomerToQueue(c, false));
    RunSeconds(4);
    EXPECT_NEAR(c->transform()->eulerAngles().y, 90.0f, 0.5f);
}

// A switched-off counter line frees its customers first, then hands each to a counter with room; a customer
// for whom no counter has room goes home.
TEST_F(CustomerQueueTest, ASwitchedOffLineRehomesItsCustomersOrSendsThemHome) {
    Counter* closing = MakeCounter({-5, 0, 5}, 4, "Closing Counter");
    // There is room for one here. In the closing line a is 2 from the front and b is 5, so a is
    // handled first and takes the place, and b is left without a counter.
    Counter* open = MakeCounter({5, 0, 5}, 1, "Open Counter");
    Customer* a = Spawn({-5, 0, 3});
    Customer* b = Spawn({-5, 0, 0});
    ASSERT_TRUE(Line(closing)->AddCustomerToQueue(a, false));
    ASSERT_TRUE(Line(closing)->AddCustomerToQueue(b, false));
    CounterCustomerQueue* closingLine = Line(closing);
    closing->gameObject()->SetActive(false);

    // 0.4 s and then 0.6 s lie on either side of the half second delay.
    RunSeconds(0.4);
    EXPECT_EQ(a->TargetCustomerQueue.Get(), closingLine) << "nothing happens before half a second";
    RunSeconds(0.2);
    EXPECT_EQ(a->TargetCustomerQueue.Get(), Line(open));
    EXPECT_EQ(a->TargetCounter.Get(), open);
    EXPECT_EQ(a->CustomerState, CustomerStates::InQueue);
    EXPECT_FALSE(b->TargetCustomerQueue);
    EXPECT_EQ(b->CustomerState, CustomerStates::Leaving);
    EXPECT_EQ(closingLine->CustomerCount(), 0);
    EXPECT_EQ(Line(open)->CustomerCount(), 1);
    // A customer still listed in the old line would be refused by the new one with this message. A
    // count of zero shows that the release came before the offer.
    EXPECT_EQ(CountLines(Engine::LogType::Info, "Customer already in queue"), 0);
}

TEST_F(CustomerQueueTest, ADestroyedCounterObjectStillRehomesItsCustomers) {
    Counter* closing = MakeCounter({-5, 0, 5}, 4, "Closing Counter");
    Counter* open = MakeCounter({5, 0, 5}, 4, "Open Counter");
    Customer* a = Spawn({-5, 0, 3});
    ASSERT_TRUE(Line(closing)->AddCustomerToQueue(a, false));
    // Destroying goes further than switching off: the delayed rehoming has to be carried out
    // although the counter object no longer exists by then.
    Engine::Object::Destroy(closing->gameObject());
    RunSeconds(0.6);
    EXPECT_EQ(a->TargetCustomerQueue.Get(), Line(open));
    EXPECT_EQ(manager->Counters().size(), 1u);
}

TEST_F(CustomerQueueTest, ALeavingCustomerLeavesItsLine) {
    Counter* counter = MakeCounter({0, 0, 5});
    Customer* a = Spawn({0, 0, 3});
    Customer* b = Spawn({0, 0, 0});
    ASSERT_TRUE(Line(counter)->AddCustomerToQueue(a, false));
    ASSERT_TRUE(Line(counter)->AddCustomerToQueue(b, false));
    // Leaving clears both records, the customer's link and its entry in the list, and the next
    // customer becomes the front.
    a->Leave();
    EXPECT_FALSE(a->TargetCustomerQueue);
    EXPECT_EQ(Line(counter)->GetFirstCustomerInQueue(), b);
    EXPECT_EQ(Line(counter)->CustomerCount(), 1);
}

} // namespace
} // namespace CustomerTesting
