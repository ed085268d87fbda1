// Currencies: adding and spending with their events and clamping, the manager's errors and analytics, the
// delayed tracker report, and the balance reaching the key-value store in the frame of the change.
#include "economy/EconomyFixture.h"

#include "engine/io/Files.h"

#include <fstream>

namespace EconomyTests {
namespace {

using Ostrel::CurrencySystem::CurrencyManager;

// Each test starts with one manager on its own object and with two lists that collect, in order,
// the values passed to the soft and hard currency events. Most tests clear a list after their
// preparing call, so that the later comparison covers only the step under test.
class CurrencyTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        manager = CreateObject("Currency")->AddComponent<CurrencyManager>();
        // The events are static members of the manager class, not of one object. The recording
        // therefore goes on when a test destroys this manager and makes another.
        CurrencyManager::OnSoftCurrencyChanged.Subscribe([this](int b) { softEvents.push_back(b); });
        CurrencyManager::OnHardCurrencyChanged.Subscribe([this](int b) { hardEvents.push_back(b); });
    }
    // The fallback of -1 keeps a key that was never written apart from a stored balance of 0,
    // which the clamping test expects.
    int Stored(const char* key) { return store->GetData<int>(key, -1); }

    CurrencyManager* manager = nullptr;
    std::vector<int> softEvents, hardEvents;
};

TEST_F(CurrencyTest, AmountsOfZeroOrLessAreIgnoredWithoutEvents) {
    manager->AddSoftCurrency(50);
    softEvents.clear();
    for (int amount : {0, -5}) {
        manager->AddSoftCurrency(amount);
        manager->RemoveSoftCurrency(amount);
    }
    EXPECT_EQ(manager->GetSoftCurrencyBalance(), 50);
    EXPECT_TRUE(softEvents.empty());
    // Four calls are refused but the text appears twice, so it is not written for each refusal.
    // The hard currency test below ties it to a removal.
    EXPECT_EQ(CountLines("Something wrong happened."), 2);
}

TEST_F(CurrencyTest, AddingHardCurrencyReportsEvenAnIgnoredAmount) {
    manager->AddHardCurrency(7);
    manager->AddHardCurrency(0);
    EXPECT_EQ(manager->GetHardCurrencyBalance(), 7);
    EXPECT_EQ(hardEvents, std::vector<int>{7});
    auto events = Progressions("hc_earn");
    // Each add sends a balance entry and then an amount entry, so two calls give four. The count
    // must be fatal when wrong, because the loop indexes the four expected rows by the number of
    // events received.
    ASSERT_EQ(events.size(), 4u);
    struct Expected {
        const char* part;
        // The ignored add of 0 raises no currency event, yet it still reports the unchanged
        // balance 7 together with the amount 0.
        int value;
    } expected[] = {{"balance_hc", 7}, {"amount_hc", 7}, {"balance_hc", 7}, {"amount_hc", 0}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].status, Engine::GAProgressionStatus::Complete);
        EXPECT_EQ(events[i].parts, (std::vector<std::string>{"hc_earn", expected[i].part}));
        EXPECT_EQ(events[i].score, expected[i].value);
    }
}

TEST_F(CurrencyTest, RemovingHardCurrencyReportsOnlyARealSpend) {
    manager->AddHardCurrency(10);
    manager->RemoveHardCurrency(0);
    // This is checked before the real spend, so the two entries found later can only come from the
    // removal of 4.
    EXPECT_TRUE(Progressions("hc_spent").empty());
    ASSERT_EQ(CountLines("Something wrong happened."), 1);
    // CountLines matches the text alone. The loop finds that line again to check that it was
    // logged as a warning.
    for (auto& line : logLines)
        if (line.text == "Something wrong happened.") {
            EXPECT_EQ(line.type, Engine::LogType::Warning);
        }

    manager->RemoveHardCurrency(4);
    auto events = Progressions("hc_spent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].parts[1], "balance_hc");
    // The balance entry carries the value after the spend, 10 - 4 = 6, while the amount entry
    // carries the 4 as a positive number.
    EXPECT_EQ(events[0].score, 6);
    EXPECT_EQ(events[1].parts[1], "amount_hc");
    EXPECT_EQ(events[1].score, 4);
}

TEST_F(CurrencyTest, ASpendBelowZeroStopsAtZeroWithBothEventsAndIsStoredAtOnce) {
    manager->AddSoftCurrency(30);
    softEvents.clear();
    manager->RemoveSoftCurrency(40);
    EXPECT_EQ(manager->GetSoftCurrencyBalance(), 0);
    // The unclamped result is announced first, 30 - 40 = -10, and the clamped 0 follows. A
    // subscriber must therefore cope with a negative value that is corrected by the next event.
    EXPECT_EQ(softEvents, (std::vector<int>{-10, 0}));
    EXPECT_EQ(Stored("soft_currency"), 0); // the same frame, no 2 s wait
}

TEST_F(CurrencyTest, SubscribersSeeTheOldBalanceAndTheNewOneAsArgument) {
    manager->AddSoftCurrency(20);
    std::vector<std::pair<int, int>> seen;
    CurrencyManager::OnSoftCurrencyChanged.Subscribe(
        [&](int newBalance) { seen.emplace_back(manager->GetSoftCurrencyBalance(), newBalance); });
    manager->AddSoftCurrency(5);
    // The event is raised before the balance itself changes: with 20 held and 5 added, the getter
    // still answers 20 while the argument is 25. A handler that needs the new balance has to use
    // its argument.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{20, 25}}));
}

TEST_F(CurrencyTest, TheTrackerReportsOnceTwoSecondsAfterTheLastChangeOfABurst) {
    std::vector<std::pair<float, int>> reports;
    // Each report is kept with its game time, so that the delay can be measured from the last
    // change and not from the first.
    manager->SoftCurrencyTracker()->OnCurrencyTrackerUpdated.Subscribe(
        [&](int difference) { reports.emplace_back(Engine::Time::GameTime(), difference); });
    float lastChange = 0;
    // The changes come 0.5 s apart, less than the tracker's 2 s, so each one starts the wait
    // again. The stored balance after change i is the sum 1 + 2 + ... + i: 1, 3, 6 and finally 55.
    for (int i = 1; i <= 10; ++i) {
        manager->AddSoftCurrency(i);
        lastChange = Engine::Time::GameTime();
        EXPECT_EQ(Stored("soft_currency"), i * (i + 1) / 2) << "stored with the change " << i;
        RunSeconds(0.5);
    }
    EXPECT_TRUE(reports.empty());
    // The loop already ran 0.5 s after the last change, so 1.6 s more makes 2.1 s, just past the
    // delay.
    RunSeconds(1.6);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].first - lastChange, 2.0f, 0.05f);
    EXPECT_EQ(reports[0].second, 10); // the last change's difference, not the burst's sum
    // Another 3 s is longer than a whole wait, which shows that a report does not repeat without a
    // new change.
    RunSeconds(3);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(CurrencyTest, ABalanceChangedJustBeforeAKillSurvivesTheRestart) {
    store->SetData<int>("soft_currency", 100);
    // The restart turns the seeded value into one loaded from disk. The manager made in SetUp does
    // not outlast it, hence the new one on the next line.
    Restart();
    manager = CreateObject("Currency")->AddComponent<CurrencyManager>();
    ASSERT_EQ(manager->GetSoftCurrencyBalance(), 100);
    manager->RemoveSoftCurrency(60);
    // The scheduler's next pass writes the store's one file; the run then ends well before the tracker's 2 s.
    RunSeconds(1.1);
    // After the reset the runtime gets the same data folder and the test's clock again before the
    // save system starts, so the new manager reads what the first run wrote.
    Engine::Runtime::Get().Reset(); // killed: no quit path
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Time::SetRealClock(clock.Source());
    cafe = nullptr;
    StartSaveSystem();
    manager = CreateObject("Currency")->AddComponent<CurrencyManager>();
    EXPECT_EQ(manager->GetSoftCurrencyBalance(), 40);
}

TEST_F(CurrencyTest, CallsBeforeTheCurrenciesExistThrowTheirTexts) {
    // Balances outlive the manager that created them, so without this reset the calls below would
    // find the currencies made in SetUp and would not throw.
    CurrencyManager::ResetProcessState();
    Engine::GameObject* inactive = CreateObject("Unstarted Currency");
    inactive->SetActive(false);
    auto* unstarted = inactive->AddComponent<CurrencyManager>(); // no Awake while inactive
    struct Case {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { unstarted->AddSoftCurrency(1); }, "Soft currency is not initialized."},
        {[&] { unstarted->RemoveSoftCurrency(1); }, "Soft currency is not initialized."},
        {[&] { unstarted->AddHardCurrency(1); }, "Hard currency is not initialized."},
        {[&] { unstarted->RemoveHardCurrency(1); }, "Hard currency is not initialized."},
    };
    for (auto& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw. It records a failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    Ostrel::CurrencySystem::SoftCurrency keyless("", nullptr);
    // Pointers to the base class's members let one loop check that saving and loading both refuse
    // to work without a key.
    for (auto call : {&Ostrel::CurrencySystem::CurrencyBase::SaveBalance,
                      &Ostrel::CurrencySystem::CurrencyBase::LoadBalance}) {
        try {
            (keyless.*call)();
            ADD_FAILURE() << "no exception without a key";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Currency key is not set!");
        }
    }
}

TEST_F(CurrencyTest, AManagerOfAReloadedSceneReusesTheBalancesAndForwardsOnce) {
    manager->AddSoftCurrency(70);
    Engine::Object::Destroy(manager->gameObject());
    // The frame lets the destruction finish before the next manager is made. A manager that finds
    // an earlier one still alive removes itself, as the next test shows.
    Frame();
    auto* second = CreateObject("Currency Again")->AddComponent<CurrencyManager>();
    ASSERT_EQ(CurrencyManager::Instance(), second);
    EXPECT_EQ(second->GetSoftCurrencyBalance(), 70);
    softEvents.clear();
    second->AddSoftCurrency(5);
    // 70 + 5 gives one event of 75. If the second manager added another forwarding to the shared
    // currency, the list would hold 75 twice.
    EXPECT_EQ(softEvents, std::vector<int>{75});
}

TEST_F(CurrencyTest, ALaterManagerInTheSameSceneRemovesItself) {
    // The Ref turns false once its object is destroyed, whereas a raw pointer could not be asked
    // after the frame.
    Engine::Ref<CurrencyManager> duplicate = CreateObject("Second Currency")->AddComponent<CurrencyManager>();
    Frame();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(CurrencyManager::Instance(), manager);
    manager->AddSoftCurrency(3);
    EXPECT_EQ(softEvents, std::vector<int>{3});
}

TEST_F(CurrencyTest, TheEncryptedBalanceFileRoundTripsAndBadFilesLeaveTheBalance) {
    auto* soft = CurrencyManager::SoftCurrency();
    manager->AddSoftCurrency(321);
    soft->SaveBalanceSecurely();
    const auto file = dataDir / "soft_currency.txt";
    ASSERT_TRUE(Engine::Files::Exists(file));
    // This takes the balance to 300, away from the saved 321, so that the load has a visible
    // effect.
    manager->RemoveSoftCurrency(21);
    soft->LoadBalanceSecurely();
    EXPECT_EQ(soft->Balance(), 321);

    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before it is loaded.
    std::ofstream(file, std::ios::trunc) << "not a cipher";
    soft->LoadBalanceSecurely();
    EXPECT_EQ(soft->Balance(), 321);
    EXPECT_TRUE(LogContains("Failed to parse balance from file."));

    std::filesystem::remove(file);
    soft->LoadBalanceSecurely();
    // With no file the balance in memory stays 321; the default balance named in the log does not
    // replace it.
    EXPECT_EQ(soft->Balance(), 321);
    EXPECT_TRUE(LogContains("Balance file not found. Initializing with default balance."));
}

} // namespace
} // namespace EconomyTests
