#include "Machines/CdSpawnerPoint.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel {

void CdSpawnerPoint::Start() {
    // Registration with the disc carriers' registry comes with the employees (CdDelivererManager does not
    // exist yet).
}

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
