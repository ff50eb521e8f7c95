// Layout maths and widget behaviour, headless.
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiPainter.h"

namespace kes::test {
namespace {

class Widgets : public UiFixture {
protected:
    RectTransform* element(GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                           glm::vec2 pos, glm::vec2 size) {
        RectTransform* rt = nullptr;
        engine.buildScope([&] {
            rt = engine.createObject("E", &parent->transform())->addComponent<RectTransform>();
            rt->anchorMin = aMin;
            rt->anchorMax = aMax;
            rt->pivot = pivot;
            rt->anchoredPosition = pos;
            rt->sizeDelta = size;
        });
        return rt;
    }
};

void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

TEST_F(Widgets, AnchorsPivotAndSizePlaceTheRect) {
    struct Case {
        const char* what;
        glm::vec2 aMin, aMax, pivot, pos, size;
        Rect expected;  // screen pixels
    };
    // The size adds to the anchored span, and the pivot is the point of the rect that sits at
    // anchor plus offset. Top right: (1280, 720) plus (-10, -10) gives (1270, 710), and pivot (1,
    // 1) puts the corner 100 left and 50 below, at (1170, 660). Stretched: 1280 - 40 = 1240 wide
    // and 720 - 20 = 700 high, centred, which leaves margins of 20 and 10.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1240, 700}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {0, 5, 1280, 80}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = element(canvas, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        const Rect r = rt->screenRect();
        expectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.what);
    }
}

TEST_F(Widgets, ChildrenAreLaidOutInTheirParentsRect) {
    RectTransform* parent = element(canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    RectTransform* child =
        element(&parent->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 40});
    // The parent's top middle is (300, 300). Ten down gives (300, 290), and pivot (0.5, 1) places
    // the corner 50 left and 40 below, at (250, 250).
    expectRect(child->screenRect(), 250, 250, 100, 40, "top middle of the parent");
    parent->gameObject().transform().setLocalScale({2, 2, 1});
    // The parent's pivot is its corner at (100, 100). The child's offset of 150 doubles to 300 on
    // both axes, so it starts at (400, 400) and is 200 x 80.
    expectRect(child->screenRect(), 400, 400, 200, 80, "parent scaled about its pivot");
    EXPECT_TRUE(child->containsScreenPoint({450, 420}));
    EXPECT_FALSE(child->containsScreenPoint({390, 420}));
}

TEST_F(Widgets, AFrozenLayoutGivesTheSamePlacesAndTheNextFreezeSeesWhatMovedBetween) {
    RectTransform* parent = element(canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    RectTransform* child =
        element(&parent->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 40});
    const Rect unfrozen = child->screenRect();
    {
        const RectTransform::Frozen frozen;
        expectRect(child->screenRect(), unfrozen.x, unfrozen.y, unfrozen.width, unfrozen.height,
                   "the same place while frozen");
        const RectTransform::Frozen inner;  // a freeze inside another changes nothing
        expectRect(child->screenRect(), unfrozen.x, unfrozen.y, unfrozen.width, unfrozen.height,
                   "the same place in a nested freeze");
    }
    // Moved and resized between two paints: the next freeze works the places out anew.
    parent->anchoredPosition = {300, 100};
    parent->sizeDelta = {600, 200};
    // A place kept from the first freeze would still give x = 250. Worked out anew, the parent's
    // top middle is 300 + 600 / 2 = 600, and less half the child's width that is 550.
    const RectTransform::Frozen frozen;
    expectRect(child->screenRect(), 550, 250, 100, 40, "moved with its parent");
}

TEST_F(Widgets, RotatedRectHitsFollowTheRotation) {
    // Centred on (640, 360), the bar spans x 440 to 840 and y 350 to 370. Turned by 90 degrees it
    // spans x 630 to 650 and y 160 to 560, so (800, 360) drops out and (640, 520) comes in.
    RectTransform* bar = element(canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {640, 360}, {400, 20});
    EXPECT_TRUE(bar->containsScreenPoint({800, 360}));
    bar->gameObject().transform().setLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(bar->containsScreenPoint({800, 360}));
    EXPECT_TRUE(bar->containsScreenPoint({640, 520}));
}

TEST_F(Widgets, CanvasScalesItsReferenceResolutionToTheWindow) {
    struct Case {
        glm::ivec2 screen;
        float match;
        float scale;
    };
    // The scale blends the width ratio w / 1280 and the height ratio h / 720: match 0 takes the
    // first, 1 the second. At 1280 x 1440 the ratios are 1 and 2, and match 0.5 gives their
    // geometric mean, sqrt(2), not the average 1.5.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},  {{2560, 1440}, 0.5f, 2.0f},
        {{640, 360}, 0.0f, 0.5f},   {{1280, 1440}, 0.0f, 1.0f},
        {{1280, 1440}, 1.0f, 2.0f}, {{1280, 1440}, 0.5f, std::sqrt(2.0f)},
    };
    Canvas* c = canvas->getComponent<Canvas>();
    for (const Case& k : cases) {
        input->setScreenSize(k.screen);
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f)
            << k.screen.x << "x" << k.screen.y << " match " << k.match;
    }
    // A button keeps its place relative to the screen when the window doubles.
    input->setScreenSize({2560, 1440});
    c->matchWidthOrHeight = 0.5f;
    Button* b = button("Play", 100, 100);
    expectRect(b->gameObject().getComponent<RectTransform>()->screenRect(), 200, 200, 400, 120,
               "doubled");
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    // (550, 300) lies in the doubled rect, x 200 to 600 and y 200 to 320, but outside the
    // undoubled one, so the click lands only if hit testing uses the scaled rect.
    mouseClick({550, 300});
    EXPECT_EQ(clicks, 1);
}

// Area covered by a painter's triangles.
float paintedArea(const Graphic& g) {
    UiPainter p;
    // The identity transform keeps the vertices in the graphic's own units, so the area does not
    // depend on the canvas scale.
    p.setTransform(glm::mat3(1.0f));
    g.paint(p);
    float area = 0.0f;
    for (const auto& b : p.batches())
        for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const glm::vec2 a = b.vertices[i].position, c = b.vertices[i + 1].position,
                            d = b.vertices[i + 2].position;
            // Half the cross product of two edges is the triangle's area; abs() makes the winding
            // order irrelevant. Overlapping triangles count twice, so painting a part twice shows
            // up as too much area.
            area += std::abs((c.x - a.x) * (d.y - a.y) - (d.x - a.x) * (c.y - a.y)) * 0.5f;
        }
    return area;
}

TEST_F(Widgets, FilledImagesCoverTheirFillAmount) {
    Image* img = nullptr;
    engine.buildScope([&] {
        img = ui::fillImage(canvas, "Fill", ui::at({0, 0}, {0, 0}, {200, 100}),
                            FillMethod::Radial360, 1.0f);
    });
    // Bars fill in proportion; a radial sweep is even by angle, so quarters cover quarters.
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.8f, 1.0f}) {
                // A sweep by angle over a 200 x 100 rect covers area in proportion at whole
                // quarters but not in between, so 0.1 and 0.8 are left out for the radial fill:
                // 0.8 * 4 rounds to 3, and 0.75 is not 0.8. At 0.25 the area is 5000 for each
                // method and origin.
                if (m == FillMethod::Radial360 && amount != 0.25f * std::round(amount * 4.0f))
                    continue;
                img->fillMethod = m;
                img->fillOrigin = origin;
                img->setFillAmount(amount);
                EXPECT_NEAR(paintedArea(*img), amount * 200 * 100, 1.0f)
                    << int(m) << " origin " << origin << " amount " << amount;
            }
    img->setFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->setFillAmount(-2.0f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    // Ordered comparisons with NaN are false, so a plain range clamp can let it through; it has to
    // end up as 0 all the same.
    img->setFillAmount(std::nanf(""));
    EXPECT_EQ(img->fillAmount(), 0.0f) << "a bad amount draws nothing rather than garbage";
}

TEST_F(Widgets, NativeSizeTakesTheSpritesSize) {
    Image* img = nullptr;
    engine.buildScope([&] {
        img = ui::image(canvas, "Coin", ui::at({0, 0}, {0, 0}, {10, 10}), iconSprite(Icon::Coin));
    });
    // The image is built at 10 x 10, so the 128 must come from the sprite.
    img->setNativeSize();
    const Rect r = img->rectTransform()->rect();
    EXPECT_EQ(r.width, 128.0f);
    EXPECT_EQ(r.height, 128.0f);
}

TEST_F(Widgets, SliderFollowsPressAndDragAndNotifies) {
    Slider* s = nullptr;
    engine.buildScope([&] {
        s = ui::slider(canvas, "Volume", ui::at({0, 0}, {100, 100}, {400, 30}), 0.0f);
    });
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // The track runs from x = 100 to 500, so x = 200 is (200 - 100) / 400 = 0.25, x = 400 is 0.75,
    // and x = 900 is past the end and gives 1. The press alone already sets the value.
    input->feedMouseMove({200, 115});
    input->feedMouseButton(MouseButton::Left, true);
    frames();
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    input->feedMouseMove({400, 115});
    frames();
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    input->feedMouseMove({900, 115});
    input->feedMouseButton(MouseButton::Left, false);
    frames();
    EXPECT_EQ(s->value(), 1.0f) << "clamped at the end";
    EXPECT_EQ(seen.back(), 1.0f);
    s->setValueWithoutNotify(0.3f);
    // The press, the move and the release notified once each; the silent set adds nothing.
    EXPECT_EQ(seen.size(), 3u);
    // The fill bar ends at the value.
    frames();
    EXPECT_NEAR(s->fillRect->screenRect().width, 0.3f * 400, 1e-3f);
    s->wholeNumbers = true;
    s->maxValue = 7;
    s->setValue(3.4f);
    EXPECT_EQ(s->value(), 3.0f);
}

TEST_F(Widgets, ScrollViewDragsItsContentAndKeepsTheScrollbarInStep) {
    ScrollRect* view = nullptr;
    engine.buildScope([&] {
        view = ui::scrollView(canvas, "List", ui::at({0, 0}, {100, 100}, {300, 200}), {0, 800});
    });
    frames();
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4f) << "a list starts at its top";
    Scrollbar* bar = view->verticalScrollbar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
    // The bar's size follows the visible share, 200 of 800 units or 0.25, hence the bound of 0.3.
    EXPECT_LT(bar->size, 0.3f);
    UiEvents::drag({200, 150}, {200, 400}, 5);  // finger pushes the list up
    frames();
    EXPECT_LT(view->verticalNormalizedPosition(), 0.9f);
    EXPECT_NEAR(bar->value(), view->verticalNormalizedPosition(), 1e-4f);
    // 1350 pixels is more than the 600 units of hidden content, so the list must stop at its end.
    UiEvents::drag({200, 150}, {200, 1500}, 5);
    frames();
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-4f) << "clamped at the bottom";
    // No frame runs after this, so the list must already have moved when setValue() returns.
    bar->setValue(0.5f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-3f) << "the scrollbar moves the list";
}

TEST_F(Widgets, ButtonsInsideAScrollViewClickUnlessDragged) {
    ScrollRect* view = nullptr;
    Button* row = nullptr;
    engine.buildScope([&] {
        view = ui::scrollView(canvas, "List", ui::at({0, 0}, {100, 100}, {300, 200}), {0, 800});
        row = ui::button(&view->content->gameObject(), "Row", ui::at({0, 1}, {10, -10}, {200, 50}),
                         "Row");
        row->gameObject().getComponent<RectTransform>()->pivot = {0, 1};
    });
    frames();
    int clicks = 0;
    row->onClick.addListener([&] { ++clicks; });
    EXPECT_TRUE(UiEvents::click(*row).ok);
    EXPECT_EQ(clicks, 1);
    const glm::vec2 c = row->gameObject().getComponent<RectTransform>()->screenCenter();
    // The press starts on the row, and the list moves along with the finger, so the row may still
    // be under it at the release. The click has to be dropped because a drag began, not because
    // the pointer left.
    UiEvents::drag(c, c + glm::vec2(0, 60), 3);
    EXPECT_EQ(clicks, 1) << "a drag scrolls instead of clicking";
}

TEST_F(Widgets, ScrollbarPressOnTheTrackJumpsAndDragFollows) {
    Scrollbar* bar = nullptr;
    engine.buildScope([&] {
        bar = ui::scrollbar(canvas, "Bar", ui::at({0, 0}, {100, 100}, {400, 20}),
                            ScrollbarDirection::LeftToRight);
    });
    // With size 0.2 the handle is 80 of the 400 units, and at value 0 it covers x 100 to 180, so a
    // press at 300 hits bare track. Centring the handle there puts its left end at 260, and (260 -
    // 100) / 320 of free travel is 0.5.
    bar->size = 0.2f;
    bar->setValueWithoutNotify(0.0f);
    // -1 is outside the bar's value range, so `last` shows whether the listener ran at all.
    float last = -1.0f;
    bar->onValueChanged.addListener([&](float v) { last = v; });
    UiEvents::clickAt({300, 110});  // the middle of the track
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(last, 0.5f, 1e-3f);
}

TEST(Text, LayoutMeasuresAlignsAndWraps) {
    const Font& f = Font::get();
    ASSERT_TRUE(f.loaded()) << f.error();
    EXPECT_GT(f.lineWidth("WWW", 20), f.lineWidth("iii", 20));
    EXPECT_NEAR(f.lineWidth("Kestrovane", 40), 2.0f * f.lineWidth("Kestrovane", 20), 1e-3f);
    const auto lines = f.wrapLines("one two three four five six", 20, 90);
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) EXPECT_LE(f.lineWidth(l, 20), 90.0f) << l;
    // Alignment: right-aligned glyphs end at the right edge, centred ones sit in the middle.
    const glm::vec2 rect(300, 100);
    auto right = f.layout("Go", 30, rect, TextAnchor::MiddleRight, false);
    auto centre = f.layout("Go", 30, rect, TextAnchor::MiddleCenter, false);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_NEAR(right.back().max.x, 300.0f, 4.0f);
    const float mid = (centre.front().min.x + centre.back().max.x) * 0.5f;
    EXPECT_NEAR(mid, 150.0f, 4.0f);
    // y grows upwards, so text at the top of the 100-unit rect has its upper edge near 100.
    auto upper = f.layout("Go", 30, rect, TextAnchor::UpperLeft, false);
    EXPECT_GT(upper.front().max.y, 85.0f);
    EXPECT_LE(upper.front().max.y, 100.5f);
}

TEST(Text, BadBytesAndMissingGlyphsAreLaidOutAsTheReplacementGlyph) {
    const auto cps =
        decodeUtf8(std::string("a\xC3\xA9\xFF"
                               "b\xE2\x98"));
    // C3 A9 is a valid pair. FF can't begin a sequence and becomes one U+FFFD, and the cut-off E2
    // 98 becomes one for both bytes, not one each. Decoding resumes right after a bad part, so 'b'
    // survives.
    const std::u32string expected = {U'a', U'\u00E9', 0xFFFD, U'b', 0xFFFD};
    EXPECT_EQ(cps, expected);
    const Font& f = Font::get(true);
    ASSERT_TRUE(f.loaded()) << f.error();
    // A glyph the face lacks (the rocket) is drawn as the replacement glyph, and so is a
    // malformed byte: the line is laid out exactly as if those were written.
    const glm::vec2 rect(400, 50);
    const auto missing =
        f.layout("\xF0\x9F\x9A\x80 jet \xE2\x98\x85", 24, rect, TextAnchor::MiddleLeft, true);
    const auto replaced =
        f.layout("\xEF\xBF\xBD jet \xE2\x98\x85", 24, rect, TextAnchor::MiddleLeft, true);
    const auto malformed =
        f.layout("\xFF jet \xE2\x98\x85", 24, rect, TextAnchor::MiddleLeft, true);
    ASSERT_EQ(missing.size(), 5u) << "replacement, j, e, t and the star; spaces draw nothing";
    ASSERT_EQ(replaced.size(), missing.size());
    ASSERT_EQ(malformed.size(), missing.size());
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // Equal `min` means the same place, and equal `uvMin` the same glyph in the texture.
        EXPECT_EQ(missing[i].min, replaced[i].min) << i;
        EXPECT_EQ(missing[i].uvMin, replaced[i].uvMin) << i;
        EXPECT_EQ(malformed[i].min, replaced[i].min) << i;
        if (i > 0) {
            EXPECT_GT(missing[i].min.x, missing[i - 1].min.x) << "left to right, " << i;
        }
        EXPECT_GE(missing[i].min.x, 0.0f);
        EXPECT_LE(missing[i].max.x, rect.x);
    }
    EXPECT_FLOAT_EQ(f.lineWidth("\xF0\x9F\x9A\x80 jet", 24), f.lineWidth("\xEF\xBF\xBD jet", 24));
}

TEST(Icons, EveryIconIsPaintedAndDistinct) {
    std::vector<std::vector<std::uint8_t>> seen;
    for (int i = 0; i < int(Icon::Count); ++i) {
        auto s = iconSprite(Icon(i));
        ASSERT_TRUE(s && s->texture) << iconName(Icon(i));
        EXPECT_EQ(s, iconSprite(Icon(i))) << "made once and shared";
        // The icon's own cell of the shared texture.
        std::vector<std::uint8_t> d;
        int covered = 0;
        for (int y = 0; y < int(s->rect.w); ++y)
            for (int x = 0; x < int(s->rect.z); ++x) {
                // The sprite's rect holds the cell's corner in x and y and its size in z and w, so
                // the loops stay inside this icon's part of the shared texture.
                const Color c = s->texture->getPixel(int(s->rect.x) + x, int(s->rect.y) + y);
                covered += c.a > 0.5f;
                d.push_back(static_cast<std::uint8_t>(c.a * 255.0f));
            }
        EXPECT_EQ(s->rect.z, 128.0f);
        const float share = float(covered) / float(128 * 128);
        EXPECT_GT(share, 0.08f) << iconName(Icon(i));
        EXPECT_LT(share, 0.9f) << iconName(Icon(i));
        // Only alpha is compared, so two icons that differ in colour alone count as the same and
        // fail.
        for (const auto& other : seen) EXPECT_NE(other, d) << iconName(Icon(i));
        seen.push_back(d);
    }
}

}  // namespace
}  // namespace kes::test
