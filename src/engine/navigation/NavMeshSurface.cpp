/*
 * Registers a floor rectangle with NavMesh while it is enabled and turns its fields and transform
 * into the world shape the mesh is built from. Shape() replaces unusable field values on the way,
 * leaving the fields themselves untouched. CurrentShape() caches that result against the
 * transform's chain version and a copy of each field.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"

#include <cmath>
#include <cstring>

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Component<NavMeshSurface>("NavMeshSurface")
                                .Field("center", &NavMeshSurface::center)
                                .Field("size", &NavMeshSurface::size)
                                .Field("cellSize", &NavMeshSurface::cellSize)
                                .Field("agentRadius", &NavMeshSurface::agentRadius)
                                .Field("agentHeight", &NavMeshSurface::agentHeight);
} // namespace

void NavMeshSurface::OnEnable() {
    NavMesh::AddSurface(this);
}
void NavMeshSurface::OnDisable() {
    NavMesh::RemoveSurface(this);
}

NavSurfaceShape NavMeshSurface::Shape() const {
    NavSurfaceShape s;
    // size.y is the extent along local z, not a height.
    Vector2 extent{std::isfinite(size.x) ? size.x : 0.0f, std::isfinite(size.y) ? size.y : 0.0f};
    s.area = NavMesh::FootprintOf(*transform(), center, extent);
    s.height = transform()->TransformPoint(center).y;
    // Too small a cell size is replaced, not clamped: 0.05 stays, but 0.04 becomes 0.25. NaN fails
    // the comparison; infinity passes it and is caught by isfinite.
    s.cellSize = cellSize >= 0.05f && std::isfinite(cellSize) ? cellSize : 0.25f;
    s.agentRadius = agentRadius >= 0.0f && std::isfinite(agentRadius) ? agentRadius : 0.0f;
    s.agentHeight = agentHeight > 0.0f && std::isfinite(agentHeight) ? agentHeight : 2.0f;
    return s;
}

const NavSurfaceShape& NavMeshSurface::CurrentShape() {
    const std::uint64_t version = transform()->chainVersion();
    // Fields compared by their bytes: a NaN field, replaced in the shape, is the same value each frame.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // A new field that Shape() reads must be compared here and copied below, or changing it would
    // leave the old shape in use.
    if (version != shapeVersion_ || !same(center, shapeCenter_) || !same(size, shapeSize_) ||
        !same(cellSize, shapeCellSize_) || !same(agentRadius, shapeAgentRadius_) ||
        !same(agentHeight, shapeAgentHeight_)) {
        shape_ = Shape();
        shapeVersion_ = version;
        shapeCenter_ = center;
        shapeSize_ = size;
        shapeCellSize_ = cellSize;
        shapeAgentRadius_ = agentRadius;
        shapeAgentHeight_ = agentHeight;
    }
    return shape_;
}

} // namespace Engine
