#pragma once
// CafeManager: the café's saved progress (name, stored level from 0, total experience). It announces
// OnCafeInitialized when its record is in place (loaded, or new); the level manager on the same object gives
// the numbers their meaning. Without a configuration it logs and never starts: no registration, no load.
#include "Cafe/CafeConfiguration.h"
#include "SaveUtility/CafeData.h"
#include "SaveUtility/SaveableComponent.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Ostrel::CafeSystem {

class CafeManager : public SaveUtility::SaveableComponent<CafeData> {
public:
    Engine::Ref<CafeConfiguration> cafeConfig;

    // The record is in place (raised once per applied record).
    Engine::Event<> OnCafeInitialized;

    // Stored level (0 for the first) and total experience; write them through SetCafeLevel and
    // SetCafeExperience so that the record is saved.
    int cafeLevel = 0;
    int cafeExperience = 0;
    // True once the café's own load has ended, successful or not.
    bool IsCafeInitialized = false;

    // The configuration's name (empty without one).
    std::string CafeName() const;
    std::string cafeName() const { return CafeName(); }
    int CafeLevel() const { return cafeLevel; }
    void SetCafeLevel(int value);
    int CafeExperience() const { return cafeExperience; }
    void SetCafeExperience(int value);

    // Entry `level` of the thresholds; 9999 when the table has no such entry.
    int GetExpThresholdForLevel(int level) const;
    // The prize for completing shown level `level`; 0 (and an error line) when the table has none.
    int GetLevelUpPrizeForLevel(int level) const;
    // The tables; empty without a configuration.
    std::vector<int> GetCafeLevelExpThresholds() const;
    std::vector<int> GetLevelUpPrizes() const;

protected:
    void HandleCreated() override;
    CafeData CreateDefaultData() override { return CafeData{}; }
    void OnDataLoaded() override;
    void OnDataLoadFailed() override {}
    void DeserializeData() override;
    void SerializeData() override;

private:
    Engine::Task<void> LoadCafe();
};

} // namespace Ostrel::CafeSystem
