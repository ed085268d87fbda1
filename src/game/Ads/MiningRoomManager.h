#pragma once
// MiningRoomManager: keeps a boosted-mining offer at its spawn point in the mining room: every 90 s (the
// first after 10 s) it places one from the pool when none stands there and a rewarded video is ready.
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Ostrel {
class MiningRig;
}

namespace Ostrel::Ads::AdRewards {

class MiningRoomManager : public Engine::Component {
public:
    static constexpr float kFirstSpawnSeconds = 10;
    static constexpr float kSpawnIntervalSeconds = 90;

    // Editor-set.
    std::vector<Engine::Ref<MiningRig>> miningRigList;
    Engine::Ref<Engine::Transform> adRewardSpawnpoint;

    static MiningRoomManager* Instance() { return instance.Get(); }
    const std::vector<Engine::Ref<MiningRig>>& Miners() const { return miningRigList; }

    MiningRoomManager();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SpawnAdReward();

private:
    static inline SceneInstance<MiningRoomManager, DuplicateRule::DestroyComponent> instance;
};

} // namespace Ostrel::Ads::AdRewards
