/*
 * Runs the player and HUD prefabs together, loaded from a small scene, instead of a player
 * assembled in code. The cases press the start button, then steer through the axes or a finger on
 * the joystick panel, and read the outcome from the player's position and the HUD labels. This
 * covers the links between prefabs as well, such as the joystick that the player's controller
 * takes from the HUD.
 */
#include "CharacterFixture.h"

#include "GameShell/GameManager.h"
#include "Joystick/Joystick.h"
#include "UI/UIManager.h"

#include "engine/content/ContentLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDriver.h"
#include "engine/visuals/Screen.h"

namespace CharacterTests {
namespace {

// The player and HUD prefabs wired the way the café scene wires them.
constexpr const char* kScene = R"({"objects": [
  {"id": "spawn", "name": "Player Spawn", "position": [2, 0, 3]},
  {"id": "hero", "prefab": "prefabs/Player/Player", "components": [
      {"type": "Player", "fields": {"spawnPoints": ["spawn"]}},
      {"type": "PlayerController_Joystick", "fields": {"joystick": "hud/joystick#Joystick"}}]},
  {"id": "hud", "prefab": "prefabs/UI/HUD"}
]})";

// The player comes from the scene, so MakePlayer is not called and the inherited controller,
// animator and joystickController stay null. Only player and movement are filled in here.
class PlayerContentTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        Engine::Screen::SetResolution(1080, 1920);
        game = CreateObject("Game Manager")->AddComponent<Ostrel::GameManager>();
        Engine::ContentLoader::LoadScene(Engine::ContentDocument::Parse(kScene).Root(), "scenes/PlayerTest",
                                         CafeScene());
        player = Player::Instance();
        ASSERT_NE(player, nullptr);
        movement = player->characterMovement.Get();
        Frames(2);
    }
    // Gives null both when no object has the name and when the object carries no label.
    Engine::TextLabel* Text(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go ? go->GetComponent<Engine::TextLabel>() : nullptr;
    }
    Ostrel::GameManager* game = nullptr;
};

TEST_F(PlayerContentTest, ThePlayerWaitsForTheStartButtonThenWalksWithTheStick) {
    EXPECT_EQ(player->transform()->position(), (Engine::Vector3{2, 0, 3}));
    EXPECT_TRUE(player->gameObject()->CompareTag("Player"));
    Engine::Input::SetAxis("Vertical", 1);
    // Longer than the movement's first second, so the player is held back by the unpressed start
    // button and not by the initial wait.
    RunSeconds(1.5);
    EXPECT_NEAR(player->transform()->position().z, 3, 0.01f);
    EXPECT_EQ(player->GetMoveSpeed(), 0.0f);

    Engine::GameObject* startPanel = Engine::GameObject::Find("Start Panel");
    ASSERT_NE(startPanel, nullptr);
    ASSERT_TRUE(Engine::UiDriver::Click("Start Button"));
    EXPECT_EQ(game->GameState(), Ostrel::GameManager::GameStates::Started);
    EXPECT_FALSE(startPanel->activeSelf());
    RunSeconds(1);
    // A second at speed 5 leads from z = 3 to about 8; 6.5 leaves some slack.
    EXPECT_GT(player->transform()->position().z, 6.5f);
    EXPECT_FLOAT_EQ(player->GetMoveSpeed(), 5);
    EXPECT_NEAR(player->transform()->position().y, 0, 0.05f); // standing on the floor

    Engine::Input::SetAxis("Vertical", 0);
    Frames(2);
    EXPECT_EQ(player->GetMoveSpeed(), 0.0f);
}

TEST_F(PlayerContentTest, AFingerOnTheJoystickPanelSteersThePlayer) {
    ASSERT_TRUE(Engine::UiDriver::Click("Start Button"));
    // Lets the movement's first second pass before the start position is noted, so the distance
    // below is pure steering.
    RunSeconds(1.2);
    const float startX = player->transform()->position().x;
    ASSERT_TRUE(Engine::UiDriver::Drag("Joystick Panel", {0, 0}, {260, 0}, 4, /*release=*/false));
    RunSeconds(0.5);
    EXPECT_NE(Engine::GameObject::Find("Joystick Background"), nullptr); // drawn under the finger
    EXPECT_GT(player->transform()->position().x, startX + 1);
    EXPECT_NEAR(player->transform()->forward().x, 1, 1e-3f);
}

TEST_F(PlayerContentTest, OnTheHoverboardThePlayerRidesTwiceAsFastAndStaysAboveTheFloor) {
    ASSERT_TRUE(Engine::UiDriver::Click("Start Button"));
    RunSeconds(1.2);
    player->SetVehicleState(true);
    Engine::Input::SetAxis("Horizontal", 1);
    const float startX = player->transform()->position().x;
    RunSeconds(1);
    // Twice the speed of 5 over one second gives 10 units.
    EXPECT_NEAR(player->transform()->position().x - startX, 10, 0.5f);
    EXPECT_GE(player->transform()->position().y, -0.01f);
    player->SetVehicleState(false);
    // Leaving the board changes the controller's height, so the player gets a second to settle
    // before its feet are compared with the floor.
    RunSeconds(1);
    EXPECT_NEAR(player->transform()->position().y, 0, 0.05f);
}

TEST_F(PlayerContentTest, TheHudShowsTheBalances) {
    currency->AddSoftCurrency(1500);
    currency->AddHardCurrency(12);
    // From a thousand up the amount is shortened to two decimals and a K, while 12 is written out
    // in full.
    EXPECT_EQ(Text("Soft Currency Text")->text, "1.50K");
    EXPECT_EQ(Text("Hard Currency Text")->text, "12");
    ASSERT_NE(Ostrel::UIManager::Instance(), nullptr);
}

} // namespace
} // namespace CharacterTests
