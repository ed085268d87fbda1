#pragma once
// CameraFollow: keeps the camera behind and above its target (the player), looking at it. Inside a room the
// room's camera volume hands it a closer pose and the room's heading, which it eases into. After a camera
// visit it glides back from wherever the visit left it over one second.
#include "Room/IRoomCameraFollow.h"
#include "Room/RotateCameraInsideRoom.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Ostrel {

class CameraFocus;

class CameraFollow : public Engine::Component, public RoomSystem::IRoomCameraFollow {
public:
    // Editor-set.
    Engine::Ref<Engine::Transform> targetTransform;
    float distance = 8;
    float height = 16;
    float distanceInRoom = 10;
    float heightInRoom = 20;
    float rotationDamping = 1.5f;

    bool isFollowEnabled = true;
    float currentDistance = 0;
    float currentHeight = 0;
    bool transitioning = false;
    float transitionProgress = 0;
    Engine::Vector3 initialPosition;
    Engine::Quaternion initialRotation;
    Engine::Ref<CameraFocus> cameraFocus;

    // How long the return to the follow pose takes.
    static constexpr float kTransitionDuration = 1;

    RoomSystem::RotateCameraInsideRoom* CameraRotator() const override { return cameraRotator_.Get(); }
    void SetCameraRotator(RoomSystem::RotateCameraInsideRoom* rotator) override { cameraRotator_ = rotator; }

    // On: starts the smooth return from the camera's present pose.
    void ToggleFollow(bool state);
    bool IsFollowEnabled() const { return isFollowEnabled; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // The shortest signed turn from one angle to another, in (-180, 180].
    static float DeltaAngle(float from, float to);

private:
    void FollowTarget();
    void SmoothTransition();
    // Eases the current distance and height towards the active pose by `factor` and returns the wanted yaw.
    float ApproachActivePose(float factor);
    // The follow position for a yaw, from the current distance and height.
    Engine::Vector3 FollowPosition(float yaw) const;
    float DampedYaw(float wantedYaw) const;

    Engine::Ref<RoomSystem::RotateCameraInsideRoom> cameraRotator_;
};

} // namespace Ostrel
