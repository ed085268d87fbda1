#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCrowd.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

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
    bool dirty = true;
    bool softDirty = true;
    unsigned version = 0;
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

// A carving obstacle changes the mesh when its footprint moves or changes, or when its height range starts
// or stops crossing the walking band of a surface; a change of height alone (walls rising) does not.
bool ChangesMesh(const NavObstacleShape& now, const NavObstacleShape& built) {
    if (!(now.area == built.area)) return true;
    if (now.bottom == built.bottom && now.top == built.top) return false;
    for (const NavSurfaceShape& s : State().surfaceShapes)
        if (NavMeshGrid::Blocks(s, now) != NavMeshGrid::Blocks(s, built)) return true;
    return false;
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
    State().dirty = true;
}
void NavMesh::RemoveSurface(NavMeshSurface* surface) {
    Remove(State().surfaces, surface);
    State().dirty = true;
}
void NavMesh::AddObstacle(NavMeshObstacle* obstacle) {
    State().obstacles.emplace_back(obstacle);
    State().dirty = State().dirty || obstacle->carve;
    State().softDirty = true;
}
void NavMesh::RemoveObstacle(NavMeshObstacle* obstacle) {
    Remove(State().obstacles, obstacle);
    State().dirty = State().dirty || obstacle->builtCarve_ || obstacle->carve;
    State().softDirty = true;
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
    State().dirty = true;
}
unsigned NavMesh::Version() {
    return State().version;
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
}

void NavMesh::Refresh() {
    auto& s = State();
    if (!s.dirty)
        for (auto& ref : s.surfaces)
            if (NavMeshSurface* surface = ref.Get(); surface && !(surface->Shape() == surface->builtShape_)) {
                s.dirty = true;
                break;
            }
    for (auto& ref : s.obstacles) {
        NavMeshObstacle* obstacle = ref.Get();
        if (!obstacle) continue;
        const NavObstacleShape shape = obstacle->Shape();
        bool changed = !(shape == obstacle->builtShape_) || obstacle->carve != obstacle->builtCarve_;
        if (!changed) continue;
        if (obstacle->carve && obstacle->builtCarve_ && !ChangesMesh(shape, obstacle->builtShape_)) {
            obstacle->builtShape_ = shape; // the mesh as built already holds it
            continue;
        }
        if (obstacle->carve || obstacle->builtCarve_) s.dirty = true;
        // A non-carving obstacle only moves the steering shapes; remember where it is now.
        if (!obstacle->carve && !obstacle->builtCarve_) obstacle->builtShape_ = obstacle->Shape();
        s.softDirty = true;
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
    s.grid.Clear();
    s.dirty = true;
    s.softDirty = true;
    s.version = 0;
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
