#pragma once
// RotateCameraInsideRoom: a room's trigger volume that hands the follow camera the room's angle while the
// player stands inside, and takes it back when the player leaves.
#include "Room/IRoomCameraFollow.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ostrel::RoomSystem {

class RotateCameraInsideRoom : public Engine::Component {
public:
    // The camera's yaw inside the room.
    float CameraAngle = 0;

    RotateCameraInsideRoom() { SetReceivesUpdates(false); }

    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    // The follow camera on the main camera's object, found once.
    IRoomCameraFollow* CameraFollow();
    Engine::Ref<IRoomCameraFollow> cameraFollow_;
};

} // namespace Ostrel::RoomSystem
