// Level visuals and gates: the café's shared materials and one object's materials follow the level, missing
// colours warn and leave the colour, a sign shows the level it needs and pops a warning up while the player
// stands in front of it, and objects hide for good from a level on.
#include "economy/EconomyFixture.h"

#include "Cafe/CafeConfiguration.h"
#include "Cafe/CafeManager.h"
#include "Level/LevelBasedMaterialSetter.h"
#include "Level/LevelManager.h"
#include "Level/LevelMaterialsManager.h"
#include "Level/OnLevelUpdateDisableObjectCallback.h"
#include "Level/RequiredLevelIndicator.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/TextLabel.h"
#include "engine/visuals/Renderer.h"

#include <memory>

namespace EconomyTests {
namespace {

using Ostrel::LevelSystem::LevelBasedMaterialSetter;
using Ostrel::LevelSystem::LevelMaterialsManager;

// Grey appears in none of the colour lists below, so a material that is still grey has not been
// touched.
const Engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// The tests differ in which comes first, the café or the object that follows its level, because
// both orders occur and must end in the same look.
class LevelVisualsTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        config = std::make_unique<Ostrel::CafeSystem::CafeConfiguration>();
        config->CafeName = "Test Cafe";
        // Seven thresholds allow shown levels 1 to 7, one for each further 100 experience.
        config->CafeLevelExpThresholds = {0, 100, 200, 300, 400, 500, 600};
        config->CafeLevelUpPrizes = {0, 0, 0, 0, 0, 0};
        settings = std::make_unique<Ostrel::ZoningSettingsSO>();
        // Entry i serves shown level i + 1, and the lists differ in length. Level 3 has a wall
        // texture but no wall colour, and level 6 has neither a floor nor a carpet colour.
        settings->WallColors = {kRed, kGreen};
        settings->WallTextures = {"wall-1", "wall-2", "wall-3"};
        settings->FloorColors = {kRed, kGreen, kBlue, kRed, kBlue};
        settings->FloorTextures = {"floor-1", "", "floor-3"};
        settings->CarpetColors = {kBlue, kGreen, kRed, kGreen, kRed};
        settings->CarpetCornerTextures = {"corner-1", "corner-2"};
        for (auto* m : {&wall, &floor, &carpet, &corner, &end}) {
            *m = std::make_unique<Engine::Material>();
            (*m)->color = kGrey;
        }
    }

    // The café object as the scene has it, at shown level `level`.
    void StartCafe(int level) {
        Engine::GameObject* go = CreateObject("Cafe");
        // Inactive until the configuration and the zoning settings are both assigned, since the
        // components may read them as soon as they wake.
        go->SetActive(false);
        cafe = go->AddComponent<Ostrel::CafeSystem::CafeManager>();
        cafe->cafeConfig = config.get();
        levels = go->AddComponent<Ostrel::LevelSystem::LevelManager>();
        levels->ZoningSettings = settings.get();
        go->SetActive(true);
        for (int i = 0; i < 20 && !cafe->IsCafeInitialized; ++i)
            Frame();
        ASSERT_TRUE(cafe->IsCafeInitialized);
        // Sets the level directly, without giving experience. A new café is already at level 1, so
        // that case needs no call.
        if (level != 1) levels->SetCurrentLevel(level);
    }
    LevelMaterialsManager* MakeMaterialsManager() {
        Engine::GameObject* go = CreateObject("Level Materials");
        // The manager must have its five materials before it wakes, so the object is switched on
        // only after they are assigned.
        go->SetActive(false);
        auto* manager = go->AddComponent<LevelMaterialsManager>();
        manager->wallMaterial = wall.get();
        manager->floorMaterial = floor.get();
        manager->carpetMaterial = carpet.get();
        manager->carpetCornerMaterial = corner.get();
        manager->carpetEndMaterial = end.get();
        go->SetActive(true);
        return manager;
    }

    // The components get raw pointers to these objects. They are freed with the fixture, after
    // TearDown has closed the café.
    std::unique_ptr<Ostrel::CafeSystem::CafeConfiguration> config;
    std::unique_ptr<Ostrel::ZoningSettingsSO> settings;
    std::unique_ptr<Engine::Material> wall, floor, carpet, corner, end;
    Ostrel::CafeSystem::CafeManager* cafe = nullptr;
    Ostrel::LevelSystem::LevelManager* levels = nullptr;
};

TEST_F(LevelVisualsTest, TheSharedMaterialsTakeTheLevelsColoursAndFollowALevelUp) {
    // The manager is made before any café exists, so it has to wait for the record and then apply
    // the level by itself.
    MakeMaterialsManager();
    Frames(2);
    EXPECT_EQ(wall->color, kGrey) << "nothing before the café record is in place";
    StartCafe(1);
    Frames(2);
    EXPECT_EQ(wall->color, kRed);
    EXPECT_EQ(floor->color, kRed);
    EXPECT_EQ(carpet->color, kBlue);
    EXPECT_EQ(corner->color, kBlue) << "corners and ends share the carpet colours";
    EXPECT_EQ(end->color, kBlue);
    EXPECT_EQ(wall->mainTexture(), "wall-1");
    EXPECT_EQ(corner->mainTexture(), "corner-1");

    // 100 is exactly the threshold for level 2. No frame runs before the checks below, so the
    // materials must change within this call.
    levels->AddExperience(100);
    EXPECT_EQ(levels->GetCurrentLevel(), 2);
    EXPECT_EQ(wall->color, kGreen);
    EXPECT_EQ(carpet->color, kGreen);
    EXPECT_EQ(floor->mainTexture(), "floor-1") << "an empty texture entry changes nothing";
    EXPECT_EQ(corner->mainTexture(), "corner-2");
}

TEST_F(LevelVisualsTest, AColourMissingForTheLevelWarnsTwiceAndLeavesTheColour) {
    // Here the café is already at level 3 when the manager starts. That level needs a third wall
    // colour, and the list holds two.
    StartCafe(3);
    MakeMaterialsManager();
    Frames(2);
    EXPECT_EQ(wall->color, kGrey);
    EXPECT_EQ(wall->mainTexture(), "wall-3") << "the level's texture still applies";
    EXPECT_EQ(floor->color, kBlue);
    // Two texts are logged for the same gap: first that the array has no such entry, then that the
    // wall has no colour. Both counts are fatal when wrong, because the search below takes it that
    // each line exists.
    ASSERT_EQ(CountLines("[LevelMaterialsManager] Wall color array missing or invalid index for level: 3"),
              1);
    ASSERT_EQ(CountLines("[LevelMaterialsManager] Wall color undefined for level: 3"), 1);
    // The positions of the two lines are collected to check their order, which a count alone
    // cannot show.
    size_t arrayLine = 0, sectionLine = 0;
    for (size_t i = 0; i < logLines.size(); ++i) {
        if (logLines[i].text.find("Wall color array missing") != std::string::npos) arrayLine = i;
        if (logLines[i].text.find("Wall color undefined") != std::string::npos) sectionLine = i;
    }
    EXPECT_LT(arrayLine, sectionLine);
    EXPECT_EQ(CountLines("Texture"), 0) << "missing textures are skipped without a word";
}

TEST_F(LevelVisualsTest, AnObjectsSetterChangesItsRenderersSlotAndSkipsTheRest) {
    StartCafe(2);
    // Three separate materials show which slot was changed: first sits in slot 0 throughout,
    // second in slot 1 of the object itself, and inactiveChild in slot 1 of the hidden child.
    Engine::Material first, second, inactiveChild;
    Engine::GameObject* object = CreateObject("Carpet");
    object->SetActive(false);
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->sharedMaterials = {&first, &second};
    Engine::GameObject* child = CreateObject("Carpet Edge");
    child->transform()->SetParent(object->transform());
    // A renderer with fewer slots than the chosen index must be skipped and not read past its end.
    child->AddComponent<Engine::MeshRenderer>()->sharedMaterials = {&first}; // no slot 1
    Engine::GameObject* hidden = CreateObject("Hidden Edge");
    hidden->transform()->SetParent(object->transform());
    hidden->AddComponent<Engine::MeshRenderer>()->sharedMaterials = {&first, &inactiveChild};
    // This child does have a slot 1, but it is inactive when the setter collects its renderers, so
    // its material must be left alone.
    hidden->SetActive(false);
    auto* setter = object->AddComponent<LevelBasedMaterialSetter>();
    setter->type = LevelBasedMaterialSetter::ZoningType::Carpet;
    setter->materialIndex = 1;
    setter->changeTextures = true;
    // Assigned before the object is switched on, because the setter applies the level when it
    // starts.
    settings->CarpetTextures = {"carpet-1", "carpet-2"};
    object->SetActive(true);
    Frames(2);
    // Of the three renderers only the object's own one qualifies, so a single material is
    // collected.
    ASSERT_EQ(setter->materials.size(), 1u);
    EXPECT_EQ(second.color, kGreen);
    EXPECT_EQ(second.mainTexture(), "carpet-2");
    // These two materials were never given a colour, so white means that the setter did not touch
    // them.
    EXPECT_EQ(first.color, Engine::Color::White());
    EXPECT_EQ(inactiveChild.color, Engine::Color::White());

    // Level 6 would need a sixth carpet colour and the list has five. The setter warns and keeps
    // level 2's green.
    levels->SetCurrentLevel(6);
    EXPECT_TRUE(LogContains("[LevelBasedMaterialSetter] Level color is not defined for level: 6"));
    EXPECT_EQ(second.color, kGreen);
}

TEST_F(LevelVisualsTest, ACafeRestartedAtLevelFiveHidesGatedObjectsAtOnce) {
    // The gates are made before the café, so they have to catch up with a level that was reached
    // before they could listen. A Ref is returned so that the object can still be asked about
    // later.
    auto gate = [this](const std::string& name, int target) {
        Engine::GameObject* go = CreateObject(name);
        go->AddComponent<OnLevelUpdateDisableObjectCallback>()->targetLevel = target;
        return Engine::Ref<Engine::GameObject>(go);
    };
    auto four = gate("Until Four", 4), five = gate("Until Five", 5), six = gate("Until Six", 6);
    StartCafe(5);
    Frames(2);
    // An object is hidden when the level equals its target or is above it: at level 5 the targets
    // 4 and 5 are hidden and 6 stays.
    EXPECT_FALSE(four->activeSelf());
    EXPECT_FALSE(five->activeSelf());
    EXPECT_TRUE(six->activeSelf());
    // No frame runs before the next check, so the object must be hidden within the level change
    // itself.
    levels->SetCurrentLevel(6);
    EXPECT_FALSE(six->activeSelf());
}

TEST_F(LevelVisualsTest, ASignShowsItsLevelAndPopsAWarningWhileThePlayerStandsInFront) {
    Engine::GameObject* signObject = CreateObject("Level Sign", {0, 0, 0});
    signObject->SetActive(false);
    auto* box = signObject->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    // The box is 3 units wide around the sign, so a player or customer at x = 10 starts well
    // outside it.
    box->SetSize({3, 2, 3});
    auto* sign = signObject->AddComponent<Ostrel::RequiredLevelIndicator>();
    sign->requiredLevel = 6;
    sign->levelContentText = "ARCADE ROOM";
    sign->triggerWarningText = "Reach level";
    auto label = [this](const std::string& name) {
        return CreateObject(name)->AddComponent<Engine::TextLabel>();
    };
    sign->levelContentLabel = label("Content");
    sign->requiredLevelLabel = label("Required");
    sign->triggerWarningLabel = label("Warning Text");
    sign->triggerWarningRequiredLevelLabel = label("Warning Level");
    Engine::GameObject* warning = CreateObject("Warning");
    warning->SetActive(false);
    sign->triggerWarningContainer = warning;
    signObject->SetActive(true);
    Engine::GameObject* player = CreateObject("Player", {10, 0, 0});
    // The tag is what sets the player apart: the customer gets the same kind of collider and moves
    // to the same spot, but must not raise the warning.
    player->tag = "Player";
    player->AddComponent<Engine::SphereCollider>();
    Engine::GameObject* customer = CreateObject("Customer", {10, 0, 0});
    customer->AddComponent<Engine::SphereCollider>();
    Frames(2);
    EXPECT_EQ(sign->levelContentLabel->text, "ARCADE ROOM");
    EXPECT_EQ(sign->requiredLevelLabel->text, "6");
    EXPECT_EQ(sign->triggerWarningLabel->text, "Reach level");
    EXPECT_EQ(sign->triggerWarningRequiredLevelLabel->text, "6");

    customer->transform()->SetPosition({0, 0, 0});
    // The frames let the physics notice the overlap, so a warning that wrongly reacted to the
    // customer would have appeared by now.
    Frames(3);
    EXPECT_FALSE(warning->activeSelf()) << "only the player";

    player->transform()->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(warning->activeSelf());
    // After two frames the warning is active but not yet at full size, so the player leaves in the
    // middle of the animation.
    EXPECT_LT(warning->transform()->localScale.x, 1) << "growing";
    // Out again before the grow ends: the grow is completed first, then the warning shrinks and hides.
    player->transform()->SetPosition({10, 0, 0});
    Frames(2);
    // The warning has to stay active while it shrinks, or the animation would not be seen; only
    // its end hides it.
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_LT(warning->transform()->localScale.x, 1);
    RunSeconds(0.5);
    EXPECT_FALSE(warning->activeSelf());
    // The scale is left near 0 after hiding. The tolerance allows for rounding in the animation's
    // last step.
    EXPECT_NEAR(warning->transform()->localScale.x, 0, 1e-4f);
}

} // namespace
} // namespace EconomyTests
