#pragma once
// AdRewardTemplates: the editor-made list of reward objects that the ad-reward pool copies.
#include "engine/content/Prefab.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel::Ads::AdRewards {

class AdRewardTemplates : public Engine::ScriptableObject {
public:
    std::vector<Engine::Ref<Engine::Prefab>> Templates;
};

} // namespace Ostrel::Ads::AdRewards
