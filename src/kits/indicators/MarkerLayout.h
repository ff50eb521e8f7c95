#pragma once
// How the markers of one frame share the screen: beyond a distance only the nearest few
// targets carry a full marker with its distance label, the rest a small one without; a
// label that would cover a nearer one moves further below its marker or above it, never over
// the marker itself, and where neither is clear it merges into the nearer one (the bunch
// reads the nearest distance). Labels stay on the screen.
#include <vector>

#include <glm/glm.hpp>

namespace kes::indicators {

struct MarkerSlot {
    glm::vec2 screen{0.0f};  // the marker's centre, pixels
    float distance = 0.0f;   // metres; negative when the target shows no distance
    // Filled in by layoutMarkers.
    bool compact = false;         // a small marker, no label
    glm::vec2 labelOffset{0.0f};  // added to the label's own place, pixels
    bool labelShown = true;       // false when merged into a nearer marker's label
};

struct MarkerLayoutRules {
    float farDistance = 600.0f;         // metres beyond which a target may be shown compact
    int nearestFull = 4;                // this many nearest targets always get a full marker
    glm::vec2 labelSize{96.0f, 24.0f};  // pixels, the label's box under its marker
    float labelDrop = 40.0f;            // pixels from the marker's centre to its label's
    int maxShifts = 3;                  // a label moves at most this many label heights down or up
    float markerHalf = 28.0f;           // pixels, half the marker's box, which labels keep clear of
    float screenHeight = 720.0f;        // labels are kept on the screen
    float screenWidth = 0.0f;           // and, when set, within its width
};

void layoutMarkers(std::vector<MarkerSlot>& slots, const MarkerLayoutRules& rules = {});

}  // namespace kes::indicators
