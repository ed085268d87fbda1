// Money stacks: slots filled in order, the overflow onto the first slot's bill, the checkout revenue in bills
// of 10, a slot freed when the player collects its bill, and the mining stack's flights and overflow.
#include "money/StationsFixture.h"

#include "Money/CounterMoneyStack.h"
#include "Money/MiningMoneyStack.h"
#include "Money/MoneyStackPosition.h"
#include "Money/TipsMoneyStack.h"

namespace StationsTests {
namespace {

using Ostrel::Money;
using Ostrel::MoneyStackBase;

// Builds stacks of a chosen type and slot count and reads back the value on each slot. The money
// manager is started for every test, because the stacks draw their bills from it and the saved
// list is checked against the slots.
class StackTest : public StationsFixture {
protected:
    void SetUp() override {
        StationsFixture::SetUp();
        StartMoneyManager();
        Frame();
    }
    // The slots are added while the object is inactive, so the stack is complete when it wakes.
    // Their order in the list is the order in which they are filled.
    template <class T> T* MakeStack(int slots, Engine::Vector3 position = {}) {
        Engine::GameObject* go = CreateObject("Stack", position);
        go->SetActive(false);
        T* stack = go->AddComponent<T>();
        for (int i = 0; i < slots; ++i) {
            Engine::GameObject* slot =
                Engine::GameObject::Create("Slot " + std::to_string(i), go->transform());
            slot->transform()->localPosition = {0, 0.1f * static_cast<float>(i), 0};
            stack->moneyStackPositions.emplace_back(slot->AddComponent<Ostrel::MoneyStackPosition>());
        }
        go->SetActive(true);
        return stack;
    }
    static std::vector<int> SlotValues(const MoneyStackBase& stack) {
        std::vector<int> values;
        // Empty slots are skipped, so a position in the result matches the slot number only while
        // the stack has no gaps.
        for (auto& slot : stack.moneyStackPositions)
            if (Money* bill = slot->Money()) values.push_back(bill->Value);
        return values;
    }
};

TEST_F(StackTest, CheckoutRevenueIsPaidInBillsOfTen) {
    struct Case {
        int revenue;
        std::vector<int> bills;
    };
    // A revenue of 35 gives three tens and a 5 for the rest, and 0 gives no bill at all. Six slots
    // are enough that no case overflows.
    for (const Case& c : {Case{35, {10, 10, 10, 5}}, Case{10, {10}}, Case{7, {7}}, Case{0, {}}}) {
        auto* stack = MakeStack<Ostrel::CounterMoneyStack>(6);
        stack->SpawnRevenue(c.revenue);
        EXPECT_EQ(SlotValues(*stack), c.bills) << "revenue " << c.revenue;
    }
}

TEST_F(StackTest, AFullStackAddsTheOverflowToItsFirstBill) {
    auto* stack = MakeStack<Ostrel::CounterMoneyStack>(2);
    // The third bill finds both slots taken, so its 10 goes onto the first one: 10 + 10 = 20.
    for (int i = 0; i < 3; ++i)
        stack->SpawnMoney(10);
    EXPECT_EQ(SlotValues(*stack), (std::vector<int>{20, 10}));
    EXPECT_EQ(SavedValues(), (std::vector<int>{20, 10}));
    Money* first = stack->moneyStackPositions[0]->Money();
    EXPECT_NEAR(first->transform()->eulerAngles().y, 270, 1e-3) << "stacked bills take the stack's rotation";
}

TEST_F(StackTest, AStackRegistersWithTheStackManagerForItsLife) {
    auto* stack = MakeStack<Ostrel::TipsMoneyStack>(1);
    ASSERT_EQ(stackManager->stacks.size(), 1u);
    // Making the stack has already registered it, so this is a second call for the same one.
    stackManager->RegisterMoneyStack(stack);
    EXPECT_EQ(stackManager->stacks.size(), 1u) << "no duplicates";
    Engine::Object::Destroy(stack->gameObject());
    Frame();
    EXPECT_TRUE(stackManager->stacks.empty());
}

TEST_F(StackTest, ACollectedBillFreesItsSlot) {
    // Far enough away that the bill does not set off on its own; the credit below is called
    // directly.
    CreatePlayer({40, 0, 0});
    auto* stack = MakeStack<Ostrel::TipsMoneyStack>(2);
    Frame(); // the slots follow the player from their first frame
    stack->SpawnMoney(5);
    Money* bill = stack->moneyStackPositions[0]->Money();
    ASSERT_NE(bill, nullptr);
    EXPECT_TRUE(bill->CreditToPlayer());
    // No frame has passed since the credit, so the slot is freed by the collection itself.
    EXPECT_TRUE(stack->moneyStackPositions[0]->IsAvailable());
    EXPECT_EQ(Soft(), 5);
    stack->SpawnMoney(3);
    EXPECT_EQ(SlotValues(*stack), std::vector<int>{3}) << "the first slot is taken again";
}

TEST_F(StackTest, AFullMiningStackFeedsItsLastBillAndShowsAWorthlessFlight) {
    auto* stack = MakeStack<Ostrel::MiningMoneyStack>(25);
    Engine::GameObject* rig = CreateObject("Mining Rig", {6, 0, 0});
    int spawned = 0;
    stack->OnMoneySpawnedOnStack += Ostrel::Callback<>::Handler([&] { ++spawned; });
    // This fills every slot with a bill of 2, so the next payment has nowhere of its own to go.
    for (int i = 0; i < 25; ++i)
        stack->HandleGenerateMoney(rig->transform(), 2);
    Money* firstBill = stack->moneyStackPositions[0]->Money();
    ASSERT_NE(firstBill, nullptr);
    EXPECT_FALSE(firstBill->enabled()) << "on its way from the rig";
    RunSeconds(0.8);
    EXPECT_TRUE(firstBill->enabled());
    EXPECT_NEAR(Engine::Vector3::Distance(firstBill->transform()->position(),
                                          stack->moneyStackPositions[0]->transform()->position()),
                0, 1e-4);
    EXPECT_EQ(stack->GetMoneyCount(), 25);

    // The 7 is added to the last slot's bill, 2 + 7 = 9, where a counter stack would use its
    // first. The spawn event is still raised, which makes 26.
    stack->HandleGenerateMoney(rig->transform(), 7);
    EXPECT_EQ(spawned, 26);
    EXPECT_EQ(stack->moneyStackPositions[24]->Money()->Value, 9);
    int slotsWithTwo = 0;
    // The flying bill hangs under its slot beside the one already there, so a slot with two
    // children is one with a flight on its way.
    for (auto& slot : stack->moneyStackPositions)
        slotsWithTwo += slot->transform()->childCount() == 2;
    EXPECT_EQ(slotsWithTwo, 1) << "one worthless bill flies to a random slot";
    EXPECT_EQ(stack->GetMoneyCount(), 25);
    RunSeconds(0.8);
    slotsWithTwo = 0;
    for (auto& slot : stack->moneyStackPositions)
        slotsWithTwo += slot->transform()->childCount() == 2;
    EXPECT_EQ(slotsWithTwo, 0) << "and goes back to the pool on arrival";
    EXPECT_EQ(stack->GetMoneyCount(), 25);
    // The extra bill has value 0 and is never listed, so the overflow appears in the saved list
    // only as the 9 at its end.
    EXPECT_EQ(SavedBills().size(), 25u);
    EXPECT_EQ(SavedValues().back(), 9);
}

} // namespace
} // namespace StationsTests
