/*
 * Checks how daily quests are drawn, counted, claimed and kept. A date report makes the manager
 * draw five quests from the fixture's pool of seven; game events raised by the cases then move
 * their progress, and a claim pays hard currency once. The report has to come before the events,
 * since progress counts towards drawn quests. The fixture owns the quests, so its pointers stay
 * good across relaunches. The final case needs no fixture and checks the text of the time left
 * until midnight.
 */
#include "DailyFixture.h"

#include "DailyQuest/DailyCleanQuest.h"
#include "DailyQuest/DailyQuestManager.h"
#include "DailyQuest/EmployeeQuest.h"
#include "DailyQuest/QuestEvents.h"
#include "DailyQuest/TimeToMidnight.h"

#include "engine/io/PlayerPrefs.h"

#include <memory>

namespace DailyTests {
namespace {

using Ostrel::DailyQuestBase;
using Ostrel::DailyQuestManager;
using Ostrel::EmployeeType;
using Ostrel::QuestEvents;
using State = DailyQuestBase::QuestState;

class DailyQuestTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        // Seven quests; the five of the lowest levels are, in pool order among equal levels: clean, hire,
        // upgrade (level 1 and 2), then "clean more" (2) and "hire cleaner" (3).
        clean = AddQuest<Ostrel::DailyCleanQuest>("Clean 3", 3, 5, 1);
        hireAny = AddQuest<Ostrel::HireEmployeeQuest>("Hire anyone", 1, 10, 1);
        // Third in the pool but of the highest level, so a draw that simply took the first five
        // would wrongly include it.
        AddQuest<Ostrel::DailyCleanQuest>("Clean 25", 25, 30, 5);
        upgradeAny = AddQuest<Ostrel::EmployeeUpgradeQuest>("Upgrade anyone", 1, 10, 2);
        AddQuest<Ostrel::DailyCleanQuest>("Clean 10", 10, 15, 2);
        hireCleaner = AddQuest<Ostrel::HireEmployeeQuest>("Hire cleaner", 2, 15, 3);
        // The other hire quest and "Upgrade anyone" keep the default type, which counts an
        // employee of any kind.
        hireCleaner->employeeType = EmployeeType::Cleaner;
        AddQuest<Ostrel::EmployeeUpgradeQuest>("Upgrade cleaner", 1, 20, 4);
        StartManager();
    }
    // Returns the concrete type so that SetUp can set fields such as employeeType. The raw pointer
    // is taken before the move and stays valid, because the quest itself does not move, even when
    // `records` grows.
    template <class Q> Q* AddQuest(const std::string& name, int target, int reward, int level) {
        auto quest = std::make_unique<Q>();
        quest->QuestName = name;
        quest->TargetProgress = target;
        quest->RewardAmount = reward;
        quest->QuestLevel = level;
        Q* raw = quest.get();
        pool.DailyQuestsPool.emplace_back(raw);
        records.push_back(std::move(quest));
        return raw;
    }
    void StartManager() {
        manager = CreateObject("Daily Quests")->AddComponent<DailyQuestManager>();
        // Assigned before the frame runs, so the pool is in place by the manager's first frame.
        manager->dailyQuestPool = Engine::Ref<Ostrel::DailyQuestPool>(&pool);
        Frame();
    }
    // Keeps the manager's own order, which the draw case compares exactly.
    std::vector<std::string> TodayNames() const {
        std::vector<std::string> names;
        for (const DailyQuestBase* q : manager->DailyQuests())
            names.push_back(q->QuestName);
        return names;
    }
    // The event is shared by the whole process rather than owned by a manager, so whatever is
    // subscribed at that moment counts it.
    static void Clean(int times) {
        for (int i = 0; i < times; ++i)
            QuestEvents::OnCleaningCompleted.Invoke();
    }

    Ostrel::DailyQuestPool pool;
    std::vector<std::unique_ptr<DailyQuestBase>> records;
    DailyQuestManager* manager = nullptr;
    DailyQuestBase* clean = nullptr;
    Ostrel::EmployeeQuest* hireAny = nullptr;
    Ostrel::EmployeeQuest* upgradeAny = nullptr;
    Ostrel::EmployeeQuest* hireCleaner = nullptr;
};

TEST_F(DailyQuestTest, ANewDayDrawsTheFiveQuestsOfTheLowestLevelsEachActiveAtZero) {
    ReportDate(true, now);
    // The levels drawn are 1, 1, 2, 2 and 3, leaving out 4 and 5. Equal levels keep their pool
    // order, so "Upgrade anyone" stands before "Clean 10".
    EXPECT_EQ(TodayNames(), (std::vector<std::string>{"Clean 3", "Hire anyone", "Upgrade anyone", "Clean 10",
                                                      "Hire cleaner"}));
    for (const DailyQuestBase* q : manager->DailyQuests()) {
        EXPECT_EQ(q->State(), State::Active) << q->QuestName;
        EXPECT_EQ(q->CurrentProgress(), 0) << q->QuestName;
        EXPECT_TRUE(q->IsActive()) << q->QuestName;
    }
    EXPECT_FALSE(records[2]->IsActive()); // "Clean 25" was not drawn
}

TEST_F(DailyQuestTest, ACleanQuestCountsToItsTargetAndPaysOnceOnClaim) {
    ReportDate(true, now);
    int completions = 0;
    // The handler refers to a local variable, so it must be unsubscribed before the test returns.
    // The checks in between are EXPECTs, which do not return early and so cannot skip that.
    const auto sub = DailyQuestBase::OnQuestCompleted.Subscribe([&] { ++completions; });
    Clean(2);
    EXPECT_EQ(clean->State(), State::Active);
    EXPECT_FALSE(manager->IsAnyQuestReadyToClaim());
    EXPECT_FALSE(clean->ClaimReward(currencies)); // not completed: nothing paid
    Clean(1);
    EXPECT_EQ(clean->CurrentProgress(), 3);
    EXPECT_EQ(clean->State(), State::Completed);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(LogContains("Clean 3 Completed"));
    EXPECT_TRUE(manager->IsAnyQuestReadyToClaim());
    Clean(4); // past the target nothing more counts
    EXPECT_EQ(clean->CurrentProgress(), 3);
    EXPECT_EQ(completions, 1);

    EXPECT_TRUE(clean->ClaimReward(currencies));
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 5);
    EXPECT_EQ(clean->State(), State::Claimed);
    EXPECT_FALSE(manager->IsAnyQuestReadyToClaim());
    EXPECT_FALSE(clean->ClaimReward(currencies));
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 5);
    DailyQuestBase::OnQuestCompleted.Unsubscribe(sub);
}

TEST_F(DailyQuestTest, EmployeeQuestsCountOnlyTheirKindOrAnyKind) {
    ReportDate(true, now);
    struct Case {
        const char* what;
        void (*raise)();
        int hireAny, hireCleaner, upgradeAny;
    };
    // The numbers are running totals after each step, not increases. "Hire anyone" has a target of
    // 1, so the first hire completes it and later hires leave it at 1.
    const Case cases[] = {
        {"a carrier hired", [] { QuestEvents::OnHireEmployee.Invoke(EmployeeType::Carrier); }, 1, 0, 0},
        {"a cleaner hired", [] { QuestEvents::OnHireEmployee.Invoke(EmployeeType::Cleaner); }, 1, 1, 0},
        {"a cleaner upgraded", [] { QuestEvents::OnEmployeeLevelUp.Invoke(EmployeeType::Cleaner); }, 1, 1, 1},
        {"a second cleaner hired", [] { QuestEvents::OnHireEmployee.Invoke(EmployeeType::Cleaner); }, 1, 2,
         1},
    };
    for (const Case& c : cases) {
        c.raise();
        EXPECT_EQ(hireAny->CurrentProgress(), c.hireAny) << c.what;
        EXPECT_EQ(hireCleaner->CurrentProgress(), c.hireCleaner) << c.what;
        EXPECT_EQ(upgradeAny->CurrentProgress(), c.upgradeAny) << c.what;
    }
    EXPECT_EQ(hireCleaner->State(), State::Completed);
    // Hiring and upgrading must not leak into the cleaning count.
    EXPECT_EQ(clean->CurrentProgress(), 0);
}

TEST_F(DailyQuestTest, ARelaunchOnTheSameDayKeepsTheQuestsTheirProgressAndClaims) {
    ReportDate(true, now);
    Clean(3);
    ASSERT_TRUE(clean->ClaimReward(currencies));
    // One hire meets the target of 1, which leaves this quest completed but unclaimed, next to one
    // that is already claimed.
    QuestEvents::OnHireEmployee.Invoke(EmployeeType::Carrier);
    const std::vector<std::string> drawn = TodayNames();

    Relaunch();
    StartManager();
    // Not a new day, so the manager takes up the quests already drawn instead of resetting them.
    ReportDate(false, now);
    EXPECT_EQ(TodayNames().size(), drawn.size());
    EXPECT_EQ(clean->State(), State::Claimed);
    EXPECT_EQ(hireAny->State(), State::Completed);
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 5);
    EXPECT_FALSE(clean->ClaimReward(currencies)); // claimed before the relaunch: not paid again
    Clean(1);                                     // a quest completed earlier counts no further
    EXPECT_EQ(clean->CurrentProgress(), 3);
}

TEST_F(DailyQuestTest, TheNextDayStartsEveryQuestAgainAtZeroAndUnclaimed) {
    ReportDate(true, now);
    Clean(3);
    ASSERT_TRUE(clean->ClaimReward(currencies));
    // The clock has not moved: the new-day flag alone makes the manager start over. The pool is
    // unchanged, so the same five are drawn and "Clean 3" can pay its 5 a second time.
    ReportDate(true, now);
    EXPECT_EQ(clean->State(), State::Active);
    EXPECT_EQ(clean->CurrentProgress(), 0);
    Clean(3);
    EXPECT_TRUE(clean->ClaimReward(currencies));
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 10);
}

TEST_F(DailyQuestTest, TheSameDayWithoutAnyDrawnQuestDrawsAFreshSet) {
    // The flag says the day is not new, yet with nothing drawn before, the manager must still fill
    // the set or the player would have no quests.
    ReportDate(false, now);
    EXPECT_EQ(TodayNames().size(), 5u);
    Clean(1);
    EXPECT_EQ(clean->CurrentProgress(), 1);
}

TEST_F(DailyQuestTest, TodaysQuestsAreOrderedByNameOrdinally) {
    // Renamed before the draw, because a quest's stored state is kept under a key that contains
    // its name.
    records[0]->QuestName = "alpha";
    hireAny->QuestName = "Beta";
    upgradeAny->QuestName = "Alpha";
    ReportDate(true, now);
    std::vector<std::string> names;
    for (const DailyQuestBase* q : manager->GetDailyQuestsOrderedByName())
        names.push_back(q->QuestName);
    // Ordinal order compares character codes, so capitals come before small letters and "alpha"
    // goes last. An order that ignored case would put it beside "Alpha".
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "Clean 10", "Hire cleaner", "alpha"}));
}

TEST_F(DailyQuestTest, ADestroyedManagerLeavesNoCounterOnTheGameEvents) {
    ReportDate(true, now);
    Clean(1);
    Engine::Object::Destroy(manager->gameObject());
    // Gives the destruction a frame to finish before more events are raised. `manager` must not be
    // used from here on.
    Frame();
    Clean(2);
    EXPECT_EQ(clean->CurrentProgress(), 1);
    // A manager still listening would start a new day and set the progress back to 0, so the 1
    // shows that it has let go of this event too.
    ReportDate(true, now); // no manager hears the report any more
    EXPECT_EQ(clean->CurrentProgress(), 1);
}

TEST_F(DailyQuestTest, AClaimFlagAndItsRewardGoToTheOneStoreThatIsWrittenAsAWhole) {
    ReportDate(true, now);
    Clean(3);
    // Writes out everything pending first, so that the store being dirty afterwards can only come
    // from the claim.
    ASSERT_TRUE(store->TrySaveSync(true));
    EXPECT_FALSE(store->IsDirty());
    ASSERT_TRUE(clean->ClaimReward(currencies));
    // Both changes wait in the key-value store, so its next write carries both or, killed before, neither;
    // no other store holds the quest's state.
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(store->GetData<int>("DailyQuest_Clean 3_completed", 0), 1);
    EXPECT_EQ(store->GetData<int>(Ostrel::CurrencySystem::CurrencyManager::HardCurrency()->CurrencyKey(), 0),
              5);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("DailyQuest_Clean 3_completed"));
    ASSERT_TRUE(store->TrySaveSync(true));
    // No quest manager is started this time, so the claimed state is read from the quest without a
    // manager restoring it.
    Relaunch();
    EXPECT_EQ(clean->State(), State::Claimed);
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 5);
}

TEST(TimeToMidnightTest, ShowsHoursAndMinutesLeftUntilTheNextLocalMidnight) {
    struct Case {
        int hour, minute, second;
        const char* shown;
    };
    // Seconds round the time left up to a whole minute: at 9:00:30 there are 14h 59m 30s left,
    // shown as 15h 0m, and the last second of the day still shows 0h 1m. Midnight itself counts as
    // a full day ahead.
    const Case cases[] = {{10, 0, 0, "14h 0m"}, {18, 45, 0, "5h 15m"}, {18, 0, 0, "6h 0m"},
                          {9, 59, 0, "14h 1m"}, {23, 59, 0, "0h 1m"},  {23, 59, 59, "0h 1m"},
                          {0, 0, 0, "24h 0m"},  {9, 0, 30, "15h 0m"}};
    // The kept text, asked in this order, changes exactly where the made-afresh one does.
    Ostrel::TimeToMidnightText kept;
    // One kept object serves all the cases, and the times also run backwards, as from 18:45 to
    // 18:00, so it must not assume that the clock only advances.
    for (const Case& c : cases) {
        const Engine::DateTime now{2026, 5, 1, c.hour, c.minute, c.second, 0};
        EXPECT_EQ(Ostrel::FormatTimeToMidnight(now), c.shown) << c.hour << ":" << c.minute << ":" << c.second;
        EXPECT_EQ(kept.At(now), c.shown) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

} // namespace
} // namespace DailyTests
