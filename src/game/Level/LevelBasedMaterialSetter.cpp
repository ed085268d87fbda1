/*
 * Waits for the café record, collects one material per renderer below this object, and then writes
 * the level's colour and, if asked, its texture into them. The collected list is built once,
 * before the subscription to the level event, and each later event only rewrites the same
 * materials. The level picks the entry: shown level 1 reads index 0 of the list that belongs to
 * the chosen zoning type.
 */
#include "Level/LevelBasedMaterialSetter.h"

#include "Level/LevelManager.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/visuals/Renderer.h"

namespace Ostrel::LevelSystem {

void LevelBasedMaterialSetter::Awake() {
    Initialize().Forget();
}

Engine::Task<void> LevelBasedMaterialSetter::Initialize() {
    // The level manager may not exist yet, or its café record may not be initialised, so the
    // condition looks the manager up afresh each time it is tested.
    co_await Engine::Async::WaitUntil([] {
        const LevelManager* levels = LevelManager::Instance();
        return levels && levels->IsCafeReady();
    });
    LevelManager* levels = LevelManager::Instance();
    if (!levels) co_return;
    if (!zoningSettings) zoningSettings = levels->ZoningSettings;
    materials.clear();
    // A renderer without the chosen slot, or with nothing in it, is left out. These are shared
    // materials, so a change also shows on other objects that use them.
    for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>())
        if (materialIndex >= 0 && materialIndex < renderer->materialCount())
            if (Engine::Material* material =
                    renderer->sharedMaterials[static_cast<size_t>(materialIndex)].Get())
                materials.emplace_back(material);
    levelSubscription_ = levels->OnLevelUpdated.Subscribe(this, [this] { UpdateMaterial(); });
    subscribed_ = true;
    // The event reports only later changes, so the present level is applied here by hand.
    UpdateMaterial();
}

void LevelBasedMaterialSetter::OnDestroy() {
    // Nothing was subscribed if the object goes before the wait ends, and the level manager may
    // itself be gone first.
    if (LevelManager* levels = LevelManager::Instance(); levels && subscribed_)
        levels->OnLevelUpdated.Unsubscribe(levelSubscription_);
}

// Points into the settings without copying; null for a type outside the enum, which the caller
// handles like a missing list.
const std::vector<Engine::Color>*
LevelBasedMaterialSetter::GetColors(const ZoningSettingsSO& settings) const {
    switch (type) {
    case ZoningType::Wall:
        return &settings.WallColors;
    case ZoningType::Floor:
        return &settings.FloorColors;
    case ZoningType::Carpet:
        return &settings.CarpetColors;
    }
    return nullptr;
}

const std::vector<std::string>*
LevelBasedMaterialSetter::GetTextures(const ZoningSettingsSO& settings) const {
    switch (type) {
    case ZoningType::Wall:
        return &settings.WallTextures;
    case ZoningType::Floor:
        return &settings.FloorTextures;
    case ZoningType::Carpet:
        return &settings.CarpetTextures;
    }
    return nullptr;
}

void LevelBasedMaterialSetter::UpdateMaterial() {
    const LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    const int level = levels->GetCurrentLevel();
    const ZoningSettingsSO* settings = zoningSettings.Get();
    const std::vector<Engine::Color>* colours = settings ? GetColors(*settings) : nullptr;
    // With three colours, level 3 takes index 2, while level 4 logs the warning and keeps the
    // colour of level 3. Missing settings end in the same warning.
    if (colours && level > 0 && static_cast<int>(colours->size()) >= level)
        SetMaterialColors((*colours)[static_cast<size_t>(level - 1)]);
    else
        Logging::Logger::Log("[LevelBasedMaterialSetter] Level color is not defined for level: " +
                                 std::to_string(level),
                             Logging::LogLevel::Warning, this);
    if (!changeTextures || !settings) return;
    const std::vector<std::string>* textures = GetTextures(*settings);
    // Unlike a missing colour, a missing texture entry is passed over without a warning.
    if (textures && level > 0 && static_cast<int>(textures->size()) >= level)
        SetMaterialTextures((*textures)[static_cast<size_t>(level - 1)]);
}

void LevelBasedMaterialSetter::SetMaterialColors(Engine::Color colour) {
    for (const auto& material : materials)
        if (Engine::Material* m = material.Get()) m->color = colour;
}

void LevelBasedMaterialSetter::SetMaterialTextures(const std::string& texture) {
    // An empty entry means no change: the materials keep the texture they have.
    if (texture.empty()) return;
    for (const auto& material : materials)
        if (Engine::Material* m = material.Get()) m->SetMainTexture(texture);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<LevelBasedMaterialSetter>("LevelBasedMaterialSetter")
        .Field("zoningSettings", &LevelBasedMaterialSetter::zoningSettings)
        .Field("type", &LevelBasedMaterialSetter::type)
        .Field("materialIndex", &LevelBasedMaterialSetter::materialIndex)
        .Field("changeTextures", &LevelBasedMaterialSetter::changeTextures);
} // namespace

} // namespace Ostrel::LevelSystem
