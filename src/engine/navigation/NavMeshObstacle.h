#pragma once
// NavMeshObstacle: a solid box (walls, furniture). A carving obstacle cuts its footprint, grown by the
// agent radius, out of the navigation mesh; the cut follows the obstacle when it moves, turns or changes.
// A non-carving obstacle leaves the mesh whole: agents steer around it and never walk into it, but paths
// are planned as if it were not there (for things that move often).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshGrid.h"

#include <cstdint>

namespace Engine {

class NavMeshObstacle : public Component {
public:
    Vector3 center;                 // local offset of the box's centre
    Vector3 size{1.0f, 1.0f, 1.0f}; // local extents, scaled by the transform
    bool carve = true;

    NavMeshObstacle() { SetReceivesUpdates(false); }

    void OnEnable() override;
    void OnDisable() override;

    // The world box as the mesh sees it: footprint turned about the vertical axis, and height range.
    NavObstacleShape Shape() const;

private:
    friend class NavMesh;
    // Shape(), worked out again only when the transform chain, the centre or the size changed since the
    // last call (the mesh looks at every obstacle once a frame, and nearly all stand still).
    const NavObstacleShape& CurrentShape();

    NavObstacleShape builtShape_;
    bool builtCarve_ = true;
    NavObstacleShape shape_;
    std::uint64_t shapeVersion_ = 0; // the transform's chain version when shape_ was taken; 0: never
    Vector3 shapeCenter_, shapeSize_;
};

} // namespace Engine
