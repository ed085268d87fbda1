/*
 * Checks how renderers share, copy and draw with materials, which renderers count as shown, and
 * how a skinned mesh stores its blend shape weights. The first fixture puts two walls on one
 * material, so a test can change the material or one wall and watch the other. The second holds
 * one skinned mesh with two named shapes. Both run the engine fixture's SetUp before creating
 * objects, and tests that destroy an object step a frame before looking at what is left.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/visuals/Material.h"
#include "engine/visuals/Renderer.h"
#include "engine/visuals/SkinnedMeshRenderer.h"

#include <algorithm>
#include <memory>

using namespace Engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Two walls sharing one material.
class RendererTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        wall = std::make_unique<Material>("Wall");
        wall->SetMainTexture("textures/Brick");
        wall->SetFloat("_Smoothness", 0.25f);
        left = GameObject::Create("Left Wall")->AddComponent<MeshRenderer>();
        right = GameObject::Create("Right Wall")->AddComponent<MeshRenderer>();
        left->SetSharedMaterial(wall.get());
        right->SetSharedMaterial(wall.get());
    }
    // Compares pointers in the list as it stands at the moment of the call, so the answer follows
    // a change of state made just before it.
    static bool IsShown(const Renderer* r) {
        auto& shown = Renderer::Shown();
        return std::find(shown.begin(), shown.end(), r) != shown.end();
    }
    // The fixture owns the material and hands the walls a plain pointer to it, so it has to live
    // as long as they draw with it.
    std::unique_ptr<Material> wall;
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
};

TEST_F(RendererTest, ChangingASharedMaterialChangesEveryRendererUsingIt) {
    wall->color = kRed;
    // Written through the constant and read back below as "_BaseMap", so the two must name the
    // same property.
    wall->SetTexture(Material::kMainTexture, "textures/Plaster");
    for (MeshRenderer* r : {left, right}) {
        EXPECT_EQ(r->sharedMaterial(), wall.get());
        EXPECT_EQ(r->DisplayColor(), kRed);
        EXPECT_EQ(r->sharedMaterial()->GetTexture("_BaseMap"), "textures/Plaster");
    }
}

TEST_F(RendererTest, MaterialGivesTheRendererItsOwnCopyOnce) {
    // The first call makes the copy and puts it in the wall's own slot. That is why the later
    // calls to material() and sharedMaterial() both give this same pointer.
    Material* own = left->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, wall.get());
    EXPECT_EQ(own->name, "Wall (Instance)");
    EXPECT_EQ(own->mainTexture(), "textures/Brick");
    EXPECT_EQ(own->GetFloat("_Smoothness"), 0.25f);
    EXPECT_EQ(left->material(), own);
    EXPECT_EQ(left->sharedMaterial(), own);
    EXPECT_TRUE(left->OwnsMaterial(own));
    EXPECT_FALSE(right->OwnsMaterial(own));

    // Independence is checked both ways: blue on the copy leaves the shared material and the right
    // wall white, then red on the shared material reaches only the right wall.
    own->color = kBlue;
    EXPECT_EQ(wall->color, Color::White());
    EXPECT_EQ(right->DisplayColor(), Color::White());
    wall->color = kRed; // the copy no longer follows the shared material
    EXPECT_EQ(left->DisplayColor(), kBlue);
    EXPECT_EQ(right->DisplayColor(), kRed);
}

TEST_F(RendererTest, MaterialsCopiesEverySlotAndKeepsEmptySlotsEmpty) {
    Material trim("Trim");
    // The middle slot is empty on purpose. It must come back as null at index 1, or the copy of
    // the third material would move to a wrong slot.
    left->sharedMaterials = {Ref<Material>(wall.get()), Ref<Material>(), Ref<Material>(&trim)};
    auto copies = left->materials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->name, "Wall (Instance)");
    EXPECT_EQ(copies[1], nullptr);
    EXPECT_EQ(copies[2]->name, "Trim (Instance)");
    // The vectors hold pointers, so equality means the second call made no new copies. material()
    // is slot 0 and finds that slot already copied.
    EXPECT_EQ(left->materials(), copies);
    EXPECT_EQ(left->material(), copies[0]);
}

TEST_F(RendererTest, CopiesEndWithTheirRenderer) {
    // Held in a Ref because it can still be asked IsNull() after the copy is destroyed, where a
    // plain pointer would dangle.
    Ref<Material> own(left->material());
    Object::Destroy(left->gameObject());
    Frame();
    EXPECT_TRUE(own.IsNull());
    // Only the copy goes with its renderer. The shared material has to survive, as the right wall
    // still uses it.
    EXPECT_FALSE(wall->IsDestroyed());
}

TEST_F(RendererTest, RendererWithoutMaterialsHasNoneToCopyAndDrawsGrey) {
    auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    EXPECT_EQ(bare->material(), nullptr);
    EXPECT_TRUE(bare->materials().empty());
    // The colour is chosen in the order override, material, mid grey. With neither of the first
    // two the result is 0.5 in each colour channel with full alpha.
    EXPECT_EQ(bare->DisplayColor(), Color(0.5f, 0.5f, 0.5f, 1));
    bare->color = kBlue;
    EXPECT_EQ(bare->DisplayColor(), kBlue);
    right->color = kBlue; // an override wins over the material
    EXPECT_EQ(right->DisplayColor(), kBlue);
}

TEST_F(RendererTest, MaterialPropertiesByName) {
    Material m("Floor");
    // A texture that was never set reads as an empty string and does not count as a property,
    // while the base colour exists from the start.
    EXPECT_EQ(m.GetTexture("_BaseMap"), "");
    EXPECT_FALSE(m.HasProperty("_BaseMap"));
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    // "_BaseColor" is another way to reach the color field, so setting the emission colour
    // afterwards must leave it red.
    m.SetColor("_BaseColor", kRed);
    EXPECT_EQ(m.color, kRed);
    m.SetColor("_EmissionColor", kBlue);
    EXPECT_EQ(m.GetColor("_EmissionColor"), kBlue);
    EXPECT_EQ(m.GetColor("_BaseColor"), kRed);
    // Reading an unknown name gives a default, white for a colour and zero for a float.
    EXPECT_EQ(m.GetColor("_RimColor"), Color::White());
    EXPECT_EQ(m.GetFloat("_Metallic"), 0.0f);
    m.SetTexture("_BaseMap", "textures/Tiles1");
    // Setting the same name twice replaces the entry, so the material still holds one texture.
    m.SetTexture("_BaseMap", "textures/Tiles2");
    EXPECT_EQ(m.mainTexture(), "textures/Tiles2");
    EXPECT_EQ(m.textures.size(), 1u);
    EXPECT_TRUE(m.HasProperty("_BaseMap"));
}

TEST_F(RendererTest, ShownListsRenderersEnabledOnActiveObjects) {
    struct Case {
        bool rendererEnabled, objectActive, shown;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    // The right wall is the control and stays shown in all four cases. The last case leaves the
    // left wall disabled on an inactive object, so both flags are switched on again before the
    // parent is tested.
    for (const Case& c : cases) {
        left->SetEnabled(c.rendererEnabled);
        left->gameObject()->SetActive(c.objectActive);
        EXPECT_EQ(IsShown(left), c.shown) << c.rendererEnabled << c.objectActive;
        EXPECT_TRUE(IsShown(right));
    }
    // A hidden parent hides its children's renderers.
    left->SetEnabled(true);
    left->gameObject()->SetActive(true);
    left->transform()->SetParent(right->transform());
    // Only the parent is switched off here. The left wall's own two flags stay true, so what hides
    // it is the state it inherits.
    right->gameObject()->SetActive(false);
    EXPECT_FALSE(IsShown(left));
    right->gameObject()->SetActive(true);
    EXPECT_TRUE(IsShown(left));

    // The left wall is now a child of the right one, so destroying the parent takes both out of
    // the list and leaves it empty.
    Object::Destroy(right->gameObject());
    Frame();
    EXPECT_TRUE(Renderer::Shown().empty());
}

// A mesh with Dirt at index 0 and Dent at index 1. No starting weights are given, so reads fall
// back to zero.
class BlendShapeTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mesh = GameObject::Create("Desk")->AddComponent<SkinnedMeshRenderer>();
        mesh->blendShapeNames = {"Dirt", "Dent"};
    }
    SkinnedMeshRenderer* mesh = nullptr;
};

TEST_F(BlendShapeTest, ShapesAreKnownByIndexAndName) {
    EXPECT_EQ(mesh->blendShapeCount(), 2);
    EXPECT_EQ(mesh->GetBlendShapeName(1), "Dent");
    // Index 2 is one past the end and gives an empty name, while an unknown name gives index -1.
    EXPECT_EQ(mesh->GetBlendShapeName(2), "");
    EXPECT_EQ(mesh->GetBlendShapeIndex("Dirt"), 0);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Rust"), -1);
}

TEST_F(BlendShapeTest, WeightsReadBackExactlyUnclamped) {
    EXPECT_EQ(mesh->GetBlendShapeWeight(0), 0.0f);
    // The comparison is exact, so scaling a weight down and up again could fail on a value such as
    // 100 - 100 * 0.3, which is only near 70. 150 and -5 show that no limit of 0 to 100 is
    // applied.
    for (float w : {100.0f, 0.0f, 37.5f, 100.0f - 100.0f * 0.3f, 150.0f, -5.0f}) {
        mesh->SetBlendShapeWeight(0, w);
        EXPECT_EQ(mesh->GetBlendShapeWeight(0), w);
    }
    EXPECT_EQ(mesh->GetBlendShapeWeight(1), 0.0f);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(BlendShapeTest, StartingWeightsComeFromTheListAndMissingOnesAreZero) {
    // The list is shorter than the number of shapes. Writing index 1 has to make room for it
    // without losing the 25 at index 0.
    mesh->blendShapeWeights = {25.0f};
    EXPECT_EQ(mesh->GetBlendShapeWeight(0), 25.0f);
    EXPECT_EQ(mesh->GetBlendShapeWeight(1), 0.0f);
    mesh->SetBlendShapeWeight(1, 60.0f);
    EXPECT_EQ(mesh->GetBlendShapeWeight(0), 25.0f);
    EXPECT_EQ(mesh->GetBlendShapeWeight(1), 60.0f);
}

TEST_F(BlendShapeTest, AnIndexTheMeshLacksIsIgnoredWithOneWarning) {
    mesh->SetBlendShapeWeight(0, 10.0f);
    // Just below the first index, just past the last, and well past it. Three bad writes leave one
    // log line, and it names -1 because that index came first.
    for (int index : {-1, 2, 7}) {
        mesh->SetBlendShapeWeight(index, 50.0f);
        EXPECT_EQ(mesh->GetBlendShapeWeight(index), 0.0f);
    }
    EXPECT_EQ(mesh->GetBlendShapeWeight(0), 10.0f);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].type, LogType::Warning);
    EXPECT_EQ(logLines[0].text,
              "SkinnedMeshRenderer: no blend shape -1 (the mesh has 2); the weight is ignored");
    EXPECT_EQ(logLines[0].context, "Desk");
}

} // namespace
