/*
 * Exercises the ad reward pool's whole cycle: building idle copies from templates, handing them
 * out by exact type or at random, and taking them back. Most tests start from a freshly
 * initialised pool of eight idle rewards, and getting or returning a reward moves it between the
 * idle list and the handed-out set. Results are read from those two places, from the Init and
 * DeInit counters on the test reward, and from counted log lines. Those counters and log counts
 * add up within a test, so expected numbers include what setup and the helpers caused.
 */
#include "PoolFixture.h"

#include "ObjectPooling/AdRewardPool.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <array>
#include <map>
#include <vector>

using Ostrel::Ads::AdRewards::AdReward;
using Ostrel::Pooling::AdRewardPool;

namespace {

// A reward whose two types are editor-set, standing in for the reward kinds so that every combination of
// types can be put into the pool. It counts the pool's Init and DeInit calls.
class TypedAdReward : public AdReward {
public:
    // The NotSpawnable default keeps a template that leaves its generic type unset out of random
    // picks.
    AdRewardType reward = AdRewardType::AutoAcceptedRewardedAd;
    GenericAdRewardType generic = GenericAdRewardType::NotSpawnable;
    int inits = 0, deinits = 0;

    GenericAdRewardType GenericRewardType() const override { return generic; }
    AdRewardType RewardType() const override { return reward; }
    void Init() override { ++inits; }
    void DeInit() override { ++deinits; }
};

// Registering at namespace scope makes the component and its two fields known by name before a
// test body loads the pool's record.
const auto g_typedReward = Engine::TypeRegistry::Component<TypedAdReward>("TypedAdReward")
                               .Inherits<AdReward>()
                               .Field("reward", &TypedAdReward::reward)
                               .Field("generic", &TypedAdReward::generic);

class AdRewardPoolTest : public PoolFixture {
protected:
    // Two of each: suitcase (Money), hoverboard (Vehicle), mining boost (NotSpawnable), mining cart (Mining);
    // the crate template has no reward and is skipped.
    AdRewardPool* Pool() {
        auto* pool = Record<AdRewardPool>("records/RewardPool");
        pool->Initialize(nullptr);
        return pool;
    }
    // Drains one type by asking until the pool gives null, so the last request is always a refused
    // one and logs a warning. Tests that count warnings must allow for it. The rewards taken stay
    // handed out.
    static std::vector<AdReward*> TakeAll(AdRewardPool* pool, AdRewardType type) {
        std::vector<AdReward*> out;
        while (AdReward* r = pool->GetAdReward(type, {}, {}, {}, {}, nullptr))
            out.push_back(r);
        return out;
    }
    // A type with no idle reward gets no entry, but reading it through operator[] yields 0, so a
    // missing type shows up as a failed comparison.
    static std::map<GenericAdRewardType, int> IdleByGenericType(const AdRewardPool* pool) {
        std::map<GenericAdRewardType, int> n;
        for (auto& r : pool->IdleRewards())
            ++n[r->GenericRewardType()];
        return n;
    }
};

TEST_F(AdRewardPoolTest, InitializeMakesHiddenIdleCopiesOfEveryRewardTemplate) {
    AdRewardPool* pool = Pool();
    // Four usable templates times two copies each.
    ASSERT_EQ(pool->IdleRewards().size(), 8u);
    for (auto& r : pool->IdleRewards()) {
        EXPECT_FALSE(r->gameObject()->activeSelf());
        EXPECT_FALSE(pool->IsHandedOut(r.Get()));
        // The cast is unchecked: it relies on each reward template in the record carrying a
        // TypedAdReward.
        EXPECT_EQ(static_cast<const TypedAdReward*>(r.Get())->deinits, 1)
            << "each new copy was returned once";
    }
    auto byType = IdleByGenericType(pool);
    EXPECT_EQ(byType[GenericAdRewardType::Money], 2);
    EXPECT_EQ(byType[GenericAdRewardType::Vehicle], 2);
    EXPECT_EQ(byType[GenericAdRewardType::Mining], 2);
    EXPECT_EQ(byType[GenericAdRewardType::NotSpawnable], 2);
    // The error is logged once for the template, not once per copy.
    EXPECT_EQ(CountLines(Engine::LogType::Error, "Template Crate does not contain an AdReward component."),
              1);
}

TEST_F(AdRewardPoolTest, RandomPicksNeverReturnNotSpawnableOrMining) {
    AdRewardPool* pool = Pool();
    for (int round = 0; round < 50; ++round) {
        AdReward* r = pool->GetRandomSpawnableAdReward({}, {}, {}, {}, nullptr);
        ASSERT_NE(r, nullptr);
        GenericAdRewardType t = r->GenericRewardType();
        EXPECT_TRUE(t == GenericAdRewardType::Money || t == GenericAdRewardType::Vehicle)
            << static_cast<int>(t);
        // Putting the reward back keeps all eight idle, so the four excluded ones stay in reach of
        // every round. Without this, the two Money and two Vehicle rewards would run out and the
        // fifth round would get null.
        pool->ReturnAdReward(r);
    }
}

TEST_F(AdRewardPoolTest, RandomPicksReturnNothingWhenOnlyExcludedRewardsAreIdle) {
    AdRewardPool* pool = Pool();
    TakeAll(pool, AdRewardType::MoneySuitcase);
    TakeAll(pool, AdRewardType::Hoverboard);
    ASSERT_EQ(pool->IdleRewards().size(), 4u) << "the mining rewards are still idle";

    EXPECT_EQ(pool->GetRandomSpawnableAdReward({}, {}, {}, {}, nullptr), nullptr);
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "No rewards available excluding the specified types."), 1);
    EXPECT_EQ(pool->IdleRewards().size(), 4u);
}

TEST_F(AdRewardPoolTest, ExtraExclusionsAddToTheDefaultOnes) {
    AdRewardPool* pool = Pool();
    const std::array<GenericAdRewardType, 1> noVehicle{GenericAdRewardType::Vehicle};
    // Nothing is returned here: the two picks use up both Money rewards, leaving two Vehicle and
    // four mining ones, all excluded for the third request.
    for (int i = 0; i < 2; ++i) {
        AdReward* r = pool->GetRandomSpawnableAdRewardExcluding(noVehicle, {}, {}, {}, {}, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GenericRewardType(), GenericAdRewardType::Money);
    }
    EXPECT_EQ(pool->GetRandomSpawnableAdRewardExcluding(noVehicle, {}, {}, {}, {}, nullptr), nullptr)
        << "only hoverboards and mining rewards are left";
}

TEST_F(AdRewardPoolTest, GetAdRewardOfAnExhaustedTypeGivesNothingWhileOthersAreIdle) {
    AdRewardPool* pool = Pool();
    EXPECT_EQ(TakeAll(pool, AdRewardType::Hoverboard).size(), 2u);
    // This one warning comes from the third, refused request inside TakeAll; the direct request
    // below makes it two.
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "No available rewards for type Hoverboard."), 1);
    EXPECT_EQ(pool->IdleRewards().size(), 6u);
    EXPECT_EQ(pool->GetAdReward(AdRewardType::Hoverboard, {}, {}, {}, {}, nullptr), nullptr);
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "No available rewards for type Hoverboard."), 2);
}

TEST_F(AdRewardPoolTest, AnEmptyPoolWarnsForEveryKindOfRequest) {
    AdRewardPool* pool = Pool();
    // Three types empty the pool because the boost and the cart share the BoostedMining reward
    // type and differ only in their generic type.
    for (auto type : {AdRewardType::MoneySuitcase, AdRewardType::Hoverboard, AdRewardType::BoostedMining})
        TakeAll(pool, type);
    ASSERT_TRUE(pool->IdleRewards().empty());

    // CompletePayment was not requested before, so the warning count below cannot include the
    // refused requests made by TakeAll.
    EXPECT_EQ(pool->GetAdReward(AdRewardType::CompletePayment, {}, {}, {}, {}, nullptr), nullptr);
    EXPECT_EQ(
        CountLines(Engine::LogType::Warning, "No rewards available in the pool for type CompletePayment."),
        1);
    EXPECT_EQ(pool->GetRandomSpawnableAdReward({}, {}, {}, {}, nullptr), nullptr);
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "No rewards available in the pool."), 1);
}

TEST_F(AdRewardPoolTest, ActivationPlacesShowsInitialisesAndAddsTheListeners) {
    AdRewardPool* pool = Pool();
    auto* spawnPoint = Engine::GameObject::Create("Mining Room Spawn Point");
    spawnPoint->transform()->SetPosition({10, 0, 0});
    int granted = 0, failed = 0;

    AdReward* r = pool->GetAdReward(
        AdRewardType::BoostedMining, [&] { ++granted; }, [&] { ++failed; }, {12, 0, 3}, {},
        spawnPoint->transform());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(pool->IsHandedOut(r));
    EXPECT_TRUE(r->gameObject()->activeSelf());
    EXPECT_EQ(r->transform()->parent(), spawnPoint->transform());
    // The position given is a world position: taken as an offset from the spawn point at x = 10,
    // it would end up at 22.
    EXPECT_FLOAT_EQ(r->transform()->position().x, 12);
    EXPECT_FLOAT_EQ(r->transform()->position().z, 3);
    // One Init in total also shows that building the pool calls only DeInit.
    EXPECT_EQ(static_cast<TypedAdReward*>(r)->inits, 1);

    r->OnRewardGranted().Raise();
    r->OnRewardFailed().Raise();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdRewardPoolTest, AReturnedRewardLosesItsListenersAndIsUnparentedAndHidden) {
    AdRewardPool* pool = Pool();
    auto* spawnPoint = Engine::GameObject::Create("Spawn Point");
    int granted = 0;
    AdReward* r = pool->GetAdReward(
        AdRewardType::MoneySuitcase, [&] { ++granted; }, {}, {}, {}, spawnPoint->transform());
    r->OnRewardGranted().Subscribe([&] { ++granted; }); // a listener of its user

    pool->ReturnAdReward(r);

    EXPECT_FALSE(pool->IsHandedOut(r));
    EXPECT_FALSE(r->gameObject()->activeSelf());
    EXPECT_EQ(r->transform()->parent(), nullptr);
    // One DeInit from the pool's setup and one from this return.
    EXPECT_EQ(static_cast<TypedAdReward*>(r)->deinits, 2);
    EXPECT_EQ(pool->IdleRewards().back().Get(), r) << "idle rewards are kept in the order they came back";
    r->OnRewardGranted().Raise();
    // Both listeners add to the same counter, so a survivor of either kind would make it 1 or 2.
    EXPECT_EQ(granted, 0);
}

TEST_F(AdRewardPoolTest, ReturningARewardTwiceOnlyWarns) {
    AdRewardPool* pool = Pool();
    AdReward* r = pool->GetAdReward(AdRewardType::Hoverboard, {}, {}, {}, {}, nullptr);
    pool->ReturnAdReward(r);
    pool->ReturnAdReward(r);
    pool->ReturnAdReward(nullptr);
    // The second return and the null each warn; the first return is valid and silent.
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "Attempted to return an invalid or inactive AdReward."),
              2);
    EXPECT_EQ(pool->IdleRewards().size(), 8u);
    EXPECT_EQ(static_cast<TypedAdReward*>(r)->deinits, 2) << "the refused return changed nothing";
}

TEST_F(AdRewardPoolTest, InitializeStartsTheSetAfresh) {
    AdRewardPool* pool = Pool();
    // Initialising while a reward is out must neither lose its place in the set, which would leave
    // seven idle, nor go on counting it as handed out.
    AdReward* out = pool->GetAdReward(AdRewardType::Hoverboard, {}, {}, {}, {}, nullptr);
    pool->Initialize(nullptr);
    EXPECT_EQ(pool->IdleRewards().size(), 8u);
    EXPECT_FALSE(pool->IsHandedOut(out));
}

TEST_F(AdRewardPoolTest, WithoutTemplatesThePoolStaysEmpty) {
    // Built directly rather than from the record, so it has no templates to copy.
    AdRewardPool pool;
    pool.Initialize(nullptr);
    EXPECT_TRUE(pool.IdleRewards().empty());
    EXPECT_EQ(CountLines(Engine::LogType::Error, "Reward templates are not assigned"), 1);
    EXPECT_EQ(pool.GetRandomSpawnableAdReward({}, {}, {}, {}, nullptr), nullptr);
}

} // namespace
