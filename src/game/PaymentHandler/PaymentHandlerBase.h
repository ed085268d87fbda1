#pragma once
// PaymentHandlerBase: a saved payment point with a price and the amount paid so far. While the player stands
// motionless inside its trigger volume it takes, every physics step, max(1, floor(price x 0.6 x step))
// limited to the balance and to what remains; when the price is paid the kind completes (a zone unlocks, an
// upgrade is made). A player who cannot pay anything gets one offer per visit to finish with an ad reward.
// Its visuals being shown is the point's on/off state.
#include "Camera/IFocusTarget.h"
#include "Currency/CostType.h"
#include "SaveUtility/PaymentHandlerData.h"
#include "SaveUtility/SaveableComponent.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine

namespace Ostrel::Ads::AdRewards {
class AdReward;
}

namespace Ostrel {

class PaymentHandlerBase : public SaveUtility::SaveableComponent<PaymentHandlerData>, public IFocusTarget {
public:
    // Share of the whole price charged per second of standing.
    static constexpr float PaymentSpeedMultiplier = 0.6f;
    // The offer's hard-currency price is clamped to this range.
    static constexpr int kMinHardCurrencyPrice = 1;
    static constexpr int kMaxHardCurrencyPrice = 20;
    // A point that sinks moves this far down before it is destroyed.
    static constexpr float kSinkDistance = 10;

    // Editor-set.
    CurrencySystem::CostType costType = CurrencySystem::CostType::SoftCurrency;
    Engine::Ref<Engine::GameObject> visualsParent;
    Engine::Ref<Engine::TextLabel> requiredMoneyText;
    Engine::Ref<Engine::Image> filledImage;
    Engine::Ref<Engine::Image> bouncingImage; // animated by scene wiring, if at all

    bool IsInitialized = false;
    bool isPaymentHandlerLoaded = false;
    int requiredCost = 0;
    int paidCost = 0;
    Engine::Ref<Ads::AdRewards::AdReward> adRewardOffer;
    bool isAdRewardOffered = false;
    float moneyEffectSpawnCooldown = 0;

    bool IsEnabled() const;
    // The camera may visit a shown point.
    bool IsFocusable() const override { return IsEnabled(); }
    Engine::Transform* FocusTransform() const override { return transform(); }

    int GetRemainingPrice() const { return requiredCost - paidCost; }
    bool CanAffordCost(int amount) const;
    // The balance of the point's currency (0 for any other cost type or without currencies).
    int Balance() const;
    // Lowered to the balance and to the remainder; completes the point when the price is reached.
    void Pay(int amount);
    // The amount one physics step of `stepSeconds` takes before the balance limit.
    int PaymentStepAmount(float stepSeconds) const;
    void OfferAdReward();
    // ceil(remaining / the soft-to-hard rate), clamped to 1..20.
    int AdRewardHardCurrencyPrice() const;
    void DestroyAdRewardOffer();
    void UpdateVisuals();
    // Shows or hides the point; a point that cannot be shown now stays hidden (and so takes no money).
    void TogglePaymentHandler(bool state);
    // Whether the point may show now (a zone point only while its zone is visible but locked).
    virtual bool CanBeShown() const { return true; }
    // Moves the point 10 units down at once and destroys it `time` seconds later.
    void DestroyPaymentHandler(float time);
    void LoadPaymentHandler(int required, int paid);

    virtual void Initialize() { IsInitialized = true; }
    // Base form: saves everything the completion changed together (SaveManager::SaveTogether).
    virtual void HandlePaymentCompletedFirstTime();
    virtual void HandleAdRewardGranted();

    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void HandleCreated() override;
    void HandleDestroyed() override;
    PaymentHandlerData CreateDefaultData() override { return PaymentHandlerData{}; }
    void OnDataLoaded() override {}
    void OnDataLoadFailed() override {}
    void DeserializeData() override;
    void SerializeData() override;

    // The player's collider, standing still.
    static bool IsStandingPlayer(Engine::Collider& other);
    static bool IsPlayer(Engine::Collider& other);
    bool IsVisualsShown() const { return IsEnabled(); }
    // Shows or hides the visuals without the toggle's side effects.
    void SetVisualsShown(bool shown);

private:
    Engine::Task<void> CreatePaymentHandler();
    void SpawnEffectBill(float stepSeconds);

    bool visualsShown_ = false; // the state when there is no visuals object
};

} // namespace Ostrel
