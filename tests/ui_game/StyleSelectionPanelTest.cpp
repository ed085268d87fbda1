// The style selection panel: the queue of rooms and what the panel shows for its head, previews, choices
// (free, with a video, for hard currency), the camera looking down on the room, and the pause it holds.
#include "StylePanelFixture.h"

#include "Ads/AdReward.h"
#include "Ads/AdsInitializer.h"
#include "Ads/AdsManager.h"
#include "Ads/RewardAdLoader.h"
#include "UI/PanelPause.h"

#include "engine/services/Ads.h"
#include "engine/services/AdsScript.h"
#include "engine/tweens/Tweens.h"

namespace UiGameTests {
namespace {

using States = Ostrel::GameManager::GameStates;

// Starts the game before the panel is built, so that a pause seen in a test comes from the panel.
// `opened` counts how often this panel announced that it opened.
class StyleSelectionPanelTest : public StylePanelFixture {
protected:
    void SetUp() override {
        StylePanelFixture::SetUp();
        game->SetGameState(States::Started);
        panel = MakePanel();
        UIElement::OnUIElementOpened.Subscribe(panel, [this](UIElement* e) {
            // The event is shared by all UI elements, so openings of others are filtered out.
            if (e == panel) ++opened;
        });
        Frame();
    }
    Engine::Vector3 CameraPosition() const { return camera->transform()->position(); }
    // The expected view is 14 above and 10 behind the room, pitched down by 60 degrees: a room at
    // (10, 0, 5) puts the camera at (10, 14, -5).
    void ExpectCameraOver(Engine::Vector3 p) {
        const Engine::Vector3 c = CameraPosition();
        EXPECT_NEAR(c.x, p.x, 1e-3f);
        EXPECT_NEAR(c.y, p.y + 14, 1e-3f);
        EXPECT_NEAR(c.z, p.z - 10, 1e-3f);
        EXPECT_NEAR(camera->transform()->eulerAngles().x, 60, 0.01f);
    }
    Ostrel::StyleSelectionPanel* panel = nullptr;
    int opened = 0;
};

// Walks the queue from two registrations to empty. The rooms differ in position and in base
// number, so both the camera and the labels show which of them is the head.
TEST_F(StyleSelectionPanelTest, TwoRoomsAreChosenInTurnWithTheCameraOnEachThenThePanelCloses) {
    FakeRoom* first = MakeRoom("First", {10, 0, 5}, 20);
    FakeRoom* second = MakeRoom("Second", {-8, 0, 12}, 40);
    panel->RegisterStylizeableToQueue(first);
    panel->RegisterStylizeableToQueue(second);
    // The second registration only joins the queue; the panel is already open and does not
    // announce itself again.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(State(), States::Paused);
    EXPECT_FALSE(follow->isFollowEnabled);
    EXPECT_FALSE(focus->isFocusEnabled);
    EXPECT_EQ(panel->thumbnailImages[1]->sprite, "First thumb 1")
        << "the head's options, not the latest room's";
    // The third option of the first room: 20 + 2. The revenue label below is the first option's 20
    // * 10 + 0.
    EXPECT_EQ(panel->expBenefitsTexts[2]->text, "+22");
    EXPECT_EQ(panel->genericBenefitsTexts[0]->text, "+200");
    // Gives the camera time to finish its move before its position is compared.
    RunSeconds(1.5);
    ExpectCameraOver(first->transform()->position());

    // Read before the click, so the check measures only the gain: "Select 2" is index 1, worth 20
    // + 1 = 21.
    const int experience = levels->GetTotalExperience();
    ASSERT_TRUE(Engine::UiDriver::Click("Select 2"));
    EXPECT_EQ(first->chosen, 1);
    EXPECT_EQ(levels->GetTotalExperience(), experience + 21);
    // A choice with rooms still waiting refills the open panel from the next one and keeps the
    // pause.
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(panel->thumbnailImages[0]->sprite, "Second thumb 0");
    EXPECT_EQ(panel->expBenefitsTexts[0]->text, "+40");
    EXPECT_EQ(State(), States::Paused);
    RunSeconds(1.5);
    ExpectCameraOver(second->transform()->position());

    // The last choice empties the queue, and only then are the state, the follow and the focus
    // given back.
    ASSERT_TRUE(Engine::UiDriver::Click("Select 1"));
    EXPECT_EQ(second->chosen, 0);
    EXPECT_EQ(panel->QueueCount(), 0);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(State(), States::Started);
    EXPECT_TRUE(follow->isFollowEnabled);
    EXPECT_TRUE(follow->transitioning) << "the camera glides back to the player";
    EXPECT_TRUE(focus->isFocusEnabled);
    // Still one: moving on to the second room was not a new opening.
    EXPECT_EQ(opened, 1);
}

// A preview reaches the room directly and listeners through the event, both with the same index,
// and decides nothing: the room stays unchosen and queued.
TEST_F(StyleSelectionPanelTest, APreviewShowsTheOptionOnTheRoomAndTellsItsStations) {
    FakeRoom* room = MakeRoom("Room", {0, 0, 5}, 10);
    std::vector<int> told;
    Ostrel::StyleSelectionPanel::OnStylizeablePreviewed.Subscribe(panel, [&](Ostrel::IStylizeable* s, int i) {
        if (s == room) told.push_back(i);
    });
    panel->PreviewButtonHandler(2); // nothing queued: nothing to preview
    panel->RegisterStylizeableToQueue(room);
    RunSeconds(0.5);
    ASSERT_TRUE(Engine::UiDriver::Click("Preview 3"));
    ASSERT_TRUE(Engine::UiDriver::Click("Preview 1"));
    // "Preview 3" and "Preview 1" are indices 2 and 0, in click order. The earlier handler call
    // with an empty queue left no entry.
    EXPECT_EQ(room->previews, (std::vector<int>{2, 0}));
    EXPECT_EQ(told, (std::vector<int>{2, 0}));
    EXPECT_EQ(room->chosen, -1);
    EXPECT_EQ(panel->QueueCount(), 1);
}

// The balance of 10 covers the third option's price of 7, so the label is white, 3 remain, and the
// purchase selects index 2.
TEST_F(StyleSelectionPanelTest, TheFeaturedOptionForHardCurrencyTakesExactlyItsPrice) {
    FakeRoom* room = MakeRoom("Room", {0, 0, 5}, 7);
    currencies->AddHardCurrency(10);
    panel->RegisterStylizeableToQueue(room);
    EXPECT_EQ(panel->hardCurrencyPrice, 7);
    EXPECT_EQ(priceText->text, "7");
    EXPECT_EQ(priceText->color, (Engine::Color{1, 1, 1, 1}));
    RunSeconds(0.5);
    ASSERT_TRUE(Engine::UiDriver::Click("Buy Featured"));
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 3);
    EXPECT_EQ(room->chosen, 2);
}

// One unit short, 6 against 7: the click goes through to the button, but neither the balance, the
// room nor the queue changes.
TEST_F(StyleSelectionPanelTest, WithTooLittleHardCurrencyThePriceIsRedAndTheRoomStaysQueued) {
    FakeRoom* room = MakeRoom("Room", {0, 0, 5}, 7);
    currencies->AddHardCurrency(6);
    panel->RegisterStylizeableToQueue(room);
    EXPECT_EQ(priceText->color, (Engine::Color{1, 0, 0, 1}));
    // Decided at set-up: a balance that grows while the panel is open leaves the colour.
    currencies->AddHardCurrency(1);
    EXPECT_EQ(priceText->color, (Engine::Color{1, 0, 0, 1}));
    // Takes the extra unit away again, since with 7 the purchase below would be affordable.
    currencies->RemoveHardCurrency(1);
    RunSeconds(0.5);
    ASSERT_TRUE(Engine::UiDriver::Click("Buy Featured"));
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 6);
    EXPECT_EQ(room->chosen, -1);
    EXPECT_EQ(panel->QueueCount(), 1);
}

// Three rooms meet the same rewarded button in turn: with no ads manager, with a manager but no
// loaded video, and with a video ready. Whether the button can be pressed is settled at each
// registration.
TEST_F(StyleSelectionPanelTest, ARewardedOptionNeedsALoadedVideoAndPlaysOneAfterTheChoice) {
    auto* button = panel->selectButtons[1].Get();
    // Added after the panel was built but before the first registration, which is early enough
    // because the set-up for a room looks at the button then.
    button->gameObject()->AddComponent<Ostrel::Ads::AdRewards::AdReward>();
    // No ads manager: no video is ever ready, and a choice on the button is granted without one.
    FakeRoom* first = MakeRoom("First", {0, 0, 5}, 10);
    panel->RegisterStylizeableToQueue(first);
    EXPECT_FALSE(button->interactable) << "no ads manager at set-up";
    EXPECT_TRUE(panel->selectButtons[0]->interactable);
    // The handler is called directly, since the button is not interactable at this point.
    panel->SelectButtonHandler(1, false);
    EXPECT_EQ(first->chosen, 1);
    EXPECT_FALSE(Engine::Ads::IsShowingAd());

    // The ad service and the ads manager, the video not loaded yet at the next set-up.
    Engine::AdsScript::NoFill(Engine::AdFormat::Rewarded); // the first load finds none; the retry fills
    Engine::GameObject* service = CreateObject("Ads Service");
    // Inactive until both components are there, so neither wakes without the other.
    service->SetActive(false);
    service->AddComponent<Ostrel::Ads::RewardAdLoader>();
    service->AddComponent<Ostrel::Ads::AdsInitializer>();
    service->SetActive(true);
    auto* ads = CreateObject("Ads Manager")->AddComponent<Ostrel::Ads::AdsManager>();
    // Long enough for initialization and one load, plus a margin of 0.1 s. That load was told to
    // find nothing, so no video is ready yet.
    RunSeconds(Engine::AdsScript::kDefaultInitializeSeconds + Engine::AdsScript::kDefaultLoadSeconds + 0.1);
    ASSERT_FALSE(ads->IsRewardedVideoReady());
    FakeRoom* second = MakeRoom("Second", {0, 0, 5}, 10);
    panel->RegisterStylizeableToQueue(second);
    EXPECT_FALSE(button->interactable) << "no video was loaded at set-up";
    // Clears the second room from the queue without a choice, so that the third becomes the head
    // and gets a set-up of its own.
    panel->UnregisterStylizeableFromPanel();

    // Time for the retry to load a video.
    RunSeconds(3);
    ASSERT_TRUE(ads->IsRewardedVideoReady());
    FakeRoom* third = MakeRoom("Third", {0, 0, 5}, 10);
    panel->RegisterStylizeableToQueue(third);
    EXPECT_TRUE(button->interactable);
    RunSeconds(0.5);
    ASSERT_TRUE(Engine::UiDriver::Click("Select 2"));
    // Checked right after the click, while the ad is still on screen: the style does not wait for
    // the video to end.
    EXPECT_EQ(third->chosen, 1) << "granted before the video";
    EXPECT_TRUE(Engine::Ads::IsShowingAd());
    EXPECT_TRUE(ads->ActiveRewardedAd == button->GetComponent<Ostrel::Ads::AdRewards::AdReward>())
        << "the ads manager runs the video for the button's reward";
    // Runs one second past the end of the video, so that its completion has been handled before
    // the stored counters are read.
    RunSeconds(Engine::AdsScript::kDefaultRewardedSeconds + 1);
    EXPECT_FALSE(Engine::Ads::IsShowingAd());
    EXPECT_EQ(store->GetData<int>("total_rv_count", 0), 1) << "counted like every rewarded video";
    EXPECT_EQ(store->GetData<int>("first_rewarded_interaction", 0), 1);
    // The end of the video leaves the choice as it was.
    EXPECT_EQ(third->chosen, 1);
}

// The panel pauses only a running game. Before the start it opens and closes as usual, and closing
// must not start the game either.
TEST_F(StyleSelectionPanelTest, ShownBeforeTheGameStartsItLeavesTheStateAlone) {
    game->SetGameState(States::NotStarted);
    FakeRoom* room = MakeRoom("Room", {0, 0, 5}, 10);
    panel->RegisterStylizeableToQueue(room);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(State(), States::NotStarted);
    panel->SelectButtonHandler(0, false);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(State(), States::NotStarted);
}

// Hiding releases the pause but keeps the room queued. The next registration reopens the panel on
// the old head, "Room", and not on the newcomer.
TEST_F(StyleSelectionPanelTest, AnotherPanelOpenedOverItHidesItUntilTheNextRegistration) {
    FakeRoom* room = MakeRoom("Room", {0, 0, 5}, 10);
    panel->RegisterStylizeableToQueue(room);
    panel->Hide();
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(State(), States::Started);
    EXPECT_EQ(panel->QueueCount(), 1);
    panel->RegisterStylizeableToQueue(MakeRoom("Other", {5, 0, 5}, 30));
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(panel->thumbnailImages[0]->sprite, "Room thumb 0");
}

using PanelPauseTest = StylePanelFixture;

// Plain objects act as the holders, as Hold and Release identify a panel only by its object.
TEST_F(PanelPauseTest, PanelsReleasingInAnyOrderNeverLeaveTheGamePausedWithNothingShown) {
    game->SetGameState(States::Started);
    Engine::Object* styles = CreateObject("Style Panel");
    Engine::Object* reward = CreateObject("Reward Popup");
    struct Case {
        const char* what;
        Engine::Object *firstOut, *secondOut;
    };
    // Both release orders run against the same expectations, and each case ends back in Started,
    // which the next one relies on.
    const Case cases[] = {{"released in order", styles, reward}, {"released out of order", reward, styles}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ostrel::PanelPause::Hold(styles);
        Ostrel::PanelPause::Hold(reward);
        // A repeated hold by the same object is not counted, so the count stays at 2 and one
        // release is enough for it.
        Ostrel::PanelPause::Hold(reward);
        EXPECT_EQ(Ostrel::PanelPause::HoldCount(), 2);
        EXPECT_EQ(State(), States::Paused);
        Ostrel::PanelPause::Release(c.firstOut);
        EXPECT_EQ(State(), States::Paused) << "one panel still shows";
        // Must not use up the other panel's hold, or the game would resume while that panel still
        // shows.
        Ostrel::PanelPause::Release(c.firstOut);
        EXPECT_EQ(State(), States::Paused) << "a second release of the same panel changes nothing";
        Ostrel::PanelPause::Release(c.secondOut);
        EXPECT_EQ(State(), States::Started);
    }
}

// Takes one holder through three starting states: not started, already paused, and running.
// Releasing resumes the game only in the last, where the hold itself caused the pause.
TEST_F(PanelPauseTest, OnlyAPauseMadeByPanelsIsUndoneAndADestroyedPanelLetsGo) {
    Engine::GameObject* popup = CreateObject("Popup");
    game->SetGameState(States::NotStarted);
    Ostrel::PanelPause::Hold(popup);
    Ostrel::PanelPause::Release(popup);
    EXPECT_EQ(State(), States::NotStarted);

    game->SetGameState(States::Paused); // paused by someone else
    Ostrel::PanelPause::Hold(popup);
    Ostrel::PanelPause::Release(popup);
    EXPECT_EQ(State(), States::Paused);

    game->SetGameState(States::Started);
    Ostrel::PanelPause::Hold(popup);
    EXPECT_EQ(State(), States::Paused);
    // Destroyed while holding and without a Release; after the next frame its hold is gone and the
    // game resumes.
    Engine::Object::Destroy(popup);
    Frame();
    EXPECT_EQ(Ostrel::PanelPause::HoldCount(), 0);
    EXPECT_EQ(State(), States::Started);
}

} // namespace
} // namespace UiGameTests
