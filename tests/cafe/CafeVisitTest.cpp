// A customer's visit in the default café, followed through its money: the checkout pays one bill of 10 onto
// the counter stack, each use of a station leaves a tip of 1 to 4 behind it and wears the station down by
// half, so that a station used twice is empty and takes no one. And the checkout timer of a counter the
// player walks away from starts over.
#include "CafeFixture.h"

#include "Counter/Counter.h"
#include "Customer/Customer.h"
#include "Money/CounterMoneyStack.h"
#include "Money/Money.h"
#include "Workstation/PCSetup.h"

#include "engine/core/Runtime.h"

#include <map>
#include <set>
#include <vector>

namespace CafeTests {
namespace {

using Ostrel::Workstation::PCSetup;

class CafeVisitTest : public CafeFixture {
protected:
    static std::vector<PCSetup*> PcStations() {
        std::vector<PCSetup*> stations;
        for (int i = 1; i <= 8; ++i)
            if (auto* s = FindComponentUnder<PCSetup>("Entrance Zone", "PCSetup " + std::to_string(i)))
                stations.push_back(s);
        return stations;
    }
    static std::set<const Ostrel::Money*> Bills() {
        std::set<const Ostrel::Money*> bills;
        for (const Ostrel::Money* bill : Engine::FindObjectsByType<Ostrel::Money>())
            bills.insert(bill);
        return bills;
    }
    static int CounterStackBills(Ostrel::CounterMoneyStack* stack, int value) {
        int count = 0;
        for (const auto& slot : stack->moneyStackPositions)
            if (Ostrel::Money* bill = slot ? slot->Money() : nullptr; bill && bill->Value == value) ++count;
        return count;
    }
};

TEST_F(CafeVisitTest, CheckoutPaysTenEachUseTipsAndWearsTheStationUntilItIsEmpty) {
    StartGame();
    WalkToCounter();
    auto* counter = Engine::FindFirstObjectByType<Ostrel::Counter>();
    auto* stack = Engine::FindFirstObjectByType<Ostrel::CounterMoneyStack>();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(stack, nullptr);
    const std::vector<PCSetup*> stations = PcStations();
    ASSERT_EQ(stations.size(), 8u);

    int checkouts = 0;
    bool checkoutThisFrame = false;
    auto checkoutSub = counter->OnCustomerCheckoutCompleted.Subscribe(counter, [&](Ostrel::Customer*) {
        ++checkouts;
        checkoutThisFrame = true;
    });

    std::map<const PCSetup*, std::vector<float>> cleanlinessSeen;
    for (PCSetup* s : stations)
        cleanlinessSeen[s] = {s->Cleanliness()};
    int uses = 0;
    PCSetup* emptied = nullptr;
    for (double t = 0; t < 150 && !emptied; t += kFrame) {
        const int billsBefore = CounterStackBills(stack, 10);
        const std::set<const Ostrel::Money*> before = Bills();
        Frame(kFrame);
        if (checkoutThisFrame) {
            checkoutThisFrame = false;
            EXPECT_EQ(CounterStackBills(stack, 10), billsBefore + 1) << "one bill of 10 per checkout";
        }
        for (PCSetup* s : stations) {
            std::vector<float>& seen = cleanlinessSeen[s];
            if (s->Cleanliness() == seen.back()) continue;
            seen.push_back(s->Cleanliness());
            ++uses;
            if (s->Cleanliness() <= 0.0f) emptied = s;
            // The bill that appeared by this station in this frame is its tip, spawned behind it.
            int tips = 0;
            const Engine::Vector3 at = s->transform()->position();
            const Engine::Vector3 forward = s->transform()->forward();
            for (const Ostrel::Money* bill : Bills()) {
                const Engine::Vector3 offset = bill->transform()->position() - at;
                if (before.count(bill) || offset.Magnitude() > 3) continue;
                ++tips;
                EXPECT_GE(bill->Value, 1);
                EXPECT_LE(bill->Value, 4);
                EXPECT_LT(Engine::Vector3::Dot(offset, forward), 0.0f) << "the tip lies behind the station";
            }
            EXPECT_EQ(tips, 1) << "one tip per use";
        }
    }
    counter->OnCustomerCheckoutCompleted.Unsubscribe(checkoutSub);

    ASSERT_NE(emptied, nullptr) << "no station was used twice";
    EXPECT_EQ(cleanlinessSeen[emptied], (std::vector<float>{1.0f, 0.5f, 0.0f}));
    EXPECT_FALSE(emptied->IsTargetAvailable());
    EXPECT_EQ(emptied->AssignedCustomer(), nullptr);
    EXPECT_GE(checkouts, uses);

    // The bills of the checkouts reached the player at the counter; the tips still lie by the stations.
    RunSeconds(2, kFrame);
    EXPECT_EQ(currencies()->GetSoftCurrencyBalance(), 10 * checkouts);
    // An empty station stays out of use.
    RunSeconds(15, kFrame);
    EXPECT_EQ(emptied->Cleanliness(), 0.0f);
    EXPECT_EQ(emptied->AssignedCustomer(), nullptr);
}

TEST_F(CafeVisitTest, CheckoutTimerStartsOverWhenThePlayerLeavesTheCounter) {
    StartGame();
    WalkToCounter();
    auto* counter = Engine::FindFirstObjectByType<Ostrel::Counter>();
    ASSERT_NE(counter, nullptr);
    int checkouts = 0;
    auto sub =
        counter->OnCustomerCheckoutCompleted.Subscribe(counter, [&](Ostrel::Customer*) { ++checkouts; });

    // Wait for the first checkout to be under way, past half of its time.
    ASSERT_TRUE(RunUntil([&] { return counter->checkoutTimer > counter->checkoutTime * 0.5f; }, 60));
    const int before = checkouts;
    Walk(0, 1, 0.5); // away from the counter, towards the spawn point
    EXPECT_EQ(counter->CurrentCashier(), nullptr);
    EXPECT_EQ(counter->checkoutTimer, 0.0f);
    RunSeconds(3, kFrame);
    EXPECT_EQ(counter->checkoutTimer, 0.0f);
    EXPECT_EQ(checkouts, before) << "no checkout without a cashier";

    // Back at the counter, the waiting customer is checked out after a whole checkout time.
    Walk(0, -1, 0.5);
    ASSERT_NE(counter->CurrentCashier(), nullptr);
    RunSeconds(counter->checkoutTime * 0.5, kFrame);
    EXPECT_EQ(checkouts, before) << "the timer started from 0 again";
    RunSeconds(counter->checkoutTime + 0.5, kFrame);
    EXPECT_GT(checkouts, before);
    counter->OnCustomerCheckoutCompleted.Unsubscribe(sub);
}

} // namespace
} // namespace CafeTests
