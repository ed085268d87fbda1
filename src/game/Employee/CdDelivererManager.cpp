/*
 * Collects disc spawner points and trash bins and finds the one nearest to a transform. Both lists
 * share two templates: AddOnce keeps an entry from being listed twice, and Closest scans the whole
 * list on each query, so entries that moved are measured where they stand now.
 */
#include "Employee/CdDelivererManager.h"

#include "Machines/CdSpawnerPoint.h"
#include "Machines/Trash.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Ostrel {

namespace {
template <class P> void AddOnce(std::vector<Engine::Ref<P>>& list, P* entry) {
    if (!entry) return;
    for (const Engine::Ref<P>& r : list)
        if (r.Get() == entry) return;
    list.emplace_back(entry);
}

// Strictly nearer replaces the best, so a tie keeps the entry registered first.
template <class P> P* Closest(const std::vector<Engine::Ref<P>>& list, const Engine::Transform* from) {
    if (!from) return nullptr;
    P* best = nullptr;
    float bestDistance = 0;
    for (const Engine::Ref<P>& r : list) {
        P* entry = r.Get();
        // Destroyed entries are not removed from the list, so they are skipped here.
        if (!entry) continue;
        const float d = Engine::Vector3::Distance(from->position(), entry->transform()->position());
        // bestDistance starts at 0, so the first live entry can only be taken through !best.
        // Distances of 4, 3 and 3 give the second entry.
        if (!best || d < bestDistance) {
            best = entry;
            bestDistance = d;
        }
    }
    return best;
}
} // namespace

void CdDelivererManager::Awake() {
    instance_.Claim(this);
}

void CdDelivererManager::AddCdSpawnPoint(CdSpawnerPoint* point) {
    AddOnce(cdSpawnPoints, point);
}

void CdDelivererManager::AddTrash(Trash* trash) {
    AddOnce(trashes, trash);
}

CdSpawnerPoint* CdDelivererManager::GetClosestCdSpawnerPoint(const Engine::Transform* from) const {
    return Closest(cdSpawnPoints, from);
}

Trash* CdDelivererManager::GetClosestTrash(const Engine::Transform* from) const {
    return Closest(trashes, from);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CdDelivererManager>("CdDelivererManager");
}

} // namespace Ostrel
