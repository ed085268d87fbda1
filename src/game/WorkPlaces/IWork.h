#pragma once
// A place an employee or the player walks to and serves. An employee serves only the places whose ID equals
// its WorkerID.
namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class IWork {
public:
    virtual ~IWork() = default;

    virtual int ID() const = 0;
    // The place's own object; places are told apart by it.
    virtual Engine::GameObject* WorkObject() const = 0;
    // Where a worker stands to serve the place.
    virtual Engine::Transform* WorkPosition() const = 0;
};
