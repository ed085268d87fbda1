/*
 * Keeps one analytics component and passes calls to the provider it owns. Instance creates the
 * object on demand, Awake claims the shared slot and installs the SDK provider, and SetProvider
 * initialises the first provider it gets. Calls that find no provider are dropped here, not
 * queued.
 */
#include "Analytics/AnalyticsService.h"

#include "Analytics/SdkAnalyticsProvider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Ostrel::Analytics {

AnalyticsService* AnalyticsService::Instance() {
    if (!instance.Get()) {
        auto* object = Engine::GameObject::Create(kObjectName);
        // Awake fills the slot, which is why the return below reads it again and does not use the
        // new component directly.
        object->AddComponent<AnalyticsService>();
    }
    return instance.Get();
}

void AnalyticsService::Awake() {
    // A duplicate stops here, before it can persist across scenes or start a second provider.
    if (!instance.Claim(this)) return;
    DontDestroyOnLoad(gameObject());
    SetProvider(std::make_unique<SdkAnalyticsProvider>());
}

void AnalyticsService::OnDestroy() {
    instance.Release(this);
}

void AnalyticsService::SetProvider(std::unique_ptr<IAnalyticsProvider> provider) {
    analyticsProvider = std::move(provider);
    // The previous provider is already destroyed at this point. A null provider does not set the
    // flag, so a real one that follows it is still initialised.
    if (!isInitialized && analyticsProvider) {
        analyticsProvider->Initialize();
        isInitialized = true;
    }
}

void AnalyticsService::TrackEvent(std::string_view eventName, const AnalyticsParameters* parameters) {
    // Both tests are needed: isInitialized stays true when a null provider later replaces a
    // working one.
    if (isInitialized && analyticsProvider) analyticsProvider->TrackEvent(eventName, parameters);
}
void AnalyticsService::TrackProgressionEvent(ProgressionStatus status, std::string_view progression,
                                             const AnalyticsParameters* parameters) {
    if (isInitialized && analyticsProvider)
        analyticsProvider->TrackProgressionEvent(status, progression, parameters);
}
void AnalyticsService::TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                          std::string_view itemType, std::string_view itemId) {
    if (isInitialized && analyticsProvider)
        analyticsProvider->TrackResourceEvent(flowType, currency, amount, itemType, itemId);
}
void AnalyticsService::TrackError(ErrorSeverity severity, std::string_view message) {
    if (isInitialized && analyticsProvider) analyticsProvider->TrackError(severity, message);
}
void AnalyticsService::SetUserProperty(std::string_view propertyName, std::string_view value) {
    if (isInitialized && analyticsProvider) analyticsProvider->SetUserProperty(propertyName, value);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AnalyticsService>("AnalyticsService");
}

} // namespace Ostrel::Analytics
