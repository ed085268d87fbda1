#pragma once
// The back-off of the interstitial and rewarded loaders: after the n-th failed load in a row the next load
// comes 2^min(6, n) seconds later (2, 4, 8, 16, 32, then 64 s).
#include <algorithm>

namespace Ostrel::Ads {

constexpr float AdRetryDelaySeconds(int retryAttempt) {
    return static_cast<float>(1 << std::clamp(retryAttempt, 0, 6));
}

} // namespace Ostrel::Ads
