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
    if (!config || level < 0 || level >= static_cast<int>(config->CafeLevelExpThresholds.size())) return 9999;
    return config->CafeLevelExpThresholds[static_cast<size_t>(level)];
}

int CafeManager::GetLevelUpPrizeForLevel(int level) const {
    const CafeConfiguration* config = cafeConfig.Get();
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
    if (!cafeConfig) {
        Logging::Logger::Log("Configuration is not set for cafe!", Logging::LogLevel::Critical, this);
        return;
    }
    SaveableComponent::HandleCreated();
    LoadCafe().Forget();
}

Engine::Task<void> CafeManager::LoadCafe() {
    co_await LoadAsync();
    IsCafeInitialized = true;
}

void CafeManager::OnDataLoaded() {
    if (OnCafeInitialized.HasSubscribers()) OnCafeInitialized.Raise();
}

void CafeManager::DeserializeData() {
    if (!data()) return;
    cafeLevel = data()->CafeLevel;
    cafeExperience = data()->CafeExperience;
}

void CafeManager::SerializeData() {
    if (!data()) data().emplace();
    data()->CafeName = CafeName();
    data()->CafeLevel = cafeLevel;
    data()->CafeExperience = cafeExperience;
}

namespace {
const auto g_config = Engine::TypeRegistry::Record<CafeConfiguration>("CafeConfiguration")
                          .Field("CafeName", &CafeConfiguration::CafeName)
                          .Field("CafeLevelExpThresholds", &CafeConfiguration::CafeLevelExpThresholds)
                          .Field("CafeLevelUpPrizes", &CafeConfiguration::CafeLevelUpPrizes);
const auto g_manager =
    Engine::TypeRegistry::Component<CafeManager>("CafeManager").Field("cafeConfig", &CafeManager::cafeConfig);
} // namespace

} // namespace Ostrel::CafeSystem
