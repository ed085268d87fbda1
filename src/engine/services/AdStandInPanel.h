#pragma once
// AdStandInPanel: the stand-in ad as a panel of the widget tree, so that any host draws it like the rest of
// the interface. While the ads SDK shows an ad (an interstitial, a rewarded video or a banner's landing page)
// the panel is shown with what is playing and its countdown; its close button closes the ad: before the
// countdown ends that is a skip, after it the ad counts as watched.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsTypes.h"

namespace Engine {

class Button;
class TextLabel;

class AdStandInPanel : public Component {
public:
    // Editor-set; the panel is the object shown while an ad plays (the component's own object when absent).
    Ref<GameObject> panel;
    Ref<TextLabel> titleText;
    Ref<TextLabel> countdownText;
    Ref<Button> closeButton;

    void Awake() override;
    void LateUpdate() override;

    // "Rewarded video", "Interstitial", "Sponsored page".
    static const char* Title(AdFormat format);

private:
    GameObject* Panel() const;
    int shownSeconds = -1; // the countdown last written, so the text is only rebuilt when it changes
};

} // namespace Engine
