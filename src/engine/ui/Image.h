#pragma once
// Image: a sprite (named by its asset address) drawn in the widget's rectangle, tinted by the colour. A
// filled image shows only `fillAmount` (0 to 1) of itself, the way the fill method reads it: a progress bar
// filled from the left, a radial countdown.
#include "engine/content/EnumNames.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <> struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, std::string_view> names[] = {{ImageType::Simple, "Simple"},
                                                                       {ImageType::Sliced, "Sliced"},
                                                                       {ImageType::Tiled, "Tiled"},
                                                                       {ImageType::Filled, "Filled"}};
    static constexpr bool defined = true;
};
template <> struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, std::string_view> names[] = {
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial90, "Radial90"},
        {FillMethod::Radial180, "Radial180"},
        {FillMethod::Radial360, "Radial360"}};
    static constexpr bool defined = true;
};

class Image : public Graphic {
public:
    std::string sprite; // asset address, empty for a plain rectangle of colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin =
        0; // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: the start corner/side
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const;
    // Clamped to [0, 1]; anything that is not a number reads as 0.
    void SetFillAmount(float amount);

private:
    friend struct UiRegistration;
    float fillAmount_ = 1.0f;
};

} // namespace Engine
