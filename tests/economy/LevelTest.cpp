// The café record and the level system: completions against the thresholds (one gain completing several
// levels, each reaching the panel in order), refused totals, the last level, the HUD refresh, the ad-reward
// money table, and the record surviving a restart.
#include "economy/EconomyFixture.h"

#include "Level/ILevelHud.h"
#include "Level/IPaymentHandlerRegistry.h"
#include "Level/LevelManager.h"

#include <algorithm>
#include <array>
#include <memory>

namespace EconomyTests {
namespace {

using Ostrel::CafeSystem::CafeConfiguration;
using Ostrel::CafeSystem::CafeManager;
using Ostrel::LevelSystem::ILevelHud;
using Ostrel::LevelSystem::ILevelUpPanel;
using Ostrel::LevelSystem::IPaymentHandlerRegistry;
using Ostrel::LevelSystem::LevelManager;

// The HUD manager and its level-up panel as the level system sees them; it writes down what it is told.
class RecordingHud : public Engine::Component, public ILevelHud, public ILevelUpPanel {
public:
    // Points to the test's own journal, which the level event handlers also write to, so one list
    // shows the order of panel calls and events. It must be set before a level is completed,
    // because Init writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    std::vector<std::array<int, 3>> levelAreas;
    void UpdateLevelArea(int level, int experience, int requiredExperience) override {
        levelAreas.push_back({level, experience, requiredExperience});
    }
    // The HUD serves as its own panel. The method is const but has to hand out a panel that can be
    // changed, hence the cast.
    ILevelUpPanel* LevelUpPanel() const override { return const_cast<RecordingHud*>(this); }
    void Init(int level, int prize) override {
        journal->push_back("panel " + std::to_string(level) + " " + std::to_string(prize) + Sent());
    }
    // How many analytics events had been sent at that moment.
    static std::string Sent() { return " (sent " + std::to_string(Engine::Analytics::Events().size()) + ")"; }
};

// Stands in for the café's payment points and returns the price list exactly as a test sets it.
class PriceList : public Engine::Component, public IPaymentHandlerRegistry {
public:
    std::vector<int> prices;
    std::vector<int> GetRemainingPrices() const override { return prices; }
};

// The café keeps only a raw pointer to the configuration owned here. A test changes the
// configuration and then calls StartCafe, since the record and the level manager read it from
// there on.
class LevelTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        config = std::make_unique<CafeConfiguration>();
        config->CafeName = "Test Cafe";
        // Shown level 1 lasts up to 100 experience, level 2 up to 300, and level 3 is the last.
        // The prize entries belong to the steps: 150 for reaching level 2 and 250 for reaching
        // level 3.
        config->CafeLevelExpThresholds = {0, 100, 300};
        config->CafeLevelUpPrizes = {150, 250};
        hud = CreateObject("HUD")->AddComponent<RecordingHud>();
        hud->journal = &journal;
        // Registered before the café starts, because the level manager sends its first values to
        // the HUD while starting.
        ILevelHud::SetInstance(hud);
    }

    // The café object as the scene has it: the record, then the level manager.
    void StartCafe() {
        // The name and position are the same on each call. The record's save key is built from
        // them, so a café started after a restart finds the earlier record.
        Engine::GameObject* go = CreateObject("Cafe", {1, 0, 2});
        // The object stays inactive while it is put together, so that no component wakes before
        // the configuration is assigned.
        go->SetActive(false);
        cafeManager = go->AddComponent<CafeManager>();
        cafeManager->cafeConfig = config.get();
        levels = go->AddComponent<LevelManager>();
        go->SetActive(true);
        // Loading the record takes a number of frames. The loop waits for it but gives up after
        // 20, and the assertion then reports the failure.
        for (int i = 0; i < 20 && !cafeManager->IsCafeInitialized; ++i)
            Frame();
        ASSERT_TRUE(cafeManager->IsCafeInitialized);
        // Subscribing after the initialization keeps the starting values out of the journal.
        levels->OnLevelUpdated.Subscribe([this] {
            journal.push_back("level " + std::to_string(levels->GetCurrentLevel()) + RecordingHud::Sent());
        });
        levels->OnExperienceUpdated.Subscribe([this] { journal.push_back("experience"); });
        // Cleared last, so the sent counts in the journal begin at 0.
        Engine::Analytics::Clear();
    }

    std::unique_ptr<CafeConfiguration> config;
    RecordingHud* hud = nullptr;
    CafeManager* cafeManager = nullptr;
    LevelManager* levels = nullptr;
    std::vector<std::string> journal;
};

TEST_F(LevelTest, ANewCafeStartsAtShownLevelOneAndShowsItOnTheHud) {
    StartCafe();
    EXPECT_EQ(levels->GetCurrentLevel(), 1);
    EXPECT_EQ(levels->GetTotalExperience(), 0);
    EXPECT_EQ(levels->GetExpThresholdForNextLevel(), 100);
    EXPECT_EQ(levels->GetMaxLevelCount(), 3);
    EXPECT_EQ(levels->GetCafeName(), "Test Cafe");
    ASSERT_FALSE(hud->levelAreas.empty());
    EXPECT_EQ(hud->levelAreas.back(), (std::array<int, 3>{1, 0, 100}));
}

TEST_F(LevelTest, OneGainCompletesSeveralLevelsEachInTurnWithItsOwnPrize) {
    StartCafe();
    // 350 passes both 100 and 300. The levels are completed one after the other, and the
    // experience event comes once, after the last of them.
    levels->AddExperience(350);
    // Each completion: the level event, its progression event, then the panel with its own prize.
    EXPECT_EQ(journal, (std::vector<std::string>{"level 2 (sent 0)", "panel 2 150 (sent 1)",
                                                 "level 3 (sent 1)", "panel 3 250 (sent 2)", "experience"}));
    auto sent = Engine::Analytics::Events();
    ASSERT_EQ(sent.size(), 2u);
    // The progression event names the level just completed, one below the level now shown.
    EXPECT_EQ(sent[0].parts, std::vector<std::string>{"level_1_completed"});
    EXPECT_EQ(sent[1].parts, std::vector<std::string>{"level_2_completed"});
    EXPECT_EQ(sent[1].status, Engine::GAProgressionStatus::Complete);
    EXPECT_EQ(levels->GetCurrentLevel(), 3);
    EXPECT_EQ(levels->GetTotalExperience(), 350);
    // With no further threshold the level system answers 9999, and the HUD receives the same
    // number.
    EXPECT_EQ(levels->GetExpThresholdForNextLevel(), 9999);
    EXPECT_EQ(hud->levelAreas.back(), (std::array<int, 3>{3, 350, 9999}));
}

TEST_F(LevelTest, ExperienceMayGoDownButNotBelowZero) {
    StartCafe();
    levels->AddExperience(5);
    journal.clear();
    // 5 - 10 would be -5, so the whole change is refused: the total stays 5 instead of being cut
    // to 0, and no event is raised.
    levels->AddExperience(-10);
    EXPECT_EQ(levels->GetTotalExperience(), 5);
    EXPECT_TRUE(journal.empty());
    levels->AddExperience(-3);
    EXPECT_EQ(levels->GetTotalExperience(), 2);
    EXPECT_EQ(journal, std::vector<std::string>{"experience"});
    EXPECT_EQ(levels->GetCurrentLevel(), 1);
}

TEST_F(LevelTest, RefusedValuesAreLoggedOnlyWithLoggingOn) {
    StartCafe();
    levels->AddExperience(-1);
    EXPECT_FALSE(levels->SetCurrentLevel(-1));
    EXPECT_EQ(CountLines("Given parameter has invalid value!"), 0);
    levels->isLoggingEnabled = true;
    levels->AddExperience(-1);
    levels->AddExperience(40);
    // The same refusal happened before logging was switched on and left no line, so only the third
    // refused call is counted.
    EXPECT_EQ(CountLines("Given parameter has invalid value!"), 1);
    EXPECT_TRUE(LogContains("Total experience data has been set to: 40"));
}

TEST_F(LevelTest, AtTheLastLevelExperienceOnlyGrows) {
    StartCafe();
    // Exactly 300 is enough, so a threshold counts as reached when the total equals it.
    levels->AddExperience(300);
    journal.clear();
    Engine::Analytics::Clear();
    // The new total of 20300 lies far above the 9999 shown for the next level, yet nothing is
    // completed: that number is not a real threshold.
    levels->AddExperience(20000);
    EXPECT_EQ(levels->GetCurrentLevel(), 3);
    EXPECT_EQ(levels->GetTotalExperience(), 20300);
    EXPECT_EQ(journal, std::vector<std::string>{"experience"});
    EXPECT_TRUE(Engine::Analytics::Events().empty());
}

TEST_F(LevelTest, AdRewardMoneyIsHalfTheLargestOpenPriceToTheNearestHundred) {
    StartCafe();
    EXPECT_EQ(levels->CalculateMoneyRewardForLevel(), 100) << "no payment points";
    auto* registry = CreateObject("Payment Points")->AddComponent<PriceList>();
    IPaymentHandlerRegistry::SetInstance(registry);
    // Half the largest price is rounded to hundreds, with exact halves going up: 300 gives 150 and
    // so 200, 450 gives 225 and so 200, 1249 gives 624.5 and so 600. The order of the prices does
    // not matter, and an empty list pays 100.
    struct Case {
        std::vector<int> prices;
        int reward;
    } cases[] = {{{}, 100},    {{150, 199}, 100}, {{300}, 200},      {{450}, 200},
                 {{500}, 300}, {{1249}, 600},     {{1300, 40}, 700}, {{0, 90000}, 45000}};
    for (auto& c : cases) {
        registry->prices = c.prices;
        EXPECT_EQ(levels->CalculateMoneyRewardForLevel(), c.reward) << c.prices.size() << " prices";
    }
}

TEST_F(LevelTest, TheCafeRecordSurvivesARestart) {
    StartCafe();
    levels->AddExperience(120);
    Restart();
    // The HUD made in SetUp does not outlast the restart, so a new one must be registered before
    // the café starts and reports its restored level.
    hud = CreateObject("HUD")->AddComponent<RecordingHud>();
    hud->journal = &journal;
    ILevelHud::SetInstance(hud);
    StartCafe();
    EXPECT_EQ(levels->GetCurrentLevel(), 2);
    EXPECT_EQ(levels->GetTotalExperience(), 120);
    // 120 lies between 100 and 300, so the café is back at level 2 with 300 as its next goal.
    EXPECT_EQ(hud->levelAreas.back(), (std::array<int, 3>{2, 120, 300}));
}

TEST_F(LevelTest, ACafeWithoutConfigurationNeverStarts) {
    config.reset();
    // The object is active from the start, so both components wake with no configuration assigned.
    Engine::GameObject* go = CreateObject("Cafe");
    cafeManager = go->AddComponent<CafeManager>();
    levels = go->AddComponent<LevelManager>();
    Frames(10);
    EXPECT_TRUE(LogContains("Configuration is not set for cafe!"));
    EXPECT_FALSE(cafeManager->IsCafeInitialized);
    EXPECT_TRUE(hud->levelAreas.empty());
    // The café's record must not register itself for saving when it could not start.
    EXPECT_EQ(Ostrel::SaveUtility::SaveManager::Instance()->RegisteredItems().size(), 1u) << "only the store";
}

TEST_F(LevelTest, AMissingPrizeEntryPaysNothingAndSaysSo) {
    // The list now covers only the first step, so completing level 2 has no entry. The level still
    // rises and the panel still opens, with a prize of 0.
    config->CafeLevelUpPrizes = {150};
    StartCafe();
    levels->AddExperience(300);
    EXPECT_EQ(journal.back(), "experience");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "panel 3 0 (sent 2)"), journal.end());
    // The log names the completed level 2, while the panel for the same step shows the new level
    // 3.
    EXPECT_TRUE(LogContains("No level-up prize is configured for level 2."));
}

} // namespace
} // namespace EconomyTests
