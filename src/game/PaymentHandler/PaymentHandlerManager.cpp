/*
 * Keeps a list of payment points, holding a point at most once, and turns it into a list of prices
 * still open. The first manager publishes itself through the registry interface; a later one
 * leaves that entry alone.
 */
#include "PaymentHandler/PaymentHandlerManager.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace Ostrel {

void PaymentHandlerManager::Awake() {
    if (!instance_.Claim(this)) return;
    LevelSystem::IPaymentHandlerRegistry::SetInstance(this);
}

void PaymentHandlerManager::RegisterPaymentHandler(PaymentHandlerBase* point) {
    if (!point) return;
    // A repeated registration is dropped; otherwise the point's price would be counted twice.
    if (std::any_of(registeredPaymentHandlers.begin(), registeredPaymentHandlers.end(),
                    [point](const auto& p) { return p.Get() == point; }))
        return;
    registeredPaymentHandlers.emplace_back(point);
}

void PaymentHandlerManager::UnregisterPaymentHandler(PaymentHandlerBase* point) {
    // Entries whose point has been destroyed go too, whichever point was passed.
    std::erase_if(registeredPaymentHandlers,
                  [point](const Engine::Ref<PaymentHandlerBase>& p) { return p.Get() == point || !p; });
}

std::vector<int> PaymentHandlerManager::GetRemainingPrices() const {
    std::vector<int> prices;
    prices.reserve(registeredPaymentHandlers.size());
    for (const auto& ref : registeredPaymentHandlers)
        if (PaymentHandlerBase* point = ref.Get()) prices.push_back(point->GetRemainingPrice());
    return prices;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<PaymentHandlerManager>("PaymentHandlerManager");
}

} // namespace Ostrel
