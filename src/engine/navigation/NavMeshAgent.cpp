/*
 * Keeps one agent's position and path consistent with the navigation mesh; the crowd code does the
 * walking, using this state. Sync is the gate: it notices outside moves and rebuilds by comparing
 * the transform with lastPosition_ and the mesh version with meshVersion_, then snaps the agent,
 * repaths or drops the path. Paths come from Repath or Repair, and both finish in MeasurePath,
 * which resets the corner index and the lengths that remainingDistance reads.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"

#include <algorithm>

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Component<NavMeshAgent>("NavMeshAgent")
                                .Field("speed", &NavMeshAgent::speed)
                                .Field("angularSpeed", &NavMeshAgent::angularSpeed)
                                .Field("acceleration", &NavMeshAgent::acceleration)
                                .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
                                .Field("radius", &NavMeshAgent::radius)
                                .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
                                .Field("autoBraking", &NavMeshAgent::autoBraking)
                                .Field("updateRotation", &NavMeshAgent::updateRotation);
} // namespace

NavMeshAgent::NavMeshAgent() {
    // Movement comes from NavMesh::UpdateAgents, which walks the agents together, so no update per
    // component is needed.
    SetReceivesUpdates(false);
}

void NavMeshAgent::OnEnable() {
    NavMesh::AddAgent(this);
    sights_[0].valid = sights_[1].valid = false; // versions count again after a reset
    ClearPath();
    velocity_ = {};
    currentSpeed_ = 0;
    Place(transform()->position());
}

void NavMeshAgent::OnDisable() {
    NavMesh::RemoveAgent(this);
    ClearPath();
    velocity_ = {};
    currentSpeed_ = 0;
    onMesh_ = false;
}

// ---- position ----

void NavMeshAgent::WritePosition(Vector3 p) {
    // An equal position is not written again, which spares the transform a needless change.
    if (!(position_.Read(*transform()) == p)) transform()->SetPosition(p);
    // Read back rather than copied from p: Sync compares exactly, so a value altered by rounding
    // in the transform chain would look like an outside move.
    lastPosition_ = position_.Read(*transform());
}

bool NavMeshAgent::Place(Vector3 position) {
    NavMeshGrid& grid = NavMesh::Grid();
    // Read after Grid(), which may rebuild and so raise the version.
    meshVersion_ = NavMesh::Version();
    NavMeshHit hit;
    if (!grid.SamplePosition(position, NavMesh::kSnapDistance, hit)) {
        // Remembering the refused position lets Sync answer from onMesh_ until the transform or
        // the mesh changes.
        lastPosition_ = transform()->position();
        return onMesh_ = false;
    }
    WritePosition(hit.position);
    return onMesh_ = true;
}

bool NavMeshAgent::Sync() {
    if (!isActiveAndEnabled()) return false;
    NavMeshGrid& grid = NavMesh::Grid();
    const Vector3 pos = position_.Read(*transform());
    const bool moved = !(pos == lastPosition_);
    const bool rebuilt = meshVersion_ != NavMesh::Version();
    if (!moved && !rebuilt) return onMesh_;
    meshVersion_ = NavMesh::Version();
    if (grid.IsWalkable(pos)) {
        // On walkable ground x and z stay as they are; only the height is corrected to the floor.
        WritePosition({pos.x, grid.HeightAt(pos), pos.z});
        onMesh_ = true;
    } else if (!Place(pos)) {
        ClearPath();
        velocity_ = {};
        currentSpeed_ = 0;
        return false;
    }
    if (hasPath_) {
        // A rebuilt mesh keeps a path whose remaining legs are all still clear; others are made again.
        if (rebuilt && !PathAheadClear())
            Repath();
        else if (moved)
            offPath_ = true;
    }
    return true;
}

// Tests only what is still to be walked: with four corners and corner_ 2, the line from the agent
// to corner 2, then the leg from 2 to 3. Needs a path with corners.
bool NavMeshAgent::PathAheadClear() const {
    const NavMeshGrid& grid = NavMesh::Grid();
    const auto& corners = path_.corners;
    const auto k = static_cast<size_t>(std::clamp(corner_, 0, static_cast<int>(corners.size()) - 1));
    if (!grid.SegmentClear(transform()->position(), corners[k])) return false;
    for (size_t i = k; i + 1 < corners.size(); ++i)
        if (!grid.SegmentClear(corners[i], corners[i + 1])) return false;
    return true;
}

bool NavMeshAgent::isOnNavMesh() {
    return Sync();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    NavMeshGrid& grid = NavMesh::Grid();
    NavMeshHit hit;
    // Sampled before any state is touched, so a refusal leaves path, velocity and position alone.
    if (!grid.SamplePosition(position, NavMesh::kSnapDistance, hit)) return false;
    ClearPath();
    velocity_ = {};
    currentSpeed_ = 0;
    meshVersion_ = NavMesh::Version();
    WritePosition(hit.position);
    onMesh_ = true;
    return true;
}

Vector3 NavMeshAgent::destination() const {
    return hasPath_ ? destination_ : transform()->position();
}

// ---- path ----

void NavMeshAgent::ClearPath() {
    path_.ClearCorners();
    lengthAfter_.clear();
    corner_ = 0;
    hasPath_ = false;
    offPath_ = false;
}

bool NavMeshAgent::Repath() {
    NavMeshGrid& grid = NavMesh::Grid();
    // A partial path passes; only an invalid one clears the path.
    if (grid.CalculatePath(transform()->position(), destination_, NavMesh::kSnapDistance, path_) ==
        NavMeshPathStatus::PathInvalid) {
        ClearPath();
        return false;
    }
    MeasurePath();
    return true;
}

bool NavMeshAgent::Repair() {
    static NavMeshPath local; // kept for its capacity
    NavMeshGrid& grid = NavMesh::Grid();
    auto& corners = path_.corners;
    const auto k = static_cast<size_t>(std::clamp(corner_, 0, static_cast<int>(corners.size()) - 1));
    // Only a complete path will do, since a partial one ends short of the corner and the splice
    // would leave an unchecked gap.
    if (grid.CalculatePath(transform()->position(), corners[k], NavMesh::kSnapDistance, local) !=
        NavMeshPathStatus::PathComplete)
        return Repath();
    // The target corner goes too, because the local path ends there: with corners A B C D and
    // corner_ 2, D remains and the result runs from the agent to C, then D.
    corners.erase(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    corners.insert(corners.begin(), local.corners.begin(), local.corners.end());
    MeasurePath();
    return true;
}

// Sums backwards from the end: legs of 3 and 4 give 7, 4, 0. Needs at least one corner, or n - 1
// wraps round.
void NavMeshAgent::MeasurePath() {
    const size_t n = path_.corners.size();
    lengthAfter_.resize(n);
    lengthAfter_[n - 1] = 0;
    for (size_t k = n - 1; k-- > 0;)
        lengthAfter_[k] = lengthAfter_[k + 1] + Vector3::Distance(path_.corners[k], path_.corners[k + 1]);
    // Corner 0 is the path's start, so walking begins towards corner 1 unless it is the only one.
    corner_ = n > 1 ? 1 : 0;
    hasPath_ = true;
    offPath_ = false;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!Sync()) {
        Log::Warning("The navigation agent is not on the navigation mesh; its destination is ignored", this);
        return false;
    }
    NavMeshHit hit;
    if (!NavMesh::Grid().SamplePosition(target, NavMesh::kSnapDistance, hit)) return false;
    const Vector3 previous = destination_;
    // Set before Repath, which reads its target from here.
    destination_ = hit.position;
    if (Repath()) return true;
    destination_ = previous;
    return false;
}

void NavMeshAgent::ResetPath() {
    ClearPath();
    velocity_ = {};
    currentSpeed_ = 0;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || path_.corners.empty()) return 0.0f;
    const size_t k = std::min(static_cast<size_t>(std::max(corner_, 0)), path_.corners.size() - 1);
    return Vector3::Distance(position_.Read(*transform()), path_.corners[k]) + lengthAfter_[k];
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!hasPath_ || path_.corners.empty()) return transform()->position();
    return path_.corners[std::min(static_cast<size_t>(std::max(corner_, 0)), path_.corners.size() - 1)];
}

// ---- motion ----

void NavMeshAgent::Stop() {
    SetIsStopped(true);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) {
        velocity_ = {};
        // Walking resumes from this speed, so the agent accelerates from rest again.
        currentSpeed_ = 0;
    }
}

void NavMeshAgent::SetVelocity(Vector3 v) {
    velocity_ = v;
    // Only the ground speed carries over into the next step; the direction is taken from the path
    // again.
    currentSpeed_ = Vector2{v.x, v.z}.Magnitude();
}

} // namespace Engine
