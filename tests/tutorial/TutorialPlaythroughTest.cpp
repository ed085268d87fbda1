// A new game in the default café, from an empty data folder, played through every tutorial phase in order:
// the first checkout, cleaning the station it used, the second room held back until 30 soft money, fetching
// and delivering a console disc, fetching three stock boxes and restocking a machine, collecting the mining
// money. A relaunch afterwards shows no tutorial at all.
#include "cafe/CafeFixture.h"

#include "Camera/CameraManager.h"
#include "Employee/CleanerManager.h"
#include "Joystick/Joystick.h"
#include "Machines/VendingMachine.h"
#include "Money/MiningMoneyStack.h"
#include "Player/PlayerController_Joystick.h"
#include "Tutorial/CheckoutFirstCustomerTutorial.h"
#include "Tutorial/CleanPCSetupTutorial.h"
#include "Tutorial/DeliverGameTutorial.h"
#include "Tutorial/MiningTutorial.h"
#include "Tutorial/PickupGameTutorial.h"
#include "Tutorial/PickupStocksTutorial.h"
#include "Tutorial/RestockVendingMachineTutorial.h"
#include "Tutorial/TutorialManager.h"
#include "Tutorial/TutorialPathfinder.h"
#include "Workstation/WorkstationBase.h"
#include "Zone/Zone.h"

#include "engine/async/WorkerPool.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"

namespace TutorialTests {
namespace {

using namespace Ostrel::Tutorial;
using CafeTests::kFrame;

class TutorialPlaythroughTest : public CafeTests::CafeFixture {
protected:
    static TutorialManager* Manager() { return TutorialManager::Instance(); }
    template <class T> static bool Running() {
        TutorialManager* m = Manager();
        return m && dynamic_cast<T*>(m->ActiveTutorial()) != nullptr;
    }
    template <class T> static T* Active() { return dynamic_cast<T*>(Manager()->ActiveTutorial()); }
    static bool Completed(const std::string& stem) { return ReadFlag(stem + "-tutorial-completed"); }
    static bool JoystickShown() {
        Joystick* stick = player()->joystickController->joystick.Get();
        return stick && stick->gameObject()->activeSelf();
    }
    static std::string Description() {
        Engine::GameObject* panel = FindUnder("Tutorial Canvas", "Tutorial Description Panel");
        if (!panel || !panel->activeInHierarchy()) return "";
        return FindComponentUnder<Engine::TextLabel>("Tutorial Canvas", "Tutorial Description Text")->text;
    }
    static Ostrel::Zone* ZoneNamed(const std::string& name) {
        Engine::GameObject* zone = Engine::GameObject::Find(name);
        return zone ? zone->GetComponent<Ostrel::Zone>() : nullptr;
    }
    void Unlock(const std::string& zoneName) {
        ZoneNamed(zoneName)->ChangeState("Unlocked");
        for (double t = 0; t < 8; t += 0.5) {
            Engine::UiDriver::Click("Style Select Button 1");
            RunSeconds(0.5, kFrame);
        }
    }
    void PutPlayer(Engine::Vector3 at) {
        player()->transform()->SetPosition(at);
        RunSeconds(0.2, kFrame);
    }
    void Relaunch() {
        Engine::Runtime::Get().Quit();
        Engine::WorkerPool::WaitIdle();
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::Time::SetRealClock(clock.Source());
        StartGame(true);
    }
};

TEST_F(TutorialPlaythroughTest, ANewPlayerIsGuidedThroughEveryPhaseAndARelaunchShowsNone) {
    StartGame(true);
    ASSERT_NE(Manager(), nullptr);
    Ostrel::Zone* secondRoom = ZoneNamed("Console Room Zone");
    ASSERT_NE(secondRoom, nullptr);
    EXPECT_FALSE(secondRoom->enabled()) << "the gate holds the second room back";

    // First checkout: it starts by itself and the checkout pays the phase's revenue as one bill.
    ASSERT_TRUE(RunUntil([] { return Running<CheckoutFirstCustomerTutorial>(); }, 10));
    EXPECT_EQ(Description(), "Get payment from first customer!");
    WalkToCounter();
    const Engine::Vector3 cashierSeat = player()->transform()->position();
    ASSERT_TRUE(RunUntil([] { return Completed("checkout-first-customer"); }, 120));
    EXPECT_FALSE(JoystickShown()) << "the camera follows the first customer";
    EXPECT_TRUE(Ostrel::CameraManager::Instance()->IsCustomerFollowCameraActive());

    // The station the customer leaves is the one to clean; the cleaners do not get it meanwhile.
    ASSERT_TRUE(RunUntil([] { return Running<CleanPCSetupTutorial>(); }, 60));
    EXPECT_TRUE(JoystickShown());
    EXPECT_EQ(Description(), "Clean the computer after each customer uses it.");
    Ostrel::Workstation::WorkstationBase* station = Active<CleanPCSetupTutorial>()->cleanableTarget.Get();
    ASSERT_NE(station, nullptr);
    if (Ostrel::CleanerManager* cleaners = Ostrel::CleanerManager::Instance())
        EXPECT_FALSE(cleaners->Contains(station));
    EXPECT_FALSE(Manager()->HasCoreTutorialsCompleted());
    EXPECT_EQ(station->CustomerUsageDuration(), station->customerUsageDuration);
    PutPlayer(station->WorkPosition()->position());
    ASSERT_TRUE(RunUntil([] { return Completed("clean-pc-setup"); }, 30));
    EXPECT_TRUE(Manager()->HasCoreTutorialsCompleted());
    if (Ostrel::CleanerManager* cleaners = Ostrel::CleanerManager::Instance())
        EXPECT_TRUE(cleaners->Contains(station)) << "given back to the cleaners";
    EXPECT_EQ(Description(), "");

    // The gate opens the second room once 30 soft money are held.
    ASSERT_TRUE(RunUntil([&] { return currencies()->GetSoftCurrencyBalance() >= 30; }, 120));
    ASSERT_TRUE(RunUntil([&] { return secondRoom->enabled(); }, 2));
    EXPECT_TRUE(Completed("unlock-second-room"));
    Unlock("Console Room Zone");
    PutPlayer(cashierSeat); // customers are sent on from the counter

    // A console order: fetch its disc, then deliver it.
    ASSERT_TRUE(RunUntil([] { return Running<PickupGameTutorial>(); }, 240)) << [&] {
        std::string all;
        for (auto& l : logLines)
            all += l.text + "\n";
        return all;
    }();
    PickupGameTutorial* pickUp = Active<PickupGameTutorial>();
    ASSERT_NE(pickUp->TutorialPoint.Get(), nullptr);
    PutPlayer(pickUp->TutorialPoint->position());
    ASSERT_TRUE(RunUntil([] { return Running<DeliverGameTutorial>(); }, 5));
    Engine::Transform* set = Active<DeliverGameTutorial>()->TutorialPoint.Get();
    ASSERT_NE(set, nullptr);
    PutPlayer({20, 0, -5});
    PutPlayer(set->position());
    ASSERT_TRUE(RunUntil([] { return Completed("deliver-cd"); }, 5));
    PutPlayer(cashierSeat);
    EXPECT_TRUE(Completed("pickup-game"));

    // A vending machine runs out: three boxes from the storage, then one delivered to it.
    Unlock("Vending Room Zone");
    auto* machine = FindComponentUnder<Ostrel::VendingMachine>("Vending Room Zone", "Vending Machine 1");
    ASSERT_NE(machine, nullptr);
    machine->UpdateStocksNumber(0);
    ASSERT_TRUE(RunUntil([] { return Running<PickupStocksTutorial>(); }, 2));
    EXPECT_EQ(Manager()->QueuedCount(), 1u) << "restocking waits behind it";
    PutPlayer(Active<PickupStocksTutorial>()->TutorialPoint->position());
    RunSeconds(0.5, kFrame);
    EXPECT_FALSE(JoystickShown()) << "held at the storage until three boxes are carried";
    ASSERT_TRUE(RunUntil([] { return Running<RestockVendingMachineTutorial>(); }, 10));
    EXPECT_EQ(player()->CollectedObjects().size(), 3u);
    EXPECT_TRUE(JoystickShown());
    PutPlayer(machine->WorkPosition()->position());
    ASSERT_TRUE(RunUntil([] { return Completed("restock-vending-machine"); }, 5));
    PutPlayer(cashierSeat);

    // The mining stack fills up past 24 bills; collecting them at the stack completes the last phase.
    Unlock("Mining Room Zone");
    ASSERT_TRUE(RunUntil([] { return Running<MiningTutorial>(); }, 300));
    auto* stack = FindComponentUnder<Ostrel::MiningMoneyStack>("Mining Room Zone", "Mining Money Stack");
    EXPECT_GT(stack->GetMoneyCount(), MiningTutorial::kBillsToStart);
    PutPlayer(stack->transform()->position() + Engine::Vector3{0.3f, 0, 0.3f});
    ASSERT_TRUE(RunUntil([] { return Completed("collect-mining-money"); }, 10));

    EXPECT_FALSE(Manager()->IsAnyTutorialActive());
    EXPECT_TRUE(JoystickShown());
    for (const char* stem :
         {"checkout-first-customer", "clean-pc-setup", "pickup-game", "deliver-cd", "pickup-stocks",
          "restock-vending-machine", "collect-mining-money", "unlock-second-room"})
        EXPECT_TRUE(Completed(stem)) << stem;

    Relaunch();
    RunSeconds(6, kFrame);
    EXPECT_FALSE(Manager()->IsAnyTutorialActive());
    EXPECT_EQ(Engine::GameObject::Find("Checkout First Customer"), nullptr);
    EXPECT_EQ(Description(), "");
    EXPECT_TRUE(ZoneNamed("Console Room Zone")->enabled());
    CheckoutFirstCustomerTutorial* none = nullptr;
    EXPECT_FALSE(Manager()->TryGetTutorial(none));
}

} // namespace
} // namespace TutorialTests
