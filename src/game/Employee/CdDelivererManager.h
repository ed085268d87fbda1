#pragma once
// CdDelivererManager: the registry of console and VR sets for the disc carriers, with the disc spawner points
// and trash bins of the café (each registers itself once, before its first frame).
#include "Employee/GenericEmployeeManager.h"
#include "Utils/SceneInstance.h"
#include "WorkPlaces/ICdDeliverer.h"
#include "WorkPlaces/IUseGame.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Ostrel {

class CdSpawnerPoint;
class Trash;

class CdDelivererManager : public GenericEmployeeManager<ICdDeliverer, IUseGame> {
public:
    std::vector<Engine::Ref<CdSpawnerPoint>> cdSpawnPoints;
    std::vector<Engine::Ref<Trash>> trashes;

    // The live registry; a second one removes its own component.
    static CdDelivererManager* Instance() { return instance_.Get(); }

    // Appended unless already listed; no event.
    void AddCdSpawnPoint(CdSpawnerPoint* point);
    void AddTrash(Trash* trash);
    // The entry nearest `from` in a straight line; ties keep the earliest registered; none when empty.
    CdSpawnerPoint* GetClosestCdSpawnerPoint(const Engine::Transform* from) const;
    Trash* GetClosestTrash(const Engine::Transform* from) const;

    void Awake() override;

private:
    static inline SceneInstance<CdDelivererManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
