// Console and VR sets: the order of one of three games, the wait for its disc without a time limit, the
// hand-over on entering the volume (by the player or a disc carrier), and the VR animation per game.
#include "workstation/WorkstationFixture.h"

#include "Workstation/ConsoleSet.h"
#include "Workstation/VRSet.h"

namespace StationsTests {
namespace {

using Ostrel::Workstation::ConsoleSet;
using Ostrel::Workstation::VRSet;

class ConsoleSetTest : public WorkstationFixture {
protected:
    // Builds a set with three hidden order icons, one per game number, and unlocks its room. The
    // icons go in before the unlock, so they are there before a customer can order. The handlers
    // are added to the callbacks the set already has and count into the fixture's fields.
    template <class T> T* MakeSet() {
        T* set = MakeStation<T>({0, 0, 5});
        for (int game = 0; game < 3; ++game) {
            Engine::GameObject* icon =
                Engine::GameObject::Create("Order Icon " + std::to_string(game), set->transform());
            icon->SetActive(false);
            set->orderIcons.emplace_back(icon);
        }
        UnlockRoom();
        set->SetOnGameDelivered(set->OnGameDelivered() + Ostrel::Callback<IUseGame*>::Handler(
                                                             [this](IUseGame*) { ++deliveredEvents; }));
        set->SetOnGameOrdered(set->OnGameOrdered() +
                              Ostrel::Callback<IUseGame*, int>::Handler(
                                  [this](IUseGame*, int game) { orders.push_back(game); }));
        return set;
    }
    // Reads each icon's own active flag in game order, so a game's number is its position in the
    // result.
    static std::vector<bool> Icons(const ConsoleSet* set) {
        std::vector<bool> shown;
        for (auto& icon : set->orderIcons)
            shown.push_back(icon->activeSelf());
        return shown;
    }
    StandInDeliverer* Deliverer(int game, Vector3 at, bool isPlayer) {
        auto* d = Worker<StandInDeliverer>(isPlayer ? "Player" : "Disc Carrier", at, isPlayer);
        d->game = game;
        return d;
    }
    int deliveredEvents = 0;
    std::vector<int> orders;
};

TEST_F(ConsoleSetTest, ACustomerWaitsForItsDiscWithoutLimitAndThenPlays) {
    ConsoleSet* set = MakeSet<ConsoleSet>();
    EXPECT_EQ(set->CustomerTargetType(), Ostrel::CustomerTargetType::ConsoleSet);
    Customer* customer = SendCustomer(set);
    ASSERT_TRUE(WaitUntilSeated(customer, 5));
    ASSERT_EQ(orders.size(), 1u);
    // The set picks the game, so the test reads it and builds the expectation from it: game 1
    // gives false, true, false.
    const int game = set->OrderedGame();
    EXPECT_EQ(orders[0], game);
    EXPECT_TRUE(set->IsGameOrdered());
    std::vector<bool> expected(3, false);
    expected[static_cast<size_t>(game)] = true;
    EXPECT_EQ(Icons(set), expected);

    RunSeconds(30);
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::OccupyingTarget)
        << "no time limit on the wait";
    // The remainder keeps the number within 0 to 2 and different from the order, so an order of 2
    // gets disc 0. This carrier stays in the volume, and the right one must still be served beside
    // it.
    Deliverer((game + 1) % 3, {0, 0, 5}, false);
    Frames(3);
    EXPECT_TRUE(set->IsGameOrdered()) << "the wrong disc is not taken";

    auto* carrier = Deliverer(game, {0, 0, 5}, false);
    Frames(2);
    EXPECT_EQ(carrier->delivered, 1);
    EXPECT_EQ(deliveredEvents, 0) << "a disc carrier's delivery raises no callback";
    EXPECT_FALSE(set->IsGameOrdered());
    EXPECT_EQ(set->CdDeliverer(), nullptr);
    EXPECT_EQ(Icons(set), std::vector<bool>(3, false));
    // The two frames above and these 1.9 seconds stay short of the two seconds of play, and the
    // next 0.2 go past it. The time is counted from the delivery, not from the moment the customer
    // sat down half a minute earlier.
    RunSeconds(1.9);
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::OccupyingTarget)
        << "plays two seconds from the delivery";
    RunSeconds(0.2);
    EXPECT_NE(customer->CustomerState, Customer::CustomerStates::OccupyingTarget);
    // Cleared again after the visit, so the next order starts as undelivered.
    EXPECT_FALSE(set->orderDelivered);
}

TEST_F(ConsoleSetTest, ThePlayersDeliveryRaisesTheCallbackOnce) {
    ConsoleSet* set = MakeSet<ConsoleSet>();
    Customer* customer = SendCustomer(set);
    ASSERT_TRUE(WaitUntilSeated(customer, 5));
    auto* player = Deliverer(set->OrderedGame(), {0, 0, 5}, true);
    Frames(2);
    EXPECT_EQ(player->delivered, 1);
    EXPECT_EQ(deliveredEvents, 1);
    player->transform()->SetPosition({20, 0, 20});
    Frames(2);
    player->transform()->SetPosition({0, 0, 5});
    Frames(2);
    EXPECT_EQ(deliveredEvents, 1);
}

TEST_F(ConsoleSetTest, ADelivererStandingInsideWhenTheOrderComesMustEnterAgain) {
    ConsoleSet* set = MakeSet<ConsoleSet>();
    // Stands half a unit off centre, inside the volume, before there is an order. Its disc is
    // matched to the order later, so a wrong disc cannot be the reason for no delivery.
    auto* carrier = Deliverer(0, {0.5f, 0, 5}, false);
    Frames(2);
    Customer* customer = SendCustomer(set);
    ASSERT_TRUE(WaitUntilSeated(customer, 5));
    carrier->game = set->OrderedGame();
    // The disc is right and the carrier is inside, yet a full second passes without a hand-over,
    // because it happens on entry and not while standing there.
    RunSeconds(1);
    EXPECT_EQ(carrier->delivered, 0);
    // The frames after the move let the exit register, so that coming back counts as a new entry.
    carrier->transform()->SetPosition({20, 0, 20});
    Frames(2);
    carrier->transform()->SetPosition({0.5f, 0, 5});
    Frames(2);
    EXPECT_EQ(carrier->delivered, 1);
}

TEST_F(ConsoleSetTest, AVRCustomerPlaysTheAnimationOfItsGameOnlyOnceTheDiscArrives) {
    VRSet* set = MakeSet<VRSet>();
    EXPECT_EQ(set->CustomerTargetType(), Ostrel::CustomerTargetType::VR);
    Customer* customer = SendCustomer(set);
    ASSERT_TRUE(WaitUntilSeated(customer, 5));
    // The flag is "VR" and the game number, so an order of game 2 uses "VR2".
    const std::string flag = "VR" + std::to_string(set->OrderedGame());
    RunSeconds(0.5);
    EXPECT_FALSE(Flag(customer, flag)) << "no animation while waiting";
    // "Sitting" is the name MakeStation gives the station. It must stay off too, or the customer
    // would be animated before the disc arrives.
    EXPECT_FALSE(Flag(customer, "Sitting"));
    Deliverer(set->OrderedGame(), {0, 0, 5}, false);
    Frames(3);
    EXPECT_TRUE(Flag(customer, flag));
    // The name is stored on the station, so the reset at the end of the visit finds the flag that
    // was set for this game.
    EXPECT_EQ(set->customerAnimationName, flag);
    RunSeconds(2.1);
    EXPECT_FALSE(Flag(customer, flag)) << "the reset clears that same flag";
}

} // namespace
} // namespace StationsTests
