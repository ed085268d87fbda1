// Opening the café's next zone: the console room's payment point takes slices of the price from the balance
// while the player stands on it; once paid the zone unlocks, the café gains the point's experience (a level
// here) and the console sets start taking customers.
#include "CafeFixture.h"

#include "Level/LevelManager.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Workstation/ConsoleSet.h"
#include "Zone/Zone.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace CafeTests {
namespace {

using Ostrel::ZonePaymentHandler;
using Ostrel::ZoneState;

class CafeUnlockTest : public CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        StartGame();
        point = FindComponentUnder<ZonePaymentHandler>("Console Room Zone", "Zone Payment Point");
        zone = Engine::GameObject::Find("Console Room Zone")->GetComponent<Ostrel::Zone>();
        ASSERT_NE(point, nullptr);
        ASSERT_NE(zone, nullptr);
        ASSERT_EQ(zone->State(), ZoneState::VisibleButLocked);
        ASSERT_TRUE(point->IsEnabled());
        ASSERT_EQ(point->requiredCost, 150);
    }
    // From the spawn point, by the counter, onto the console room's payment point.
    void WalkOntoPoint() {
        WalkToCounter();
        Walk(1, 0, 1.1);
    }
    static int Slice(int price, float step) {
        return std::max(1, static_cast<int>(std::floor(static_cast<float>(price) * 0.6f * step)));
    }

    ZonePaymentHandler* point = nullptr;
    Ostrel::Zone* zone = nullptr;
};

TEST_F(CafeUnlockTest, PaymentSlicesAreLimitedToTheBalanceAndTheRemainder) {
    EXPECT_EQ(point->PaymentStepAmount(Engine::Time::kFixedDeltaTime), 1); // 150 x 0.6 x 0.02 = 1.8
    EXPECT_EQ(point->PaymentStepAmount(0.5f), Slice(150, 0.5f));
    EXPECT_EQ(point->PaymentStepAmount(0.001f), 1) << "at least 1";

    struct Case {
        const char* what;
        int balance, paidBefore;
        float step;
        int paidAfter, balanceAfter;
    };
    const Case cases[] = {
        {"a whole slice", 100, 0, 0.5f, 45, 55},
        {"limited to the balance", 20, 0, 0.5f, 20, 0},
        {"nothing from an empty balance", 0, 10, 0.5f, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        currencies()->RemoveSoftCurrency(currencies()->GetSoftCurrencyBalance());
        currencies()->AddSoftCurrency(c.balance);
        point->paidCost = c.paidBefore;
        point->Pay(point->PaymentStepAmount(c.step));
        EXPECT_EQ(point->paidCost, c.paidAfter);
        EXPECT_EQ(currencies()->GetSoftCurrencyBalance(), c.balanceAfter);
        EXPECT_EQ(zone->State(), ZoneState::VisibleButLocked);
    }

    // Limited to what remains: the last slice takes 10 of a balance of 100 and completes the point.
    currencies()->AddSoftCurrency(100);
    point->paidCost = 140;
    point->Pay(point->PaymentStepAmount(0.5f));
    EXPECT_EQ(point->paidCost, 150);
    EXPECT_EQ(currencies()->GetSoftCurrencyBalance(), 90);
    Frame(kFrame);
    EXPECT_EQ(zone->State(), ZoneState::Unlocked);
}

TEST_F(CafeUnlockTest, StandingPlayerPaysOneSliceEachPhysicsStep) {
    currencies()->AddSoftCurrency(100);
    WalkOntoPoint();
    ASSERT_TRUE(player()->IsStandingStill());
    const int paidBefore = point->paidCost;
    ASSERT_GT(paidBefore, 0) << "the player is not on the point";
    const int balanceBefore = currencies()->GetSoftCurrencyBalance();
    const float fixedBefore = Engine::Time::FixedTime();
    RunSeconds(1, kFrame);
    const int steps = static_cast<int>(
        std::lround((Engine::Time::FixedTime() - fixedBefore) / Engine::Time::kFixedDeltaTime));
    EXPECT_EQ(point->paidCost - paidBefore, steps * Slice(150, Engine::Time::kFixedDeltaTime));
    EXPECT_EQ(balanceBefore - currencies()->GetSoftCurrencyBalance(), point->paidCost - paidBefore);

    // The balance runs out before the price is paid: the point keeps what was paid and the zone stays locked.
    RunSeconds(3, kFrame);
    EXPECT_EQ(currencies()->GetSoftCurrencyBalance(), 0);
    EXPECT_EQ(point->paidCost, 100);
    EXPECT_EQ(zone->State(), ZoneState::VisibleButLocked);
}

TEST_F(CafeUnlockTest, PaidZoneUnlocksGainsALevelAndItsConsolesTakeCustomers) {
    auto* levels = Ostrel::LevelSystem::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetCurrentLevel(), 1);
    EXPECT_EQ(levels->GetTotalExperience(), 0);
    int levelEvents = 0;
    auto sub = levels->OnLevelUpdated.Subscribe(levels, [&levelEvents] { ++levelEvents; });

    currencies()->AddSoftCurrency(150);
    WalkOntoPoint();
    ASSERT_TRUE(RunUntil([&] { return zone->State() == ZoneState::Unlocked; }, 10));
    EXPECT_EQ(currencies()->GetSoftCurrencyBalance(), 0);
    EXPECT_EQ(point->expBenefits, 50);
    EXPECT_EQ(levels->GetTotalExperience(), 50);
    EXPECT_EQ(levels->GetCurrentLevel(), 2) << "50 experience completes the first level";
    EXPECT_GE(levelEvents, 1);
    levels->OnLevelUpdated.Unsubscribe(sub);
    // The level-up panel holds camera visits until its prize is taken.
    EXPECT_TRUE(Engine::UiDriver::Click("Claim Prize Button"));

    auto* console1 = FindComponentUnder<Ostrel::Workstation::ConsoleSet>("Console Room Zone", "ConsoleSet 1");
    auto* console2 = FindComponentUnder<Ostrel::Workstation::ConsoleSet>("Console Room Zone", "ConsoleSet 2");
    ASSERT_NE(console1, nullptr);
    ASSERT_NE(console2, nullptr);
    ASSERT_TRUE(RunUntil([&] { return console1->IsReady() && console2->IsTargetAvailable(); }, 5));

    // Back behind the counter; customers now choose consoles too.
    Walk(-1, 0, 1.1);
    const bool used = RunUntil(
        [&] {
            return console1->AssignedCustomer() || console2->AssignedCustomer() ||
                   console1->Cleanliness() < 1 || console2->Cleanliness() < 1;
        },
        120);
    EXPECT_TRUE(used) << "no customer came to a console set";
}

} // namespace
} // namespace CafeTests
