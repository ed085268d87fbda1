/*
 * Builds the scene in which the panel tests run. SetUp opens the café before it creates the level,
 * currency and game managers and the camera, while MakePanel and MakeRoom are left for a test to
 * call afterwards. The panel reaches a room only through IStylizeable, and FakeRoom keeps what it
 * was asked in `previews` and `chosen`, which tests read back. The fixture owns the configuration
 * and the style options and hands them out as bare pointers, so they have to outlive the objects
 * that use them.
 */
#pragma once
// The style selection panel with three option slots on a screen canvas, the main camera with its follow and
// focus components, a game manager, currencies and the café's level system, and rooms that record what the
// panel asks of them, in the running game.
#include "UiGameFixture.h"
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "Cafe/CafeConfiguration.h"
#include "Cafe/CafeManager.h"
#include "Camera/CameraFocus.h"
#include "Camera/CameraFollow.h"
#include "Currency/CurrencyManager.h"
#include "GameShell/GameManager.h"
#include "Level/LevelManager.h"
#include "Room/IStylizeable.h"
#include "Room/StyleSO.h"
#include "UI/StyleSelectionPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "engine/visuals/Camera.h"

#include <memory>

namespace UiGameTests {

// The public default constructor lets MakeRoom build options with std::make_unique.
class StyleOption : public Ostrel::Styles::StyleSO {
public:
    StyleOption() = default;
};

// A room as the panel sees it.
class FakeRoom : public Engine::Component, public Ostrel::IStylizeable {
public:
    // Not owned: the styles live in the fixture's own `options`.
    std::vector<Ostrel::Styles::StyleSO*> options;
    // Indices in the order of the calls, with repeats kept, so a test can compare the whole
    // sequence.
    std::vector<int> previews;
    // -1 stands for no choice; IsStyleSelected derives from it, so index 0 already counts as
    // chosen.
    int chosen = -1;
    int StyleIndex() const override { return chosen; }
    bool IsStyleSelected() const override { return chosen >= 0; }
    Engine::Transform* StylizeableTransform() const override { return transform(); }
    std::vector<Ostrel::Styles::StyleSO*> GetStyleOptions() const override { return options; }
    void PreviewStyle(int index) override { previews.push_back(index); }
    void SetStyleIndex(int index) override { chosen = index; }
};

class StylePanelFixture : public TestSupport::EngineFixture, public EconomyTests::CafeWorld {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
        config = std::make_unique<Ostrel::CafeSystem::CafeConfiguration>();
        config->CafeName = "Test Cafe";
        config->CafeLevelExpThresholds = {0, 1000, 3000};
        config->CafeLevelUpPrizes = {0, 0};
        Engine::GameObject* cafe = CreateObject("Cafe");
        // Kept inactive while it is assembled, so that the café manager has its configuration and
        // the level manager is in place when they wake.
        cafe->SetActive(false);
        cafe->AddComponent<Ostrel::CafeSystem::CafeManager>()->cafeConfig = config.get();
        levels = cafe->AddComponent<Ostrel::LevelSystem::LevelManager>();
        cafe->SetActive(true);
        currencies = CreateObject("Currency")->AddComponent<Ostrel::CurrencySystem::CurrencyManager>();
        game = CreateObject("Game Manager")->AddComponent<Ostrel::GameManager>();
        MakeCamera();
        Frames(5);
    }
    // The café closes while the engine still runs. `config` and `options` are members, so they
    // stay alive through both steps.
    void TearDown() override {
        CloseCafe();
        EngineFixture::TearDown();
    }

    // Focus starts enabled, so a test can see the panel switch it off and later on again. The
    // follow component gets the player as the target to return to.
    void MakeCamera() {
        player = CreateObject("Player")->transform();
        Engine::GameObject* go = CreateObject("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Engine::Camera>();
        follow = go->AddComponent<Ostrel::CameraFollow>();
        follow->targetTransform = player;
        focus = go->AddComponent<Ostrel::CameraFocus>();
        focus->isFocusEnabled = true;
    }

    // The parent's transform is taken over (no world position is kept), so `at` is an offset
    // within the parent rather than a place on the screen.
    Engine::GameObject* OnCanvas(const std::string& name, Engine::GameObject* parent, Engine::Vector2 at) {
        Engine::GameObject* go = CreateObject(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rect = go->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({60, 60});
        rect->SetAnchoredPosition(at);
        return go;
    }
    // The object's name is what UiDriver::Click is given, so tests depend on these names exactly.
    Engine::Button* MakeButton(const std::string& name, Engine::GameObject* parent, Engine::Vector2 at) {
        Engine::GameObject* go = OnCanvas(name, parent, at);
        go->AddComponent<Engine::Image>();
        return go->AddComponent<Engine::Button>();
    }

    // Built inactive, so that it wakes with every reference set.
    Ostrel::StyleSelectionPanel* MakePanel() {
        Engine::GameObject* canvas = CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* go = CreateObject("Style Panel");
        go->SetActive(false);
        auto* p = go->AddComponent<Ostrel::StyleSelectionPanel>();
        // The visible part is a separate object under the canvas. The panel component's own object
        // stays active while this one is switched on and off.
        shown = OnCanvas("Style Panel Parent", canvas, {0, 0});
        shown->GetComponent<Engine::RectTransform>()->SetSizeDelta({800, 600});
        shown->SetActive(false);
        p->panelParent = shown->transform();
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            // Gives x = -250, 0 and 250. Names count from 1 while indices count from 0, so "Select
            // 2" is index 1.
            const float x = -250.0f + 250.0f * static_cast<float>(i);
            Engine::GameObject* slot = OnCanvas("Slot " + n, shown, {x, 0});
            // Thumbnails and labels need no place on the canvas, because tests read their fields
            // and never click them.
            p->thumbnailImages.emplace_back(CreateObject("Thumbnail " + n)->AddComponent<Engine::Image>());
            p->expBenefitsTexts.emplace_back(AddLabel(CreateObject("Exp " + n), ""));
            p->genericBenefitsTexts.emplace_back(AddLabel(CreateObject("Revenue " + n), ""));
            p->previewButtons.emplace_back(MakeButton("Preview " + n, slot, {0, 100}));
            p->selectButtons.emplace_back(MakeButton("Select " + n, slot, {0, -100}));
        }
        p->selectWithHCButton = MakeButton("Buy Featured", shown, {0, -250});
        p->hardCurrencyPriceText = priceText = AddLabel(CreateObject("Price"), "");
        go->SetActive(true);
        return p;
    }

    // A room at `position` with three options whose numbers grow with `base`.
    FakeRoom* MakeRoom(const std::string& name, Engine::Vector3 position, int base) {
        // With base 20 the options give experience 20, 21, 22 and revenue 200, 201, 202, so a
        // displayed number tells which option and which room it came from.
        auto* room = CreateObject(name, position)->AddComponent<FakeRoom>();
        for (int i = 0; i < 3; ++i) {
            auto option = std::make_unique<StyleOption>();
            option->StyleThumbnailSprite = name + " thumb " + std::to_string(i);
            option->ExpBenefit = base + i;
            option->RevenueBenefit = base * 10 + i;
            // Only the third option has a hard currency price, equal to `base`; the other two stay
            // at 0.
            option->FeaturedStyleHCPrice = i == 2 ? base : 0;
            // The bare pointer is taken before the move empties `option`; the style itself keeps
            // its address.
            room->options.push_back(option.get());
            options.push_back(std::move(option));
        }
        return room;
    }

    Ostrel::GameManager::GameStates State() const { return game->GameState(); }

    std::unique_ptr<Ostrel::CafeSystem::CafeConfiguration> config;
    // Collects the styles of every room a test makes, and keeps them until the fixture is
    // destroyed.
    std::vector<std::unique_ptr<StyleOption>> options;
    Ostrel::LevelSystem::LevelManager* levels = nullptr;
    Ostrel::CurrencySystem::CurrencyManager* currencies = nullptr;
    Ostrel::GameManager* game = nullptr;
    Engine::Transform* player = nullptr;
    Engine::Camera* camera = nullptr;
    Ostrel::CameraFollow* follow = nullptr;
    Ostrel::CameraFocus* focus = nullptr;
    // Set by MakePanel and null before it; its active flag tells whether the panel is visible.
    Engine::GameObject* shown = nullptr;
    Engine::TextLabel* priceText = nullptr;
};

} // namespace UiGameTests
