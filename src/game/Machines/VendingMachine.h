#pragma once
// VendingMachine: a service machine that sells one item per customer from a stock that a carried box
// refills at once to the maximum. The stock is kept in the key-value store (a new machine starts empty);
// at 0 it takes no customers and reports that it is out of stock at every stock update.
#include "Machines/MachineBase.h"
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/ICarrier.h"
#include "WorkPlaces/IUseStock.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace Engine {
class Collider;
class Image;
} // namespace Engine

namespace Ostrel {

class VendingMachine : public MachineBase, public IUseStock {
public:
    static constexpr int kMaxChildrenTouchedPerUpdate = 20;

    // Editor-set.
    int workID = 0; // content field "ID"
    int maxStocksNumber = 10;
    float RestockTime = 2;
    Engine::Ref<Engine::Transform> CustomerStayPosition;
    // Its children are the visible items.
    Engine::Ref<Engine::Transform> ItemsParent;
    Engine::Ref<Engine::Transform> workPosition; // content field "WorkPosition"
    Engine::Ref<Engine::Image> StocksIcon;
    Engine::Ref<Engine::Image> StocksIcon_Dangerous;
    Engine::Ref<Engine::Image> OutOfStockIcon;

    int stocksAmount = 0;

    std::string SaveKey() const { return "vendingMachine_" + gameObject()->name + "_stocksAmount"; }

    // ICustomerTarget and MachineBase.
    Ostrel::CustomerTargetType CustomerTargetType() const override {
        return CustomerTargetType::VendingMachine;
    }
    bool IsTargetAvailable() const override;
    bool IsAvailableToUse() const override;

    // IUseStock.
    Callback<IUseStock*> OnOutOfStock() const override { return onOutOfStock_; }
    void SetOnOutOfStock(Callback<IUseStock*> callback) override { onOutOfStock_ = std::move(callback); }
    Callback<IUseStock*, bool> OnStockDelivered() const override { return onStockDelivered_; }
    void SetOnStockDelivered(Callback<IUseStock*, bool> callback) override {
        onStockDelivered_ = std::move(callback);
    }
    ICarrier* StockDeliverer() const override { return stockDeliverer_.Get(); }
    void SetStockDeliverer(ICarrier* carrier) override { stockDeliverer_ = carrier; }
    int StocksAmount() const override { return stocksAmount; }

    // IWork.
    int ID() const override { return workID; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return workPosition.Get(); }

    // v clamped to [0, maxStocksNumber], stored and shown.
    void UpdateStocksNumber(int v);

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    Customer* ArrivingCustomer(Engine::Collider& other) const;
    void TryRestock(Engine::Collider& other);
    void UpdateVisibleItems(int stock);
    // The use of one customer; it does nothing when the machine is occupied by then.
    static Engine::Routine Use(Engine::Ref<VendingMachine> machine, Engine::Ref<Customer> customer);

    Callback<IUseStock*> onOutOfStock_;
    Callback<IUseStock*, bool> onStockDelivered_;
    Engine::Ref<ICarrier> stockDeliverer_;
    std::string saveKey_;
};

} // namespace Ostrel
