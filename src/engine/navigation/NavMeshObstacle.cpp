/*
 * Registers a box obstacle with NavMesh while it is enabled and turns its local box into a world
 * footprint and height range. Shape() works this out afresh, while CurrentShape() keeps the last
 * result until one of its inputs changes.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"

#include <cmath>

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Component<NavMeshObstacle>("NavMeshObstacle")
                                .Field("center", &NavMeshObstacle::center)
                                .Field("size", &NavMeshObstacle::size)
                                .Field("carve", &NavMeshObstacle::carve);

float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
} // namespace

void NavMeshObstacle::OnEnable() {
    NavMesh::AddObstacle(this);
}
void NavMeshObstacle::OnDisable() {
    NavMesh::RemoveObstacle(this);
}

NavObstacleShape NavMeshObstacle::Shape() const {
    NavObstacleShape s;
    s.area = NavMesh::FootprintOf(*transform(), center, {Finite(size.x), Finite(size.z)});
    float y = transform()->TransformPoint(center).y;
    // fabs keeps bottom at or below top under a negative size or scale: a size.y of 2 scaled by
    // -1.5 about y = 1 spans -0.5 to 2.5.
    float half = std::fabs(Finite(size.y) * transform()->lossyScale().y) * 0.5f;
    s.bottom = y - half;
    s.top = y + half;
    return s;
}

const NavObstacleShape& NavMeshObstacle::CurrentShape() {
    const std::uint64_t version = transform()->chainVersion();
    // carve is not compared, since Shape() does not read it.
    if (version != shapeVersion_ || !(center == shapeCenter_) || !(size == shapeSize_)) {
        shape_ = Shape();
        shapeVersion_ = version;
        shapeCenter_ = center;
        shapeSize_ = size;
    }
    return shape_;
}

} // namespace Engine
