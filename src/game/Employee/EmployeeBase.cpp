/*
 * Sets up an employee's companions and carries its level through storage, upgrade and
 * notification. Awake builds the data key, then initialises movement before animation.
 * SetCurrentLevel stores first and notifies afterwards, so listeners that call CurrentLevel see
 * the new value. UpgradeEmployee locks the movement and hands the unlock to the camera visit,
 * whose end reaches the derived class through the virtual HandleFocusTargetEnded.
 * StartWhenZoneUnlocked delays a kind's own start until its zone opens.
 */
#include "Employee/EmployeeBase.h"

#include "DailyQuest/QuestEvents.h"
#include "Employee/EmployeeAnimation.h"
#include "Employee/EmployeeMovement.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Logger.h"
#include "Zone/ICameraFocusQueue.h"
#include "Zone/Zone.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Ostrel {

using SaveUtility::SimpleSave;

void EmployeeBase::Awake() {
    // Has to be set before the companions are initialised: EmployeeMovement::Init reads
    // CurrentLevel for the speed, and that returns 0 while the key is empty.
    dataKey = "employee_" + gameObject()->name;
    if (auto* movement = GetComponent<EmployeeMovement>()) {
        employeeMovement = movement;
        movement->Init(this);
    }
    // Comes after the movement, because EmployeeAnimation::Init subscribes to the events of
    // whatever Movement() returns.
    if (auto* animation = GetComponent<EmployeeAnimation>()) {
        employeeAnimation = animation;
        animation->Init(this);
    }
    HandleLevelUpdated();
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->Sleep();
    CheckConfigCoversLevel(CurrentLevel());
}

int EmployeeBase::CurrentLevel() const {
    if (dataKey.empty()) return 0;
    SimpleSave* store = SimpleSave::Instance();
    // The store's value is preferred; the member serves as the default, and as the level itself
    // when there is no store.
    return store ? levelRead_.Get(*store, dataKey, currentLevel) : currentLevel;
}

void EmployeeBase::SetCurrentLevel(int level) {
    // The member is updated as well as the store, so the level holds for this session even without
    // a store.
    currentLevel = level;
    if (SimpleSave* store = SimpleSave::Instance()) store->SetData<int>(dataKey, level);
    HandleLevelUpdated();
    OnLevelUpdated.Raise();
    CheckConfigCoversLevel(level);
}

void EmployeeBase::UpgradeEmployee() {
    // Counts from the stored level, so an employee at 2 is saved as 3 before the camera is asked
    // to visit.
    SetCurrentLevel(CurrentLevel() + 1);
    QuestEvents::OnEmployeeLevelUp.Invoke(EmployeeType);
    HandleFocusTargetStarted(transform());
    // Without a camera the visit completes at once: the lock lasts no longer than the level change.
    Engine::Ref<EmployeeBase> self(this);
    // The callbacks hold a Ref instead of a raw pointer because the employee may be gone by the
    // time the camera arrives or leaves.
    ICameraFocusQueue::RequestVisit(
        transform(), kUpgradeFocusSeconds, {},
        [self] {
            if (EmployeeBase* e = self.Get())
                if (Engine::ParticleSystem* vfx = e->upgradeEmployeeVFX.Get()) vfx->Play();
        },
        [self] {
            if (EmployeeBase* e = self.Get()) e->HandleFocusTargetEnded(e->transform());
        });
}

void EmployeeBase::HandleFocusTargetStarted(Engine::Transform* target) {
    if (target != transform()) return;
    if (EmployeeMovement* movement = Movement()) {
        // While the lock is set EnableAgent refuses to act, so a MoveTo or HasReachedTarget call
        // during the visit cannot set the employee walking.
        movement->AgentIsLocked = true;
        movement->DisableAgent(true);
    }
}

void EmployeeBase::HandleFocusTargetEnded(Engine::Transform* target) {
    if (target != transform()) return;
    if (EmployeeMovement* movement = Movement()) {
        // Cleared before EnableAgent, which returns at once while the lock is set.
        movement->AgentIsLocked = false;
        movement->EnableAgent();
    }
}

void EmployeeBase::StartWhenZoneUnlocked(Zone* zone, std::function<void()> startUp) {
    if (!zone) {
        Logging::Logger::Log("Dependent zone is not assigned for " + gameObject()->name +
                                 "; it stays at its wait position.",
                             Logging::LogLevel::Error, this);
        return;
    }
    auto begin = [this, startUp = std::move(startUp)] {
        // Guards against a second unlock event, which would run the kind's start-up and its
        // subscriptions again.
        if (startUpBegun_) return;
        startUpBegun_ = true;
        startUp();
    };
    if (zone->State() == ZoneState::Unlocked)
        begin();
    else
        zone->OnZoneSwitchedToUnlocked.Subscribe(this, begin);
}

void EmployeeBase::CheckConfigCoversLevel(int level) const {
    // Only reports the gap. Reading goes on through AtLevel, which falls back to the last entry.
    const Ostrel::EmployeeConfig* config = EmployeeConfig.Get();
    std::string missing;
    if (!config)
        Logging::Logger::Log("Employee config is not assigned for " + gameObject()->name,
                             Logging::LogLevel::Error, this);
    else if (!config->CoversLevel(level, missing))
        Logging::Logger::Log("Employee config of " + gameObject()->name + " has no " + missing +
                                 " entry for level " + std::to_string(level) + "; the last entry is used.",
                             Logging::LogLevel::Error, this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Abstract<EmployeeBase>("EmployeeBase")
                                .Field("EmployeeConfig", &EmployeeBase::EmployeeConfig)
                                .Field("EmployeeType", &EmployeeBase::EmployeeType)
                                .Field("upgradeEmployeeVFX", &EmployeeBase::upgradeEmployeeVFX);
}

} // namespace Ostrel
