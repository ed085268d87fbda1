#pragma once
// A worker: the player character or an employee. It serves the places whose ID equals its WorkerID.
namespace Engine {
class GameObject;
}

class IWorker {
public:
    virtual ~IWorker() = default;

    virtual int WorkerID() const = 0;
    virtual Engine::GameObject* WorkerObject() const = 0;
};
