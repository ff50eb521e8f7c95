/*
 * Places labels greedily: slots are visited nearest first, and each label takes the first free
 * place among its home position and a few vertical shifts, so a farther label never displaces a
 * nearer one. A place is free when it fits the screen's height and touches neither the label's own
 * marker nor a label in placed. Results go back into the caller's slots, whose order is left alone
 * because only an index list is sorted.
 */
#include "kits/indicators/MarkerLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kes::indicators {

namespace {

struct Box {
    glm::vec2 centre, half;
    bool overlaps(const Box& o) const {
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
               std::abs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

// Nearest first; targets with no distance count as near.
float sortKey(const MarkerSlot& s) {
    return s.distance < 0.0f ? 0.0f : s.distance;
}

}  // namespace

void layoutMarkers(std::vector<MarkerSlot>& slots, const MarkerLayoutRules& rules) {
    std::vector<std::size_t> order(slots.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps targets at equal distance in the caller's order, so ties are settled
    // the same way each time.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sortKey(slots[a]) < sortKey(slots[b]);
    });
    std::vector<Box> placed;
    const glm::vec2 half = rules.labelSize * 0.5f;
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        MarkerSlot& s = slots[order[rank]];
        s.labelOffset = glm::vec2(0.0f);
        s.labelShown = true;
        // With the default rules, the fifth nearest target (rank 4) turns compact at 700 m but
        // stays full at 500 m.
        s.compact = static_cast<int>(rank) >= rules.nearestFull && sortKey(s) > rules.farDistance;
        if (s.compact || s.distance < 0.0f) {
            s.labelShown = !s.compact;
            continue;
        }
        const glm::vec2 base = s.screen - glm::vec2(0.0f, rules.labelDrop);
        Box home{base, half};
        // std::clamp needs its lower bound not above its upper one, so a width of 0 or one
        // narrower than a label skips the clamp.
        if (rules.screenWidth > 2.0f * half.x)
            home.centre.x = std::clamp(home.centre.x, half.x, rules.screenWidth - half.x);
        const Box marker{s.screen, glm::vec2(rules.markerHalf)};
        auto clear = [&](const Box& b) {
            return b.centre.y - b.half.y >= 0.0f && b.centre.y + b.half.y <= rules.screenHeight &&
                   !b.overlaps(marker) &&
                   std::none_of(placed.begin(), placed.end(),
                                [&](const Box& p) { return p.overlaps(b); });
        };
        Box label = home;
        bool found = clear(home);
        // Further below, then above the marker (as far over it as the home place is under
        // it), one label height further each time.
        for (int shift = 1; !found && shift <= rules.maxShifts; ++shift) {
            const float step = rules.labelSize.y;
            label = home;
            // With a drop of 40 and a height of 24, the tries are 64 below the marker, 40 above,
            // 88 below, 64 above.
            label.centre.y -= static_cast<float>(shift) * step;
            if ((found = clear(label))) break;
            label = home;
            label.centre.y = s.screen.y + rules.labelDrop + static_cast<float>(shift - 1) * step;
            found = clear(label);
        }
        if (!found) {
            s.labelShown = false;
            continue;
        }
        // Measured from the unclamped base, so the offset also carries any sideways move made by
        // the clamp.
        s.labelOffset = label.centre - base;
        placed.push_back(label);
    }
}

}  // namespace kes::indicators
