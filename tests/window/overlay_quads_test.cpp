// The overlay's shapes: rectangles, bars, seven-segment digits and numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/render/window_overlay.h"

namespace {

using cv::render::OverlayQuads;
using cv::render::PixelRect;

// Checks the overlay's shapes by the quads they append, without drawing them. A digit adds one
// quad per lit segment, and a number is built from digits, so counting quads shows which digits
// were made. The corners then show where the shapes lie.
TEST(OverlayQuads, DigitsLightTheirSegments) {
    // Segments per digit of a seven-segment display.
    const int expected[10] = {6, 2, 5, 5, 4, 5, 6, 3, 7, 6};
    // Placed away from the origin, so that a digit drawn without the box's offset falls outside
    // it.
    const PixelRect box{{10, 10}, {40, 60}};
    for (int d = 0; d < 10; ++d) {
        OverlayQuads q;
        q.digit(d, box, glm::vec4(1.0f));
        EXPECT_EQ(q.quads().size(), static_cast<std::size_t>(expected[d])) << "digit " << d;
        for (const auto& quad : q.quads()) {
            for (const glm::vec2& p : quad.corners) {
                EXPECT_GE(p.x, box.min.x);
                EXPECT_LE(p.x, box.max.x);
                EXPECT_GE(p.y, box.min.y);
                EXPECT_LE(p.y, box.max.y);
            }
        }
    }
    OverlayQuads none;
    // Values outside 0 to 9 add no quads.
    none.digit(-1, box, glm::vec4(1.0f));
    none.digit(10, box, glm::vec4(1.0f));
    EXPECT_TRUE(none.empty());
}

TEST(OverlayQuads, NumbersAreRightAlignedAndNeverNegative) {
    struct Case {
        int value;
        std::size_t quads;  // segments of all its digits
    };
    // A negative value is drawn as 0, so -4 gives the six segments of a single zero.
    const Case cases[] = {{0, 6}, {7, 3}, {10, 2 + 6}, {128, 2 + 5 + 7}, {-4, 6}};
    const PixelRect box{{0, 0}, {200, 20}};
    for (const Case& c : cases) {
        OverlayQuads q;
        q.number(c.value, box, glm::vec4(1.0f));
        EXPECT_EQ(q.quads().size(), c.quads) << c.value;
        float right = 0.0f;
        for (const auto& quad : q.quads()) {
            for (const glm::vec2& p : quad.corners) right = std::max(right, p.x);
        }
        // Each case ends in 0, 7 or 8, which light a segment on the right, so the last digit must
        // touch the box's edge.
        EXPECT_FLOAT_EQ(right, box.max.x) << c.value;
    }
}

TEST(OverlayQuads, ABarHasItsLengthAndThickness) {
    OverlayQuads q;
    q.bar({0, 0}, {30, 40}, 4.0f, glm::vec4(1.0f));
    q.bar({5, 5}, {5, 5}, 4.0f, glm::vec4(1.0f));  // no length: nothing
    ASSERT_EQ(q.quads().size(), 1u);
    const auto& c = q.quads()[0].corners;
    // Corners 0 to 1 run along the bar and 0 to 3 across it; a step of (30, 40) is 50 long.
    EXPECT_NEAR(glm::length(c[1] - c[0]), 50.0f, 1e-4f);
    EXPECT_NEAR(glm::length(c[3] - c[0]), 4.0f, 1e-4f);
}

}  // namespace
