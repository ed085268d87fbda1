#pragma once
// The ad SDK's build configuration: the user privacy dialog and the privacy-policy page it links to, and the
// consent and tracking flags, which stay at the SDK's defaults (not set: the SDK asks or decides) unless a
// value is given. Made in code or loaded as a record ("AdsConfiguration") from content, then handed to
// Ads::ApplyConfiguration before Ads::Initialize.
#include "engine/content/EnumNames.h"
#include "engine/content/ScriptableObject.h"

#include <string>

namespace Engine {

enum class AdsPrivacyFlag { NotSet, Yes, No };

template <> struct EnumNames<AdsPrivacyFlag> {
    static constexpr std::pair<AdsPrivacyFlag, std::string_view> names[] = {
        {AdsPrivacyFlag::NotSet, "NotSet"}, {AdsPrivacyFlag::Yes, "Yes"}, {AdsPrivacyFlag::No, "No"}};
    static constexpr bool defined = true;
};

class AdsConfiguration : public ScriptableObject {
public:
    // With the dialog on, a privacy-policy link (http or https) is required.
    bool userPrivacyDialog = false;
    std::string privacyPolicyUrl;
    AdsPrivacyFlag hasUserConsent = AdsPrivacyFlag::NotSet;
    AdsPrivacyFlag doNotSell = AdsPrivacyFlag::NotSet;
    AdsPrivacyFlag limitAdTracking = AdsPrivacyFlag::NotSet;
};

} // namespace Engine
