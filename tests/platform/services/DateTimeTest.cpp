// The device clock: "now" is UTC plus the offset; the manual clock moves only when told.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "platform/services/DateTime.h"

using namespace kes;

namespace {

struct DateTimeTest : ::testing::Test {
    // The manual clock and the offset belong to the whole process, so each test goes back to the
    // system clock here; that call zeroes the offset as well, as the last test checks.
    void TearDown() override { DateTime::useSystemClock(); }
};

}  // namespace

TEST_F(DateTimeTest, TheManualClockStandsStillUntilAdvanced) {
    DateTime::useManualClock(1'767'225'600.0);  // 2026-01-01T00:00:00Z
    EXPECT_TRUE(DateTime::manual());
    EXPECT_EQ(DateTime::nowIso(), "2026-01-01T00:00:00Z");
    DateTime::advance(1.5);
    DateTime::advance(-100.0);  // time does not run backwards
    EXPECT_DOUBLE_EQ(DateTime::now(), 1'767'225'601.5);
}

TEST_F(DateTimeTest, TheOffsetMovesNowByExactlyWhatItSays) {
    DateTime::useManualClock(1'767'225'600.0);
    DateTime::moveBy(86400.0);
    EXPECT_EQ(DateTime::nowIso(), "2026-01-02T00:00:00Z");
    // Moves add up: 86400 - 172800 leaves an offset of -86400, one day before the manual time. Had
    // this call replaced the offset, the date would be December 30.
    DateTime::moveBy(-2.0 * 86400.0);
    EXPECT_EQ(DateTime::nowIso(), "2025-12-31T00:00:00Z");
    DateTime::setOffset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(DateTime::offset(), -86400.0) << "a non-number leaves the offset alone";
}

TEST_F(DateTimeTest, TheSystemClockIsUtcPlusTheOffset) {
    using namespace std::chrono;
    DateTime::setOffset(3600.0);
    const double utc = duration<double>(system_clock::now().time_since_epoch()).count();
    const double now = DateTime::now();
    // UTC is sampled before now(), so the difference is 3600 plus the time between the calls; the
    // minute above it allows for a slow machine.
    EXPECT_GE(now - utc, 3600.0);
    EXPECT_LT(now - utc, 3600.0 + 60.0);
    DateTime::useSystemClock();
    EXPECT_DOUBLE_EQ(DateTime::offset(), 0.0);
    EXPECT_FALSE(DateTime::manual());
}
