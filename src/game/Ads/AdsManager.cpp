/*
 * Decides when ads run and settles their outcome. Update compares the game clock with the last
 * interstitial and starts the warning, which leads to the ad; the SDK's closed or failed callback
 * then resumes the game, restarts the interval and pays the player. A rewarded video moves its
 * AdReward from ActiveRewardedAd to closedRewardedAd if it closes unearned, and whichever callback
 * settles it clears the reference first. AdsInitializer must have claimed its instance before
 * Start runs here, and the activation flag and counters live in SimpleSave.
 */
#include "Ads/AdsManager.h"

#include "Ads/AdsInitializer.h"
#include "Analytics/GameAnalytics.h"
#include "Currency/CurrencyManager.h"
#include "GameShell/GameManager.h"
#include "Level/LevelManager.h"
#include "SaveUtility/SimpleSave.h"
#include "UI/PanelPause.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

#include <cctype>
#include <charconv>

namespace Ostrel::Ads {
namespace {

using Analytics::GameAnalytics;
using SaveUtility::SimpleSave;

int ReadInt(const char* key) {
    SimpleSave* store = SimpleSave::Instance();
    return store ? store->GetData<int>(key, 0) : 0;
}

void WriteInt(const char* key, int value) {
    if (SimpleSave* store = SimpleSave::Instance()) store->SetData<int>(key, value);
}

bool GameStarted() {
    GameManager* game = GameManager::Instance();
    return game && game->GameState() == GameManager::GameStates::Started;
}

} // namespace

AdsManager::AdsManager() {
    // The string must match the one given to InvokeRepeating in Initialize, which finds the method
    // by this name.
    RegisterInvokable("CheckInterstitialAdsInterval", [this] { CheckInterstitialAdsInterval(); });
}

void AdsManager::Awake() {
    if (!instance.Claim(this)) {
        // Start still checks this flag, so a component that lost the claim does not subscribe to
        // the SDK callbacks and pay every reward twice.
        isDuplicate = true;
        return;
    }
    adsActivated = ReadInt(kAdsActivatedKey) == 1;
}

void AdsManager::Start() {
    if (!isDuplicate) Initialize();
}

void AdsManager::OnDestroy() {
    instance.Release(this);
}

void AdsManager::SetAdsActivated() {
    // The stored value serves the next launch, read back in Awake; the member takes effect at
    // once, because Update looks only at that.
    WriteInt(kAdsActivatedKey, 1);
    adsActivated = true;
}

bool AdsManager::IsRewardedVideoReady() const {
    return Engine::Ads::Rewarded().IsLoaded();
}

void AdsManager::Initialize() {
    if (!AdsInitializer::Instance()) {
        Logging::Logger::Log("AdsInitializer can not be found on the scene. Destroying AdsManager!",
                             Logging::LogLevel::Error);
        Destroy(this);
        return;
    }
    // Kept apart as the base that the level check adds to, since that check overwrites
    // interstitialAdInterval.
    defaultInterstitialAdInterval = interstitialAdInterval;
    SetupCallbacks();
    ReadRemoteIntervalAfterDelay().Forget();
    InvokeRepeating("CheckInterstitialAdsInterval", kIntervalCheckSeconds, kIntervalCheckSeconds);
}

void AdsManager::SetupCallbacks() {
    Engine::InterstitialAd& interstitial = Engine::Ads::Interstitial();
    interstitial.OnAdClosed.Subscribe(this, [this](const Engine::AdInfo& ad) { InterstitialAdCallback(ad); });
    interstitial.OnAdOpenFailed.Subscribe(this,
                                          [this](const Engine::AdInfo& ad, const Engine::AdError& error) {
                                              InterstitialAdOpenFailedCallback(ad, error);
                                          });
    Engine::RewardedAd& rewarded = Engine::Ads::Rewarded();
    rewarded.OnAdEarned.Subscribe(this, [this](const Engine::AdInfo& ad) { RewardedVideoAdCallback(ad); });
    rewarded.OnAdOpenFailed.Subscribe(this, [this](const Engine::AdInfo& ad, const Engine::AdError& error) {
        RewardedVideoAdFailedCallBack(ad, error);
    });
    rewarded.OnAdClosed.Subscribe(this, [this](const Engine::AdInfo& ad) { RewardedVideoAdHidden(ad); });
}

// Returns 0 for anything unusable. " +45 " is trimmed, loses its plus sign and gives 45, while
// "45s" fails because parsing stops before the end. "0", "-5", an empty text and a number too
// large for int give 0 as well.
int AdsManager::ParseInterval(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // std::from_chars accepts a minus sign but neither a leading plus nor white space, so both are
    // removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return 0;
    return value;
}

Engine::Task<void> AdsManager::ReadRemoteIntervalAfterDelay() {
    co_await Engine::Async::Delay(kRemoteReadDelaySeconds);
    const std::string text = Engine::Analytics::GetRemoteConfigsValueAsString(kRemoteIntervalKey);
    if (text.empty()) co_return;
    // Zero or a negative number would show an interstitial every frame: such a value keeps the default.
    if (int seconds = ParseInterval(text); seconds > 0) {
        // The new interval applies at once, and the base is changed with it; otherwise the next
        // level check would compute from the old base and undo the remote value.
        interstitialAdInterval = seconds;
        defaultInterstitialAdInterval = seconds;
    } else {
        Logging::Logger::Log("The remote interstitial interval \"" + text +
                                 "\" is not a positive whole number of seconds; the interval stays " +
                                 std::to_string(interstitialAdInterval) + " s.",
                             Logging::LogLevel::Warning);
    }
}

// Lengthens the wait on the first levels. With a base of 60, level 1 gives 120 seconds, level 2
// gives 90 and level 3 gives 75. Each sum starts from the base, not from the current interval, so
// running every ten seconds does not pile the extra time up.
void AdsManager::CheckInterstitialAdsInterval() {
    LevelSystem::LevelManager* levels = LevelSystem::LevelManager::Instance();
    if (!levels) return;
    switch (levels->GetCurrentLevel() - 1) {
    case 0:
        interstitialAdInterval = defaultInterstitialAdInterval + 60;
        break;
    case 1:
        interstitialAdInterval = defaultInterstitialAdInterval + 30;
        break;
    case 2:
        interstitialAdInterval = defaultInterstitialAdInterval + 15;
        break;
    default:
        break;
    }
}

void AdsManager::Update() {
    AdsInitializer* initializer = AdsInitializer::Instance();
    if (!initializer || !GameStarted()) return;
    if (!adsActivated) {
        // The shown flag limits this to one call; without it the banner would be told to hide on
        // every frame.
        if (initializer->IsBannerShown) initializer->HideBannerAds();
        return;
    }
    if (initializer->InitializedBanners && !initializer->IsBannerShown) initializer->ShowBannerAds();
    if (initializer->InitializedInterstitials &&
        Engine::Time::GameTime() - lastInterstitialTime > static_cast<float>(interstitialAdInterval))
        ShowInterstitialAd();
}

void AdsManager::ShowInterstitialAd() {
    if (!adsActivated) return;
    // The analytics event is sent the first time only; the stored 1 stops it from being sent again
    // in later sessions.
    if (ReadInt(kFirstInterstitialKey) == 0) {
        GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, "ad_interaction",
                                           "first_interstitial_ad");
        WriteInt(kFirstInterstitialKey, 1);
    }
    StartInterstitialAd().Forget();
}

Engine::Task<void> AdsManager::StartInterstitialAd() {
    // Stamped before the warning starts, because Update keeps running during it and would
    // otherwise start another warning on each frame until the ad appears.
    lastInterstitialTime = Engine::Time::GameTime();
    if (Engine::CanvasGroup* group = adWarningParent.Get()) {
        group->gameObject()->SetActive(true);
        // The authored alpha is read before it is zeroed, so the fade ends at the value set in the
        // editor and not at a fixed 1.
        const float alpha = group->alpha;
        group->alpha = 0;
        Engine::Tweens::Fade(group, alpha, 0.1f);
    }
    if (Engine::Image* bar = adWarningProgressImage.Get()) {
        bar->SetFillAmount(0);
        // The filling bar doubles as the timer: the ad waits for the tween to complete. Without a
        // bar, the branch below waits the same adWarningLifetime, so the timing does not depend on
        // the artwork.
        co_await Engine::Tweens::FillAmount(bar, 1, adWarningLifetime)
            .SetEase(Engine::Ease::Linear)
            .AwaitCompletion();
    } else {
        co_await Engine::Async::Delay(adWarningLifetime);
    }
    // Asked only after the warning. If no ad is loaded, nothing is shown or paid here, and the
    // stamp taken at the start makes the next attempt wait a full interval.
    if (Engine::Ads::Interstitial().IsLoaded()) {
        Engine::Log::Info("Running an interstitial.");
        Engine::Ads::Interstitial().Show("");
    } else {
        Engine::Log::Info("There's a problem with Interstitials.");
    }
    if (Engine::CanvasGroup* group = adWarningParent.Get()) group->gameObject()->SetActive(false);
}

// Reached from both the closed and the open-failed callback, so a failed opening also resumes the
// game, restarts the interval and pays the soft currency.
void AdsManager::CompleteInterstitial() {
    // A panel shown meanwhile keeps its pause.
    if (GameManager* game = GameManager::Instance(); game && PanelPause::HoldCount() == 0)
        game->SetGameState(GameManager::GameStates::Started);
    // Replaces the stamp from the start of the warning, so the interval counts from the end of the
    // ad and its running time does not shorten the next wait.
    lastInterstitialTime = Engine::Time::GameTime();
    if (CurrencySystem::CurrencyManager* currency = CurrencySystem::CurrencyManager::Instance())
        currency->AddSoftCurrency(interstitialAdReward);
}

void AdsManager::InterstitialAdCallback(const Engine::AdInfo&) {
    CompleteInterstitial();
}

void AdsManager::InterstitialAdOpenFailedCallback(const Engine::AdInfo&, const Engine::AdError&) {
    CompleteInterstitial();
}

void AdsManager::AcceptRewardedVideoAd(AdReward* reward) {
    // Returns without telling the reward anything, so a caller that needs to react must ask
    // IsRewardedVideoReady itself.
    if (!IsRewardedVideoReady()) return;
    if (ReadInt(kFirstRewardedKey) == 0) {
        GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, "ad_interaction",
                                           "first_rewarded_ad");
        WriteInt(kFirstRewardedKey, 1);
    }
    // A closed video still waiting for a late earned callback is settled now, as failed.
    if (AdReward* closed = closedRewardedAd.Get()) {
        // Cleared before the handlers run, so the grace task still waiting for this video finds
        // nothing and cannot fail it a second time.
        closedRewardedAd.Reset();
        FailReward(closed, OnRewardedAdHidden);
    }
    // Set before Show, because the SDK callbacks carry no AdReward and find it only through this
    // reference.
    ActiveRewardedAd = Engine::Ref<AdReward>(reward);
    Engine::Ads::Rewarded().Show();
}

void AdsManager::RewardedVideoAdCallback(const Engine::AdInfo&) {
    // Earned normally comes before closed; a video that closed first is still waiting in closedRewardedAd.
    AdReward* reward = ActiveRewardedAd ? ActiveRewardedAd.Get() : closedRewardedAd.Get();
    // Both references are emptied before the reward is told. A closed callback that follows then
    // finds nothing to fail, and a handler that starts another video does not have its new
    // reference wiped.
    ActiveRewardedAd.Reset();
    closedRewardedAd.Reset();
    if (!reward) {
        Engine::Log::Error(" is null");
        return;
    }
    reward->HandleRewardedAdSuccessful();
    OnRewardedAdSuccess.Raise(reward);
    WriteInt(kTotalRewardedCountKey, ReadInt(kTotalRewardedCountKey) + 1);
    // A watched rewarded video also restarts the interstitial interval, so the two do not come
    // back to back.
    lastInterstitialTime = Engine::Time::GameTime();
}

void AdsManager::FailReward(AdReward* reward, Engine::Event<AdReward*>& event) {
    // The reward handles its own failure first; listeners of the event see it afterwards.
    reward->HandleRewardedAdFailed();
    event.Raise(reward);
}

void AdsManager::RewardedVideoAdFailedCallBack(const Engine::AdInfo&, const Engine::AdError&) {
    AdReward* reward = ActiveRewardedAd.Get();
    ActiveRewardedAd.Reset();
    if (reward) FailReward(reward, OnRewardedAdFail);
}

void AdsManager::RewardedVideoAdHidden(const Engine::AdInfo&) {
    AdReward* reward = ActiveRewardedAd.Get();
    ActiveRewardedAd.Reset();
    if (!reward) return; // earned came first and settled it
    // Closed before earned: some networks report the reward just after the close, so the failure waits.
    closedRewardedAd = Engine::Ref<AdReward>(reward);
    // Each unearned close takes a new serial, which the waiting task compares with the latest one
    // to learn whether it is still the current wait.
    FailClosedRewardAfterGrace(++closeSerial).Forget();
}

Engine::Task<void> AdsManager::FailClosedRewardAfterGrace(unsigned serial) {
    co_await Engine::Async::Delay(kEarnedGraceSeconds, Engine::DelayType::RealTime);
    // Suppose video A closes with serial 1, and B is started and closes half a second later with
    // serial 2. A's wait ends first, sees 1 against 2 and leaves, so B keeps its full second of
    // grace.
    if (serial != closeSerial) co_return;
    // Null when the earned callback came during the wait and already granted the reward.
    AdReward* reward = closedRewardedAd.Get();
    closedRewardedAd.Reset();
    if (reward) FailReward(reward, OnRewardedAdHidden);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AdsManager>("AdsManager")
                                .Field("adWarningParent", &AdsManager::adWarningParent)
                                .Field("adWarningProgressImage", &AdsManager::adWarningProgressImage);
}

} // namespace Ostrel::Ads
