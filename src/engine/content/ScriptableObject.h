#pragma once
// An editor-authored configuration record, loaded from content/ by address and kept for the whole run.
#include "engine/core/Object.h"

#include <string>

namespace Engine {

class ScriptableObject : public Object {
public:
    // The content address it was loaded from ("records/costs/PCRoom").
    std::string address;
};

} // namespace Engine
