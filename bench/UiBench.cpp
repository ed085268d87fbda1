// Cost of the interface: a frame of a tree of 500 widgets (the engine's frame with a pointer held and moving
// over it, then the draw list the desktop host paints), and the hit test behind one pointer event.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/visuals/Screen.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kWidgets = 500;

// A 1080 x 1920 screen with a HUD-like tree of panels, four to a row, each with a canvas group, an image, and
// 4 buttons (with images) and 4 text labels, until 500 widgets are made. Returns the first button's centre.
Vector2 BuildTree(VirtualClock& clock) {
    Runtime::Get().Reset();
    Time::SetRealClock(clock.Source());
    Screen::SetResolution(1080, 1920);
    auto* canvas = GameObject::Create("HUD")->AddComponent<Canvas>();
    auto widget = [](const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go;
    };
    int made = 0;
    for (int p = 0; made < kWidgets; ++p) {
        const Vector2 at{-405.0f + 270.0f * static_cast<float>(p % 4),
                         -850.0f + 130.0f * static_cast<float>(p / 4)};
        GameObject* panel = widget("Panel " + std::to_string(p), canvas->transform(), at, {260, 120});
        panel->AddComponent<CanvasGroup>();
        panel->AddComponent<Image>();
        ++made;
        for (int i = 0; i < 4 && made < kWidgets; ++i, made += 2) {
            const Vector2 cell{-90.0f + 60.0f * static_cast<float>(i), 0};
            GameObject* button = widget("Button", panel->transform(), cell, {50, 50});
            button->AddComponent<Image>();
            button->AddComponent<Button>();
            widget("Label", panel->transform(), cell + Vector2{0, 50}, {50, 20})
                ->AddComponent<TextLabel>()
                ->text = "x" + std::to_string(i);
        }
    }
    clock.Advance(1.0 / 60.0);
    Runtime::Get().RunFrame(); // Awake, Start and the first layout
    Rect first = canvas->transform()
                     ->children()[0]
                     ->children()[0]
                     ->gameObject()
                     ->GetComponent<RectTransform>()
                     ->GetScreenRect();
    return {first.x + first.width / 2, first.y + first.height / 2};
}

// The counts every interface benchmark reports, then an empty engine again.
void Finish(benchmark::State& state, const std::vector<UiDrawItem>* items) {
    state.counters["widgets"] = kWidgets;
    if (items) state.counters["drawn"] = static_cast<double>(items->size());
    Runtime::Get().Reset();
    Time::SetRealClock({});
}

void BM_UiFrame500Widgets(benchmark::State& state) {
    VirtualClock clock;
    const Vector2 button = BuildTree(clock);
    std::vector<UiDrawItem> items;
    float drift = 0;
    for (auto _ : state) {
        drift = drift > 20 ? 0 : drift + 1; // a held pointer moving over a button, below the drag threshold
        Input::SetPointer(button + Vector2{drift * 0.2f, 0}, true);
        clock.Advance(1.0 / 60.0);
        Runtime::Get().RunFrame();
        UiDrawList::Build(items);
        benchmark::DoNotOptimize(items.data());
    }
    Finish(state, &items);
}
BENCHMARK(BM_UiFrame500Widgets);

// The draw list alone, over a tree that stays as it is between frames.
void BM_UiDrawList500Widgets(benchmark::State& state) {
    VirtualClock clock;
    BuildTree(clock);
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        UiDrawList::Build(items);
        benchmark::DoNotOptimize(items.data());
    }
    Finish(state, &items);
}
BENCHMARK(BM_UiDrawList500Widgets);

void BM_UiHitTest500Widgets(benchmark::State& state) {
    VirtualClock clock;
    const Vector2 button = BuildTree(clock);
    for (auto _ : state) {
        auto hit = EventSystem::Raycast(button);
        benchmark::DoNotOptimize(hit.gameObject);
    }
    if (!EventSystem::Raycast(button)) state.SkipWithError("the point hits no widget");
    Finish(state, nullptr);
}
BENCHMARK(BM_UiHitTest500Widgets);

} // namespace
