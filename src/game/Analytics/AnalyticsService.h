#pragma once
// AnalyticsService: the process-wide analytics facade. It forwards every call to its provider once the first
// provider has been initialised; a later provider replaces it without being initialised again.
#include "Analytics/IAnalyticsProvider.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Ostrel::Analytics {

class AnalyticsService : public Engine::Component {
public:
    static constexpr const char* kObjectName = "[AnalyticsService]";

    // The service; made (on an object of its own that survives scene loads) on first use.
    static AnalyticsService* Instance();

    AnalyticsService() { SetReceivesUpdates(false); }
    void Awake() override;
    void OnDestroy() override;

    void SetProvider(std::unique_ptr<IAnalyticsProvider> provider);
    IAnalyticsProvider* Provider() const { return analyticsProvider.get(); }
    bool IsInitialized() const { return isInitialized; }

    void TrackEvent(std::string_view eventName, const AnalyticsParameters* parameters);
    void TrackProgressionEvent(ProgressionStatus status, std::string_view progression,
                               const AnalyticsParameters* parameters);
    void TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                            std::string_view itemType, std::string_view itemId);
    void TrackError(ErrorSeverity severity, std::string_view message);
    void SetUserProperty(std::string_view propertyName, std::string_view value);

private:
    std::unique_ptr<IAnalyticsProvider> analyticsProvider;
    bool isInitialized = false;
    static inline SceneInstance<AnalyticsService, DuplicateRule::DestroyGameObject> instance;
};

} // namespace Ostrel::Analytics
