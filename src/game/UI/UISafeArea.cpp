/*
 * Turns the screen's safe rectangle into anchor fractions, once, for the panel on the same object.
 */
#include "UI/UISafeArea.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/visuals/Screen.h"

namespace {
const auto g_registration = Engine::TypeRegistry::Component<UISafeArea>("UISafeArea");
}

void UISafeArea::Start() {
    panelRectangle = GetComponent<Engine::RectTransform>();
    if (!panelRectangle) return;
    const Engine::Rect s = Engine::Screen::safeArea();
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    // Pixels become fractions: a safe area starting at x 100 and 1800 wide on a 2000-wide screen
    // gives anchors 0.05 and 0.95.
    panelRectangle->SetAnchorMin({s.xMin() / w, s.yMin() / h});
    panelRectangle->SetAnchorMax({(s.xMin() + s.width) / w, (s.yMin() + s.height) / h});
    panelRectangle->SetPivot({0.5f, 0.5f});
}
