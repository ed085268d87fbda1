#pragma once
// EmployeeMovement: walks an employee over the navigation mesh at the speed of its level. A lock (set while
// the camera visits an upgraded employee) keeps the agent off: walking requests are dropped with an error
// line until the lock is cleared.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Ostrel {

class EmployeeBase;

class EmployeeMovement : public Engine::Component {
public:
    // Raised each frame while the agent is on, with the length of its velocity.
    Engine::Event<float> OnMoveUpdate;
    // Raised when the agent is switched off; true when the walking animation should ramp down.
    Engine::Event<bool> OnAgentDisabled;
    // Editor value replaced by the level's speed at Init.
    float MaxSpeed = 3.5f;
    bool AgentIsLocked = false;

    // Called by the employee's creation step; returns the companion itself.
    EmployeeMovement* Init(EmployeeBase* employee);

    // Walks to a world position; while locked (or without an agent) logs "Agent is null or disabled".
    void MoveTo(Engine::Vector3 position);
    void EnableAgent();
    void DisableAgent(bool animate);
    void LockAgent();
    void UnlockAgent();
    // On the mesh with at most `threshold` of path left. Switches the agent back on first (unless locked).
    bool HasReachedTarget(float threshold);

    Engine::NavMeshAgent* Agent() const { return agent.Get(); }

    void Update() override;
    void OnDestroy() override;

private:
    void RefreshMaxSpeed();

    Engine::Ref<EmployeeBase> employeeBase;
    Engine::Ref<Engine::NavMeshAgent> agent;
    bool initialized = false;
    Engine::SubscriptionId levelSubscription_ = 0;
    bool hasRequest_ = false;
    bool hasPending_ = false;
    Engine::Vector3 pending_;
    Engine::Vector3 lastRequest_;
    Engine::Vector3 lastSnapped_;
};

} // namespace Ostrel
