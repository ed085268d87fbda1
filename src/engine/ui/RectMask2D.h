#pragma once
// RectMask2D: clips the widgets below it to its rectangle. The pointer does not reach a part of a child that
// lies outside (a list item scrolled out of a scroll view's viewport), and hosts clip its drawing.
#include "engine/core/Component.h"

namespace Engine {

class RectMask2D : public Component {
public:
    RectMask2D() { SetReceivesUpdates(false); }
};

} // namespace Engine
