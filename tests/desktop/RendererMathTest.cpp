// The renderer's geometry without a window: the unit meshes are closed, outward-facing solids of the right
// size, and the view-projection matrix puts a world point on the same pixel as the engine's camera, so that
// what the interface places over an object lands on it.
#if GAMECAFE_TEST_DESKTOP
#include "desktop/DesktopWindow.h"
#include "desktop/ShapeMeshes.h"
#include "desktop/WorldView.h"
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Screen.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using App::MeshVertex;
using App::UnitMesh;
using Engine::Vector3;

Vector3 At(const MeshVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}
Vector3 NormalOf(const MeshVertex& v) {
    return {v.normal[0], v.normal[1], v.normal[2]};
}

TEST(ShapeMeshes, EveryMeshIsAClosedUnitSolidWoundForTheLeftHandedWorld) {
    const App::ShapeMeshes meshes;
    struct Case {
        UnitMesh mesh;
        const char* name;
        double volume; // of the closed solid; 0 for the two-sided plane
    };
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {UnitMesh::Box, "box", 1.0},
        {UnitMesh::Cylinder, "cylinder", pi / 4}, // radius 0.5, height 1
        {UnitMesh::Sphere, "sphere", pi / 6},     // diameter 1
        {UnitMesh::Plane, "plane", 0.0},
    };
    for (const Case& c : cases) {
        const App::MeshRange range = meshes.range(c.mesh);
        ASSERT_GT(range.count, 0) << c.name;
        ASSERT_EQ(range.count % 3, 0) << c.name;
        double volume = 0;
        int inward = 0;
        for (int i = range.first; i < range.first + range.count; i += 3) {
            const auto& v = meshes.vertices();
            const Vector3 a = At(v[i]), b = At(v[i + 1]), cc = At(v[i + 2]);
            for (const Vector3& p : {a, b, cc})
                for (float coordinate : {p.x, p.y, p.z})
                    EXPECT_LE(std::fabs(coordinate), 0.5f + 1e-5f) << c.name;
            EXPECT_NEAR(NormalOf(v[i]).Magnitude(), 1.0f, 1e-4f) << c.name;
            // Counter-clockwise from outside in a left-handed world: the cross product points inward.
            const Vector3 cross = Vector3::Cross(b - a, cc - a);
            const Vector3 outward = NormalOf(v[i]) + NormalOf(v[i + 1]) + NormalOf(v[i + 2]);
            if (Vector3::Dot(cross, outward) < 0) ++inward;
            volume -= Vector3::Dot(a, Vector3::Cross(b, cc)) / 6.0; // inward winding: negated
        }
        EXPECT_EQ(inward, range.count / 3) << c.name << ": triangles wound the wrong way";
        // Faceted solids are a little smaller than the round ones they stand for.
        EXPECT_NEAR(volume, c.volume, c.volume * 0.12 + 1e-6) << c.name;
        EXPECT_LE(volume, c.volume + 1e-6) << c.name;
    }
}

using WorldViewTest = TestSupport::EngineFixture;

TEST_F(WorldViewTest, ProjectsWorldPointsOntoTheCamerasScreenPoints) {
    Engine::Screen::SetResolution(390, 844);
    Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
    go->tag = std::string(Engine::Camera::kMainCameraTag);
    go->transform()->SetPosition({3, 16, -12});
    go->transform()->SetRotation(Engine::Quaternion::Euler(60, 25, 0));
    Engine::Camera* camera = go->AddComponent<Engine::Camera>();
    camera->fieldOfView = 50;
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        camera->orthographicSize = 8;
        App::WorldView view;
        view.Update();
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{5, 1, 4}, Vector3{-6, 2, -1}, Vector3{3, 0, 10}}) {
            const glm::vec4 clip = view.viewProjection() * glm::vec4(p.x, p.y, p.z, 1.0f);
            ASSERT_GT(clip.w, 0) << "in front of the camera";
            const float x = (clip.x / clip.w + 1) * 0.5f * 390, y = (clip.y / clip.w + 1) * 0.5f * 844;
            const float depth = clip.z / clip.w;
            const Vector3 want = camera->WorldToScreenPoint(p);
            EXPECT_NEAR(x, want.x, 0.05f) << (orthographic ? "orthographic" : "perspective");
            EXPECT_NEAR(y, want.y, 0.05f) << (orthographic ? "orthographic" : "perspective");
            EXPECT_GT(depth, -1.0f);
            EXPECT_LT(depth, 1.0f);
        }
        // The light comes from above.
        EXPECT_LT(view.lightDirection().y, 0);
    }
}

TEST_F(WorldViewTest, NearerPointsGetSmallerDepths) {
    Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
    go->AddComponent<Engine::Camera>();
    App::WorldView view;
    view.Update();
    auto depth = [&](float z) {
        const glm::vec4 clip = view.viewProjection() * glm::vec4(0, 0, z, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depth(0.3f), -1.0f, 1e-3f); // the near plane
    EXPECT_LT(depth(1), depth(10));
    EXPECT_LT(depth(10), depth(500));
    EXPECT_NEAR(depth(1000), 1.0f, 1e-3f); // the far plane
}

TEST(DesktopWindowSize, UprightAndAsLargeAsTheDisplayHolds) {
    struct Case {
        int usableWidth, usableHeight;
        int width, height;
    };
    const Case cases[] = {
        {1920, 1040, 540, 960}, // room enough: the default
        {1280, 800, 423, 752},  // a laptop: as tall as fits under the title bar, still 9:16
        {400, 1400, 400, 711},  // a narrow display: as wide as fits
        {0, 0, 540, 960},       // no display size known: the default
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        App::DesktopWindow::FitToDisplay(c.usableWidth, c.usableHeight, w, h);
        EXPECT_EQ(w, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(h, c.height) << c.usableWidth << "x" << c.usableHeight;
    }
}

} // namespace
#endif
