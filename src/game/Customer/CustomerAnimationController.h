#pragma once
// CustomerAnimationController: writes the customer's walking speed and the stations' named flags into the
// animator of the model the customer wears.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Animator.h"

#include <string_view>

namespace Ostrel {

class Customer;

class CustomerAnimationController : public Engine::Component {
public:
    // The animator of the model shown; the customer sets it at every spawn. Nothing is written while unset.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Customer> customer;

    // Sets the animator float "MoveSpeed".
    void HandleMovementUpdate(float speed);
    // Sets a named animator flag (each kind of station has its own).
    void SetBool(std::string_view name, bool value);
    void SetAnimator(Engine::Animator* newAnimator) { animator = newAnimator; }
    void Init(Customer* owner) { customer = owner; }

    void Start() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId movementSubscription_ = 0;
};

} // namespace Ostrel
