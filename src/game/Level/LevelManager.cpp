/*
 * Keeps no level or experience of its own: the getters and setters go through the café record on
 * the same object and convert between stored and shown levels. Added experience is stored first,
 * then checked against the next threshold, which may complete one or more levels, and last
 * announced by the experience event. The HUD follows both events, so it is redrawn once per
 * completed level and once more for the new total.
 */
#include "Level/LevelManager.h"

#include "Level/ILevelHud.h"
#include "Level/IPaymentHandlerRegistry.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "Analytics/GameAnalytics.h"

#include <algorithm>

namespace Ostrel::LevelSystem {

void LevelManager::Awake() {
    if (!instance_.Claim(this)) return;
    cafeManager = GetComponent<CafeSystem::CafeManager>();
    CafeSystem::CafeManager* cafe = cafeManager.Get();
    if (!cafe) return;
    // Subscribed before the check below, so a record that loads later still starts the level
    // system, and one already loaded starts it at once.
    cafe->OnCafeInitialized.Subscribe(this, [this] { Initialize(); });
    // The record may already be in place when the café started first: said at error level, then the level
    // system starts from it.
    if (cafe->IsCafeInitialized)
        Logging::Logger::Log(
            "Cafe was initialized before the level manager; initializing from its record now.",
            Logging::LogLevel::Error, this);
    if (cafe->IsDataLoaded()) Initialize();
}

void LevelManager::Initialize() {
    UpdateUI();
    // Both the event and the direct call in Awake can lead here, so the flag keeps the HUD refresh
    // from being subscribed twice.
    if (followsLevelEvents_) return;
    followsLevelEvents_ = true;
    OnLevelUpdated.Subscribe(this, [this] { UpdateUI(); });
    OnExperienceUpdated.Subscribe(this, [this] { UpdateUI(); });
}

int LevelManager::GetCurrentLevel() const {
    const CafeSystem::CafeManager* cafe = cafeManager.Get();
    // A stored level of 0 is shown as 1; without a café record the answer is also 1.
    return (cafe ? cafe->cafeLevel : 0) + 1;
}

int LevelManager::GetTotalExperience() const {
    const CafeSystem::CafeManager* cafe = cafeManager.Get();
    return cafe ? cafe->cafeExperience : 0;
}

int LevelManager::GetExpThresholdForNextLevel() const {
    // This also covers a missing café record: the count is then 0 and the level 1, so the function
    // returns before cafeManager is used.
    if (GetCurrentLevel() >= GetMaxLevelCount()) return 9999;
    return cafeManager->GetExpThresholdForLevel(GetCurrentLevel());
}

int LevelManager::GetMaxLevelCount() const {
    const CafeSystem::CafeManager* cafe = cafeManager.Get();
    const CafeSystem::CafeConfiguration* config = cafe ? cafe->cafeConfig.Get() : nullptr;
    // One level per threshold; 0 without a configuration, which stops all level completion.
    return config ? static_cast<int>(config->CafeLevelExpThresholds.size()) : 0;
}

int LevelManager::GetLevelUpPrizeForLevel(int level) const {
    const CafeSystem::CafeManager* cafe = cafeManager.Get();
    return cafe ? cafe->GetLevelUpPrizeForLevel(level) : 0;
}

int LevelManager::GetLevelUpPrizeForNextLevel() const {
    return GetLevelUpPrizeForLevel(GetCurrentLevel());
}

std::string LevelManager::GetCafeName() const {
    const CafeSystem::CafeManager* cafe = cafeManager.Get();
    return cafe ? cafe->CafeName() : std::string();
}

bool LevelManager::IsCafeReady() const {
    const CafeSystem::CafeManager* cafe = cafeManager.Get();
    return cafe && cafe->IsCafeInitialized;
}

void LevelManager::AddExperience(int amount) {
    UpdateExperience(GetTotalExperience() + amount);
}

void LevelManager::UpdateExperience(int newExperience) {
    if (!SetTotalExperience(newExperience)) return;
    // Levels are completed before the event is raised, so its listeners already read the final
    // level.
    CheckExperience();
    OnExperienceUpdated.Raise();
}

bool LevelManager::SetTotalExperience(int newExperience) {
    CafeSystem::CafeManager* cafe = cafeManager.Get();
    if (newExperience < 0 || !cafe) {
        LogError("Given parameter has invalid value!");
        return false;
    }
    // Only stores the total; the threshold check and the event belong to UpdateExperience.
    cafe->SetCafeExperience(newExperience);
    LogInfo("Total experience data has been set to: " + std::to_string(newExperience));
    return true;
}

bool LevelManager::SetCurrentLevel(int newLevel) {
    CafeSystem::CafeManager* cafe = cafeManager.Get();
    if (newLevel < 0 || !cafe) {
        LogError("Given parameter has invalid value!");
        return false;
    }
    // Shown level 3 is stored as 2. The event comes after the write, so its handlers read the new
    // level.
    cafe->SetCafeLevel(newLevel - 1);
    LogInfo("Current level data has been set to: " + std::to_string(newLevel));
    OnLevelUpdated.Raise();
    return true;
}

void LevelManager::CheckExperience() {
    if (GetCurrentLevel() >= GetMaxLevelCount()) return;
    // Calls CompleteLevel, which calls back here. If the next thresholds are 100, 250 and 500 from
    // level 1 on, a total of 300 completes levels 1 and 2 and stops at level 3. Each round raises
    // the level by one, so the chain ends at the last level at the latest.
    if (GetTotalExperience() >= GetExpThresholdForNextLevel()) CompleteLevel();
}

void LevelManager::CompleteLevel() {
    // Kept from before the change, because the event name and the prize belong to the level just
    // finished, not to the new one.
    const int completed = GetCurrentLevel();
    if (!SetCurrentLevel(completed + 1)) return;
    Ostrel::Analytics::GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete,
                                           "level_" + std::to_string(completed) + "_completed");
    // Each completion opens the panel for its own prize before the next completion runs, so a chain of
    // completions reaches the panel in order and no prize is skipped.
    if (ILevelHud* hud = ILevelHud::Instance())
        if (ILevelUpPanel* panel = hud->LevelUpPanel())
            panel->Init(completed + 1, GetLevelUpPrizeForLevel(completed));
    CheckExperience();
}

int LevelManager::CalculateMoneyRewardForLevel() const {
    int largest = 0;
    if (IPaymentHandlerRegistry* registry = IPaymentHandlerRegistry::Instance())
        for (int remaining : registry->GetRemainingPrices())
            largest = std::max(largest, remaining);
    // Below 200, half the price would be under 100, so the minimum applies; with no registry or no
    // open price the largest stays 0 and ends here too.
    if (largest < 200) return 100;
    // Integer division does the rounding: 650 gives 325, then 375 / 100 = 3, so 300; 700 gives
    // 350, then 400 / 100 = 4, so 400.
    return (largest / 2 + 50) / 100 * 100;
}

void LevelManager::UpdateUI() {
    if (ILevelHud* hud = ILevelHud::Instance())
        hud->UpdateLevelArea(GetCurrentLevel(), GetTotalExperience(), GetExpThresholdForNextLevel());
}

void LevelManager::LogInfo(const std::string& message) {
    // The flag silences only these two helpers; the error in Awake goes straight to the logger.
    if (isLoggingEnabled) Logging::Logger::Log(message, Logging::LogLevel::Info, this);
}

void LevelManager::LogError(const std::string& message) {
    if (isLoggingEnabled) Logging::Logger::Log(message, Logging::LogLevel::Error, this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<LevelManager>("LevelManager")
                                .Field("isLoggingEnabled", &LevelManager::isLoggingEnabled)
                                .Field("ZoningSettings", &LevelManager::ZoningSettings);
}

} // namespace Ostrel::LevelSystem
