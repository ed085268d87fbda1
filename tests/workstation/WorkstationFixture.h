#pragma once
// A room with its zone, a customer manager and a pool of visitors on a walkable floor, and stations built
// in it from the level objects of tests/workstation/content, with the stations' money world (StationsKit)
// in the running game.
#include "economy/CafeWorld.h"
#include "money/StationsFixture.h"
#include "support/EngineFixture.h"

#include "Customer/Customer.h"
#include "Customer/CustomerAnimationController.h"
#include "CustomerManager/CustomerManager.h"
#include "ObjectPooling/CustomerPool.h"
#include "Room/Room.h"
#include "Room/RoomStyle.h"
#include "WorkPlaces/ICdDeliverer.h"
#include "WorkPlaces/ICleaner.h"
#include "WorkPlaces/IUseGame.h"
#include "WorkPlaces/PlayerCharacter.h"
#include "Workstation/WorkstationBase.h"
#include "Workstation/WorkstationLevel.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/content/Content.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/SphereCollider.h"
#include "engine/visuals/Animator.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace StationsTests {

using Engine::Vector3;
using Ostrel::Customer;
using Ostrel::Workstation::WorkstationBase;

// A worker with the cleaning role; registered as the player character when `isPlayer`.
class StandInCleaner : public Engine::Component, public ICleaner {
public:
    float speed = 2;
    int started = 0;
    int completed = 0;
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    float CleaningSpeed() const override { return speed; }
    ICleanable* CleanableTarget() const override { return nullptr; }
    bool IsAvailableToClean(ICleanable*) override { return true; }
    void HandleCleaningCompleted(ICleanable*) override { ++completed; }
    void HandleCleaningStarted(ICleanable*) override { ++started; }
};

// A worker with the disc-delivering role that carries the disc of `game`.
class StandInDeliverer : public Engine::Component, public ICdDeliverer {
public:
    int game = 0;
    int delivered = 0;
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    bool IsAvailableToDeliverCd(int ordered, IUseGame*) override { return delivered == 0 && ordered == game; }
    void HandleCdDelivered(IUseGame*) override { ++delivered; }
};

class WorkstationFixture : public TestSupport::EngineFixture,
                           public EconomyTests::CafeWorld,
                           public StationsKit {
protected:
    void SetUp() override {
        Engine::Content::SetRoot(std::filesystem::path(GAMECAFE_TEST_AREA_DIR) / "content");
        EngineFixture::SetUp();
        OpenCafe(*this);
        BuildWorld();
    }
    // What a run starts with; built again after a restart.
    void BuildWorld() {
        BuildStations(*this);
        BuildCustomerFloor({40, 40}, {0, 0, -15});
        roomStyles.clear();
        zone = CreateObject("PC Zone")->AddComponent<Ostrel::PaidUnlockableZone>();
        zone->ZoneUnlockConditions.resize(1);
        zone->ZoneUnlockConditions[0].Type =
            Ostrel::PaymentHandlerCondition::ConditionTypes::IsPlayerLevelEquals;
        zone->ZoneUnlockConditions[0].TargetObjectRequiredLevel = 99;
        for (int level = 0; level < 2; ++level) {
            auto style = std::make_unique<Ostrel::Styles::RoomStyle>();
            style->name = "Level " + std::to_string(level);
            style->RoomLevel = level;
            roomStyles.push_back(std::move(style));
        }
        Engine::GameObject* roomObject = CreateObject("PC Room", {0, 0, 5});
        roomObject->SetActive(false);
        room = roomObject->AddComponent<Ostrel::RoomSystem::Room>();
        room->dependentZone = zone;
        for (auto& s : roomStyles)
            room->roomStyles.emplace_back(s.get());
        roomObject->SetActive(true);
    }
    void TearDown() override {
        Ostrel::PlayerCharacter::Unregister(Ostrel::PlayerCharacter::Current());
        CloseCafe();
        EngineFixture::TearDown();
        ReleaseKit();
        roomStyles.clear();
        Engine::Content::SetRoot({});
    }

    // Quits with the final saves and starts the world again on the same data folder.
    void RestartWorld() {
        Restart();
        BuildWorld();
    }

    // A station at `position` facing +z, with a 2-unit trigger volume and the two PC levels.
    template <class T>
    T* MakeStation(Vector3 position, std::vector<std::string> levels = {"prefabs/Stations/PCLevel0",
                                                                        "prefabs/Stations/PCLevel1"}) {
        Engine::GameObject* go = CreateVolumeObject("Station", position);
        T* station = go->AddComponent<T>();
        station->DependentRoom = room;
        station->workstationLevelParent =
            Engine::GameObject::Create("Level Parent", go->transform())->transform();
        station->workstationLevelAssetReferences = std::move(levels);
        station->customerAnimationName = "Sitting";
        go->SetActive(true);
        return station;
    }

    void UnlockRoom() {
        zone->ChangeState("Unlocked");
        Frames(10);
    }

    // A visitor sent to the station as the counter sends it at checkout.
    Customer* SendCustomer(WorkstationBase* station) {
        Customer* customer = visitors->SpawnCustomer({0, 0, -3}, Engine::Quaternion::Identity(), false);
        station->SetAssignedCustomer(customer);
        customer->SetCustomerTarget(station);
        return customer;
    }
    // Frames until the customer sits at its station (at most `seconds`).
    bool WaitUntilSeated(Customer* customer, double seconds) {
        return RunUntil(
            [customer] { return customer->CustomerState == Customer::CustomerStates::OccupyingTarget; },
            seconds);
    }
    static bool Flag(Customer* customer, const std::string& flagName) {
        Engine::Animator* animator = customer->CustomerAnimationController()->animator.Get();
        return animator && animator->GetBool(flagName);
    }
    template <class T> T* Worker(const std::string& workerName, Vector3 at, bool isPlayer) {
        Engine::GameObject* go = CreateObject(workerName, at);
        go->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        T* worker = go->AddComponent<T>();
        if (isPlayer) Ostrel::PlayerCharacter::Register(worker);
        return worker;
    }

    std::vector<std::unique_ptr<Ostrel::Styles::RoomStyle>> roomStyles;
    Ostrel::Zone* zone = nullptr;
    Ostrel::RoomSystem::Room* room = nullptr;
};

} // namespace StationsTests
