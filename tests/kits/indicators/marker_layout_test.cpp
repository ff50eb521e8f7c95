// Markers sharing the screen: bunched labels stand apart, and far targets in a crowd are
// small marks without labels while the nearest keep their boxes and distances.
#include "kits/indicators/MarkerLayout.h"

#include <cmath>

#include <gtest/gtest.h>

namespace kes::indicators {
namespace {

// Distance decides who keeps its place, not the order in the vector: slot 1 at 84 wins over slot 0
// at 89. Slot 2 is the farthest but stands about 300 to the right, so nothing pushes it.
TEST(MarkerLayout, ALabelThatWouldCoverANearerOneMovesBelowIt) {
    std::vector<MarkerSlot> slots = {{{600, 400}, 89.0f}, {{610, 405}, 84.0f}, {{900, 400}, 95.0f}};
    layoutMarkers(slots);
    EXPECT_EQ(slots[1].labelOffset, glm::vec2(0.0f)) << "the nearest keeps its place";
    EXPECT_LT(slots[0].labelOffset.y, -20.0f) << "the farther of the bunched pair moves down";
    EXPECT_EQ(slots[0].labelOffset.x, 0.0f);
    EXPECT_EQ(slots[2].labelOffset, glm::vec2(0.0f)) << "a label standing alone stays";
}

TEST(MarkerLayout, ThreeBunchedLabelsStackOneUnderAnother) {
    std::vector<MarkerSlot> slots = {
        {{600, 400}, 100.0f}, {{600, 400}, 200.0f}, {{600, 400}, 300.0f}};
    MarkerLayoutRules rules;
    layoutMarkers(slots, rules);
    EXPECT_FLOAT_EQ(slots[0].labelOffset.y, 0.0f);
    EXPECT_FLOAT_EQ(slots[1].labelOffset.y, -rules.labelSize.y) << "below first";
    // An offset counts from the label's usual place, labelDrop under the marker. Twice labelDrop
    // upwards first cancels that drop and then rises by the same amount over the marker.
    EXPECT_FLOAT_EQ(slots[2].labelOffset.y, 2.0f * rules.labelDrop)
        << "then above, as far over the marker as the first hangs under it";
    for (const auto& s : slots) EXPECT_TRUE(s.labelShown);
}

// At the screen's bottom edge a bunch of arrows cannot stack below: the labels go above, and
// those that find no clear place merge into the nearest's.
TEST(MarkerLayout, LabelsWithNoClearPlaceMergeIntoTheNearestOnScreen) {
    std::vector<MarkerSlot> slots;
    // Eight arrows 20 apart, from x 560 to 700, all at height 40. The distances grow with the
    // index, so slot 0 is the nearest.
    for (int i = 0; i < 8; ++i)
        slots.push_back({{560.0f + 20.0f * static_cast<float>(i), 40.0f}, 62.0f + i});
    MarkerLayoutRules rules;
    layoutMarkers(slots, rules);
    EXPECT_TRUE(slots[0].labelShown);
    int shown = 0;
    for (const auto& s : slots) {
        if (!s.labelShown) continue;
        ++shown;
        // Centre height of the label: the marker's height less the usual drop, plus the offset the
        // layout chose. Half the label's height below it must still be on the screen.
        const float y = s.screen.y - rules.labelDrop + s.labelOffset.y;
        EXPECT_GE(y - rules.labelSize.y / 2, 0.0f) << "kept on the screen";
    }
    // Both outcomes have to occur: at least one label besides the nearest finds a place, and at
    // least one is merged away.
    EXPECT_GT(shown, 1);
    EXPECT_LT(shown, 8);
    for (const auto& a : slots)
        for (const auto& b : slots) {
            if (&a == &b || !a.labelShown || !b.labelShown) continue;
            // Comparing offsets alone is enough for the height, because all the markers here share
            // one y. The small allowance keeps rounding from failing labels stacked exactly one
            // height apart.
            const bool apart =
                std::abs(a.screen.x - b.screen.x) >= rules.labelSize.x ||
                std::abs(a.labelOffset.y - b.labelOffset.y) >= rules.labelSize.y - 1e-3f;
            EXPECT_TRUE(apart) << "no two shown labels overlap";
        }
}

// Arrows pinned to the screen's edges: every shown label stays inside the screen and off
// its own arrow.
TEST(MarkerLayout, LabelsAtTheScreensEdgesStayOnItAndClearOfTheirArrows) {
    MarkerLayoutRules rules;
    rules.screenWidth = 1280.0f;
    // Four arrows start at first and follow by step, the nearest at first. For "bottom right" they
    // stand at x 1262, 1250, 1238 and 1226.
    const struct {
        const char* edge;
        glm::vec2 first, step;
    } cases[] = {{"bottom", {600, 30}, {14, 0}},         {"bottom left corner", {20, 30}, {12, 2}},
                 {"bottom right", {1262, 30}, {-12, 0}}, {"top", {640, 690}, {16, 0}},
                 {"left", {20, 300}, {0, 10}},           {"right", {1260, 300}, {0, -10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        std::vector<MarkerSlot> slots;
        for (int i = 0; i < 4; ++i)
            slots.push_back({c.first + c.step * static_cast<float>(i), 62.0f + i});
        layoutMarkers(slots, rules);
        EXPECT_TRUE(slots[0].labelShown) << "the nearest always reads";
        for (const auto& s : slots) {
            if (!s.labelShown) continue;
            // Unlike the bunch above, the full offset is applied on both axes, since a label near
            // a side or corner may have to shift sideways to fit.
            const glm::vec2 at = s.screen - glm::vec2(0.0f, rules.labelDrop) + s.labelOffset;
            const glm::vec2 half = rules.labelSize * 0.5f;
            EXPECT_GE(at.x - half.x, 0.0f);
            EXPECT_LE(at.x + half.x, rules.screenWidth);
            EXPECT_GE(at.y - half.y, 0.0f);
            EXPECT_LE(at.y + half.y, rules.screenHeight);
            // Two boxes are clear of each other when their centres are far enough apart on at
            // least one axis: half the label plus half the marker.
            const bool clear = std::abs(at.x - s.screen.x) >= half.x + rules.markerHalf ||
                               std::abs(at.y - s.screen.y) >= half.y + rules.markerHalf;
            EXPECT_TRUE(clear) << "off its own arrow";
        }
    }
}

// A marker turns compact only when it is both beyond farDistance and outside the nearest three.
// The target at 650 is past 600 but third in rank, so it stays full; the one at 700 is fourth and
// shrinks.
TEST(MarkerLayout, BeyondTheFarDistanceOnlyTheNearestFewKeepAFullMarker) {
    MarkerLayoutRules rules;
    rules.nearestFull = 3;
    rules.farDistance = 600.0f;  // 300, 500 and 650 m are the nearest three
    const struct {
        float distance;
        bool compact;
    } cases[] = {{2000, true}, {700, true},  {650, false}, {900, true},
                 {300, false}, {1200, true}, {500, false}};
    std::vector<MarkerSlot> slots;
    // The distances are deliberately unsorted, and each result is read back at the index it was
    // put in, so the layout must leave the slots in their order. The markers stand 150 apart, from
    // x 100 to 1000.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        slots.push_back({{100.0f + 150.0f * static_cast<float>(i), 300.0f}, cases[i].distance});
    layoutMarkers(slots, rules);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(slots[i].compact, cases[i].compact) << cases[i].distance << " m";
}

}  // namespace
}  // namespace kes::indicators
