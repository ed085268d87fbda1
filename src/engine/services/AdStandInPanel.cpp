/*
 * Mirrors the state held by Ads onto a panel: whether an ad is up, its title and the whole seconds
 * left. LateUpdate polls for all of this, and the only call in the other direction is the close
 * button's Ads::Close.
 */
#include "engine/services/AdStandInPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/services/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <cmath>
#include <string>

namespace Engine {

const char* AdStandInPanel::Title(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded:
        return "Rewarded video";
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Banner:
        return "Sponsored page";
    }
    return "Ad";
}

GameObject* AdStandInPanel::Panel() const {
    return panel ? panel.Get() : gameObject();
}

void AdStandInPanel::Awake() {
    if (Button* button = closeButton.Get()) button->onClick.Subscribe(this, [] { Ads::Close(); });
    // The component keeps running on a hidden panel only when the panel is a child object.
    if (panel && panel.Get() != gameObject()) panel->SetActive(false);
}

void AdStandInPanel::LateUpdate() {
    GameObject* shown = Panel();
    const bool showing = Ads::IsShowingAd();
    // The component's own object is never switched off here, since that would stop the LateUpdate
    // that has to show it again.
    if (shown != gameObject() && shown->activeSelf() != showing) shown->SetActive(showing);
    if (!showing) {
        // No countdown matches -1, so the next ad writes its texts even if it starts at the number
        // the last one ended on.
        shownSeconds = -1;
        return;
    }
    // Rounded up: 4.2 seconds left reads "5 s", and the finished text waits until nothing is left.
    const int seconds = static_cast<int>(std::ceil(Ads::ShowingAdSecondsLeft()));
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    if (TextLabel* title = titleText.Get()) title->text = Title(Ads::ShowingAdFormat());
    if (TextLabel* countdown = countdownText.Get())
        countdown->text = seconds > 0 ? std::to_string(seconds) + " s" : "Finished - close the ad";
}

namespace {
const auto g_registration = TypeRegistry::Component<AdStandInPanel>("AdStandInPanel")
                                .Field("panel", &AdStandInPanel::panel)
                                .Field("titleText", &AdStandInPanel::titleText)
                                .Field("countdownText", &AdStandInPanel::countdownText)
                                .Field("closeButton", &AdStandInPanel::closeButton);
}

} // namespace Engine
