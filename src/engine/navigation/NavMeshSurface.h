#pragma once
// NavMeshSurface: a walkable rectangle of floor. The navigation mesh is the union of every enabled surface,
// minus the obstacles standing on it, grown by `agentRadius`; it rebuilds whenever a surface or an obstacle
// joins, leaves, moves or changes its fields. The rectangle follows its transform's position, turn about
// the vertical axis and scale; the floor lies at the height of its centre.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshGrid.h"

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
    NavSurfaceShape builtShape_; // the shape of the last rebuild, to notice changes
};

} // namespace Engine
