#pragma once
// SoftCurrencyOffersUI: the shop's daily row of three soft-currency offers. A new day clears the offers'
// flags and draws three at random, shown by ascending reward; a later launch of the same day shows the
// offers flagged earlier. Each change of the hard balance refreshes the cells.
#include "DailyQuest/TimeToMidnight.h"
#include "Shop/HardToSoftCurrencyItemUI.h"
#include "Shop/SoftCurrencyOffersSO.h"

#include "engine/async/Task.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace Engine {
class TextLabel;
}

namespace Ostrel::Shop {

class SoftCurrencyOffersUI : public Engine::Component {
public:
    static constexpr int kDailyOfferCount = 3;

    // Editor-set.
    Engine::Ref<SoftCurrencyOffersSO> offers;
    Engine::Ref<Engine::Prefab> offerItemTemplate;
    Engine::Ref<Engine::Transform> parent;
    Engine::Ref<Engine::TextLabel> remainingTimeText;

    const std::vector<HardToSoftCurrencyShopItemSO*>& SelectedOffers() const { return selectedOffers_; }
    const std::vector<Engine::Ref<HardToSoftCurrencyItemUI>>& ItemsUI() const { return itemsUI_; }

    void HandleDateUpdate(bool isNewDay, const Engine::DateTime& lastUpdateTime);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> SubscribeAfterFrame();
    void SelectRandomOffers();
    void SortSelected();
    void Init();
    void UpdateUI();

    std::vector<HardToSoftCurrencyShopItemSO*> selectedOffers_;
    std::vector<Engine::Ref<HardToSoftCurrencyItemUI>> itemsUI_;
    std::string remainingTime_;
    TimeToMidnightText countdown_;
    Engine::SubscriptionId dateSubscription_ = 0, hardSubscription_ = 0;
};

} // namespace Ostrel::Shop
