/*
 * Builds the marker layer in code: two pools and the manager that draws on them, all under one
 * element stretched over the canvas. Each pool receives a template, a callable that creates a
 * complete marker with its image, label and Indicator2. The two marker pictures are generated once
 * and shared by the markers that use them.
 */
#include "enemies/MarkerHud.h"

#include <cmath>

#include "enemies/Indicator2.h"
#include "kits/indicators/IndicatorManager.h"
#include "kits/indicators/IndicatorPool.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace kes {

namespace {

constexpr int kPicture = 64;

// Four corner brackets: reads as a target box without hiding the target.
std::shared_ptr<Sprite> boxSprite() {
    static const std::shared_ptr<Sprite> sprite = Sprite::brackets(kPicture, 5, 20, "Target box");
    return sprite;
}

// A solid triangle pointing along +X, the direction an arrow marker is turned toward.
std::shared_ptr<Sprite> arrowSprite() {
    static const std::shared_ptr<Sprite> sprite = [] {
        auto t = std::make_shared<Texture2D>(kPicture, kPicture, colors::clear);
        for (int y = 0; y < kPicture; ++y)
            for (int x = 0; x < kPicture; ++x) {
                // Samples the pixel's centre: u runs from left to right and v is the distance from
                // the horizontal middle line. The allowed v shrinks linearly from 0.42 at u = 0.2
                // to 0 at u = 1, so at u = 0.6 it is 0.21.
                const float u = (x + 0.5f) / kPicture, v = std::abs((y + 0.5f) / kPicture - 0.5f);
                // Base at a fifth of the width, tip at the right edge.
                if (u > 0.2f && v < 0.42f * (1.0f - u) / 0.8f) t->setPixel(x, y, colors::white);
            }
        t->apply();
        return Sprite::create(t, glm::vec4(0), "Target arrow");
    }();
    return sprite;
}

Prefab markerTemplate(IndicatorType type, const MarkerHudSettings& s) {
    // The settings are captured by value because the template may run long after the call, when a
    // default argument's temporary object is already gone.
    return [type, s](Engine& e) {
        const bool box = type == IndicatorType::Box;
        GameObject* o = e.createObject(box ? "Box marker" : "Arrow marker");
        auto* rect = o->addComponent<RectTransform>();
        // Both anchors sit at the parent's minimum corner, so sizeDelta is the marker's full size
        // and Indicator2::placeAt can measure from anchorMin alone.
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        rect->sizeDelta = glm::vec2(box ? s.boxSize : s.arrowSize);
        auto* image = o->addComponent<Image>();
        image->sprite = box ? boxSprite() : arrowSprite();
        image->raycastTarget = false;

        GameObject* label = e.createObject("Distance", &o->transform());
        auto* labelRect = label->addComponent<RectTransform>();
        // Pins the label's top middle to the marker's bottom middle, 4 units lower.
        // Indicator2::setLabel computes from this same bottom middle point, so change the two
        // together.
        labelRect->anchorMin = labelRect->anchorMax = {0.5f, 0.0f};
        labelRect->pivot = {0.5f, 1.0f};
        labelRect->sizeDelta = {120.0f, s.textSize * 1.4f};
        labelRect->anchoredPosition = {0.0f, -4.0f};
        auto* text = label->addComponent<Text>();
        text->fontSize = s.textSize;
        text->wrap = false;
        text->outline = true;

        // Added last, so that the RectTransform, Image and label text that Indicator2::awake looks
        // for are already there.
        o->addComponent<Indicator2>()->indicatorType = static_cast<int>(type);
        return o;
    };
}

// Gives the pool its own object stretched over the layer, so that the pool's rect matches the area
// the markers are placed in.
IndicatorPool* pool(Engine& e, GameObject* layer, const char* name, Prefab prefab, int count,
                    bool grow) {
    GameObject* o = e.createObject(name, &layer->transform());
    o->addComponent<RectTransform>()->stretchToParent();
    auto* p = o->addComponent<IndicatorPool>();
    p->markerTemplate = std::move(prefab);
    p->pooledAmount = count;
    p->shouldExpand = grow;
    return p;
}

}  // namespace

Prefab boxMarkerTemplate(const MarkerHudSettings& s) {
    return markerTemplate(IndicatorType::Box, s);
}
Prefab arrowMarkerTemplate(const MarkerHudSettings& s) {
    return markerTemplate(IndicatorType::Arrow, s);
}

IndicatorManager* buildMarkerHud(Engine& engine, GameObject* canvas, const MarkerHudSettings& s) {
    IndicatorManager* manager = nullptr;
    engine.buildScope([&] {
        GameObject* layer = engine.createObject("Target markers", &canvas->transform());
        layer->addComponent<RectTransform>()->stretchToParent();
        IndicatorPool* boxes =
            pool(engine, layer, "Box markers", boxMarkerTemplate(s), s.boxes, s.grow);
        IndicatorPool* arrows =
            pool(engine, layer, "Arrow markers", arrowMarkerTemplate(s), s.arrows, s.grow);
        // The manager sits on the layer itself, above both pools, and is handed them directly
        // rather than having to search.
        manager = layer->addComponent<IndicatorManager>();
        manager->boxPool = boxes;
        manager->arrowPool = arrows;
    });
    return manager;
}

}  // namespace kes
