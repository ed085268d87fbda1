// Vending machines: the stored stock (a new machine is empty), one item sold per customer, the visible
// items, running out, a carried box refilling at once, and a customer's detour after a station.
#include "machines/MachinesFixture.h"

#include "Machines/VendingMachine.h"

#include "engine/ui/Image.h"

namespace MachinesTests {
namespace {

using Ostrel::VendingMachine;

// Builds one machine per test and watches it from three sides: the amount in the key-value store,
// the item objects left active, and the two stock events counted below. Tests that need stock
// write it to the store before the machine is made, then open the line and unlock the zone.
class VendingMachineTest : public MachinesFixture {
protected:
    VendingMachine* MakeVending(Ostrel::MachineCustomerQueue* line, int items = 20) {
        config->CustomerUsageDuration = 2; // seconds a customer stays
        config->RevenuePerCustomer = 7;
        return MakeMachine<VendingMachine>({0, 0, 5}, line, [&](VendingMachine& m) {
            // Stock and Stored spell this name out in their key, so the three must change
            // together.
            m.gameObject()->name = "Vending 1";
            Engine::GameObject* parent = Engine::GameObject::Create("Items", m.transform());
            // The default 20 children stand for a full stock of 10, so each unit in stock shows
            // two of them: 1 shows 2, 3 shows 6, 10 shows 20.
            for (int i = 0; i < items; ++i)
                Engine::GameObject::Create("Item", parent->transform());
            m.ItemsParent = parent->transform();
            for (auto* field : {&m.OutOfStockIcon, &m.StocksIcon_Dangerous, &m.StocksIcon})
                *field = Engine::GameObject::Create("Icon", m.transform())->AddComponent<Engine::Image>();
            // The handler is added to what the event already holds and the sum is stored back,
            // since setting the handler alone would drop earlier ones. It captures the fixture,
            // which must therefore outlive the machine's events.
            m.SetOnOutOfStock(m.OnOutOfStock() +
                              Ostrel::Callback<IUseStock*>::Handler([this](IUseStock*) { ++outOfStock; }));
            m.SetOnStockDelivered(m.OnStockDelivered() +
                                  Ostrel::Callback<IUseStock*, bool>::Handler(
                                      [this](IUseStock*, bool full) { delivered.push_back(full); }));
        });
    }
    void Stock(int amount) { store->SetData<int>("vendingMachine_Vending 1_stocksAmount", amount); }
    // The default of -1 tells a key that was never written from a stored 0.
    int Stored() { return store->GetData<int>("vendingMachine_Vending 1_stocksAmount", -1); }
    static int ShownItems(const VendingMachine* m) {
        int n = 0;
        for (int i = 0; i < m->ItemsParent->childCount(); ++i)
            if (m->ItemsParent->GetChild(i)->gameObject()->activeSelf()) ++n;
        return n;
    }

    int outOfStock = 0;
    std::vector<bool> delivered;
};

TEST_F(VendingMachineTest, ANewMachineIsEmptyAndTakesNoCustomers) {
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    VendingMachine* machine = MakeVending(line);
    Open(line);
    UnlockZone();
    EXPECT_EQ(machine->StocksAmount(), 0);
    // Nothing called Stock here, so a 0 rather than -1 shows that the machine itself wrote the
    // key.
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(outOfStock, 1);
    EXPECT_TRUE(machine->OutOfStockIcon->gameObject()->activeSelf());
    EXPECT_FALSE(machine->IsTargetAvailable());
    EXPECT_EQ(ShownItems(machine), 0);
}

TEST_F(VendingMachineTest, TheLastItemSoldEmptiesTheMachineAndPaysItsStack) {
    // One unit is the smallest stock that can serve a customer, so a single sale has to take the
    // machine through every out-of-stock effect.
    Stock(1);
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    VendingMachine* machine = MakeVending(line);
    Ostrel::MoneyStackPosition* slot = MakeStackSlot(machine);
    Open(line);
    UnlockZone();
    EXPECT_EQ(ShownItems(machine), 2) << "20 children for 10 items: two per item";
    EXPECT_FALSE(machine->OutOfStockIcon->gameObject()->activeSelf());
    EXPECT_EQ(outOfStock, 0);

    Customer* customer = SendCustomer(machine);
    ASSERT_TRUE(
        RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::OccupyingTarget; }, 10));
    EXPECT_TRUE(machine->IsOccupiedByCustomer);
    EXPECT_TRUE(Flag(customer, "VendingMachine"));
    EXPECT_FALSE(customer->CustomerMovement()->agent()->enabled());
    // The limit of 3 leaves room for the 2 seconds of use set in MakeVending.
    ASSERT_TRUE(RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::Leaving; }, 3));
    EXPECT_FALSE(Flag(customer, "VendingMachine"));
    EXPECT_EQ(machine->StocksAmount(), 0);
    EXPECT_EQ(Stored(), 0);
    // The count was still 0 before the customer came, so this one event belongs to the sale.
    EXPECT_EQ(outOfStock, 1);
    EXPECT_TRUE(machine->OutOfStockIcon->gameObject()->activeSelf());
    EXPECT_EQ(ShownItems(machine), 0);
    EXPECT_FALSE(machine->IsOccupiedByCustomer);
    EXPECT_FALSE(machine->IsTargetAvailable());
    ASSERT_NE(slot->Money(), nullptr);
    EXPECT_EQ(slot->Money()->Value, 7);
}

TEST_F(VendingMachineTest, ACarriedBoxRefillsTheMachineAtOnceAndOnlyThePlayersDeliveryIsReported) {
    Stock(3);
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    VendingMachine* machine = MakeVending(line);
    Open(line);
    UnlockZone();
    EXPECT_EQ(ShownItems(machine), 6);
    auto* carrier = Worker<StandInCarrier>("Carrier", {0.5f, 0, 5});
    Frames(2);
    EXPECT_EQ(machine->StocksAmount(), 10);
    EXPECT_EQ(Stored(), 10);
    EXPECT_EQ(carrier->boxes, 0) << "one box given up";
    EXPECT_EQ(machine->StockDeliverer(), nullptr);
    EXPECT_EQ(ShownItems(machine), 20);
    EXPECT_TRUE(delivered.empty());

    // The first carrier is moved away so that only the player stands at the machine for the second
    // delivery.
    carrier->transform()->SetPosition({20, 0, 20});
    // Dropping from 10 to 4 makes room again, because a full machine takes no box.
    machine->UpdateStocksNumber(4);
    auto* player = Worker<StandInCarrier>("Player", {0.5f, 0, 5}, true);
    ASSERT_TRUE(RunUntil([&] { return player->boxes == 0; }, 1));
    EXPECT_EQ(machine->StocksAmount(), 10);
    // The single entry is the player's delivery, and its flag is true because the box brought the
    // stock back to 10.
    EXPECT_EQ(delivered, std::vector<bool>{true});
    player->boxes = 3;
    Frames(3);
    EXPECT_EQ(player->boxes, 3) << "a full machine takes no box";
}

TEST_F(VendingMachineTest, AStationsCustomerMayDetourToTheMachineAndThenLeaves) {
    Stock(10);
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    VendingMachine* machine = MakeVending(line);
    Open(line);
    UnlockZone();
    ASSERT_TRUE(machine->IsRegistered());
    Customer* customer = Spawn();
    customer->SetCustomerTargetBeforeLeaving({Ostrel::CustomerTargetType::VendingMachine});
    // The customer may be waiting in the line or already assigned to the machine, and either shows
    // that the detour was accepted.
    EXPECT_TRUE(line->Contains(customer) || machine->AssignedCustomer() == customer);
    ASSERT_TRUE(
        RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::OccupyingTarget; }, 10));
    ASSERT_TRUE(RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::Leaving; }, 3));
    EXPECT_EQ(machine->StocksAmount(), 9);
}

} // namespace
} // namespace MachinesTests
