// The default café started at 23:59 on 31 December and played past midnight: the new day brings new quests,
// the next day's bonus and a fresh draw of offers, without a relaunch.
#include "cafe/CafeFixture.h"

#include "DailyBonus/DailyBonusManager.h"
#include "DailyBonus/DailyBonusUI.h"
#include "DailyQuest/DailyQuestManager.h"
#include "DailyQuest/QuestEvents.h"
#include "GameShell/GameManager.h"
#include "SaveUtility/SimpleSave.h"
#include "Shop/SoftCurrencyOffersUI.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace DailyTests {
namespace {

// Ties the local calendar time to the fixture's clock, so letting game seconds pass is enough to
// reach the next date.
class NewYearCafeTest : public CafeTests::CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        const Engine::DateTime start{2026, 12, 31, 23, 59, 0, 0};
        // Computed anew at each call: at clock.now 30 it is 23:59:30, at 60 it is 00:00:00 on 1
        // January 2027. The lambda reads the clock through `this`, so it must not outlive the
        // fixture.
        Engine::Time::SetLocalClock([this, start] { return start.AddSeconds(clock.now); });
    }
    void TearDown() override {
        CafeFixture::TearDown();
        // Taken off after the base teardown, so anything that asks for the time while the café
        // shuts down still gets the test's date. Left in place, it would call into a destroyed
        // fixture.
        Engine::Time::SetLocalClock({});
    }
    static DailyBonus::DailyBonusUI* BonusPanel() {
        return Engine::FindFirstObjectByType<DailyBonus::DailyBonusUI>(true);
    }
};

TEST_F(NewYearCafeTest, MidnightBringsTheNewDaysQuestsBonusAndOffers) {
    ASSERT_NE(Engine::SceneManager::LoadSceneNow("Splash", Engine::LoadSceneMode::Single), nullptr);
    Engine::Log::SetEnabled(true);
    ASSERT_TRUE(RunUntil([] { return Ostrel::SaveUtility::SimpleSave::Instance() != nullptr; }, 2));
    // A player past the core tutorials, so the bonus panel shows itself.
    Ostrel::SaveUtility::SimpleSave::Instance()->SetData<int>("core-tutorials-completed", 1);
    // With the wait above this uses about ten of the sixty seconds before midnight, so the checks
    // and clicks below still belong to 31 December.
    RunSeconds(8, CafeTests::kFrame);

    auto* quests = Ostrel::DailyQuestManager::Instance();
    auto* bonus = DailyBonus::DailyBonusManager::Instance();
    auto* offers = Engine::FindFirstObjectByType<Ostrel::Shop::SoftCurrencyOffersUI>(true);
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(offers, nullptr);
    ASSERT_EQ(quests->DailyQuests().size(), 5u);
    EXPECT_EQ(offers->SelectedOffers().size(), 3u);
    ASSERT_NE(bonus->GetActiveLastDailyBonus(), nullptr);
    EXPECT_EQ(bonus->GetActiveLastDailyBonus()->Day, 1);

    // New Year's Eve: the bonus is claimed through its panel, a quest makes progress, then the game starts.
    ASSERT_TRUE(BonusPanel()->IsVisible());
    ASSERT_TRUE(Engine::UiDriver::Click("Daily Bonus Claim Button"));
    EXPECT_TRUE(bonus->GetActiveLastDailyBonus()->IsClaimed());
    RunSeconds(1, CafeTests::kFrame);
    ASSERT_TRUE(Engine::UiDriver::Click("Start Button"));
    Ostrel::DailyQuestBase* cleanQuest = nullptr;
    for (Ostrel::DailyQuestBase* q : quests->DailyQuests())
        if (q->QuestName == "Clean 3 stations") cleanQuest = q;
    ASSERT_NE(cleanQuest, nullptr);
    // Raised by hand, so no station has to be worked. The progress must leave zero here, or the
    // zero expected after midnight would prove nothing.
    Ostrel::QuestEvents::OnCleaningCompleted.Invoke();
    EXPECT_EQ(cleanQuest->CurrentProgress(), 1);

    // Past midnight.
    ASSERT_TRUE(RunUntil([] { return Engine::Time::Now().year == 2027; }, 70));
    RunSeconds(2, CafeTests::kFrame);
    // The pointer was taken before midnight, so this also relies on the quest object being kept
    // and reset in place, not replaced.
    EXPECT_EQ(cleanQuest->CurrentProgress(), 0) << "a new day starts the quests again";
    EXPECT_TRUE(cleanQuest->IsActive());
    EXPECT_EQ(quests->DailyQuests().size(), 5u);
    EXPECT_EQ(DailyBonus::DailyBonusManager::DailyStreakCount(), 2) << "31 December to 1 January is one day";
    ASSERT_NE(bonus->GetActiveLastDailyBonus(), nullptr);
    EXPECT_EQ(bonus->GetActiveLastDailyBonus()->Day, 2);
    EXPECT_FALSE(bonus->GetActiveLastDailyBonus()->IsClaimed());
    EXPECT_TRUE(BonusPanel()->IsVisible()) << "the new day's bonus is offered";
    EXPECT_EQ(offers->SelectedOffers().size(), 3u);
    // Ten characters cover the whole date, so the check does not depend on anything stored after
    // it.
    const std::string stored = Ostrel::SaveUtility::SimpleSave::Instance()->GetData<std::string>(
        Ostrel::GameManager::LastUpdatedTimeKey, "");
    EXPECT_EQ(stored.substr(0, 10), "01/01/2027");
}

} // namespace
} // namespace DailyTests
