// Every analytics event of the game, each sent by its own sender in its own call form, read back from the
// recorded analytics.jsonl of a default café played from the start. Nothing is dropped, not even the events
// sent before the analytics SDK has started.
#include "CafeFixture.h"

#include "Ads/AdReward.h"
#include "Ads/AdsManager.h"
#include "Currency/CostConfig.h"
#include "Level/LevelManager.h"
#include "PaymentHandler/UpgradeRoomPaymentHandler.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Shop/HardToSoftCurrencyItemUI.h"
#include "Shop/SoftCurrencyOffersUI.h"

#include "engine/async/WorkerPool.h"
#include "engine/core/Runtime.h"
#include "engine/services/AdsScript.h"
#include "engine/services/Analytics.h"
#include "engine/ui/UiDriver.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace CafeTests {
namespace {

using Json = nlohmann::json;

// Plays one scripted session that sets off the events, then compares the logs it leaves in dataDir
// with a table of expected lines. PlayEverySender has to finish, worker jobs included, before
// ReadLines opens a log. ReadLines parses each non-empty line as a JSON document of its own: a
// file that cannot be opened gives an empty list, a malformed line throws. Table rows are matched
// against the whole log, so the order of the events is not checked. The rows for the shop's offers
// are added at run time from the cells themselves.
std::vector<Json> ReadLines(const std::filesystem::path& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(Json::parse(line));
    return lines;
}

class AnalyticsIndexTest : public CafeFixture {
protected:
    // A fresh installation: the analytics SDK has not started in this process yet.
    void SetUp() override {
        CafeFixture::SetUp();
        // Comes after the base set-up and before StartGame, so the events of the start-up meet an
        // SDK that has not started.
        Engine::Analytics::ResetForTests();
    }
    // Plays every situation that sends an event.
    void PlayEverySender() {
        StartGame();
        // Two seconds without focus, about 60 frames at kFrame, then the focus returns.
        Engine::Runtime::Get().SendApplicationFocus(false);
        RunSeconds(2, kFrame);
        Engine::Runtime::Get().SendApplicationFocus(true);
        RunSeconds(0.5, kFrame);

        // Earning comes before spending so that the balance covers the 1 taken away; the hc_earn
        // and hc_spent rows each need their own call.
        currencies()->AddHardCurrency(3);
        currencies()->RemoveHardCurrency(1);
        Ostrel::LevelSystem::LevelManager::Instance()->AddExperience(50);

        auto* zonePoint =
            FindComponentUnder<Ostrel::ZonePaymentHandler>("Console Room Zone", "Zone Payment Point");
        ASSERT_NE(zonePoint, nullptr);
        // Exactly the price still open is granted and then paid, so one call pays the point off
        // whatever the café's configuration charges.
        currencies()->AddSoftCurrency(zonePoint->GetRemainingPrice());
        zonePoint->Pay(zonePoint->GetRemainingPrice());
        // The upgrade points are told apart by the tracking name of their cost configuration.
        // Points without a configuration are skipped, and the pointer stays null when no name
        // matches, which the assertion below catches.
        Ostrel::UpgradeRoomPaymentHandler* upgrade = nullptr; // the PC room's, open from the start
        for (auto* point : Engine::FindObjectsByType<Ostrel::UpgradeRoomPaymentHandler>())
            if (point->costConfig && point->costConfig->ProgressionTrackingName == "pc_room") upgrade = point;
        ASSERT_NE(upgrade, nullptr);
        currencies()->AddSoftCurrency(upgrade->GetRemainingPrice());
        upgrade->Pay(upgrade->GetRemainingPrice());
        RunSeconds(0.5, kFrame);
        Engine::WorkerPool::WaitIdle();

        // The shop's cells showed today's offers at the start; the player takes the level prizes shown over
        // the HUD and opens the shop once.
        for (int i = 0; i < 10 && Engine::UiDriver::Click("Claim Prize Button"); ++i)
            RunSeconds(0.2, kFrame);
        // The claiming loop above ends at the first click that finds no prize to claim, or after
        // ten, and only then is the shop opened.
        ASSERT_TRUE(Engine::UiDriver::Click("Shop Button"));
        RunSeconds(0.5, kFrame);
        ASSERT_TRUE(Engine::UiDriver::Click("Shop Close Button"));
        RunSeconds(0.5, kFrame);

        // Ads on: the banner pays, an interstitial plays, then one fails to open; a rewarded video is
        // watched, then one fails to open.
        auto* ads = Ostrel::Ads::AdsManager::Instance();
        ASSERT_NE(ads, nullptr);
        ads->SetAdsActivated();
        // Dating the last interstitial 1000 seconds back makes the next one due without playing
        // through the real interval.
        ads->lastInterstitialTime = Engine::Time::GameTime() - 1000;
        RunSeconds(12, kFrame);
        // The failure is scripted before the clock is put back again, so that the next
        // interstitial to open is the one that fails.
        Engine::AdsScript::FailOpen(Engine::AdFormat::Interstitial);
        ads->lastInterstitialTime = Engine::Time::GameTime() - 1000;
        RunSeconds(5, kFrame);
        ads->lastInterstitialTime = Engine::Time::GameTime(); // no more interstitials
        auto* reward = Engine::GameObject::Create("Reward")->AddComponent<Ostrel::Ads::AdRewards::AdReward>();
        // Readiness is awaited before each of the two videos, because loading takes frames.
        ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoReady(); }, 2));
        ads->AcceptRewardedVideoAd(reward);
        // The wait follows the scripted length of the video, with two seconds to spare for closing
        // it and paying the reward.
        RunSeconds(Engine::AdsScript::kDefaultRewardedSeconds + 2, kFrame);
        // Scripted only after the first video has run its course: the first gives RewardReceived,
        // the second FailedShow.
        Engine::AdsScript::FailOpen(Engine::AdFormat::Rewarded);
        ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoReady(); }, 2));
        ads->AcceptRewardedVideoAd(reward);
        RunSeconds(1, kFrame);
        // The test reads the logs right after this, so work still on the worker threads has to be
        // done first.
        Engine::WorkerPool::WaitIdle();
    }
};

TEST_F(AnalyticsIndexTest, EveryEventOfTheIndexIsSentByItsSenderInItsCallForm) {
    // A failed ASSERT inside the helper leaves only the helper; the checks below still run and
    // then also report the events that were never reached.
    PlayEverySender();
    const std::vector<Json> lines = ReadLines(dataDir / "analytics.jsonl");
    ASSERT_FALSE(lines.empty());
    // One rejected line fails the test, whichever sender it came from and whether or not a row
    // below describes it.
    for (const Json& line : lines)
        EXPECT_FALSE(line.contains("rejected")) << line.dump();

    const std::string rewardedFailure = "The ad could not be displayed";
    // One expected event. Fields of a line that the row does not name are ignored, and withScore
    // is looked at for progression rows only, so its false in the ad and design rows has no
    // effect.
    struct Row {
        const char* sender;
        Json expected;  // the fields the line must hold, exactly
        bool withScore; // a progression event with an integer value, else without one
    };
    // In these braces a list of pairs that start with a string becomes a JSON object, while a list
    // of plain strings becomes an array. {"hc_earn", "balance_hc"} is thus an array of two parts,
    // and it equals a line's parts only with the same length and order.
    std::vector<Row> rows = {
        {"start-up", {{"kind", "progression"}, {"parts", {"installed"}}}, false},
        {"start-up", {{"kind", "progression"}, {"parts", {"app_initialization"}}}, false},
        {"game manager", {{"kind", "progression"}, {"parts", {"game_ready"}}}, false},
        {"game manager", {{"kind", "progression"}, {"parts", {"player_snapshot", "offline_time"}}}, true},
        {"game manager", {{"kind", "progression"}, {"parts", {"player_snapshot", "player_level"}}}, true},
        {"game manager",
         {{"kind", "progression"}, {"parts", {"player_snapshot", "player_level_experience"}}},
         true},
        {"game manager", {{"kind", "progression"}, {"parts", {"player_snapshot", "balance_sc"}}}, true},
        {"game manager", {{"kind", "progression"}, {"parts", {"player_snapshot", "rv_count"}}}, true},
        {"currencies", {{"kind", "progression"}, {"parts", {"hc_earn", "balance_hc"}}}, true},
        {"currencies", {{"kind", "progression"}, {"parts", {"hc_earn", "amount_hc"}}}, true},
        {"currencies", {{"kind", "progression"}, {"parts", {"hc_spent", "balance_hc"}}}, true},
        {"currencies", {{"kind", "progression"}, {"parts", {"hc_spent", "amount_hc"}}}, true},
        {"levels", {{"kind", "progression"}, {"parts", {"level_1_completed"}}}, false},
        {"zone payment point",
         {{"kind", "progression"}, {"parts", {"Game Cafe", "payment_completed", "unlock_console_room"}}},
         false},
        {"upgrade payment point",
         {{"kind", "progression"},
          {"parts", {"Game Cafe", "payment_completed", "upgrade_pc_room_to_level2"}}},
         false},
        {"start button", {{"kind", "progression"}, {"parts", {"engagement_with_core_gameplay"}}}, false},
        {"ads manager",
         {{"kind", "progression"}, {"parts", {"ad_interaction", "first_interstitial_ad"}}},
         false},
        {"ads manager", {{"kind", "progression"}, {"parts", {"ad_interaction", "first_rewarded_ad"}}}, false},
        {"interstitial loader",
         {{"kind", "ad"}, {"action", "Clicked"}, {"type", "Interstitial"}, {"placement", "interstitial"}},
         false},
        {"interstitial loader",
         {{"kind", "ad"}, {"action", "FailedShow"}, {"type", "Interstitial"}, {"placement", rewardedFailure}},
         false},
        {"rewarded loader",
         {{"kind", "ad"},
          {"action", "FailedShow"},
          {"type", "RewardedVideo"},
          {"placement", rewardedFailure}},
         false},
        {"rewarded loader",
         {{"kind", "ad"}, {"action", "RewardReceived"}, {"type", "RewardedVideo"}, {"placement", "rewarded"}},
         false},
        {"banner loader", {{"kind", "design"}, {"id", "banner_ad_revenue_USD"}, {"value", 0.0005}}, false},
        {"interstitial loader", {{"kind", "design"}, {"id", "int_ad_revenue_USD"}, {"value", 0.01}}, false},
        {"rewarded loader", {{"kind", "design"}, {"id", "rewarded_ad_revenue_USD"}, {"value", 0.02}}, false},
    };
    // Today's offers are drawn at random: each cell of the shop names the one it shows.
    const std::vector<Ostrel::Shop::SoftCurrencyOffersUI*> shops =
        Engine::FindObjectsByType<Ostrel::Shop::SoftCurrencyOffersUI>(true);
    // The rows are built from the first shop alone, so a second one would leave its offers
    // unchecked.
    ASSERT_EQ(shops.size(), 1u);
    const Ostrel::Shop::SoftCurrencyOffersUI* shop = shops[0];
    // Without cells the loop would add no rows, and the offer events would pass unnoticed.
    ASSERT_FALSE(shop->ItemsUI().empty());
    for (const auto& cell : shop->ItemsUI()) {
        // An empty cell yields a null offer too, so the assertion stops the test before the
        // product fields are read.
        const Ostrel::Shop::HardToSoftCurrencyShopItemSO* offer = cell ? cell->OfferData() : nullptr;
        ASSERT_NE(offer, nullptr);
        // Each cell adds four rows, the product id and the product name for both kinds: three
        // cells would add twelve.
        for (const char* kind : {"offer_visible", "offer_open"}) {
            rows.push_back({"shop offer cell",
                            {{"kind", "progression"}, {"parts", {kind, "product_id", offer->ProductID}}},
                            false});
            rows.push_back({"shop offer cell",
                            {{"kind", "progression"}, {"parts", {kind, "product_name", offer->name}}},
                            false});
        }
    }
    for (const Row& row : rows) {
        // All rows share the assertions below; the trace tells which sender and event a failure
        // belongs to.
        SCOPED_TRACE(std::string(row.sender) + ": " + row.expected.dump());
        int found = 0;
        for (const Json& line : lines) {
            bool match = true;
            // The order of the tests matters: indexing a const JSON object with a missing key is
            // not allowed, so contains has to be asked first. Once one field differs, the short
            // circuit skips the remaining ones.
            for (auto& [key, value] : row.expected.items())
                match = match && line.contains(key) && line[key] == value;
            if (!match) continue;
            ++found;
            // Checked on every matching line, not just the first, so one badly formed repeat fails
            // the row as well.
            if (row.expected["kind"] == "progression") {
                EXPECT_EQ(line["status"], "Complete");
                // Works both ways: a row without a score also fails when the line carries one.
                EXPECT_EQ(line.contains("score"), row.withScore);
                if (row.withScore) EXPECT_TRUE(line["score"].is_number_integer());
            }
            if (row.expected["kind"] == "ad") {
                // The SDK name is the ad's own description.
                const std::string sdk = line["sdk"];
                // The ad rows use just two types, so whatever is not Interstitial is
                // RewardedVideo. The sdk field is searched as text, for example for
                // "format":"rewarded" with its quotes.
                const std::string format =
                    row.expected["type"] == "Interstitial" ? "interstitial" : "rewarded";
                EXPECT_NE(sdk.find("\"format\":\"" + format + "\""), std::string::npos) << sdk;
            }
        }
        // Repeats are allowed, since some events are sent more than once in a session.
        EXPECT_GE(found, 1);
    }

    // Each revenue event is preceded by the attribution event of the same name, the revenue as its text.
    const std::vector<Json> attribution = ReadLines(dataDir / "attribution.jsonl");
    for (const char* name : {"banner_ad_revenue_USD", "int_ad_revenue_USD", "rewarded_ad_revenue_USD"}) {
        SCOPED_TRACE(name);
        // One line with the name and a non-empty value is enough. The value is read as a string: a
        // missing one falls back to empty and does not count, while a number would throw.
        bool sent = false;
        for (const Json& line : attribution)
            sent = sent || (line["call"] == "SendEvent" && line.value("name", "") == name &&
                            !line.value("value", "").empty());
        EXPECT_TRUE(sent);
    }
}

} // namespace
} // namespace CafeTests
