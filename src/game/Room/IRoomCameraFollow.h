#pragma once
// What a room's camera volume needs of the follow camera on the main camera's object: which volume it takes
// its angle from (null outside rooms).
namespace Ostrel::RoomSystem {

class RotateCameraInsideRoom;

class IRoomCameraFollow {
public:
    virtual ~IRoomCameraFollow() = default;
    virtual RotateCameraInsideRoom* CameraRotator() const = 0;
    virtual void SetCameraRotator(RotateCameraInsideRoom* rotator) = 0;
};

} // namespace Ostrel::RoomSystem
