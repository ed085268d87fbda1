// What a station looks like: the room's style on the level object's named parts, the cleanliness bar with
// its warning images, and the dirt blend shapes.
#include "workstation/WorkstationFixture.h"

#include "Workstation/PCSetup.h"
#include "Workstation/WorkstationCleanlinessIndicator.h"
#include "Workstation/WorkstationLevelMeshCleanlinessEffect.h"
#include "Workstation/WorkstationMeshCleanlinessEffect.h"

#include "engine/ui/Image.h"
#include "engine/visuals/Material.h"
#include "engine/visuals/SkinnedMeshRenderer.h"

namespace StationsTests {
namespace {

using Ostrel::Workstation::PCSetup;

// The helper here reads materials back from the level object a station has spawned, so a test has
// to instantiate that level before calling it.
class WorkstationVisualsTest : public WorkstationFixture {
protected:
    // The material names on the level object's two parts named "Desk", in hierarchy order.
    static std::vector<std::string> DeskMaterials(PCSetup* station) {
        // Only direct children of the level object are visited. The level instance must already
        // exist, which the style test confirms with ASSERT_NE first.
        std::vector<std::string> names;
        for (Engine::Transform* child : station->workstationLevelInstance->transform()->children()) {
            if (child->gameObject()->name != "Desk") continue;
            auto* renderer = child->GetComponent<Engine::MeshRenderer>();
            Engine::Material* m = renderer->sharedMaterial();
            // A part without a material still adds an empty string, so positions in the list keep
            // matching the parts and an untouched second desk can be checked.
            names.push_back(m ? m->name : "");
        }
        return names;
    }
};

// Index -1 gives "Oak" and 1 gives "Walnut". Index 3 is one past the last of three styles (0 to
// 2), so the desk stays without a material and one warning is logged. In each case the second
// "Desk" must stay bare.
TEST_F(WorkstationVisualsTest, TheRoomsStyleIsPutOnTheFirstPartOfEachName) {
    struct Case {
        int roomStyle;
        std::string material;
        int warnings;
    };
    for (const Case& c : {Case{-1, "Oak", 0}, Case{1, "Walnut", 0}, Case{3, "", 1}}) {
        // The index is set before the station is made and its level instantiated, so both steps
        // see this case's style.
        room->roomStyleIndex = c.roomStyle;
        // Stations from earlier cases are not removed inside the loop, so each gets its own place:
        // x is -4, 4 and 12.
        PCSetup* station = MakeStation<PCSetup>({static_cast<float>(c.roomStyle) * 4, 0, 5});
        // Matching lines are counted before and after, so the check covers only what this case
        // logged.
        const int before =
            CountLines("Couldn't initialize workstation as attached room style index is higher than "
                       "workstation style count: [Index: 3 | Count: 3");
        // The task is not awaited. The three frames below give it time to finish, and the
        // assertion then proves that the level exists.
        station->InstantiateWorkstationLevelAsync(0).Forget();
        Frames(3);
        ASSERT_NE(station->workstationLevelInstance.Get(), nullptr);
        EXPECT_EQ(DeskMaterials(station), (std::vector<std::string>{c.material, ""}))
            << "style " << c.roomStyle;
        EXPECT_EQ(CountLines("Couldn't initialize workstation as attached room style index is higher than "
                             "workstation style count: [Index: 3 | Count: 3") -
                      before,
                  c.warnings);
    }
    EXPECT_GE(CountLines("Child Lamp not found."), 2) << "a style's missing part is skipped with a warning";
}

class IndicatorTest : public WorkstationFixture {
protected:
    // The object is inactive while the component is added and its fields are filled, so activation
    // finds the references in place. With withImages false all three image fields are left
    // unassigned.
    Ostrel::Workstation::WorkstationCleanlinessIndicator* MakeIndicator(WorkstationBase* station,
                                                                        bool withImages = true) {
        Engine::GameObject* go = CreateObject("Cleanliness Indicator");
        go->SetActive(false);
        auto* indicator = go->AddComponent<Ostrel::Workstation::WorkstationCleanlinessIndicator>();
        indicator->attachedCleanable = station->gameObject();
        if (withImages) {
            indicator->cleanlinessBarImage =
                Engine::GameObject::Create("Bar", go->transform())->AddComponent<Engine::Image>();
            indicator->cleanlinessBarDangerousStateImage =
                Engine::GameObject::Create("Danger", go->transform())->AddComponent<Engine::Image>();
            indicator->workstationDisabledImage =
                Engine::GameObject::Create("Disabled", go->transform())->AddComponent<Engine::Image>();
        }
        go->SetActive(true);
        return indicator;
    }
};

// The two waits bracket the delayed refresh: after 0.9 seconds the bar is still at 1.0, and after
// 1.1 seconds in total it shows 0.3.
TEST_F(IndicatorTest, TheBarStaysFullUntilTheDelayedRefreshAndWarnsBelowTheThreshold) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    station->SetCleanliness(0.3f); // no change event: only the refresh shows it
    auto* indicator = MakeIndicator(station);
    RunSeconds(0.9);
    EXPECT_FLOAT_EQ(indicator->cleanlinessBarImage->fillAmount(), 1.0f);
    EXPECT_FALSE(indicator->workstationDisabledImage->gameObject()->activeSelf());
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(indicator->cleanlinessBarImage->fillAmount(), 0.3f);

    // No frame runs between this call and the checks, so the bar and both images must react within
    // the call itself.
    station->UpdateCleanliness(0.04f);
    EXPECT_FLOAT_EQ(indicator->cleanlinessBarImage->fillAmount(), 0.04f);
    EXPECT_TRUE(indicator->workstationDisabledImage->gameObject()->activeSelf());
    EXPECT_TRUE(indicator->cleanlinessBarDangerousStateImage->gameObject()->activeSelf());
    // This pins the boundary: 0.04 turns the disabled image on, while exactly 0.05 turns it off
    // again.
    station->UpdateCleanliness(0.05f);
    EXPECT_FALSE(indicator->workstationDisabledImage->gameObject()->activeSelf())
        << "0.05 itself is not below";
}

TEST_F(IndicatorTest, AnIndicatorWithoutItsImagesRemovesItself) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    auto* indicator = MakeIndicator(station, false);
    // The Ref is taken while the object is alive, because after the frame it is the means of
    // asking whether the object still exists.
    Engine::Ref<Engine::GameObject> object(indicator->gameObject());
    Frame();
    EXPECT_EQ(
        CountLines(
            "Visual references aren't set for workstation cleanliness indicator. Indicator won't work."),
        1);
    EXPECT_FALSE(object);
}

TEST_F(WorkstationVisualsTest, DirtBlendShapesFollowTheCleanliness) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    // This change happens before either effect exists, so neither can learn of it from an event.
    // That is what separates the two variants in the first checks.
    station->UpdateCleanliness(0.25f);
    auto makeMesh = [&](const std::string& meshName) {
        auto* mesh = CreateObject(meshName)->AddComponent<Engine::SkinnedMeshRenderer>();
        // The single shape sits at index 0, the index the expectations read.
        mesh->blendShapeNames = {"Dirt"};
        return mesh;
    };
    Engine::SkinnedMeshRenderer* levelMesh = makeMesh("Level Mesh");
    Engine::SkinnedMeshRenderer* stationMesh = makeMesh("Station Mesh");

    Engine::GameObject* levelEffectObject = CreateObject("Level Dirt");
    levelEffectObject->SetActive(false);
    auto* levelEffect =
        levelEffectObject->AddComponent<Ostrel::Workstation::WorkstationLevelMeshCleanlinessEffect>();
    levelEffect->attachedWorkstationLevel = station->workstationLevelObject;
    levelEffect->skinnedMeshRenderers = {levelMesh};
    levelEffectObject->SetActive(true);
    Engine::GameObject* stationEffectObject = CreateObject("Station Dirt");
    stationEffectObject->SetActive(false);
    auto* stationEffect =
        stationEffectObject->AddComponent<Ostrel::Workstation::WorkstationMeshCleanlinessEffect>();
    stationEffect->attachedWorkstation = station;
    stationEffect->skinnedMeshRenderers = {stationMesh};
    stationEffectObject->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(levelMesh->GetBlendShapeWeight(0), 75) << "the level variant applies the current value";
    EXPECT_FLOAT_EQ(stationMesh->GetBlendShapeWeight(0), 0) << "the station variant waits for a change";
    station->UpdateCleanliness(1.0f);
    EXPECT_FLOAT_EQ(levelMesh->GetBlendShapeWeight(0), 0);
    // This mesh was already at 0, so the value alone doesn't show a reaction. The step to 0.0
    // below does, by requiring 100.
    EXPECT_FLOAT_EQ(stationMesh->GetBlendShapeWeight(0), 0);
    station->UpdateCleanliness(0.0f);
    EXPECT_FLOAT_EQ(levelMesh->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(stationMesh->GetBlendShapeWeight(0), 100);
}

} // namespace
} // namespace StationsTests
