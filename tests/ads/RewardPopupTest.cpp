// The reward popup's faces: the video button's sprite (the café's button faces come from their record) and
// the price text's colour, and how a later price refresh sets the colour again.
#include "AdsFixture.h"

#include "Ads/AdRewardPopupButtonSprites.h"
#include "Ads/RewardPopupUI.h"

#include "engine/content/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace AdsTests {
namespace {

using Ostrel::Ads::AdRewards::AdRewardPopupButtonSprites;
using Ostrel::Ads::AdRewards::RewardPopupUI;

class RewardPopupTest : public AdsFixture {
protected:
    // A popup with a video button and a price text, built inactive so that it wakes with its references.
    RewardPopupUI* MakePopup() {
        Engine::GameObject* go = CreateObject("Reward Popup");
        go->SetActive(false);
        auto* popup = go->AddComponent<RewardPopupUI>();
        Engine::GameObject* video = CreateObject("Watch Button");
        videoImage = video->AddComponent<Engine::Image>();
        videoImage->sprite = "authored face";
        popup->GetWithVideoButton = video->AddComponent<Engine::Button>();
        priceText = CreateObject("Price")->AddComponent<Engine::TextLabel>();
        popup->hardCurrencyPriceText = priceText;
        go->SetActive(true);
        return popup;
    }
    Engine::Image* videoImage = nullptr;
    Engine::TextLabel* priceText = nullptr;
};

TEST_F(RewardPopupTest, TheWatchButtonShowsTheGivenSpriteBeforeAndAfterThePopupsFirstFrame) {
    auto* faces = Engine::Assets::Load<AdRewardPopupButtonSprites>("records/ads/AdRewardPopupButtonSprites");
    ASSERT_NE(faces, nullptr);
    const std::string watch = faces->RewardedVideo_Watch, free = faces->RewardedVideo_Free;
    EXPECT_FALSE(watch.empty());
    EXPECT_FALSE(free.empty());
    EXPECT_FALSE(faces->HardCurency_Get.empty());
    EXPECT_NE(watch, free);

    RewardPopupUI* popup = MakePopup();
    popup->SetWatchButtonSprite(free); // before its first frame
    EXPECT_EQ(videoImage->sprite, free);
    Frame();
    popup->SetWatchButtonSprite(watch);
    EXPECT_EQ(videoImage->sprite, watch);
    EXPECT_EQ(popup->getWithVideoButtonImage.Get(), videoImage);

    // A popup without a video button has no face to change.
    auto* bare = CreateObject("Bare Popup")->AddComponent<RewardPopupUI>();
    Frame();
    bare->SetWatchButtonSprite(free);
    EXPECT_EQ(bare->getWithVideoButtonImage.Get(), nullptr);
    EXPECT_EQ(videoImage->sprite, watch);
}

TEST_F(RewardPopupTest, ThePriceTextTakesTheGivenColourUntilThePriceIsShownAgain) {
    RewardPopupUI* popup = MakePopup();
    Frame();
    currency->AddHardCurrency(5);
    popup->SetHardCurrencyPrice(3);
    EXPECT_EQ(priceText->color, (Engine::Color{1, 1, 1, 1}));
    const Engine::Color gold{1, 0.8f, 0.1f, 1};
    popup->SetPriceTextColor(gold);
    EXPECT_EQ(priceText->color, gold);
    EXPECT_EQ(priceText->text, "3");
    popup->SetHardCurrencyPrice(9);
    EXPECT_EQ(priceText->color, (Engine::Color{1, 0, 0, 1})) << "the balance does not cover 9";
}

} // namespace
} // namespace AdsTests
