#pragma once
// EmployeeBase: what every employee shares. Its level (saved in the key-value store under "employee_" + the
// object's name), the upgrade with its camera visit, and the movement lock held during that visit. The kinds
// derive from it, run its creation step first (Awake) and re-choose their work when the visit ends.
#include "Employee/EmployeeConfig.h"
#include "Employee/EmployeeType.h"
#include "SaveUtility/SimpleSave.h"
#include "Zone/IUpgradable.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/visuals/ParticleSystem.h"

#include <functional>
#include <string>

namespace Engine {
class Transform;
}

namespace Ostrel {

class EmployeeAnimation;
class EmployeeMovement;
class Zone;

class EmployeeBase : public Engine::Component, public IUpgradable {
public:
    // Raised after the level is set.
    Engine::Event<> OnLevelUpdated;
    // Editor-set; each kind reads it as its own subtype.
    Engine::Ref<Ostrel::EmployeeConfig> EmployeeConfig;
    Ostrel::EmployeeType EmployeeType = Ostrel::EmployeeType::Cleaner; // informational
    Engine::Ref<Engine::ParticleSystem> upgradeEmployeeVFX;            // played when the camera arrives

    // How long the camera holds on an upgraded employee.
    static constexpr float kUpgradeFocusSeconds = 1.0f;

    // 0 before the creation step; then the stored level (read afresh each time).
    int CurrentLevel() const override;
    // Stores the level, then HandleLevelUpdated and OnLevelUpdated.
    void SetCurrentLevel(int level);
    // A paid upgrade: one level up, then stand still while the camera visits (unlocked when the visit ends,
    // or at once without a camera).
    void UpgradeEmployee();
    // Lock and unlock the movement when `target` is the employee's own transform.
    void HandleFocusTargetStarted(Engine::Transform* target);
    virtual void HandleFocusTargetEnded(Engine::Transform* target);

    EmployeeMovement* Movement() const { return employeeMovement.Get(); }
    EmployeeAnimation* Animation() const { return employeeAnimation.Get(); }
    const std::string& DataKey() const { return dataKey; }

    // The creation step.
    void Awake() override;

protected:
    virtual void HandleLevelUpdated() {}
    // Runs `startUp` once, as soon as `zone` is unlocked (at once when it already is). Without a zone the
    // employee is logged and stays where it stands.
    void StartWhenZoneUnlocked(Zone* zone, std::function<void()> startUp);
    // The kind's configuration as its own subtype; none when the record is of another type.
    template <class C> C* ConfigAs() const { return dynamic_cast<C*>(EmployeeConfig.Get()); }

    std::string dataKey;
    Engine::Ref<EmployeeMovement> employeeMovement;
    Engine::Ref<EmployeeAnimation> employeeAnimation;
    int currentLevel = 0;
    bool startUpBegun_ = false;

private:
    void CheckConfigCoversLevel(int level) const;

    // The level is read every frame (by the upgrade offers).
    mutable SaveUtility::SimpleSave::KeptRead<int> levelRead_;
};

} // namespace Ostrel
