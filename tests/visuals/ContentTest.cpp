/*
 * Checks that visual components and materials written as JSON content arrive in the engine with
 * the right values, and that faulty content is turned down with a message pointing at the field.
 * Each test writes records or scenes through the content fixture, loads them with Assets or
 * SceneManager, and inspects the resulting objects. The two loaders fail differently: a bad
 * material record throws ContentError to the caller, while a bad scene gives a null result and a
 * log line.
 */
#include "support/ContentFixture.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/visuals/Animator.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Material.h"
#include "engine/visuals/ParticleSystem.h"
#include "engine/visuals/Renderer.h"
#include "engine/visuals/SkinnedMeshRenderer.h"

#include <fstream>

using namespace Engine;

namespace {

class VisualsContentTest : public TestSupport::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The build record names the scene Cafe, which the scene tests write for themselves; the
        // Wall material is shared by the tests that need a valid one.
        Write("build", R"({"scenes": ["Cafe"]})");
        Write("records/materials/Wall", R"({"type": "Material", "fields": {
            "color": "#ff0000", "textures": {"_BaseMap": "textures/Brick", "_BumpMap": "textures/BrickBump"},
            "floats": {"_Smoothness": 0.25}, "colors": {"_EmissionColor": [0, 0, 1, 1]}}})");
    }
};

TEST_F(VisualsContentTest, MaterialRecordLoadsItsPropertiesByName) {
    auto* wall = Assets::Load<Material>("records/materials/Wall");
    EXPECT_EQ(wall->name, "Wall");
    // Colours may be given as hex text, as here, or as a list of four numbers, as for
    // _EmissionColor below; without alpha digits the hex form is opaque.
    EXPECT_EQ(wall->color, Color(1, 0, 0, 1));
    EXPECT_EQ(wall->mainTexture(), "textures/Brick");
    EXPECT_EQ(wall->GetTexture("_BumpMap"), "textures/BrickBump");
    EXPECT_EQ(wall->GetFloat("_Smoothness"), 0.25f);
    EXPECT_EQ(wall->GetColor("_EmissionColor"), Color(0, 0, 1, 1));
}

TEST_F(VisualsContentTest, SceneDeclaresEveryVisualComponentWithItsFields) {
    Write("scenes/Cafe", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
            "fieldOfView": 40, "orthographic": true, "orthographicSize": 12, "nearClipPlane": 1, "farClipPlane": 200}}]},
        {"name": "Wall", "components": [{"type": "MeshRenderer", "fields": {
            "sharedMaterials": ["asset:records/materials/Wall", null], "shape": "Cylinder", "size": [2, 3, 0.5],
            "color": "#00ff0080", "drawOrder": 4}}]},
        {"name": "Desk", "components": [{"type": "SkinnedMeshRenderer", "enabled": false, "fields": {
            "blendShapeNames": ["Dirt"], "blendShapeWeights": [30], "shape": "Custom"}}]},
        {"name": "Dirt", "components": [{"type": "ParticleSystem", "fields": {
            "duration": 2, "loop": false, "playOnAwake": false, "startLifetime": 1.5, "startSize": 0.2,
            "startColor": "#804020"}}]},
        {"name": "Player", "components": [{"type": "Animator", "fields": {
            "runtimeAnimatorController": "Player", "speed": 0.5}}]}
    ]})");
    ASSERT_NE(SceneManager::LoadSceneNow("Cafe", LoadSceneMode::Single), nullptr);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name, "Main Camera");
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->orthographicSize, 12.0f);
    EXPECT_EQ(cam->nearClipPlane, 1.0f);
    EXPECT_EQ(cam->farClipPlane, 200.0f);

    // The scene declares a MeshRenderer; asking for the base type Renderer must find it as well.
    auto* wall = GameObject::Find("Wall")->GetComponent<Renderer>();
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->materialCount(), 2);
    // Pointers are compared, not contents: the scene's reference and a direct load must yield the
    // same material object.
    EXPECT_EQ(wall->sharedMaterial(), Assets::Load<Material>("records/materials/Wall"));
    // A null in the list keeps its place as an empty slot, which is why the count above is 2.
    EXPECT_EQ(wall->sharedMaterials[1], nullptr);
    EXPECT_EQ(wall->shape, Renderer::Shape::Cylinder);
    EXPECT_EQ(wall->size, Vector3(2, 3, 0.5f));
    // The renderer's own green wins over the red of its Wall material, and the last hex pair, 80,
    // is 128 of 255, an alpha of about 0.5.
    EXPECT_EQ(wall->DisplayColor(), Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(wall->drawOrder, 4);

    auto* desk = GameObject::Find("Desk")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(desk, nullptr);
    EXPECT_FALSE(desk->enabled());
    EXPECT_EQ(desk->GetBlendShapeWeight(0), 30.0f);
    EXPECT_EQ(desk->shape, Renderer::Shape::Custom);
    // The desk is disabled, so of the two renderers in the scene only the wall is shown.
    EXPECT_EQ(Renderer::Shown().size(), 1u);

    auto* dirt = GameObject::Find("Dirt")->GetComponent<ParticleSystem>();
    ASSERT_NE(dirt, nullptr);
    // playOnAwake has to be read from the scene before the system wakes; applied later, it would
    // find the system already playing.
    EXPECT_FALSE(dirt->isPlaying());
    EXPECT_EQ(dirt->duration, 2.0f);
    EXPECT_FALSE(dirt->loop);
    EXPECT_EQ(dirt->startLifetime, 1.5f);
    EXPECT_EQ(dirt->startSize, 0.2f);

    auto* animator = GameObject::Find("Player")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController, "Player");
    EXPECT_EQ(animator->speed, 0.5f);
}

TEST_F(VisualsContentTest, MalformedMaterialsStopTheLoadNamingTheField) {
    struct Case {
        const char* fields;
        // A piece of the expected text, searched for within the whole message. The first case
        // spells out the object and component too, the others only the part that differs.
        const char* message;
    } cases[] = {
        {R"({"textures": ["textures/Brick"]})", "object 'Bad', component 'Material', field 'textures': "
                                                "expected an object of named properties, found a list"},
        {R"({"textures": {"_BaseMap": 3}})",
         "field 'textures._BaseMap': expected a text, found a whole number"},
        {R"({"floats": {"_Smoothness": "high"}})",
         "field 'floats._Smoothness': expected a number, found a text"},
        {R"({"colors": {"": "#ffffff"}})", "field 'colors': a property needs a name"},
        {R"({"color": "red"})", "field 'color': expected a colour"},
        {R"({"shininess": 1})", "shininess"},
    };
    for (const Case& c : cases) {
        // The cases reuse one record path, so the loaded assets are dropped first; otherwise a
        // result from an earlier case could stand in for the new text.
        Assets::Clear();
        Write("records/materials/Bad", std::string(R"({"type": "Material", "fields": )") + c.fields + "}");
        try {
            Assets::Load<Material>("records/materials/Bad");
            // Reached only if the faulty record loaded without throwing.
            ADD_FAILURE() << "loaded " << c.fields;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The error surfaces in the log instead of as an exception, and the object with the bad component
// must not be left behind in the scene.
TEST_F(VisualsContentTest, UnknownShapeStopsTheSceneLoad) {
    Write("scenes/Cafe", R"({"objects": [
        {"name": "Table", "components": [{"type": "MeshRenderer", "fields": {"shape": "Cone"}}]}]})");
    EXPECT_EQ(SceneManager::LoadSceneNow("Cafe", LoadSceneMode::Single), nullptr);
    EXPECT_TRUE(LogContains("field 'shape': unknown value \"Cone\""))
        << (logLines.empty() ? "" : logLines[0].text);
    EXPECT_EQ(GameObject::Find("Table"), nullptr);
}

} // namespace
