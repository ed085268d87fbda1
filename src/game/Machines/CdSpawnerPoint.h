#pragma once
// CdSpawnerPoint: where the discs of each game are picked up; entry i of cdPoints serves game i. The disc
// carrier walks to GetCdPointByIndex(its order's game).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Ostrel {

class CdSpawnerPoint : public Engine::Component {
public:
    // Editor-set.
    std::vector<Engine::Ref<Engine::Transform>> cdPoints;

    // The pick-up point of game `index`; none, with a warning, when the list has no such entry.
    Engine::Transform* GetCdPointByIndex(int index) const;
    int GameCount() const { return static_cast<int>(cdPoints.size()); }

    void Start() override;
};

} // namespace Ostrel
