#include "engine/navigation/NavMeshCrowd.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/PrefetchAhead.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine {

namespace {

constexpr float kHorizon = 1.0f;    // seconds of look-ahead when predicting meetings
constexpr float kMargin = 0.05f;    // clearance wished for beyond the two radii
constexpr float kBrakeRange = 0.5f; // slow down when a more important agent is this close ahead
constexpr float kArrived = 1e-4f;   // path left at which an agent counts as arrived
constexpr float kCornerReach = 1e-4f;
constexpr double kRepathInterval = 0.25; // at most this often after being pushed out of sight of a corner
// Non-carving obstacles starting this far above the floor are walked under; buried ones are walked over.
constexpr float kSoftObstacleHeight = 2.0f;
constexpr float kBuriedDepth = 0.5f;

Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
float Usable(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

bool SoftObstacleApplies(const NavObstacleShape& o, float floorY) {
    return o.bottom < floorY + kSoftObstacleHeight && o.top >= floorY - kBuriedDepth;
}

// A step is allowed when it stays on walkable cells and does not go deeper into a non-carving obstacle.
bool Allowed(const NavMeshGrid& grid, const std::vector<NavObstacleShape>& soft, Vector3 from, Vector3 to,
             float radius) {
    if (!grid.SegmentClear(from, to)) return false;
    for (const auto& o : soft) {
        if (!SoftObstacleApplies(o, to.y)) continue;
        float d = o.area.DistanceTo(Flat(to));
        if (d < radius && d < o.area.DistanceTo(Flat(from))) return false;
    }
    return true;
}

// The whole step, or failing that its x or z part alone (sliding along an edge), or no step.
Vector3 TryStep(const NavMeshGrid& grid, const std::vector<NavObstacleShape>& soft, Vector3 from,
                Vector2 step, float radius) {
    const Vector2 tries[3] = {step, {step.x, 0.0f}, {0.0f, step.y}};
    for (const Vector2& s : tries) {
        if (s.x == 0.0f && s.y == 0.0f) continue;
        Vector3 to{from.x + s.x, from.y, from.z + s.y};
        to.y = grid.HeightAt(to);
        if (Allowed(grid, soft, from, to, radius)) return to;
    }
    return from;
}

// Adds the side-step and braking that an agent at `self` needs to let something at `other` (moving at
// otherWish) pass. The side is chosen from `middle`, the centre of what is passed (for a box, its centre
// rather than its nearest point, so that the choice holds while the agent slides along it).
// `otherSpeed` is otherWish.Magnitude(), which the caller knows.
void GiveWay(Vector2 self, Vector2 selfWish, float selfSpeed, Vector2 dir, Vector2 right, Vector2 other,
             Vector2 otherWish, float otherSpeed, const Vector2* middle, float combinedRadius,
             Vector2& lateral, float& forward) {
    const Vector2 d = other - self;
    const float wanted = combinedRadius + kMargin;
    const float reach = wanted + (selfSpeed + otherSpeed) * kHorizon;
    const float dd = d.SqrMagnitude();
    if (dd > reach * reach) return;
    const Vector2 relative = selfWish - otherWish;
    const float rr = relative.SqrMagnitude();
    const float t = rr > 1e-8f ? Mathf::Clamp(Dot(d, relative) / rr, 0.0f, kHorizon) : 0.0f;
    const Vector2 closest = d - relative * t;
    const float miss = closest.Magnitude();
    if (miss >= wanted) return;
    const float urgency = (wanted - miss) / wanted * (1.0f - 0.5f * t / kHorizon);
    // Away from the side the other passes on; dead ahead, to the right.
    const Vector2 side = middle ? *middle - self : closest;
    const float sign = Dot(side, right) > 1e-3f ? -1.0f : 1.0f;
    lateral = lateral + right * (sign * urgency);
    // Slow down for what stands within 60 degrees of straight ahead, the more the worse the meeting;
    // what is beside is only stepped from.
    const float dist = std::sqrt(dd);
    if (Dot(d, dir) > 0.5f * dist) {
        const float room = Mathf::Clamp((dist - combinedRadius) / kBrakeRange, 0.0f, 1.0f);
        forward = std::min(forward, 1.0f - urgency * (1.0f - room));
    }
}

} // namespace

struct NavMeshCrowd::Work {
    NavMeshAgent* agent;
    Vector3 position; // at the start of the frame
    Vector3 moved;    // after the move
    Vector3 final;    // after separation
    Vector2 wish;     // velocity along the path (x, z)
    Vector2 steer;    // after giving way
    float speed;
    float left; // path left before the stopping distance
    float radius;
    float wishSpeed; // wish.Magnitude(), kept for the pairs
    int priority;    // the agent's avoidancePriority, read once a frame
    bool moving;
    bool deflected;
};

namespace {

// What the pair loops read of each agent, in columns so that a pass over the others is a few vector
// operations; kept for their capacity, like the work list.
struct Columns {
    std::vector<float> x, z, radius, wishSpeed, wishX, wishZ;
    std::vector<int> priority;
    std::vector<std::uint8_t> flag; // a pass's answer per agent, padded to whole words
    void Resize(size_t n) {
        x.resize(n);
        z.resize(n);
        radius.resize(n);
        wishSpeed.resize(n);
        wishX.resize(n);
        wishZ.resize(n);
        priority.resize(n);
        flag.assign((n + 7) / 8 * 8, 0);
    }
};
Columns columns;

static_assert(std::endian::native == std::endian::little, "ForEachFlagged reads the flags a word at a time");

// Calls f(j) for every j in [from, n) whose flag is set, in order; f returns false to stop.
template <class F> void ForEachFlagged(const std::vector<std::uint8_t>& flag, size_t from, size_t n, F&& f) {
    for (size_t base = from / 8 * 8; base < n; base += 8) {
        std::uint64_t word;
        std::memcpy(&word, flag.data() + base, sizeof word);
        while (word) {
            const size_t j = base + static_cast<size_t>(std::countr_zero(word)) / 8;
            word &= word - 1;
            if (j >= from && j < n && !f(j)) return;
        }
    }
}

} // namespace

// Line of sight from the agent to a corner. The answer depends on the two points and the mesh alone, so a
// repeat of one of the agent's last two casts on the same mesh takes the answer it had (Advance repeats
// Wish's cast, and an agent standing still repeats its casts every frame).
bool NavMeshCrowd::InSight(NavMeshAgent& a, const NavMeshGrid& grid, Vector3 from, Vector3 to) {
    const unsigned version = NavMesh::Version();
    for (int k = 0; k < 2; ++k) {
        const NavMeshAgent::Sight& s = a.sights_[k];
        if (s.valid && s.version == version && s.from == from && s.to == to) {
            a.olderSight_ = k ^ 1;
            return s.clear;
        }
    }
    NavMeshAgent::Sight& s = a.sights_[a.olderSight_];
    a.olderSight_ ^= 1;
    s = {from, to, version, grid.SegmentClear(from, to), true};
    return s.clear;
}

// The agent's wished velocity along its path; repaths when it has been pushed out of sight of its corner.
void NavMeshCrowd::Wish(Work& w, NavMeshGrid& grid, float dt, double now) {
    NavMeshAgent& a = *w.agent;
    const auto& corners = a.path_.corners;
    if (corners.empty()) return;
    const int last = static_cast<int>(corners.size()) - 1;
    a.corner_ = std::clamp(a.corner_, 0, last);
    while (a.corner_ < last &&
           (Flat(corners[static_cast<size_t>(a.corner_)]) - Flat(w.position)).Magnitude() < kCornerReach)
        ++a.corner_;
    if (a.offPath_) {
        if (a.corner_ < last && InSight(a, grid, w.position, corners[static_cast<size_t>(a.corner_ + 1)]))
            ++a.corner_;
        if (!InSight(a, grid, w.position, corners[static_cast<size_t>(a.corner_)]) &&
            now >= a.nextRepathTime_) {
            a.nextRepathTime_ = now + kRepathInterval;
            if (!a.Repair()) return;
        }
    }
    const auto k = static_cast<size_t>(a.corner_);
    const float remaining = Vector3::Distance(w.position, corners[k]) + a.lengthAfter_[k];
    w.left = remaining - std::max(0.0f, Usable(a.stoppingDistance, 0.0f));
    if (w.left <= kArrived) return;
    const float top = std::max(0.0f, Usable(a.speed, 0.0f));
    const float accel = Usable(a.acceleration, 0.0f);
    float s = accel > 0 ? Mathf::MoveTowards(a.currentSpeed_, top, accel * dt) : top;
    if (a.autoBraking && accel > 0) s = std::min(s, std::sqrt(2.0f * accel * w.left));
    Vector2 toCorner = Flat(corners[k]) - Flat(w.position);
    float length = toCorner.Magnitude();
    if (length < 1e-6f || s <= 0) return;
    a.currentSpeed_ = s;
    w.speed = s;
    w.wish = toCorner / length * s;
    w.moving = true;
}

void NavMeshCrowd::Avoid(std::vector<Work>& work, const std::vector<NavObstacleShape>& soft) {
    const size_t n = work.size();
    columns.Resize(n);
    for (size_t j = 0; j < n; ++j) {
        const Work& w = work[j];
        columns.x[j] = w.position.x;
        columns.z[j] = w.position.z;
        columns.radius[j] = w.radius;
        columns.wishSpeed[j] = w.wishSpeed;
        columns.wishX[j] = w.wish.x;
        columns.wishZ[j] = w.wish.y;
        columns.priority[j] = w.priority;
    }
    const float* xs = columns.x.data();
    const float* zs = columns.z.data();
    const float* radii = columns.radius.data();
    const float* speeds = columns.wishSpeed.data();
    const float* wishXs = columns.wishX.data();
    const float* wishZs = columns.wishZ.data();
    const int* priorities = columns.priority.data();
    std::uint8_t* flag = columns.flag.data();
    for (size_t i = 0; i < n; ++i) {
        Work& wi = work[i];
        if (!wi.moving) continue;
        const int priority = wi.priority;
        const Vector2 dir = wi.wish / wi.speed;
        const Vector2 right{dir.y, -dir.x};
        const Vector2 self = Flat(wi.position);
        const Vector2 selfWish = wi.wish;
        const float selfSpeed = wi.speed, selfRadius = wi.radius;
        // Most agents within reach pass by, and GiveWay finds that out at the cost of a division, a square
        // root and an unforeseeable branch each. A pass without branches over all agents first keeps those
        // that may meet: within GiveWay's reach (the same test), and not surely farther than wanted at
        // their closest over the second (the distance from the start to the segment of relative moves,
        // squared and compared without division, with 1% to spare for rounding). GiveWay then decides for
        // those alone, in the same order, with its own arithmetic.
        for (size_t j = 0; j < n; ++j) {
            const float dx = xs[j] - self.x, dz = zs[j] - self.y;
            const float wanted = (selfRadius + radii[j]) + kMargin;
            const float reach = wanted + (selfSpeed + speeds[j]) * kHorizon;
            const float dd = dx * dx + dz * dz;
            const float rx = selfWish.x - wishXs[j], rz = selfWish.y - wishZs[j];
            const float rr = rx * rx + rz * rz;
            const float along = dx * rx + dz * rz;
            const float ex = dx - rx, ez = dz - rz;
            const float cross = dx * rz - dz * rx;
            const float spare = wanted * 1.01f;
            const float spare2 = spare * spare;
            const int atStart = static_cast<int>(rr <= 1e-8f) | static_cast<int>(along <= 0.0f);
            const int atEnd = static_cast<int>(!atStart) & static_cast<int>(along >= rr);
            const int between = static_cast<int>(!atStart) & static_cast<int>(!atEnd);
            const int far = (atStart & static_cast<int>(dd >= spare2)) |
                            (atEnd & static_cast<int>(ex * ex + ez * ez >= spare2)) |
                            (between & static_cast<int>(cross * cross >= spare2 * rr));
            flag[j] =
                static_cast<std::uint8_t>(static_cast<int>(priorities[j] <= priority) &
                                          static_cast<int>(!(dd > reach * reach)) & static_cast<int>(!far));
        }
        flag[i] = 0;
        Vector2 lateral;
        float forward = 1.0f;
        ForEachFlagged(columns.flag, 0, n, [&](size_t j) {
            GiveWay(self, selfWish, selfSpeed, dir, right, {xs[j], zs[j]}, {wishXs[j], wishZs[j]}, speeds[j],
                    nullptr, selfRadius + radii[j], lateral, forward);
            return true;
        });
        for (const auto& o : soft) {
            if (!SoftObstacleApplies(o, wi.position.y) || o.area.Contains(Flat(wi.position))) continue;
            GiveWay(self, selfWish, selfSpeed, dir, right, o.area.ClosestPoint(self), {}, 0.0f,
                    &o.area.center, selfRadius, lateral, forward);
        }
        if (lateral.SqrMagnitude() == 0.0f && forward >= 1.0f) continue;
        Vector2 v = dir * forward + lateral;
        float m = v.Magnitude();
        if (m > 1.0f) v = v / m;
        wi.steer = v * wi.speed;
        wi.deflected = true;
    }
}

void NavMeshCrowd::Advance(Work& w, const NavMeshGrid& grid, const std::vector<NavObstacleShape>& soft,
                           float dt) {
    if (!w.moving) return;
    NavMeshAgent& a = *w.agent;
    const auto& corners = a.path_.corners;
    const int last = static_cast<int>(corners.size()) - 1;
    float travel = std::min(w.speed * dt, w.left);
    const bool alongPath = !w.deflected && (!a.offPath_ || InSight(a, grid, w.position,
                                                                   corners[static_cast<size_t>(a.corner_)]));
    if (alongPath) {
        // Follow the corners exactly, turning within the frame when one is reached.
        Vector3 p = w.position;
        while (travel > 0) {
            const Vector3 target = corners[static_cast<size_t>(a.corner_)];
            const float d = Vector3::Distance(p, target);
            if (d <= travel) {
                p = target;
                travel -= d;
                a.offPath_ = false;
                if (a.corner_ < last)
                    ++a.corner_;
                else
                    break;
            } else {
                p = p + (target - p) * (travel / d);
                travel = 0;
            }
        }
        w.moved = p;
    } else {
        Vector2 step = w.steer * dt;
        float m = step.Magnitude();
        if (m > travel && m > 0) step = step * (travel / m);
        w.moved = TryStep(grid, soft, w.position, step, w.radius);
        a.offPath_ = true;
    }
    w.final = w.moved;
}

// Pushes overlapping agents apart: the less important one moves, equals share the push.
void NavMeshCrowd::Separate(std::vector<Work>& work, const NavMeshGrid& grid,
                            const std::vector<NavObstacleShape>& soft) {
    // The pair test reads the columns, which follow every push.
    const size_t n = work.size();
    columns.Resize(n);
    float* xs = columns.x.data();
    float* zs = columns.z.data();
    const float* radii = columns.radius.data();
    std::uint8_t* flag = columns.flag.data();
    for (size_t j = 0; j < n; ++j) {
        const Work& w = work[j];
        xs[j] = w.final.x;
        zs[j] = w.final.z;
        columns.radius[j] = w.radius;
    }
    for (size_t i = 0; i < n; ++i) {
        // The overlaps with the later agents, found in a pass without branches; after a push moves agent
        // i, the rest of the row is looked at again from where it moved to.
        size_t from = i + 1;
        while (from < n) {
            const float xi = xs[i], zi = zs[i], ri = radii[i];
            for (size_t j = from; j < n; ++j) {
                const float combined = ri + radii[j];
                const float dx = xs[j] - xi, dz = zs[j] - zi;
                flag[j] = static_cast<std::uint8_t>(!(dx * dx + dz * dz >= combined * combined));
            }
            size_t next = n;
            ForEachFlagged(columns.flag, from, n, [&](size_t j) {
                Work& a = work[i];
                Work& b = work[j];
                const float combined = radii[i] + radii[j];
                const Vector2 d{xs[j] - xs[i], zs[j] - zs[i]};
                const float dd = d.SqrMagnitude();
                const float dist = std::sqrt(dd);
                const Vector2 nrm = dist > 1e-5f ? d / dist : Vector2{1.0f, 0.0f};
                const float overlap = combined - dist;
                const int pa = a.priority, pb = b.priority;
                const float shareA = pa < pb ? 0.0f : (pa > pb ? 1.0f : 0.5f);
                const float shareB = 1.0f - shareA;
                bool movedA = false;
                if (shareA > 0) {
                    Vector3 p = TryStep(grid, soft, a.final, nrm * (-overlap * shareA), a.radius);
                    if (!(p == a.final)) {
                        a.agent->offPath_ = true;
                        movedA = true;
                    }
                    a.final = p;
                    xs[i] = p.x;
                    zs[i] = p.z;
                }
                if (shareB > 0) {
                    Vector3 p = TryStep(grid, soft, b.final, nrm * (overlap * shareB), b.radius);
                    if (!(p == b.final)) b.agent->offPath_ = true;
                    b.final = p;
                    xs[j] = p.x;
                    zs[j] = p.z;
                }
                if (!movedA) return true;
                next = j + 1;
                return false;
            });
            from = next;
        }
    }
}

void NavMeshCrowd::Commit(Work& w, float dt) {
    NavMeshAgent& a = *w.agent;
    a.velocity_ = (w.moved - w.position) / dt;
    if (!(w.final == w.position)) a.WritePosition(w.final);
    const Vector3 facing{a.velocity_.x, 0.0f, a.velocity_.z};
    if (!a.updateRotation || facing.SqrMagnitude() < 1e-6f || !(a.angularSpeed > 0)) return;
    Transform* t = a.transform();
    const Quaternion current = t->rotation();
    const Quaternion turned =
        Quaternion::RotateTowards(current, Quaternion::LookRotation(facing), a.angularSpeed * dt);
    if (!(turned == current)) t->SetRotation(turned);
}

void NavMeshCrowd::Move(const std::vector<Ref<NavMeshAgent>>& agents, NavMeshGrid& grid,
                        const std::vector<NavObstacleShape>& softObstacles, float dt) {
    static std::vector<Work> work; // kept for its capacity
    work.clear();
    const double now = Time::GameTimeAsDouble();
    const size_t count = agents.size();
    for (size_t k = 0; k < count; ++k) {
        PrefetchAhead(agents, k, [](const NavMeshAgent& a) {
            __builtin_prefetch(a.transform());
            __builtin_prefetch(a.path_.corners.data());
            __builtin_prefetch(a.lengthAfter_.data());
        });
        NavMeshAgent* a = agents[k].Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        if (!a->Sync()) continue;
        Work w{};
        w.agent = a;
        w.position = w.moved = w.final = a->lastPosition_;
        w.radius = std::max(0.0f, Usable(a->radius, 0.0f));
        w.priority = a->avoidancePriority;
        if (dt > 0 && a->hasPath_ && !a->isStopped_) Wish(w, grid, dt, now);
        if (!w.moving) a->currentSpeed_ = 0;
        w.wishSpeed = w.wish.Magnitude();
        w.steer = w.wish;
        work.push_back(w);
    }
    if (!(dt > 0)) return; // paused: nothing moves
    Avoid(work, softObstacles);
    for (Work& w : work)
        Advance(w, grid, softObstacles, dt);
    Separate(work, grid, softObstacles);
    for (Work& w : work)
        Commit(w, dt);
}

} // namespace Engine
