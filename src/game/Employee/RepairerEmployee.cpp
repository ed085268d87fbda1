/*
 * Drives a repairer through a loop of walks: to the toolbox point, to a machine, to the drop
 * point, to its waiting place. Machine and registry callbacks change the queue, and
 * SetCurrentTarget turns the queue into one target and one walk, recorded in walk_. Update then
 * watches for arrival at the toolbox points and for a target that is lost or taken.
 * IsAvailableToRepair lets a repair begin at the machine, and repairing_ holds Update still until
 * HandleRepairCompleted.
 */
#include "Employee/RepairerEmployee.h"

#include "Employee/EmployeeAnimation.h"
#include "Employee/EmployeeAnimationKeys.h"
#include "Employee/EmployeeMovement.h"
#include "Employee/RepairerManager.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Ostrel {

void RepairerEmployee::Start() {
    waitPosition = transform()->position();
    // The handlers are kept as members because taking them off again needs the same handler that
    // was added.
    needHandler_ = Callback<IRepairable*>::Handler(this, [this](IRepairable* m) { HandleRepairNeed(m); });
    repairedHandler_ = Callback<IRepairable*, bool>::Handler(
        this, [this](IRepairable* m, bool full) { HandleRepaired(m, full); });
    registryHandler_ = Callback<>::Handler(this, [this] { UpdateWorkTargets(); });
    if (RepairerManager* registry = RepairerManager::Instance())
        registry->OnTargetsUpdated += registryHandler_;
    ShowTools(false);
    StartUp().Forget();
}

// Waits one frame so that machines registering during it are listed before this fetch; started_
// stays false until then, which keeps Update and HandleFocusTargetEnded idle.
Engine::Task<void> RepairerEmployee::StartUp() {
    co_await Engine::Async::NextFrame();
    FetchAndQueue();
    started_ = true;
}

void RepairerEmployee::FetchAndQueue() {
    RepairerManager* registry = RepairerManager::Instance();
    if (!registry) return;
    workTargets = registry->GetWorkTargetsByID(workerId);
    for (const Engine::Ref<IRepairable>& ref : workTargets) {
        IRepairable* machine = ref.Get();
        machine->SetOnRepaired(machine->OnRepaired() + repairedHandler_);
        machine->SetOnRepairNeed(machine->OnRepairNeed() + needHandler_);
        // Strictly below: 0.94 is queued, 0.95 waits for the machine's own need callback.
        if (machine->Maintenance() < kRepairThreshold) AddTargetToQueue(machine);
    }
}

// Must run before workTargets is cleared or refilled, since that list is the only record here of
// which machines carry the handlers.
void RepairerEmployee::DetachFromMachines() {
    for (const Engine::Ref<IRepairable>& ref : workTargets)
        if (IRepairable* machine = ref.Get()) {
            machine->SetOnRepaired(machine->OnRepaired() - repairedHandler_);
            machine->SetOnRepairNeed(machine->OnRepairNeed() - needHandler_);
        }
}

// Rebuilds the list, the queue and the target from the registry; toolbox and repair state are
// kept. The final SetCurrentTarget is needed when nothing gets queued, as FetchAndQueue picks a
// target only through AddTargetToQueue.
void RepairerEmployee::UpdateWorkTargets() {
    DetachFromMachines();
    workTargets.clear();
    targets.Clear();
    currentTarget.Reset();
    FetchAndQueue();
    SetCurrentTarget();
}

float RepairerEmployee::RepairingSpeed() const {
    const RepairerConfig* config = ConfigAs<RepairerConfig>();
    if (!config || config->repairSpeedPerLevel.empty()) return 0.0f;
    const int count = static_cast<int>(config->repairSpeedPerLevel.size());
    const int level = CurrentLevel();
    // With three entries, level 0 gives index 0, level 2 gives 1, and level 7 gives min(7, 3) - 1
    // = 2.
    const int index = level <= 0 ? 0 : std::min(level, count) - 1;
    return config->repairSpeedPerLevel[static_cast<size_t>(index)];
}

bool RepairerEmployee::IsAvailableToRepair() const {
    IRepairable* target = currentTarget.Get();
    // The walk state stands for the toolbox: ToTarget is set only once the box is carried, or when
    // there is no pick-up point.
    if (!target || walk_ != Walk::ToTarget) return false;
    Engine::Transform* at = target->WorkPosition();
    return at && Engine::Vector3::Distance(transform()->position(), at->position()) <= kRepairReach;
}

void RepairerEmployee::HandleRepairStarted() {
    repairing_ = true;
    if (EmployeeMovement* movement = Movement()) movement->DisableAgent(true);
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::Repair, true);
}

// Whether or not the machine was queued, the repairer walks on: a stop never strands it.
void RepairerEmployee::HandleRepairCompleted(IRepairable* machine) {
    repairing_ = false;
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::Repair, false);
    // The result is ignored because HandleRepaired can have removed the machine already;
    // RemoveTargetFromQueue would then skip SetCurrentTarget and leave the agent off.
    targets.Remove(machine);
    SetCurrentTarget();
}

// Chooses again from the whole queue on each call and starts the matching walk. The agent is
// enabled first because HandleRepairStarted switched it off and MoveTo needs it.
void RepairerEmployee::SetCurrentTarget() {
    if (EmployeeMovement* movement = Movement()) movement->EnableAgent();
    // Destroyed machines go first, since the loop below uses each entry without a null check.
    targets.DropDestroyed();
    RepairerManager* registry = RepairerManager::Instance();
    // The head, unless someone else (the player) is repairing it: then the first machine free for it.
    IRepairable* chosen = nullptr;
    for (const Engine::Ref<IRepairable>& ref : targets.Items()) {
        IRepairable* machine = ref.Get();
        const IRepairer* other = machine->Repairer();
        if (!other || other == this) {
            chosen = machine;
            break;
        }
    }
    if (chosen) {
        currentTarget = chosen;
        // Lets Update tell a destroyed target from none: hasTarget_ is still true while
        // currentTarget has become empty.
        hasTarget_ = true;
        Engine::Transform* pickUp = registry ? registry->ToolBoxPickupPoint.Get() : nullptr;
        if (!hasToolBox && pickUp) {
            WalkTo(pickUp->position(), Walk::ToPickup);
            return;
        }
        if (!hasToolBox && !noPickUpLogged_) {
            noPickUpLogged_ = true;
            Logging::Logger::Log("Tool box pick-up point is not set; the repairer works without its toolbox.",
                                 Logging::LogLevel::Warning, this);
        }
        if (Engine::Transform* at = chosen->WorkPosition()) WalkTo(at->position(), Walk::ToTarget);
        return;
    }
    // With no machine to go to, the box is returned first, and DropToolBox then starts the walk
    // home. Without a drop point the repairer keeps the box and goes straight home.
    Engine::Transform* drop = registry ? registry->ToolBoxDropPoint.Get() : nullptr;
    if (hasToolBox && drop)
        WalkTo(drop->position(), Walk::ToDrop);
    else
        WalkTo(waitPosition, Walk::ToWait);
    currentTarget.Reset();
    hasTarget_ = false;
}

void RepairerEmployee::WalkTo(Engine::Vector3 position, Walk walk) {
    // Set even if MoveTo drops the request because of the lock; HandleFocusTargetEnded chooses
    // again and so repeats the request.
    walk_ = walk;
    if (EmployeeMovement* movement = Movement()) movement->MoveTo(position);
}

bool RepairerEmployee::Arrived() {
    EmployeeMovement* movement = Movement();
    return movement && !movement->AgentIsLocked && movement->HasReachedTarget(kArrivalPath);
}

// The toolbox is taken and left by path distance (the points may sit a little off the walkable floor), a lost
// target is given up within the frame, and a repairer whose target is taken by the player moves on.
void RepairerEmployee::Update() {
    if (!started_ || repairing_) return;
    if (hasTarget_ && !currentTarget) {
        SetCurrentTarget();
        return;
    }
    if (IRepairable* target = currentTarget.Get()) {
        const IRepairer* other = target->Repairer();
        if (other && other != this) {
            SetCurrentTarget();
            return;
        }
    }
    if (walk_ == Walk::ToPickup && !hasToolBox && currentTarget && Arrived())
        PickUpToolBox();
    else if (walk_ == Walk::ToDrop && hasToolBox && Arrived()) {
        Engine::GameObject* dropped = nullptr;
        DropToolBox(dropped);
    }
}

bool RepairerEmployee::IsAvailableToPickUpToolBox() const {
    RepairerManager* registry = RepairerManager::Instance();
    Engine::Transform* point = registry ? registry->ToolBoxPickupPoint.Get() : nullptr;
    return !hasToolBox && point &&
           Engine::Vector3::Distance(transform()->position(), point->position()) < kToolBoxReach;
}

bool RepairerEmployee::IsAvailableToDropToolBox() const {
    RepairerManager* registry = RepairerManager::Instance();
    Engine::Transform* point = registry ? registry->ToolBoxDropPoint.Get() : nullptr;
    return hasToolBox && point &&
           Engine::Vector3::Distance(transform()->position(), point->position()) < kToolBoxReach;
}

void RepairerEmployee::PickUpToolBox() {
    hasToolBox = true;
    ShowTools(true);
    if (IRepairable* target = currentTarget.Get())
        if (Engine::Transform* at = target->WorkPosition()) WalkTo(at->position(), Walk::ToTarget);
}

// Hands back the repairer's own box object, which is hidden rather than copied; null when no
// toolbox is set.
void RepairerEmployee::DropToolBox(Engine::GameObject*& droppedToolbox) {
    droppedToolbox = toolbox.Get();
    hasToolBox = false;
    ShowTools(false);
    WalkTo(waitPosition, Walk::ToWait);
}

void RepairerEmployee::ShowTools(bool shown) {
    if (Engine::GameObject* box = toolbox.Get()) box->SetActive(shown);
    if (Engine::GameObject* tool = wrench.Get()) tool->SetActive(shown);
}

void RepairerEmployee::AddTargetToQueue(IRepairable* machine) {
    // Choosing again only on a real change keeps a repeated need callback from restarting the
    // walk.
    if (targets.Enqueue(machine)) SetCurrentTarget();
}

void RepairerEmployee::RemoveTargetFromQueue(IRepairable* machine) {
    if (targets.Remove(machine)) SetCurrentTarget();
}

void RepairerEmployee::HandleRepairNeed(IRepairable* machine) {
    AddTargetToQueue(machine);
}

void RepairerEmployee::HandleRepaired(IRepairable* machine, bool full) {
    if (full) RemoveTargetFromQueue(machine);
}

void RepairerEmployee::HandleFocusTargetEnded(Engine::Transform* target) {
    EmployeeBase::HandleFocusTargetEnded(target);
    if (target == transform() && started_) SetCurrentTarget();
}

void RepairerEmployee::OnDestroy() {
    // The handlers capture this, so they must be off the registry and the machines before the
    // object is gone.
    if (RepairerManager* registry = RepairerManager::Instance())
        registry->OnTargetsUpdated -= registryHandler_;
    DetachFromMachines();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<RepairerEmployee>("RepairerEmployee")
                                .Inherits<EmployeeBase>()
                                .Field("WorkerID", &RepairerEmployee::workerId)
                                .Field("toolbox", &RepairerEmployee::toolbox)
                                .Field("wrench", &RepairerEmployee::wrench);
}

} // namespace Ostrel
