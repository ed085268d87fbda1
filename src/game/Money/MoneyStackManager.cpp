/*
 * Keeps the list of live stacks and answers which one is closest to a point. Stacks enter and
 * leave the list through their own Awake and OnDestroy, and the search measures to each stack's
 * own transform, not to its slots.
 */
#include "Money/MoneyStackManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Ostrel {

void MoneyStackManager::Awake() {
    if (!instance_.Claim(this)) return;
}

void MoneyStackManager::RegisterMoneyStack(MoneyStackBase* stack) {
    if (!stack) return;
    if (std::any_of(stacks.begin(), stacks.end(), [stack](const auto& s) { return s.Get() == stack; }))
        return;
    stacks.emplace_back(stack);
}

void MoneyStackManager::UnregisterMoneyStack(MoneyStackBase* stack) {
    // References whose stack is already gone are dropped in the same pass.
    std::erase_if(stacks, [stack](const Engine::Ref<MoneyStackBase>& s) { return s.Get() == stack || !s; });
}

MoneyStackBase* MoneyStackManager::GetNearestMoneyStack(Engine::Vector3 position) const {
    MoneyStackBase* nearest = nullptr;
    float best = 0;
    for (const auto& ref : stacks) {
        MoneyStackBase* stack = ref.Get();
        if (!stack) continue;
        const float distance = Engine::Vector3::Distance(position, stack->transform()->position());
        if (distance > stackDetectionThreshold) continue;
        // With a threshold of 5 and stacks at distances 6, 4 and 4, the first is skipped, the
        // second is taken and the third does not replace it.
        if (!nearest || distance < best) {
            nearest = stack;
            best = distance;
        }
    }
    return nearest;
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<MoneyStackManager>("MoneyStackManager")
        .Field("stackDetectionThreshold", &MoneyStackManager::stackDetectionThreshold);
}

} // namespace Ostrel
