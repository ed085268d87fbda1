/*
 * Follows single customers through spawning, dressing, walking, being released from a station and
 * going home. Many tests set the state or target directly instead of playing the earlier stages,
 * then call the one step in question. Random choices are handled in two ways, by repeating a spawn
 * many times to check a range or by seeding the next roll and comparing what the source yields
 * afterwards. The tests on leaving depend on the manager's position as the exit and on the pool
 * handing the same object out again.
 */
#include "CustomerFixture.h"

#include "Customer/CustomerAnimationController.h"
#include "Customer/CustomerCustomizer.h"

#include "engine/visuals/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

namespace CustomerTesting {
namespace {

using CustomerTest = CustomerFixture;

TEST_F(CustomerTest, SpawnStartsAFreshVisitWithAPriorityBelow100AndALeavingOneAbove) {
    MakeManager();
    // The priority is checked against a range over forty spawns, because one spawn could fall
    // inside it by chance.
    for (int i = 0; i < 40; ++i) {
        Customer* c = Spawn({0, 0, 0});
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->CustomerState, CustomerStates::MovingToCounter);
        EXPECT_FALSE(c->CustomerTarget);
        EXPECT_FALSE(c->TargetCounter);
        EXPECT_FALSE(c->TargetCustomerQueue);
        EXPECT_FALSE(c->SetBeforeLeaveTarget());
        auto* agent = c->CustomerMovement()->agent();
        EXPECT_TRUE(agent->enabled());
        EXPECT_GE(agent->avoidancePriority, 0);
        EXPECT_LE(agent->avoidancePriority, 99);
        // Called directly instead of Leave, so just the change of priority is tested. The two
        // ranges do not overlap, so the number alone tells whether a customer is leaving.
        c->CustomerMovement()->SetLeavingTrue();
        EXPECT_GE(agent->avoidancePriority, 100);
        EXPECT_LE(agent->avoidancePriority, 199);
        EXPECT_TRUE(c->CustomerMovement()->IsLeaving());
    }
}

// Every slot with parts shows exactly one; an empty slot shows none; only the chosen model shows.
TEST_F(CustomerTest, ALookShowsOnePartOfEveryFilledSlotOfTheChosenModel) {
    bool sawMale = false, sawFemale = false;
    for (int i = 0; i < 30; ++i) {
        Customer* c = Spawn({0, 0, 0});
        auto* look = c->customerCustomizer();
        const bool male = look->maleData.modelRoot->activeSelf();
        // Exactly one of the two models may be active. Both on would draw two bodies, both off
        // none.
        EXPECT_NE(male, look->femaleData.modelRoot->activeSelf());
        const auto& data = male ? look->maleData : look->femaleData;
        (male ? sawMale : sawFemale) = true;
        EXPECT_EQ(look->modelAnimator(), data.modelAnimator.Get());
        // The customizer and the animation controller must agree on the animator of the visible
        // model, or movement would drive the hidden one.
        EXPECT_EQ(c->CustomerAnimationController()->animator.Get(), data.modelAnimator.Get());
        for (auto* slot : {&data.hats, &data.hairs, &data.eyes, &data.facialElements, &data.shirts,
                           &data.pants, &data.shoes, &data.accessories}) {
            int shown = 0;
            for (const auto& part : *slot)
                if (part->gameObject()->activeSelf()) {
                    ++shown;
                    // The material on a visible part has to come from the chosen model's own list,
                    // not from the other model's.
                    ASSERT_NE(part->sharedMaterial(), nullptr);
                    bool inPalette = false;
                    for (const auto& m : data.materials)
                        inPalette |= m.Get() == part->sharedMaterial();
                    EXPECT_TRUE(inPalette);
                }
            EXPECT_EQ(shown, slot->empty() ? 0 : 1);
        }
        ASSERT_TRUE(look->femaleData.hats.empty()); // the shipped female look has no hats
        // Handing it back lets the next spawn reuse it, so the test also covers dressing a
        // customer whose earlier parts and model were still switched on.
        pool->ReturnCustomerToPool(c);
    }
    EXPECT_TRUE(sawMale);
    EXPECT_TRUE(sawFemale);
}

TEST_F(CustomerTest, WalkingSpeedReachesTheAnimator) {
    MakeManager();
    Customer* c = Spawn({0, 0, 0});
    Frame();
    c->CustomerMovement()->MoveTo({0, 0, 8});
    // Gives the agent time to pick up speed before the animator value is read.
    Frames(20);
    auto* animator = c->CustomerAnimationController()->animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_GT(animator->GetFloat("MoveSpeed"), 0.5f);
    // The parameter carries the length of the velocity unscaled, so the two can be compared
    // directly within the same frame.
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), c->CustomerMovement()->agent()->velocity().Magnitude());
}

TEST_F(CustomerTest, AnInactiveCustomerDoesNotMove) {
    Customer* c = Spawn({0, 0, 0});
    // The spawn itself leaves the customer active, so it is switched off by hand. The move request
    // is then turned down with one error line.
    c->gameObject()->SetActive(false);
    c->CustomerMovement()->MoveTo({5, 0, 5});
    EXPECT_EQ(CountLines(Engine::LogType::Error, "Customer is not active!!!"), 1);
}

TEST_F(CustomerTest, AReleaseNamingAnotherCustomerDoesNothing) {
    MakeManager();
    Customer* a = Spawn({0, 0, 0});
    Customer* b = Spawn({2, 0, 0});
    a->CustomerState = CustomerStates::OccupyingTarget;
    int events = 0;
    a->OnCustomerLeaveTarget.Subscribe([&] { ++events; });
    // The argument says who is being released. As it names b, a must neither raise its event nor
    // change its state.
    a->HandleCustomerLeaveTarget(b);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(a->CustomerState, CustomerStates::OccupyingTarget);
}

TEST_F(CustomerTest, TheDetourGoesToAnAvailableVendingMachineOrToiletOncePerVisit) {
    MakeManager();
    auto* station = MakeTarget(CustomerTargetType::PCDesk, {5, 0, 5});
    auto* toilet = MakeTarget(CustomerTargetType::Toilet, {8, 0, 5});
    CustomerManager::Instance()->RegisterCustomerTarget(station);
    CustomerManager::Instance()->RegisterCustomerTarget(toilet);
    Customer* c = Spawn({0, 0, 0});
    // Target and state are set by hand to start at the station, skipping line and checkout.
    c->CustomerTarget = station;
    c->CustomerState = CustomerStates::OccupyingTarget;

    // Rolls 0 to 34 lead to a detour, 35 of the 100 possible values.
    SeedWhoseFirstRoll([](int roll) { return roll <= 34; });
    int events = 0;
    c->OnCustomerLeaveTarget.Subscribe([&] { ++events; });
    c->HandleCustomerLeaveTarget(c);
    // The event is raised on a detour too, since the customer gives up the station either way.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(c->CustomerTarget.Get(), toilet);
    // The toilet is reserved for the customer before it walks there, and the flag below marks the
    // one detour of this visit as used.
    EXPECT_EQ(toilet->AssignedCustomer(), c);
    EXPECT_EQ(c->CustomerState, CustomerStates::MovingToTarget);
    EXPECT_TRUE(c->SetBeforeLeaveTarget());

    // A second release in the same visit rolls nothing and leaves.
    const std::uint64_t seed = SeedWhoseFirstRoll([](int roll) { return roll <= 34; }, 100);
    // The seeded roll would allow another detour, so leaving here shows that the flag decides and
    // not the roll.
    c->HandleCustomerLeaveTarget(c);
    EXPECT_EQ(c->CustomerState, CustomerStates::Leaving);
    // If the release had drawn, this would be the second value of the seed. Matching the first
    // value after seeding again shows that nothing was taken.
    const int next = Engine::Random::Range(0, 100);
    Engine::Random::InitState(seed);
    EXPECT_EQ(next, Engine::Random::Range(0, 100)) << "the second release must not draw";
}

TEST_F(CustomerTest, WithoutAVendingMachineOrToiletTheDetourRollIsDrawnAndTheCustomerLeaves) {
    MakeManager();
    auto* station = MakeTarget(CustomerTargetType::PCDesk, {5, 0, 5});
    CustomerManager::Instance()->RegisterCustomerTarget(station);
    Customer* c = Spawn({0, 0, 0});
    c->CustomerTarget = station;
    const std::uint64_t seed = SeedWhoseFirstRoll([](int roll) { return roll <= 34; });
    c->HandleCustomerLeaveTarget(c);
    EXPECT_EQ(c->CustomerState, CustomerStates::Leaving);
    EXPECT_FALSE(c->CustomerTarget);
    // The flag stays unset because no detour took place, even though the roll was in its favour.
    EXPECT_FALSE(c->SetBeforeLeaveTarget());
    const int next = Engine::Random::Range(0, 100);
    Engine::Random::InitState(seed);
    // Throws the first value away, so the comparison below is with the second. The two match only
    // if the release took exactly one.
    Engine::Random::Range(0, 100);
    EXPECT_EQ(next, Engine::Random::Range(0, 100)) << "exactly one roll is drawn";
}

TEST_F(CustomerTest, WithoutAManagerALeavingCustomerStaysWhereItIs) {
    Customer* c = Spawn({3, 0, 3});
    Frame();
    // There is no exit to walk to without a manager. The state changes all the same, but the
    // customer gets no destination and is not returned.
    c->Leave();
    Frames(30);
    EXPECT_EQ(c->CustomerState, CustomerStates::Leaving);
    EXPECT_LT(Flat(c->transform()->position(), {3, 0, 3}), 0.01f);
}

// A leaving customer is returned once it is within 4 of the exit point, and never from 4 or farther.
TEST_F(CustomerTest, ALeavingCustomerIsReturnedOnlyWithin4OfTheExit) {
    struct Case {
        float distance;
        int returned;
    };
    for (const Case& tc : {Case{3.99f, 1}, Case{4.0f, 0}, Case{6.0f, 0}}) {
        SCOPED_TRACE(tc.distance);
        // Each distance starts from an empty engine, so no customer or manager of the previous
        // case takes part. The reset comes before the pool is replaced and also removes the floor,
        // which is why that is built again.
        Engine::Runtime::Get().Reset();
        pool = std::make_unique<Ostrel::CustomerPool>();
        pool->SetTemplate(Engine::Assets::Load<Engine::Prefab>("prefabs/Customer/Customer"));
        auto* floor = Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
        floor->size = {40, 40};
        // With the exit at the origin, the x coordinate given to the customer is its distance from
        // the exit.
        MakeManager({0, 0, 0});
        Customer* c = Spawn({0, 0, 0});
        int left = 0;
        // The event belongs to the class and not to one customer. Subscribing with c as the key
        // limits the count to this one.
        Customer::OnCustomerLeave.Subscribe(c, [&](Customer*) { ++left; });
        c->CustomerState = CustomerStates::Leaving;
        // The agent is stopped so that it does not carry the customer closer. The position is then
        // set before the leaving flag, so the first check already sees the distance of this case.
        c->CustomerMovement()->StopAgent();
        c->transform()->SetPosition({tc.distance, 0, 0});
        c->CustomerMovement()->SetLeavingTrue();
        Frames(5);
        EXPECT_EQ(left, tc.returned);
        EXPECT_EQ(pool->IsQueued(c), tc.returned == 1);
    }
}

// A second walk out in the same visit neither raises the priority again nor sends the next visit home.
TEST_F(CustomerTest, LeavingTwiceDoesNotReachTheNextVisit) {
    MakeManager({0, 0, 0});
    // At 2 from the exit the customer is within the limit of 4 from the start, so the first walk
    // ends almost at once.
    Customer* c = Spawn({2, 0, 0});
    int left = 0;
    Customer::OnCustomerLeave.Subscribe(c, [&](Customer*) { ++left; });
    Frame();
    c->Leave();
    RunSeconds(0.1);
    c->Leave(); // its watch would start after the first walk has ended
    RunSeconds(0.2);
    ASSERT_EQ(left, 1);
    ASSERT_TRUE(pool->IsQueued(c));
    EXPECT_LE(c->CustomerMovement()->agent()->avoidancePriority, 199);
    Customer* again = Spawn({0, 0, 0});
    // Getting the same object back is what makes the test meaningful: anything left over from the
    // earlier visit would act on this new one.
    ASSERT_EQ(again, c);
    // A watch left from the second Leave would have ample time to fire here, because this customer
    // again stands right at the exit.
    RunSeconds(1);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(pool->IsQueued(c));
}

TEST_F(CustomerTest, AWholeLeavingWalkEndsBackInThePool) {
    MakeManager({0, 0, -12});
    Customer* c = Spawn({0, 0, 10});
    Frame();
    c->Leave();
    // The way from z 10 to the exit at z -12 is 22 long, and the return comes within 4 of the end,
    // so about 18 are walked.
    RunSeconds(10);
    EXPECT_TRUE(pool->IsQueued(c));
    // Coming back to the pool also resets the state, so the customer does not rest there as a
    // leaving one.
    EXPECT_EQ(c->CustomerState, CustomerStates::MovingToCounter);
    EXPECT_TRUE(pool->GetSpawnedCustomers().empty());
}

} // namespace
} // namespace CustomerTesting
