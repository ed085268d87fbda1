#pragma once
// LevelManager: the café's level and experience, on the object of the café record. The shown level is the
// stored level + 1. Experience is a running total compared with the cumulative thresholds of the café's
// configuration; reaching the next threshold completes a level: the level events, a progression event, and
// the level-up panel opened for that level's prize. One large gain completes several levels, each in turn,
// and the panel is called once per completed level, in the order of completion, with that completion's level
// and prize; the panel pays.
#include "Cafe/CafeManager.h"
#include "Level/ZoningSettingsSO.h"
#include "Managers/ManagerBase.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace Ostrel::LevelSystem {

class LevelManager : public ManagerBase {
public:
    // Editor-set: writes the information and error lines below.
    bool isLoggingEnabled = false;
    // Editor-set: the café's look per level, read by the level visuals.
    Engine::Ref<ZoningSettingsSO> ZoningSettings;

    Engine::Event<> OnLevelUpdated;
    Engine::Event<> OnExperienceUpdated;

    // The café record of the same object, taken when the manager is created.
    Engine::Ref<CafeSystem::CafeManager> cafeManager;

    // The first level manager created; null before that and once it is destroyed.
    static LevelManager* Instance() { return instance_.Get(); }

    // The first manager becomes Instance and starts with the café record; a later one removes itself.
    void Awake() override;
    // On the café record's initialisation: refreshes the HUD and follows the level events.
    void Initialize() override;

    // The shown level (1 for a new café) and the total experience.
    int GetCurrentLevel() const;
    int GetTotalExperience() const;
    // 9999 at the last level.
    int GetExpThresholdForNextLevel() const;
    int GetMaxLevelCount() const;
    int GetLevelUpPrizeForLevel(int level) const;
    int GetLevelUpPrizeForNextLevel() const;
    std::string GetCafeName() const;
    bool IsCafeReady() const;

    // Adds (or, negative, takes away) experience; a total below 0 is refused. Levels never go down.
    void AddExperience(int amount);
    // `newLevel` is a shown level; below 0 is refused.
    bool SetCurrentLevel(int newLevel);
    bool SetTotalExperience(int newExperience);
    void UpdateExperience(int newExperience);
    void CheckExperience();
    void CompleteLevel();

    // The money of an ad reward: half the largest open price, to the nearest hundred (halves up), at least
    // 100.
    int CalculateMoneyRewardForLevel() const;

    // Shows the level, experience and next threshold on the HUD, when there is one.
    void UpdateUI();

private:
    void LogInfo(const std::string& message);
    void LogError(const std::string& message);

    bool followsLevelEvents_ = false;
    static inline SceneInstance<LevelManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel::LevelSystem
