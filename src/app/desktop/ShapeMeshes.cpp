#include "desktop/ShapeMeshes.h"

#include "engine/math/Vector.h"

#include <cmath>

namespace App {
namespace {

using Engine::Vector3;
constexpr int kSegments = 12; // around a cylinder or a sphere: characters are small on the screen
constexpr int kRings = 6;     // from pole to pole of a sphere
constexpr Vector3 kDown{0, -1, 0};

// Appends a triangle whose face points along `outward`, swapping two corners when it would not.
void Triangle(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb,
              Vector3 nc) {
    const Vector3 outward = na + nb + nc;
    // The world is left-handed (x right, y up, z forward): a triangle counter-clockwise from outside has a
    // cross product that points inward.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) > 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    for (auto [p, n] : {std::pair{a, na}, {b, nb}, {c, nc}})
        out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

void Face(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    Triangle(out, a, b, c, n, n, n);
    Triangle(out, a, c, d, n, n, n);
}

// The unit vector along axis 0 (x), 1 (y) or 2 (z), times `length`.
Vector3 Along(int axis, float length) {
    return {axis == 0 ? length : 0.0f, axis == 1 ? length : 0.0f, axis == 2 ? length : 0.0f};
}

void Box(std::vector<MeshVertex>& out) {
    constexpr float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 n = Along(axis, side), u = Along((axis + 1) % 3, h), v = Along((axis + 2) % 3, h);
            const Vector3 centre = n * h;
            Face(out, centre - u - v, centre + u - v, centre + u + v, centre - u + v, n);
        }
}

void Plane(std::vector<MeshVertex>& out) {
    constexpr float h = 0.5f;
    const Vector3 a{-h, 0, -h}, b{h, 0, -h}, c{h, 0, h}, d{-h, 0, h};
    Face(out, a, b, c, d, Vector3::Up());
    Face(out, a, b, c, d, kDown);
}

Vector3 Around(int i, float radius, float y) {
    const float a = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / kSegments;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

void Cylinder(std::vector<MeshVertex>& out) {
    constexpr float r = 0.5f, h = 0.5f;
    for (int i = 0; i < kSegments; ++i) {
        const Vector3 a0 = Around(i, r, -h), a1 = Around(i + 1, r, -h);
        const Vector3 b0 = Around(i, r, h), b1 = Around(i + 1, r, h);
        const Vector3 n0{a0.x / r, 0, a0.z / r}, n1{a1.x / r, 0, a1.z / r};
        Triangle(out, a0, a1, b1, n0, n1, n1);
        Triangle(out, a0, b1, b0, n0, n1, n0);
        Triangle(out, {0, h, 0}, b0, b1, Vector3::Up(), Vector3::Up(), Vector3::Up());
        Triangle(out, {0, -h, 0}, a0, a1, kDown, kDown, kDown);
    }
}

Vector3 OnSphere(int ring, int segment) {
    const float lat = Engine::Mathf::PI * (static_cast<float>(ring) / kRings - 0.5f);
    const Vector3 p = Around(segment, std::cos(lat), std::sin(lat));
    return p * 0.5f;
}

void Sphere(std::vector<MeshVertex>& out) {
    for (int ring = 0; ring < kRings; ++ring)
        for (int i = 0; i < kSegments; ++i) {
            const Vector3 a = OnSphere(ring, i), b = OnSphere(ring, i + 1);
            const Vector3 c = OnSphere(ring + 1, i + 1), d = OnSphere(ring + 1, i);
            if (ring > 0) Triangle(out, a, b, c, a * 2, b * 2, c * 2);
            if (ring + 1 < kRings) Triangle(out, a, c, d, a * 2, c * 2, d * 2);
        }
}

} // namespace

ShapeMeshes::ShapeMeshes() {
    auto add = [this](UnitMesh mesh, void (*build)(std::vector<MeshVertex>&)) {
        const int first = static_cast<int>(vertices_.size());
        build(vertices_);
        ranges_[static_cast<size_t>(mesh)] = {first, static_cast<int>(vertices_.size()) - first};
    };
    add(UnitMesh::Box, Box);
    add(UnitMesh::Plane, Plane);
    add(UnitMesh::Cylinder, Cylinder);
    add(UnitMesh::Sphere, Sphere);
}

} // namespace App
