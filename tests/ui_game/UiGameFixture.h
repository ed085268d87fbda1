#pragma once
// The save system of a running game and a HUD built the way the café's canvas has it: labels for the level,
// the experience and the two balances, and a level bar.
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "UI/UIElement.h"
#include "UI/UIManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <vector>

namespace UiGameTests {

// A panel that writes down what it is told, before the base announces it.
class TestPanel : public UIElement {
public:
    std::vector<std::string>* journal = nullptr;
    void Open(std::function<void()> onComplete = {}, bool instant = false) override {
        Note("open");
        UIElement::Open(onComplete, instant);
    }
    void Hide(std::function<void()> onComplete = {}, bool instant = false) override {
        Note("hide");
        UIElement::Hide(onComplete, instant);
    }
    void Close(std::function<void()> onComplete = {}, bool instant = false) override {
        Note("close");
        UIElement::Close(onComplete, instant);
    }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(std::string(what) + " " + gameObject()->name);
    }
};

// A text label with `text` on `go`.
inline Engine::TextLabel* AddLabel(Engine::GameObject* go, const std::string& text) {
    auto* label = go->AddComponent<Engine::TextLabel>();
    label->text = text;
    return label;
}

class UiGameFixture : public TestSupport::EngineFixture, public EconomyTests::CafeWorld {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
    }
    void TearDown() override {
        CloseCafe();
        EngineFixture::TearDown();
    }
    Engine::TextLabel* Label(const std::string& name, const std::string& text) {
        return AddLabel(CreateObject(name), text);
    }
    // The HUD manager with every reference set (unless `wired` is false).
    Ostrel::UIManager* MakeManager(bool wired = true) {
        Engine::GameObject* go = CreateObject("UI Manager");
        go->SetActive(false);
        auto* manager = go->AddComponent<Ostrel::UIManager>();
        if (wired) {
            manager->levelText = levelText = Label("Level Text", "scene level");
            manager->expRatioText = expText = Label("Exp Text", "scene exp");
            manager->moneyText = moneyText = Label("Money Text", "scene money");
            manager->hardCurrencyText = hardText = Label("Hard Text", "scene hard");
            bar = CreateObject("Level Bar")->AddComponent<Engine::Image>();
            bar->SetFillAmount(0.5f);
            manager->levelProgressBarImage = bar;
        }
        go->SetActive(true);
        return manager;
    }
    TestPanel* Panel(const std::string& name) {
        auto* panel = CreateObject(name)->AddComponent<TestPanel>();
        panel->journal = &journal;
        return panel;
    }
    std::vector<std::string> Stack(const Ostrel::UIManager* manager) const {
        std::vector<std::string> names;
        for (const auto& p : manager->activePanels)
            names.push_back(p ? p->gameObject()->name : "<destroyed>");
        return names;
    }

    Engine::TextLabel *levelText = nullptr, *expText = nullptr, *moneyText = nullptr, *hardText = nullptr;
    Engine::Image* bar = nullptr;
    std::vector<std::string> journal;
};

} // namespace UiGameTests
