// Target markers on the heads-up display: the distance label, the marker widgets and a
// marked enemy seen through the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "enemies/Indicator2.h"
#include "enemies/MarkerHud.h"
#include "enemies/Target2.h"
#include "kits/indicators/IndicatorManager.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace kes;

namespace {

// A distance and the exact label it must give. An empty text stands for a distance that is not
// shown.
struct LabelCase {
    float metres;
    const char* text;
};

class DistanceLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DistanceLabel, RoundsDownToWholeMetres) {
    EXPECT_EQ(distanceLabel(GetParam().metres), GetParam().text);
}

// The largest float below 1000 must still read 999, so the text may not round up. 4.0e9 is beyond
// a signed 32-bit integer, so a cast to int would not do. Negative distances and NaN give no
// label, and NaN needs care because every ordered comparison with it is false.
INSTANTIATE_TEST_SUITE_P(Distances, DistanceLabel,
                         ::testing::Values(LabelCase{153.8f, "153 m"}, LabelCase{0.4f, "0 m"},
                                           LabelCase{0.0f, "0 m"},
                                           LabelCase{std::nextafter(1000.0f, 0.0f), "999 m"},
                                           LabelCase{1000.0f, "1000 m"},
                                           LabelCase{4.0e9f, "4000000000 m"}, LabelCase{-0.1f, ""},
                                           LabelCase{std::numeric_limits<float>::lowest(), ""},
                                           LabelCase{std::numeric_limits<float>::quiet_NaN(), ""}));

// A canvas with the marker layer, a camera at the origin looking along +Z.
class MarkedEnemies : public ::testing::Test {
protected:
    // The canvas object gets its components before buildMarkerHud() is handed it. The camera
    // carries the MainCamera tag, and with no rotation set it looks along +Z.
    void SetUp() override {
        engine.buildScope([&] {
            GameObject* eye = engine.createObject("Main Camera");
            eye->setTag("MainCamera");
            camera = eye->addComponent<Camera>();
            hud = engine.createObject("Gameplay canvas");
            hud->addComponent<RectTransform>();
            hud->addComponent<Canvas>();
        });
        manager = buildMarkerHud(engine, hud, settings());
    }
    // Reads boxes when SetUp runs, so a derived fixture has to change the count in its
    // constructor; a change in the test body comes too late for the pool.
    MarkerHudSettings settings() const {
        MarkerHudSettings s;
        s.boxes = boxes;
        s.arrows = 1;
        return s;
    }
    // The enemy is only marked once a frame has run, so a test can still change the target's
    // fields between this call and backend.step().
    Target2* enemy(glm::vec3 at) {
        Target2* t = nullptr;
        engine.buildScope([&] {
            GameObject* o = engine.createObject("Helicopter");
            o->transform().setPosition(at);
            t = o->addComponent<Target2>();
        });
        return t;
    }
    // In screen pixels, the same space as Camera::worldToScreenPoint(), so the two can be compared
    // directly.
    static glm::vec2 centreOf(Indicator2* marker) {
        return marker->getComponent<RectTransform>()->screenCenter();
    }

    // One box by default, which lets a test prove that a marker is reused.
    int boxes = 1;
    Engine engine;
    HeadlessBackend backend{engine};
    Camera* camera = nullptr;
    GameObject* hud = nullptr;
    IndicatorManager* manager = nullptr;
};

// The label must sit on a different object from the marker. An arrow turns with its direction, and
// the text has to be able to stay upright.
TEST_F(MarkedEnemies, AMarkerFindsItsImageAndTheLabelOnItsChild) {
    IndicatorMarker* m = manager->boxPool->GetPooledObject();
    auto* marker = dynamic_cast<Indicator2*>(m);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->indicatorImage.get(), nullptr);
    ASSERT_NE(marker->distanceText.get(), nullptr);
    EXPECT_NE(&marker->distanceText->gameObject(), &marker->gameObject());
    // A negative distance clears the text but leaves the label green; colouring the image is a
    // separate call.
    marker->SetDistanceText(-5.0f);
    EXPECT_EQ(marker->distanceText->text, "");
    EXPECT_EQ(marker->distanceText->color, colors::green);
    marker->SetImageColor(colors::yellow);
    EXPECT_EQ(marker->indicatorImage->color, colors::yellow);
}

// Straight ahead of the camera the box lands in the middle of the 1280 by 720 screen, at (640,
// 360). The target's colour goes to the image only, and the label stays green.
TEST_F(MarkedEnemies, AnEnemyInViewWearsABoxWithItsDistance) {
    Target2* t = enemy({0, 0, 153.8f});
    t->targetColor = colors::yellow;
    backend.step();
    Indicator2* marker = t->indicator.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Type(), 0);
    EXPECT_TRUE(marker->Active());
    const glm::vec2 c = centreOf(marker);
    EXPECT_NEAR(c.x, 640.0f, 0.5f);
    EXPECT_NEAR(c.y, 360.0f, 0.5f);
    EXPECT_EQ(marker->distanceText->text, "153 m");
    EXPECT_EQ(marker->distanceText->color, colors::green);
    EXPECT_EQ(marker->indicatorImage->color, colors::yellow);
}

class ManyMarkedEnemies : public MarkedEnemies {
protected:
    // The constructor runs before SetUp, so the pool is already built with four boxes, one for
    // each enemy in the test.
    ManyMarkedEnemies() { boxes = 4; }
};

TEST_F(ManyMarkedEnemies, EveryBoxSitsOverItsOwnEnemyOnAScaledCanvas) {
    // Markers placed in one frame share the layer's mapping; each must still land on its enemy.
    hud->getComponent<Canvas>()->referenceResolution = {1920.0f, 1080.0f};
    const glm::vec3 at[] = {{0, 0, 150}, {-40, 12, 200}, {30, -20, 120}, {55, 25, 300}};
    std::vector<Target2*> targets;
    for (const glm::vec3& p : at) targets.push_back(enemy(p));
    backend.step();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Indicator2* marker = targets[i]->indicator.get();
        ASSERT_NE(marker, nullptr) << i;
        // The expected place is computed afresh from the camera for each enemy, independently of
        // the mapping the markers share.
        const glm::vec3 want = camera->worldToScreenPoint(at[i]);
        const glm::vec2 c = centreOf(marker);
        EXPECT_NEAR(c.x, want.x, 0.5f) << i;
        EXPECT_NEAR(c.y, want.y, 0.5f) << i;
    }
}

TEST_F(MarkedEnemies, AnEnemyBehindGetsAnEdgeArrowOnItsOwnSideWithUprightText) {
    // Behind and to the right: the camera projects it left of centre, and the mirror
    // through the centre puts the arrow back on the right.
    Target2* t = enemy({50, 0, -100});
    // Guards the premise: if the projection did not flip sides for a point behind the camera, the
    // test would prove nothing about the mirroring.
    ASSERT_LT(camera->worldToScreenPoint(t->transform().position()).x, 640.0f);
    backend.step();
    Indicator2* marker = t->indicator.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Type(), 1);
    const glm::vec2 c = centreOf(marker);
    // Half the width is 640 and 0.9 of it is 576, so the right edge lies at 640 + 576 = 1216.
    EXPECT_NEAR(c.x, 1216.0f, 0.5f) << "on the right edge of the 0.9 rectangle";
    EXPECT_NEAR(c.y, 360.0f, 0.5f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product. No rotation means the arrow points right.
    EXPECT_NEAR(std::abs(glm::dot(marker->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-5f)
        << "pointing right";
    const glm::quat text = marker->distanceText->transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(text, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

// The flag is cleared before the first frame. The enemy still gets its marker; only the text stays
// empty.
TEST_F(MarkedEnemies, WithoutDistanceTextTheLabelIsEmpty) {
    Target2* t = enemy({0, 0, 80});
    t->needDistanceText = false;
    backend.step();
    ASSERT_NE(t->indicator.get(), nullptr);
    EXPECT_EQ(t->indicator->distanceText->text, "");
}

// The marker belongs to the pool, not to the enemy, so the pointer is still good after the enemy
// is gone. With a single box in the pool, the second enemy can only be marked if the first one's
// box came back.
TEST_F(MarkedEnemies, ADestroyedEnemyHandsItsMarkerBackAtOnce) {
    Target2* t = enemy({0, 0, 80});
    backend.step();
    Indicator2* marker = t->indicator.get();
    ASSERT_NE(marker, nullptr);
    engine.destroy(&t->gameObject());
    backend.step();
    EXPECT_FALSE(marker->Active());
    EXPECT_TRUE(manager->targets().empty());
    Target2* next = enemy({0, 0, 90});
    backend.step();
    EXPECT_EQ(next->indicator.get(), marker) << "the pool's one box serves again";
}

}  // namespace
