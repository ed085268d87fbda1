#pragma once
// UISafeArea: fits a screen panel into the part of the screen that notches and rounded corners leave free.
// Once, before its first frame, the panel's anchors become the screen's safe area in fractions of the screen
// (its pivot the centre); it is not done again when the screen changes.
#include "engine/core/Component.h"

namespace Engine {
class RectTransform;
}

class UISafeArea : public Engine::Component {
public:
    UISafeArea() { SetReceivesUpdates(false); }

    void Start() override;

private:
    Engine::RectTransform* panelRectangle = nullptr; // this object's own, taken in Start
};
