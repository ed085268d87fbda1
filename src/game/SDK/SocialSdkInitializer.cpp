/*
 * Keeps one claimed instance across scene loads and reports app activation through it.
 */
#include "SDK/SocialSdkInitializer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/SocialAppEvents.h"

namespace Ostrel::SDK {

void SocialSdkInitializer::Awake() {
    if (!instance.Claim(this)) return;
    DontDestroyOnLoad(gameObject());
    // When the service is already running, activation happens at once; otherwise it waits for the
    // initialisation callback.
    if (Engine::SocialAppEvents::IsInitialized())
        Engine::SocialAppEvents::ActivateApp();
    else
        Engine::SocialAppEvents::Initialize([] { Engine::SocialAppEvents::ActivateApp(); });
}

void SocialSdkInitializer::OnApplicationPause(bool paused) {
    // A component that lost the claim must not report a second activation for the same resume.
    if (instance.Get() != this || paused) return;
    if (Engine::SocialAppEvents::IsInitialized()) Engine::SocialAppEvents::ActivateApp();
}

void SocialSdkInitializer::OnDestroy() {
    instance.Release(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<SocialSdkInitializer>("SocialSdkInitializer");
}

} // namespace Ostrel::SDK
