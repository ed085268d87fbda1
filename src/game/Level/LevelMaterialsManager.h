#pragma once
// LevelMaterialsManager: recolours the café's shared wall, floor and carpet materials for the café's level,
// once the café record is in place and again on every level change. Changing a shared material changes every
// object that uses it, for the rest of the run; colours the settings lack leave the material as it is, with
// warnings.
#include "Level/ZoningSettingsSO.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Material.h"

#include <string>
#include <vector>

namespace Ostrel::LevelSystem {

class LevelMaterialsManager : public Engine::Component {
public:
    // Editor-set; without settings, the level manager's are used.
    Engine::Ref<ZoningSettingsSO> zoningSettings;
    Engine::Ref<Engine::Material> wallMaterial;
    Engine::Ref<Engine::Material> floorMaterial;
    Engine::Ref<Engine::Material> carpetMaterial;
    Engine::Ref<Engine::Material> carpetCornerMaterial;
    Engine::Ref<Engine::Material> carpetEndMaterial;

    void UpdateMaterial();
    void UpdateMaterialSection(int level, const std::vector<Engine::Color>& colours,
                               const std::vector<std::string>& textures, Engine::Material* material,
                               const std::string& sectionName);
    bool UpdateColors(int level, const std::vector<Engine::Color>& colours, Engine::Material* material,
                      const std::string& sectionName);
    void UpdateTextures(int level, const std::vector<std::string>& textures, Engine::Material* material);
    // Valid when the level is above 0 and the array holds at least `level` entries; otherwise a warning
    // naming the material and asset types, unless `assetType` is empty.
    template <class T>
    bool ValidateLevelIndex(int level, const std::vector<T>& array, const std::string& materialType,
                            const std::string& assetType);

    LevelMaterialsManager() { SetReceivesUpdates(false); }
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<void> WaitForCafe();
    static void Warn(const std::string& message);

    Engine::CancellationTokenSource waitCancellation_;
    Engine::SubscriptionId levelSubscription_ = 0;
    bool subscribed_ = false;
};

} // namespace Ostrel::LevelSystem
