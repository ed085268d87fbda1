#pragma once
// A prefab: an object tree described in content/prefabs/<Name>.json, instantiated on demand.
#include "engine/content/ContentValue.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {

class Prefab : public Object {
public:
    std::string address;
    ContentDocument root; // the root object's description
};

} // namespace Engine
