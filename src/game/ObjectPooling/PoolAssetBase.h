#pragma once
// PoolAssetBase: an editor-made pool, a configuration record that outlives the scene objects using it. The
// pooling manager initialises each pool it lists.
#include "engine/content/ScriptableObject.h"
#include "engine/core/Transform.h"

namespace Ostrel::Pooling {

class PoolAssetBase : public Engine::ScriptableObject {
public:
    // Fills the pool; new objects go under `parent` (none: a pool-specific default).
    virtual void Initialize(Engine::Transform* parent) = 0;
};

} // namespace Ostrel::Pooling
