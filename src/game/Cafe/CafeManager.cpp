/*
 * Keeps the café's level and experience in memory and moves them to and from the save record.
 * HandleCreated checks the configuration, lets the base class do its part and starts LoadCafe;
 * DeserializeData then copies the record into the fields. Later changes go through the setters,
 * which mark the record dirty, and SerializeData writes the fields back. The registrations at the
 * end describe the configuration to the engine and check its tables.
 */
#include "Cafe/CafeManager.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Ostrel::CafeSystem {

std::string CafeManager::CafeName() const {
    const CafeConfiguration* config = cafeConfig.Get();
    return config ? config->CafeName : std::string();
}

void CafeManager::SetCafeLevel(int value) {
    cafeLevel = value;
    MarkDirty();
}

void CafeManager::SetCafeExperience(int value) {
    cafeExperience = value;
    MarkDirty();
}

int CafeManager::GetExpThresholdForLevel(int level) const {
    const CafeConfiguration* config = cafeConfig.Get();
    // The level is used directly as the index: with four thresholds, levels 0 to 3 read the table
    // and level 4 gives 9999.
    if (!config || level < 0 || level >= static_cast<int>(config->CafeLevelExpThresholds.size())) return 9999;
    return config->CafeLevelExpThresholds[static_cast<size_t>(level)];
}

int CafeManager::GetLevelUpPrizeForLevel(int level) const {
    const CafeConfiguration* config = cafeConfig.Get();
    // Levels count from 1 here, unlike the threshold lookup: with three prizes, levels 1 to 3 read
    // entries 0 to 2, and level 4 logs an error and pays 0.
    if (!config || level < 1 || level > static_cast<int>(config->CafeLevelUpPrizes.size())) {
        Engine::Log::Error("No level-up prize is configured for level " + std::to_string(level) + ".", this);
        return 0;
    }
    return config->CafeLevelUpPrizes[static_cast<size_t>(level - 1)];
}

std::vector<int> CafeManager::GetCafeLevelExpThresholds() const {
    const CafeConfiguration* config = cafeConfig.Get();
    return config ? config->CafeLevelExpThresholds : std::vector<int>();
}

std::vector<int> CafeManager::GetLevelUpPrizes() const {
    const CafeConfiguration* config = cafeConfig.Get();
    return config ? config->CafeLevelUpPrizes : std::vector<int>();
}

void CafeManager::HandleCreated() {
    // Returning here also leaves IsCafeInitialized false for good, since only LoadCafe sets it.
    if (!cafeConfig) {
        Logging::Logger::Log("Configuration is not set for cafe!", Logging::LogLevel::Critical, this);
        return;
    }
    SaveableComponent::HandleCreated();
    // The load is not awaited, so this method can return while the level and experience still hold
    // their defaults.
    LoadCafe().Forget();
}

Engine::Task<void> CafeManager::LoadCafe() {
    co_await LoadAsync();
    // Set only after the wait, so a handler that OnCafeInitialized calls during the load still
    // reads false.
    IsCafeInitialized = true;
}

void CafeManager::OnDataLoaded() {
    if (OnCafeInitialized.HasSubscribers()) OnCafeInitialized.Raise();
}

void CafeManager::DeserializeData() {
    if (!data()) return;
    // The fields are assigned directly, because going through the setters would mark a freshly
    // loaded record as changed. The saved name is not read back; CafeName always asks the
    // configuration.
    cafeLevel = data()->CafeLevel;
    cafeExperience = data()->CafeExperience;
}

void CafeManager::SerializeData() {
    // The first save creates the record; later ones overwrite these three values in the existing
    // one.
    if (!data()) data().emplace();
    data()->CafeName = CafeName();
    data()->CafeLevel = cafeLevel;
    data()->CafeExperience = cafeExperience;
}

namespace {
const auto g_config = Engine::TypeRegistry::Record<CafeConfiguration>("CafeConfiguration")
                          .Field("CafeName", &CafeConfiguration::CafeName)
                          .Field("CafeLevelExpThresholds", &CafeConfiguration::CafeLevelExpThresholds)
                          .Field("CafeLevelUpPrizes", &CafeConfiguration::CafeLevelUpPrizes)
                          .Check([](const CafeConfiguration& config, const Engine::ValueCheck& values) {
                              // The entries are checked one by one, then the table sizes against
                              // each other: five thresholds ask for at least four prizes. An empty
                              // threshold table must skip that last check, as its unsigned size
                              // minus one would wrap to a huge number.
                              const auto& thresholds = config.CafeLevelExpThresholds;
                              const auto& prizes = config.CafeLevelUpPrizes;
                              for (size_t i = 0; i < thresholds.size(); ++i)
                                  values.NotNegative("CafeLevelExpThresholds[" + std::to_string(i) + "]",
                                                     thresholds[i]);
                              for (size_t i = 0; i < prizes.size(); ++i)
                                  values.NotNegative("CafeLevelUpPrizes[" + std::to_string(i) + "]", prizes[i]);
                              // Completing level n (shown from 1) pays prize n - 1; the last level is never
                              // completed.
                              if (!thresholds.empty())
                                  values.AtLeast("CafeLevelUpPrizes", prizes.size(), thresholds.size() - 1,
                                                 "one prize for each level that can be completed");
                          });
const auto g_manager =
    Engine::TypeRegistry::Component<CafeManager>("CafeManager").Field("cafeConfig", &CafeManager::cafeConfig);
} // namespace

} // namespace Ostrel::CafeSystem
