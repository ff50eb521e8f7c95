// Screen geometry of the markers on a 1280 x 720 screen (arrow rectangle 0.9 of it).
#include <gtest/gtest.h>

#include <cmath>

#include "kits/indicators/IndicatorMath.h"

using namespace kes::indicators;

namespace {

// Half extents measured from the centre, not corners: 640 * 0.9 = 576 and 360 * 0.9 = 324. The
// arrows therefore run from x 64 to 1216 and from y 36 to 684.
const glm::vec3 kCentre{640, 360, 0};
const glm::vec3 kBounds{576, 324, 0};

TEST(OnScreen, IsStrictlyInsideAndInFront) {
    EXPECT_TRUE(onScreen({1, 1, 1}, 1280, 720));
    EXPECT_TRUE(onScreen({1279.5f, 719.5f, 0.01f}, 1280, 720));
    EXPECT_FALSE(onScreen({0, 360, 10}, 1280, 720)) << "the left edge is off screen";
    EXPECT_FALSE(onScreen({1280, 360, 10}, 1280, 720));
    EXPECT_FALSE(onScreen({640, 0, 10}, 1280, 720));
    EXPECT_FALSE(onScreen({640, 720, 10}, 1280, 720));
    EXPECT_FALSE(onScreen({640, 360, 0}, 1280, 720)) << "at the camera plane";
    EXPECT_FALSE(onScreen({640, 360, -5}, 1280, 720));
}

struct ArrowCase {
    const char* name;
    glm::vec3 screenPoint;
    glm::vec2 expected;
    float angleDegrees;
};

class ArrowPlacementCases : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowPlacementCases, SitOnTheBoundsRectangleTowardTheTarget) {
    const ArrowCase& c = GetParam();
    const ArrowPlacement a = arrowPlacement(c.screenPoint, kCentre, kBounds);
    EXPECT_NEAR(a.position.x, c.expected.x, 0.01f);
    EXPECT_NEAR(a.position.y, c.expected.y, 0.01f);
    EXPECT_EQ(a.position.z, 0.0f);
    // The angle comes back in radians; 57.29578 turns it into degrees.
    EXPECT_NEAR(a.angle * 57.29578f, c.angleDegrees, 0.01f);
}

// The offset from the centre is scaled until it meets the nearer side of the rectangle. For
// upperRightCorner the offset is (1000, 1000), and the height limit of 324 is met before 576, so
// the arrow sits at (640 + 324, 360 + 324). For behindRight the offset (1360, 100) is first turned
// into (-1360, -100), then shrunk by 576 / 1360, which puts the arrow on the left side.
INSTANTIATE_TEST_SUITE_P(
    Targets, ArrowPlacementCases,
    ::testing::Values(
        ArrowCase{"right", {2000, 360, 10}, {1216, 360}, 0},
        ArrowCase{"leftEdge", {0, 360, 10}, {64, 360}, 180},
        ArrowCase{"straightUp", {640, 5000, 10}, {640, 684}, 90},
        ArrowCase{"straightDown", {640, -5000, 10}, {640, 36}, -90},
        ArrowCase{"upperRightCorner", {1640, 1360, 10}, {964, 684}, 45},
        ArrowCase{"shallowLeft", {-1000, 200, 10}, {64, 360 - 576 * 160.0f / 1640}, -174.4277f},
        // Behind the camera the point is mirrored through the centre.
        ArrowCase{"behindRight", {2000, 460, -10}, {64, 360 - 576 * 100.0f / 1360}, -175.7941f},
        ArrowCase{"behindBelow", {700, -3000, -1}, {640 - 324 * 60.0f / 3360, 684}, 90 + 1.0230f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
