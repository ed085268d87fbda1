/*
 * Follows steering from a finger or the input axes to the player's movement. The Joystick turns
 * the drag offset into posInput, its two getters return that or, once it is released, the axes,
 * and the joystick controller turns the result by the camera heading and writes it to
 * movementVector each frame. The JoystickTest cases call the pointer handlers or go through
 * UiDriver; the JoystickControllerTest cases add a player and run frames. The background is 200
 * units wide, so an offset divided by 200 gives the expected input.
 */
#include "CharacterFixture.h"

#include "DevPanel/AdminPanel.h"
#include "GameShell/GameManager.h"
#include "Joystick/Joystick.h"
#include "Money/Money.h"

#include "engine/content/Assets.h"
#include "engine/content/Prefab.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Screen.h"

namespace CharacterTests {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// A full-screen joystick panel with its 200 x 200 background and handle, on an overlay canvas.
class JoystickTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // The panel below has the same 800 x 600 size, so pointer positions in the cases can be
        // read as screen pixels.
        Engine::Screen::SetResolution(800, 600);
        Engine::GameObject* canvasObject = CreateObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        panel = Widget("Joystick Panel", canvasObject->transform(), {800, 600});
        panel->color = Engine::Color::Clear();
        background = Widget("Joystick Background", panel->transform(), {200, 200});
        handle = Widget("Joystick Handle", background->transform(), {80, 80});
        joystick = panel->gameObject()->AddComponent<Joystick>();
        joystick->joystickBackgroundImage = background;
        joystick->joystickHandleImage = handle;
        // Hidden to begin with, so that a visible background in a case can only come from the
        // press.
        background->gameObject()->SetActive(false);
    }
    Engine::Image* Widget(const std::string& name, Engine::Transform* parent, Vector2 size) {
        Engine::GameObject* go = Engine::GameObject::Create(name, parent);
        go->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
        return go->AddComponent<Engine::Image>();
    }
    Engine::PointerEventData At(Vector2 position) {
        Engine::PointerEventData e;
        e.position = position;
        return e;
    }
    Vector2 HandlePosition() const { return handle->rectTransform()->anchoredPosition(); }

    Engine::Image* panel = nullptr;
    Engine::Image* background = nullptr;
    Engine::Image* handle = nullptr;
    Joystick* joystick = nullptr;

    // What the JoystickControllerTest cases start from.
    void StartController() {
        // The joystick is assigned after the player has woken but before a frame runs, so the
        // controller's first update already finds it.
        MakePlayer();
        joystickController->joystick = joystick;
    }
    void StartGameManager(Ostrel::GameManager::GameStates state) {
        Engine::GameObject* go = CreateObject("Game Manager");
        go->SetActive(false);
        manager = go->AddComponent<Ostrel::GameManager>();
        go->SetActive(true);
        // The state is set after the object has woken, so nothing done while waking can replace
        // the one the case asked for.
        manager->SetGameState(state);
    }
    Ostrel::GameManager* manager = nullptr;
};

TEST_F(JoystickTest, APressDrawsTheStickUnderTheFingerAndADragOfTwiceItsSizeGivesALengthOfOne) {
    auto down = At({300, 200});
    joystick->OnPointerDown(down);
    EXPECT_TRUE(background->gameObject()->activeSelf());
    EXPECT_EQ(background->transform()->position(), (Vector3{300, 200, 0}));
    EXPECT_EQ(joystick->posInput, (Vector2{0, 0}));

    // 50 pixels to the right of the press is 50 / 200 = 0.25. The handle moves by that share of
    // half the background, 0.25 x 100 = 25.
    auto half = At({350, 200});
    joystick->OnDrag(half);
    EXPECT_NEAR(joystick->posInput.x, 0.25f, 1e-5f);
    EXPECT_NEAR(HandlePosition().x, 25, 1e-3f);

    // The raw value is 400 / 200 = 2 and is cut back to a length of 1, which also keeps the handle
    // on the background.
    auto far = At({300 + 400, 200}); // twice the background's width from the press point
    joystick->OnDrag(far);
    EXPECT_NEAR(joystick->posInput.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(joystick->posInput.x, 1, 1e-5f);
    EXPECT_NEAR(HandlePosition().x, 100, 1e-3f); // the background's edge

    // The raw (2, 2) is shortened as a vector, to about 0.71 on both axes. Limiting each axis
    // alone would give (1, 1), a length of 1.41, and a faster walk along diagonals.
    auto diagonal = At({300 + 400, 200 + 400});
    joystick->OnDrag(diagonal);
    EXPECT_NEAR(joystick->posInput.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(joystick->posInput.x, joystick->posInput.y, 1e-5f);
}

TEST_F(JoystickTest, ReleasingZeroesTheInputAndThenTheAxesAreRead) {
    auto down = At({300, 200});
    joystick->OnPointerDown(down);
    auto drag = At({300, 250});
    joystick->OnDrag(drag);
    EXPECT_NEAR(joystick->GetInputVertical(), 0.25f, 1e-5f);
    joystick->OnPointerUp(drag);
    EXPECT_EQ(joystick->posInput, (Vector2{0, 0}));
    EXPECT_EQ(HandlePosition(), (Vector2{0, 0}));
    EXPECT_FALSE(background->gameObject()->activeSelf());

    // With posInput back at zero the getters pass the axes through, so a keyboard or gamepad can
    // steer when no finger is down.
    Engine::Input::SetAxis("Horizontal", -0.5f);
    Engine::Input::SetAxis("Vertical", 0.75f);
    EXPECT_FLOAT_EQ(joystick->GetInputHorizontal(), -0.5f);
    EXPECT_FLOAT_EQ(joystick->GetInputVertical(), 0.75f);
}

TEST_F(JoystickTest, WithTheSettingOffTheStickIsNotDrawnButStillSteers) {
    // Written before the press, because the press is what would show the background. The setting
    // affects drawing only: 100 / 200 still gives 0.5.
    store->SetData<int>(Joystick::JoystickStatusKey, 0);
    auto down = At({300, 200});
    joystick->OnPointerDown(down);
    EXPECT_FALSE(background->gameObject()->activeSelf());
    auto drag = At({400, 200});
    joystick->OnDrag(drag);
    EXPECT_NEAR(joystick->GetInputHorizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, AFingerOnThePanelReachesTheStickThroughThePointerEvents) {
    // The drag is held rather than released, and the frames after it let the events reach the
    // panel before the input is read.
    ASSERT_TRUE(Engine::UiDriver::Drag("Joystick Panel", {0, 0}, {100, 0}, 4, /*release=*/false));
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_NEAR(joystick->posInput.x, 0.5f, 1e-4f);
    // The finger is lifted where the drag ended, 100 pixels right of the panel's centre at (400,
    // 300).
    Engine::Input::SetPointer({500, 300}, false);
    Frame();
    EXPECT_EQ(joystick->posInput, (Vector2{0, 0}));
}

using JoystickControllerTest = JoystickTest;

TEST_F(JoystickControllerTest, TheInputIsTurnedByTheCameraHeadingAndNotNormalised) {
    StartController();
    Engine::GameObject* cameraObject = CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Engine::Camera>();
    // The 45 degree pitch must not leak into the input. Turning by the full camera rotation would
    // push part of the vector into the ground and leave only about 0.35 on x.
    cameraObject->transform()->SetRotation(Engine::Quaternion::Euler(45, 90, 0));
    Engine::Input::SetAxis("Vertical", 0.5f);
    Frame();
    const Vector3 v = movement->movementVector;
    EXPECT_NEAR(v.x, 0.5f, 1e-4f); // "up" on the stick is the camera's heading, +x here
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
}

TEST_F(JoystickControllerTest, BeforeTheStartTheMovementVectorKeepsItsValue) {
    StartController();
    StartGameManager(Ostrel::GameManager::GameStates::NotStarted);
    // A value that is neither zero nor the axis input, so that both clearing the vector and
    // overwriting it before the start would be noticed.
    movement->movementVector = {0.2f, 0, 0};
    Engine::Input::SetAxis("Horizontal", -1);
    Frames(3);
    EXPECT_EQ(movement->movementVector, (Vector3{0.2f, 0, 0}));
    manager->SetGameState(Ostrel::GameManager::GameStates::Started);
    Frame();
    EXPECT_NEAR(movement->movementVector.x, -1, 1e-5f);
}

TEST_F(JoystickControllerTest, HidingTheJoystickMidDragStopsTheCharacter) {
    StartController();
    auto down = At({300, 200});
    joystick->OnPointerDown(down);
    auto drag = At({300, 400});
    joystick->OnDrag(drag);
    Frame();
    EXPECT_GT(movement->movementVector.z, 0.9f);
    // The panel goes away with the finger still down and no OnPointerUp call. The input has to be
    // cleared all the same, or the character would keep walking along the last drag.
    player->ToggleJoystick(false);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    Frame();
    EXPECT_EQ(movement->movementVector, (Vector3{0, 0, 0}));
    player->ToggleJoystick(true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(JoystickControllerTest, TheDeveloperPanelsBillIsCreditedToThePlayerAndItsBoardToggles) {
    StartController();
    Engine::GameObject* go = CreateObject("Admin Panel");
    go->SetActive(false);
    auto* admin = go->AddComponent<Ostrel::AdminPanel>();
    // The template is filled in while the object is inactive, so it is in place when the panel
    // wakes.
    admin->moneyTemplate = Engine::Assets::Load<Engine::Prefab>("prefabs/Money");
    go->SetActive(true);
    Frame();
    ASSERT_TRUE(admin->moneyTemplate);
    int collected = 0;
    player->OnPlayerCollectedMoney.Subscribe([&](Ostrel::Money* m) { collected += m->Value; });
    const int before = currency->GetSoftCurrencyBalance();

    admin->OnMoneySpawnerButton();
    // Gives the spawned bill time to be collected; the balance and the event must then agree on
    // the same 2000, which also shows that it was credited once.
    RunSeconds(1.5);
    EXPECT_EQ(currency->GetSoftCurrencyBalance(), before + 2000);
    EXPECT_EQ(collected, 2000);

    admin->OnHoverboardButton();
    EXPECT_TRUE(player->IsVehicleActive);
    admin->OnHoverboardButton();
    EXPECT_FALSE(player->IsVehicleActive);
}

} // namespace
} // namespace CharacterTests
