#pragma once
// What the level system needs of the HUD manager: its level area and the level-up panel it references. The
// HUD manager joins with SetInstance when it becomes the scene's manager; without one the level system shows
// nothing and opens no panel.
#include "Level/ILevelUpPanel.h"

#include "engine/core/Ref.h"

namespace Ostrel::LevelSystem {

class ILevelHud {
public:
    virtual ~ILevelHud() = default;
    virtual void UpdateLevelArea(int level, int experience, int requiredExperience) = 0;
    // Null when the HUD references no panel.
    virtual ILevelUpPanel* LevelUpPanel() const = 0;

    // The implementer must be an engine object, so that the slot reads null once it is destroyed.
    static ILevelHud* Instance() { return instance_.Get(); }
    static void SetInstance(ILevelHud* hud) { instance_ = Engine::Ref<ILevelHud>(hud); }

private:
    static inline Engine::Ref<ILevelHud> instance_;
};

} // namespace Ostrel::LevelSystem
