// The default café's look follows its level: a level-up recolours the shared walls, floor and carpets and
// the counter rug, and a level sign goes once its level is reached.
#include "CafeFixture.h"

#include "Level/LevelManager.h"
#include "Level/ZoningSettingsSO.h"

#include "engine/visuals/Renderer.h"

namespace CafeTests {
namespace {

// Reads the colours of the café's shared materials at level 1, adds experience for two levels in
// one call and reads them again. The colour lists of the settings are indexed by level minus one,
// so level 1 uses entry 0 and level 3 entry 2. MaterialOf passes a missing object or renderer on
// as null, which lets the lookups be nested and checked together.
class CafeLevelVisualsTest : public CafeFixture {
protected:
    static Engine::Material* MaterialOf(Engine::GameObject* object) {
        auto* renderer = object ? object->GetComponent<Engine::Renderer>() : nullptr;
        return renderer ? renderer->sharedMaterial() : nullptr;
    }
};

TEST_F(CafeLevelVisualsTest, ALevelUpRecoloursTheCafe) {
    StartGame();
    auto* levels = Ostrel::LevelSystem::LevelManager::Instance();
    const Ostrel::ZoningSettingsSO* settings = levels->ZoningSettings.Get();
    ASSERT_NE(settings, nullptr);
    // The test reads up to entry 2, the colour of level 3.
    ASSERT_GE(settings->WallColors.size(), 3u);
    // The materials are fetched once and kept: the later checks pass only if the level-up
    // recolours these same materials.
    Engine::Material* wall = MaterialOf(FindUnder("Floor", "North Wall"));
    Engine::Material* floor = MaterialOf(Engine::GameObject::Find("Floor"));
    Engine::Material* carpet = MaterialOf(Engine::GameObject::Find("Entrance Carpet"));
    Engine::Material* rug = MaterialOf(FindUnder("Entrance Carpet", "Counter Rug"));
    ASSERT_TRUE(wall && floor && carpet && rug);
    EXPECT_EQ(wall, MaterialOf(FindUnder("Floor", "East Wall"))) << "one shared wall material";
    ASSERT_EQ(levels->GetCurrentLevel(), 1);
    EXPECT_EQ(wall->color, settings->WallColors[0]);
    EXPECT_EQ(floor->color, settings->FloorColors[0]);
    EXPECT_EQ(carpet->color, settings->CarpetColors[0]);
    EXPECT_EQ(rug->color, settings->CarpetColors[0]);

    Engine::GameObject* sign = FindUnder("Level Signs", "Second Cashier Level Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->activeSelf());

    // One call crosses two levels, so the look has to end at level 3 and not stay at level 2's
    // entry 1.
    levels->AddExperience(130); // two levels
    ASSERT_EQ(levels->GetCurrentLevel(), 3);
    EXPECT_EQ(wall->color, settings->WallColors[2]);
    EXPECT_EQ(floor->color, settings->FloorColors[2]);
    EXPECT_EQ(carpet->color, settings->CarpetColors[2]);
    EXPECT_EQ(rug->color, settings->CarpetColors[2]);
    // With equal colours at both levels, the wall check above would pass without any recolouring.
    EXPECT_NE(settings->WallColors[2], settings->WallColors[0]);
    EXPECT_FALSE(sign->activeSelf()) << "level 3 reached";
    // A sign for a level not yet reached has to stay, so hiding all signs at once would fail here.
    EXPECT_TRUE(FindUnder("Level Signs", "VR Room Level Sign")->activeSelf());
}

} // namespace
} // namespace CafeTests
