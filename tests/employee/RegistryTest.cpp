/*
 * Checks the registries through which employees find their work: listing and unlisting places,
 * lookup by id, one live instance per kind, and the search for the nearest disc point or bin. The
 * registries come from the fixture and are live before a test starts, so places are added to them
 * directly. Changes are observed through the carriers' update callback, and results are compared
 * by pointer and order.
 */
#include "employee/EmployeeFixture.h"
#include "employee/WorkPlaceFakes.h"

#include "Machines/CdSpawnerPoint.h"
#include "Machines/Trash.h"

namespace EmployeeTests {
namespace {

using Ostrel::CarrierManager;

class RegistryTest : public EmployeeFixture {
protected:
    FakeStockMachine* Machine(const std::string& name, int id) {
        auto* m = CreateObject(name)->AddComponent<FakeStockMachine>();
        m->id = id;
        return m;
    }
    // Called inside a test, after the fixture's setup, so the count starts at 0. The handler
    // captures the test object and adds to what is already subscribed instead of replacing it.
    void Count() {
        carriers->OnTargetsUpdated += Ostrel::Callback<>::Handler([this] { ++updates; });
    }
    int updates = 0;
};

// The count goes 1 for the first add, stays 1 for a duplicate and for an unknown removal, and
// reaches 2 for the real removal. Listeners are therefore not woken by calls that change nothing.
TEST_F(RegistryTest, OnlyRealChangesRaiseTheUpdate) {
    Count();
    FakeStockMachine* a = Machine("Vending A", 0);
    FakeStockMachine* b = Machine("Vending B", 0);
    carriers->AddTarget(a);
    EXPECT_EQ(updates, 1);
    carriers->AddTarget(a); // already listed
    EXPECT_EQ(updates, 1);
    carriers->RemoveTarget(b); // never listed
    EXPECT_EQ(updates, 1);
    carriers->RemoveTarget(a);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(carriers->AllTargets().empty());
}

TEST_F(RegistryTest, TargetsOfAnIdComeInRegistrationOrderAndAnUnknownIdGivesAnEmptyList) {
    FakeStockMachine* a = Machine("Vending A", 1);
    FakeStockMachine* b = Machine("Vending B", 2);
    FakeStockMachine* c = Machine("Vending C", 1);
    // B, with id 2, is registered between the two places of id 1, so the result must filter by id
    // and still keep A before C.
    for (FakeStockMachine* m : {a, b, c})
        carriers->AddTarget(m);
    std::vector<Engine::Ref<IUseStock>> ones = carriers->GetWorkTargetsByID(1);
    ASSERT_EQ(ones.size(), 2u);
    EXPECT_EQ(ones[0].Get(), a);
    EXPECT_EQ(ones[1].Get(), c);
    EXPECT_TRUE(carriers->GetWorkTargetsByID(7).empty());

    // A place destroyed without unregistering is no longer handed out.
    Engine::Object::Destroy(a->gameObject());
    // Destruction takes effect with the frame, so the lookup is repeated only after it. The
    // earlier list is a separate vector and has to be fetched again.
    Frame();
    ones = carriers->GetWorkTargetsByID(1);
    ASSERT_EQ(ones.size(), 1u);
    EXPECT_EQ(ones[0].Get(), c);
}

TEST_F(RegistryTest, ASecondRegistryRemovesItsOwnComponentOnly) {
    // Both extra managers share one object, so the test can tell removal of a component from
    // removal of the whole object, which must stay active.
    Engine::GameObject* other = CreateObject("Second Registries");
    auto* second = other->AddComponent<CarrierManager>();
    auto* secondCleaners = other->AddComponent<Ostrel::CleanerManager>();
    Frame();
    EXPECT_EQ(CarrierManager::Instance(), carriers);
    EXPECT_EQ(Ostrel::CleanerManager::Instance(), cleaners);
    EXPECT_EQ(other->GetComponent<CarrierManager>(), nullptr);
    EXPECT_EQ(other->GetComponent<Ostrel::CleanerManager>(), nullptr);
    EXPECT_TRUE(other->activeSelf());
    (void)second;
    (void)secondCleaners;
}

TEST_F(RegistryTest, EachKindHasItsOwnLiveRegistry) {
    EXPECT_EQ(Ostrel::CdDelivererManager::Instance(), discs);
    EXPECT_EQ(Ostrel::RepairerManager::Instance(), repairers);
    auto* place = CreateObject("Toilet")->AddComponent<FakeCleanable>();
    // The place goes into one registry only, and the repairers' list must stay empty, so the kinds
    // share no list.
    cleaners->AddTarget(place);
    EXPECT_TRUE(cleaners->Contains(place));
    EXPECT_TRUE(repairers->AllTargets().empty());
}

TEST_F(RegistryTest, TheNearestSpawnerPointOrBinWinsAndATieKeepsTheFirstRegistered) {
    Engine::Transform* from = CreateObject("Station", {0, 0, 0})->transform();
    // With nothing registered the search returns null, so callers have to check the result.
    EXPECT_EQ(discs->GetClosestCdSpawnerPoint(from), nullptr);
    EXPECT_EQ(discs->GetClosestTrash(from), nullptr);
    auto* east = CreateObject("East Discs", {4, 0, 0})->AddComponent<Ostrel::CdSpawnerPoint>();
    auto* west = CreateObject("West Discs", {-4, 0, 0})->AddComponent<Ostrel::CdSpawnerPoint>();
    auto* far = CreateObject("Far Discs", {9, 0, 0})->AddComponent<Ostrel::CdSpawnerPoint>();
    // The farthest point, at 9, is registered first, so order alone cannot win. East and west are
    // both 4 away, and east wins as the earlier of the two.
    discs->AddCdSpawnPoint(far);
    discs->AddCdSpawnPoint(east);
    discs->AddCdSpawnPoint(west);
    discs->AddCdSpawnPoint(east); // once only
    EXPECT_EQ(discs->cdSpawnPoints.size(), 3u);
    EXPECT_EQ(discs->GetClosestCdSpawnerPoint(from), east);
    auto* near = CreateObject("Near Bin", {0, 0, 2})->AddComponent<Ostrel::Trash>();
    auto* other = CreateObject("Other Bin", {0, 0, -5})->AddComponent<Ostrel::Trash>();
    // The bin at distance 5 is registered before the one at 2, so the nearer must win by distance.
    discs->AddTrash(other);
    discs->AddTrash(near);
    EXPECT_EQ(discs->GetClosestTrash(from), near);
}

} // namespace
} // namespace EmployeeTests
