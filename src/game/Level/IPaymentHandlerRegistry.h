#pragma once
// What the level system reads of the registry of payment points: the prices still open. The registry joins
// with SetInstance when it becomes the scene's registry; without one there are no open prices.
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel::LevelSystem {

class IPaymentHandlerRegistry {
public:
    virtual ~IPaymentHandlerRegistry() = default;
    // The remaining price of every registered point, in registration order.
    virtual std::vector<int> GetRemainingPrices() const = 0;

    // The implementer must be an engine object, so that the slot reads null once it is destroyed.
    static IPaymentHandlerRegistry* Instance() { return instance_.Get(); }
    static void SetInstance(IPaymentHandlerRegistry* registry) {
        instance_ = Engine::Ref<IPaymentHandlerRegistry>(registry);
    }

private:
    static inline Engine::Ref<IPaymentHandlerRegistry> instance_;
};

} // namespace Ostrel::LevelSystem
