#pragma once
// StyleSO: one style option as the style panel shows it: thumbnail, texts, the experience granted when it is
// chosen, the revenue shown, and the hard-currency price of a featured style.
#include "engine/content/ScriptableObject.h"

#include <string>

namespace Ostrel::Styles {

class StyleSO : public Engine::ScriptableObject {
public:
    std::string StyleThumbnailSprite; // image address
    std::string StyleLevelText;
    std::string StyleSelectionPanelHeaderText;
    int ExpBenefit = 0;
    int RevenueBenefit = 0;
    int FeaturedStyleHCPrice = 0;

protected:
    StyleSO() = default;
};

} // namespace Ostrel::Styles
