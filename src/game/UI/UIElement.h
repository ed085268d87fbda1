#pragma once
// UIElement: the base of every screen panel. Opening, hiding and closing a panel set IsVisible and announce
// it through three process-wide events, which the UI manager turns into the stack of open panels. A subclass
// calls the base operation first and then plays its own animation; the base never calls `onComplete`, a
// subclass that takes one calls it itself.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>

class UIElement : public Engine::Component {
public:
    // Process-wide: the panel concerned.
    static inline Engine::Event<UIElement*> OnUIElementOpened;
    static inline Engine::Event<UIElement*> OnUIElementHidden;
    static inline Engine::Event<UIElement*> OnUIElementClosed;

    // False until the first Open.
    bool IsVisible() const { return isVisible_; }

    // Overrides repeat the defaults, so that a call through the subclass needs no arguments either.
    virtual void Open(std::function<void()> onComplete = {}, bool instant = false);
    virtual void Hide(std::function<void()> onComplete = {}, bool instant = false);
    virtual void Close(std::function<void()> onComplete = {}, bool instant = false);

    ~UIElement() override = 0;

private:
    bool isVisible_ = false;
};
