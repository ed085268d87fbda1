#pragma once
// Results of navigation queries: a path's corner points with its status, and a sampled mesh point.
#include "engine/math/Vector.h"

#include <limits>
#include <vector>

namespace Engine {

enum class NavMeshPathStatus {
    PathComplete, // the path ends at the (snapped) target
    PathPartial,  // the target cannot be reached; the path ends at the reachable point nearest to it
    PathInvalid,  // no path: the start or the target is too far from the mesh
};

class NavMeshPath {
public:
    // Start, turning points and end, in walking order; empty when the status is PathInvalid.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the corner-to-corner distances.
    float Length() const {
        float total = 0;
        for (size_t i = 1; i < corners.size(); ++i)
            total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};

struct NavMeshHit {
    Vector3 position;
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

} // namespace Engine
