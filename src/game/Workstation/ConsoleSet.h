#pragma once
// ConsoleSet: a workstation whose seated customer first orders one of three games and plays only once the
// player or a disc carrier has brought that disc into the set's volume. There is no limit on the wait.
#include "WorkPlaces/ICdDeliverer.h"
#include "WorkPlaces/IUseGame.h"
#include "Workstation/WorkstationBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel::Workstation {

class ConsoleSet : public WorkstationBase, public IUseGame {
public:
    // One icon per game.
    std::vector<Engine::Ref<Engine::GameObject>> orderIcons;
    bool orderDelivered = false;

    static constexpr int kGameCount = 3;

    Ostrel::CustomerTargetType CustomerTargetType() const override {
        return Ostrel::CustomerTargetType::ConsoleSet;
    }

    // IUseGame.
    Callback<IUseGame*, int> OnGameOrdered() const override { return onGameOrdered_; }
    void SetOnGameOrdered(Callback<IUseGame*, int> callback) override {
        onGameOrdered_ = std::move(callback);
    }
    Callback<IUseGame*> OnGameDelivered() const override { return onGameDelivered_; }
    void SetOnGameDelivered(Callback<IUseGame*> callback) override { onGameDelivered_ = std::move(callback); }
    ICdDeliverer* CdDeliverer() const override { return cdDeliverer_.Get(); }
    void SetCdDeliverer(ICdDeliverer* deliverer) override { cdDeliverer_ = deliverer; }
    int OrderedGame() const override { return orderedGame_; }
    bool IsGameOrdered() const override { return isGameOrdered_; }

    // IWork, shared by both contracts.
    int ID() const override { return WorkstationBase::ID(); }
    Engine::GameObject* WorkObject() const override { return WorkstationBase::WorkObject(); }
    Engine::Transform* WorkPosition() const override { return WorkstationBase::WorkPosition(); }

    // Offers its orders to the disc carriers before its first frame.
    void Start() override;

protected:
    void HandleTriggerEnter(Engine::Collider& other) override;
    void PrepareCustomerForOccupation(Customer* customer) override;
    Engine::Task<void> PreOccupationTasks() override;
    void PostOccupationTasks() override { orderDelivered = false; }

    void SetOrderIcon(int game, bool shown);

private:
    Callback<IUseGame*, int> onGameOrdered_;
    Callback<IUseGame*> onGameDelivered_;
    Engine::Ref<ICdDeliverer> cdDeliverer_;
    bool isGameOrdered_ = false;
    int orderedGame_ = 0;
};

} // namespace Ostrel::Workstation
