// The helicopter movement rules at their bounds.
#include <gtest/gtest.h>

#include "enemies/HelicopterRules.h"
#include "platform/engine/Transform.h"

using namespace kes;
using namespace kes::helicopter;

namespace {

using K = BaseGuardEase::Kind;

// One row per band or bound. The expected list is compared as a whole, so the order of the eases
// matters as well as their values.
struct BandCase {
    const char* name;
    float distance;
    float localHeight;
    std::vector<BaseGuardEase> expected;  // player at height 100
};

class BaseGuardBands : public ::testing::TestWithParam<BandCase> {};

// The player's height is fixed at 100, so an expected Height is that plus an offset. At distance
// 50, local height 25 gives 100 - 70 = 30 and local height 20 gives 100 + 70 = 170. At distance
// 900, local height 25 gives 100 - 700 = -600, while 20 gives no height ease.
TEST_P(BaseGuardBands, ApplyInOrderWithStrictBounds) {
    const BandCase& c = GetParam();
    EXPECT_EQ(baseGuardEases(c.distance, c.localHeight, 100.0f), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Distances, BaseGuardBands,
                         ::testing::Values(
                             // On a bound the band whose bound is met does not act.
                             BandCase{"at800", 800, 25, {}},
                             BandCase{"at700", 700, 25, {{K::Size, 0.45f}}},
                             BandCase{"at500", 500, 25, {{K::Height, 100}}},
                             BandCase{"at400", 400, 25, {{K::Height, 100}}},
                             BandCase{"at100", 100, 25, {{K::Size, 0.35f}}},
                             // Two bands in one frame.
                             BandCase{"closeAndHigh", 50, 25, {{K::Size, 0.35f}, {K::Height, 30}}},
                             BandCase{"closeAndLow", 50, 20, {{K::Size, 0.35f}, {K::Height, 170}}},
                             BandCase{"mid", 600, 25, {{K::Size, 0.45f}, {K::Height, 100}}},
                             BandCase{"near", 450, 25, {{K::Size, 0.4f}, {K::Height, 100}}},
                             BandCase{"farAndHigh", 900, 25, {{K::Height, -600}, {K::Size, 0.7f}}},
                             BandCase{"farAndLow", 900, 20, {{K::Size, 0.7f}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The step sits exactly at -547, which already belongs to the low side: -546.9 gives -30, -547
// gives 3. The results are offsets from the player's height.
TEST(AttackerTargetHeight, ClimbsAboveThePlayerOnlyAtOrBelowTheLowAltitude) {
    EXPECT_EQ(attackerTargetHeight(0.0f), -30.0f);
    EXPECT_EQ(attackerTargetHeight(-546.9f), -30.0f);
    EXPECT_EQ(attackerTargetHeight(-547.0f), 3.0f);
    EXPECT_EQ(attackerTargetHeight(-2000.0f), 3.0f);
}

// Worked through: height 50 - 30 = 20, and z is 0 - 20 * 1 = -20, so the goal is 20 behind a
// heading along +Z.
TEST(AttackerGoal, LiesAgainstTheHeadingAtTheTargetDistance) {
    const glm::vec3 g = attackerGoal({10, 50, 0}, {0, 0, 1}, -30, 20);
    EXPECT_NEAR(glm::distance(g, glm::vec3(10, 20, -20)), 0.0f, 1e-5f);
}

// Zero is +Z, 90 is +X, and the height difference of 5 has no effect. Going from (1, 0, 1) to the
// origin is -1 on both axes, which gives -135 rather than 225.
TEST(Bearing, IsTheCompassDirectionFromThePlayer) {
    EXPECT_NEAR(bearingDegrees({0, 0, 0}, {0, 5, 10}), 0.0f, 1e-4f);
    EXPECT_NEAR(bearingDegrees({0, 0, 0}, {10, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(bearingDegrees({1, 0, 1}, {0, 0, 0}), -135.0f, 1e-4f);
}

}  // namespace
