#pragma once
// TestStation: an editor marker with no behaviour.
#include "engine/core/Component.h"

class TestStation : public Engine::Component {
public:
    TestStation() { SetReceivesUpdates(false); }
};
