/*
 * Drives the NavMeshAgent for an employee. MoveTo enables the agent and either sets the
 * destination or keeps it pending for Update to retry. Update also reports the current speed, and
 * DisableAgent reports the stop, which is what the animation follows. AgentIsLocked overrides the
 * rest: while it is set, EnableAgent does nothing.
 */
#include "Employee/EmployeeMovement.h"

#include "Employee/EmployeeBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Ostrel {

EmployeeMovement* EmployeeMovement::Init(EmployeeBase* employee) {
    employeeBase = employee;
    agent = GetComponent<Engine::NavMeshAgent>();
    RefreshMaxSpeed();
    // An id of 0 means not subscribed, so a repeated Init does not add a second listener.
    if (employee && !levelSubscription_)
        levelSubscription_ = employee->OnLevelUpdated.Subscribe(this, [this] { RefreshMaxSpeed(); });
    initialized = true;
    return this;
}

void EmployeeMovement::RefreshMaxSpeed() {
    EmployeeBase* employee = employeeBase.Get();
    if (!employee) return;
    // The current MaxSpeed is the fallback, so an empty list keeps the speed set in the editor.
    if (EmployeeConfig* config = employee->EmployeeConfig.Get())
        MaxSpeed = EmployeeConfig::AtLevel(config->moveSpeedPerLevel, employee->CurrentLevel(), MaxSpeed);
}

void EmployeeMovement::Update() {
    Engine::NavMeshAgent* a = agent.Get();
    // Retries the waiting request each frame until the agent is on the mesh and accepts it; then
    // it is recorded just as MoveTo would have done.
    if (a && a->enabled() && hasPending_ && a->isOnNavMesh() && a->SetDestination(pending_)) {
        hasPending_ = false;
        hasRequest_ = true;
        lastRequest_ = pending_;
        lastSnapped_ = a->destination();
    }
    if (a && a->enabled() && OnMoveUpdate.HasSubscribers()) OnMoveUpdate.Raise(a->velocity().Magnitude());
}

void EmployeeMovement::EnableAgent() {
    if (AgentIsLocked) return;
    Engine::NavMeshAgent* a = agent.Get();
    if (!a) return;
    a->SetEnabled(true);
    a->speed = MaxSpeed;
    RefreshMaxSpeed();
}

void EmployeeMovement::DisableAgent(bool animate) {
    // Forgetting the request makes the next MoveTo set a destination again instead of taking the
    // early return for a repeated one.
    hasRequest_ = false;
    if (Engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    OnAgentDisabled.Raise(animate);
}

void EmployeeMovement::LockAgent() {
    AgentIsLocked = true;
    DisableAgent(true);
}

void EmployeeMovement::UnlockAgent() {
    AgentIsLocked = false;
    EnableAgent();
}

void EmployeeMovement::MoveTo(Engine::Vector3 position) {
    // A caller need not enable the agent first. If it is still disabled afterwards, it is locked
    // or missing, and the request is dropped with an error.
    EnableAgent();
    Engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled()) {
        Engine::Log::Error("Agent is null or disabled", this);
        return;
    }
    // The kinds repeat their request every frame while they wait; the same request keeps the path it has.
    if (hasRequest_ && Engine::Vector3::Distance(lastRequest_, position) < 1e-4f &&
        a->destination() == lastSnapped_)
        return;
    // An agent that is not on the mesh yet (switched on this frame) walks once it is.
    hasPending_ = !(a->isOnNavMesh() && a->SetDestination(position));
    pending_ = position;
    if (hasPending_) return;
    hasRequest_ = true;
    lastRequest_ = position;
    // The agent may move the destination onto the mesh, so its own version is kept. If it differs
    // later, something else redirected the agent and a repeated request must be sent again.
    lastSnapped_ = a->destination();
}

bool EmployeeMovement::HasReachedTarget(float threshold) {
    Engine::NavMeshAgent* a = agent.Get();
    if (!a) return false;
    // Asking also wakes a stopped agent unless it is locked. With a threshold of 0.75, a remaining
    // path of 0.6 counts as reached and 0.9 does not; off the mesh the answer is false.
    if (!a->enabled()) EnableAgent();
    return a->enabled() && a->isOnNavMesh() && a->remainingDistance() <= threshold;
}

void EmployeeMovement::OnDestroy() {
    // The level event belongs to the employee, so it is touched only while the employee still
    // exists.
    if (EmployeeBase* employee = employeeBase.Get(); employee && initialized && levelSubscription_)
        employee->OnLevelUpdated.Unsubscribe(levelSubscription_);
    levelSubscription_ = 0;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<EmployeeMovement>("EmployeeMovement")
                                .Field("MaxSpeed", &EmployeeMovement::MaxSpeed);
}

} // namespace Ostrel
