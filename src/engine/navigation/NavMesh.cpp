#include "engine/navigation/NavMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCrowd.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/PrefetchAhead.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct NavMeshState {
    NavMeshGrid grid;
    std::vector<Ref<NavMeshSurface>> surfaces;
    std::vector<Ref<NavMeshObstacle>> obstacles;
    std::vector<Ref<NavMeshAgent>> agents;
    std::vector<NavSurfaceShape> surfaceShapes;   // build input, kept for its capacity
    std::vector<NavObstacleShape> obstacleShapes; // build input: the carving obstacles
    std::vector<NavObstacleShape> softObstacles;  // the non-carving ones, for steering
    bool dirty = false; // an empty grid is the mesh of nothing: the first member's joining dirties it
    bool softDirty = true;
    unsigned version = 0;
    bool hasCause = false; // the first change since the last build is in `cause`
    NavRebuildCause cause;
    std::vector<NavRebuildCause> log; // the latest rebuilds, oldest first
};

NavMeshState& State() {
    static NavMeshState state;
    return state;
}

void Tick() {
    NavMesh::UpdateAgents(Time::DeltaTime());
}

const SystemRegistration g_system(FramePhase::Tasks, NavMesh::kSystemOrder, &Tick, &NavMesh::Reset);

template <class T> void Remove(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return r.Get() == item || r.IsNull(); });
}

using Kind = NavRebuildCause::Kind;

// Marks the mesh for a rebuild and remembers why (the first change since the last build; later ones are
// counted with it).
void Dirty(Kind kind, const Component* who) {
    auto& s = State();
    if (s.hasCause) {
        ++s.cause.alsoChanged;
    } else {
        s.cause.kind = kind;
        s.cause.object = who ? who->gameObject()->name : std::string();
        s.cause.alsoChanged = 0;
        s.hasCause = true;
    }
    s.dirty = true;
}

// The obstacle's box crosses the walking band of a surface of the mesh as built.
bool BlocksAny(const NavObstacleShape& shape) {
    for (const NavSurfaceShape& surface : State().surfaceShapes)
        if (NavMeshGrid::Blocks(surface, shape)) return true;
    return false;
}

// A carving obstacle changes the mesh when it starts or stops crossing the walking band of a surface, or
// when its footprint moves or changes while it crosses one; a change of height alone (walls rising) does
// not, nor does anything an obstacle does wholly above or below the band.
bool ChangesMesh(const NavObstacleShape& now, const NavObstacleShape& built, Kind& kind) {
    if (now.bottom == built.bottom && now.top == built.top && now.area == built.area) return false;
    bool footprint = false;
    for (const NavSurfaceShape& s : State().surfaceShapes) {
        const bool blocksNow = NavMeshGrid::Blocks(s, now), blocked = NavMeshGrid::Blocks(s, built);
        if (blocksNow != blocked) {
            kind = Kind::ObstacleBand;
            return true;
        }
        footprint = footprint || (blocksNow && !(now.area == built.area));
    }
    kind = Kind::ObstacleFootprint;
    return footprint;
}

void RebuildSoftObstacles() {
    auto& s = State();
    s.softObstacles.clear();
    for (auto& ref : s.obstacles)
        if (NavMeshObstacle* o = ref.Get(); o && !o->carve) s.softObstacles.push_back(o->Shape());
    s.softDirty = false;
}

} // namespace

NavFootprint NavMesh::FootprintOf(const Transform& transform, Vector3 center, Vector2 size) {
    NavFootprint f;
    Vector3 c = transform.TransformPoint(center);
    Vector3 scale = transform.lossyScale();
    Vector3 right = transform.rotation() * Vector3::Right();
    Vector2 axis{right.x, right.z};
    float length = axis.Magnitude();
    f.axisX = length > 1e-4f ? axis / length : Vector2{1.0f, 0.0f};
    f.center = {c.x, c.z};
    f.halfSize = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.z) * 0.5f};
    return f;
}

// ---- membership ----

void NavMesh::AddSurface(NavMeshSurface* surface) {
    State().surfaces.emplace_back(surface);
    Dirty(Kind::SurfaceJoined, surface);
}
void NavMesh::RemoveSurface(NavMeshSurface* surface) {
    Remove(State().surfaces, surface);
    Dirty(Kind::SurfaceLeft, surface);
}
// An obstacle that carves nothing out of the mesh as built (not carving, or wholly above or below every
// surface's walking band) joins and leaves without a rebuild; the refresh notices when that changes.
void NavMesh::AddObstacle(NavMeshObstacle* obstacle) {
    auto& s = State();
    s.obstacles.emplace_back(obstacle);
    s.softDirty = true;
    obstacle->builtShape_ = obstacle->Shape();
    obstacle->builtCarve_ = obstacle->carve;
    if (obstacle->carve && (s.dirty || BlocksAny(obstacle->builtShape_)))
        Dirty(Kind::ObstacleJoined, obstacle);
}
void NavMesh::RemoveObstacle(NavMeshObstacle* obstacle) {
    auto& s = State();
    Remove(s.obstacles, obstacle);
    s.softDirty = true;
    if (obstacle->builtCarve_ && (s.dirty || BlocksAny(obstacle->builtShape_)))
        Dirty(Kind::ObstacleLeft, obstacle);
}
void NavMesh::AddAgent(NavMeshAgent* agent) {
    State().agents.emplace_back(agent);
}
void NavMesh::RemoveAgent(NavMeshAgent* agent) {
    Remove(State().agents, agent);
}

const std::vector<NavObstacleShape>& NavMesh::SoftObstacles() {
    if (State().softDirty) RebuildSoftObstacles();
    return State().softObstacles;
}

// ---- building ----

void NavMesh::MarkDirty() {
    Dirty(Kind::Forced, nullptr);
}
unsigned NavMesh::Version() {
    return State().version;
}
const std::vector<NavRebuildCause>& NavMesh::RebuildLog() {
    return State().log;
}

const char* NavMesh::KindName(NavRebuildCause::Kind kind) {
    switch (kind) {
    case Kind::Forced:
        return "forced";
    case Kind::SurfaceJoined:
        return "surface joined";
    case Kind::SurfaceLeft:
        return "surface left";
    case Kind::SurfaceChanged:
        return "surface changed";
    case Kind::ObstacleJoined:
        return "obstacle joined";
    case Kind::ObstacleLeft:
        return "obstacle left";
    case Kind::ObstacleFootprint:
        return "obstacle footprint changed";
    case Kind::ObstacleBand:
        return "obstacle crossing of the walking band changed";
    case Kind::ObstacleCarve:
        return "obstacle carving changed";
    }
    return "unknown";
}

void NavMesh::Rebuild() {
    auto& s = State();
    s.surfaceShapes.clear();
    s.obstacleShapes.clear();
    for (auto& ref : s.surfaces) {
        NavMeshSurface* surface = ref.Get();
        if (!surface) continue;
        if (!(surface->cellSize >= 0.05f) || !std::isfinite(surface->cellSize))
            Log::Warning("NavMeshSurface cell size " + std::to_string(surface->cellSize) +
                             " is not usable; 0.25 is used",
                         surface);
        surface->builtShape_ = surface->Shape();
        s.surfaceShapes.push_back(surface->builtShape_);
    }
    for (auto& ref : s.obstacles) {
        NavMeshObstacle* obstacle = ref.Get();
        if (!obstacle) continue;
        obstacle->builtShape_ = obstacle->Shape();
        obstacle->builtCarve_ = obstacle->carve;
        if (obstacle->carve) s.obstacleShapes.push_back(obstacle->builtShape_);
    }
    s.grid.Build(s.surfaceShapes, s.obstacleShapes);
    RebuildSoftObstacles();
    s.dirty = false;
    ++s.version;
    if (!s.hasCause) s.cause = NavRebuildCause{};
    s.cause.version = s.version;
    if (s.log.size() == kRebuildLogSize) s.log.erase(s.log.begin());
    s.log.push_back(std::move(s.cause));
    s.cause = NavRebuildCause{};
    s.hasCause = false;
}

void NavMesh::Refresh() {
    auto& s = State();
    if (!s.dirty)
        for (auto& ref : s.surfaces)
            if (NavMeshSurface* surface = ref.Get();
                surface && !(surface->CurrentShape() == surface->builtShape_)) {
                Dirty(Kind::SurfaceChanged, surface);
                break;
            }
    const size_t count = s.obstacles.size();
    for (size_t k = 0; k < count; ++k) {
        PrefetchAhead(s.obstacles, k, [](const NavMeshObstacle& o) { __builtin_prefetch(o.transform()); });
        NavMeshObstacle* obstacle = s.obstacles[k].Get();
        if (!obstacle) continue;
        const NavObstacleShape shape = obstacle->CurrentShape();
        const bool carve = obstacle->carve, builtCarve = obstacle->builtCarve_;
        if (shape == obstacle->builtShape_ && carve == builtCarve) continue;
        if (!carve || !builtCarve) s.softDirty = true; // the steering shapes move or change
        Kind kind = Kind::ObstacleCarve;
        bool rebuild = false;
        if (carve && builtCarve)
            rebuild = ChangesMesh(shape, obstacle->builtShape_, kind);
        else if (carve != builtCarve)
            rebuild = BlocksAny(carve ? shape : obstacle->builtShape_);
        if (rebuild) {
            Dirty(kind, obstacle);
            continue;
        }
        // The mesh as built already holds it (or never held it): remember where it is now.
        obstacle->builtShape_ = shape;
        obstacle->builtCarve_ = carve;
    }
    if (s.dirty)
        Rebuild();
    else if (s.softDirty)
        RebuildSoftObstacles();
}

NavMeshGrid& NavMesh::Grid() {
    if (State().dirty) Rebuild();
    return State().grid;
}

void NavMesh::Reset() {
    auto& s = State();
    s.surfaces.clear();
    s.obstacles.clear();
    s.agents.clear();
    s.softObstacles.clear();
    s.surfaceShapes.clear();
    s.obstacleShapes.clear();
    s.grid.Clear();
    s.dirty = false;
    s.softDirty = true;
    s.version = 0;
    s.hasCause = false;
    s.cause = NavRebuildCause{};
    s.log.clear();
}

// ---- queries ----

NavMeshPathStatus NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    return Grid().CalculatePath(from, to, kSnapDistance, path);
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
    return Grid().SamplePosition(point, maxDistance, hit);
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) {
    return Grid().Raycast(from, to, hit);
}

// ---- agents ----

void NavMesh::UpdateAgents(float dt) {
    Refresh();
    NavMeshCrowd::Move(State().agents, State().grid, SoftObstacles(), dt);
}

} // namespace Engine
