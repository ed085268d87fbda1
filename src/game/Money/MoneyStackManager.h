#pragma once
// MoneyStackManager: the registry of money stacks, used to put restored bills back onto the nearest stack.
#include "Money/MoneyStackBase.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class MoneyStackManager : public Engine::Component {
public:
    float stackDetectionThreshold = 5;
    std::vector<Engine::Ref<MoneyStackBase>> stacks;

    // The first manager; a later one destroys itself.
    static MoneyStackManager* Instance() { return instance_.Get(); }

    // A missing or listed stack is ignored.
    void RegisterMoneyStack(MoneyStackBase* stack);
    void UnregisterMoneyStack(MoneyStackBase* stack);
    // The nearest registered stack within the threshold; the earlier registered one on equal distances.
    MoneyStackBase* GetNearestMoneyStack(Engine::Vector3 position) const;

    void Awake() override;

private:
    static inline SceneInstance<MoneyStackManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
