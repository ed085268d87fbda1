#pragma once
// The café world around money, counters, stations and payment points: the save system, currencies, a bill
// pool made from a live template, the money manager and stack manager, and a player to walk about. The
// money, counter, workstation and payment tests share it.
#include "economy/EconomyFixture.h"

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

class StationsFixture : public EconomyTests::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BuildWorld();
    }
    void TearDown() override {
        EconomyFixture::TearDown();
        billPool.reset();
    }

    // What a run starts with; built again after a restart.
    virtual void BuildWorld() {
        currency = CreateObject("Currency Manager")->AddComponent<Ostrel::CurrencySystem::CurrencyManager>();
        Engine::GameObject* bill = Engine::GameObject::Create("Bill");
        bill->SetActive(false);
        bill->AddComponent<Ostrel::Money>();
        bill->AddComponent<Engine::BoxCollider>()->isTrigger = true;
        billPool = std::make_unique<Ostrel::Pooling::MoneyPool>();
        billPool->name = "Bill Pool";
        billPool->SetTemplate(bill->GetComponent<Ostrel::Money>());
        billPool->SetInitialSize(0);
    }
    // Quits with the final saves and starts the world again on the same data folder.
    void RestartWorld() {
        Restart();
        BuildWorld();
    }

    Ostrel::MoneyManager* StartMoneyManager() {
        stackManager = CreateObject("Money Stack Manager")->AddComponent<Ostrel::MoneyStackManager>();
        Engine::GameObject* go = CreateObject("Money Manager");
        go->SetActive(false);
        moneyManager = go->AddComponent<Ostrel::MoneyManager>();
        moneyManager->moneyPool = billPool.get();
        go->SetActive(true);
        return moneyManager;
    }

    // A player standing at `position`; with `touchable` it has a trigger volume that bills can touch.
    Ostrel::Player* CreatePlayer(Engine::Vector3 position, bool touchable = false) {
        Engine::GameObject* go = CreateObject("Player", position);
        go->tag = "Player";
        player = go->AddComponent<Ostrel::Player>();
        if (touchable) go->AddComponent<Engine::BoxCollider>()->isTrigger = true;
        return player;
    }

    int Soft() const { return currency->GetSoftCurrencyBalance(); }
    void GiveSoft(int amount) { currency->AddSoftCurrency(amount); }

    // The bills the key-value store holds under "moneySaveDatas".
    std::vector<Ostrel::MoneySaveData> SavedBills() {
        auto list = store->GetData<Ostrel::MoneySaveDataList>("moneySaveDatas", {});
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
};

} // namespace StationsTests
