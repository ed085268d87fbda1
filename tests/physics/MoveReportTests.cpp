// Transforms tell the physics world which colliders moved, so it reads only those shapes again. These tests
// pin the cases where that report could be lost: a query that reads the shape first, a collider that changes
// parents, one destroyed after it moved, and a stay call to a side that does not hear it.
#include "PhysicsFixture.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace PhysicsTests {
namespace {

TEST_F(PhysicsTest, AColliderMovedAndQueriedBeforeTheStepStillMakesItsContact) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* ball = Sphere("Ball", {6, 0, 0}, 0.5f);
    FixedSteps(20); // both still for long enough to rest
    ball->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 2u); // reads the moved shape first
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(PhysicsTest, AColliderMovesWithItsNewParentAndNoLongerWithItsOldOne) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* oldCart = GameObject::Create("Old Cart");
    GameObject* newCart = GameObject::Create("New Cart");
    newCart->transform()->SetPosition({10, 0, 0});
    GameObject* ball = Sphere("Ball", {10, 0, 0}, 0.5f);
    ball->transform()->SetParent(oldCart->transform());
    FixedSteps(20);
    ball->transform()->SetParent(newCart->transform());
    FixedSteps(20);
    oldCart->transform()->SetPosition({-10, 0, 0}); // no longer carries the ball
    FixedStep();
    EXPECT_TRUE(Take().empty());
    newCart->transform()->SetPosition({0, 0, 0}); // carries it into the zone
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Ball", "Ball enter Zone"}));
    newCart->transform()->SetPosition({10, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone exit Ball", "Ball exit Zone"}));
}

TEST_F(PhysicsTest, AColliderDestroyedAfterItMovedLeavesNothingBehind) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* cart = GameObject::Create("Cart");
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->transform()->SetParent(cart->transform());
    FixedStep();
    Take();
    cart->transform()->SetPosition({0.1f, 0, 0}); // listed as changed, then gone before the step
    Runtime::Get().DestroyImmediate(cart);
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone exit Ball", "Ball exit Zone"}));
    Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Crate", "Crate enter Zone"}));
}

// The zone hears stays, the bill has no contact hook at all: only the zone gets them, until a component
// that hears them joins the bill during the contact.
TEST_F(PhysicsTest, StayCallsReachTheSidesThatHearThemAndAListenerThatJoinsLater) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* bill = GameObject::Create("Bill");
    bill->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Bill"}));
    FixedSteps(3);
    EXPECT_EQ(Take(), (Strings{"Zone stay Bill", "Zone stay Bill", "Zone stay Bill"}));
    bill->AddComponent<Recorder>()->log = &events;
    FixedStep();
    const Strings log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone stay Bill"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Bill stay Zone"), 1)
        << "the joined listener hears it go on";
}

} // namespace
} // namespace PhysicsTests
