/*
 * Counts game time up to the interval, enables the button, and on a click takes a reward from the
 * pool with one callback for each outcome. A filled rewardChoice marks an attempt under way:
 * updates and further clicks then repeat Init on that reward and do not spawn a second one.
 * Success pays and restarts the count, and both outcomes release the reward before raising
 * OnInteractionCompleted.
 */
#include "Ads/WatchToEarnHardCurrencyUI.h"

#include "Ads/AdsInitializer.h"
#include "Currency/CurrencyManager.h"
#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/PoolingManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace Ostrel::Ads::AdRewards {
namespace {

Pooling::AdRewardPool* Pool() {
    Pooling::PoolingManager* pooling = Pooling::PoolingManager::Instance();
    return pooling ? pooling->GetPool<Pooling::AdRewardPool>() : nullptr;
}

} // namespace

void WatchToEarnHardCurrencyUI::Awake() {
    button = Engine::Ref<Engine::Button>(GetComponent<Engine::Button>());
}

void WatchToEarnHardCurrencyUI::Start() {
    // Looked up once, so an initializer that appears later does not bring the button back.
    gameObject()->SetActive(AdsInitializer::Instance() != nullptr);
    if (Engine::Button* b = button.Get()) b->onClick.Subscribe(this, [this] { HandleOnClickListener(); });
}

void WatchToEarnHardCurrencyUI::Update() {
    // Time is added only while the button is not claimable. With an interval of 120 the count
    // stops at the first value of 120 or more and stays there until a success sets it to 0, so the
    // first claim also waits the full interval.
    canClaim = elapsedTime >= activationIntervalSeconds;
    if (Engine::Button* b = button.Get()) b->interactable = canClaim;
    if (canClaim) {
        // Repeated each frame so that a reward which found no video ready asks again;
        // WatchToEarnReward ignores the repeats once it has asked.
        if (IAdReward* reward = rewardChoice.Get()) reward->Init();
    } else {
        elapsedTime += Engine::Time::DeltaTime();
    }
}

void WatchToEarnHardCurrencyUI::HandleOnClickListener() {
    if (IAdReward* reward = rewardChoice.Get()) {
        reward->Init();
        return;
    }
    SpawnRewardChoice();
}

void WatchToEarnHardCurrencyUI::SpawnRewardChoice() {
    Pooling::AdRewardPool* pool = Pool();
    if (!pool) return;
    // The outcome may come after this component is gone; the Ref then turns the callback into a
    // no-op.
    Engine::Ref<WatchToEarnHardCurrencyUI> self(this);
    IAdReward* reward = pool->GetAdReward(
        IsFree ? AdRewardType::WatchToEarnHCFreePopUp : AdRewardType::WatchToEarnHCWatchPopUp,
        [self] {
            if (self) self->HandleRewardedAdSuccessful();
        },
        [self] {
            if (self) self->HandleRewardedAdFailed();
        },
        transform()->position(), transform()->rotation(), transform());
    rewardChoice = Engine::Ref<IAdReward>(reward);
}

void WatchToEarnHardCurrencyUI::HandleRewardedAdSuccessful() {
    if (CurrencySystem::CurrencyManager* currency = CurrencySystem::CurrencyManager::Instance())
        currency->AddHardCurrency(hardCurrencyAmount);
    // Only success restarts the count.
    elapsedTime = 0;
    HandleRewardedAdCompleted();
    OnInteractionCompleted.Raise();
}

void WatchToEarnHardCurrencyUI::HandleRewardedAdFailed() {
    HandleRewardedAdCompleted();
    OnInteractionCompleted.Raise();
}

void WatchToEarnHardCurrencyUI::HandleRewardedAdCompleted() {
    IAdReward* reward = rewardChoice.Get();
    // Emptied before the reward is released, so a nested call during the release finds nothing and
    // returns at the test below.
    rewardChoice.Reset();
    if (!reward) return;
    // The pool hands out components; a reward it handed out goes back to it, which also de-initialises it
    // and drops its listeners.
    auto* pooled = dynamic_cast<AdReward*>(reward);
    if (Pooling::AdRewardPool* pool = Pool(); pool && pooled && pool->IsHandedOut(pooled)) {
        pool->ReturnAdReward(pooled);
    } else {
        // A reward the pool does not list as handed out is reset by hand here, listeners included,
        // so it cannot call back later.
        reward->DeInit();
        reward->OnRewardGranted().Clear();
        reward->OnRewardFailed().Clear();
    }
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<WatchToEarnHardCurrencyUI>("WatchToEarnHardCurrencyUI")
        .Field("hardCurrencyAmount", &WatchToEarnHardCurrencyUI::hardCurrencyAmount)
        .Field("activationIntervalSeconds", &WatchToEarnHardCurrencyUI::activationIntervalSeconds);
}

} // namespace Ostrel::Ads::AdRewards
