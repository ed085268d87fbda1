/*
 * Drives the shop's row of offers through day reports, balance changes and button presses, and
 * checks what the cells show, exchange and report. A new day makes the row draw three of the five
 * offers and flag them; the cells follow in the next frames, so the tests report a date, let
 * frames pass and then read the cells. The offer records belong to the fixture and outlive a
 * redraw or relaunch, so a test can hold one and watch its flags change.
 */
#include "DailyFixture.h"

#include "Shop/HardToSoftCurrencyItemUI.h"
#include "Shop/ShopUI.h"
#include "Shop/SoftCurrencyOffersUI.h"
#include "Utils/RoutineManager.h"

#include "engine/content/ContentValue.h"
#include "engine/content/Prefab.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <memory>

namespace DailyTests {
namespace {

using Ostrel::Shop::HardToSoftCurrencyItemUI;
using Ostrel::Shop::HardToSoftCurrencyShopItemSO;

// The shop with its offers row; the cell template has a button and a price label.
class ShopTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        // Out of order, so a row that kept the catalogue's order could show 500, 100, 900 and fail
        // the sorting check.
        const int rewards[] = {500, 100, 900, 300, 700};
        for (int reward : rewards) {
            auto offer = std::make_unique<HardToSoftCurrencyShopItemSO>();
            offer->Title = std::to_string(reward) + " coins";
            offer->name = "Pack" + std::to_string(reward);
            offer->ProductID = "soft_" + std::to_string(reward);
            offer->SoftCurrencyReward = reward;
            offer->HardCurrencyPrice = 15;
            // The catalogue gets a plain pointer while `records` owns the offer; moving the
            // unique_ptr or growing the vector leaves the offer at the same address.
            offers.Offers.emplace_back(offer.get());
            records.push_back(std::move(offer));
        }
        // A value such as get#Button names a child by its id and a component on it. Green is the
        // price's own colour, which the label must return to once the balance suffices.
        cellPrefab.root = Engine::ContentDocument::Parse(R"({"name": "Offer", "components": [
            {"type": "HardToSoftCurrencyItemUI", "fields": {"getButton": "get#Button", "priceText": "price#TextLabel"}}],
            "children": [{"id": "get", "name": "Get", "components": [{"type": "Button"}]},
                         {"id": "price", "name": "Price", "components": [{"type": "TextLabel", "fields": {"color": [0, 1, 0, 1]}}]}]})");
        CreateObject("Routines")->AddComponent<Ostrel::RoutineManager>();
        Engine::GameObject* shopObject = CreateObject("Shop");
        panelGroup = CreateObject("Shop Panel")->AddComponent<Engine::CanvasGroup>();
        shop = shopObject->AddComponent<Ostrel::Shop::ShopUI>();
        shop->panelCanvasGroup = Engine::Ref<Engine::CanvasGroup>(panelGroup);
        row = CreateObject("Offers")->AddComponent<Ostrel::Shop::SoftCurrencyOffersUI>();
        row->offers = Engine::Ref<Ostrel::Shop::SoftCurrencyOffersSO>(&offers);
        row->offerItemTemplate = Engine::Ref<Engine::Prefab>(&cellPrefab);
        row->parent = Engine::Ref<Engine::Transform>(row->transform());
        Frames(2);
    }
    // Follows the order of the cells, skipping those that are gone, hidden or without an offer, so
    // the result is what a player would read from first to last.
    std::vector<int> ShownRewards() const {
        std::vector<int> shown;
        for (const auto& cell : row->ItemsUI())
            if (cell && cell->gameObject()->activeSelf() && cell->OfferData())
                shown.push_back(cell->OfferData()->SoftCurrencyReward);
        return shown;
    }
    HardToSoftCurrencyItemUI* Cell(size_t i) const { return row->ItemsUI().at(i).Get(); }
    static Engine::TextLabel* Price(HardToSoftCurrencyItemUI* cell) { return cell->priceText.Get(); }
    int CountEvents(const std::string& kind) const { return static_cast<int>(Progressions(kind).size()); }

    Ostrel::Shop::SoftCurrencyOffersSO offers;
    std::vector<std::unique_ptr<HardToSoftCurrencyShopItemSO>> records;
    Engine::Prefab cellPrefab;
    Engine::CanvasGroup* panelGroup = nullptr;
    Ostrel::Shop::ShopUI* shop = nullptr;
    Ostrel::Shop::SoftCurrencyOffersUI* row = nullptr;
};

TEST_F(ShopTest, ANewDayDrawsThreeOffersShownByAscendingRewardAndKeepsThemForTheDay) {
    for (unsigned long long seed : {1ULL, 2ULL, 3ULL}) {
        Engine::Random::InitState(seed);
        ReportDate(true, now);
        Frames(2);
        const std::vector<int> shown = ShownRewards();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        // Equal rewards stand side by side once sorted, so this finds an offer drawn twice.
        EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
        int active = 0;
        // Counts over all five records, so a flag left from the previous seed's draw would push
        // the sum above three.
        for (const auto& r : records)
            active += r->IsActive() ? 1 : 0;
        EXPECT_EQ(active, 3) << "only today's offers are flagged";
    }
    const std::vector<int> today = ShownRewards();
    Relaunch();
    row = CreateObject("Offers")->AddComponent<Ostrel::Shop::SoftCurrencyOffersUI>();
    row->offers = Engine::Ref<Ostrel::Shop::SoftCurrencyOffersSO>(&offers);
    row->offerItemTemplate = Engine::Ref<Engine::Prefab>(&cellPrefab);
    row->parent = Engine::Ref<Engine::Transform>(row->transform());
    Frame();
    // No seed is set again, and five offers make ten possible trios, so a redraw would be likely
    // to show other rewards than before the relaunch.
    ReportDate(false, now);
    Frames(2);
    EXPECT_EQ(ShownRewards(), today);
}

TEST_F(ShopTest, AnOfferTheBalanceCannotPayIsRedAndScrollsTheShopInsteadOfExchanging) {
    ReportDate(true, now);
    Frames(2);
    currencies->AddHardCurrency(10);
    Frames(2);
    HardToSoftCurrencyItemUI* cell = Cell(0);
    EXPECT_EQ(Price(cell)->text, "15");
    EXPECT_EQ(Price(cell)->color, HardToSoftCurrencyItemUI::kNotEnoughColor);
    int notEnough = 0;
    cell->Init(cell->OfferData(), [&] { ++notEnough; });
    Frames(2);
    cell->getButton->onClick.Raise();
    EXPECT_EQ(notEnough, 1);
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 10);
    EXPECT_EQ(currencies->GetSoftCurrencyBalance(), 0);

    // 10 + 5 equals the price of 15 exactly, which is enough: the exchange leaves 0.
    currencies->AddHardCurrency(5);
    Frames(2);
    EXPECT_EQ(Price(Cell(0))->color, (Engine::Color{0, 1, 0, 1}));
    const int reward = Cell(0)->OfferData()->SoftCurrencyReward;
    Cell(0)->getButton->onClick.Raise();
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 0);
    EXPECT_EQ(currencies->GetSoftCurrencyBalance(), reward);
    EXPECT_TRUE(Cell(0)->OfferData()->HasBought());
    // The balance is read at the press: a second press without the gems exchanges nothing.
    Cell(0)->getButton->onClick.Raise();
    EXPECT_EQ(currencies->GetSoftCurrencyBalance(), reward);
}

TEST_F(ShopTest, TheNextDayDrawsAfreshAndClearsYesterdaysFlags) {
    ReportDate(true, now);
    Frames(2);
    currencies->AddHardCurrency(15);
    Frames(2);
    // Held by pointer, because the next draw may put another offer in this cell or leave this one
    // out.
    HardToSoftCurrencyShopItemSO* bought = Cell(0)->OfferData();
    Cell(0)->getButton->onClick.Raise();
    ASSERT_TRUE(bought->HasBought());
    ReportDate(true, now);
    // Checked before any frame passes: the flag is cleared within the report itself, while the
    // cells get the frames below.
    EXPECT_FALSE(bought->HasBought());
    Frames(2);
    EXPECT_EQ(ShownRewards().size(), 3u);
}

TEST_F(ShopTest, CellsReportVisibleOnceAndOpenEachTimeTheShopIsShown) {
    ReportDate(true, now);
    Frames(2);
    EXPECT_EQ(CountEvents("offer_visible"), 6); // two events for each of three cells
    currencies->AddHardCurrency(3);             // a refresh is no first display
    Frames(2);
    EXPECT_EQ(CountEvents("offer_visible"), 6);
    bool shownFirst = false;
    // The fade raises alpha from 0, so finding 0 inside the handler shows that the event came
    // first.
    shop->OnShopEnabled.Subscribe([&](bool shown) { shownFirst = shown && panelGroup->alpha == 0; });
    shop->Open();
    EXPECT_TRUE(shownFirst) << "raised before the fade starts";
    EXPECT_TRUE(shop->IsEnabled());
    RunSeconds(0.5);
    EXPECT_EQ(panelGroup->alpha, 1);
    shop->Close();
    shop->Open({}, true);
    // Two openings, each with two events for each of three cells: 2 x 2 x 3 = 12.
    EXPECT_EQ(CountEvents("offer_open"), 12);
    const auto open = Progressions("offer_open");
    // A cell reports its id and then its name, so entries 0 and 1 both belong to the first cell.
    EXPECT_EQ(open[0].parts[1], "product_id");
    EXPECT_EQ(open[1].parts[1], "product_name");
    EXPECT_EQ(open[1].parts[2], Cell(0)->OfferData()->name);
}

TEST_F(ShopTest, AnInstantShowOrHideCallsNoCompletion) {
    int completions = 0;
    shop->Open([&] { ++completions; }, true);
    EXPECT_EQ(panelGroup->alpha, 1);
    shop->Hide([&] { ++completions; }, true);
    EXPECT_EQ(panelGroup->alpha, 0);
    EXPECT_FALSE(shop->IsEnabled());
    // Time passes before the count is read, so a completion that came late would be caught too.
    RunSeconds(0.5);
    EXPECT_EQ(completions, 0);
    shop->Open([&] { ++completions; });
    RunSeconds(0.5);
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace DailyTests
