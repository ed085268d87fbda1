/*
 * Drives the HUD through the game's real currency, level and start screen components and reads the
 * results from its texts, its level bar, the haptic counters and the sent analytics. Balances and
 * experience are changed on their managers, whose changes then reach the labels. The tests differ
 * in which managers exist and when they appear, since the HUD must cope with late and absent ones.
 * Waits of half a second let the level bar, whose tween takes 0.4 seconds, come to rest before it
 * is read.
 */
#include "UiGameFixture.h"

#include "Cafe/CafeConfiguration.h"
#include "Cafe/CafeManager.h"
#include "Currency/CurrencyManager.h"
#include "Level/LevelManager.h"
#include "UI/StartUI.h"

#include "GameShell/GameManager.h"

#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"

#include <memory>

namespace UiGameTests {
namespace {

using Ostrel::CafeSystem::CafeConfiguration;
using Ostrel::CafeSystem::CafeManager;
using Ostrel::CurrencySystem::CurrencyManager;
using Ostrel::LevelSystem::LevelManager;

class HudTest : public UiGameFixture {
protected:
    CurrencyManager* StartCurrency() { return CreateObject("Currency")->AddComponent<CurrencyManager>(); }
    // The café record with levels at 0, 100 and 300 experience (three levels).
    LevelManager* StartLevels() {
        // The café gets a raw pointer to this record, so the fixture owns it and keeps it for the
        // whole test.
        config = std::make_unique<CafeConfiguration>();
        config->CafeName = "Test Cafe";
        config->CafeLevelExpThresholds = {0, 100, 300};
        config->CafeLevelUpPrizes = {150, 250};
        Engine::GameObject* go = CreateObject("Cafe");
        // Inactive while it is put together, so that the components wake with the configuration
        // already set and with each other present.
        go->SetActive(false);
        auto* cafe = go->AddComponent<CafeManager>();
        cafe->cafeConfig = config.get();
        auto* levels = go->AddComponent<LevelManager>();
        go->SetActive(true);
        // Initialisation takes some frames. The limit of 20 turns a café that never gets ready
        // into a failed expectation instead of an endless loop.
        for (int i = 0; i < 20 && !cafe->IsCafeInitialized; ++i)
            Frame();
        EXPECT_TRUE(cafe->IsCafeInitialized);
        return levels;
    }
    std::unique_ptr<CafeConfiguration> config;
};

TEST_F(HudTest, TheBalancesShowAsAPriceAndAsAPlainNumber) {
    CurrencyManager* currency = StartCurrency();
    MakeManager();
    Frames(2);
    EXPECT_EQ(moneyText->text, "0");
    EXPECT_EQ(hardText->text, "0");
    // The same amount gives two formats: soft currency is shortened to 1.50K, hard currency stays
    // a plain 1500. Both texts are read without a frame in between, so the change must reach them
    // at once.
    currency->AddSoftCurrency(1500);
    currency->AddHardCurrency(1500);
    EXPECT_EQ(moneyText->text, "1.50K");
    EXPECT_EQ(hardText->text, "1500");
}

TEST_F(HudTest, ACurrencyManagerThatComesLateIsStillShown) {
    MakeManager();
    // The labels still hold their scene texts after two seconds, as there is no balance to show
    // yet.
    RunSeconds(2);
    EXPECT_EQ(moneyText->text, "scene money");
    CurrencyManager* currency = StartCurrency();
    currency->AddSoftCurrency(999);
    Frames(2);
    EXPECT_EQ(moneyText->text, "999");
}

TEST_F(HudTest, WithoutManagersTheTextsKeepTheirSceneValuesAndNothingBreaks) {
    MakeManager();
    RunSeconds(6);
    EXPECT_EQ(moneyText->text, "scene money");
    EXPECT_EQ(hardText->text, "scene hard");
    EXPECT_EQ(levelText->text, "scene level");
    // A currency manager after the wait: its changes still reach the HUD through the events.
    CurrencyManager* currency = StartCurrency();
    currency->AddSoftCurrency(20);
    EXPECT_EQ(moneyText->text, "20");
}

TEST_F(HudTest, TheLevelAreaShowsExperienceAgainstTheNextThresholdAndMaxAtTheTop) {
    StartCurrency();
    LevelManager* levels = StartLevels();
    MakeManager();
    Frames(2);
    RunSeconds(0.5);
    EXPECT_EQ(levelText->text, "1");
    EXPECT_EQ(expText->text, "0/100");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);

    // 120 is past the second threshold, 100, so the level is 2 and the next threshold is 300. The
    // bar counts from zero and not from the level's own start: 120 / 300 = 0.4, where (120 - 100)
    // / 200 would give 0.1.
    levels->AddExperience(120);
    RunSeconds(0.5);
    EXPECT_EQ(levelText->text, "2");
    EXPECT_EQ(expText->text, "120/300");
    EXPECT_NEAR(bar->fillAmount(), 0.4f, 1e-5f);

    // The total of 320 passes the last threshold, 300. There is no next one to divide by, so the
    // text reads MAX and the bar is full.
    levels->AddExperience(200);
    RunSeconds(0.5);
    EXPECT_EQ(levelText->text, "3");
    EXPECT_EQ(expText->text, "MAX");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

TEST_F(HudTest, TheLevelBarIsTweenedOverFourTenthsOfASecond) {
    StartCurrency();
    StartLevels();
    Ostrel::UIManager* manager = MakeManager();
    Frames(2);
    RunSeconds(0.5);
    // The bar has settled at 0, and 50 of 100 makes 0.5 its new end. After 0.2 seconds it must be
    // strictly between the two, with loose bounds because the ease is not assumed; after 0.45
    // seconds in all it must have arrived.
    manager->UpdateLevelArea(1, 50, 100);
    RunSeconds(0.2);
    EXPECT_GT(bar->fillAmount(), 0.05f);
    EXPECT_LT(bar->fillAmount(), 0.5f);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
}

TEST_F(HudTest, AMissingHardCurrencyLabelIsReportedInsteadOfBreakingTheChange) {
    CurrencyManager* currency = StartCurrency();
    Ostrel::UIManager* manager = MakeManager(false);
    // Just the money label is set, on the manager and in the fixture alike, so the hard currency
    // label stays missing.
    manager->moneyText = moneyText = Label("Money Text", "scene money");
    Frames(2);
    // The balance must change even though its label can't be written. The soft currency change
    // further down shows that the HUD goes on receiving events after the reported one.
    EXPECT_NO_THROW(currency->AddHardCurrency(5));
    EXPECT_EQ(currency->GetHardCurrencyBalance(), 5);
    EXPECT_TRUE(LogContains("hardCurrencyText is not set"));
    currency->AddSoftCurrency(7);
    EXPECT_EQ(moneyText->text, "7");
}

TEST_F(HudTest, TheStartButtonHidesTheStartScreenAndStartsTheGame) {
    Engine::GameObject* canvas = CreateObject("HUD Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* panel = Engine::GameObject::Create("Start Panel", canvas->transform());
    panel->AddComponent<Engine::RectTransform>()->SetSizeDelta({400, 400});
    Engine::GameObject* buttonObject = Engine::GameObject::Create("Start Button", panel->transform());
    buttonObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 80});
    buttonObject->AddComponent<Engine::Image>();
    auto* button = buttonObject->AddComponent<Engine::Button>();

    Engine::GameObject* startObject = CreateObject("Start UI");
    // The start screen stays inactive until its panel and button are set, so it finds both when it
    // wakes.
    startObject->SetActive(false);
    auto* start = startObject->AddComponent<StartUI>();
    start->startPanel = panel;
    start->startButton = button;
    startObject->SetActive(true);

    Engine::GameObject* managerObject = CreateObject("Game Manager");
    auto* game = managerObject->AddComponent<Ostrel::GameManager>();
    Frame();
    // Analytics are cleared and the tap count is taken after the first frame, so what is counted
    // below comes from the click and not from the start-up.
    Engine::Analytics::Clear();
    const int medium = Engine::Haptics::TapCounts().medium;
    EXPECT_EQ(game->GameState(), Ostrel::GameManager::GameStates::NotStarted);

    ASSERT_TRUE(Engine::UiDriver::Click("Start Button"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(game->GameState(), Ostrel::GameManager::GameStates::Started);
    EXPECT_EQ(Engine::Haptics::TapCounts().medium, medium + 1);
    // Exactly one progression event is expected, so a start that reported twice would fail here.
    auto sent = Progressions("engagement_with_core_gameplay");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].status, Engine::GAProgressionStatus::Complete);
}

} // namespace
} // namespace UiGameTests
