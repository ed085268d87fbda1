#pragma once
// EmployeeAnimation: writes an employee's walking speed and work poses into its animator. When the agent
// stops with animation the walking speed ramps down to 0 over kRampSeconds instead of snapping.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Animator.h"

namespace Ostrel {

class EmployeeBase;

class EmployeeAnimation : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator; // editor-set

    static constexpr float kRampSeconds = 0.35f;

    // Called by the employee's creation step, after the movement's; returns the companion itself.
    EmployeeAnimation* Init(EmployeeBase* employee);

    // Parameters by EmployeeAnimationKeys hash; nothing happens without an animator.
    float GetFloat(int id) const;
    void SetFloat(int id, float value);
    bool GetBool(int id) const;
    void SetBool(int id, bool value);
    void SetInt(int id, int value);
    void SetTrigger(int id);

    void HandleMoveUpdate(float speed);
    void HandleAgentDisabled(bool animate);

    // The ramp that is current; a newer ramp or a fresh walking speed ends an older one.
    unsigned RampGeneration() const { return rampGeneration_; }

    void OnDestroy() override;

private:
    Engine::Ref<EmployeeBase> employeeBase;
    bool initialized = false;
    unsigned rampGeneration_ = 0;
    Engine::SubscriptionId moveSubscription_ = 0;
    Engine::SubscriptionId disabledSubscription_ = 0;
};

} // namespace Ostrel
