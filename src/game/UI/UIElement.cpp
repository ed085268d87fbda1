/*
 * Stores a panel's visible flag before raising the matching event, so a listener that asks
 * IsVisible already gets the new state.
 */
#include "UI/UIElement.h"

#include "engine/content/TypeRegistry.h"

// A pure virtual destructor still needs this body, because every subclass's destructor calls it.
UIElement::~UIElement() = default;

void UIElement::Open(std::function<void()> /*onComplete*/, bool /*instant*/) {
    isVisible_ = true;
    if (OnUIElementOpened.HasSubscribers()) OnUIElementOpened.Raise(this);
}

void UIElement::Hide(std::function<void()> /*onComplete*/, bool /*instant*/) {
    isVisible_ = false;
    if (OnUIElementHidden.HasSubscribers()) OnUIElementHidden.Raise(this);
}

void UIElement::Close(std::function<void()> /*onComplete*/, bool /*instant*/) {
    isVisible_ = false;
    if (OnUIElementClosed.HasSubscribers()) OnUIElementClosed.Raise(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Abstract<UIElement>("UIElement");
}
