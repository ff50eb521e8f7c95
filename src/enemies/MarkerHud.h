#pragma once
// The heads-up layer of target markers for the gameplay screen: a box pool, an arrow pool
// and the marker manager, under an element that fills a canvas.
#include "platform/engine/Engine.h"

namespace kes {

class IndicatorManager;

struct MarkerHudSettings {
    int boxes = 8;
    int arrows = 8;
    bool grow = true;       // pools make more markers when a level has more targets
    float boxSize = 56.0f;  // canvas units
    float arrowSize = 40.0f;
    float textSize = 18.0f;
};

// Templates of the two marker kinds: an image with a distance label below it.
Prefab boxMarkerTemplate(const MarkerHudSettings& settings = {});
Prefab arrowMarkerTemplate(const MarkerHudSettings& settings = {});

// Builds the layer under `canvas` (an object with a Canvas) and returns its manager. Targets
// are marked from the moment they are enabled after it, so build it before them.
IndicatorManager* buildMarkerHud(Engine& engine, GameObject* canvas,
                                 const MarkerHudSettings& settings = {});

}  // namespace kes
