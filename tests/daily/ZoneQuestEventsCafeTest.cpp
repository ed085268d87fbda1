// What buying the default café's zones tells the daily quests: the console room unlocks a room and its two
// sets, each staff zone hires its kind; the PC room comes with the free entrance and is never bought; a
// relaunch that restores the zones says nothing.
#include "cafe/CafeFixture.h"

#include "DailyQuest/QuestEvents.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Zone/Zone.h"

#include "engine/async/WorkerPool.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <vector>

namespace DailyTests {
namespace {

using CafeTests::kFrame;
using Ostrel::EmployeeType;
using Ostrel::QuestEvents;

class ZoneQuestEventsCafeTest : public CafeTests::CafeFixture {
protected:
    struct Counts {
        int pcRoom = 0, pcSetups = 0, consoleRoom = 0, consoleSets = 0;
        std::vector<EmployeeType> hired;
        bool operator==(const Counts&) const = default;
    };
    void SetUp() override {
        CafeFixture::SetUp();
        // The handlers go into process-wide callbacks: added here, taken off at the end.
        QuestEvents::OnUnlockPcRoom += pcRoom;
        QuestEvents::OnUnlockPcSetup += pcSetup;
        QuestEvents::OnUnlockConsoleRoom += consoleRoom;
        QuestEvents::OnUnlockConsoleSet += consoleSet;
        QuestEvents::OnHireEmployee += hire;
    }
    void TearDown() override {
        QuestEvents::OnUnlockPcRoom -= pcRoom;
        QuestEvents::OnUnlockPcSetup -= pcSetup;
        QuestEvents::OnUnlockConsoleRoom -= consoleRoom;
        QuestEvents::OnUnlockConsoleSet -= consoleSet;
        QuestEvents::OnHireEmployee -= hire;
        CafeFixture::TearDown();
    }
    void Relaunch() {
        Engine::Runtime::Get().Quit();
        Engine::WorkerPool::WaitIdle();
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::Time::SetRealClock(clock.Source());
        StartGame();
    }
    // Shows the zone's payment point and pays it in full, as a player standing on it would.
    void Buy(const std::string& zoneName) {
        auto* zone = Engine::GameObject::Find(zoneName)->GetComponent<Ostrel::Zone>();
        auto* point = FindComponentUnder<Ostrel::ZonePaymentHandler>(zoneName, "Zone Payment Point");
        ASSERT_NE(point, nullptr) << zoneName;
        if (zone->State() == Ostrel::ZoneState::Hidden) zone->ChangeState("VisibleButLocked");
        ASSERT_TRUE(RunUntil([&] { return point->IsEnabled() && point->GetRemainingPrice() > 0; }, 2));
        currencies()->AddSoftCurrency(point->GetRemainingPrice());
        point->Pay(point->GetRemainingPrice());
        ASSERT_TRUE(RunUntil([&] { return zone->State() == Ostrel::ZoneState::Unlocked; }, 2)) << zoneName;
    }

    Counts counts;
    Ostrel::Callback<>::Handler pcRoom{[this] { ++counts.pcRoom; }};
    Ostrel::Callback<>::Handler pcSetup{[this] { ++counts.pcSetups; }};
    Ostrel::Callback<>::Handler consoleRoom{[this] { ++counts.consoleRoom; }};
    Ostrel::Callback<>::Handler consoleSet{[this] { ++counts.consoleSets; }};
    Ostrel::Callback<EmployeeType>::Handler hire{[this](EmployeeType type) { counts.hired.push_back(type); }};
};

TEST_F(ZoneQuestEventsCafeTest, ZonesBoughtInPlayRaiseTheirQuestEventsOnce) {
    StartGame();
    EXPECT_EQ(counts, Counts{}) << "the PC room and its setups come with the café";

    Buy("Console Room Zone");
    if (HasFatalFailure()) return;
    Buy("Cleaner Employee Zone");
    if (HasFatalFailure()) return;
    Buy("Carrier Employee Zone");
    if (HasFatalFailure()) return;
    RunSeconds(1, kFrame);
    const Counts bought{0, 0, 1, 2, {EmployeeType::Cleaner, EmployeeType::Carrier}};
    EXPECT_EQ(counts, bought);

    Relaunch();
    RunSeconds(1, kFrame);
    EXPECT_EQ(counts, bought) << "zones restored as bought count for nothing";
}

} // namespace
} // namespace DailyTests
