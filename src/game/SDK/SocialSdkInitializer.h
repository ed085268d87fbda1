#pragma once
// SocialSdkInitializer: starts the social-network app-events SDK and activates the app at start and on every
// resume. The first one survives scene loads; a later one removes its object.
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ostrel::SDK {

class SocialSdkInitializer : public Engine::Component {
public:
    static SocialSdkInitializer* Instance() { return instance.Get(); }

    SocialSdkInitializer() { SetReceivesUpdates(false); }
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static inline SceneInstance<SocialSdkInitializer, DuplicateRule::DestroyGameObject> instance;
};

} // namespace Ostrel::SDK
