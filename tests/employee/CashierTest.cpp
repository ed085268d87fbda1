/*
 * Checks how a CashierEmployee gets, loses and regains a Counter, with the real CustomerManager
 * between them. A counter is registered when its object becomes active and unregistered when it is
 * deactivated. A cashier without a counter takes the first free one in order of registration on a
 * later frame and is then placed on its seat. Counters and cashiers may be created in either
 * order, but the manager comes first, in SetUp.
 */
#include "employee/EmployeeFixture.h"

#include "Counter/Counter.h"
#include "CustomerManager/CustomerManager.h"
#include "Employee/CashierEmployee.h"

namespace EmployeeTests {
namespace {

using Ostrel::CashierEmployee;
using Ostrel::Counter;
using Ostrel::EmployeeAnimationKeys::PCDesk;

class CashierTest : public EmployeeFixture {
protected:
    void SetUp() override {
        EmployeeFixture::SetUp();
        config = std::make_unique<Ostrel::EmployeeConfig>();
        manager = CreateObject("Customer Manager")->AddComponent<Ostrel::CustomerManager>();
        Frame();
    }
    Counter* MakeCounter(const std::string& name, Engine::Vector3 seat) {
        Engine::GameObject* go = CreateObject(name, seat + Engine::Vector3{0, 0, 1});
        // Kept inactive until the seat is set, so the counter does not start up and register with
        // cashierSeatTransform still empty.
        go->SetActive(false);
        auto* c = go->AddComponent<Counter>();
        c->cashierSeatTransform = CreateObject(name + " Seat", seat)->transform();
        go->SetActive(true);
        return c;
    }
    CashierEmployee* Hire(const std::string& name) {
        // Starts more than five units from the seats used here, too far to walk in two frames, so
        // a cashier found on a seat was placed there.
        CashierEmployee* c = MakeEmployee<CashierEmployee>(name, {0, 0, -5}, config.get());
        Frames(2);
        return c;
    }
    std::unique_ptr<Ostrel::EmployeeConfig> config;
    Ostrel::CustomerManager* manager = nullptr;
};

TEST_F(CashierTest, ACashierTakesTheFirstRegisteredFreeCounterAndSitsFacingTheDesk) {
    Counter* first = MakeCounter("Counter 1", {2, 0, 0});
    Counter* second = MakeCounter("Counter 2", {6, 0, 0});
    CashierEmployee* cashier = Hire("Cashier");
    EXPECT_EQ(cashier->TargetCounter(), first);
    EXPECT_EQ(first->CurrentCashier(), cashier);
    EXPECT_EQ(second->CurrentCashier(), nullptr);
    EXPECT_TRUE(cashier->IsSitting());
    EXPECT_TRUE(AnimatorOf(cashier)->GetBool(PCDesk));
    EXPECT_EQ(MoveSpeedOf(cashier), 0.0f);
    EXPECT_LT(Engine::Vector3::Distance(cashier->transform()->position(), {2, 0, 0}), 1e-4f);
    // The seat is given no rotation here, so the half turn comes from seating the cashier and not
    // from copying the seat.
    EXPECT_NEAR(cashier->transform()->eulerAngles().y, 180.0f, 0.01f);

    // The first counter is still held by the first cashier, so the search has to pass over it.
    CashierEmployee* other = Hire("Cashier 2");
    EXPECT_EQ(other->TargetCounter(), second);
    ASSERT_EQ(manager->Cashiers().size(), 2u);
}

TEST_F(CashierTest, AReplacedCounterSendsEveryCashierToTheFirstFreeOne) {
    Counter* old = MakeCounter("Counter Level 1", {2, 0, 0});
    CashierEmployee* cashier = Hire("Cashier");
    ASSERT_EQ(cashier->TargetCounter(), old);
    Counter* replacement = MakeCounter("Counter Level 2", {4, 0, 2});
    old->gameObject()->SetActive(false); // the old level leaves: unregistered
    // The target is cleared during the deactivation itself; the new choice comes only with the
    // next frame. The replacement was already registered and free, yet the cashier stayed with the
    // old counter until it left.
    EXPECT_EQ(cashier->TargetCounter(), nullptr);
    Frame();
    EXPECT_EQ(cashier->TargetCounter(), replacement);
    Frame(); // already seated once: only the per-frame placement moves it
    EXPECT_LT(Engine::Vector3::Distance(cashier->transform()->position(), {4, 0, 2}), 1e-4f);
}

// The cashier is hired before any counter exists and must keep looking: a single search at the
// start would miss the counter that appears five frames later.
TEST_F(CashierTest, WithNoFreeCounterItWaitsAndTakesOneWhenItAppears) {
    CashierEmployee* cashier = Hire("Cashier");
    Frames(3);
    EXPECT_EQ(cashier->TargetCounter(), nullptr);
    EXPECT_FALSE(cashier->IsSitting());
    Counter* c = MakeCounter("Counter", {2, 0, 0});
    Frame();
    EXPECT_EQ(c->CurrentCashier(), cashier);
}

TEST_F(CashierTest, ACounterThatLetItsCashierGoGetsItBack) {
    Counter* c = MakeCounter("Counter", {2, 0, 0});
    CashierEmployee* cashier = Hire("Cashier");
    // Only the counter is told. The cashier has to notice by itself that it is no longer the
    // current one and claim the counter again on the next frame.
    c->HandleCashierExit(cashier);
    EXPECT_EQ(c->CurrentCashier(), nullptr);
    Frame();
    EXPECT_EQ(c->CurrentCashier(), cashier);
}

} // namespace
} // namespace EmployeeTests
