#pragma once
// The café world around money, counters, stations and payment points: currencies, a bill pool made from a
// live template, the money manager and stack manager, and a player to walk about (StationsKit), built in
// the running game of CafeWorld. The money, counter and payment tests use StationsFixture; the workstation
// and machine fixtures build the same kit.
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "Currency/CurrencyManager.h"
#include "CustomerManager/CustomerManager.h"
#include "Money/Money.h"
#include "Money/MoneyManager.h"
#include "Money/MoneyStackManager.h"
#include "ObjectPooling/CustomerPool.h"
#include "ObjectPooling/MoneyPool.h"
#include "Player/Player.h"
#include "SaveUtility/MoneySaveDataList.h"

#include "engine/content/Assets.h"
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

#include <memory>
#include <string>
#include <vector>

namespace StationsTests {

class StationsKit {
public:
    // What a run starts with; built again after a restart.
    void BuildStations(EconomyTests::CafeWorld& world) {
        world_ = &world;
        currency =
            world.CreateObject("Currency Manager")->AddComponent<Ostrel::CurrencySystem::CurrencyManager>();
        Engine::GameObject* bill = Engine::GameObject::Create("Bill");
        bill->SetActive(false);
        bill->AddComponent<Ostrel::Money>();
        bill->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        billPool = std::make_unique<Ostrel::Pooling::MoneyPool>();
        billPool->name = "Bill Pool";
        billPool->SetTemplate(bill->GetComponent<Ostrel::Money>());
        billPool->SetInitialSize(0);
    }

    Ostrel::MoneyManager* StartMoneyManager() {
        stackManager = world_->CreateObject("Money Stack Manager")->AddComponent<Ostrel::MoneyStackManager>();
        Engine::GameObject* go = world_->CreateObject("Money Manager");
        go->SetActive(false);
        moneyManager = go->AddComponent<Ostrel::MoneyManager>();
        moneyManager->moneyPool = billPool.get();
        go->SetActive(true);
        return moneyManager;
    }

    // A walkable floor of `floorSize` with the money manager, a pool of visitors and a customer manager at
    // `managerAt`: what the station and machine worlds start each run with.
    void BuildCustomerFloor(Engine::Vector2 floorSize, Engine::Vector3 managerAt) {
        world_->CreateObject("Floor")->AddComponent<Engine::NavMeshSurface>()->size = floorSize;
        visitors = std::make_unique<Ostrel::CustomerPool>();
        visitors->name = "Visitors";
        visitors->SetTemplate(Engine::Assets::Load<Engine::Prefab>("prefabs/Visitor"));
        StartMoneyManager();
        customerManager =
            world_->CreateObject("Customer Manager", managerAt)->AddComponent<Ostrel::CustomerManager>();
    }

    // An inactive object at `position` with a 2-unit trigger volume, for a station or machine to be added to.
    Engine::GameObject* CreateVolumeObject(const std::string& name, Engine::Vector3 position) {
        Engine::GameObject* go = world_->CreateObject(name, position);
        go->SetActive(false);
        auto* volume = go->AddComponent<Engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({2, 2, 2});
        return go;
    }

    // Drops the pools, which live outside the scene.
    void ReleaseKit() {
        billPool.reset();
        visitors.reset();
    }

    // A player standing at `position`; with `touchable` it has a trigger volume that bills can touch.
    Ostrel::Player* CreatePlayer(Engine::Vector3 position, bool touchable = false) {
        Engine::GameObject* go = world_->CreateObject("Player", position);
        go->tag = "Player";
        player = go->AddComponent<Ostrel::Player>();
        if (touchable) go->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        return player;
    }

    int Soft() const { return currency->GetSoftCurrencyBalance(); }
    void GiveSoft(int amount) { currency->AddSoftCurrency(amount); }

    // The bills the key-value store holds under "moneySaveDatas".
    std::vector<Ostrel::MoneySaveData> SavedBills() {
        auto list = world_->store->GetData<Ostrel::MoneySaveDataList>("moneySaveDatas", {});
        return list.MoneyDataList ? *list.MoneyDataList : std::vector<Ostrel::MoneySaveData>{};
    }
    std::vector<int> SavedValues() {
        std::vector<int> values;
        for (auto& record : SavedBills())
            values.push_back(record.Value);
        return values;
    }

    Ostrel::CurrencySystem::CurrencyManager* currency = nullptr;
    std::unique_ptr<Ostrel::Pooling::MoneyPool> billPool;
    Ostrel::MoneyManager* moneyManager = nullptr;
    Ostrel::MoneyStackManager* stackManager = nullptr;
    Ostrel::Player* player = nullptr;
    std::unique_ptr<Ostrel::CustomerPool> visitors;
    Ostrel::CustomerManager* customerManager = nullptr;

private:
    EconomyTests::CafeWorld* world_ = nullptr;
};

class StationsFixture : public TestSupport::EngineFixture,
                        public EconomyTests::CafeWorld,
                        public StationsKit {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
        BuildWorld();
    }
    void TearDown() override {
        CloseCafe();
        EngineFixture::TearDown();
        ReleaseKit();
    }

    // What a run starts with; a test that needs more in every run adds it here.
    virtual void BuildWorld() { BuildStations(*this); }
    // Quits with the final saves and starts the world again on the same data folder.
    void RestartWorld() {
        Restart();
        BuildWorld();
    }
};

} // namespace StationsTests
