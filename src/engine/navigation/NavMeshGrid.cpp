#include "engine/navigation/NavMeshGrid.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace Engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kSqrt2 = 1.41421356f;
// Obstacles buried this far below a floor do not block it.
constexpr float kBuriedDepth = 0.5f;

float Dot2(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

} // namespace

// ---- footprints ----

Vector2 NavFootprint::ToLocal(Vector2 p) const {
    Vector2 d = p - center;
    Vector2 axisZ{-axisX.y, axisX.x};
    return {Dot2(d, axisX), Dot2(d, axisZ)};
}

bool NavFootprint::Contains(Vector2 p) const {
    Vector2 q = ToLocal(p);
    return std::fabs(q.x) <= halfSize.x && std::fabs(q.y) <= halfSize.y;
}

float NavFootprint::DistanceTo(Vector2 p) const {
    Vector2 q = ToLocal(p);
    float dx = std::max(std::fabs(q.x) - halfSize.x, 0.0f);
    float dz = std::max(std::fabs(q.y) - halfSize.y, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

Vector2 NavFootprint::ClosestPoint(Vector2 p) const {
    Vector2 q = ToLocal(p);
    q.x = Mathf::Clamp(q.x, -halfSize.x, halfSize.x);
    q.y = Mathf::Clamp(q.y, -halfSize.y, halfSize.y);
    Vector2 axisZ{-axisX.y, axisX.x};
    return center + axisX * q.x + axisZ * q.y;
}

void NavFootprint::Bounds(Vector2& min, Vector2& max) const {
    float ex = std::fabs(axisX.x) * halfSize.x + std::fabs(axisX.y) * halfSize.y;
    float ez = std::fabs(axisX.y) * halfSize.x + std::fabs(axisX.x) * halfSize.y;
    min = {center.x - ex, center.y - ez};
    max = {center.x + ex, center.y + ez};
}

// ---- building ----

void NavMeshGrid::Clear() {
    width_ = depth_ = walkableCount_ = 0;
    steps_.clear();
    around_.clear();
    blockedBefore_.clear();
    runs_.clear();
    nodes_.clear();
    walkable_.clear();
    height_.clear();
    region_.clear();
    surfaceOf_.clear();
}

bool NavMeshGrid::Blocks(const NavSurfaceShape& surface, const NavObstacleShape& obstacle) {
    return !(obstacle.bottom >= surface.height + surface.agentHeight ||
             obstacle.top < surface.height - kBuriedDepth);
}

void NavMeshGrid::Build(const std::vector<NavSurfaceShape>& surfaces,
                        const std::vector<NavObstacleShape>& obstacles) {
    Clear();
    if (surfaces.empty()) return;

    Vector2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    float cell = kInfinity;
    float maxRadius = 0;
    for (const auto& s : surfaces) {
        Vector2 a, b;
        s.area.Bounds(a, b);
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
        cell = std::min(cell, s.cellSize);
        maxRadius = std::max(maxRadius, s.agentRadius);
    }
    double cells = std::ceil((hi.x - lo.x) / cell) * std::ceil((hi.y - lo.y) / cell);
    if (cells > kMaxCells) {
        float coarser = cell * static_cast<float>(std::sqrt(cells / kMaxCells)) * 1.01f;
        Log::Warning("Navigation mesh of " + std::to_string(static_cast<long long>(cells)) +
                     " cells is too large; cell size raised from " + std::to_string(cell) + " to " +
                     std::to_string(coarser));
        cell = coarser;
    }
    cellSize_ = cell;
    originX_ = lo.x;
    originZ_ = lo.y;
    width_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
    depth_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell)));
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(depth_);
    walkable_.assign(count, 0);
    height_.assign(count, 0.0f);
    surfaceOf_.assign(count, -1);

    auto cellRange = [&](Vector2 a, Vector2 b, int& x0, int& z0, int& x1, int& z1) {
        x0 = std::max(0, CellX(a.x));
        z0 = std::max(0, CellZ(a.y));
        x1 = std::min(width_ - 1, CellX(b.x));
        z1 = std::min(depth_ - 1, CellZ(b.y));
    };

    // Cover: the highest surface over a cell's centre owns the cell.
    for (size_t si = 0; si < surfaces.size(); ++si) {
        const auto& s = surfaces[si];
        Vector2 a, b;
        s.area.Bounds(a, b);
        int x0, z0, x1, z1;
        cellRange(a, b, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                int i = Index(x, z);
                Vector3 c = CellCenter(i);
                if (!s.area.Contains(Flat(c))) continue;
                if (surfaceOf_[i] >= 0 && surfaces[static_cast<size_t>(surfaceOf_[i])].height >= s.height)
                    continue;
                surfaceOf_[i] = static_cast<int>(si);
                height_[i] = s.height;
            }
    }

    // Erode the edges: a cell near its surface's border stays walkable only when the floor reaches a full
    // agent radius around it (another surface may continue the floor).
    static constexpr float kDirections[8][2] = {{1, 0},
                                                {-1, 0},
                                                {0, 1},
                                                {0, -1},
                                                {0.7071f, 0.7071f},
                                                {-0.7071f, 0.7071f},
                                                {0.7071f, -0.7071f},
                                                {-0.7071f, -0.7071f}};
    // Each surface's bounds, widened a little so that rounding never drops a point the exact test keeps:
    // most surfaces are far from a given point and are passed over by the bounds alone.
    std::vector<std::pair<Vector2, Vector2>> bounds(surfaces.size());
    for (size_t si = 0; si < surfaces.size(); ++si) {
        surfaces[si].area.Bounds(bounds[si].first, bounds[si].second);
        bounds[si].first = bounds[si].first - Vector2{0.01f, 0.01f};
        bounds[si].second = bounds[si].second + Vector2{0.01f, 0.01f};
    }
    auto covered = [&](Vector2 p) {
        for (size_t si = 0; si < surfaces.size(); ++si) {
            const auto& [a, b] = bounds[si];
            if (p.x < a.x || p.y < a.y || p.x > b.x || p.y > b.y) continue;
            if (surfaces[si].area.Contains(p)) return true;
        }
        return false;
    };
    for (size_t i = 0; i < count; ++i) {
        if (surfaceOf_[i] < 0) continue;
        const auto& s = surfaces[static_cast<size_t>(surfaceOf_[i])];
        Vector2 c = Flat(CellCenter(static_cast<int>(i)));
        Vector2 q = s.area.ToLocal(c);
        bool inner = std::fabs(q.x) <= s.area.halfSize.x - s.agentRadius &&
                     std::fabs(q.y) <= s.area.halfSize.y - s.agentRadius;
        bool ok = inner;
        if (!inner) {
            ok = true;
            for (auto& d : kDirections)
                if (!covered({c.x + d[0] * s.agentRadius, c.y + d[1] * s.agentRadius})) {
                    ok = false;
                    break;
                }
        }
        walkable_[i] = ok ? 1 : 0;
    }

    // Obstacles, grown by the radius of the surface under each cell.
    for (const auto& o : obstacles) {
        Vector2 a, b;
        o.area.Bounds(a, b);
        a = a - Vector2{maxRadius, maxRadius};
        b = b + Vector2{maxRadius, maxRadius};
        int x0, z0, x1, z1;
        cellRange(a, b, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                int i = Index(x, z);
                if (!walkable_[static_cast<size_t>(i)]) continue;
                const auto& s = surfaces[static_cast<size_t>(surfaceOf_[static_cast<size_t>(i)])];
                if (!Blocks(s, o)) continue;
                Vector2 c = Flat(CellCenter(i));
                if (o.area.Contains(c) || o.area.DistanceTo(c) < s.agentRadius)
                    walkable_[static_cast<size_t>(i)] = 0;
            }
    }

    walkableCount_ = static_cast<int>(std::count(walkable_.begin(), walkable_.end(), std::uint8_t{1}));
    const auto rowLength = static_cast<size_t>(width_) + 1;
    blockedBefore_.assign(rowLength * (static_cast<size_t>(depth_) + 1), 0);
    for (int z = 0; z < depth_; ++z) {
        const std::uint8_t* cells = walkable_.data() + Index(0, z);
        const std::uint16_t* below = blockedBefore_.data() + static_cast<size_t>(z) * rowLength;
        std::uint16_t* row = blockedBefore_.data() + static_cast<size_t>(z + 1) * rowLength;
        std::uint16_t inRow = 0;
        for (int x = 0; x < width_; ++x) {
            inRow = static_cast<std::uint16_t>(inRow + (cells[x] ? 0 : 1));
            row[x + 1] = static_cast<std::uint16_t>(below[x + 1] + inRow);
        }
    }
    FindSteps();
    LabelRegions();

    nodes_.assign(count, SearchNode{0.0f, -1, 0});
    searchId_ = 0;
}

namespace {
// The eight steps: four straight, then four diagonal.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
} // namespace

void NavMeshGrid::FindSteps() {
    const size_t count = walkable_.size();
    around_.assign(count, 0);
    steps_.assign(count, 0);
    // The walkable flags (0 or 1) inside a border of blocked cells, so that every cell reads its eight
    // neighbours without a bounds test.
    const int paddedWidth = width_ + 2;
    padded_.assign(static_cast<size_t>(paddedWidth) * static_cast<size_t>(depth_ + 2), 0);
    for (int z = 0; z < depth_; ++z)
        std::copy_n(walkable_.begin() + Index(0, z), width_,
                    padded_.begin() + static_cast<std::ptrdiff_t>((z + 1) * paddedWidth + 1));
    const std::ptrdiff_t w = paddedWidth;
    for (int z = 0; z < depth_; ++z) {
        const std::uint8_t* p = padded_.data() + (z + 1) * w + 1;
        std::uint8_t* around = around_.data() + Index(0, z);
        std::uint8_t* steps = steps_.data() + Index(0, z);
        for (int x = 0; x < width_; ++x, ++p) {
            // Bit k is the neighbour (kDx[k], kDz[k]).
            const unsigned bits = p[1] | (p[-1] << 1) | (p[w] << 2) | (p[-w] << 3) | (p[w + 1] << 4) |
                                  (p[-w + 1] << 5) | (p[w - 1] << 6) | (p[-w - 1] << 7);
            around[x] = static_cast<std::uint8_t>(bits);
            if (!p[0]) continue;
            unsigned allowed = bits & 0x0fu;
            if ((bits & 0x15u) == 0x15u) allowed |= 0x10u; // +x +z: both +x and +z open
            if ((bits & 0x29u) == 0x29u) allowed |= 0x20u; // +x -z
            if ((bits & 0x46u) == 0x46u) allowed |= 0x40u; // -x +z
            if ((bits & 0x8au) == 0x8au) allowed |= 0x80u; // -x -z
            steps[x] = static_cast<std::uint8_t>(allowed);
        }
    }
    // Straight runs, filled from the far end of each row and column towards the near one, so that the next
    // cell's run is known. Columns are filled a row at a time, which reads the arrays in order.
    const auto& turning = TurningTable();
    auto fill = [&](int d, size_t i, size_t next) {
        const auto dir = static_cast<size_t>(d);
        int v = 0;
        if (around_[i] & (1u << d)) {
            if (turning[dir][around_[next]])
                v = 1;
            else
                v = runs_[next][dir] > 0 ? runs_[next][dir] + 1 : runs_[next][dir] - 1;
        }
        runs_[i][dir] = v;
    };
    runs_.assign(count, {});
    const auto width = static_cast<size_t>(width_);
    for (int z = 0; z < depth_; ++z) {
        const auto row = static_cast<size_t>(Index(0, z));
        for (size_t x = width; x-- > 0;)
            fill(0, row + x, row + x + 1); // +x
        for (size_t x = 0; x < width; ++x)
            fill(1, row + x, row + x - 1); // -x
    }
    for (int z = depth_; z-- > 0;) {
        const auto row = static_cast<size_t>(Index(0, z));
        for (size_t x = 0; x < width; ++x)
            fill(2, row + x, row + x + width); // +z
    }
    for (int z = 0; z < depth_; ++z) {
        const auto row = static_cast<size_t>(Index(0, z));
        for (size_t x = 0; x < width; ++x)
            fill(3, row + x, row + x - width); // -z
    }
}

bool NavMeshGrid::TurningPoint(unsigned b, int direction) {
    // Neighbour bits: 0 +x, 1 -x, 2 +z, 3 -z, 4 (+x +z), 5 (+x -z), 6 (-x +z), 7 (-x -z).
    auto has = [b](int k) { return (b & (1u << k)) != 0; };
    switch (direction) {
    case 0:
        return (!has(6) && has(2)) || (!has(7) && has(3));
    case 1:
        return (!has(4) && has(2)) || (!has(5) && has(3));
    case 2:
        return (!has(5) && has(0)) || (!has(7) && has(1));
    default:
        return (!has(4) && has(0)) || (!has(6) && has(1));
    }
}

const std::array<std::array<bool, 256>, 4>& NavMeshGrid::TurningTable() {
    static const auto table = [] {
        std::array<std::array<bool, 256>, 4> t{};
        for (int d = 0; d < 4; ++d)
            for (unsigned b = 0; b < 256; ++b)
                t[static_cast<size_t>(d)][b] = TurningPoint(b, d);
        return t;
    }();
    return table;
}

void NavMeshGrid::LabelRegions() {
    region_.assign(walkable_.size(), -1);
    std::vector<int> stack;
    const int offset[4] = {1, -1, width_, -width_};
    int next = 0;
    for (int start = 0; start < static_cast<int>(walkable_.size()); ++start) {
        if (!walkable_[static_cast<size_t>(start)] || region_[static_cast<size_t>(start)] >= 0) continue;
        stack.push_back(start);
        region_[static_cast<size_t>(start)] = next;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const unsigned bits = around_[static_cast<size_t>(i)];
            for (int k = 0; k < 4; ++k) {
                if (!(bits & (1u << k))) continue;
                const auto j = static_cast<size_t>(i + offset[k]);
                if (region_[j] >= 0) continue;
                region_[j] = next;
                stack.push_back(static_cast<int>(j));
            }
        }
        ++next;
    }
}

// ---- point queries ----

Vector3 NavMeshGrid::CellCenter(int index) const {
    int x = index % width_, z = index / width_;
    return {originX_ + (static_cast<float>(x) + 0.5f) * cellSize_, height_[static_cast<size_t>(index)],
            originZ_ + (static_cast<float>(z) + 0.5f) * cellSize_};
}

float NavMeshGrid::HeightAt(Vector3 p) const {
    int x = CellX(p.x), z = CellZ(p.z);
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return p.y;
    return height_[static_cast<size_t>(Index(x, z))];
}

int NavMeshGrid::RegionAt(Vector3 p) const {
    int x = CellX(p.x), z = CellZ(p.z);
    if (!IsWalkableCell(x, z)) return -1;
    return region_[static_cast<size_t>(Index(x, z))];
}

bool NavMeshGrid::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    return Nearest(point, maxDistance, -1, hit);
}

bool NavMeshGrid::Nearest(Vector3 point, float maxDistance, int region, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = point;
    if (Empty() || !(maxDistance >= 0.0f) || std::isnan(point.x) || std::isnan(point.y) ||
        std::isnan(point.z))
        return false;
    const float fx = (point.x - originX_) / cellSize_, fz = (point.z - originZ_) / cellSize_;
    if (!std::isfinite(fx) || !std::isfinite(fz)) return false;
    // Rings of cells around the query cell, from the first ring that touches the grid to the last.
    // Far points are pulled in to a cell range that keeps the ring arithmetic inside int.
    constexpr double kFar = 1 << 28;
    const double cxd = std::clamp(std::floor(static_cast<double>(fx)), -kFar, kFar);
    const double czd = std::clamp(std::floor(static_cast<double>(fz)), -kFar, kFar);
    auto chebyshev = [](double v, double lo, double hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0); };
    const double nearRing = std::max(chebyshev(cxd, 0, width_ - 1), chebyshev(czd, 0, depth_ - 1));
    const double farRing = std::max(std::max(std::fabs(cxd), std::fabs(cxd - (width_ - 1))),
                                    std::max(std::fabs(czd), std::fabs(czd - (depth_ - 1))));
    // Any point of ring k lies at least (k - 1) cells from the query point.
    if ((nearRing - 1) * cellSize_ > maxDistance) return false;
    const int cx = static_cast<int>(cxd), cz = static_cast<int>(czd);
    const float inset = cellSize_ * 1e-3f;
    float best = kInfinity;
    Vector3 bestPoint = point;

    auto consider = [&](int x, int z) {
        int i = Index(x, z);
        if (!walkable_[static_cast<size_t>(i)]) return;
        if (region >= 0 && region_[static_cast<size_t>(i)] != region) return;
        float x0 = originX_ + static_cast<float>(x) * cellSize_,
              z0 = originZ_ + static_cast<float>(z) * cellSize_;
        // A coordinate already in this cell is kept exactly; others are drawn just inside its edge.
        Vector3 q{x == cx ? point.x : Mathf::Clamp(point.x, x0 + inset, x0 + cellSize_ - inset),
                  height_[static_cast<size_t>(i)],
                  z == cz ? point.z : Mathf::Clamp(point.z, z0 + inset, z0 + cellSize_ - inset)};
        float d = Vector3::Distance(point, q);
        if (d < best) {
            best = d;
            bestPoint = q;
        }
    };

    for (int k = static_cast<int>(nearRing); k <= static_cast<int>(farRing); ++k) {
        float ringMin = static_cast<float>(k - 1) * cellSize_;
        if (ringMin > best || ringMin > maxDistance) break;
        const int xa = cx - k, xb = cx + k, za = cz - k, zb = cz + k;
        const int xlo = std::max(xa, 0), xhi = std::min(xb, width_ - 1);
        for (int z : {za, zb}) {
            if (z < 0 || z >= depth_) continue;
            for (int x = xlo; x <= xhi; ++x)
                consider(x, z);
            if (k == 0) break;
        }
        const int zlo = std::max(za + 1, 0), zhi = std::min(zb - 1, depth_ - 1);
        for (int x : {xa, xb}) {
            if (k == 0 || x < 0 || x >= width_) continue;
            for (int z = zlo; z <= zhi; ++z)
                consider(x, z);
        }
    }
    if (best > maxDistance) return false;
    hit.position = bestPoint;
    hit.distance = best;
    hit.hit = true;
    return true;
}

// ---- line of sight ----

namespace {
// The cell walk of SegmentBlockedAt. `Open(x, z)` tells whether a cell may be walked through; the walk only
// ever asks about cells within two of the box of its first and last cell.
template <class Open>
float WalkCells(double ax, double az, double bx, double bz, int ix, int iz, int ex, int ez, Open&& open) {
    const double dx = bx - ax, dz = bz - az;
    const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0), stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    const double inf = std::numeric_limits<double>::infinity();
    const double deltaX = stepX ? 1.0 / std::fabs(dx) : inf, deltaZ = stepZ ? 1.0 / std::fabs(dz) : inf;
    double tx = stepX > 0 ? (ix + 1 - ax) / dx : (stepX < 0 ? (ax - ix) / -dx : inf);
    double tz = stepZ > 0 ? (iz + 1 - az) / dz : (stepZ < 0 ? (az - iz) / -dz : inf);
    int steps = std::abs(ex - ix) + std::abs(ez - iz) + 2;
    while ((ix != ex || iz != ez) && steps-- > 0) {
        double t = std::min(tx, tz);
        if (t > 1.0) break;
        if (std::fabs(tx - tz) < 1e-9) {
            // Through a shared corner: both cells beside it must be walkable.
            if (!open(ix + stepX, iz) || !open(ix, iz + stepZ)) return static_cast<float>(t);
            ix += stepX;
            iz += stepZ;
            tx += deltaX;
            tz += deltaZ;
        } else if (tx < tz) {
            ix += stepX;
            tx += deltaX;
        } else {
            iz += stepZ;
            tz += deltaZ;
        }
        if (!open(ix, iz)) return static_cast<float>(t);
    }
    return -1.0f;
}
} // namespace

bool NavMeshGrid::BoxClear(Vector2 lo, Vector2 hi) const {
    constexpr double kHair = 1e-3;
    const int x0 = FloorToInt(lo.x - kHair), z0 = FloorToInt(lo.y - kHair);
    const int x1 = FloorToInt(hi.x + kHair), z1 = FloorToInt(hi.y + kHair);
    if (x0 < 0 || z0 < 0 || x1 >= width_ || z1 >= depth_ || x0 > x1 || z0 > z1) return false;
    // The counts are kept modulo 2^16: a box of fewer cells than that holds none exactly when its count is 0.
    if (static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) >= 0x10000) return false;
    const auto rowLength = static_cast<size_t>(width_) + 1;
    const std::uint16_t* low = blockedBefore_.data() + static_cast<size_t>(z0) * rowLength;
    const std::uint16_t* high = blockedBefore_.data() + static_cast<size_t>(z1 + 1) * rowLength;
    return static_cast<std::uint16_t>(high[x1 + 1] - high[x0] - low[x1 + 1] + low[x0]) == 0;
}

float NavMeshGrid::SegmentBlockedAt(Vector3 a, Vector3 b) const {
    if (Empty()) return 0.0f;
    const Vector2 fa = InCells(a), fb = InCells(b);
    const double ax = fa.x, az = fa.y, bx = fb.x, bz = fb.y;
    const int ix = FloorToInt(ax), iz = FloorToInt(az), ex = FloorToInt(bx), ez = FloorToInt(bz);
    if (!IsWalkableCell(ix, iz)) return 0.0f;
    if (ix == ex && iz == ez) return -1.0f; // a step inside one cell: nothing to walk through
    if (BoxClear({std::min(fa.x, fb.x), std::min(fa.y, fb.y)}, {std::max(fa.x, fb.x), std::max(fa.y, fb.y)}))
        return -1.0f;
    // A walk that stays well inside the grid reads the cells without checking each against its edges.
    // Within two cells of the box of the first and last cell: a rounding of the last crossing may take
    // the walk one cell past the last, and a corner looks at the cells beside it.
    constexpr int kSlack = 2;
    if (std::min(ix, ex) - kSlack >= 0 && std::min(iz, ez) - kSlack >= 0 &&
        std::max(ix, ex) + kSlack < width_ && std::max(iz, ez) + kSlack < depth_) {
        const std::uint8_t* cells = walkable_.data();
        const int width = width_;
        return WalkCells(ax, az, bx, bz, ix, iz, ex, ez,
                         [cells, width](int x, int z) { return cells[z * width + x] != 0; });
    }
    return WalkCells(ax, az, bx, bz, ix, iz, ex, ez, [this](int x, int z) { return IsWalkableCell(x, z); });
}

bool NavMeshGrid::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    float t = SegmentBlockedAt(from, to);
    Vector3 flat{to.x - from.x, 0.0f, to.z - from.z};
    if (t < 0.0f) {
        hit.position = {to.x, HeightAt(to), to.z};
        hit.distance = flat.Magnitude();
        return false;
    }
    // Step back a hair so that the reported point lies in the last walkable cell.
    float length = flat.Magnitude();
    float back = length > 0 ? std::min(t, cellSize_ * 1e-3f / length) : 0.0f;
    Vector3 p = from + flat * (t - back);
    hit.position = {p.x, IsWalkable(p) ? HeightAt(p) : from.y, p.z};
    hit.distance = length * (t - back);
    hit.hit = true;
    return true;
}

// ---- paths ----

NavMeshPathStatus NavMeshGrid::CalculatePath(Vector3 from, Vector3 to, float snapDistance,
                                             NavMeshPath& path) {
    path.ClearCorners();
    NavMeshHit start, goal;
    if (!SamplePosition(from, snapDistance, start) || !SamplePosition(to, snapDistance, goal))
        return path.status = NavMeshPathStatus::PathInvalid;
    NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
    const int region = RegionAt(start.position);
    if (RegionAt(goal.position) != region) {
        // Unreachable: walk to the reachable point nearest the target instead.
        NavMeshHit nearest;
        if (!Nearest(goal.position, kInfinity, region, nearest))
            return path.status = NavMeshPathStatus::PathInvalid;
        goal = nearest;
        status = NavMeshPathStatus::PathPartial;
    }
    const int s = Index(CellX(start.position.x), CellZ(start.position.z));
    const int g = Index(CellX(goal.position.x), CellZ(goal.position.z));
    if (!Search(s, g)) return path.status = NavMeshPathStatus::PathInvalid;
    PullString(start.position, goal.position, path.corners);
    return path.status = status;
}

bool NavMeshGrid::JumpStraight(int x, int z, int dx, int dz, int gx, int gz, int& jx, int& jz) const {
    const int d = dx > 0 ? 0 : (dx < 0 ? 1 : (dz > 0 ? 2 : 3));
    const int v = runs_[static_cast<size_t>(Index(x, z))][static_cast<size_t>(d)];
    const int steps = v > 0 ? v : -v;
    // The goal (gx, gz) on the run, before where it stops.
    const int k = dx != 0 ? (gz == z ? (gx - x) * dx : -1) : (gx == x ? (gz - z) * dz : -1);
    if (k >= 1 && k <= steps) {
        jx = gx;
        jz = gz;
        return true;
    }
    if (v <= 0) return false;
    jx = x + dx * v;
    jz = z + dz * v;
    return true;
}

bool NavMeshGrid::Jump(int x, int z, int dx, int dz, int goal, int& jx, int& jz) const {
    const int gx = goal % width_, gz = goal / width_;
    if (dx == 0 || dz == 0) return JumpStraight(x, z, dx, dz, gx, gz, jx, jz);
    const unsigned diagonalBit = 1u << (dx > 0 ? (dz > 0 ? 4 : 5) : (dz > 0 ? 6 : 7));
    for (;;) {
        if (!(steps_[static_cast<size_t>(Index(x, z))] & diagonalBit)) return false;
        x += dx;
        z += dz;
        if (Index(x, z) == goal) break;
        // A straight run from here that finds something makes this cell a turning point.
        int sx, sz;
        if (JumpStraight(x, z, dx, 0, gx, gz, sx, sz) || JumpStraight(x, z, 0, dz, gx, gz, sx, sz)) break;
    }
    jx = x;
    jz = z;
    return true;
}

bool NavMeshGrid::Search(int start, int goal) {
    if (++searchId_ >= 0x7fffffffu) { // the stamps would wrap: forget every earlier search
        for (auto& n : nodes_)
            n.stamp = 0;
        searchId_ = 1;
    }
    const std::uint32_t opened = searchId_ * 2, closed = opened + 1;
    const int gx = goal % width_, gz = goal / width_;
    auto octile = [](int ax, int az) {
        const float dx = static_cast<float>(std::abs(ax)), dz = static_cast<float>(std::abs(az));
        return std::max(dx, dz) + (kSqrt2 - 1.0f) * std::min(dx, dz);
    };
    // Min-heap on f, then on h (nearer the goal first), then on the cell index: the same inputs always
    // expand the same cells in the same order.
    auto later = [](const OpenNode& a, const OpenNode& b) {
        if (a.f != b.f) return a.f > b.f;
        if (a.h != b.h) return a.h > b.h;
        return a.index > b.index;
    };
    open_.clear();
    nodes_[static_cast<size_t>(start)] = {0.0f, -1, opened};
    const float h0 = octile(start % width_ - gx, start / width_ - gz);
    open_.push_back({h0, h0, start});

    bool found = false;
    int dirX[8], dirZ[8];
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const int i = open_.back().index;
        open_.pop_back();
        SearchNode& node = nodes_[static_cast<size_t>(i)];
        if (node.stamp == closed) continue;
        node.stamp = closed;
        if (i == goal) {
            found = true;
            break;
        }
        const int x = i % width_, z = i / width_;
        // The directions worth following from here, given the direction it was reached in.
        int count = 0;
        auto add = [&](int dx, int dz) {
            dirX[count] = dx;
            dirZ[count] = dz;
            ++count;
        };
        if (node.parent < 0) {
            for (int k = 0; k < 8; ++k)
                add(kDx[k], kDz[k]);
        } else {
            const int px = node.parent % width_, pz = node.parent / width_;
            const int dx = (x > px) - (x < px), dz = (z > pz) - (z < pz);
            if (dx != 0 && dz != 0) {
                add(dx, 0);
                add(0, dz);
                add(dx, dz);
            } else if (dx != 0) {
                add(dx, 0);
                for (int side : {1, -1})
                    if (!IsWalkableCell(x - dx, z + side) && IsWalkableCell(x, z + side)) {
                        add(0, side);
                        add(dx, side);
                    }
            } else {
                add(0, dz);
                for (int side : {1, -1})
                    if (!IsWalkableCell(x + side, z - dz) && IsWalkableCell(x + side, z)) {
                        add(side, 0);
                        add(side, dz);
                    }
            }
        }
        for (int d = 0; d < count; ++d) {
            int jx, jz;
            if (!Jump(x, z, dirX[d], dirZ[d], goal, jx, jz)) continue;
            const int j = Index(jx, jz);
            SearchNode& next = nodes_[static_cast<size_t>(j)];
            if (next.stamp == closed) continue;
            const float c = node.cost + octile(jx - x, jz - z);
            if (next.stamp == opened && c >= next.cost) continue;
            next = {c, i, opened};
            const float h = octile(jx - gx, jz - gz);
            open_.push_back({c + h, h, j});
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    if (!found) return false;
    // Jump points, goal to start, then every cell between them, start to goal.
    chain_.clear();
    for (int i = goal; i >= 0; i = nodes_[static_cast<size_t>(i)].parent)
        chain_.push_back(i);
    std::reverse(chain_.begin(), chain_.end());
    cells_.clear();
    cells_.push_back(chain_.front());
    for (size_t k = 1; k < chain_.size(); ++k) {
        int x = chain_[k - 1] % width_, z = chain_[k - 1] / width_;
        const int tx = chain_[k] % width_, tz = chain_[k] / width_;
        const int dx = (tx > x) - (tx < x), dz = (tz > z) - (tz < z);
        while (x != tx || z != tz) {
            x += dx;
            z += dz;
            cells_.push_back(Index(x, z));
        }
    }
    chain_.swap(cells_);
    return true;
}

void NavMeshGrid::PullString(Vector3 start, Vector3 end, std::vector<Vector3>& corners) {
    // The walk: the exact start, the centres of the cells between, the exact end.
    points_.clear();
    points_.push_back(start);
    for (size_t i = 1; i + 1 < chain_.size(); ++i)
        points_.push_back(CellCenter(chain_[i]));
    points_.push_back(end);

    corners.clear();
    corners.push_back(start);
    size_t anchor = 0;
    const size_t last = points_.size() - 1;
    while (anchor < last) {
        // The farthest point still in sight of the anchor becomes the next corner. While the box around the
        // anchor and the points so far holds no blocked cell, every one of them is in sight without a walk.
        size_t next = anchor + 1;
        Vector2 lo = InCells(points_[anchor]), hi = lo;
        bool boxClear = true;
        for (size_t j = anchor + 2; j <= last; ++j) {
            if (boxClear) {
                const Vector2 p = InCells(points_[j]);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                boxClear = BoxClear(lo, hi);
            }
            if (!boxClear && !SegmentClear(points_[anchor], points_[j])) break;
            next = j;
        }
        corners.push_back(points_[next]);
        anchor = next;
    }
}

} // namespace Engine
