#pragma once
// Service machines on a walkable floor, with the stations' money world (StationsKit) in the running game:
// a zone, a customer manager and a pool of visitors, a machine line in front of the machines, and stand-in
// workers for each role.
#include "economy/CafeWorld.h"
#include "money/StationsFixture.h"
#include "support/EngineFixture.h"
#include "workstation/WorkstationFixture.h"

#include "Customer/Customer.h"
#include "Customer/CustomerAnimationController.h"
#include "Customer/CustomerMovement.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerQueue/MachineCustomerQueue.h"
#include "Machines/MachineBase.h"
#include "Machines/MachineConfiguration.h"
#include "Money/MachineMoneyStack.h"
#include "Money/MoneyStackPosition.h"
#include "ObjectPooling/CustomerPool.h"
#include "WorkPlaces/CollectableObject.h"
#include "WorkPlaces/ICarrier.h"
#include "WorkPlaces/ICleaner.h"
#include "WorkPlaces/IObjectCollector.h"
#include "WorkPlaces/IRepairer.h"
#include "WorkPlaces/PlayerCharacter.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/content/Content.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/visuals/Animator.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace MachinesTests {

using Engine::Vector3;
using Ostrel::Customer;
using StationsTests::StandInCleaner;

class StandInRepairer : public Engine::Component, public IRepairer {
public:
    float speed = 1;
    bool available = true;
    int started = 0;
    int completed = 0;
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    float RepairingSpeed() const override { return speed; }
    bool IsAvailableToRepair() const override { return available; }
    void HandleRepairCompleted(IRepairable*) override { ++completed; }
    void HandleRepairStarted() override { ++started; }
};

class StandInCarrier : public Engine::Component, public ICarrier {
public:
    // Availability follows from this number: with the starting 1, a single completed restocking
    // brings it to 0 and the carrier stops being available. A test that needs several deliveries
    // sets it higher.
    int boxes = 1;
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    bool IsAvailableToDeliverStock() const override { return boxes > 0; }
    void HandleRestockingCompleted(IUseStock*) override { --boxes; }
};

// Holds items as a carrier does; `standing` answers both availability questions.
class StandInCollector : public Engine::Component, public IObjectCollector {
public:
    bool standing = true;
    std::vector<Engine::Ref<Ostrel::CollectableObject>> items;
    const std::vector<Engine::Ref<Ostrel::CollectableObject>>& CollectedObjects() const override {
        return items;
    }
    // The limit comes from the caller and is exclusive: with a limit of 2, a collector holding one
    // item has room and one holding two has not. Not standing still refuses whatever the count.
    bool IsAvailableToCollectObject(int limit) override {
        return standing && static_cast<int>(items.size()) < limit;
    }
    bool IsAvailableToDropObject() override { return standing; }
    // Marks the item and keeps a reference, with no move or reparenting, so the item's position
    // says nothing about who holds it.
    void PickUpCollectableObject(Ostrel::CollectableObject* item) override {
        item->IsCollected = true;
        items.emplace_back(item);
    }
    // Drops the oldest item first and does nothing when there is none. The object is destroyed
    // before its entry is erased, because the entry is the way to reach it.
    void DropCollectableObject() override {
        if (items.empty()) return;
        Engine::Object::Destroy(items.front()->gameObject());
        items.erase(items.begin());
    }
};

class MachinesFixture : public TestSupport::EngineFixture,
                        public EconomyTests::CafeWorld,
                        public StationsTests::StationsKit {
protected:
    void SetUp() override {
        // Set before the engine and the world are built, so that whatever they load comes from the
        // test content. TearDown sets the root back to empty as its last step.
        Engine::Content::SetRoot(std::filesystem::path(GAMECAFE_TEST_AREA_DIR) / "content");
        EngineFixture::SetUp();
        OpenCafe(*this);
        BuildWorld();
    }
    // The zone is created but not unlocked here; tests that need customers served call UnlockZone
    // after their machines exist.
    void BuildWorld() {
        BuildStations(*this);
        BuildCustomerFloor({60, 60}, {0, 0, -20});
        zone = CreateObject("Machine Zone")->AddComponent<Ostrel::PaidUnlockableZone>();
        config = std::make_unique<Ostrel::MachineConfiguration>(); // the tests set its numbers
    }
    // The player registration is static and would outlast the test, so it is cleared first. The
    // engine's objects go before config is released, since machines refer to the configuration
    // without owning it.
    void TearDown() override {
        Ostrel::PlayerCharacter::Unregister(Ostrel::PlayerCharacter::Current());
        CloseCafe();
        EngineFixture::TearDown();
        ReleaseKit();
        config.reset();
        Engine::Content::SetRoot({});
    }

    // A line whose front is at `front` (slots run towards −z), not yet holding machines.
    Ostrel::MachineCustomerQueue* MakeLine(Vector3 front, int limit = 4) {
        Engine::GameObject* go = CreateObject("Machine Line", front);
        go->SetActive(false);
        auto* line = go->AddComponent<Ostrel::MachineCustomerQueue>();
        line->QueueCustomerLimit = limit;
        line->QueuePositions.emplace_back(go->transform());
        return line;
    }
    // Activates the line once its machines are listed (it subscribes to them when it is created).
    static void Open(Ostrel::MachineCustomerQueue* line) { line->gameObject()->SetActive(true); }

    // A machine at `position` with a 2-unit trigger volume, set up by `wire` before it is created.
    template <class T, class Wire>
    T* MakeMachine(Vector3 position, Ostrel::MachineCustomerQueue* line, Wire wire) {
        Engine::GameObject* go = CreateVolumeObject("Machine", position);
        T* machine = go->AddComponent<T>();
        machine->DependentZone = zone;
        machine->machineConfiguration = config.get();
        machine->machineCustomerQueue = line;
        // Listing the machine here is what makes the line serve it, so all machines of a line must
        // be made before Open is called on it.
        if (line) line->machineBases.emplace_back(machine);
        // Runs after the common fields are set, so a test can override any of them, as the one
        // that clears machineConfiguration does. It runs before activation, so the machine starts
        // with the final values.
        wire(*machine);
        go->SetActive(true);
        return machine;
    }
    // A machine money stack of one slot listing `machine`.
    Ostrel::MoneyStackPosition* MakeStackSlot(Ostrel::MachineBase* machine) {
        Engine::GameObject* go =
            CreateObject("Machine Stack", machine->transform()->position() + Vector3{3, 0, 0});
        // Kept inactive until both the machine and the slot are listed, so the stack is complete
        // when it starts.
        go->SetActive(false);
        auto* stack = go->AddComponent<Ostrel::MachineMoneyStack>();
        stack->machineBases.emplace_back(machine);
        auto* slot =
            Engine::GameObject::Create("Slot", go->transform())->AddComponent<Ostrel::MoneyStackPosition>();
        stack->moneyStackPositions.emplace_back(slot);
        go->SetActive(true);
        return slot;
    }
    // The frames after the state change let the machines and the line react to it and finish their
    // own start. Call it after the machines are made and the line is open.
    void UnlockZone() {
        zone->ChangeState("Unlocked");
        Frames(3);
    }

    Customer* Spawn(Vector3 at = {0, 0, -3}) {
        return visitors->SpawnCustomer(at, Engine::Quaternion::Identity(), false);
    }
    // A visitor sent to the machine the way a checkout or a detour sends it.
    Customer* SendCustomer(Ostrel::MachineBase* machine, Vector3 from = {0, 0, -3}) {
        Customer* customer = Spawn(from);
        // The target must come first: a customer handed over while it still waits in a counter's
        // line without this target is merely reserved a place. No frame runs in here, so the
        // caller sees the state right after the call.
        customer->SetCustomerTarget(machine);
        machine->SetAssignedCustomer(customer);
        return customer;
    }
    // A missing animator also reads as false, so a false result alone does not prove that the flag
    // was cleared; the toilet test checks for true first.
    static bool Flag(Customer* customer, const std::string& flagName) {
        Engine::Animator* animator = customer->CustomerAnimationController()->animator.Get();
        return animator && animator->GetBool(flagName);
    }
    // Builds a worker that trigger volumes can notice through its small collider. Placed at {0.5,
    // 0, 5}, it stands inside a 2-unit volume centred on {0, 0, 5}, which reaches 1 unit to each
    // side. With isPlayer it becomes the current player character until TearDown unregisters it.
    template <class T> T* Worker(const std::string& workerName, Vector3 at, bool isPlayer = false) {
        Engine::GameObject* go = CreateObject(workerName, at);
        go->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        T* worker = go->AddComponent<T>();
        if (isPlayer) Ostrel::PlayerCharacter::Register(worker);
        return worker;
    }

    // Owns the configuration for the whole test. Machines get the bare pointer, so changing a
    // number here also reaches machines that already exist.
    std::unique_ptr<Ostrel::MachineConfiguration> config;
    Ostrel::Zone* zone = nullptr;
};

} // namespace MachinesTests
