#include "engine/ui/Image.h"

#include "engine/math/Vector.h"

#include <cmath>

namespace Engine {
namespace {
float ClampFill(float v) {
    return std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
}
} // namespace

// Read through the clamp as well: a content file may hold any number.
float Image::fillAmount() const {
    return ClampFill(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = ClampFill(amount);
}

} // namespace Engine
