// The staff of the default café at work: a bought cleaner zone brings the station cleaner, which walks to a
// dirty station and stands there until it is clean; a bought cashier zone brings the cashiers, one of which
// takes the counter, and the counter checks customers out with the player nowhere near it; a paid upgrade
// stops the cleaner for its camera visit, after which it walks on faster.
#include "CafeFixture.h"

#include "Counter/Counter.h"
#include "Employee/CashierEmployee.h"
#include "Employee/CleanerEmployee.h"
#include "Employee/EmployeeMovement.h"
#include "PaymentHandler/EmployeeUpgradePaymentHandler.h"
#include "Workstation/PCSetup.h"
#include "Zone/Zone.h"

#include "engine/navigation/NavMeshAgent.h"

namespace CafeTests {
namespace {

using Ostrel::Workstation::PCSetup;

class CafeStaffTest : public CafeFixture {
protected:
    static Ostrel::Zone* ZoneNamed(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go ? go->GetComponent<Ostrel::Zone>() : nullptr;
    }
    // The zone as its payment point leaves it once paid.
    static void Unlock(const std::string& zoneName) {
        Ostrel::Zone* zone = ZoneNamed(zoneName);
        ASSERT_NE(zone, nullptr) << zoneName;
        zone->ChangeState("Unlocked");
    }
    static Ostrel::CleanerEmployee* StationCleaner() {
        return FindComponentUnder<Ostrel::CleanerEmployee>("Cleaner Employee Zone", "Station Cleaner");
    }
};

TEST_F(CafeStaffTest, TheStationCleanerRestoresADirtyStation) {
    StartGame();
    auto* station = FindComponentUnder<PCSetup>("Entrance Zone", "PCSetup 6");
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(RunUntil([&] { return station->IsReady(); }, 5));
    station->SetCleanliness(0.0f);
    EXPECT_FALSE(station->IsTargetAvailable());

    Unlock("Cleaner Employee Zone");
    RunSeconds(0.5, kFrame);
    Ostrel::CleanerEmployee* cleaner = StationCleaner();
    ASSERT_NE(cleaner, nullptr);
    ASSERT_TRUE(cleaner->IsReady());
    EXPECT_EQ(cleaner->CurrentTarget(), station);
    const Engine::Vector3 start = cleaner->transform()->position();

    ASSERT_TRUE(RunUntil([&] { return station->Cleanliness() >= 1.0f; }, 60)) << station->Cleanliness();
    EXPECT_GT(Engine::Vector3::Distance(start, cleaner->transform()->position()), 3.0f);
    // With nothing else to do it goes back to its post.
    EXPECT_TRUE(RunUntil(
        [&] { return Engine::Vector3::Distance(cleaner->transform()->position(), start) < 0.5f; }, 30));
}

TEST_F(CafeStaffTest, ACashierTakesTheCounterAndCustomersAreCheckedOutWithoutThePlayer) {
    StartGame();
    auto* counter = Engine::FindFirstObjectByType<Ostrel::Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->CurrentCashier(), nullptr);
    int checkouts = 0;
    counter->OnCustomerCheckoutCompleted.Subscribe(counter, [&](Ostrel::Customer*) { ++checkouts; });
    RunSeconds(10, kFrame);
    EXPECT_EQ(checkouts, 0); // nobody at the counter

    Unlock("Cashier Employee Zone");
    RunSeconds(0.5, kFrame);
    auto* cashier = dynamic_cast<Ostrel::CashierEmployee*>(counter->CurrentCashier());
    ASSERT_NE(cashier, nullptr);
    EXPECT_EQ(cashier->gameObject()->name, "Cashier 1");
    EXPECT_LT(Engine::Vector3::Distance(cashier->transform()->position(), counter->CashierSeatPosition()),
              1e-3f);
    EXPECT_TRUE(RunUntil([&] { return checkouts >= 3; }, 60)) << checkouts;
    // The other two wait at their post for counters of their own.
    auto* second = FindComponentUnder<Ostrel::CashierEmployee>("Cashier Employee Zone", "Cashier 2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TargetCounter(), nullptr);
}

TEST_F(CafeStaffTest, AnUpgradedCleanerStopsForItsCameraVisitAndWalksOnFaster) {
    StartGame();
    auto* station = FindComponentUnder<PCSetup>("Entrance Zone", "PCSetup 1");
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(RunUntil([&] { return station->IsReady(); }, 5));
    station->SetCleanliness(0.0f);
    Unlock("Cleaner Employee Zone");
    RunSeconds(1.0, kFrame);
    Ostrel::CleanerEmployee* cleaner = StationCleaner();
    ASSERT_NE(cleaner, nullptr);
    auto* agent = cleaner->GetComponent<Engine::NavMeshAgent>();
    ASSERT_GT(agent->velocity().Magnitude(), 0.1f);
    auto* point = FindComponentUnder<Ostrel::EmployeeUpgradePaymentHandler>("Cleaner Employee Zone",
                                                                            "Station Cleaner Upgrade Point");
    ASSERT_NE(point, nullptr);
    const float before = cleaner->Movement()->MaxSpeed;

    point->HandlePaymentCompletedFirstTime();
    EXPECT_EQ(cleaner->CurrentLevel(), 1);
    EXPECT_TRUE(cleaner->Movement()->AgentIsLocked);
    EXPECT_FALSE(agent->enabled());
    RunSeconds(0.5, kFrame);
    EXPECT_TRUE(cleaner->Movement()->AgentIsLocked); // the camera is on its way or holding
    ASSERT_TRUE(RunUntil([&] { return !cleaner->Movement()->AgentIsLocked; }, 5));
    EXPECT_GT(cleaner->Movement()->MaxSpeed, before);
    EXPECT_EQ(cleaner->CurrentTarget(), station);
    ASSERT_TRUE(
        RunUntil([&] { return agent->enabled() && agent->velocity().Magnitude() > before + 0.1f; }, 5));
    EXPECT_FLOAT_EQ(agent->speed, cleaner->Movement()->MaxSpeed);
}

} // namespace
} // namespace CafeTests
