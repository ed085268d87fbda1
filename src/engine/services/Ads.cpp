/*
 * Simulates an ads SDK inside the engine: one AdsSdk object holds the start-up state, the ad
 * units, the ad on screen and a queue of timed callbacks, and the public classes forward to it.
 * Start-up, loads and openings take their outcome from AdsScript, and refused requests are logged
 * with a reason. Handlers are not raised inside the request itself: Schedule queues them and Tick
 * delivers them from the frame loop. The usual order is ApplyConfiguration, Initialize, Load,
 * Show, Close; Load and the fullscreen Show are refused until start-up has succeeded.
 */
#include "engine/services/Ads.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/AdsScript.h"
#include "engine/services/JsonLine.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace Engine {

// The stand-in's state and its frame step. Main thread only.
struct AdsSdk {
    // Initialize is refused in Starting and Started only, so a failed start-up can be tried again.
    enum class SdkState { NotStarted, Starting, Started, Failed };

    // A queued callback; `due` is a moment on `clock`, not a delay.
    struct Pending {
        double due = 0;
        std::function<void()> deliver;
    };

    // The ad covering the screen.
    struct Showing {
        bool active = false;
        bool opened = false; // OnAdOpened was delivered: the countdown runs
        // Tells one showing from the next, so a queued opening cannot start the countdown of a
        // later ad.
        unsigned serial = 0;
        std::shared_ptr<AdUnit> unit;
        AdInfo ad;
        double seconds = 0, watched = 0;
        AdsScript::Show script;
        double SecondsLeft() const { return std::max(0.0, seconds - watched); }
        // The tolerance absorbs rounding from adding up frame times: ten steps of 0.1 sum to
        // slightly less than 1.
        bool PlayedToEnd() const { return opened && watched >= seconds - 1e-6; }
    };

    // What is kept of an accepted configuration; the consent flags are only logged.
    struct AppliedConfiguration {
        bool userPrivacyDialog = false;
        std::string privacyPolicyUrl;
    };

    SdkState state = SdkState::NotStarted;
    AppliedConfiguration configuration;
    double clock = 0; // real seconds counted by the frame loop
    // `due` is Tick's working list, a member so that its storage is reused from frame to frame.
    std::vector<Pending> pending, due;
    Showing showing;
    unsigned showSerial = 0;
    // When true, an ad that has played out stays up until Close is called; a scripted early close
    // still happens by itself.
    bool viewerCloses = false;
    // Indexed by the AdFormat value; counts the filled loads to number the creative ids.
    int loadedAds[3] = {};
    // Owned by shared_ptr because Load and Show call shared_from_this on the unit.
    std::shared_ptr<InterstitialAd> interstitial{new InterstitialAd()};
    std::shared_ptr<RewardedAd> rewarded{new RewardedAd()};
    // Holds every created banner until Reset, even when the caller lets go of its pointer.
    std::vector<std::shared_ptr<BannerView>> banners;
    ServiceLog<ServiceCall> log{std::string(Ads::kFileName)};

    static AdsSdk& Get() {
        static AdsSdk sdk;
        return sdk;
    }

    // Recording.

    void Record(ServiceCall call) {
        call.time = Time::Now();
        if (!call.Accepted()) Log::Warning("Ads dropped a " + call.call + " call: " + call.rejected);
        log.Add(std::move(call));
    }
    static std::pair<std::string, std::string> FormatArg(AdFormat format) {
        return {"format", std::string(AdFormatName(format))};
    }
    static std::string Decimal(double value) {
        char text[400]; // the shortest fixed notation that reads back as the same double
        // Fixed notation writes out all the zeros, so 1e300 takes 301 characters. No double needs
        // 400, which is why the error code is not looked at.
        auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
        return std::string(text, end);
    }
    void RecordCallback(const char* name, const AdInfo& ad) {
        Record({name, {FormatArg(ad.format), {"creativeId", ad.creativeId}}});
    }
    void RecordCallback(const char* name, const AdInfo& ad, const AdError& error) {
        Record({name, {FormatArg(ad.format), {"error", error.message}}});
    }

    // Delivery on the frame loop.

    void Schedule(double delay, std::function<void()> deliver) {
        // A delay of 0 means the next delivery pass, never within this call, so the requester
        // finishes its own work before any handler runs.
        pending.push_back({clock + delay, std::move(deliver)});
    }

    void Tick() {
        clock += Time::UnscaledDeltaTime();
        // Goes before the queue is read, so an ad that ends this frame has its closing callbacks
        // delivered in this same pass.
        AdvanceShowing();
        if (pending.empty()) return;
        // Take what is due, in the order it was scheduled, then hand it out earliest first. Deliveries
        // scheduled by a callback wait for the next frame.
        due.clear();
        // Compacts the queue in place, keeping its order. With entries 0 and 2 due out of four,
        // entry 1 moves to slot 0 and entry 3 to slot 1, and the resize drops the rest.
        size_t kept = 0;
        for (size_t i = 0; i < pending.size(); ++i) {
            if (pending[i].due <= clock + 1e-9)
                due.push_back(std::move(pending[i]));
            else if (kept++ != i)
                pending[kept - 1] = std::move(pending[i]);
        }
        pending.resize(kept);
        for (size_t i = 1; i < due.size(); ++i) // insertion sort: stable and allocation-free
            for (size_t j = i; j > 0 && due[j].due < due[j - 1].due; --j)
                std::swap(due[j], due[j - 1]);
        // Schedule appends to `pending`, not to `due`, so callbacks can schedule freely while this
        // loop runs.
        for (size_t i = 0; i < due.size(); ++i) {
            auto deliver = std::move(due[i].deliver);
            deliver();
        }
        due.clear();
    }

    void AdvanceShowing() {
        // Time that passes before OnAdOpened is delivered does not count as watched.
        if (!showing.active || !showing.opened) return;
        showing.watched += Time::UnscaledDeltaTime();
        const auto& script = showing.script;
        // Tested before the normal ending, so a scripted early close never earns a reward. If its
        // time lies past the end, say 40 in a 30-second ad, the ad closes at 30 and still counts
        // as unfinished.
        if (script.outcome == AdShowOutcome::ClosedEarly &&
            (showing.watched >= script.closeAfterSeconds - 1e-6 || showing.PlayedToEnd()))
            Finish(false);
        else if (showing.PlayedToEnd() && !viewerCloses)
            Finish(true);
    }

    // Start-up.

    void ApplyConfiguration(const AdsConfiguration& c) {
        auto flag = [](AdsPrivacyFlag f) {
            return std::string(f == AdsPrivacyFlag::Yes ? "Yes" : f == AdsPrivacyFlag::No ? "No" : "NotSet");
        };
        // Filled in before the checks, so a refused call is logged with the values it was given.
        ServiceCall call{"ApplyConfiguration",
                         {{"userPrivacyDialog", c.userPrivacyDialog ? "true" : "false"},
                          {"privacyPolicyUrl", c.privacyPolicyUrl},
                          {"hasUserConsent", flag(c.hasUserConsent)},
                          {"doNotSell", flag(c.doNotSell)},
                          {"limitAdTracking", flag(c.limitAdTracking)}}};
        const auto& url = c.privacyPolicyUrl;
        const bool webLink = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
        // The first reason that applies is the one logged, and a refusal leaves the earlier
        // configuration in force. The link matters only when the dialog is switched on.
        if (state != SdkState::NotStarted)
            call.rejected = "the configuration must be applied before Initialize";
        else if (c.userPrivacyDialog && !webLink)
            call.rejected = "the privacy dialog needs an http or https privacy-policy link";
        else
            configuration = {c.userPrivacyDialog, url};
        Record(std::move(call));
    }

    void Initialize() {
        ServiceCall call{"Initialize", {{"privacyDialog", configuration.userPrivacyDialog ? "on" : "off"}}};
        if (state == SdkState::Starting) call.rejected = "already starting";
        if (state == SdkState::Started) call.rejected = "already initialized";
        // Read before the call is moved into the log, after which its contents cannot be relied
        // on.
        const bool accepted = call.Accepted();
        Record(std::move(call));
        if (!accepted) return;
        state = SdkState::Starting;
        // The script entry is taken when the request is made, not when it is delivered, so
        // outcomes are matched to requests in the order of the calls.
        Schedule(AdsScript::InitializeSeconds(), [this, script = AdsScript::TakeInitialization()] {
            // Reset empties `pending` but not the list being delivered. If an earlier callback of
            // the same pass resets the SDK, this test keeps the abandoned start-up from being
            // reported.
            if (state != SdkState::Starting) return;
            state = script.succeeds ? SdkState::Started : SdkState::Failed;
            AdError error;
            if (!script.succeeds) error = {AdErrorCode::InitializationFailed, script.message};
            // Recorded before the handlers run, so the log shows the callback ahead of any calls
            // they make.
            Record({"OnSdkInitialized",
                    {{"success", script.succeeds ? "true" : "false"}, {"error", error.message}}});
            Ads::OnSdkInitialized.Raise(script.succeeds, error);
        });
    }

    static AdError NotStartedError() {
        return {AdErrorCode::NotInitialized, "The ads SDK is not initialized"};
    }

    // Loading.

    void Load(AdUnit& unit) {
        ServiceCall call{"Load", {FormatArg(unit.format_)}};
        const bool notStarted = state != SdkState::Started;
        if (unit.IsLoading())
            call.rejected = "a load is already running";
        else if (unit.IsLoaded())
            call.rejected = "an ad is already loaded";
        else if (notStarted)
            call.rejected = "not initialized";
        const bool accepted = call.Accepted();
        // Only this refusal is answered with OnAdLoadFailed. A unit that is already loading or
        // loaded just gets the log entry, and its state stays as it is.
        const bool answerFailure = !accepted && call.rejected == "not initialized";
        Record(std::move(call));
        // The queued callbacks hold this pointer, which keeps the unit alive until they have run.
        auto self = unit.shared_from_this();
        if (answerFailure) Schedule(0, [this, self] { LoadFailed(*self, NotStartedError()); });
        if (!accepted) return;
        unit.state_ = AdUnit::LoadState::Loading;
        // Numbers the request, so that its delivery can tell whether it is still the current one.
        const unsigned serial = ++unit.loadSerial_;
        Schedule(AdsScript::LoadSeconds(), [this, self, serial, script = AdsScript::TakeLoad(unit.format_)] {
            if (!self->IsLoading() || self->loadSerial_ != serial) return;
            if (script.outcome == AdLoadOutcome::Fill)
                Loaded(*self);
            else
                LoadFailed(*self, {script.outcome == AdLoadOutcome::NoFill ? AdErrorCode::NoFill
                                                                           : AdErrorCode::LoadFailed,
                                   script.message});
        });
    }

    void Loaded(AdUnit& unit) {
        const int index = static_cast<int>(unit.format_);
        unit.state_ = AdUnit::LoadState::Loaded;
        unit.ad_ = AdInfo{unit.format_};
        // Numbers run separately per format and start at 1: the third filled interstitial load is
        // "interstitial-3".
        unit.ad_.creativeId =
            std::string(AdFormatName(unit.format_)) + "-" + std::to_string(++loadedAds[index]);
        // A new ad brings a new impression, which has not been paid yet.
        unit.impressionPaid_ = false;
        const AdInfo ad = unit.ad_; // a handler may show (and so use up) the ad
        RecordCallback("OnAdLoaded", ad);
        unit.OnAdLoaded.Raise(ad);
        // A banner that is already visible pays as soon as its ad arrives; otherwise
        // SetBannerShown does it later.
        if (unit.format_ == AdFormat::Banner) PayBannerImpression(static_cast<BannerView&>(unit));
    }

    void LoadFailed(AdUnit& unit, const AdError& error) {
        unit.state_ = AdUnit::LoadState::Empty;
        unit.ad_ = AdInfo{unit.format_};
        const AdInfo ad = unit.ad_;
        RecordCallback("OnAdLoadFailed", ad, error);
        unit.OnAdLoadFailed.Raise(ad, error);
    }

    // Showing.

    void Show(AdUnit& unit, std::string_view placement) {
        ServiceCall call{"Show", {FormatArg(unit.format_), {"placement", std::string(placement)}}};
        // Copied before the unit is emptied, so the callbacks still describe the ad that was
        // shown, with its placement.
        AdInfo ad = unit.ad_;
        ad.placement = placement;
        AdError error;
        // The first condition that fails sets both the logged reason and the error that the
        // handler receives.
        if (state != SdkState::Started) {
            call.rejected = "not initialized";
            error = NotStartedError();
        } else if (!unit.IsLoaded()) {
            call.rejected = "no ad is loaded";
            error = {AdErrorCode::NotReady, "No ad is loaded"};
        } else if (showing.active) {
            call.rejected = "another ad is showing";
            error = {AdErrorCode::AlreadyShowing, "Another ad is showing"};
        }
        Record(std::move(call));
        auto self = unit.shared_from_this();
        // A refusal at this point leaves a loaded ad in the unit for a later attempt. An opening
        // that fails by script in Open has already used it up.
        if (error.code != AdErrorCode::None) {
            Schedule(0, [this, self, ad, error] { OpenFailed(*self, ad, error); });
            return;
        }
        // Showing uses up the loaded ad.
        unit.state_ = AdUnit::LoadState::Empty;
        unit.ad_ = AdInfo{unit.format_};
        Open(self, ad, true);
    }

    void Click(BannerView& banner) {
        ServiceCall call{"Click", {FormatArg(AdFormat::Banner)}};
        if (!banner.IsVisible())
            call.rejected = "the banner is not on screen";
        else if (showing.active)
            call.rejected = "another ad is showing";
        const bool accepted = call.Accepted();
        Record(std::move(call));
        // The landing page takes the screen as a fullscreen ad does, but the banner keeps its ad
        // and no second impression is paid.
        if (accepted) Open(banner.shared_from_this(), banner.ad_, false);
    }

    // Opens the ad over the game, or fails to as scripted. Fullscreen ads pay at their impression; a banner
    // paid when it came on screen.
    void Open(std::shared_ptr<AdUnit> unit, const AdInfo& ad, bool paysImpression) {
        // Taken only by attempts that get this far, so a refused Show or Click does not use up a
        // scripted outcome.
        AdsScript::Show script = AdsScript::TakeShow(unit->format_);
        if (script.outcome == AdShowOutcome::OpenFails) {
            Schedule(0, [this, unit, ad, error = AdError{AdErrorCode::OpenFailed, script.message}] {
                OpenFailed(*unit, ad, error);
            });
            return;
        }
        const unsigned serial = ++showSerial;
        // Active at once but not yet opened: IsShowingAd is already true and other shows are
        // refused, while the countdown waits for the delivery below.
        showing = Showing{true, false, serial, unit, ad, AdsScript::AdSeconds(unit->format_), 0, script};
        Schedule(0, [this, unit, ad, serial, paysImpression] {
            // The ad may have been closed before this delivery. OnAdOpened is still raised then,
            // and ahead of OnAdClosed, because it was queued first and equal due times keep their
            // order.
            if (showing.active && showing.serial == serial) showing.opened = true;
            RecordCallback("OnAdOpened", ad);
            unit->OnAdOpened.Raise(ad);
            if (paysImpression) PayRevenue(*unit, ad);
        });
    }

    void OpenFailed(AdUnit& unit, const AdInfo& ad, const AdError& error) {
        RecordCallback("OnAdOpenFailed", ad, error);
        unit.OnAdOpenFailed.Raise(ad, error);
    }

    void PayRevenue(AdUnit& unit, const AdInfo& ad) {
        const AdRevenue revenue = AdsScript::Revenue(unit.format_);
        Record({"OnAdPayRevenue",
                {FormatArg(ad.format),
                 {"creativeId", ad.creativeId},
                 {"revenue", Decimal(revenue.revenue)},
                 {"currency", revenue.currency}}});
        unit.OnAdPayRevenue.Raise(ad, revenue);
    }

    void PayBannerImpression(BannerView& banner) {
        // One payment per loaded ad: hiding and showing the banner again adds nothing. The flag is
        // set when the payment is queued, so two shows in one frame cannot queue it twice.
        if (!banner.IsVisible() || banner.impressionPaid_) return;
        banner.impressionPaid_ = true;
        auto self = banner.shared_from_this();
        Schedule(0, [this, self, ad = banner.ad_] { PayRevenue(*self, ad); });
    }

    // The ad leaves the screen now; its callbacks follow on the next delivery.
    void Finish(bool playedToEnd) {
        // Needs an active showing, since the unit is dereferenced below. Unit and ad are taken out
        // before the slot is cleared, so a handler of OnAdClosed finds the screen free and can
        // show the next ad straight away.
        auto unit = std::move(showing.unit);
        AdInfo ad = std::move(showing.ad);
        showing = Showing{};
        // The format test also makes the cast to RewardedAd below valid. An earned reward is
        // raised before OnAdClosed, so a close handler can already count on it.
        const bool earned = playedToEnd && unit->format_ == AdFormat::Rewarded;
        Schedule(0, [this, unit, ad, earned] {
            if (earned) {
                RecordCallback("OnAdEarned", ad);
                static_cast<RewardedAd&>(*unit).OnAdEarned.Raise(ad);
            }
            RecordCallback("OnAdClosed", ad);
            unit->OnAdClosed.Raise(ad);
        });
    }

    bool Close() {
        ServiceCall call{"Close", {}};
        if (showing.active)
            call.args.push_back(FormatArg(showing.ad.format));
        else
            call.rejected = "no ad is showing";
        const bool accepted = call.Accepted();
        Record(std::move(call));
        // Closing a 30-second rewarded ad after 20 seconds raises OnAdClosed alone; once it has
        // played out, OnAdEarned comes first.
        if (accepted) Finish(showing.PlayedToEnd());
        return accepted;
    }

    std::shared_ptr<BannerView> CreateBanner(BannerSize size, BannerPosition position) {
        Record({"CreateBanner",
                {{"size", "Standard"},
                 {"position", position == BannerPosition::BottomCenter ? "BottomCenter" : "TopCenter"}}});
        std::shared_ptr<BannerView> banner(new BannerView(size, position));
        banners.push_back(banner);
        return banner;
    }

    void SetBannerShown(BannerView& banner, bool shown) {
        Record({shown ? "Show" : "Hide", {FormatArg(AdFormat::Banner)}});
        // Stored in any state: neither start-up nor a loaded ad is required.
        banner.shown_ = shown;
        if (shown) PayBannerImpression(banner);
    }

    static void ResetUnit(AdUnit& unit) {
        unit.state_ = AdUnit::LoadState::Empty;
        unit.ad_ = AdInfo{unit.format_};
        // Advanced rather than zeroed, so an answer to an old load cannot match a new one: a load
        // numbered 1, a reset and another load give 3, and the answer for 1 is dropped.
        ++unit.loadSerial_;
        unit.impressionPaid_ = false;
        unit.OnAdLoaded.Clear();
        unit.OnAdLoadFailed.Clear();
        unit.OnAdOpened.Clear();
        unit.OnAdOpenFailed.Clear();
        unit.OnAdClosed.Clear();
        unit.OnAdPayRevenue.Clear();
    }

    // Keeps the two fullscreen unit objects and clears only their contents, so references obtained
    // from Interstitial() and Rewarded() stay valid. Banners are let go instead and live on only
    // where a caller still holds them.
    void Reset() {
        state = SdkState::NotStarted;
        configuration = {};
        clock = 0;
        pending.clear();
        showing = Showing{};
        showSerial = 0;
        viewerCloses = false;
        std::fill(std::begin(loadedAds), std::end(loadedAds), 0);
        ResetUnit(*interstitial);
        ResetUnit(*rewarded);
        // ResetUnit works on the AdUnit base and does not clear this event.
        rewarded->OnAdEarned.Clear();
        banners.clear();
        Ads::OnSdkInitialized.Clear();
        log.Clear();
        AdsScript::Reset();
    }
};

namespace {
// Hooks Tick and Reset into the engine. The lambdas go through Get(), so the SDK object is looked
// up when they run and not captured here.
const SystemRegistration g_system(
    FramePhase::Tasks, -20, [] { AdsSdk::Get().Tick(); }, [] { AdsSdk::Get().Reset(); });
} // namespace

// These names end up in the log, the JSON text and the creative ids, so changing one changes all
// three.
std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    return "unknown";
}

std::string AdInfo::JsonDescription() const {
    // The ordered variant keeps insertion order, so the fields come out as assigned below instead
    // of sorted by name.
    nlohmann::ordered_json json;
    json["format"] = AdFormatName(format);
    json["network"] = network;
    json["creativeId"] = creativeId;
    json["placement"] = placement;
    return JsonLineText(json);
}

void AdUnit::Load() {
    AdsSdk::Get().Load(*this);
}

void BannerView::Show() {
    AdsSdk::Get().SetBannerShown(*this, true);
}
void BannerView::Hide() {
    AdsSdk::Get().SetBannerShown(*this, false);
}
void BannerView::Click() {
    AdsSdk::Get().Click(*this);
}

void InterstitialAd::Show(std::string_view placement) {
    AdsSdk::Get().Show(*this, placement);
}
void RewardedAd::Show(std::string_view placement) {
    AdsSdk::Get().Show(*this, placement);
}

void Ads::ApplyConfiguration(const AdsConfiguration& configuration) {
    AdsSdk::Get().ApplyConfiguration(configuration);
}
void Ads::Initialize() {
    AdsSdk::Get().Initialize();
}
bool Ads::IsInitialized() {
    return AdsSdk::Get().state == AdsSdk::SdkState::Started;
}

std::shared_ptr<BannerView> Ads::CreateBanner(BannerSize size, BannerPosition position) {
    return AdsSdk::Get().CreateBanner(size, position);
}
InterstitialAd& Ads::Interstitial() {
    return *AdsSdk::Get().interstitial;
}
RewardedAd& Ads::Rewarded() {
    return *AdsSdk::Get().rewarded;
}

bool Ads::IsShowingAd() {
    return AdsSdk::Get().showing.active;
}
// With no ad showing this is the format of a default AdInfo, so ask IsShowingAd first.
AdFormat Ads::ShowingAdFormat() {
    return AdsSdk::Get().showing.ad.format;
}
// Refers into the current showing, whose text is replaced when the ad ends; copy it to keep it.
const std::string& Ads::ShowingAdPlacement() {
    return AdsSdk::Get().showing.ad.placement;
}
float Ads::ShowingAdSeconds() {
    return static_cast<float>(AdsSdk::Get().showing.seconds);
}
// Stays at the full length until the ad has opened, and never goes below 0.
float Ads::ShowingAdSecondsLeft() {
    return static_cast<float>(AdsSdk::Get().showing.SecondsLeft());
}
bool Ads::Close() {
    return AdsSdk::Get().Close();
}
void Ads::SetViewerCloses(bool viewerCloses) {
    AdsSdk::Get().viewerCloses = viewerCloses;
}
// This is the live list, not a copy: creating a banner while looping over it can invalidate the
// loop.
const std::vector<std::shared_ptr<BannerView>>& Ads::Banners() {
    return AdsSdk::Get().banners;
}

std::vector<ServiceCall> Ads::Calls() {
    return AdsSdk::Get().log.Records();
}
// Empties the log alone; units, showing and queued callbacks carry on. ResetForTests clears those
// as well.
void Ads::Clear() {
    AdsSdk::Get().log.Clear();
}
void Ads::ResetForTests() {
    AdsSdk::Get().Reset();
}

} // namespace Engine
