#pragma once
// The café world around money, counters, stations and payment points: currencies, a bill pool made from a
// live template, the money manager and stack manager, and a player to walk about (StationsKit), built in
// the running game of CafeWorld. The money, counter and payment tests use StationsFixture; the workstation
// and machine fixtures build the same kit.
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "Currency/CurrencyManager.h"
#include "Money/Money.h"
#include "Money/MoneyManager.h"
#include "Money/MoneyStackManager.h"
#include "ObjectPooling/MoneyPool.h"
#include "Player/Player.h"
#include "SaveUtility/MoneySaveDataList.h"

#include "engine/core/GameObject.h"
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
        bill->AddComponent<Engine::BoxCollider>()->isTrigger = true;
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

    // A player standing at `position`; with `touchable` it has a trigger volume that bills can touch.
    Ostrel::Player* CreatePlayer(Engine::Vector3 position, bool touchable = false) {
        Engine::GameObject* go = world_->CreateObject("Player", position);
        go->tag = "Player";
        player = go->AddComponent<Ostrel::Player>();
        if (touchable) go->AddComponent<Engine::BoxCollider>()->isTrigger = true;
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
        billPool.reset();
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
