// Machines, disc points and bins offer themselves to the employees' registries, and leave when destroyed.
#include "machines/MachinesFixture.h"

#include "Employee/CarrierManager.h"
#include "Employee/CdDelivererManager.h"
#include "Employee/CleanerManager.h"
#include "Employee/RepairerManager.h"
#include "Machines/ArcadeMachine.h"
#include "Machines/CdSpawnerPoint.h"
#include "Machines/Toilet.h"
#include "Machines/Trash.h"
#include "Machines/VendingMachine.h"

namespace MachinesTests {
namespace {

using MachineRegistriesTest = MachinesFixture;

// The four managers are created before the places, because a place looks for its registry while it
// starts; the next test shows what a toilet logs when it finds none. Three frames then let all the
// starts run before the lists are read.
TEST_F(MachineRegistriesTest, EachPlaceJoinsItsRegistryAndTheMachinesLeaveWhenDestroyed) {
    auto* repairers = CreateObject("Repairers")->AddComponent<Ostrel::RepairerManager>();
    auto* carriers = CreateObject("Carriers")->AddComponent<Ostrel::CarrierManager>();
    auto* cleaners = CreateObject("Cleaners")->AddComponent<Ostrel::CleanerManager>();
    auto* discs = CreateObject("Disc Carriers")->AddComponent<Ostrel::CdDelivererManager>();
    auto* arcade = MakeMachine<Ostrel::ArcadeMachine>({0, 0, 5}, nullptr, [](auto& m) { m.SaveData = "R"; });
    auto* vending = MakeMachine<Ostrel::VendingMachine>({4, 0, 5}, nullptr, [](auto&) {});
    auto* toilet = MakeMachine<Ostrel::Toilet>({8, 0, 5}, nullptr, [](auto&) {});
    auto* shelf = CreateObject("Disc Shelf")->AddComponent<Ostrel::CdSpawnerPoint>();
    auto* bin = CreateObject("Bin")->AddComponent<Ostrel::Trash>();
    Frames(3);
    EXPECT_TRUE(repairers->Contains(arcade));
    EXPECT_TRUE(carriers->Contains(vending));
    EXPECT_TRUE(cleaners->Contains(toilet));
    // The size is asserted, not just expected, because the next line reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(discs->cdSpawnPoints.size(), 1u);
    EXPECT_EQ(discs->cdSpawnPoints[0].Get(), shelf);
    ASSERT_EQ(discs->trashes.size(), 1u);
    EXPECT_EQ(discs->trashes[0].Get(), bin);
    EXPECT_EQ(discs->GetClosestTrash(shelf->transform()), bin);

    Engine::Object::Destroy(arcade->gameObject());
    Engine::Object::Destroy(vending->gameObject());
    // One frame lets the two destructions take effect, and the machines drop out of their
    // registries with them.
    Frame();
    EXPECT_TRUE(repairers->AllTargets().empty());
    EXPECT_TRUE(carriers->AllTargets().empty());
    EXPECT_TRUE(cleaners->Contains(toilet)) << "a toilet never leaves";
}

TEST_F(MachineRegistriesTest, AToiletWithoutCleanersOrConfigurationSaysSo) {
    // With the owner emptied, config.get() hands MakeMachine a null pointer, and the wiring step
    // clears the machine's reference as well. TearDown resets config again, which does nothing on
    // an empty pointer.
    config.reset();
    MakeMachine<Ostrel::Toilet>({8, 0, 5}, nullptr, [](auto& t) { t.machineConfiguration.Reset(); });
    Frames(3);
    // No CleanerManager was created in this test. The count of exactly one after three frames also
    // shows that the message is written once and not each frame.
    EXPECT_EQ(CountLines("CleanerManager is not found, workstation is not added to target of cleaners!"), 1);
    EXPECT_EQ(CountLines("Machine configuration is not set!"), 1);
}

} // namespace
} // namespace MachinesTests
