#pragma once
// ISpawnableAdReward: a reward placed in the world for a while: how long it stays, when it was placed, and
// whether its kind has ever been granted on this installation.
namespace Ostrel::Ads::AdRewards {

class ISpawnableAdReward {
public:
    virtual ~ISpawnableAdReward() = default;

    // Seconds it stays placed.
    virtual float Lifetime() const = 0;
    virtual void SetLifetime(float seconds) = 0;
    // Game-clock seconds when it was placed.
    virtual float SpawnedTime() const = 0;
    virtual void SetSpawnedTime(float time) = 0;
    // The kind's saved flag is 1.
    virtual bool HasRewardEverBeenGranted() const = 0;
};

} // namespace Ostrel::Ads::AdRewards
