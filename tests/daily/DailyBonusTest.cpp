/*
 * Plays the daily bonus through simulated launches: seven records, one per day, go to a manager,
 * and the cases report dates, claim through cells and check streak, week count and balance. The
 * fixture owns the records and the list, so a manager started after a relaunch meets the same
 * objects. The manager must exist before the date is reported, because the report is an event that
 * a later listener would miss. Panel cases add the canvas, its templates and the reward component
 * between those two steps.
 */
#include "DailyFixture.h"

#include "Ads/AdReward.h"
#include "DailyBonus/DailyBonusItemUI.h"
#include "DailyBonus/DailyBonusManager.h"
#include "DailyBonus/DailyBonusUI.h"

#include "engine/content/ContentValue.h"
#include "engine/content/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"

#include <memory>

namespace DailyTests {
namespace {

using DailyBonus::DailyBonusManager;
using DailyBonus::DailyBonusSO;

class DailyBonusTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        // One hard-currency record per day; day 4 is a hoverboard ride.
        for (int day = 1; day <= 7; ++day) {
            std::unique_ptr<DailyBonusSO> record;
            if (day == 4) {
                auto vehicle = std::make_unique<DailyBonus::VehicleDailyBonusSO>();
                vehicle->VehicleLifeTimeMinutes = 5;
                record = std::move(vehicle);
            } else {
                auto gems = std::make_unique<DailyBonus::HardCurrencyDailyBonusSO>();
                // The amounts differ by day, so a balance shows which days were paid. Day 4 adds
                // no currency, and a full first week comes to 10+20+30+50+60+70 = 240.
                gems->CurrencyAmount = day * 10;
                record = std::move(gems);
            }
            record->dailyBonusName = "Day" + std::to_string(day);
            record->Day = day;
            // The list gets a plain pointer while `records` takes ownership on the next line.
            // Moving the unique_ptr leaves the record where it is, so the pointer stays valid.
            list.DailyBonusList.emplace_back(record.get());
            records.push_back(std::move(record));
        }
        StartManager();
    }
    void StartManager() {
        manager = CreateObject("Daily Bonus")->AddComponent<DailyBonusManager>();
        // Set before the frame runs, so the component has its list by its first frame.
        manager->dailyBonusList = Engine::Ref<DailyBonus::DailyBonusListSO>(&list);
        Frame();
    }
    // A launch `days` after the last one, on the same data.
    void LaunchAfter(int days) {
        // Copied before the clock moves, because the report carries the date of the previous
        // launch.
        const Engine::DateTime last = now;
        // The LL suffix keeps the product in 64 bits; as a 32-bit int it would overflow from 25
        // days on. A negative `days` turns the clock back.
        now = Engine::DateTime::FromTotalMilliseconds(now.TotalMilliseconds() + days * 86400000LL);
        Relaunch();
        StartManager();
        // Comes after StartManager so that the new manager hears it. Zero or negative days are
        // reported as no new day.
        ReportDate(days > 0, last);
    }
    // Today's record claimed through a cell, as the panel does.
    bool ClaimToday(bool doubled = false) {
        // False means either that nothing is served today or that the cell refused. Each call
        // builds a new cell, so a refused second claim comes from the record's state and not from
        // a spent cell.
        DailyBonusSO* today = manager->GetActiveLastDailyBonus();
        if (!today) return false;
        auto* cell = CreateObject("Cell")->AddComponent<DailyBonus::CurrencyDailyBonusItemUI>();
        cell->Init(today);
        return doubled ? cell->Claim2x() : cell->Claim();
    }
    int Streak() const { return DailyBonusManager::DailyStreakCount(); }
    int Week() const { return DailyBonusManager::WeeklyCount(); }

    DailyBonus::DailyBonusListSO list;
    std::vector<std::unique_ptr<DailyBonusSO>> records;
    // Replaced by each StartManager, so read it again after a launch instead of keeping a copy.
    DailyBonusManager* manager = nullptr;

    // What the DailyBonusPanelTest cases start from.
    void StartPanel() {
        cellPrefab.root = Engine::ContentDocument::Parse(
            R"({"name": "Gem Cell", "components": [{"type": "CurrencyDailyBonusItemUI"}]})");
        placeholder.root = Engine::ContentDocument::Parse(R"({"name": "Placeholder"})");
        // The real cell's template comes from the record, while the placeholders' templates come
        // from the panel.
        for (auto& record : records)
            record->DailyBonusItemUITemplate = Engine::Ref<Engine::Prefab>(&cellPrefab);
        Engine::GameObject* go = CreateObject("Daily Bonus Canvas");
        // The panel is an object apart from the one holding the component, so switching it off
        // leaves the component's own object active.
        panelObject = CreateObject("Daily Bonus Panel");
        row = CreateObject("Row")->transform();
        slot = CreateObject("Day Seven")->transform();
        reward = go->AddComponent<Ostrel::Ads::AdRewards::AdReward>();
        ui = go->AddComponent<DailyBonus::DailyBonusUI>();
        ui->panel = Engine::Ref<Engine::GameObject>(panelObject);
        ui->dailyBonusItemParent = Engine::Ref<Engine::Transform>(row);
        ui->dailyBonusDaySevenParent = Engine::Ref<Engine::Transform>(slot);
        ui->dummyDailyBonusItemUITemplate = Engine::Ref<Engine::Prefab>(&placeholder);
        ui->dummyDailyBonusItemUIDaySevenTemplate = Engine::Ref<Engine::Prefab>(&placeholder);
        manager->dailyBonusUI = Engine::Ref<DailyBonus::DailyBonusUI>(ui);
        Frame();
    }
    // Cases that expect the panel to open call this before they report the date.
    void SetTutorialsDone() { store->SetData<int>("core-tutorials-completed", 1); }

    // The templates are referred to by address, so they have to be members that outlive
    // StartPanel.
    Engine::Prefab cellPrefab, placeholder;
    Engine::GameObject* panelObject = nullptr;
    Engine::Transform *row = nullptr, *slot = nullptr;
    Ostrel::Ads::AdRewards::AdReward* reward = nullptr;
    DailyBonus::DailyBonusUI* ui = nullptr;
};

TEST_F(DailyBonusTest, TheFirstRunServesDayOneOfWeekOne) {
    // The last date equals the present one, so the new-day flag alone marks this as a first run.
    ReportDate(true, now);
    EXPECT_TRUE(manager->IsInitCompleted());
    EXPECT_EQ(Streak(), 1);
    EXPECT_EQ(Week(), 1);
    ASSERT_EQ(manager->ActiveDailyBonusList().size(), 1u);
    EXPECT_EQ(manager->GetActiveLastDailyBonus()->Day, 1);
    EXPECT_TRUE(manager->GetActiveLastDailyBonus()->IsActive());
}

TEST_F(DailyBonusTest, ClaimingEachDayWalksTheStreakToDaySevenThenWeekTwoDoublesEveryAmount) {
    ReportDate(true, now);
    int expected = 0;
    for (int day = 1; day <= 7; ++day) {
        ASSERT_EQ(Streak(), day);
        ASSERT_EQ(manager->ActiveDailyBonusList().size(), static_cast<size_t>(day)) << "the streak so far";
        EXPECT_EQ(manager->GetActiveLastDailyBonus()->Day, day);
        ASSERT_TRUE(ClaimToday());
        if (day != 4) expected += day * 10;
        EXPECT_EQ(currencies->GetHardCurrencyBalance(), expected) << "day " << day;
        EXPECT_FALSE(ClaimToday()) << "a claimed bonus pays once";
        // The launch after day 7 is the one that rolls over, which is why the loop ends on day 1
        // of week 2.
        LaunchAfter(1);
    }
    EXPECT_EQ(Week(), 2);
    EXPECT_EQ(Streak(), 1);
    ASSERT_EQ(manager->ActiveDailyBonusList().size(), 1u);
    auto* cell = CreateObject("Cell")->AddComponent<DailyBonus::CurrencyDailyBonusItemUI>();
    auto* dayText = CreateObject("Day")->AddComponent<Engine::TextLabel>();
    auto* amountText = CreateObject("Amount")->AddComponent<Engine::TextLabel>();
    cell->dayText = Engine::Ref<Engine::TextLabel>(dayText);
    cell->currencyAmountText = Engine::Ref<Engine::TextLabel>(amountText);
    cell->Init(manager->GetActiveLastDailyBonus());
    // The label counts on across weeks: 7 days of week 1 plus day 1 gives 8. The amount is day 1's
    // 10 times week 2, so 20.
    EXPECT_EQ(dayText->text, "Day 8");
    EXPECT_EQ(amountText->text, "20");
    ASSERT_TRUE(cell->Claim2x()); // with the video: twice the week's doubled amount
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), expected + 40);
}

TEST_F(DailyBonusTest, AVehicleDayInWeekTwoShowsAndGivesTwiceTheMinutes) {
    DailyBonusManager::SetWeeklyCount(2);
    auto* cell = CreateObject("Cell")->AddComponent<DailyBonus::VehicleDailyBonusItemUI>();
    auto* minutes = CreateObject("Minutes")->AddComponent<Engine::TextLabel>();
    cell->vehicleLifeTimeText = Engine::Ref<Engine::TextLabel>(minutes);
    // No date is reported here, so the record is made active by hand. Index 3 is day 4, and its 5
    // minutes times week 2 give 10.
    records[3]->SetIsActive(true);
    cell->Init(records[3].get());
    EXPECT_EQ(minutes->text, "10m");
}

TEST_F(DailyBonusTest, MissedClaimsAndSkippedDaysRestartTheStreak) {
    ReportDate(true, now);
    ASSERT_TRUE(ClaimToday());
    LaunchAfter(1);
    ASSERT_TRUE(ClaimToday());
    LaunchAfter(1);
    ASSERT_EQ(Streak(), 3);
    // Raised from 1 so that a kept week count can be told from one reset to 1.
    DailyBonusManager::SetWeeklyCount(3);

    LaunchAfter(1); // day 3 was served but not claimed
    EXPECT_EQ(Streak(), 1);
    EXPECT_EQ(Week(), 3) << "a missed claim keeps the week count";
    EXPECT_EQ(manager->ActiveDailyBonusList().size(), 1u);
    EXPECT_FALSE(records[1]->IsClaimed()) << "a restart clears the streak's flags";

    ASSERT_TRUE(ClaimToday());
    // Today's bonus was claimed, so the gap of two dates alone resets both the streak and the week
    // count.
    LaunchAfter(2); // a whole day without a launch
    EXPECT_EQ(Streak(), 1);
    EXPECT_EQ(Week(), 1);
}

TEST_F(DailyBonusTest, DaysAreCountedByCalendarDateAcrossTheYear) {
    struct Case {
        Engine::DateTime earlier, later;
        int days;
    };
    // Dates count, not elapsed hours: two minutes across midnight make 1 day, 14 hours within one
    // date make 0. The 2028 case passes over 29 February, hence 2, and a reversed pair gives a
    // negative count.
    const Case cases[] = {
        {At(2026, 12, 31, 23, 59), At(2027, 1, 1, 0, 1), 1},
        {At(2027, 3, 1, 8), At(2027, 3, 1, 22), 0},
        {At(2026, 3, 1), At(2027, 3, 1), 365},
        {At(2028, 2, 28), At(2028, 3, 1), 2},
        {At(2027, 1, 2), At(2027, 1, 1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyBonusManager::DaysBetween(c.earlier, c.later), c.days)
            << c.earlier.ToInvariantString() << " to " << c.later.ToInvariantString();
}

TEST_F(DailyBonusTest, NewYearsDayAfterAClaimOnNewYearsEveContinuesTheStreak) {
    now = At(2026, 12, 31, 20);
    ReportDate(true, now);
    ASSERT_TRUE(ClaimToday());
    // The last launch is put at the final minute of the year, so the added day lands on 1 January
    // at 23:59 and the year changes between the two dates.
    now = At(2026, 12, 31, 23, 59);
    LaunchAfter(1);
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(Streak(), 2);
    EXPECT_EQ(manager->GetActiveLastDailyBonus()->Day, 2);
}

TEST_F(DailyBonusTest, AClockSetBackServesNothingAndChangesNothing) {
    ReportDate(true, now);
    ASSERT_TRUE(ClaimToday());
    // The last date now lies one day ahead of the clock. The claimed flag has to survive this, or
    // turning the clock back would let day 1 be paid again.
    LaunchAfter(-1);
    EXPECT_TRUE(manager->ActiveDailyBonusList().empty());
    EXPECT_TRUE(records[0]->IsClaimed());
    EXPECT_EQ(Streak(), 1);
}

// The panel: a cell template prefab, and the reward component whose granted video doubles the claim.
using DailyBonusPanelTest = DailyBonusTest;

TEST_F(DailyBonusPanelTest, StaysClosedUntilTheCoreTutorialsAreDone) {
    StartPanel();
    ReportDate(true, now);
    // The same three frames in which the panel opens in the next case, so staying closed is not
    // just a matter of checking too early.
    Frames(3);
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(DailyBonusPanelTest, OpensWithSevenCellsAndTheDoubledClaimPaysTwiceAfterAVideo) {
    StartPanel();
    SetTutorialsDone();
    ReportDate(true, now);
    Frames(3);
    ASSERT_TRUE(ui->IsVisible());
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(ui->CellCount(), 7);
    EXPECT_EQ(row->children().size(), 6u);  // today's cell and five placeholders
    EXPECT_EQ(slot->children().size(), 1u); // the day-seven placeholder
    ASSERT_NE(ui->TodayDailyBonusItemUI(), nullptr);

    ui->HandleClaim2xButton(); // no video is ready: nothing happens
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 0);
    EXPECT_TRUE(ui->IsVisible());
    // Raised directly in place of a real video. Day 1 of week 1 pays 10, doubled to 20.
    reward->OnRewardGranted().Raise(); // the video was watched
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 20);
    EXPECT_FALSE(ui->IsVisible());
    reward->OnRewardGranted().Raise(); // a second grant pays nothing more
    ui->HandleClaimButton();
    EXPECT_EQ(currencies->GetHardCurrencyBalance(), 20);
}

TEST_F(DailyBonusPanelTest, ATodaysBonusAlreadyClaimedKeepsThePanelClosed) {
    StartPanel();
    SetTutorialsDone();
    ReportDate(true, now);
    // Claimed through a loose cell, so the panel has to learn of it from the record when the date
    // is reported again.
    ASSERT_TRUE(ClaimToday());
    ReportDate(false, now);
    Frames(3);
    EXPECT_FALSE(ui->IsVisible());
}

} // namespace
} // namespace DailyTests
