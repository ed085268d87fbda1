#include "engine/services/AdsScript.h"

#include "engine/core/Log.h"

#include <cmath>
#include <deque>
#include <string_view>

namespace Engine {
namespace {

// Size of every per-format array; a further ad format needs a larger count and its own defaults in
// Restore.
constexpr int kFormats = 3;

struct State {
    std::deque<AdsScript::Initialization> initializations;
    std::deque<AdsScript::Load> loads[kFormats];
    std::deque<AdsScript::Show> shows[kFormats];
    AdRevenue revenue[kFormats];
    float initializeSeconds = 0, loadSeconds = 0;
    float adSeconds[kFormats] = {};

    State() { Restore(); }
    // Shared by the constructor and Reset, so first use and a reset give the same defaults. The
    // slots are 0 banner, 1 interstitial, 2 rewarded.
    void Restore() {
        initializations.clear();
        for (int i = 0; i < kFormats; ++i) {
            loads[i].clear();
            shows[i].clear();
        }
        revenue[0] = {AdsScript::kDefaultBannerRevenue, "USD"};
        revenue[1] = {AdsScript::kDefaultInterstitialRevenue, "USD"};
        revenue[2] = {AdsScript::kDefaultRewardedRevenue, "USD"};
        initializeSeconds = AdsScript::kDefaultInitializeSeconds;
        loadSeconds = AdsScript::kDefaultLoadSeconds;
        adSeconds[0] = AdsScript::kDefaultBannerLandingSeconds;
        adSeconds[1] = AdsScript::kDefaultInterstitialSeconds;
        adSeconds[2] = AdsScript::kDefaultRewardedSeconds;
    }
};

State& S() {
    // Built on the first call, so a script set during another file's static initialization still
    // finds the defaults in place.
    static State s;
    return s;
}

// The enum value is the array slot, unchecked: it must lie in 0 to 2 and follow the order used in
// Restore.
int Index(AdFormat format) {
    return static_cast<int>(format);
}

// True when `seconds` may be used; warns otherwise.
bool ValidSeconds(float seconds, std::string_view what) {
    // Infinity passes the sign test, so the finite check has to catch it; 0 is accepted.
    if (std::isfinite(seconds) && seconds >= 0) return true;
    Log::Warning("Ads script: " + std::string(what) + " must be a finite number of seconds of at least 0; " +
                 "the setting is unchanged");
    return false;
}

// An empty queue gives a default-built T, so the member defaults in the header decide what an
// unscripted call does.
template <class T> T TakeFirst(std::deque<T>& queue) {
    if (queue.empty()) return T{};
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

} // namespace

void AdsScript::FailInitialization(std::string message) {
    S().initializations.push_back({false, std::move(message)});
}

void AdsScript::NoFill(AdFormat format) {
    S().loads[Index(format)].push_back({AdLoadOutcome::NoFill, "No fill"});
}

void AdsScript::FailLoad(AdFormat format, std::string message) {
    S().loads[Index(format)].push_back({AdLoadOutcome::Failure, std::move(message)});
}

void AdsScript::FailOpen(AdFormat format, std::string message) {
    S().shows[Index(format)].push_back({AdShowOutcome::OpenFails, 0, std::move(message)});
}

void AdsScript::CloseEarly(AdFormat format, float afterSeconds) {
    // A bad time still queues the early close, at 0 seconds: -2 becomes 0, and later outcomes keep
    // their place.
    if (!ValidSeconds(afterSeconds, "the time before an early close")) afterSeconds = 0;
    S().shows[Index(format)].push_back({AdShowOutcome::ClosedEarly, afterSeconds, {}});
}

// Queues the default outcome explicitly, to hold a place: WatchToEnd then FailOpen lets the first
// show play and fails the second.
void AdsScript::WatchToEnd(AdFormat format) {
    S().shows[Index(format)].push_back({AdShowOutcome::WatchedToEnd, 0, {}});
}

void AdsScript::SetRevenue(AdFormat format, double revenue, std::string currency) {
    // NaN < 0 is false, so the sign test alone would let NaN through.
    if (!std::isfinite(revenue) || revenue < 0) {
        Log::Warning("Ads script: the " + std::string(AdFormatName(format)) +
                     " revenue must be a finite number of at least 0; the revenue is unchanged");
        return;
    }
    if (currency.empty()) {
        Log::Warning("Ads script: the " + std::string(AdFormatName(format)) +
                     " revenue needs a currency code; the revenue is unchanged");
        return;
    }
    // Amount and currency are replaced together, after both checks, so a refused call changes
    // neither.
    S().revenue[Index(format)] = {revenue, std::move(currency)};
}

void AdsScript::SetInitializeSeconds(float seconds) {
    if (ValidSeconds(seconds, "the start time")) S().initializeSeconds = seconds;
}

void AdsScript::SetLoadSeconds(float seconds) {
    if (ValidSeconds(seconds, "the load time")) S().loadSeconds = seconds;
}

void AdsScript::SetAdSeconds(AdFormat format, float seconds) {
    if (ValidSeconds(seconds, "the " + std::string(AdFormatName(format)) + " length"))
        S().adSeconds[Index(format)] = seconds;
}

AdsScript::Initialization AdsScript::TakeInitialization() {
    return TakeFirst(S().initializations);
}
AdsScript::Load AdsScript::TakeLoad(AdFormat format) {
    return TakeFirst(S().loads[Index(format)]);
}
AdsScript::Show AdsScript::TakeShow(AdFormat format) {
    return TakeFirst(S().shows[Index(format)]);
}
AdRevenue AdsScript::Revenue(AdFormat format) {
    return S().revenue[Index(format)];
}
float AdsScript::InitializeSeconds() {
    return S().initializeSeconds;
}
float AdsScript::LoadSeconds() {
    return S().loadSeconds;
}
float AdsScript::AdSeconds(AdFormat format) {
    return S().adSeconds[Index(format)];
}

void AdsScript::Reset() {
    S().Restore();
}

} // namespace Engine
