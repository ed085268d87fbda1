/*
 * Describes the configuration record's five fields to the type registry through a namespace-scope
 * constant, whose initializer does all the work: nothing calls into this code by name, and each
 * field name is paired with its member pointer.
 */
#include "engine/services/AdsConfiguration.h"

#include "engine/content/TypeRegistry.h"

namespace Engine {
namespace {
const auto g_registration = TypeRegistry::Record<AdsConfiguration>("AdsConfiguration")
                                .Field("userPrivacyDialog", &AdsConfiguration::userPrivacyDialog)
                                .Field("privacyPolicyUrl", &AdsConfiguration::privacyPolicyUrl)
                                .Field("hasUserConsent", &AdsConfiguration::hasUserConsent)
                                .Field("doNotSell", &AdsConfiguration::doNotSell)
                                .Field("limitAdTracking", &AdsConfiguration::limitAdTracking);
} // namespace
} // namespace Engine
