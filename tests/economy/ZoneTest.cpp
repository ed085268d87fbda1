// Zones: the state changes and their events, unlock conditions, the per-state object controller and the
// camera visit on unlock.
#include "economy/EconomyFixture.h"

#include "Cafe/CafeManager.h"
#include "Level/LevelManager.h"
#include "Zone/ICameraFocusQueue.h"
#include "Zone/IUpgradable.h"
#include "Zone/PaidUnlockableZone.h"
#include "Zone/TriggerCameraFocusWhenZoneUnlocked.h"
#include "Zone/ZoneStateObjectController.h"

#include <functional>
#include <memory>

namespace EconomyTests {
namespace {

using Ostrel::PaidUnlockableZone;
using Ostrel::PaymentHandlerCondition;
using Ostrel::Zone;
using Ostrel::ZoneState;
using Condition = PaymentHandlerCondition::ConditionTypes;

// Keeps the target and focus time of each request and drops the three functions. No camera travel
// takes place and none of the trigger's functions are called from here, so what a test sees comes
// from the trigger alone.
class CameraQueue : public Engine::Component, public Ostrel::ICameraFocusQueue {
public:
    struct Visit {
        Engine::Transform* target;
        float focusTime;
    };
    std::vector<Visit> visits;
    void AddToFocusList(Engine::Transform* target, float focusTime, std::function<bool()>,
                        std::function<void()>, std::function<void()>) override {
        visits.push_back({target, focusTime});
    }
};

class Upgradable : public Engine::Component, public Ostrel::IUpgradable {
public:
    // Written directly by the tests, so a level condition can be checked without a real room.
    int level = 0;
    int CurrentLevel() const override { return level; }
};

class ZoneTest : public EconomyFixture {
protected:
    // Builds a zone that logs its state events under its own name, such as "First locked", so
    // several zones can share one list. The conditions are in place before the next frame, when
    // the zone may first evaluate them.
    Zone* MakeZone(const std::string& zoneName, std::vector<PaymentHandlerCondition> conditions = {}) {
        auto* zone = CreateObject(zoneName)->AddComponent<PaidUnlockableZone>();
        zone->ZoneUnlockConditions = std::move(conditions);
        zone->OnZoneSwitchedToHidden.Subscribe(
            [this, zone] { events.push_back(zone->gameObject()->name + " hidden"); });
        zone->OnZoneSwitchedToLocked.Subscribe(
            [this, zone] { events.push_back(zone->gameObject()->name + " locked"); });
        zone->OnZoneSwitchedToUnlocked.Subscribe(
            [this, zone] { events.push_back(zone->gameObject()->name + " unlocked"); });
        return zone;
    }
    // The target may be null for a condition on the player's level, which has no object to look
    // at.
    static PaymentHandlerCondition Needs(Condition type, Engine::GameObject* target, int level = 0) {
        PaymentHandlerCondition c;
        c.Type = type;
        c.TargetObject = target;
        c.TargetObjectRequiredLevel = level;
        return c;
    }
    std::vector<std::string> events;

    // Fields are set before the controller starts, as a scene load sets them.
    Ostrel::ZoneStateObjectController*
    MakeController(Zone* zone, Engine::GameObject* controlled,
                   const std::function<void(Ostrel::ZoneStateObjectController&)>& configure = {}) {
        // Activation is the moment the controller starts. Some tests check the object's visibility
        // right after this helper returns, without running a frame.
        Engine::GameObject* go = CreateObject("Controller");
        go->SetActive(false);
        auto* controller = go->AddComponent<Ostrel::ZoneStateObjectController>();
        controller->dependentZone = zone;
        controller->controlledObject = controlled;
        // The default argument is an empty function, and calling that would throw.
        if (configure) configure(*controller);
        go->SetActive(true);
        return controller;
    }

    // Returns a Ref because the trigger can destroy itself during a test. The Ref then reads as
    // false, where a raw pointer would dangle.
    Engine::Ref<Ostrel::TriggerCameraFocusWhenZoneUnlocked> MakeTrigger(Zone* zone) {
        point = CreateObject("Focus Point", {4, 0, 4});
        auto* trigger =
            CreateObject("Camera Trigger")->AddComponent<Ostrel::TriggerCameraFocusWhenZoneUnlocked>();
        trigger->targetZone = zone;
        trigger->cameraFocusPoint = point->transform();
        trigger->focusTime = 0.6f;
        return Engine::Ref<Ostrel::TriggerCameraFocusWhenZoneUnlocked>(trigger);
    }
    // Not part of SetUp, so a test can choose to run without a camera queue or to add one later.
    CameraQueue* StartCamera() {
        auto* queue = CreateObject("Main Camera")->AddComponent<CameraQueue>();
        Ostrel::ICameraFocusQueue::SetInstance(queue);
        return queue;
    }
    // Held as a Ref for the same reason as the trigger: tests check whether the point has been
    // removed.
    Engine::Ref<Engine::GameObject> point;
};

TEST_F(ZoneTest, AZoneWithoutConditionsShowsItselfOnItsFirstFrame) {
    Zone* zone = MakeZone("Zone");
    EXPECT_TRUE(zone->IsZoneLoaded());
    // The zone reports itself loaded before any frame has run, but it is still hidden. Showing
    // itself is a separate step.
    EXPECT_EQ(zone->State(), ZoneState::Hidden);
    Frames(3);
    EXPECT_EQ(zone->State(), ZoneState::VisibleButLocked);
    // Three frames pass and one event is expected, so the check of the conditions must not raise
    // the event again once the zone is shown.
    EXPECT_EQ(events, std::vector<std::string>{"Zone locked"});
}

TEST_F(ZoneTest, ChangeStateTakesTheExactNamesAndRaisesEvenWithoutChange) {
    Zone* zone = MakeZone("Zone");
    // The second row repeats the first to show that an unchanged state still raises its event. In
    // the last row the lower-case name matches no state, so the zone falls back to Hidden. The
    // hidden event proves it, since the state was Hidden already.
    struct Case {
        const char* name;
        ZoneState state;
        const char* event;
    } cases[] = {{"Unlocked", ZoneState::Unlocked, "Zone unlocked"},
                 {"Unlocked", ZoneState::Unlocked, "Zone unlocked"},
                 {"VisibleButLocked", ZoneState::VisibleButLocked, "Zone locked"},
                 {"Hidden", ZoneState::Hidden, "Zone hidden"},
                 {"unlocked", ZoneState::Hidden, "Zone hidden"}};
    for (auto& c : cases) {
        // Without this the list would grow from row to row. No frame runs in the loop either, so
        // the zone's own conditions cannot add an event.
        events.clear();
        zone->ChangeState(c.name);
        EXPECT_EQ(zone->State(), c.state) << c.name;
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.name;
    }
    EXPECT_EQ(CountLines("ChangeStateByName couldn't find any state with the name: unlocked"), 1);
}

TEST_F(ZoneTest, AZoneShowsOnceEveryConditionHoldsAndNeverHidesByThem) {
    Zone* first = MakeZone("First");
    Engine::GameObject* room = CreateObject("Room");
    auto* upgradable = room->AddComponent<Upgradable>();
    Zone* second = MakeZone("Second", {Needs(Condition::IsTargetUnlocked, first->gameObject()),
                                       Needs(Condition::IsTargetLevelEquals, room, 2)});
    Frames(2);
    EXPECT_EQ(second->State(), ZoneState::Hidden);
    // Fulfils one of the two conditions. The second zone must stay hidden until the other holds as
    // well.
    first->ChangeState("Unlocked");
    upgradable->level = 1;
    Frames(2);
    EXPECT_EQ(second->State(), ZoneState::Hidden) << "level 1 of 2";
    // The level jumps from 1 to 3 and skips the required 2. The condition still holds, so despite
    // its name it asks for at least that level.
    upgradable->level = 3;
    Frame();
    EXPECT_EQ(second->State(), ZoneState::VisibleButLocked);
    // Both conditions fail again, but they serve to show a hidden zone and do not take a visible
    // one back.
    first->ChangeState("Hidden");
    upgradable->level = 0;
    Frames(2);
    EXPECT_EQ(second->State(), ZoneState::VisibleButLocked);
}

TEST_F(ZoneTest, APlayerLevelConditionFollowsTheCafeLevel) {
    // The manager keeps a pointer to this local, so it has to live as long as the test uses the
    // café.
    Ostrel::CafeSystem::CafeConfiguration config;
    config.CafeLevelExpThresholds = {0, 100, 300};
    config.CafeLevelUpPrizes = {10, 20};
    Engine::GameObject* cafeObject = CreateObject("Cafe");
    // Inactive until the configuration is set and both components are added, so that neither
    // starts without them.
    cafeObject->SetActive(false);
    cafeObject->AddComponent<Ostrel::CafeSystem::CafeManager>()->cafeConfig = &config;
    auto* levels = cafeObject->AddComponent<Ostrel::LevelSystem::LevelManager>();
    cafeObject->SetActive(true);
    Zone* zone = MakeZone("Zone", {Needs(Condition::IsPlayerLevelEquals, nullptr, 2)});
    Frames(3);
    EXPECT_EQ(zone->State(), ZoneState::Hidden);
    // The second threshold is 100. At 0 experience the condition for level 2 is unmet, and
    // reaching exactly 100 is enough to fulfil it.
    levels->AddExperience(100);
    Frame();
    EXPECT_EQ(zone->State(), ZoneState::VisibleButLocked);
}

TEST_F(ZoneTest, AConditionTargetWithoutItsComponentIsUnmetWithAnError) {
    // The object exists but carries neither component, which separates this case from a null
    // target.
    Engine::GameObject* plain = CreateObject("Plain");
    struct Case {
        Condition type;
        const char* error;
    } cases[] = {
        {Condition::IsTargetUnlocked, "Couldn't find Zone component for condition target."},
        {Condition::IsTargetLevelEquals, "Couldn't find IUpgradable component for condition target."}};
    for (auto& c : cases) {
        // The condition is evaluated directly, with no zone around it. A wrong target counts as
        // unmet and logs an error, so a zone that uses it would stay hidden.
        EXPECT_FALSE(Needs(c.type, plain).MeetsCondition());
        EXPECT_TRUE(LogContains(c.error)) << c.error;
    }
}

using ControllerTest = ZoneTest;

TEST_F(ControllerTest, TheObjectIsShownAsEachStateSays) {
    // "Never" has no zone component, so the condition cannot be met. The zone will not show itself
    // during a frame, and its state changes only through ChangeState.
    Zone* zone = MakeZone("Zone", {Needs(Condition::IsTargetUnlocked, CreateObject("Never"))});
    Engine::GameObject* sign = CreateObject("Sign");
    // No flag is set for the hidden state, so the object is expected to be off there.
    MakeController(zone, sign, [](auto& c) {
        c.onZoneVisibleButLockedState = true;
        c.onZoneUnlockedState = true;
    });
    Frame();
    EXPECT_FALSE(sign->activeSelf()) << "hidden at start";
    struct Case {
        const char* state;
        bool shown;
    } cases[] = {{"VisibleButLocked", true}, {"Hidden", false}, {"Unlocked", true}, {"Hidden", false}};
    // The rows return to Hidden between the two visible states, so each of them has to switch the
    // object on by itself.
    for (auto& c : cases) {
        zone->ChangeState(c.state);
        EXPECT_EQ(sign->activeSelf(), c.shown) << c.state;
    }
}

TEST_F(ControllerTest, AnUnlockedZoneShowsItsObjectAtOnceAndVisibilityCanBeLeftAlone) {
    Zone* zone = MakeZone("Zone");
    zone->ChangeState("Unlocked");
    Engine::GameObject* interior = CreateObject("Interior");
    Engine::GameObject* lamp = CreateObject("Lamp");
    MakeController(zone, interior, [](auto& c) { c.onZoneUnlockedState = true; });
    MakeController(zone, lamp, [](auto& c) { c.disableChangeVisibility = true; });
    // No frame has run since the controller started. It has to apply the current state at its
    // start and not wait for the next event.
    EXPECT_TRUE(interior->activeSelf());
    zone->ChangeState("Hidden");
    EXPECT_FALSE(interior->activeSelf());
    // With visibility left alone, the lamp stays on even though no state flag is set and the zone
    // is now hidden.
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(ControllerTest, RemovingSinksTheObjectAtOnceAndDestroysBothFiveSecondsLater) {
    Zone* zone = MakeZone("Zone");
    // Both objects are held as Refs because the test outlives them and asks whether they still
    // exist.
    Engine::Ref<Engine::GameObject> fence = CreateObject("Fence", {2, 1, 3});
    Engine::Ref<Ostrel::ZoneStateObjectController> controller =
        MakeController(zone, fence.Get(), [](auto& c) { c.destroyOnZoneVisibleButLockedState = true; });
    Frame(); // the zone shows itself
    ASSERT_EQ(zone->State(), ZoneState::VisibleButLocked);
    // The height goes from 1 to -9, a drop of 10, while x and z stay. The object is out of sight
    // at once although it still exists.
    EXPECT_EQ(fence->transform()->position(), (Engine::Vector3{2, -9, 3}));
    // The two runs enclose the five-second delay: the fence is still there after 4.8 s and gone
    // after 5.2 s.
    RunSeconds(4.8);
    EXPECT_TRUE(fence);
    RunSeconds(0.4);
    EXPECT_FALSE(fence);
    EXPECT_FALSE(controller);
}

TEST_F(ControllerTest, WithDestroyDisabledTheObjectOnlyChangesVisibility) {
    Zone* zone = MakeZone("Zone");
    Engine::GameObject* fence = CreateObject("Fence", {2, 1, 3});
    MakeController(zone, fence, [](auto& c) {
        // The destroy flag is set for the very state the zone enters, so only disableDestroy can
        // keep the fence in place.
        c.destroyOnZoneVisibleButLockedState = true;
        c.onZoneVisibleButLockedState = true;
        c.disableDestroy = true;
    });
    // Longer than the five seconds that a removal takes, so a late destruction would show.
    RunSeconds(6);
    EXPECT_TRUE(fence->activeSelf()) << "shown, not removed";
    EXPECT_EQ(fence->transform()->position(), (Engine::Vector3{2, 1, 3}));
}

TEST_F(ControllerTest, WithoutControlledObjectItOnlyLogs) {
    // The null object has to be tolerated at the start and through the zone's change in the next
    // frame.
    MakeController(MakeZone("Zone"), nullptr);
    Frame();
    EXPECT_TRUE(LogContains("Controlled object is not assigned for object controller."));
}

using CameraTriggerTest = ZoneTest;

TEST_F(CameraTriggerTest, UnlockingQueuesOneVisitAndRemovesThePoint) {
    CameraQueue* camera = StartCamera();
    Zone* zone = MakeZone("Zone", {Needs(Condition::IsTargetUnlocked, CreateObject("Never"))});
    auto trigger = MakeTrigger(zone);
    Frames(3);
    // The trigger attaches itself during its first frames. An unlock before that would not test
    // the event path, so the test stops here if it is not attached.
    ASSERT_TRUE(trigger->subscribedEvent);
    zone->ChangeState("Unlocked");
    ASSERT_EQ(camera->visits.size(), 1u);
    EXPECT_EQ(camera->visits[0].target, point->transform());
    EXPECT_FLOAT_EQ(camera->visits[0].focusTime, 0.6f);
    // ChangeState raises the event even without a change, so this reaches any handler still
    // attached. The count stays at one, which shows that the trigger has let go of the event.
    zone->ChangeState("Unlocked");
    EXPECT_EQ(camera->visits.size(), 1u);
    // Just over the two seconds after which the point is removed.
    RunSeconds(2.1);
    EXPECT_FALSE(point);
    EXPECT_FALSE(trigger);
}

TEST_F(CameraTriggerTest, AZoneAlreadyUnlockedGetsNoVisit) {
    CameraQueue* camera = StartCamera();
    Zone* zone = MakeZone("Zone");
    // Unlocked before the trigger exists, so there is no event left to wait for. The trigger has
    // to notice the state by itself.
    zone->ChangeState("Unlocked");
    auto trigger = MakeTrigger(zone);
    Frames(3);
    EXPECT_TRUE(camera->visits.empty());
    // The trigger goes within the first frames, while the point stays for two more seconds. The
    // removal of the point therefore does not need the trigger to be alive.
    EXPECT_FALSE(trigger);
    EXPECT_TRUE(point) << "removed 2 s later";
    RunSeconds(2.1);
    EXPECT_FALSE(point);
}

TEST_F(CameraTriggerTest, WithoutCameraManagerAnUnlockChangesNothing) {
    Zone* zone = MakeZone("Zone", {Needs(Condition::IsTargetUnlocked, CreateObject("Never"))});
    auto trigger = MakeTrigger(zone);
    Frames(2);
    zone->ChangeState("Unlocked");
    // Past the two seconds of a normal removal, so the surviving point shows that none was
    // scheduled.
    RunSeconds(3);
    EXPECT_TRUE(trigger);
    EXPECT_TRUE(point);
    // The queue appears after the first unlock. The next unlock event is enough to get the visit,
    // because the trigger looks for the queue when the event arrives.
    CameraQueue* camera = StartCamera();
    zone->ChangeState("Unlocked"); // still attached
    EXPECT_EQ(camera->visits.size(), 1u);
}

TEST_F(CameraTriggerTest, WithoutZoneOrPointTheTriggerRemovesItself) {
    // Created without MakeTrigger, so the zone and the focus point both keep their defaults. The
    // trigger has nothing to wait for and must go within two frames.
    Engine::Ref<Ostrel::TriggerCameraFocusWhenZoneUnlocked> trigger =
        CreateObject("Camera Trigger")->AddComponent<Ostrel::TriggerCameraFocusWhenZoneUnlocked>();
    Frames(2);
    EXPECT_FALSE(trigger);
}

} // namespace
} // namespace EconomyTests
