#pragma once
// PaymentHandlerManager: the registry of loaded payment points; the level system and the ad rewards size
// their money from the prices still open.
#include "Level/IPaymentHandlerRegistry.h"
#include "PaymentHandler/PaymentHandlerBase.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel {

class PaymentHandlerManager : public Engine::Component, public LevelSystem::IPaymentHandlerRegistry {
public:
    std::vector<Engine::Ref<PaymentHandlerBase>> registeredPaymentHandlers;

    // The first manager; a later one destroys itself.
    static PaymentHandlerManager* Instance() { return instance_.Get(); }

    void RegisterPaymentHandler(PaymentHandlerBase* point);
    void UnregisterPaymentHandler(PaymentHandlerBase* point);
    const std::vector<Engine::Ref<PaymentHandlerBase>>& GetActivePaymentHandlers() const {
        return registeredPaymentHandlers;
    }
    std::vector<int> GetRemainingPrices() const override;

    PaymentHandlerManager() { SetReceivesUpdates(false); }
    void Awake() override;

private:
    static inline SceneInstance<PaymentHandlerManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
