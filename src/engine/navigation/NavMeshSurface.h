#pragma once
// NavMeshSurface: a walkable rectangle of floor. The navigation mesh is the union of every enabled surface,
// minus the obstacles standing on it, grown by `agentRadius`; it rebuilds whenever a surface or an obstacle
// joins, leaves, moves or changes its fields. The rectangle follows its transform's position, turn about
// the vertical axis and scale; the floor lies at the height of its centre.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshGrid.h"

#include <cstdint>

namespace Engine {

class NavMeshSurface : public Component {
public:
    Vector3 center;             // local offset of the rectangle's centre
    Vector2 size{10.0f, 10.0f}; // extent along local x and local z, metres
    float cellSize = 0.25f;     // the finest surface sets the mesh's cell size
    float agentRadius = 0.3f;   // clearance kept from edges and obstacles
    float agentHeight = 2.0f;   // obstacles starting above this height do not block the floor

    NavMeshSurface() { SetReceivesUpdates(false); }

    void OnEnable() override;
    void OnDisable() override;

    // The world shape as the mesh sees it; invalid field values are replaced (see README).
    NavSurfaceShape Shape() const;

private:
    friend class NavMesh;
    // Shape(), worked out again only when the transform chain or a field changed since the last call (the
    // mesh looks at every surface once a frame, and they stand still).
    const NavSurfaceShape& CurrentShape();

    NavSurfaceShape builtShape_; // the shape of the last rebuild, to notice changes
    NavSurfaceShape shape_;
    std::uint64_t shapeVersion_ = 0; // the transform's chain version when shape_ was taken; 0: never
    Vector3 shapeCenter_;
    Vector2 shapeSize_;
    float shapeCellSize_ = 0, shapeAgentRadius_ = 0, shapeAgentHeight_ = 0;
};

} // namespace Engine
