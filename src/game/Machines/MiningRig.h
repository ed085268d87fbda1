#pragma once
// MiningRig: a passive money source. Every generateRevenueInterval (+0.15 to 0.5 s) it announces
// revenuePerSecond, which the mining money stack turns into a bill flying out of the rig. A rewarded burst
// pays a given total over a given time instead, freezing the regular timer; whatever the burst's ticks
// have not paid by its end comes in one last payment, so a burst always pays its whole total.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

namespace Ostrel {

class MiningRig : public Engine::Component {
public:
    static constexpr float kMinExtraDelay = 0.15f;
    static constexpr float kMaxExtraDelay = 0.5f;

    // Raised for every payment above 0; the mining money stack listens.
    Engine::Event<Engine::Transform*, int> OnMoneyGenerated;

    // Editor-set.
    int revenuePerSecond = 4; // one regular payment (paid once per interval)
    float generateRevenueInterval = 6;
    float rewardedMiningSpawnInterval = 0.25f;

    float timer = 0;
    float nextGenerationTime = 0;
    float rewardedMiningTimer = 0;
    float rewardedMoneySpawnTimer = 0;
    float RewardedMiningTime = 0;
    bool IsRewardedMiningActive = false;
    int RewardedRevenue = 0;
    int targetRewardedRevenue = 0;
    int generatedRewardedRevenue = 0;
    int revenuePerTick = 0;
    int totalExpectedTicks = 0;

    // Starts a burst, replacing one that runs.
    void StartRewardedMining(float duration, int totalRevenue);

    void Start() override;
    void Update() override;

private:
    void Pay(int amount);
    void UpdateBurst(float deltaTime);
    void EndBurst();
};

} // namespace Ostrel
