/*
 * Claims the main camera's follow component for this volume while the player is inside, and
 * releases it on exit.
 */
#include "Room/RotateCameraInsideRoom.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/visuals/Camera.h"

namespace Ostrel::RoomSystem {

IRoomCameraFollow* RotateCameraInsideRoom::CameraFollow() {
    // Looked up on first use and tried again while nothing is held.
    if (!cameraFollow_)
        if (Engine::Camera* camera = Engine::Camera::main())
            cameraFollow_ = camera->GetComponent<IRoomCameraFollow>();
    return cameraFollow_.Get();
}

void RotateCameraInsideRoom::OnTriggerStay(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    IRoomCameraFollow* follow = CameraFollow();
    // Checked on every stay, so a volume the player still stands in claims the camera again after
    // another releases it.
    if (follow && follow->CameraRotator() != this) follow->SetCameraRotator(this);
}

void RotateCameraInsideRoom::OnTriggerExit(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    IRoomCameraFollow* follow = CameraFollow();
    // Releases only its own claim; a volume that has taken over keeps the camera.
    if (follow && follow->CameraRotator() == this) follow->SetCameraRotator(nullptr);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<RotateCameraInsideRoom>("RotateCameraInsideRoom")
                                .Field("CameraAngle", &RotateCameraInsideRoom::CameraAngle);
}

} // namespace Ostrel::RoomSystem
