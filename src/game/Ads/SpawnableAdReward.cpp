/*
 * Carries one placed offer from spawn to pool. Init wires the popup's three callbacks to this
 * object, the trigger callbacks open and close the popup, and a grant or the end of the lifetime
 * leads to ReturnToPool. Two flags share the state: isInteractable limits a visit to one popup,
 * and isPopupActive marks a popup still waiting for an answer, so leaving the volume after an
 * answer raises no second failure.
 */
#include "Ads/SpawnableAdReward.h"

#include "Ads/AdRewardManager.h"
#include "Ads/HardCurrencyPrice.h"
#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/PoolingManager.h"
#include "Player/Player.h"
#include "SaveUtility/SimpleSave.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace Ostrel::Ads::AdRewards {

void SpawnableAdReward::OnEnable() {
    spawnedTime = Engine::Time::GameTime();
}

void SpawnableAdReward::Update() {
    // The test is strict: spawned at 10 with a lifetime of 60, the reward is still there at 70 and
    // goes on the first update after it.
    if (Engine::Time::GameTime() - spawnedTime > lifetime) ReturnToPool();
}

void SpawnableAdReward::OnTriggerStay(Engine::Collider& other) {
    if (!isInteractable) return;
    Player* player = other.GetComponent<Player>();
    // A walking player is ignored but not used up: the stay callback comes again, so the offer
    // opens once the speed is exactly 0.
    if (!player || player->GetMoveSpeed() != 0.0f) return;
    ActivatePopup();
    // Without this the next stay callback would reopen a popup that was just declined;
    // OnTriggerExit arms it again.
    isInteractable = false;
}

void SpawnableAdReward::OnTriggerExit(Engine::Collider& other) {
    if (!other.GetComponent<Player>()) return;
    DeActivatePopup();
    isInteractable = true;
}

void SpawnableAdReward::Init() {
    isPopupActive = false;
    isInteractable = true;
    RewardPopupUI* popup = rewardPopupUI.Get();
    if (!popup) return;
    popup->Init([this] { OnGetWithVideoButtonClick(); }, [this] { OnGetWithHCButtonClick(); },
                [this] { OnDeclineButtonClick(); });
    popup->SetHardCurrencyPrice(hardCurrencyPrice);
}

void SpawnableAdReward::ActivatePopup() {
    RewardPopupUI* popup = rewardPopupUI.Get();
    if (!popup) return;
    popup->SetHardCurrencyPrice(hardCurrencyPrice);
    popup->ShowPopup();
    // The cast is null for the other popup kinds, which have no amount to show.
    if (auto* money = dynamic_cast<MoneyRewardPopupUI*>(popup)) money->SetRewardText(reward);
    isPopupActive = true;
}

void SpawnableAdReward::DeActivatePopup() {
    if (!isPopupActive) return;
    isPopupActive = false;
    if (RewardPopupUI* popup = rewardPopupUI.Get()) {
        // The completion can outlive this call, so it holds a Ref and does nothing if the reward
        // is gone by then.
        Engine::Ref<SpawnableAdReward> self(this);
        popup->HidePopup([self] {
            if (self) self->OnRewardFailed().Raise();
        });
    }
}

void SpawnableAdReward::OnGetWithVideoButtonClick() {
    // Cleared before the video is asked for, so walking out while it plays does not count as a
    // failed offer.
    isPopupActive = false;
    if (RewardPopupUI* popup = rewardPopupUI.Get()) popup->HidePopup();
    AdReward::OnGetWithVideoButtonClick();
}

void SpawnableAdReward::OnGetWithHCButtonClick() {
    isPopupActive = false;
    if (RewardPopupUI* popup = rewardPopupUI.Get()) popup->HidePopup();
    // When payment returns false no event is raised and the reward stays. The grant call is
    // virtual, so a kind's own effect runs too.
    if (PayHardCurrencyOrOpenShop(hardCurrencyPrice)) HandleRewardedAdSuccessful();
}

void SpawnableAdReward::OnDeclineButtonClick() {
    isPopupActive = false;
    OnRewardFailed().Raise();
    if (RewardPopupUI* popup = rewardPopupUI.Get()) popup->HidePopup();
}

void SpawnableAdReward::HandleRewardedAdSuccessful() {
    // Listeners hear of the grant while the reward is still handed out, before the pool takes it
    // back.
    OnRewardGranted().Raise();
    ReturnToPool();
}

void SpawnableAdReward::ReturnToPool() {
    // The manager takes the return when there is one; the pool is used directly only without it.
    if (AdRewardManager* manager = AdRewardManager::Instance()) {
        manager->ReturnAdRewardToPool(this);
        return;
    }
    Pooling::PoolingManager* pooling = Pooling::PoolingManager::Instance();
    if (Pooling::AdRewardPool* pool = pooling ? pooling->GetPool<Pooling::AdRewardPool>() : nullptr)
        pool->ReturnAdReward(this);
}

bool SpawnableAdReward::FlagSet(const char* key) {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    // Only a stored 1 counts as set; a missing store or key reads as not set.
    return store && store->GetData<int>(key, 0) == 1;
}

void SpawnableAdReward::SetFlag(const char* key) {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    if (store && store->GetData<int>(key, 0) != 1) store->SetData<int>(key, 1);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Abstract<SpawnableAdReward>("SpawnableAdReward")
                                .Inherits<AdReward>()
                                .Field("lifetime", &SpawnableAdReward::lifetime)
                                .Field("rewardPopupUI", &SpawnableAdReward::rewardPopupUI);
}

} // namespace Ostrel::Ads::AdRewards
