#pragma once
// The unit shapes a renderer's mesh can name, as triangles with normals: a box, a flat plane (the `Quad`,
// lying in the x-z plane and seen from both sides), a cylinder and a sphere, each one unit across and centred
// on the origin. A capsule is drawn as a cylinder between two spheres (see SceneRenderer), so that its ends
// stay round whatever its height. Triangles wind counter-clockwise as seen from outside.
#include <cstddef>
#include <vector>

namespace App {

struct MeshVertex {
    float position[3];
    float normal[3];
};

enum class UnitMesh { Box, Plane, Cylinder, Sphere, Count };

struct MeshRange {
    int first = 0; // the first vertex in the shared list
    int count = 0;
};

// Every unit mesh in one list, with where each one lies in it.
class ShapeMeshes {
public:
    ShapeMeshes();
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    MeshRange range(UnitMesh mesh) const { return ranges_[static_cast<size_t>(mesh)]; }

private:
    std::vector<MeshVertex> vertices_;
    MeshRange ranges_[static_cast<size_t>(UnitMesh::Count)];
};

} // namespace App
