// The mining room's boosted-mining offer in the default café: it stands at its spawn point once the room is
// built, and a burst shares the largest open price (at least 200) among the active rigs.
#include "CafeFixture.h"

#include "Ads/AdsManager.h"
#include "Ads/MiningReward.h"
#include "Ads/MiningRoomManager.h"
#include "Machines/MiningRig.h"
#include "PaymentHandler/PaymentHandlerManager.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "SaveUtility/SimpleSave.h"

#include "engine/services/Ads.h"

namespace CafeTests {
namespace {

using Ostrel::Ads::AdRewards::MiningReward;
using Ostrel::Ads::AdRewards::MiningRoomManager;

class MiningRewardTest : public CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        StartGame();
        // The room built: its interior, rigs and offer manager appear.
        Engine::GameObject* interior = FindUnder("Mining Room Zone", "Mining Room Interior");
        ASSERT_NE(interior, nullptr);
        interior->SetActive(true);
        Frame(kFrame);
        room = MiningRoomManager::Instance();
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->Miners().size(), 3u);
    }
    MiningRoomManager* room = nullptr;
};

TEST_F(MiningRewardTest, TheOfferStandsAtItsSpawnPointAndABurstSharesTheLargestOpenPriceAmongActiveRigs) {
    ASSERT_TRUE(RunUntil([this] { return !room->adRewardSpawnpoint->children().empty(); }, 11));
    auto* offer = room->adRewardSpawnpoint->children()[0]->GetComponent<MiningReward>();
    ASSERT_NE(offer, nullptr) << "a boosted-mining offer stands at the spawn point";
    EXPECT_EQ(offer->RewardType(), AdRewardType::BoostedMining);

    // Only the console room's point stays open, so the test sets the largest open price.
    auto* point = FindComponentUnder<Ostrel::ZonePaymentHandler>("Console Room Zone", "Zone Payment Point");
    ASSERT_NE(point, nullptr);
    for (auto& other : Ostrel::PaymentHandlerManager::Instance()->registeredPaymentHandlers)
        if (other && other.Get() != point && other->IsEnabled()) other->TogglePaymentHandler(false);
    struct Case {
        const char* what;
        int activeRigs, largestPrice, share;
    };
    const Case cases[] = {
        {"two rigs, 1500 open", 2, 1500, 750},
        {"three rigs, nothing above 200 open", 3, 150, 66},
        {"no active rig", 0, 1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < room->Miners().size(); ++i)
            room->Miners()[i]->gameObject()->SetActive(static_cast<int>(i) < c.activeRigs);
        point->requiredCost = c.largestPrice + point->paidCost;
        const bool started = MiningReward::StartBoostedMining(30);
        EXPECT_EQ(started, c.activeRigs > 0);
        for (int i = 0; i < c.activeRigs; ++i) {
            Ostrel::MiningRig* rig = room->Miners()[static_cast<size_t>(i)].Get();
            EXPECT_TRUE(rig->IsRewardedMiningActive);
            EXPECT_EQ(rig->targetRewardedRevenue, c.share);
            EXPECT_FLOAT_EQ(rig->RewardedMiningTime, 30);
        }
    }

    // Granting the offer with no rig running stores nothing; with rigs it starts their burst, stores the
    // flag and the offer leaves the spawn point.
    auto* store = Ostrel::SaveUtility::SimpleSave::Instance();
    for (const auto& rig : room->Miners())
        rig->gameObject()->SetActive(false);
    offer->HandleRewardedAdSuccessful();
    EXPECT_EQ(store->GetData<int>(MiningReward::kGrantedKey, 0), 0);
    EXPECT_TRUE(room->adRewardSpawnpoint->children().empty());
    for (const auto& rig : room->Miners())
        rig->gameObject()->SetActive(true);
    ASSERT_TRUE(RunUntil([this] { return !room->adRewardSpawnpoint->children().empty(); }, 91));
    offer = room->adRewardSpawnpoint->children()[0]->GetComponent<MiningReward>();
    ASSERT_NE(offer, nullptr);
    offer->HandleRewardedAdSuccessful();
    EXPECT_EQ(store->GetData<int>(MiningReward::kGrantedKey, 0), 1);
    EXPECT_TRUE(room->Miners()[0]->IsRewardedMiningActive);
}

} // namespace
} // namespace CafeTests
