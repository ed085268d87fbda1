/*
 * Builds small scenes of trigger boxes and other shapes, runs physics steps and compares the
 * trigger calls that result. A call is logged as receiver, event and other object, so one
 * overlapping pair normally gives two entries. Take hands out what was logged since the previous
 * Take, which is why an expected list covers only the steps in between. Most scenes create the
 * zone first, and the expected lists then have it hear of a pair before the other object. The
 * later tests change objects from inside a callback, or between two steps, and check which side
 * still hears an exit.
 */
#include "PhysicsFixture.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

using namespace Engine;
using Strings = std::vector<std::string>;

namespace PhysicsTests {
namespace {

// The box reaches 1 to each side, so the walker of radius 0.5 is clear of it at x = 5 (its near
// edge is at 4.5) and overlaps at x = 0.5. No step sees it on the border: contact is judged from
// where it stands at each step.
TEST_F(PhysicsTest, TeleportingIntoATriggerSendsEnterStayExitToBothObjects) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* walker = Sphere("Walker", {5, 0, 0}, 0.5f);
    FixedStep();
    EXPECT_TRUE(Take().empty());

    walker->transform()->SetPosition({0.5f, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Walker", "Walker enter Zone"}));
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone stay Walker", "Walker stay Zone"}));

    walker->transform()->SetPosition({5, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone exit Walker", "Walker exit Zone"}));
    FixedStep();
    EXPECT_TRUE(Take().empty());
}

// However an object is moved, a pass through a trigger is one enter, a stay per step inside, one exit.
TEST_F(PhysicsTest, EveryWayOfMovingThroughATriggerGivesOneEnterAndOneExit) {
    struct Case {
        const char* how;
        std::function<std::function<void(float x)>(PhysicsTest&)> make; // returns "put the walker at x"
    };
    const std::vector<Case> cases = {
        {"transform",
         [](PhysicsTest& t) {
             auto* w = t.Sphere("Walker", {-4, 0.5f, 0}, 0.4f);
             return std::function<void(float)>([w](float x) { w->transform()->SetPosition({x, 0.5f, 0}); });
         }},
        {"parent transform",
         [](PhysicsTest& t) {
             auto* parent = GameObject::Create("Cart");
             parent->transform()->SetPosition({-4, 0, 0});
             auto* w = t.Sphere("Walker", {0, 0, 0}, 0.4f);
             w->transform()->SetParent(parent->transform(), false);
             // With the cart at height 0 this puts the walker at (x, 0.5, 0), the same path as in
             // the first case, though only its parent is ever moved.
             w->transform()->localPosition = {0, 0.5f, 0};
             return std::function<void(float)>([parent](float x) {
                 parent->transform()->SetPosition({x, 0, 0});
             });
         }},
        {"character controller",
         [](PhysicsTest& t) {
             auto* w = t.Object("Walker", {-4, 0, 0});
             auto* cc = w->AddComponent<CharacterController>();
             // Lifts the controller's shape to height 1, the middle of the zone, while the object
             // itself stays at height 0.
             cc->SetCenter({0, 1, 0});
             return std::function<void(float)>([w, cc](float x) {
                 // Move takes a displacement, not a target, so the distance still to go is worked
                 // out from the current position.
                 cc->Move({x - w->transform()->position().x, 0, 0});
             });
         }},
        {"trigger walker",
         [](PhysicsTest& t) {
             auto* w = t.Sphere("Walker", {-4, 0.5f, 0}, 0.4f, true);
             return std::function<void(float)>([w](float x) { w->transform()->SetPosition({x, 0.5f, 0}); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ResetWorld();
        Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
        auto moveTo = c.make(*this);
        int inside = 0;
        // Steps of 0.25 are exact in a float, so the walk visits 33 positions, and 11 of them
        // (-1.25 to 1.25) count as inside.
        for (float x = -4; x <= 4.01f; x += 0.25f) {
            moveTo(x);
            FixedStep();
            if (std::fabs(x) < 1.4f) ++inside; // radius 0.4 (or 0.5) reaches into the box from |x| < 1.4
        }
        Strings log = Take();
        EXPECT_EQ(Count(log, "Zone enter Walker"), 1);
        EXPECT_EQ(Count(log, "Walker enter Zone"), 1);
        EXPECT_EQ(Count(log, "Zone exit Walker"), 1);
        EXPECT_EQ(Count(log, "Walker exit Zone"), 1);
        // The first step inside is the enter and not a stay, so 11 inside positions give 10 stays;
        // 9 to 11 pass.
        EXPECT_NEAR(Count(log, "Zone stay Walker"), inside - 1, 1);
        EXPECT_EQ(Count(log, "Zone stay Walker"), Count(log, "Walker stay Zone"));
    }
}

TEST_F(PhysicsTest, APairGetsOneCallPerStepWhateverTheGridCellsItSpans) {
    // Many small colliders make the grid fine, so the zone and the walker share several cells.
    for (int i = 0; i < 40; ++i)
        Sphere("Pebble", {20.0f + static_cast<float>(i), 0, 20}, 0.05f);
    Box("Zone", {0, 0, 0}, {1.2f, 1, 1.2f}, true);
    // The zone reaches 0.6 to each side, so the walker's centre lies within it and the two overlap
    // widely. A pair reported once per shared cell would raise the counts below above one enter
    // and two stays.
    Sphere("Walker", {0.2f, 0, 0.3f}, 0.6f);
    Box("Floor", {0, -0.6f, 0}, {200, 1, 200}, true); // far too large for the grid: tested on its own
    Frame(3 * Time::kFixedDeltaTime);                 // three physics steps in one frame
    Strings log = Take();
    EXPECT_EQ(Count(log, "Zone enter Walker"), 1);
    EXPECT_EQ(Count(log, "Zone stay Walker"), 2);
    EXPECT_EQ(Count(log, "Walker enter Zone"), 1);
    EXPECT_EQ(Count(log, "Walker stay Zone"), 2);
    EXPECT_EQ(Count(log, "Floor enter Walker"), 1);
    EXPECT_EQ(Count(log, "Floor stay Walker"), 2);
    EXPECT_EQ(Count(log, "Floor enter Zone"), 1);
    // The floor's top is at -0.1 and the pebbles reach down only to -0.05, whereas the walker
    // reaches -0.6 and the zone -0.5.
    EXPECT_EQ(Count(log, "Floor enter Pebble"), 0) << "the pebbles lie outside the floor";
}

// Wall and Crate overlap, but neither is a trigger. Both has a trigger box around its own sphere,
// and it stands 10 away so that it cannot meet the other two.
TEST_F(PhysicsTest, TwoSolidsWithoutBodiesAndTwoCollidersOfOneObjectMakeNoContact) {
    Box("Wall", {0, 0, 0}, {2, 2, 2});
    Sphere("Crate", {0.5f, 0, 0}, 0.5f);
    auto* both = Box("Both", {10, 0, 0}, {1, 1, 1}, true);
    both->AddComponent<SphereCollider>()->SetRadius(0.5f);
    FixedSteps(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, LeavingTheWorldEndsContactsWithExitsUnlessTheColliderIsOnlyDisabled) {
    struct Case {
        const char* what;
        std::function<void(GameObject* walker)> act;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"deactivated", [](GameObject* w) { w->SetActive(false); }, {"Zone exit Walker", "Walker exit Zone"}},
        {"destroyed", [](GameObject* w) { Object::Destroy(w); }, {"Zone exit Walker", "Walker exit Zone"}},
        {"collider destroyed",
         [](GameObject* w) { Object::Destroy(w->GetComponent<Collider>()); },
         {"Zone exit Walker", "Walker exit Zone"}},
        {"collider disabled", [](GameObject* w) { w->GetComponent<Collider>()->SetEnabled(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        auto* walker = Sphere("Walker", {0, 0, 0}, 0.5f);
        FixedStep();
        // Drops the enter calls, so the expected lists hold only what the action causes.
        Take();
        c.act(walker);
        Frame(0.001); // a frame without a physics step: destruction happens at its end
        FixedStep();
        EXPECT_EQ(Take(), c.expected);
        // Holds for the disabled collider too: its contact is dropped although nobody is told.
        EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0u);
    }
}

// The step in the middle runs with the collider off and ends the contact without an exit. The log
// therefore shows two enters in a row, and no stay for the last step.
TEST_F(PhysicsTest, AColliderEnabledAgainInsideATriggerEntersAgain) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* walker = Sphere("Walker", {0, 0, 0}, 0.5f);
    FixedStep();
    walker->GetComponent<Collider>()->SetEnabled(false);
    FixedStep();
    walker->GetComponent<Collider>()->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(Take(),
              (Strings{"Zone enter Walker", "Walker enter Zone", "Zone enter Walker", "Walker enter Zone"}));
}

// No step runs between the two switches, yet the old contact must not carry on as a stay:
// deactivating ends it with exits, and the next step starts a new one.
TEST_F(PhysicsTest, ReactivatedObjectEntersAgainAfterItsExit) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* walker = Sphere("Walker", {0, 0, 0}, 0.5f);
    FixedStep();
    walker->SetActive(false);
    walker->SetActive(true);
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Walker", "Walker enter Zone", "Zone exit Walker",
                               "Walker exit Zone", "Zone enter Walker", "Walker enter Zone"}));
}

TEST_F(PhysicsTest, CallbacksThatDestroyOrDeactivateObjectsMidStepAreSafe) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 2, 4}, true);
    auto* first = Sphere("First", {-1, 0, 0}, 0.5f);  // lower instance id: its pair is called first
    auto* second = Sphere("Second", {1, 0, 0}, 0.5f); // deactivated before its enter is sent
    RecorderOf(zone)->onTriggerEnter = [&](Collider& other) {
        // Without this test the handler would also switch Second off when it enters later on, and
        // the last expectation would fail.
        if (other.gameObject() != first) return;
        second->SetActive(false);
        Object::Destroy(first);
    };
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter First", "First enter Zone", "Zone exit First", "First exit Zone"}))
        << "Second never entered, so it gets no exit; First leaves when it is destroyed at the end of the "
           "frame";
    second->SetActive(true);
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Second", "Second enter Zone"}));
}

// The zone is called first and switches the walker off before the walker's own enter is due. Only
// the zone has an enter to balance, so only the zone gets an exit.
TEST_F(PhysicsTest, ADeactivationDuringAnEnterSendsAnExitOnlyToTheSideThatEntered) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* walker = Sphere("Walker", {0, 0, 0}, 0.5f);
    RecorderOf(zone)->onTriggerEnter = [walker](Collider&) { walker->SetActive(false); };
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Walker", "Zone exit Walker"}));
}

// Here the object is gone before the callback returns, not at the end of the frame. The zone's
// exit is thus logged ahead of the next pair, and Doomed hears nothing. The second step shows that
// the contact with Other survived.
TEST_F(PhysicsTest, AnObjectDestroyedAtOnceInsideACallbackDoesNotBreakTheStep) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 2, 4}, true);
    Sphere("Doomed", {-1, 0, 0}, 0.5f);
    Sphere("Other", {1, 0, 0}, 0.5f);
    RecorderOf(zone)->onTriggerEnter = [](Collider& other) {
        if (other.gameObject()->name == "Doomed") Runtime::Get().DestroyImmediate(other.gameObject());
    };
    FixedStep();
    EXPECT_EQ(Take(),
              (Strings{"Zone enter Doomed", "Zone exit Doomed", "Zone enter Other", "Other enter Zone"}));
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone stay Other", "Other stay Zone"}));
}

TEST_F(PhysicsTest, ASwitchedOffComponentHearsNoCallsButItsObjectStillCounts) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // Switches off only the component that logs the zone's calls. The zone's collider stays on, so
    // the walker still enters it.
    RecorderOf(zone)->SetEnabled(false);
    Sphere("Walker", {0, 0, 0}, 0.5f);
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Walker enter Zone"}));
}

// Throws from the enter call alone; its message is what the test below looks for in the log.
class Thrower : public Component {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

// The zone carries a throwing component beside its recorder. Both enter entries must still arrive,
// and the exception must not leave the step.
TEST_F(PhysicsTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->AddComponent<Thrower>();
    Sphere("Walker", {0, 0, 0}, 0.5f);
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Walker", "Walker enter Zone"}));
    EXPECT_TRUE(LogContains("OnTriggerEnter failed: boom"));
}

TEST_F(PhysicsTest, QuittingEndsContactsWithoutExits) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Sphere("Walker", {0, 0, 0}, 0.5f);
    FixedStep();
    // Empties the log, so an exit sent while quitting would be the only thing left to find.
    Take();
    Runtime::Get().Quit();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 0u);
}

TEST_F(PhysicsTest, ResetForgetsEveryColliderAndContact) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Sphere("Walker", {0, 0, 0}, 0.5f);
    Physics::gravity = {0, -1, 0};
    FixedStep();
    // Both sides were called, but a pair counts as one contact. Asserting it first gives the zero
    // after the reset a meaning.
    ASSERT_EQ(PhysicsWorld::Get().ContactCount(), 1u);
    Runtime::Get().Reset();
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0u);
    EXPECT_EQ(Physics::gravity, Physics::kDefaultGravity);
}

} // namespace
} // namespace PhysicsTests
