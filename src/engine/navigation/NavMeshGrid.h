#pragma once
// The navigation grid: the walkable floor rasterised into square cells, minus the solid obstacles grown by
// the agent radius. Path search (A* over eight neighbours without cutting corners, then string pulling to
// corner points), nearest-point sampling and line-of-sight casts run on it. It knows nothing of game
// objects: the NavMesh facade feeds it the shapes of the registered surfaces and obstacles.
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshPath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine {

// A rectangle on the ground (x, z), turned about the vertical axis.
struct NavFootprint {
    Vector2 center;            // world x, z
    Vector2 halfSize;          // half extents along the rectangle's own axes
    Vector2 axisX{1.0f, 0.0f}; // world (x, z) direction of the rectangle's local x axis (unit length)

    bool operator==(const NavFootprint&) const = default;
    // The point in the rectangle's own axes.
    Vector2 ToLocal(Vector2 p) const;
    bool Contains(Vector2 p) const;
    // Distance from p to the rectangle, 0 inside it.
    float DistanceTo(Vector2 p) const;
    // The nearest point of the rectangle to p (p itself inside).
    Vector2 ClosestPoint(Vector2 p) const;
    void Bounds(Vector2& min, Vector2& max) const;
};

struct NavSurfaceShape {
    NavFootprint area;
    float height = 0.0f;      // world y of the floor
    float cellSize = 0.25f;   // metres
    float agentRadius = 0.3f; // obstacles and edges are eroded by this much
    float agentHeight = 2.0f; // obstacles wholly above this height leave the floor walkable
    bool operator==(const NavSurfaceShape&) const = default;
};

struct NavObstacleShape {
    NavFootprint area;
    float bottom = 0.0f, top = 1.0f; // world y range
    bool operator==(const NavObstacleShape&) const = default;
};

class NavMeshGrid {
public:
    // Larger grids are built with coarser cells (a malformed size must not exhaust memory).
    static constexpr int kMaxCells = 1024 * 1024;

    void Build(const std::vector<NavSurfaceShape>& surfaces, const std::vector<NavObstacleShape>& obstacles);
    // True when the obstacle's height range crosses the band that agents walk in over this surface.
    static bool Blocks(const NavSurfaceShape& surface, const NavObstacleShape& obstacle);
    void Clear();

    bool Empty() const { return width_ == 0 || depth_ == 0; }
    int Width() const { return width_; }
    int Depth() const { return depth_; }
    float CellSize() const { return cellSize_; }
    int WalkableCellCount() const { return walkableCount_; }

    // True when (x, z) lies in a walkable cell.
    bool IsWalkable(Vector3 p) const { return IsWalkableCell(CellX(p.x), CellZ(p.z)); }
    bool IsWalkableCell(int x, int z) const {
        return x >= 0 && z >= 0 && x < width_ && z < depth_ && walkable_[Index(x, z)] != 0;
    }
    // Floor height at (x, z); meaningful only on walkable cells.
    float HeightAt(Vector3 p) const;
    // Connected part of the mesh that (x, z) lies in, -1 off the mesh.
    int RegionAt(Vector3 p) const;

    // Nearest navigable point within maxDistance (3D distance). A miss leaves hit.position at the query
    // point.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // Both ends are first moved onto the mesh, each within snapDistance; see NavMeshPathStatus.
    NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, float snapDistance, NavMeshPath& path);
    // True when the straight line from `from` to `to` leaves the walkable area; hit.position is then the last
    // walkable point on the line. A start off the mesh is a hit at the start.
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;
    // True when every cell under the segment (x, z) is walkable, passing a shared cell corner only when both
    // cells beside it are walkable.
    bool SegmentClear(Vector3 a, Vector3 b) const { return SegmentBlockedAt(a, b) < 0.0f; }

private:
    struct OpenNode {
        float f, h;
        int index;
    };

    // static_cast<int>(std::floor(v)), which on this target is a call into the C library; values outside
    // the range of int still take that way.
    static int FloorToInt(double v) {
        if (!(v > -2147483648.0 && v < 2147483647.0)) return static_cast<int>(std::floor(v));
        const int i = static_cast<int>(v); // towards zero
        return v < static_cast<double>(i) ? i - 1 : i;
    }
    int CellX(float x) const { return FloorToInt((x - originX_) / cellSize_); }
    int CellZ(float z) const { return FloorToInt((z - originZ_) / cellSize_); }
    int Index(int x, int z) const { return z * width_ + x; }
    Vector3 CellCenter(int index) const;
    // Parameter in [0, 1] where the segment first enters a blocked cell, -1 when it stays clear.
    float SegmentBlockedAt(Vector3 a, Vector3 b) const;
    // A point in cell units (x, z measured in cells from the grid's origin), as the line-of-sight walk takes
    // it.
    Vector2 InCells(Vector3 p) const { return {(p.x - originX_) / cellSize_, (p.z - originZ_) / cellSize_}; }
    // True when every segment between two points of the box [lo, hi] (in cell units) is clear: no cell
    // within a hair of the box is blocked, and the walk of such a segment visits only cells within about
    // 1e-6 cells of it (rounding, and its 1e-9 tolerance at a corner over at most a few thousand cells).
    bool BoxClear(Vector2 lo, Vector2 hi) const;
    // Nearest walkable point (of the given region, or any when region < 0) within maxDistance.
    bool Nearest(Vector3 point, float maxDistance, int region, NavMeshHit& hit) const;
    void LabelRegions();
    void FindSteps();
    // Jump point search (A* that skips along straight and diagonal runs, optimal on this grid); fills
    // chain_ with every cell of the path, start to goal.
    bool Search(int start, int goal);
    // From (x, z), steps in direction (dx, dz) until a cell worth stopping at; false when blocked first.
    bool Jump(int x, int z, int dx, int dz, int goal, int& jx, int& jz) const;
    bool JumpStraight(int x, int z, int dx, int dz, int gx, int gz, int& jx, int& jz) const;
    // Whether a straight run in direction (0 +x, 1 -x, 2 +z, 3 -z) must stop at a cell whose walkable
    // neighbours are `around`: a cell beside it could not be reached past the corner behind it.
    static bool TurningPoint(unsigned around, int direction);
    // TurningPoint for every direction and neighbour set.
    static const std::array<std::array<bool, 256>, 4>& TurningTable();
    void PullString(Vector3 start, Vector3 end, std::vector<Vector3>& corners);

    float originX_ = 0, originZ_ = 0, cellSize_ = 0.25f;
    int width_ = 0, depth_ = 0, walkableCount_ = 0;
    std::vector<std::uint8_t> walkable_;
    std::vector<float> height_;
    std::vector<int> region_;
    // Blocked cells in [0, x) x [0, z), modulo 2^16, at (x, z) of a (width + 1) x (depth + 1) table: any
    // box's count in four reads.
    std::vector<std::uint16_t> blockedBefore_;
    std::vector<int> surfaceOf_; // build scratch: covering surface per cell, -1 none

    // Per cell, one bit for each of the eight neighbours that a step may go to (diagonals only when both
    // cells beside the step are walkable too).
    std::vector<std::uint8_t> steps_;
    std::vector<std::uint8_t> around_; // one bit per walkable neighbour, corners not considered
    std::vector<std::uint8_t> padded_; // build scratch: the walkable flags inside a blocked border
    // Straight runs, per cell and direction (+x, -x, +z, -z): v > 0, the run from the cell stops at a
    // turning point v cells on; v <= 0, it meets a blocked cell after -v walkable ones. A cell's four share
    // a cache line: a diagonal jump reads two of them at every cell it passes.
    std::vector<std::array<int, 4>> runs_;

    // Search scratch, kept between queries so that a query allocates nothing once warmed up.
    struct SearchNode {
        float cost;
        int parent;
        std::uint32_t stamp; // 2 * search id: opened in that search; + 1: closed
    };
    std::vector<SearchNode> nodes_;
    std::uint32_t searchId_ = 0;
    std::vector<OpenNode> open_;
    std::vector<int> chain_, cells_;
    std::vector<Vector3> points_;
};

} // namespace Engine
