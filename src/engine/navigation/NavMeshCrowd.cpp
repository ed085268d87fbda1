#include "engine/navigation/NavMeshCrowd.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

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
void GiveWay(Vector2 self, Vector2 selfWish, float selfSpeed, Vector2 dir, Vector2 right, Vector2 other,
             Vector2 otherWish, const Vector2* middle, float combinedRadius, Vector2& lateral,
             float& forward) {
    const Vector2 d = other - self;
    const float wanted = combinedRadius + kMargin;
    const float reach = wanted + (selfSpeed + otherWish.Magnitude()) * kHorizon;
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
    // The last line-of-sight cast of the frame (position to a corner) and its answer, so that Advance does
    // not repeat the one Wish made.
    Vector3 castTo;
    bool castValid;
    bool castClear;
};

namespace {

// What the pair loops read of each agent, packed together so that a pass over the others stays in cache.
struct Near {
    float x, z, radius, wishSpeed;
    int priority;
};
std::vector<Near> packed; // kept for its capacity, like the work list
std::vector<int> candidates;

// Line of sight from the agent's frame-start position, remembering the answer for a repeat of the same cast.
bool ClearFrom(const NavMeshGrid& grid, Vector3 from, Vector3 to, Vector3& castTo, bool& castValid,
               bool& castClear) {
    if (castValid && castTo == to) return castClear;
    castTo = to;
    castValid = true;
    return castClear = grid.SegmentClear(from, to);
}

} // namespace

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
        if (a.corner_ < last && grid.SegmentClear(w.position, corners[static_cast<size_t>(a.corner_ + 1)]))
            ++a.corner_;
        if (!ClearFrom(grid, w.position, corners[static_cast<size_t>(a.corner_)], w.castTo, w.castValid,
                       w.castClear) &&
            now >= a.nextRepathTime_) {
            a.nextRepathTime_ = now + kRepathInterval;
            w.castValid = false; // the path is made again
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
    // GiveWay ignores an agent farther than the two radii, the margin and a second of both speeds; with
    // the largest radius and speed of the crowd that bounds, per axis, which agents need a closer look.
    float maxRadius = 0.0f, maxSpeed = 0.0f;
    const size_t n = work.size();
    packed.resize(n);
    candidates.resize(n + 1);
    for (size_t j = 0; j < work.size(); ++j) {
        const Work& w = work[j];
        packed[j] = {w.position.x, w.position.z, w.radius, w.wishSpeed, w.priority};
        maxRadius = std::max(maxRadius, w.radius);
        maxSpeed = std::max(maxSpeed, w.wishSpeed);
    }
    for (size_t i = 0; i < work.size(); ++i) {
        Work& wi = work[i];
        if (!wi.moving) continue;
        const int priority = wi.priority;
        const Vector2 dir = wi.wish / wi.speed;
        const Vector2 right{dir.y, -dir.x};
        const Vector2 self = Flat(wi.position);
        // Widened a little so that rounding never drops an agent GiveWay would consider.
        const float reach =
            (wi.radius + maxRadius + kMargin + (wi.speed + maxSpeed) * kHorizon) * 1.01f + 1e-3f;
        // The candidates first, in a pass without branches, then GiveWay over them in the same order.
        const Near* all = packed.data();
        int* picked = candidates.data();
        size_t count = 0;
        for (size_t j = 0; j < n; ++j) {
            picked[count] = static_cast<int>(j);
            const int near = static_cast<int>(all[j].priority <= priority) &
                             static_cast<int>(std::fabs(all[j].x - self.x) <= reach) &
                             static_cast<int>(std::fabs(all[j].z - self.y) <= reach) &
                             static_cast<int>(j != i);
            count += static_cast<size_t>(near);
        }
        Vector2 lateral;
        float forward = 1.0f;
        for (size_t c = 0; c < count; ++c) {
            const auto j = static_cast<size_t>(picked[c]);
            const Near& o = all[j];
            GiveWay(self, wi.wish, wi.speed, dir, right, {o.x, o.z}, work[j].wish, nullptr,
                    wi.radius + o.radius, lateral, forward);
        }
        for (const auto& o : soft) {
            if (!SoftObstacleApplies(o, wi.position.y) || o.area.Contains(Flat(wi.position))) continue;
            GiveWay(self, wi.wish, wi.speed, dir, right, o.area.ClosestPoint(self), {}, &o.area.center,
                    wi.radius, lateral, forward);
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
    const bool alongPath =
        !w.deflected && (!a.offPath_ || ClearFrom(grid, w.position, corners[static_cast<size_t>(a.corner_)],
                                                  w.castTo, w.castValid, w.castClear));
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
    // The pair test reads the packed copy, which follows every push.
    packed.resize(work.size());
    for (size_t j = 0; j < work.size(); ++j) {
        const Work& w = work[j];
        packed[j] = {w.final.x, w.final.z, w.radius, w.wishSpeed, w.priority};
    }
    for (size_t i = 0; i < work.size(); ++i)
        for (size_t j = i + 1; j < work.size(); ++j) {
            const float combined = packed[i].radius + packed[j].radius;
            const Vector2 d{packed[j].x - packed[i].x, packed[j].z - packed[i].z};
            const float dd = d.SqrMagnitude();
            if (dd >= combined * combined) continue;
            Work& a = work[i];
            Work& b = work[j];
            const float dist = std::sqrt(dd);
            const Vector2 n = dist > 1e-5f ? d / dist : Vector2{1.0f, 0.0f};
            const float overlap = combined - dist;
            const int pa = a.priority, pb = b.priority;
            const float shareA = pa < pb ? 0.0f : (pa > pb ? 1.0f : 0.5f);
            const float shareB = 1.0f - shareA;
            if (shareA > 0) {
                Vector3 p = TryStep(grid, soft, a.final, n * (-overlap * shareA), a.radius);
                if (!(p == a.final)) a.agent->offPath_ = true;
                a.final = p;
                packed[i].x = p.x;
                packed[i].z = p.z;
            }
            if (shareB > 0) {
                Vector3 p = TryStep(grid, soft, b.final, n * (overlap * shareB), b.radius);
                if (!(p == b.final)) b.agent->offPath_ = true;
                b.final = p;
                packed[j].x = p.x;
                packed[j].z = p.z;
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
    for (const auto& ref : agents) {
        NavMeshAgent* a = ref.Get();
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
