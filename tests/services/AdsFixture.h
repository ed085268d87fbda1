#pragma once
// An engine on the virtual clock with the ads stand-in fresh from the runtime reset, helpers that start it
// and load ads on the frame loop, a listener that writes down every callback a unit delivers, and the
// recorded calls in a short form ("Load interstitial", "OnAdLoaded interstitial interstitial-1").
#include "support/EngineFixture.h"

#include "engine/services/Ads.h"
#include "engine/services/AdsScript.h"

#include <sstream>
#include <string>
#include <vector>

namespace AdsTesting {

using namespace Engine;

class AdsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Time::SetLocalClock([this] { return localNow; });
    }
    // The runtime reset within a test (it resets the ads too), with the fixture's clocks put back.
    void ResetEngine() {
        Runtime::Get().Reset();
        Time::SetRealClock(clock.Source());
        Time::SetLocalClock([this] { return localNow; });
        heard.clear();
    }

    // A started SDK (given `startSeconds` to start), with the start's calls forgotten.
    void StartSdk(double startSeconds) {
        Ads::Initialize();
        RunSeconds(startSeconds);
        ASSERT_TRUE(Ads::IsInitialized());
        Ads::Clear();
    }
    void LoadAndWait(AdUnit& unit, double loadSeconds) {
        unit.Load();
        RunSeconds(loadSeconds);
    }

    // Writes each callback of the unit into `heard`: "loaded interstitial-1", "load failed: No fill", ...
    void Listen(AdUnit& unit) {
        unit.OnAdLoaded.Subscribe([this](const AdInfo& ad) { heard.push_back("loaded " + ad.creativeId); });
        unit.OnAdLoadFailed.Subscribe(
            [this](const AdInfo&, const AdError& e) { heard.push_back("load failed: " + e.message); });
        unit.OnAdOpened.Subscribe([this](const AdInfo& ad) { heard.push_back("opened " + ad.creativeId); });
        unit.OnAdOpenFailed.Subscribe(
            [this](const AdInfo&, const AdError& e) { heard.push_back("open failed: " + e.message); });
        unit.OnAdClosed.Subscribe([this](const AdInfo& ad) { heard.push_back("closed " + ad.creativeId); });
        unit.OnAdPayRevenue.Subscribe([this](const AdInfo&, const AdRevenue& r) {
            std::ostringstream text;
            text << "revenue " << r.revenue << " " << r.currency;
            heard.push_back(text.str());
        });
        if (auto* rewarded = dynamic_cast<RewardedAd*>(&unit))
            rewarded->OnAdEarned.Subscribe(
                [this](const AdInfo& ad) { heard.push_back("earned " + ad.creativeId); });
    }

    // The recorded calls: the call, its non-empty argument values, and the reason when it was dropped.
    static std::vector<std::string> Transcript() {
        std::vector<std::string> lines;
        for (const auto& call : Ads::Calls()) {
            std::string line = call.call;
            for (const auto& [key, value] : call.args)
                if (!value.empty()) line += " " + value;
            if (!call.Accepted()) line += " [dropped: " + call.rejected + "]";
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& l : logLines)
            if (l.type == LogType::Warning) lines.push_back(l.text);
        return lines;
    }

    // The local time the stand-in stamps its records with; a test that reads the stamps sets it.
    DateTime localNow{2020, 1, 1, 0, 0, 0, 0};
    std::vector<std::string> heard;
};

} // namespace AdsTesting
