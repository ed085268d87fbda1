#pragma once
// CdDelivererManager: the registry of console and VR sets for the disc carriers, with the disc spawner points
// and trash bins of the café (each registers itself once, before its first frame).
#include "Employee/GenericEmployeeManager.h"
#include "Utils/SceneInstance.h"
#include "WorkPlaces/ICdDeliverer.h"
#include "WorkPlaces/IUseGame.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class CdSpawnerPoint;
class Trash;

class CdDelivererManager : public GenericEmployeeManager<ICdDeliverer, IUseGame> {
public:
    std::vector<Engine::Ref<CdSpawnerPoint>> cdSpawnPoints;
    std::vector<Engine::Ref<Trash>> trashes;

    // The live registry; a second one removes its own component.
    static CdDelivererManager* Instance() { return instance_.Get(); }

    // Appended unless already listed; no event. (Templates only until the point types are in the build.)
    template <class P = CdSpawnerPoint> void AddCdSpawnPoint(P* point) { AddOnce(cdSpawnPoints, point); }
    template <class P = Trash> void AddTrash(P* trash) { AddOnce(trashes, trash); }
    // The entry nearest `from` in a straight line; ties keep the earliest registered; none when empty.
    template <class P = CdSpawnerPoint> P* GetClosestCdSpawnerPoint(const Engine::Transform* from) const {
        return Closest(cdSpawnPoints, from);
    }
    template <class P = Trash> P* GetClosestTrash(const Engine::Transform* from) const {
        return Closest(trashes, from);
    }

    void Awake() override;

private:
    template <class P> static void AddOnce(std::vector<Engine::Ref<P>>& list, P* entry) {
        if (!entry) return;
        for (const Engine::Ref<P>& r : list)
            if (r.Get() == entry) return;
        list.emplace_back(entry);
    }
    template <class P>
    static P* Closest(const std::vector<Engine::Ref<P>>& list, const Engine::Transform* from) {
        if (!from) return nullptr;
        P* best = nullptr;
        float bestDistance = 0;
        for (const Engine::Ref<P>& r : list) {
            P* entry = r.Get();
            if (!entry) continue;
            const float d = Engine::Vector3::Distance(from->position(), entry->transform()->position());
            if (!best || d < bestDistance) {
                best = entry;
                bestDistance = d;
            }
        }
        return best;
    }

    static inline SceneInstance<CdDelivererManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
