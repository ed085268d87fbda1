#pragma once
// Trash: a bin that takes carried items away one at a time. A collector standing in its volume with at
// least one item, free to drop it, loses its first item every 0.75 s; the fill shows the progress and
// leaving resets it. A disc carrier waits at WaitPosition.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {
class Collider;
class Image;
} // namespace Engine

namespace Ostrel {

class Trash : public Engine::Component {
public:
    static constexpr float TimeToTrash = 0.75f;
    static constexpr float kParticleSeconds = 0.5f;

    // Editor-set.
    Engine::Ref<Engine::Image> Fill;
    Engine::Ref<Engine::GameObject> TrashParticles;
    Engine::Ref<Engine::Transform> waitPosition; // content field "WaitPosition"

    float Timer = 0;

    // Where a disc carrier waits by this bin.
    Engine::Transform* WaitPosition() const { return waitPosition.Get(); }

    void Start() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

} // namespace Ostrel
