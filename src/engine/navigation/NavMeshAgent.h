#pragma once
// NavMeshAgent: walks its object over the navigation mesh to a destination. The transform is the agent's
// position: the agent writes it as it walks (so triggers see the move) and notices when something else
// moves it. An enabled agent always stands on the mesh; agents avoid each other by avoidance priority.
//
// Destinations: SetDestination moves the target onto the nearest navigable point within
// NavMesh::kSnapDistance and returns true; `destination()` reads that point back (a target already on the
// mesh reads back exactly, with the floor's height). A target farther from the mesh is refused: false, and
// the current path and destination stay. The path is computed at once, so remainingDistance() is valid on
// return and pathPending() is always false. An unreachable target gives a partial path that ends at the
// nearest reachable point.
//
// Enabling the agent, or Warp, moves it onto the nearest navigable point within NavMesh::kSnapDistance;
// farther away it is not on the mesh (isOnNavMesh() false) and stands still until the mesh or its position
// changes.
#include "engine/core/Component.h"
#include "engine/core/WorldPositionCache.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshPath.h"

#include <vector>

namespace Engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // top speed, metres per second
    float angularSpeed = 120.0f; // turn rate when updateRotation is set, degrees per second
    float acceleration = 8.0f;   // metres per second squared; 0 or less changes speed at once
    float stoppingDistance = 0.0f;
    float radius = 0.3f;
    // Lower is more important: an agent gives way to every agent of lower value, and agents of equal value
    // both give way. 0 to 99 is the usual range; any value is kept as set.
    int avoidancePriority = 50;
    bool autoBraking = true;    // slow down to stop at the end of the path
    bool updateRotation = true; // turn the transform towards the walking direction

    NavMeshAgent();

    void OnEnable() override;
    void OnDisable() override;

    // See the header comment. False when the agent is disabled or off the mesh, or the target is too far.
    bool SetDestination(Vector3 target);
    // The destination of the current path; without a path (never set, warped, reset), where the agent stands.
    Vector3 destination() const;
    // Moves the agent at once onto the mesh point nearest `position` (within NavMesh::kSnapDistance),
    // dropping its path and velocity. False, and nothing changes, when disabled or too far from the mesh.
    bool Warp(Vector3 position);
    // Drops the path; the agent stands where it is.
    void ResetPath();
    // isStopped = true and velocity zero; the path is kept and walking resumes with SetIsStopped(false).
    void Stop();

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    Vector3 velocity() const { return velocity_; }
    // Replaces the current velocity; the agent accelerates again from it.
    void SetVelocity(Vector3 v);
    // Distance left along the path; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    // The current path: its first corner is where it was computed from.
    const NavMeshPath& path() const { return path_; }
    // The corner the agent walks towards.
    Vector3 steeringTarget() const;
    bool isOnNavMesh();

private:
    friend class NavMeshCrowd;

    // Brings the agent onto the mesh after a move by someone else or a rebuild; true when it stands on it.
    bool Sync();
    bool Place(Vector3 position);
    bool Repath();
    // After a push out of sight of its corner: a short path back to that corner spliced in front of the rest
    // (a full Repath when there is none).
    bool Repair();
    void MeasurePath();
    bool PathAheadClear() const;
    void ClearPath();
    void WritePosition(Vector3 p);

    NavMeshPath path_;
    std::vector<float> lengthAfter_; // path length from each corner to the end
    int corner_ = 0;                 // index of the corner walked to
    Vector3 destination_;
    Vector3 velocity_;
    float currentSpeed_ = 0.0f;
    bool hasPath_ = false;
    bool isStopped_ = false;
    bool onMesh_ = false;
    bool offPath_ = false;     // pushed or steered off the straight line to its corner
    unsigned meshVersion_ = 0; // mesh version the position and path were checked against
    Vector3 lastPosition_;     // where the agent last put (or found) its transform
    // The transform's world position, read through the chain only after a change (most frames, the agent's
    // own write).
    mutable WorldPositionCache position_;
    double nextRepathTime_ = 0.0;
    // The latest two line-of-sight answers from the agent to its corners, for the mesh version they were
    // cast on: an agent that stands still asks the same ones frame after frame.
    struct Sight {
        Vector3 from, to;
        unsigned version = 0;
        bool clear = false;
        bool valid = false;
    };
    Sight sights_[2];
    int olderSight_ = 0;
};

} // namespace Engine
