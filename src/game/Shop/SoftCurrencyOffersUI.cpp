/*
 * Chooses the day's offers when the date event fires and shows them in a reusable row of cells.
 * HandleDateUpdate rebuilds the selection and ends in UpdateUI, which sorts it, has Init add
 * missing cells and binds each cell to the offer at its index. A hard-currency change runs
 * UpdateUI alone, so the selection keeps its members. Update only renews the countdown text.
 */
#include "Shop/SoftCurrencyOffersUI.h"

#include "Currency/CurrencyManager.h"
#include "DailyQuest/TimeToMidnight.h"
#include "GameShell/GameManager.h"
#include "Shop/ShopUI.h"
#include "Utils/Extensions.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>

namespace Ostrel::Shop {

void SoftCurrencyOffersUI::Awake() {
    dateSubscription_ = GameManager::OnDateUpdated().Subscribe(
        this, [this](bool isNewDay, Engine::DateTime last) { HandleDateUpdate(isNewDay, last); });
}

void SoftCurrencyOffersUI::Start() {
    SubscribeAfterFrame().Forget();
}

Engine::Task<void> SoftCurrencyOffersUI::SubscribeAfterFrame() {
    co_await Engine::Async::NextFrame();
    hardSubscription_ =
        CurrencySystem::CurrencyManager::OnHardCurrencyChanged.Subscribe(this, [this](int) { UpdateUI(); });
}

void SoftCurrencyOffersUI::OnDestroy() {
    GameManager::OnDateUpdated().Unsubscribe(dateSubscription_);
    CurrencySystem::CurrencyManager::OnHardCurrencyChanged.Unsubscribe(hardSubscription_);
}

void SoftCurrencyOffersUI::Update() {
    remainingTime_ = countdown_.At(Engine::Time::Now());
    if (Engine::TextLabel* text = remainingTimeText.Get()) text->text = remainingTime_;
}

void SoftCurrencyOffersUI::HandleDateUpdate(bool isNewDay, const Engine::DateTime& /*lastUpdateTime*/) {
    SoftCurrencyOffersSO* records = offers.Get();
    if (!records) {
        Logging::Logger::Log("Soft currency offers are not assigned; the shop shows none.",
                             Logging::LogLevel::Error, this);
        return;
    }
    // Cleared before the branch because the same-day path appends; without this, a second date
    // event would add the same offers again.
    selectedOffers_.clear();
    if (isNewDay) {
        records->ResetOffers();
        SelectRandomOffers();
    } else {
        // Takes flagged offers in record order until three are held; a fourth flagged one is left
        // out.
        for (HardToSoftCurrencyShopItemSO* offer : records->Records())
            if (offer->IsActive() && static_cast<int>(selectedOffers_.size()) < kDailyOfferCount)
                selectedOffers_.push_back(offer);
    }
    UpdateUI();
}

void SoftCurrencyOffersUI::SelectRandomOffers() {
    // Uses offers unchecked: HandleDateUpdate has already returned if it is null.
    std::vector<HardToSoftCurrencyShopItemSO*> all = offers->Records();
    Extensions::Shuffle(all);
    // After the shuffle the first three entries are the random draw. A list of two is kept whole.
    if (static_cast<int>(all.size()) > kDailyOfferCount) all.resize(kDailyOfferCount);
    selectedOffers_ = std::move(all);
    SortSelected();
}

void SoftCurrencyOffersUI::SortSelected() {
    // Stable, so offers with equal rewards keep their order and do not swap cells each time
    // UpdateUI sorts again.
    std::stable_sort(selectedOffers_.begin(), selectedOffers_.end(),
                     [](const HardToSoftCurrencyShopItemSO* a, const HardToSoftCurrencyShopItemSO* b) {
                         return a->SoftCurrencyReward < b->SoftCurrencyReward;
                     });
}

void SoftCurrencyOffersUI::Init() {
    Engine::Prefab* cellTemplate = offerItemTemplate.Get();
    if (!cellTemplate) {
        Logging::Logger::Log("The offer cell template is not assigned.", Logging::LogLevel::Error, this);
        return;
    }
    // The row only grows: with one cell and three offers, two cells are added. Cells from earlier
    // days are reused.
    while (itemsUI_.size() < selectedOffers_.size()) {
        Engine::GameObject* cell = Engine::Instantiate(*cellTemplate, parent.Get());
        auto* item = cell->GetComponent<HardToSoftCurrencyItemUI>();
        if (!item) {
            Logging::Logger::Log("The offer cell template has no HardToSoftCurrencyItemUI.",
                                 Logging::LogLevel::Error, this);
            Engine::Object::Destroy(cell);
            // Leaving here also ends the loop, which would otherwise never finish, as itemsUI_ did
            // not grow.
            return;
        }
        itemsUI_.emplace_back(item);
    }
}

void SoftCurrencyOffersUI::UpdateUI() {
    SortSelected();
    if (itemsUI_.size() < selectedOffers_.size()) Init();
    for (size_t i = 0; i < itemsUI_.size(); ++i) {
        HardToSoftCurrencyItemUI* item = itemsUI_[i].Get();
        // An empty reference keeps its slot, so the other cells still line up with their offers.
        if (!item) continue;
        // Cells beyond today's offers (a day with fewer offers than an earlier one) are put away.
        item->gameObject()->SetActive(i < selectedOffers_.size());
        if (i < selectedOffers_.size())
            item->Init(selectedOffers_[i], [] {
                // The shop is looked up when the callback runs, so no pointer to it is held in the
                // cell.
                if (ShopUI* shop = ShopUI::Instance()) shop->MoveToScrollRectBottom();
            });
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<SoftCurrencyOffersUI>("SoftCurrencyOffersUI")
                                .Field("offers", &SoftCurrencyOffersUI::offers)
                                .Field("offerItemTemplate", &SoftCurrencyOffersUI::offerItemTemplate)
                                .Field("parent", &SoftCurrencyOffersUI::parent)
                                .Field("remainingTimeText", &SoftCurrencyOffersUI::remainingTimeText);
}

} // namespace Ostrel::Shop
