#pragma once
// NavMesh: the scene's one navigation mesh and its queries. Surfaces, obstacles and agents join it while
// they are enabled. Joining or leaving marks the mesh dirty and the next query rebuilds it; moves and field
// changes of surfaces and obstacles are noticed once per frame, before the agents move.
//
// Every frame, in the Tasks phase ahead of task resumption (after Update, so that destinations set there are
// walked the same frame, and before tasks and LateUpdate that read the new positions), the agents move.
#include "engine/navigation/NavMeshGrid.h"
#include "engine/navigation/NavMeshPath.h"

#include <string>
#include <vector>

namespace Engine {

// Why the mesh was rebuilt: the first change noticed since the build before, and how many more changes
// the same rebuild took in (changes within one frame are rebuilt once).
struct NavRebuildCause {
    enum class Kind {
        Forced,            // NavMesh::Rebuild or MarkDirty
        SurfaceJoined,     // a surface was enabled
        SurfaceLeft,       // a surface was disabled or destroyed
        SurfaceChanged,    // a surface moved or changed its values
        ObstacleJoined,    // a carving obstacle that crosses the walking band was enabled
        ObstacleLeft,      // a carving obstacle that was in the mesh was disabled or destroyed
        ObstacleFootprint, // a blocking obstacle moved, turned or changed its ground rectangle
        ObstacleBand,      // an obstacle started or stopped crossing the walking band
        ObstacleCarve,     // an obstacle started or stopped carving
    };
    Kind kind = Kind::Forced;
    std::string object;   // the surface's or obstacle's object name; empty for a forced rebuild
    int alsoChanged = 0;  // further changes folded into the same rebuild
    unsigned version = 0; // NavMesh::Version() after the rebuild
};

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class Transform;

class NavMesh {
public:
    // How far a path's ends, an agent's destination and an agent's position may lie from the mesh and
    // still be moved onto its nearest point.
    static constexpr float kSnapDistance = 2.0f;
    // Order of the agents' movement in FramePhase::Tasks (tasks resume at 0).
    static constexpr int kSystemOrder = -100;

    // A path between the nearest mesh points to `from` and `to` (each within kSnapDistance); the status is
    // also stored in the path. Over the whole mesh: there is one area.
    static NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
    // The nearest navigable point within maxDistance (3D distance). On a miss hit.hit is false, hit.position
    // is the query point and hit.distance is infinite.
    static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
    // True when the straight line leaves the mesh; hit.position is then the last navigable point on it.
    static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit);

    // Rebuilds now from the enabled surfaces and carving obstacles.
    static void Rebuild();
    static void MarkDirty();
    // Looks for moved or changed surfaces and obstacles (done each frame), then rebuilds when dirty.
    static void Refresh();
    // Counts rebuilds; agents use it to notice that their path or footing may have changed.
    static unsigned Version();
    // The causes of the latest rebuilds, oldest first (the last kRebuildLogSize are kept).
    static constexpr size_t kRebuildLogSize = 32;
    static const std::vector<NavRebuildCause>& RebuildLog();
    static const char* KindName(NavRebuildCause::Kind kind);
    // The grid, rebuilt first when dirty.
    static NavMeshGrid& Grid();

    // Moves every enabled agent by dt seconds of game time (the frame loop calls it).
    static void UpdateAgents(float dt);

    // Membership, called by the components from OnEnable and OnDisable.
    static void AddSurface(NavMeshSurface* surface);
    static void RemoveSurface(NavMeshSurface* surface);
    static void AddObstacle(NavMeshObstacle* obstacle);
    static void RemoveObstacle(NavMeshObstacle* obstacle);
    static void AddAgent(NavMeshAgent* agent);
    static void RemoveAgent(NavMeshAgent* agent);
    // Non-carving obstacles as of the last refresh, for the agents' steering.
    static const std::vector<NavObstacleShape>& SoftObstacles();

    // Forgets every member and the grid (runtime reset).
    static void Reset();

    // The ground rectangle of a local box centred at `center` with extents `size` (x, z) under a transform.
    static NavFootprint FootprintOf(const Transform& transform, Vector3 center, Vector2 size);
};

} // namespace Engine
