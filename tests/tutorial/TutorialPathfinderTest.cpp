// Where the arrow trail puts its arrows along one path segment.
#include "Tutorial/TutorialPathfinder.h"

#include <gtest/gtest.h>

#include <vector>

namespace TutorialTests {

using Ostrel::Tutorial::TutorialPathfinder;

// The expected offsets fit a count of length divided by spacing, rounded down, with the length
// then shared out evenly. For 5.9 at spacing 2 that gives two arrows 2.95 apart; 1.9 gives none.
// The end corner gets no arrow: 6.0 stops at 4.0.
TEST(TutorialPathfinderSegment, ArrowsSpreadEvenlyFromTheStartCorner) {
    struct Case {
        float length;
        std::vector<float> offsets;
    };
    const Case cases[] = {
        {5.9f, {0.0f, 2.95f}}, {1.9f, {}}, {2.0f, {0.0f}}, {6.0f, {0.0f, 2.0f, 4.0f}}, {0.0f, {}}};
    // One vector serves all cases, so each call must replace the earlier points, or the size check
    // would fail.
    std::vector<Engine::Vector3> points;
    for (const Case& c : cases) {
        TutorialPathfinder::SegmentArrowPoints({1, 0, 0}, {1, 0, c.length}, 2.0f, points);
        ASSERT_EQ(points.size(), c.offsets.size()) << "segment of " << c.length;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].z, c.offsets[i], 1e-4f) << "segment of " << c.length;
            EXPECT_FLOAT_EQ(points[i].x, 1.0f);
        }
    }
}

} // namespace TutorialTests
