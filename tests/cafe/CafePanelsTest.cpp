// The default café's settings and style selection panels: the arcade room asks for its style once it is
// built, the game waits while the panel is shown, the choice, like the settings, is there again after a
// relaunch, and the option that plays a rewarded video counts it like any other.
#include "CafeFixture.h"

#include "Ads/AdsManager.h"
#include "GameShell/GameManager.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Room/Room.h"
#include "Shop/ShopUI.h"
#include "UI/StyleSelectionPanel.h"
#include "Zone/Zone.h"

#include "engine/async/WorkerPool.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Runtime.h"
#include "engine/services/Ads.h"
#include "engine/services/AdsScript.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace CafeTests {
namespace {

using States = Ostrel::GameManager::GameStates;

class CafePanelsTest : public CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        StartGame();
    }
    // Quits the way the game does, then launches again on the same data folder.
    void Relaunch() {
        Engine::Runtime::Get().Quit();
        Engine::WorkerPool::WaitIdle();
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::Time::SetRealClock(clock.Source());
        StartGame();
    }
    static States State() { return Ostrel::GameManager::Instance()->GameState(); }
    static Ostrel::RoomSystem::Room* ArcadeRoom() {
        return FindComponentUnder<Ostrel::RoomSystem::Room>("Arcade Room Zone", "Arcade Room");
    }
    static bool PanelShown() {
        Engine::GameObject* panel = FindUnder("Style Selection Canvas", "Style Selection Panel");
        return panel && panel->activeInHierarchy();
    }
    // Builds the arcade room the way a player does: its point shown and paid in full.
    void BuildArcadeRoom() {
        auto* zone = Engine::GameObject::Find("Arcade Room Zone")->GetComponent<Ostrel::Zone>();
        auto* point =
            FindComponentUnder<Ostrel::ZonePaymentHandler>("Arcade Room Zone", "Zone Payment Point");
        ASSERT_NE(point, nullptr);
        zone->ChangeState("VisibleButLocked");
        // The point appears with its zone's for-sale objects and loads its record first.
        ASSERT_TRUE(RunUntil([&] { return point->IsEnabled() && point->GetRemainingPrice() > 0; }, 2));
        currencies()->AddSoftCurrency(point->GetRemainingPrice());
        point->Pay(point->GetRemainingPrice());
        ASSERT_TRUE(RunUntil([&] { return zone->State() == Ostrel::ZoneState::Unlocked; }, 2));
    }
};

TEST_F(CafePanelsTest, TheArcadeRoomWaitsForItsStyleAndTheChoiceSurvivesARelaunch) {
    ASSERT_EQ(State(), States::Started);
    EXPECT_FALSE(PanelShown());
    BuildArcadeRoom();
    ASSERT_TRUE(RunUntil([] { return PanelShown(); }, 3)) << "the style panel did not open";
    Ostrel::RoomSystem::Room* room = ArcadeRoom();
    EXPECT_EQ(room->StyleIndex(), -1) << "it waits for the player's choice";
    EXPECT_EQ(State(), States::Paused);
    RunSeconds(1.5, kFrame);
    auto* panel = Ostrel::StyleSelectionPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->expBenefitsTexts[1]->text, "+55") << "the Neon Arcade option";

    ASSERT_TRUE(Engine::UiDriver::Click("Style Select Button 2"));
    EXPECT_EQ(room->StyleIndex(), 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(State(), States::Started);
    RunSeconds(3, kFrame); // the save scheduler writes the room's record

    Relaunch();
    EXPECT_EQ(ArcadeRoom()->StyleIndex(), 1);
    EXPECT_FALSE(PanelShown()) << "a chosen style is not asked again";
    EXPECT_EQ(State(), States::Started);
}

TEST_F(CafePanelsTest, TooFewGemsForTheFeaturedStyleOpenTheShopAndTheRoomIsAskedAgainWhenItCloses) {
    BuildArcadeRoom();
    ASSERT_TRUE(RunUntil([] { return PanelShown(); }, 3)) << "the style panel did not open";
    RunSeconds(1.5, kFrame);
    ASSERT_EQ(currencies()->GetHardCurrencyBalance(), 0);
    ASSERT_TRUE(Engine::UiDriver::Click("Style Buy Featured Button"));
    RunSeconds(1, kFrame);
    Ostrel::Shop::ShopUI* shop = Ostrel::Shop::ShopUI::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsVisible()) << "the shop opens";
    EXPECT_EQ(ArcadeRoom()->StyleIndex(), -1) << "nothing is bought";

    ASSERT_TRUE(Engine::UiDriver::Click("Shop Close Button"));
    ASSERT_TRUE(RunUntil([] { return PanelShown(); }, 3)) << "the room still waiting is asked again";
    EXPECT_EQ(ArcadeRoom()->StyleIndex(), -1);
    EXPECT_EQ(State(), States::Paused);
    RunSeconds(1.5, kFrame); // the panel scales in
    ASSERT_TRUE(Engine::UiDriver::Click("Style Select Button 1"));
    EXPECT_EQ(ArcadeRoom()->StyleIndex(), 0);
    EXPECT_EQ(State(), States::Started);
}

TEST_F(CafePanelsTest, TheSettingsAreReachableFromTheHudAndSurviveARelaunch) {
    ASSERT_TRUE(Engine::UiDriver::Click("Settings Button"));
    RunSeconds(0.5, kFrame);
    ASSERT_TRUE(Engine::UiDriver::Click("Sound Toggle Button"));
    ASSERT_TRUE(Engine::UiDriver::Click("Haptics Toggle Button"));
    ASSERT_TRUE(Engine::UiDriver::Click("Joystick Toggle Button"));
    EXPECT_TRUE(Engine::AudioListener::pause());
    EXPECT_FALSE(Engine::Haptics::IsEnabled());
    ASSERT_TRUE(Engine::UiDriver::Click("Close Settings Button"));
    RunSeconds(3, kFrame);

    // The relaunch resets the audio pause and the haptics switch: the panel sets them again from the store.
    Relaunch();
    EXPECT_TRUE(Engine::AudioListener::pause());
    EXPECT_FALSE(Engine::Haptics::IsEnabled());
    Engine::GameObject* label = FindUnder("Settings Canvas", "Joystick Toggle Button Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Engine::TextLabel>()->text, "JOYSTICK\nDISABLED");
}

TEST_F(CafePanelsTest, AStyleChosenWithAVideoCountsThatVideoLikeEveryOther) {
    auto* ads = Ostrel::Ads::AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    Ostrel::SaveUtility::SimpleSave* store = Ostrel::SaveUtility::SimpleSave::Instance();
    ASSERT_EQ(store->GetData<int>("total_rv_count", 0), 0);
    auto playVideo = [this] {
        ASSERT_TRUE(RunUntil([] { return Engine::Ads::IsShowingAd(); }, 1)) << "no video started";
        RunUntil([] { return !Engine::Ads::IsShowingAd(); }, Engine::AdsScript::kDefaultRewardedSeconds + 1);
        RunSeconds(1.5, kFrame);
    };
    BuildArcadeRoom();
    ASSERT_TRUE(RunUntil([] { return PanelShown(); }, 3)) << "the style panel did not open";
    RunSeconds(1.5, kFrame);
    auto* watch = FindComponentUnder<Engine::Button>("Style Selection Canvas", "Style Select Button 2");
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->interactable) << "a video is ready";

    ASSERT_TRUE(Engine::UiDriver::Click("Style Select Button 2"));
    EXPECT_EQ(ArcadeRoom()->StyleIndex(), 1) << "chosen before the video";
    playVideo();
    EXPECT_EQ(store->GetData<int>("total_rv_count", 0), 1);
    EXPECT_EQ(store->GetData<int>("first_rewarded_interaction", 0), 1);
    EXPECT_EQ(ArcadeRoom()->StyleIndex(), 1);

    // A video closed early changes nothing either: the style stays, and nothing is counted.
    ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoReady(); }, 2));
    Engine::AdsScript::CloseEarly(Engine::AdFormat::Rewarded, 1);
    Ostrel::StyleSelectionPanel::Instance()->RegisterStylizeableToQueue(ArcadeRoom());
    RunSeconds(1.5, kFrame);
    ASSERT_TRUE(Engine::UiDriver::Click("Style Select Button 2"));
    playVideo();
    EXPECT_EQ(store->GetData<int>("total_rv_count", 0), 1);
    EXPECT_EQ(ArcadeRoom()->StyleIndex(), 1);
    EXPECT_EQ(State(), States::Started);
}

} // namespace
} // namespace CafeTests
