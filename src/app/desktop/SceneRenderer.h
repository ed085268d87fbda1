#pragma once
// Draws the world in 3D with OpenGL: every shown renderer as the unit mesh of its shape (box, plane,
// cylinder, sphere; a capsule as a cylinder between two spheres; a custom mesh as a box), placed, turned and
// scaled by its object's transform and its own size, in its display colour, lit by one directional light over
// an ambient light, with a depth buffer. Alive particle systems are drawn as see-through balls.
//
// Renderers are grouped by draw order, then by mesh, and each group is one instanced draw. A higher draw
// order is pulled slightly towards the camera, so that of two surfaces in one place (a room's floor on the
// café's floor) the higher one shows, as it did when the world was painted in that order. The instance list
// keeps its storage from frame to frame.
#include "desktop/GlProgram.h"
#include "desktop/ShapeMeshes.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace App {

class WorldView;

class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Compiles the shaders and uploads the meshes (with a current GL context); returns an error text.
    std::string Init();
    // Draws the shown renderers and particles; returns how many renderers and systems were drawn.
    int Draw(const WorldView& view);

private:
    struct Instance {
        float rows[12]; // the first three rows of the model matrix
        float color[4];
        float normalScale[3]; // 1 / scale squared on each local axis
    };
    struct Item {
        int order;
        UnitMesh mesh;
        int id;
        Instance instance;
    };

    // Fills the sorted item and instance lists; returns how many renderers and systems they hold.
    int Gather();

    GlProgram program_;
    ShapeMeshes meshes_;
    GLuint vao_ = 0, meshBuffer_ = 0, instanceBuffer_ = 0;
    GLint viewProjection_ = -1, light_ = -1;
    size_t instanceCapacity_ = 0;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
};

} // namespace App
