/*
 * Draws the visible renderers and live particle systems as instanced unit meshes. On each Draw,
 * Gather turns them into sorted items and copies their instance data, in the same order, to a
 * second list. Draw uploads that list and walks the items, issuing one call for each run that
 * shares mesh, draw order and transparency. The two lists must stay index for index alike, since a
 * run's position in the items is also its offset in the buffer. Init has to succeed, with the GL
 * context current, before the first Draw.
 */
#include "desktop/SceneRenderer.h"

#include "desktop/WorldView.h"
#include "engine/core/Transform.h"
#include "engine/visuals/ParticleSystem.h"
#include "engine/visuals/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace App {
namespace {

using Engine::Vector3;
using Shape = Engine::Renderer::Shape;

// Locations 0 and 1 advance per vertex, 2 to 6 per instance; the numbers must match those in Init
// and Draw. mat4 takes columns, hence the transpose of the rows.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 row0;
layout(location = 3) in vec4 row1;
layout(location = 4) in vec4 row2;
layout(location = 5) in vec4 color;
layout(location = 6) in vec3 normalScale;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec4 surfaceColor;
void main() {
    mat4 model = transpose(mat4(row0, row1, row2, vec4(0.0, 0.0, 0.0, 1.0)));
    gl_Position = viewProjection * (model * vec4(position, 1.0));
    // The model matrix is a rotation times a scale s: normals go through the rotation and 1 / s, which is the
    // model matrix applied to the normal divided by s squared.
    worldNormal = mat3(model) * (normal * normalScale);
    surfaceColor = color;
}
)";

// The light direction points away from the light and must have unit length. Faces turned away keep
// 0.45 of their colour; one at 60 degrees to the light gets 0.45 + 0.55 * 0.5 = 0.725.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec4 surfaceColor;
uniform vec3 lightDirection;
out vec4 fragment;
const float ambient = 0.45;
void main() {
    float facing = max(dot(normalize(worldNormal), -lightDirection), 0.0);
    fragment = vec4(surfaceColor.rgb * (ambient + (1.0 - ambient) * facing), surfaceColor.a);
}
)";

constexpr float kParticleAlpha = 0.7f; // an effect, seen through
constexpr float kThinnest = 1e-4f;

// The model matrix's rows for a unit mesh scaled to `scale`, moved by `offset` (both in the object's local
// units before its own scale), then placed by the transform.
void Place(const Engine::Transform& t, Vector3 scale, Vector3 offset, float rows[12], float normalScale[3]) {
    const Engine::Quaternion q = t.rotation();
    // A flat axis (a plane sized 0 high) keeps a sliver of thickness, so that its normal has a direction.
    auto thick = [](float side) {
        // The sign is kept, so a thin mirrored axis stays mirrored.
        return std::fabs(side) < kThinnest ? std::copysign(kThinnest, side) : side;
    };
    const Vector3 raw = Vector3::Scale(scale, t.lossyScale());
    const Vector3 s{thick(raw.x), thick(raw.y), thick(raw.z)};
    // For a side of 2 this is 1/4; the model matrix multiplies the normal by 2 again, leaving the
    // 1/2 a normal needs. A side of 0 would divide by zero here, which the sliver prevents.
    normalScale[0] = 1.0f / (s.x * s.x);
    normalScale[1] = 1.0f / (s.y * s.y);
    normalScale[2] = 1.0f / (s.z * s.z);
    const Vector3 x = q * Vector3::Right() * s.x, y = q * Vector3::Up() * s.y,
                  z = q * Vector3::Forward() * s.z;
    const Vector3 o = t.position() + q * Vector3::Scale(offset, t.lossyScale());
    // Row by row: the scaled axes are the first three columns, the position the fourth.
    const float m[12] = {x.x, y.x, z.x, o.x, x.y, y.y, z.y, o.y, x.z, y.z, z.z, o.z};
    std::copy(std::begin(m), std::end(m), rows);
}

UnitMesh MeshOf(Shape shape) {
    switch (shape) {
    case Shape::Quad:
        return UnitMesh::Plane;
    case Shape::Cylinder:
        return UnitMesh::Cylinder;
    case Shape::Sphere:
        return UnitMesh::Sphere;
    // Capsules land here too, but Gather replaces their mesh with spheres and a cylinder.
    default:
        return UnitMesh::Box;
    }
}

} // namespace

// Needs the GL context still current if Init made the objects.
SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (meshBuffer_) glDeleteBuffers(1, &meshBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::string SceneRenderer::Init() {
    if (std::string error = program_.Build(kVertexShader, kFragmentShader); !error.empty()) return error;
    viewProjection_ = program_.Uniform("viewProjection");
    light_ = program_.Uniform("lightDirection");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &meshBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, meshBuffer_);
    const auto& vertices = meshes_.vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &instanceBuffer_);
    // One step per instance instead of per vertex. Their pointers are left to Draw, because they
    // change with every run.
    for (GLuint a = 2; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return {};
}

// Rebuilds both lists and returns the number of objects shown, not of items: a capsule counts once
// though it adds up to three.
int SceneRenderer::Gather() {
    items_.clear();
    int shown = 0;
    for (const Engine::Renderer* r : Engine::Renderer::Shown()) {
        const Engine::Color c = r->DisplayColor();
        if (c.a <= 0) continue;
        ++shown;
        const Engine::Transform& t = *r->transform();
        Item item{r->drawOrder, MeshOf(r->shape), r->GetInstanceID(), {{}, {c.r, c.g, c.b, c.a}, {}}};
        if (r->shape != Shape::Capsule) {
            Place(t, r->size, {}, item.instance.rows, item.instance.normalScale);
            items_.push_back(item);
            continue;
        }
        // Round ends of the smaller horizontal radius; a capsule shorter than it is wide is a ball.
        const float hx = r->size.x * 0.5f, hy = r->size.y * 0.5f, hz = r->size.z * 0.5f;
        // A size of 1 x 3 x 0.6 gives radius 0.3 and straight 1.2: round ends centred at -1.2 and
        // 1.2 and a cylinder 2.4 high, which together reach 1.5 each way.
        const float radius = std::min(hx, hz), straight = std::max(hy, radius) - radius;
        item.mesh = UnitMesh::Sphere;
        for (float end : {-straight, straight}) {
            Place(t, {r->size.x, radius * 2, r->size.z}, {0, end, 0}, item.instance.rows,
                  item.instance.normalScale);
            items_.push_back(item);
        }
        if (straight > 0) {
            item.mesh = UnitMesh::Cylinder;
            Place(t, {r->size.x, straight * 2, r->size.z}, {}, item.instance.rows, item.instance.normalScale);
            items_.push_back(item);
        }
    }
    for (const Engine::ParticleSystem* p : Engine::ParticleSystem::ActiveSystems()) {
        if (!p->IsAlive() || p->startSize <= 0) continue;
        ++shown;
        const Engine::Color c = p->startColor;
        // The highest order puts see-through particles after the other see-through things.
        Item item{
            INT_MAX, UnitMesh::Sphere, p->GetInstanceID(), {{}, {c.r, c.g, c.b, c.a * kParticleAlpha}, {}}};
        Place(*p->transform(), Vector3::One() * p->startSize, {}, item.instance.rows,
              item.instance.normalScale);
        items_.push_back(item);
    }
    // Solid things first, higher draw orders (what stands on the floors) before lower ones, so that the depth
    // test throws away the hidden parts of the floors before they are shaded; see-through things last, in
    // draw order, over what is behind them.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const bool aClear = a.instance.color[3] < 1.0f, bClear = b.instance.color[3] < 1.0f;
        if (aClear != bClear) return bClear;
        if (a.order != b.order) return aClear ? a.order < b.order : a.order > b.order;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.id < b.id;
    });
    // Copied only after sorting, so that instance i belongs to item i.
    instances_.clear();
    for (const Item& item : items_)
        instances_.push_back(item.instance);
    return shown;
}

int SceneRenderer::Draw(const WorldView& view) {
    const int shown = Gather();
    // Each shown object adds at least one item, so an empty list means a count of 0.
    if (instances_.empty()) return 0;
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    const Vector3 light = view.lightDirection();
    glUniform3f(light_, light.x, light.y, light.z);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // Grows to at least double, so that a slowly rising count does not reallocate every frame:
    // with room for 100, a need for 101 makes room for 200. Otherwise the storage is reused.
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Finds the longest run one call can draw. Five solid boxes and two solid spheres of one order
    // take two calls.
    for (size_t first = 0; first < items_.size();) {
        size_t end = first + 1;
        const bool seeThrough = items_[first].instance.color[3] < 1.0f;
        while (end < items_.size() && items_[end].order == items_[first].order &&
               items_[end].mesh == items_[first].mesh && (items_[end].instance.color[3] < 1.0f) == seeThrough)
            ++end;
        // Blending only where something is see-through: the software renderer pays for it on every pixel.
        if (seeThrough)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // Negative offsets pull towards the camera; draw orders are small numbers, clamped so that an extreme
        // one does not push a surface through another.
        const float pull = -static_cast<float>(std::clamp(items_[first].order, -50, 50));
        // Order 3 gives offsets of -3 and -12, so it wins over a surface of order 0 in the same
        // plane. The offset is fixed for a whole call, which is why a run may not mix orders.
        glPolygonOffset(pull, pull * 4.0f);
        // OpenGL 3.3 draws have no base instance, so the pointers are moved to the run's first
        // instance instead. They refer to the buffer bound at the time, which must be the instance
        // buffer.
        const size_t base = first * sizeof(Instance);
        for (GLuint row = 0; row < 3; ++row)
            glVertexAttribPointer(
                2 + row, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<void*>(base + offsetof(Instance, rows) + row * 4 * sizeof(float)));
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, normalScale)));
        const MeshRange range = meshes_.range(items_[first].mesh);
        glDrawArraysInstanced(GL_TRIANGLES, range.first, range.count, static_cast<GLsizei>(end - first));
        first = end;
    }
    // Turned off again so that what is drawn next, such as a flat interface, is not depth-tested,
    // culled or offset.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return shown;
}

} // namespace App
