#pragma once
// LevelBasedMaterialSetter: recolours the materials of one object's renderers (itself and its active
// children, one material slot each) for the café's level, at start and on every level change.
#include "Level/ZoningSettingsSO.h"

#include "engine/async/Task.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Material.h"

#include <string>
#include <vector>

namespace Ostrel::LevelSystem {

class LevelBasedMaterialSetter : public Engine::Component {
public:
    enum class ZoningType { Wall = 0, Floor = 1, Carpet = 2 };

    // Editor-set; without settings, the level manager's are used.
    Engine::Ref<ZoningSettingsSO> zoningSettings;
    ZoningType type = ZoningType::Wall;
    // The material slot of each renderer that changes.
    int materialIndex = 0;
    bool changeTextures = false;

    std::vector<Engine::Ref<Engine::Material>> materials;

    Engine::Task<void> Initialize();
    void UpdateMaterial();
    const std::vector<Engine::Color>* GetColors(const ZoningSettingsSO& settings) const;
    const std::vector<std::string>* GetTextures(const ZoningSettingsSO& settings) const;
    void SetMaterialColors(Engine::Color colour);
    void SetMaterialTextures(const std::string& texture);

    LevelBasedMaterialSetter() { SetReceivesUpdates(false); }
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId levelSubscription_ = 0;
    bool subscribed_ = false;
};

} // namespace Ostrel::LevelSystem

template <> struct Engine::EnumNames<Ostrel::LevelSystem::LevelBasedMaterialSetter::ZoningType> {
    using ZoningType = Ostrel::LevelSystem::LevelBasedMaterialSetter::ZoningType;
    static constexpr std::pair<ZoningType, std::string_view> names[] = {
        {ZoningType::Wall, "Wall"},
        {ZoningType::Floor, "Floor"},
        {ZoningType::Carpet, "Carpet"},
    };
    static constexpr bool defined = true;
};
