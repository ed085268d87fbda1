/*
 * Places the camera in LateUpdate, either by steady following or by a timed glide back to the
 * follow pose. Both paths first ease the distance and height in ApproachActivePose, then damp the
 * yaw, then compute the position; FollowPosition reads the eased values, so that order matters.
 * ToggleFollow records the pose from which the glide starts.
 */
#include "Camera/CameraFollow.h"

#include "Camera/CameraFocus.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Ostrel {

float CameraFollow::DeltaAngle(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes a turn of 20; from 10 to 350 it becomes
    // -20. An exact half turn comes out as 180.
    float delta = std::fmod(to - from, 360.0f);
    if (delta <= -180) delta += 360;
    if (delta > 180) delta -= 360;
    return delta;
}

void CameraFollow::Awake() {
    cameraFocus = GetComponent<CameraFocus>();
    // Start places the camera from these two values, so they must be set before it runs.
    currentDistance = distance;
    currentHeight = height;
}

void CameraFollow::Start() {
    Engine::Transform* target = targetTransform.Get();
    if (!target) return;
    const Engine::Vector3 p = target->position();
    transform()->SetPosition({p.x, p.y + currentHeight, p.z - currentDistance});
}

void CameraFollow::LateUpdate() {
    if (!isFollowEnabled || !targetTransform) return;
    if (transitioning)
        SmoothTransition();
    else
        FollowTarget();
}

void CameraFollow::ToggleFollow(bool state) {
    isFollowEnabled = state;
    if (!state) return;
    // Switching on while already following also restarts the glide, from wherever the camera is
    // now.
    initialPosition = transform()->position();
    initialRotation = transform()->rotation();
    transitionProgress = 0;
    transitioning = true;
}

float CameraFollow::ApproachActivePose(float factor) {
    const RoomSystem::RotateCameraInsideRoom* rotator = cameraRotator_.Get();
    const float activeDistance = rotator ? distanceInRoom : distance;
    const float activeHeight = rotator ? heightInRoom : height;
    // Closes a fraction of the gap: from 8 towards 10 with factor 0.25 gives 8.5, and factor 1
    // lands on the goal. Without a room rotator the wanted yaw is 0.
    currentDistance += (activeDistance - currentDistance) * factor;
    currentHeight += (activeHeight - currentHeight) * factor;
    return rotator ? rotator->CameraAngle : 0.0f;
}

float CameraFollow::DampedYaw(float wantedYaw) const {
    const float yaw = transform()->eulerAngles().y;
    // The clamp keeps a long frame from turning past the wanted yaw. With damping 1.5 and a frame
    // of 0.02 s the step is 0.03, so a yaw 90 degrees off turns by 2.7.
    const float step = Engine::Mathf::Clamp01(rotationDamping * Engine::Time::DeltaTime());
    return yaw + step * DeltaAngle(yaw, wantedYaw);
}

Engine::Vector3 CameraFollow::FollowPosition(float yaw) const {
    const Engine::Vector3 f = Engine::Quaternion::Euler(0, yaw, 0) * Engine::Vector3::Forward();
    const Engine::Vector3 p = targetTransform->position();
    return {p.x - f.x * currentDistance, p.y + currentHeight, p.z - f.z * currentDistance};
}

void CameraFollow::FollowTarget() {
    const float wantedYaw = ApproachActivePose(Engine::Mathf::Clamp01(Engine::Time::DeltaTime()));
    // The damped yaw starts from the heading left by the last LookAt, and the new LookAt needs the
    // new position, so the move comes first.
    transform()->SetPosition(FollowPosition(DampedYaw(wantedYaw)));
    transform()->LookAt(targetTransform->position());
}

void CameraFollow::SmoothTransition() {
    transitionProgress += Engine::Time::DeltaTime();
    if (transitionProgress >= kTransitionDuration) {
        // Held at the full duration so that the blend ends at exactly 1, on the follow position.
        transitionProgress = kTransitionDuration;
        transitioning = false;
    }
    const float p = transitionProgress / kTransitionDuration;
    // Eases in and out: a quarter of the time gives about 0.16 of the way, half the time gives
    // 0.5.
    const float t = p * p * (3 - 2 * p);
    const float wantedYaw = ApproachActivePose(t);
    const Engine::Vector3 follow = FollowPosition(DampedYaw(wantedYaw));
    // The follow position is computed anew each frame, so the glide ends at the target's present
    // place even if it moved.
    transform()->SetPosition(initialPosition + (follow - initialPosition) * t);

    const Engine::Vector3 toTarget = targetTransform->position() - transform()->position();
    const float initialPitch = initialRotation.EulerAngles().x;
    const float targetPitch = Engine::Quaternion::LookRotation(toTarget).EulerAngles().x;
    // Only the pitch is blended, by the shorter turn; the other two angles stay as they are until
    // the LookAt of the last step.
    const Engine::Vector3 euler = transform()->eulerAngles();
    transform()->SetEulerAngles({initialPitch + t * DeltaAngle(initialPitch, targetPitch), euler.y, euler.z});
    if (!transitioning) transform()->LookAt(targetTransform->position());
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CameraFollow>("CameraFollow")
                                .Field("targetTransform", &CameraFollow::targetTransform)
                                .Field("distance", &CameraFollow::distance)
                                .Field("height", &CameraFollow::height)
                                .Field("distanceInRoom", &CameraFollow::distanceInRoom)
                                .Field("heightInRoom", &CameraFollow::heightInRoom)
                                .Field("rotationDamping", &CameraFollow::rotationDamping);
}

} // namespace Ostrel
