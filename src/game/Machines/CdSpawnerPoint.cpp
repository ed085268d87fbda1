/*
 * Adds itself to the disc deliverer manager at start, if there is one, and then answers lookups of
 * pick-up points by game index.
 */
#include "Machines/CdSpawnerPoint.h"

#include "Employee/CdDelivererManager.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel {

void CdSpawnerPoint::Start() {
    if (CdDelivererManager* registry = CdDelivererManager::Instance()) registry->AddCdSpawnPoint(this);
}

// With three entries, indices 0 to 2 are valid, while -1 and 3 log a warning and give null. An
// entry left unassigned also gives null but logs nothing, so callers must check the result.
Engine::Transform* CdSpawnerPoint::GetCdPointByIndex(int index) const {
    if (index < 0 || index >= GameCount()) {
        Logging::Logger::Log("CD points aren't assigned for " + gameObject()->name + "!",
                             Logging::LogLevel::Warning, this);
        return nullptr;
    }
    return cdPoints[static_cast<size_t>(index)].Get();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CdSpawnerPoint>("CdSpawnerPoint")
                                .Field("cdPoints", &CdSpawnerPoint::cdPoints);
}

} // namespace Ostrel
