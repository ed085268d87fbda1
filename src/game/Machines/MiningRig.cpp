/*
 * Pays money by raising an event with the rig's transform and an amount, in one of two modes that
 * Update picks between each frame. The regular mode counts up to a randomly stretched interval and
 * pays a fixed sum. StartRewardedMining switches to the burst mode, where UpdateBurst pays in
 * ticks until the total or the time is reached and EndBurst switches back. Both modes pay through
 * Pay, which drops amounts of 0 or less.
 */
#include "Machines/MiningRig.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Ostrel {

namespace {
float ExtraDelay() {
    return Engine::Random::Range(MiningRig::kMinExtraDelay, MiningRig::kMaxExtraDelay);
}
std::string Number(float value) {
    std::string text = std::to_string(value);
    // to_string writes six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5"; 3 becomes
    // "3." here and loses its point on the next line.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
} // namespace

void MiningRig::Start() {
    // The first payment waits a whole interval too: with the defaults, 6.15 to 6.5 s.
    nextGenerationTime = generateRevenueInterval + ExtraDelay();
}

void MiningRig::Pay(int amount) {
    if (amount > 0) OnMoneyGenerated.Raise(transform(), amount);
}

void MiningRig::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (IsRewardedMiningActive) {
        // Returning here leaves `timer` untouched, so after a burst the regular wait goes on from
        // where it stopped.
        UpdateBurst(dt);
        return;
    }
    timer += dt;
    if (timer < nextGenerationTime) return;
    Pay(revenuePerSecond);
    // Starting again from 0 drops the overshoot, so a long frame gives one payment and not
    // several.
    timer = 0;
    nextGenerationTime = generateRevenueInterval + ExtraDelay();
}

void MiningRig::StartRewardedMining(float duration, int totalRevenue) {
    targetRewardedRevenue = RewardedRevenue = totalRevenue;
    generatedRewardedRevenue = 0;
    RewardedMiningTime = duration;
    IsRewardedMiningActive = true;
    rewardedMiningTimer = rewardedMoneySpawnTimer = 0;
    // With 10 s and an interval of 0.25 s this gives 40 ticks, and a total of 100 pays 100 / 40 =
    // 2 per tick. The lower bounds of 1 keep the division valid for short bursts and make small
    // totals pay at least 1 per tick. An interval of 0 or less counts as one tick.
    totalExpectedTicks =
        rewardedMiningSpawnInterval > 0
            ? std::max(1, static_cast<int>(std::floor(duration / rewardedMiningSpawnInterval)))
            : 1;
    revenuePerTick = std::max(1, totalRevenue / totalExpectedTicks);
    Engine::Log::Info("[MiningRig] Starting rewarded mining: Target " + std::to_string(totalRevenue) +
                          " over " + Number(duration) + "s with " + std::to_string(totalExpectedTicks) +
                          " ticks at " + std::to_string(revenuePerTick) + " per tick",
                      this);
}

void MiningRig::UpdateBurst(float deltaTime) {
    rewardedMiningTimer += deltaTime;
    rewardedMoneySpawnTimer += deltaTime;
    // The end of time is tested before the tick, so the last frame pays the remainder in one sum
    // and no tick besides.
    if (rewardedMiningTimer >= RewardedMiningTime) {
        if (const int rest = targetRewardedRevenue - generatedRewardedRevenue; rest > 0) {
            Engine::Log::Info(
                "[MiningRig] End of time - generating remaining " + std::to_string(rest) + " revenue", this);
            Pay(rest);
            generatedRewardedRevenue += rest;
        }
        EndBurst();
        return;
    }
    // The extra delay is drawn again on every frame, so ticks come at least 0.4 s apart with the
    // default interval, fewer than totalExpectedTicks assumes.
    if (rewardedMoneySpawnTimer < rewardedMiningSpawnInterval + ExtraDelay()) return;
    rewardedMoneySpawnTimer = 0;
    if (generatedRewardedRevenue < targetRewardedRevenue) {
        // The cap stops the last tick from overpaying: a total of 7 at 2 per tick pays 2, 2, 2 and
        // 1.
        const int amount = std::min(revenuePerTick, targetRewardedRevenue - generatedRewardedRevenue);
        if (amount > 0) {
            Pay(amount);
            generatedRewardedRevenue += amount;
        }
    }
    // A total of 0 also ends here, on the first tick and without a payment.
    if (generatedRewardedRevenue >= targetRewardedRevenue) {
        Engine::Log::Info(
            "[MiningRig] Generated all revenue early: " + std::to_string(generatedRewardedRevenue) + "/" +
                std::to_string(targetRewardedRevenue),
            this);
        EndBurst();
    }
}

void MiningRig::EndBurst() {
    IsRewardedMiningActive = false;
    RewardedMiningTime = 0;
    rewardedMiningTimer = rewardedMoneySpawnTimer = 0;
    Engine::Log::Info(
        "[MiningRig] Rewarded mining ended. TOTAL GENERATED: " + std::to_string(generatedRewardedRevenue) +
            "/" + std::to_string(targetRewardedRevenue),
        this);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<MiningRig>("MiningRig")
        .Field("revenuePerSecond", &MiningRig::revenuePerSecond)
        .Field("generateRevenueInterval", &MiningRig::generateRevenueInterval)
        .Field("rewardedMiningSpawnInterval", &MiningRig::rewardedMiningSpawnInterval);
}

} // namespace Ostrel
