#pragma once
// CustomerFollowCamera: follows one customer for a tutorial, keeping its heading, and flies back to where it
// started when the tutorial is done. The camera manager switches it and the follow camera on and off in turn.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Ostrel {

class Customer;

class CustomerFollowCamera : public Engine::Component {
public:
    bool isFollowing = false;
    Engine::Ref<Customer> target;
    Engine::Vector3 startPosition;
    Engine::Vector3 startRotation; // Euler degrees
    Engine::Vector3 offset;

    Engine::Event<> OnCustomerFocusStarted;
    Engine::Event<> OnCustomerFocusFinished;

    static constexpr float kFollowSpeed = 3.5f;
    static constexpr float kReturnDelay = 0.6f;
    static constexpr float kReturnDuration = 1.25f;

    void HandleTutorialStarted(Customer* customer, Engine::Transform* startPoint);
    void HandleTutorialFinished();

    void Start() override;
    void Update() override;
};

} // namespace Ostrel
