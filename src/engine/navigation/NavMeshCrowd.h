#pragma once
// NavMeshCrowd: one frame of movement for every enabled agent. Each agent first takes its wished velocity
// along its path (speed, acceleration, braking to stop at the end); then it gives way to the agents that
// matter more (lower avoidance priority, or equal) by side-stepping and slowing when their courses would
// meet within a second, and steers around non-carving obstacles; then all move, never onto a cell off the
// mesh; last, agents still overlapping are pushed apart, the less important one moving.
// Agents are handled in the order they were enabled, and nothing random is drawn, so the same inputs give
// the same positions.
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshGrid.h"

#include <vector>

namespace Engine {

class NavMeshAgent;

class NavMeshCrowd {
public:
    static void Move(const std::vector<Ref<NavMeshAgent>>& agents, NavMeshGrid& grid,
                     const std::vector<NavObstacleShape>& softObstacles, float dt);

private:
    struct Work;
    static void Wish(Work& w, NavMeshGrid& grid, float dt, double now);
    static void Avoid(std::vector<Work>& work, const std::vector<NavObstacleShape>& soft);
    static void Advance(Work& w, const NavMeshGrid& grid, const std::vector<NavObstacleShape>& soft,
                        float dt);
    static void Separate(std::vector<Work>& work, const NavMeshGrid& grid,
                         const std::vector<NavObstacleShape>& soft);
    static void Commit(Work& w, float dt);
    static bool InSight(NavMeshAgent& a, const NavMeshGrid& grid, Vector3 from, Vector3 to);
};

} // namespace Engine
