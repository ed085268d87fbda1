// Ads in the default café, played from the start: the level-up panel and its doubled prize, a world reward
// placed near the player and taken for a video, the payment point's offer to finish a price, and the
// watch-to-earn button.
#include "CafeFixture.h"

#include "Ads/AdRewardManager.h"
#include "Ads/AdRewardWorldPopup.h"
#include "Ads/AdsManager.h"
#include "Ads/HoverboardReward.h"
#include "Ads/LevelUpPanel.h"
#include "Ads/MoneySuitcaseReward.h"
#include "Camera/CameraManager.h"
#include "GameShell/GameManager.h"
#include "Level/LevelManager.h"
#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/PoolingManager.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Shop/ShopUI.h"
#include "Zone/Zone.h"

#include "engine/services/Ads.h"
#include "engine/services/AdsScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace CafeTests {
namespace {

using Engine::AdFormat;
using Ostrel::GameManager;
using Ostrel::LevelSystem::LevelManager;

// Starts the café and waits until a rewarded video is ready, because several tests press a video
// button almost at once. A failed assertion in SetUp keeps the test body from running, so the
// bodies can use the managers without checking them again.
class AdsCafeTest : public CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        StartGame();
        levels = LevelManager::Instance();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(Ostrel::Ads::AdsManager::Instance(), nullptr);
        ASSERT_TRUE(RunUntil([] { return Ostrel::Ads::AdsManager::Instance()->IsRewardedVideoReady(); }, 2));
    }
    // A missing object counts as hidden, as does one under an inactive parent. A mistyped name
    // therefore passes every check that something is not shown.
    static bool Shown(const std::string& objectName) {
        Engine::GameObject* go = Engine::GameObject::Find(objectName);
        return go && go->activeInHierarchy();
    }
    // Gives "(none)" when the object or its label is missing, so a comparison fails with a
    // readable value instead of following a null pointer.
    static std::string Text(const std::string& objectName) {
        Engine::GameObject* go = Engine::GameObject::Find(objectName);
        Engine::TextLabel* label = go ? go->GetComponent<Engine::TextLabel>() : nullptr;
        return label ? label->text : "(none)";
    }
    static GameManager::GameStates State() { return GameManager::Instance()->GameState(); }
    static bool CameraVisits() { return Ostrel::CameraManager::Instance()->IsCameraFocusEnabled(); }
    int Soft() const { return currencies()->GetSoftCurrencyBalance(); }
    int Hard() const { return currencies()->GetHardCurrencyBalance(); }
    // Lets the stand-in video play to its end (or as scripted) and its callbacks arrive.
    void PlayVideo() {
        // A failed assertion in a helper leaves only the helper; the calling test goes on and
        // fails at its own next check.
        ASSERT_TRUE(RunUntil([] { return Engine::Ads::IsShowingAd(); }, 1));
        Frame(kFrame);
        EXPECT_TRUE(Shown("Stand-In Ad Screen")) << "the stand-in ad is a panel of the interface";
        // The limit is the full default length plus a second. A video scripted to close early ends
        // the wait sooner, so the same helper serves both outcomes.
        RunUntil([] { return !Engine::Ads::IsShowingAd(); }, Engine::AdsScript::kDefaultRewardedSeconds + 1);
        RunSeconds(1.5, kFrame);
    }
    LevelManager* levels = nullptr;

    Ostrel::Pooling::AdRewardPool* pool() const {
        return Ostrel::Pooling::PoolingManager::Instance()->GetPool<Ostrel::Pooling::AdRewardPool>();
    }
    // A reward of the type from the pool, placed away from the player.
    Ostrel::Ads::AdRewards::SpawnableAdReward* Take(AdRewardType type) {
        // Three units to the side keep the popup from opening before the test wants it to. The
        // cast gives null when the pool returns nothing or another kind of reward.
        const Engine::Vector3 away = player()->transform()->position() + Engine::Vector3{3, 0, 0};
        return dynamic_cast<Ostrel::Ads::AdRewards::SpawnableAdReward*>(
            pool()->GetAdReward(type, {}, {}, away, {}, nullptr));
    }
    // Moves the reward and not the player, who keeps standing still; a walking player would not
    // open the popup.
    void PutOnPlayer(Ostrel::Ads::AdRewards::SpawnableAdReward* reward) {
        reward->transform()->SetPosition(player()->transform()->position());
    }

    // The console room's point (price 150), reached with an empty balance: the offer shows.
    void StandOnPointWithoutMoney() {
        point = FindComponentUnder<Ostrel::ZonePaymentHandler>("Console Room Zone", "Zone Payment Point");
        ASSERT_NE(point, nullptr);
        // The balance must be empty before the player steps on the point, or the point could take
        // the money and leave no remainder to offer.
        currencies()->RemoveSoftCurrency(currencies()->GetSoftCurrencyBalance());
        WalkToCounter();
        Walk(1, 0, 1.1);
        RunSeconds(0.5, kFrame);
        // The point holds its offer under a more general type, so the cast also proves that it is
        // a world popup. The test keeps the pointer to look at the offer after the point has let
        // go of it.
        offer = dynamic_cast<Ostrel::Ads::AdRewards::AdRewardWorldPopup*>(point->adRewardOffer.Get());
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->IsPopupActive);
        EXPECT_EQ(offer->HardCurrencyPrice(), 2) << "ceil(150 / 100)";
        EXPECT_EQ(Text("Finish Price Text"), "2");
    }
    Ostrel::Zone* zone() const {
        return Engine::GameObject::Find("Console Room Zone")->GetComponent<Ostrel::Zone>();
    }
    Ostrel::ZonePaymentHandler* point = nullptr;
    Ostrel::Ads::AdRewards::AdRewardWorldPopup* offer = nullptr;
};

TEST_F(AdsCafeTest, ALevelUpOpensThePanelAndPaysItsPrizeOrTwiceItAfterAWatchedVideo) {
    // Level 1 -> 2 (prize 100): claimed plain.
    levels->AddExperience(50);
    Frame(kFrame);
    ASSERT_TRUE(Shown("Level Up Panel Content"));
    EXPECT_EQ(Text("New Level Text"), "2");
    EXPECT_EQ(Text("Level Prize Text"), "100");
    EXPECT_FALSE(CameraVisits()) << "camera visits wait while the panel is open";
    // Read after the level-up and before the claim. All later sums count from here: 100 plain, 400
    // after the doubled 150, 650 after the plain 250 and 1000 after the plain 350.
    const int before = Soft();
    ASSERT_TRUE(Engine::UiDriver::Click("Claim Prize Button"));
    EXPECT_EQ(Soft(), before + 100);
    EXPECT_FALSE(Shown("Level Up Panel Content"));
    EXPECT_TRUE(CameraVisits());

    // Level 2 -> 3 (prize 150): doubled for a watched video, paid once the video has been earned.
    levels->AddExperience(80);
    Frame(kFrame);
    ASSERT_TRUE(Shown("Level Up Panel Content"));
    EXPECT_EQ(Text("Level Prize Text"), "150");
    ASSERT_TRUE(Engine::UiDriver::Click("Double Prize Button"));
    EXPECT_EQ(Soft(), before + 100) << "nothing before the video";
    PlayVideo();
    EXPECT_EQ(Soft(), before + 100 + 300);
    EXPECT_FALSE(Shown("Level Up Panel Content"));

    // A video closed early pays nothing and brings the same offer back; the plain prize can still be taken.
    levels->AddExperience(110); // level 3 -> 4, prize 250
    Frame(kFrame);
    // The outcome has to be scripted before the click, because the video takes it when it is
    // shown.
    Engine::AdsScript::CloseEarly(AdFormat::Rewarded, 1);
    ASSERT_TRUE(Engine::UiDriver::Click("Double Prize Button"));
    PlayVideo();
    // Still 400: neither the 250 nor its double was paid for the skipped video.
    EXPECT_EQ(Soft(), before + 400);
    ASSERT_TRUE(Shown("Level Up Panel Content"));
    EXPECT_EQ(Text("Level Prize Text"), "250");
    ASSERT_TRUE(Engine::UiDriver::Click("Claim Prize Button"));
    EXPECT_EQ(Soft(), before + 650);

    // No video ready (the loaded one was used and the next loads find no fill): the plain prize at once.
    for (int i = 0; i < 5; ++i)
        Engine::AdsScript::NoFill(AdFormat::Rewarded);
    Engine::AdsScript::CloseEarly(AdFormat::Rewarded);
    // Uses up the loaded video directly, not through the panel, so no prize is tied to it. The
    // refused loads scripted above keep a new one from arriving during the second that follows.
    Engine::Ads::Rewarded().Show();
    RunSeconds(1, kFrame);
    ASSERT_FALSE(Engine::Ads::IsShowingAd());
    // Without this state the click below would start a video and test the doubled prize again.
    ASSERT_FALSE(Ostrel::Ads::AdsManager::Instance()->IsRewardedVideoReady());
    levels->AddExperience(140); // level 4 -> 5, prize 350
    Frame(kFrame);
    EXPECT_EQ(Text("Level Prize Text"), "350");
    // With no video to show, the doubling button pays the plain 350 at once, taking the sum from
    // 650 to 1000.
    ASSERT_TRUE(Engine::UiDriver::Click("Double Prize Button"));
    EXPECT_EQ(Soft(), before + 1000);
    EXPECT_FALSE(Shown("Level Up Panel Content"));
}

TEST_F(AdsCafeTest, TheStandInAdShowsItsCountdownAndClosingItBeforeTheEndIsASkip) {
    levels->AddExperience(50); // level 1 -> 2, prize 100
    Frame(kFrame);
    const int before = Soft();
    ASSERT_TRUE(Engine::UiDriver::Click("Double Prize Button"));
    ASSERT_TRUE(RunUntil([] { return Engine::Ads::IsShowingAd(); }, 1));
    // The extra 0.05 puts the reading just past a whole second. A countdown of 13 at this moment
    // fits a video of about fifteen seconds.
    RunSeconds(2.05, kFrame);
    ASSERT_TRUE(Shown("Stand-In Ad Screen"));
    EXPECT_EQ(Text("Stand-In Ad Title"), "Rewarded video");
    EXPECT_EQ(Text("Stand-In Ad Countdown"), "13 s");
    ASSERT_TRUE(Engine::UiDriver::Click("Close Ad Button"));
    // The wait is built on the manager's own grace time, so it still outlasts that time if the
    // constant changes.
    RunSeconds(0.5 + Ostrel::Ads::AdsManager::kEarnedGraceSeconds, kFrame);
    EXPECT_FALSE(Shown("Stand-In Ad Screen"));
    EXPECT_EQ(Soft(), before) << "a skipped video pays nothing";
    ASSERT_TRUE(Shown("Level Up Panel Content")) << "the offer is back";
    ASSERT_TRUE(Engine::UiDriver::Click("Claim Prize Button"));
    EXPECT_EQ(Soft(), before + 100);
}

TEST_F(AdsCafeTest, LevelsCompletedInARowAreEachShownAndPaidOnceInOrder) {
    // The three levels cost 50, 80 and 110 experience, as in the first test, and 240 is exactly
    // their sum; less would leave the third level incomplete.
    levels->AddExperience(240); // levels 2, 3 and 4 at once: prizes 100, 150 and 250
    Frame(kFrame);
    const int before = Soft();
    const char* expected[][2] = {{"2", "100"}, {"3", "150"}, {"4", "250"}};
    int paid = 0;
    for (auto& [level, prize] : expected) {
        SCOPED_TRACE(level);
        // No frame is run between a claim and this check, so the claim itself has to bring up the
        // next level.
        ASSERT_TRUE(Shown("Level Up Panel Content"));
        EXPECT_EQ(Text("New Level Text"), level);
        EXPECT_EQ(Text("Level Prize Text"), prize);
        ASSERT_TRUE(Engine::UiDriver::Click("Claim Prize Button"));
        paid += std::stoi(prize);
        // The running sum goes 100, 250, 500, which shows that each claim pays its own level's
        // prize and not the whole queue.
        EXPECT_EQ(Soft(), before + paid);
    }
    EXPECT_FALSE(Shown("Level Up Panel Content"));
    // Click reports false when the button cannot be pressed, here because the panel has closed.
    EXPECT_FALSE(Engine::UiDriver::Click("Claim Prize Button")) << "no fourth prize";
    EXPECT_EQ(Soft(), before + 500);
}

TEST_F(AdsCafeTest, LevelsCompletedWhileAStyleChoiceIsShownWaitForTheChoice) {
    // The arcade room asks for its style as it unlocks, and its experience completes three levels.
    auto* zone = Engine::GameObject::Find("Arcade Room Zone")->GetComponent<Ostrel::Zone>();
    auto* point = FindComponentUnder<Ostrel::ZonePaymentHandler>("Arcade Room Zone", "Zone Payment Point");
    ASSERT_NE(point, nullptr);
    zone->ChangeState("VisibleButLocked");
    // The point needs some time after the state change before it is enabled and has a price;
    // paying earlier would find nothing to pay.
    ASSERT_TRUE(RunUntil([&] { return point->IsEnabled() && point->GetRemainingPrice() > 0; }, 2));
    // Adds exactly what is still owed, so the test does not depend on the balance or on the room's
    // price.
    currencies()->AddSoftCurrency(point->GetRemainingPrice());
    point->Pay(point->GetRemainingPrice());
    RunSeconds(1, kFrame);
    ASSERT_TRUE(Shown("Style Selection Panel"));
    EXPECT_FALSE(Shown("Level Up Panel Content")) << "the style choice is not hidden by the level-up panel";

    ASSERT_TRUE(Engine::UiDriver::Click("Style Select Button 2"));
    Frame(kFrame);
    ASSERT_TRUE(Shown("Level Up Panel Content"));
    // The panel begins with the first of the waiting levels and not with the latest one.
    EXPECT_EQ(Text("New Level Text"), "2");
    EXPECT_EQ(Text("Level Prize Text"), "100");
}

TEST_F(AdsCafeTest, AWorldRewardAppearsNearThePlayerAndGrantsItsEffectForAVideo) {
    auto* manager = Ostrel::Ads::AdRewards::AdRewardManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(RunUntil([manager] { return !manager->spawnedAdRewards.empty(); }, 50));
    // The first reward may not come before one full spawn interval has passed.
    EXPECT_GE(Engine::Time::GameTime(), manager->rewardedAdSpawnInterval);
    auto* reward =
        dynamic_cast<Ostrel::Ads::AdRewards::SpawnableAdReward*>(manager->spawnedAdRewards[0].Get());
    ASSERT_NE(reward, nullptr);
    const Engine::Vector3 offset = reward->transform()->position() - player()->transform()->position();
    // Measured on the ground, from x and z only, so a difference in height does not count. The
    // 0.01 on either side allows for rounding at the limits of 1.2 and 4.0.
    const float distance = Engine::Vector2{offset.x, offset.z}.Magnitude();
    EXPECT_GE(distance, 1.2f - 0.01f);
    EXPECT_LE(distance, 4.0f + 0.01f);
    EXPECT_FALSE(Shown("Reward Popup")) << "the player has not come to it";

    // The player comes to it and stands still: the popup opens and pauses the game.
    reward->transform()->SetPosition(player()->transform()->position());
    RunSeconds(0.5, kFrame);
    ASSERT_TRUE(Shown("Reward Popup"));
    EXPECT_EQ(State(), GameManager::GameStates::Paused);
    // Which kind appears is left to chance, so the test has to hold for a suitcase as well as for
    // a hoverboard.
    const bool suitcase = dynamic_cast<Ostrel::Ads::AdRewards::MoneySuitcaseReward*>(reward) != nullptr;
    // Half the largest price still open, to the nearest hundred.
    const int amount = levels->CalculateMoneyRewardForLevel();
    if (suitcase) {
        EXPECT_EQ(reward->Reward(), amount);
        EXPECT_EQ(Text("Reward Amount Text"), "+$" + std::to_string(amount));
    }
    // Taken before the video, so that the suitcase's money shows as the difference.
    const int soft = Soft();
    ASSERT_TRUE(Engine::UiDriver::Click("Watch Video Button"));
    EXPECT_EQ(State(), GameManager::GameStates::Started);
    PlayVideo();
    RunSeconds(2, kFrame); // the suitcase's bills fly to the player standing by them

    // A pooled reward is switched off and not destroyed, which is why the pointer can still be
    // read here.
    EXPECT_FALSE(reward->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_TRUE(manager->spawnedAdRewards.empty());
    if (suitcase)
        EXPECT_EQ(Soft(), soft + amount);
    else
        EXPECT_TRUE(player()->IsVehicleActive) << "the hoverboard ride";
}

using WorldRewardTest = AdsCafeTest;

// The suite name is an alias of AdsCafeTest: the same fixture and setup, listed under a name of
// its own.
TEST_F(WorldRewardTest, AMovingPlayerNeverOpensARewardWhichGoesBackToThePoolWhenItsLifetimeIsOver) {
    auto* reward = Take(AdRewardType::MoneySuitcase);
    ASSERT_NE(reward, nullptr);
    // This reward comes straight from the pool and not from the manager's spawning, so the test
    // sets its lifetime and its start itself.
    reward->SetLifetime(45);
    reward->SetSpawnedTime(Engine::Time::GameTime());
    Engine::Input::SetAxis("Horizontal", 1);
    // The player must already be moving when the reward arrives, since standing on it would open
    // the popup.
    RunSeconds(0.3, kFrame); // under way
    for (int i = 0; i < 20; ++i) {
        // Repeated every frame because the player walks on; placed once, the reward would soon be
        // left behind and the check would prove little.
        PutOnPlayer(reward);
        Frame(kFrame);
    }
    EXPECT_FALSE(Shown("Reward Popup")) << "the player walks through it";
    Engine::Input::SetAxis("Horizontal", 0);
    RunSeconds(0.3, kFrame);
    PutOnPlayer(reward);
    RunSeconds(0.5, kFrame);
    ASSERT_TRUE(Shown("Reward Popup")) << "stopping inside opens it";
    EXPECT_EQ(State(), GameManager::GameStates::Paused);

    // Left open, it still goes back once more than its lifetime has passed, and the game runs again.
    ASSERT_TRUE(RunUntil([reward] { return !reward->gameObject()->activeSelf(); }, 50));
    EXPECT_GT(Engine::Time::GameTime() - reward->SpawnedTime(), 45);
    EXPECT_EQ(State(), GameManager::GameStates::Started);
}

TEST_F(WorldRewardTest, ADeclinedHoverboardStaysAndPayingItsPriceInGemsGrantsOneRide) {
    auto* reward = Take(AdRewardType::Hoverboard);
    ASSERT_NE(reward, nullptr);
    PutOnPlayer(reward);
    RunSeconds(0.5, kFrame);
    ASSERT_TRUE(Shown("Reward Popup"));
    EXPECT_EQ(Text("Gem Price Text"), "3");
    ASSERT_TRUE(Engine::UiDriver::Click("Decline Reward Button"));
    RunSeconds(1, kFrame);
    // The player has not moved from the reward, so this also shows that standing on it does not
    // bring a declined popup back.
    EXPECT_FALSE(Shown("Reward Popup"));
    EXPECT_EQ(State(), GameManager::GameStates::Started);
    EXPECT_TRUE(reward->gameObject()->activeSelf()) << "a declined reward stays where it is";

    // It opens again only after the player has left and come back.
    reward->transform()->SetPosition(player()->transform()->position() + Engine::Vector3{3, 0, 0});
    RunSeconds(0.3, kFrame);
    EXPECT_FALSE(Shown("Reward Popup"));
    currencies()->AddHardCurrency(5);
    PutOnPlayer(reward);
    RunSeconds(0.5, kFrame);
    ASSERT_TRUE(Shown("Reward Popup"));
    ASSERT_TRUE(Engine::UiDriver::Click("Pay Gems Button"));
    RunSeconds(0.5, kFrame);
    // Five gems less the price of 3 leaves 2; a second charge would not have been covered.
    EXPECT_EQ(Hard(), 2) << "the price once";
    EXPECT_TRUE(player()->IsVehicleActive);
    EXPECT_FALSE(reward->gameObject()->activeSelf());
    EXPECT_FALSE(Engine::UiDriver::Click("Pay Gems Button")) << "nothing more to pay for";
    EXPECT_EQ(Hard(), 2);
}

TEST_F(WorldRewardTest, WhileThePlayerRidesNoHoverboardIsPlacedAndWithOnlyHoverboardsLeftNothingIs) {
    auto* manager = Ostrel::Ads::AdRewards::AdRewardManager::Instance();
    // The ride is made far longer than the test, so it cannot run out between the two attempts.
    player()->SetTemporaryVehicleState(true, 600);
    auto* suitcase = Take(AdRewardType::MoneySuitcase); // only the hoverboard is left idle
    ASSERT_NE(suitcase, nullptr);
    const Engine::Vector3 spot = player()->transform()->position() + Engine::Vector3{2, 0, 0};
    // The idle hoverboard is passed over because the player is riding, and the suitcase is taken,
    // so there is nothing to place.
    EXPECT_EQ(manager->SpawnRandomSpawnableAdReward(spot), nullptr);
    EXPECT_TRUE(LogContains("Couldn't spawn rewarded ad. Can't get ad reward from pool."));
    // A failed attempt also sets the time of the last spawn; otherwise the manager could try again
    // at once.
    EXPECT_NEAR(manager->lastSpawnedTime, Engine::Time::GameTime(), 0.01f)
        << "the next try a full interval later";

    pool()->ReturnAdReward(suitcase);
    auto* placed = manager->SpawnRandomSpawnableAdReward(spot);
    ASSERT_NE(placed, nullptr);
    // With both kinds idle again, the ride still rules out the hoverboard, so the random choice
    // can end only on the suitcase.
    EXPECT_EQ(placed->RewardType(), AdRewardType::MoneySuitcase);
}

using PaymentOfferTest = AdsCafeTest;

TEST_F(PaymentOfferTest, APaymentPointsRemainderIsFinishedForHardCurrency) {
    // The gems come before the offer is opened. Its price is 2, so 3 of the 5 remain.
    currencies()->AddHardCurrency(5);
    StandOnPointWithoutMoney();
    ASSERT_TRUE(Engine::UiDriver::Click("Finish With Gems Button"));
    RunSeconds(0.5, kFrame);
    EXPECT_EQ(zone()->State(), Ostrel::ZoneState::Unlocked);
    EXPECT_EQ(Hard(), 3);
    // The point drops its reference when the price is finished, while the pooled offer can still
    // be reached through the fixture's pointer.
    EXPECT_EQ(point->adRewardOffer.Get(), nullptr);
    EXPECT_FALSE(offer->gameObject()->activeSelf()) << "the offer went back to the pool";
}

TEST_F(PaymentOfferTest, AnOfferShortOfHardCurrencyChargesNothingAndAVideoFinishesThePrice) {
    StandOnPointWithoutMoney();
    ASSERT_TRUE(Engine::UiDriver::Click("Finish With Gems Button"));
    RunSeconds(0.5, kFrame);
    EXPECT_EQ(zone()->State(), Ostrel::ZoneState::VisibleButLocked);
    // The price is 2 and the balance 0, so a charge without a check would show here as a negative
    // balance.
    EXPECT_EQ(Hard(), 0);
    // The shop opens at its gem offers instead.
    Ostrel::Shop::ShopUI* shop = Ostrel::Shop::ShopUI::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_TRUE(shop->IsEnabled());
    ASSERT_TRUE(Engine::UiDriver::Click("Shop Close Button"));
    RunSeconds(0.5, kFrame);
    EXPECT_FALSE(shop->IsVisible());

    // Leaving hands the offer back; coming again brings a new one, finished this time by a video.
    Walk(-1, 0, 0.6);
    // The point gives up its offer as soon as the player steps off, without waiting for a
    // purchase.
    EXPECT_EQ(point->adRewardOffer.Get(), nullptr);
    Walk(1, 0, 0.6);
    RunSeconds(0.5, kFrame);
    // Read again from the point, because the earlier pointer belongs to the offer that was handed
    // back.
    offer = dynamic_cast<Ostrel::Ads::AdRewards::AdRewardWorldPopup*>(point->adRewardOffer.Get());
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Engine::UiDriver::Click("Finish With Video Button"));
    PlayVideo();
    // The balance was emptied and no gems were added, so only the video can have paid the
    // remainder.
    EXPECT_EQ(zone()->State(), Ostrel::ZoneState::Unlocked);
    EXPECT_EQ(point->adRewardOffer.Get(), nullptr);
}

TEST_F(AdsCafeTest, TheWatchToEarnButtonPaysFiveGemsEveryTwoMinutesAndItsRewardGoesBackToThePool) {
    Engine::Button* button = FindComponentUnder<Engine::Button>("Ads Canvas", "Watch To Earn Button");
    ASSERT_NE(button, nullptr);
    auto* pool = Ostrel::Pooling::PoolingManager::Instance()->GetPool<Ostrel::Pooling::AdRewardPool>();
    // Counts idle rewards of this one type and skips empty entries. The single one seen at the
    // start must be back after every video, or the button would run out of rewards.
    auto idleWatchRewards = [pool] {
        int n = 0;
        for (auto& reward : pool->IdleRewards())
            if (reward && reward->RewardType() == AdRewardType::WatchToEarnHCWatchPopUp) ++n;
        return n;
    };
    ASSERT_EQ(idleWatchRewards(), 1);
    EXPECT_FALSE(button->interactable) << "disabled for the first two minutes";
    ASSERT_TRUE(RunUntil([button] { return button->interactable; }, 125));
    // The button's count does not begin exactly at game time zero, so any moment from 109 to 131
    // is accepted.
    EXPECT_NEAR(Engine::Time::GameTime(), 120, 11) << "two minutes after the button started";

    // A video closed early pays nothing; the button stays claimable and the reward is back.
    Engine::AdsScript::CloseEarly(AdFormat::Rewarded, 1);
    ASSERT_TRUE(Engine::UiDriver::Click("Watch To Earn Button"));
    PlayVideo();
    EXPECT_EQ(Hard(), 0);
    // A skipped video does not restart the two minutes, so the next click can follow without
    // another wait.
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(idleWatchRewards(), 1);

    // The skipped video was used up as well, and the next click needs a newly loaded one.
    ASSERT_TRUE(RunUntil([] { return Ostrel::Ads::AdsManager::Instance()->IsRewardedVideoReady(); }, 2));
    ASSERT_TRUE(Engine::UiDriver::Click("Watch To Earn Button"));
    PlayVideo();
    EXPECT_EQ(Hard(), 5);
    EXPECT_FALSE(button->interactable) << "counting again";
    EXPECT_EQ(idleWatchRewards(), 1) << "released rewards go back to the pool";
    // The two waits stand on either side of the 120 seconds: 110 plus the short time since the
    // payment is still too early, and 125 in total is past it.
    RunSeconds(110, kFrame);
    EXPECT_FALSE(button->interactable);
    RunSeconds(15, kFrame);
    EXPECT_TRUE(button->interactable);
}

} // namespace
} // namespace CafeTests
