/*
 * Moves currency from the player's balance into a price, a small amount per physics step, while
 * the player stands still in the trigger. Loading supplies the required and paid cost, and their
 * difference decides whether the point shows itself. When the balance runs dry, a pooled ad reward
 * is offered instead, and its grant settles the whole rest. Both ways of paying end in the same
 * completion step, which starts the save. Leaving the trigger withdraws the offer.
 */
#include "PaymentHandler/PaymentHandlerBase.h"

#include "Ads/AdReward.h"
#include "Ads/AdRewardWorldPopup.h"
#include "Camera/FocusTargetManager.h"
#include "Currency/CurrencyManager.h"
#include "Money/MoneyManager.h"
#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/PoolingManager.h"
#include "PaymentHandler/PaymentHandlerManager.h"
#include "SaveUtility/SaveManager.h"
#include "Player/Player.h"
#include "Utils/Helpers.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace Ostrel {

using CurrencySystem::CostType;
using CurrencySystem::CurrencyManager;

// ---- life -----------------------------------------------------------------------------------------------

void PaymentHandlerBase::HandleCreated() {
    SaveableComponent::HandleCreated();
    // Hidden until the load has set the costs; OnTriggerStay takes no payment from a point that is
    // not enabled.
    SetVisualsShown(false);
    CreatePaymentHandler().Forget();
}

Engine::Task<void> PaymentHandlerBase::CreatePaymentHandler() {
    // Registration waits for the load, so the registry does not receive the point before that has
    // finished.
    co_await LoadAsync();
    if (PaymentHandlerManager* registry = PaymentHandlerManager::Instance())
        registry->RegisterPaymentHandler(this);
}

void PaymentHandlerBase::HandleDestroyed() {
    SaveableComponent::HandleDestroyed();
    if (FocusTargetManager* targets = FocusTargetManager::Instance()) targets->UnregisterPaymentHandler(this);
    if (PaymentHandlerManager* registry = PaymentHandlerManager::Instance())
        registry->UnregisterPaymentHandler(this);
}

void PaymentHandlerBase::DeserializeData() {
    requiredCost = data()->RequiredCost;
    paidCost = data()->PaidCost;
    // Not redundant: TogglePaymentHandler returns before its own update when the visibility stays
    // the same.
    UpdateVisuals();
    TogglePaymentHandler(GetRemainingPrice() > 0);
    isPaymentHandlerLoaded = true;
}

void PaymentHandlerBase::SerializeData() {
    if (!data()) data().emplace();
    data()->RequiredCost = requiredCost;
    data()->PaidCost = paidCost;
}

// ---- state and visuals ----------------------------------------------------------------------------------

bool PaymentHandlerBase::IsEnabled() const {
    // The object's real active state wins over the flag, so a change made elsewhere counts too.
    // The flag answers for points without a visuals object.
    if (Engine::GameObject* visuals = visualsParent.Get()) return visuals->activeSelf();
    return visualsShown_;
}

void PaymentHandlerBase::SetVisualsShown(bool shown) {
    visualsShown_ = shown;
    if (Engine::GameObject* visuals = visualsParent.Get(); visuals && visuals->activeSelf() != shown)
        visuals->SetActive(shown);
}

void PaymentHandlerBase::UpdateVisuals() {
    if (Engine::TextLabel* text = requiredMoneyText.Get())
        text->text = Helpers::FormatPrice(GetRemainingPrice());
    // 30 paid of 120 fills 0.25. A price of 0 counts as full, which also avoids dividing by zero.
    if (Engine::Image* fill = filledImage.Get())
        fill->SetFillAmount(requiredCost > 0 ? static_cast<float>(paidCost) / static_cast<float>(requiredCost)
                                             : 1.0f);
}

void PaymentHandlerBase::TogglePaymentHandler(bool state) {
    // A request to show can be turned into one to hide, but a request to hide is not overruled.
    if (state && !CanBeShown()) state = false;
    if (IsVisualsShown() == state) return;
    SetVisualsShown(state);
    UpdateVisuals();
    if (state) {
        if (!IsInitialized) Initialize();
    } else {
        // Cleared on hiding, so that the next showing calls Initialize again.
        IsInitialized = false;
    }
}

void PaymentHandlerBase::DestroyPaymentHandler(float time) {
    transform()->Translate({0, -kSinkDistance, 0});
    Engine::Object::Destroy(gameObject(), time);
}

// Takes the same steps as DeserializeData, but with the caller's numbers instead of the saved
// record.
void PaymentHandlerBase::LoadPaymentHandler(int required, int paid) {
    requiredCost = required;
    paidCost = paid;
    UpdateVisuals();
    TogglePaymentHandler(GetRemainingPrice() > 0);
    isPaymentHandlerLoaded = true;
}

// ---- paying ---------------------------------------------------------------------------------------------

int PaymentHandlerBase::Balance() const {
    CurrencyManager* currency = CurrencyManager::Instance();
    if (!currency) return 0;
    // A balance that cannot be read counts as 0. OnTriggerStay then sees an empty purse and goes
    // on to the ad offer.
    try {
        switch (costType) {
        case CostType::SoftCurrency:
            return currency->GetSoftCurrencyBalance();
        case CostType::HardCurrency:
            return currency->GetHardCurrencyBalance();
        }
    } catch (const std::exception&) {
        // currencies not initialised yet: nothing to pay with
    }
    return 0;
}

bool PaymentHandlerBase::CanAffordCost(int amount) const {
    // Balance gives 0 for other cost types, so without this test an amount of 0 would pass as
    // affordable.
    if (costType != CostType::SoftCurrency && costType != CostType::HardCurrency) return false;
    return Balance() >= amount;
}

int PaymentHandlerBase::PaymentStepAmount(float stepSeconds) const {
    // With a multiplier of 0.5 and a step of 0.02 s, a cost of 530 gives 5.3, so 5 per step. A
    // cost of 20 gives 0.2 and is raised to 1, so that cheap points still make progress.
    const float x = static_cast<float>(requiredCost) * PaymentSpeedMultiplier * stepSeconds;
    return x >= 1.0f ? static_cast<int>(std::floor(x)) : 1;
}

bool PaymentHandlerBase::IsPlayer(Engine::Collider& other) {
    return other.GetComponent<Player>() != nullptr;
}

bool PaymentHandlerBase::IsStandingPlayer(Engine::Collider& other) {
    Player* player = other.GetComponent<Player>();
    // Compared with exactly zero: even the slightest movement pauses the payment.
    return player && player->GetMoveSpeed() == 0.0f;
}

void PaymentHandlerBase::OnTriggerStay(Engine::Collider& other) {
    if (!IsEnabled() || !CanBeShown() || !IsStandingPlayer(other)) return;
    if (GetRemainingPrice() < 1) return;
    int amount = PaymentStepAmount(Engine::Time::FixedDeltaTime());
    const int balance = Balance();
    // The last coins are still taken: a step of 5 with a balance of 3 pays 3.
    if (balance < amount) amount = balance;
    if (amount < 1) {
        // The flag limits this to one attempt per visit; OnTriggerExit clears it.
        if (!isAdRewardOffered) OfferAdReward();
        return;
    }
    Pay(amount);
    Engine::Haptics::Light();
}

void PaymentHandlerBase::OnTriggerExit(Engine::Collider& other) {
    // Other colliders that leave must not withdraw the player's offer.
    if (!IsPlayer(other)) return;
    isAdRewardOffered = false;
    DestroyAdRewardOffer();
}

void PaymentHandlerBase::Pay(int amount) {
    // Asked for 10 with a balance of 7 and 4 left to pay, it takes 4, so neither the balance nor
    // the remaining price is overdrawn.
    amount = std::min({amount, Balance(), GetRemainingPrice()});
    if (amount < 1) return;
    CurrencyManager* currency = CurrencyManager::Instance();
    if (!currency) return;
    if (costType == CostType::HardCurrency)
        currency->RemoveHardCurrency(amount);
    else
        currency->RemoveSoftCurrency(amount);
    MarkDirty();
    paidCost += amount;
    if (paidCost >= requiredCost) {
        paidCost = requiredCost;
        // Runs before UpdateVisuals, so the label and fill show the costs as the completion leaves
        // them.
        HandlePaymentCompletedFirstTime();
    }
    UpdateVisuals();
    SpawnEffectBill(Engine::Time::FixedDeltaTime());
}

void PaymentHandlerBase::SpawnEffectBill(float stepSeconds) {
    // The counter runs upwards, one step per payment. With steps of 0.02 the limit is 0.03: after
    // a reset, two payments raise it to 0.04 and the third spawns a bill.
    if (moneyEffectSpawnCooldown > 1.5f * stepSeconds) {
        if (MoneyManager* manager = MoneyManager::Instance())
            manager->SpawnMoneyRandomPositionRotation(transform()->position(), 0, transform());
        moneyEffectSpawnCooldown = 0;
    } else {
        moneyEffectSpawnCooldown += stepSeconds;
    }
}

// The point's record, the balance it took and what the completion changes (a zone, a room level, the café's
// experience and a level's prize) reach the disk as one group at the end of this frame.
void PaymentHandlerBase::HandlePaymentCompletedFirstTime() {
    // Without a save manager there is no group to join, so the point saves its own record and does
    // not wait for the result.
    if (SaveUtility::SaveManager* saves = SaveUtility::SaveManager::Instance())
        saves->SaveTogether();
    else
        TrySaveAsync(false).Forget();
}

// ---- the ad offer ---------------------------------------------------------------------------------------

void PaymentHandlerBase::OfferAdReward() {
    // Set before the lookups that can fail; otherwise a missing pool or reward would be tried
    // again, with its warning, on each physics step.
    isAdRewardOffered = true;
    Pooling::PoolingManager* pooling = Pooling::PoolingManager::Instance();
    Pooling::AdRewardPool* pool = pooling ? pooling->GetPool<Pooling::AdRewardPool>() : nullptr;
    if (!pool) return;
    Ads::AdRewards::AdReward* reward = pool->GetAdReward(
        AdRewardType::CompletePayment, {}, {}, transform()->position(), transform()->rotation(), nullptr);
    if (!reward) return;
    auto* popup = dynamic_cast<Ads::AdRewards::AdRewardWorldPopup*>(reward);
    if (!popup) {
        // Only a reward with its world popup can be offered; the pool keeps the other one.
        pool->ReturnAdReward(reward);
        return;
    }
    // Stored before the popup is shown, because a grant returns the reward through this reference.
    adRewardOffer = Engine::Ref<Ads::AdRewards::AdReward>(reward);
    popup->OnRewardGranted().Subscribe(this, [this] { HandleAdRewardGranted(); });
    popup->Init();
    popup->ShowPopup();
    popup->SetTargetWorldObject(transform());
    popup->SetHardCurrencyPrice(AdRewardHardCurrencyPrice());
}

int PaymentHandlerBase::AdRewardHardCurrencyPrice() const {
    CurrencyManager* currency = CurrencyManager::Instance();
    // A missing manager or a rate that is not positive falls back to 100, so the division below
    // has a usable divisor.
    const float rate = currency && currency->SoftCurrencyToHardCurrency > 0 ? currency->SoftCurrencyToHardCurrency : 100;
    // Rounded up: 250 left at a rate of 100 is 2.5 and costs 3, before the limits are applied.
    const int price = static_cast<int>(std::ceil(static_cast<float>(GetRemainingPrice()) / rate));
    return std::clamp(price, kMinHardCurrencyPrice, kMaxHardCurrencyPrice);
}

void PaymentHandlerBase::DestroyAdRewardOffer() {
    Ads::AdRewards::AdReward* reward = adRewardOffer.Get();
    // Cleared first, so a second call, such as the player leaving after a grant, finds nothing and
    // does not return the reward twice.
    adRewardOffer.Reset();
    if (!reward) return;
    Pooling::PoolingManager* pooling = Pooling::PoolingManager::Instance();
    Pooling::AdRewardPool* pool = pooling ? pooling->GetPool<Pooling::AdRewardPool>() : nullptr;
    if (!pool) return;
    auto* popup = dynamic_cast<Ads::AdRewards::AdRewardWorldPopup*>(reward);
    // A visible popup is hidden first and goes back to the pool from the callback, not straight
    // away.
    if (popup && popup->IsPopupActive) {
        Engine::Ref<Ads::AdRewards::AdReward> ref(reward);
        // The callback captures this reference and not the payment point, which may be destroyed
        // before the hiding ends. It looks the pool up afresh and checks that the reward still
        // exists and is still handed out.
        popup->HidePopup([ref] {
            Pooling::PoolingManager* manager = Pooling::PoolingManager::Instance();
            Pooling::AdRewardPool* owner = manager ? manager->GetPool<Pooling::AdRewardPool>() : nullptr;
            if (ref && owner && owner->IsHandedOut(ref.Get())) owner->ReturnAdReward(ref.Get());
        });
        return;
    }
    pool->ReturnAdReward(reward);
}

void PaymentHandlerBase::HandleAdRewardGranted() {
    // Settles the price without touching the balance: 40 of 100 becomes 100 of 100.
    paidCost = requiredCost;
    HandlePaymentCompletedFirstTime();
    MarkDirty();
    DestroyAdRewardOffer();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Abstract<PaymentHandlerBase>("PaymentHandlerBase")
                                .Inherits<SaveUtility::SaveableComponent<PaymentHandlerData>>()
                                .Field("costType", &PaymentHandlerBase::costType)
                                .Field("visualsParent", &PaymentHandlerBase::visualsParent)
                                .Field("requiredMoneyText", &PaymentHandlerBase::requiredMoneyText)
                                .Field("filledImage", &PaymentHandlerBase::filledImage)
                                .Field("bouncingImage", &PaymentHandlerBase::bouncingImage);
}

} // namespace Ostrel
