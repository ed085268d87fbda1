/*
 * Waits for the café record, then runs each material through the same section step: colour first,
 * then texture, both taken at index level - 1. The first pass is made by hand after subscribing,
 * and the level event repeats it. A level with no entry leaves that property alone, so a material
 * keeps the look of the last level that had one.
 */
#include "Level/LevelMaterialsManager.h"

#include "Level/LevelManager.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"

namespace Ostrel::LevelSystem {

void LevelMaterialsManager::Awake() {
    WaitForCafe().Forget();
}

Engine::Task<void> LevelMaterialsManager::WaitForCafe() {
    // The wait takes a token so that OnDestroy can cancel it; the condition uses no member, only
    // the level manager's current instance.
    co_await Engine::Async::WaitUntil(
        [] {
            const LevelManager* levels = LevelManager::Instance();
            return levels && levels->IsCafeReady();
        },
        waitCancellation_.Token());
    LevelManager* levels = LevelManager::Instance();
    if (!levels) co_return;
    // Settings set in the editor win; the manager's are taken only now, since it may not have
    // existed in Awake.
    if (!zoningSettings) zoningSettings = levels->ZoningSettings;
    levelSubscription_ = levels->OnLevelUpdated.Subscribe(this, [this] { UpdateMaterial(); });
    subscribed_ = true;
    UpdateMaterial();
}

void LevelMaterialsManager::OnDestroy() {
    // Cancelled first, as the café may never have become ready; in that case subscribed_ is still
    // false and there is nothing to unsubscribe.
    waitCancellation_.Cancel();
    if (LevelManager* levels = LevelManager::Instance(); levels && subscribed_)
        levels->OnLevelUpdated.Unsubscribe(levelSubscription_);
}

void LevelMaterialsManager::UpdateMaterial() {
    const LevelManager* levels = LevelManager::Instance();
    const ZoningSettingsSO* settings = zoningSettings.Get();
    // Without settings the pass does nothing and gives no warning.
    if (!levels || !settings) return;
    const int level = levels->GetCurrentLevel();
    UpdateMaterialSection(level, settings->WallColors, settings->WallTextures, wallMaterial.Get(), "Wall");
    UpdateMaterialSection(level, settings->FloorColors, settings->FloorTextures, floorMaterial.Get(),
                          "Floor");
    UpdateMaterialSection(level, settings->CarpetColors, settings->CarpetTextures, carpetMaterial.Get(),
                          "Carpet");
    // The three carpet parts share one colour list but have a texture list each, so a missing
    // carpet colour is reported for each of the three.
    UpdateMaterialSection(level, settings->CarpetColors, settings->CarpetCornerTextures,
                          carpetCornerMaterial.Get(), "CarpetCorner");
    UpdateMaterialSection(level, settings->CarpetColors, settings->CarpetEndTextures, carpetEndMaterial.Get(),
                          "CarpetEnd");
}

void LevelMaterialsManager::UpdateMaterialSection(int level, const std::vector<Engine::Color>& colours,
                                                  const std::vector<std::string>& textures,
                                                  Engine::Material* material,
                                                  const std::string& sectionName) {
    // A missing colour gives two warnings, one from the index check and this one. The texture step
    // runs either way, so a level may have a texture without a colour.
    if (!UpdateColors(level, colours, material, sectionName))
        Warn("[LevelMaterialsManager] " + sectionName +
             " color undefined for level: " + std::to_string(level));
    UpdateTextures(level, textures, material);
}

bool LevelMaterialsManager::UpdateColors(int level, const std::vector<Engine::Color>& colours,
                                         Engine::Material* material, const std::string& sectionName) {
    if (!ValidateLevelIndex(level, colours, sectionName, "color")) return false;
    // An unset material still counts as success: false means only that the level has no colour.
    if (material) material->color = colours[static_cast<size_t>(level - 1)];
    return true;
}

void LevelMaterialsManager::UpdateTextures(int level, const std::vector<std::string>& textures,
                                           Engine::Material* material) {
    // The empty asset type keeps the check silent, so texture lists may be shorter than the number
    // of levels.
    if (!ValidateLevelIndex(level, textures, "Texture", "")) return;
    const std::string& texture = textures[static_cast<size_t>(level - 1)];
    // An empty name keeps the present texture.
    if (material && !texture.empty()) material->SetMainTexture(texture);
}

// Defined here and not in the header, so only this source file can instantiate it; it serves both
// the colour and the texture lists.
template <class T>
bool LevelMaterialsManager::ValidateLevelIndex(int level, const std::vector<T>& array,
                                               const std::string& materialType,
                                               const std::string& assetType) {
    // Levels count from 1: a list of five entries is valid for levels 1 to 5, and level 0 is
    // refused because it would give index -1.
    if (level > 0 && static_cast<int>(array.size()) >= level) return true;
    if (!assetType.empty())
        Warn("[LevelMaterialsManager] " + materialType + " " + assetType +
             " array missing or invalid index for level: " + std::to_string(level));
    return false;
}

void LevelMaterialsManager::Warn(const std::string& message) {
    // Static, so the message carries no component as its source; the callers put the class name in
    // the text instead.
    Logging::Logger::Log(message, Logging::LogLevel::Warning);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<LevelMaterialsManager>("LevelMaterialsManager")
                                .Field("zoningSettings", &LevelMaterialsManager::zoningSettings)
                                .Field("wallMaterial", &LevelMaterialsManager::wallMaterial)
                                .Field("floorMaterial", &LevelMaterialsManager::floorMaterial)
                                .Field("carpetMaterial", &LevelMaterialsManager::carpetMaterial)
                                .Field("carpetCornerMaterial", &LevelMaterialsManager::carpetCornerMaterial)
                                .Field("carpetEndMaterial", &LevelMaterialsManager::carpetEndMaterial);
}

} // namespace Ostrel::LevelSystem
