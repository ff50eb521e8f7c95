// Rotators, the float-and-turn effect, the scrolling texture, the tint pulse and the
// wake-up row, headless.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "effects/Animator.h"
#include "effects/MaterialTintFader.h"
#include "effects/PlayAnimatins.h"
#include "effects/Rotators.h"
#include "effects/SmoothFloatingAndRotatingEffect.h"
#include "effects/texturesoffset.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace kes {
namespace {

// The angle in degrees between two rotations.
float degreesBetween(glm::quat a, glm::quat b) {
    // inverse(a) * b is the turn that leads from a to b. It is normalised because angle() expects
    // a unit quaternion.
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

TEST(Rotators, EachTurnsItsObjectByItsRatePerFrame) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        glm::vec3 axis;
        float degreesPerFrame;  // at 60 frames a second
    };
    // The rates per frame stand for speeds per second: 0.5 is 30 degrees, 1.5 is 90, and the
    // explicit speed of 60 gives 1.0.
    const Case cases[] = {
        {"RotateObject", [](GameObject& o) { o.addComponent<RotateObject>(); }, {0, 1, 0}, 0.5f},
        {"ObjectRotator", [](GameObject& o) { o.addComponent<ObjectRotator>(); }, {0, 1, 0}, 1.5f},
        {"ObjectRotator on x",
         [](GameObject& o) {
             auto* r = o.addComponent<ObjectRotator>();
             r->rotationAxis = {1, 0, 0};
             r->rotationSpeed = 60.0f;
         },
         {1, 0, 0},
         1.0f},
        {"ContinuousRotator",
         [](GameObject& o) { o.addComponent<ContinuousRotator>(); },
         {0, 1, 0},
         0.5f},
    };
    for (const Case& c : cases) {
        Engine engine;
        HeadlessBackend backend(engine);
        GameObject* o = engine.createObject(c.name);
        c.add(*o);
        // The first frame starts the component; the turn is measured over the second.
        backend.step();
        const glm::quat before = o->transform().localRotation();
        backend.step();
        // Multiplying on the right turns the object about its own axis, not the world's.
        const glm::quat expected = before * glm::angleAxis(glm::radians(c.degreesPerFrame), c.axis);
        EXPECT_LT(degreesBetween(expected, o->transform().localRotation()), 0.01f) << c.name;
        // The smallest rate is 0.5, so a turn of more than 0.4 rules out an object that stands
        // still.
        EXPECT_GT(degreesBetween(before, o->transform().localRotation()), 0.4f) << c.name;
        // The paused rotation is compared exactly, because with no time passing not even a tiny
        // turn may be added.
        Time::setTimeScale(0.0f);
        const glm::quat paused = o->transform().localRotation();
        backend.run(10);
        EXPECT_EQ(o->transform().localRotation(), paused) << c.name << " stops while paused";
    }
}

TEST(Rotators, TheTurntableTurnsOnlyWithTheHorizontalAxis) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto* touch = engine.addSystem(std::make_unique<TouchInput>());
    GameObject* table = engine.createObject("Turntable");
    table->addComponent<Rotator>();
    backend.run(5);
    EXPECT_EQ(table->transform().localRotation(), glm::quat(1, 0, 0, 0)) << "no input, no turn";
    touch->scriptAxis("Horizontal", -0.6f);
    // One frame lets the scripted axis take effect, so the measurement starts with a steady value.
    backend.step();
    const glm::quat before = table->transform().localRotation();
    backend.step();
    // -0.6 x 50 degrees a second, for a sixtieth of a second.
    const float yaw =
        glm::degrees(glm::eulerAngles(glm::inverse(before) * table->transform().localRotation()).y);
    // -0.6 x 50 / 60 = -0.5 degrees.
    EXPECT_NEAR(yaw, -0.5f, 0.02f);
}

TEST(Rotators, TheWheelTurnsAFixedAmountAFrameWhateverTheFrameTime) {
    // Halving the frame rate doubles the frame time. The turn per frame must stay at 10 degrees,
    // so a wheel at 60 frames a second turns twice as far in a second as one at 30.
    for (double fps : {30.0, 60.0}) {
        Engine engine;
        HeadlessBackend backend(engine, 1.0 / fps);
        GameObject* wheel = engine.createObject("Wheel");
        auto* w = wheel->addComponent<WheelMover>();
        w->X = true;
        w->Z = true;
        GameObject* xOnly = engine.createObject("XOnly");
        xOnly->addComponent<WheelMover>()->X = true;
        backend.step();
        const glm::quat before = xOnly->transform().localRotation();
        backend.step();
        EXPECT_NEAR(degreesBetween(before, xOnly->transform().localRotation()), 10.0f, 1e-3f);
        // A second of frames: 10 degrees a frame about each set axis.
        const int frames = static_cast<int>(fps);
        float turned = 0.0f;
        glm::quat last = xOnly->transform().localRotation();
        // The turn is summed frame by frame, because a second makes 300 or 600 degrees and the
        // angle between the first and last rotation cannot show full circles.
        for (int i = 0; i < frames; ++i) {
            backend.step();
            turned += degreesBetween(last, xOnly->transform().localRotation());
            last = xOnly->transform().localRotation();
        }
        EXPECT_NEAR(turned, 10.0f * frames, 0.05f) << fps << " frames a second";
        // The two-axis wheel: X then Z, each 10 degrees a frame.
        glm::quat expect = wheel->transform().localRotation();
        backend.step();
        // Rotations do not commute, so the order of the two factors is part of what is checked.
        expect = expect * glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)) *
                 glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
        EXPECT_LT(degreesBetween(expect, wheel->transform().localRotation()), 0.01f);
    }
}

TEST(FloatAndTurn, BobsAboutItsStartHeightAndSwingsBackFromAbove180) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* o = engine.createObject("Trophy");
    o->transform().setPosition({3, 10, -2});
    auto* e = o->addComponent<SmoothFloatingAndRotatingEffect>();
    backend.step();
    // The effect takes its centre from where the object stands when it starts, so the position has
    // to be set before the first frame.
    EXPECT_EQ(e->initialPosition, glm::vec3(3, 10, -2));
    EXPECT_GE(e->rotationAngle, 0.0f);
    // The angle is put beyond 180 by hand so the turning point need not be waited for. From 250 it
    // must fall on each of the next 30 frames and not flip again while still above 180.
    e->rotationAngle = 250.0f;
    e->rotationDirection = 1.0f;
    backend.step();
    EXPECT_EQ(e->rotationDirection, -1.0f);
    float last = e->rotationAngle;
    for (int i = 0; i < 30; ++i) {
        backend.step();
        EXPECT_LT(e->rotationAngle, last) << "frame " << i;
        last = e->rotationAngle;
    }
    const float t = Time::time();
    // The height comes from the total time and not from adding small steps: 10 plus a wave of half
    // a unit, so it stays between 9.5 and 10.5.
    EXPECT_NEAR(o->transform().position().y, 10.0f + std::sin(t * 0.5f) * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 3.0f);
    // Below 0 it turns back up.
    e->rotationAngle = -0.01f;
    backend.step();
    EXPECT_EQ(e->rotationDirection, 1.0f);
}

TEST(ScrollingTexture, TheMainTextureOffsetFollowsGameTime) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* belt = engine.createObject("Belt");
    auto* r = belt->addComponent<MeshRenderer>(makeCubeMesh(), std::make_shared<Material>("Lit"));
    belt->addComponent<texturesoffset>()->scrollSpeed = 2.0f;
    backend.run(30);
    // The offset is speed times total time. Thirty frames are about half a second, which at speed
    // 2 gives an offset near 1.
    EXPECT_NEAR(r->material().mainTextureOffset().x, 2.0f * Time::time(), 1e-5f);
    EXPECT_EQ(r->material().mainTextureOffset().y, 0.0f);
}

class TintPulse : public ::testing::Test {
protected:
    Engine engine;
    HeadlessBackend backend{engine, 0.1};  // ten frames a second keep the steps readable
    std::shared_ptr<Material> material = std::make_shared<Material>("Lit");
    MaterialTintFader* fader = nullptr;
    void SetUp() override {
        // Red is neither the start nor the target colour, so a test can see when the fader first
        // writes to the material.
        material->setColor(colors::red);
        fader = engine.createObject("Glow")->addComponent<MaterialTintFader>();
        fader->targetMaterial = material;
        fader->startColor = Color(1, 1, 1, 1);
        fader->targetColor = Color(0, 0, 1, 0.5f);
        // At 0.1 s a frame the fade in moves by 0.1 / 1.0 = 0.1 a step and the fade out by 0.1 /
        // 0.5 = 0.2.
        fader->fadeInDuration = 1.0f;
        fader->fadeOutDuration = 0.5f;
    }
};

TEST_F(TintPulse, PulsesTwiceAndEndsOnTheTarget) {
    // The instance is set as soon as the component is added, before any frame has run.
    EXPECT_EQ(MaterialTintFader::instance, fader);
    backend.step();
    EXPECT_EQ(material->color(), fader->startColor) << "the start colour when it starts";
    // The call takes the first step itself, without waiting for a frame. Red goes from 1 to 0, so
    // t = 0.1 gives 0.9, and five more frames reach t = 0.6 and 0.4.
    fader->fader();
    // Fade in: t = 0.1 at once, then 0.2 ... until 0.6 (six steps).
    EXPECT_NEAR(material->color().r, 0.9f, 1e-4f);
    backend.run(5);
    EXPECT_NEAR(material->color().r, 0.4f, 1e-4f);
    // Fade out from the full target at 0.2 a frame: 0.2, 0.4, 0.6.
    backend.step();
    // The fade in stopped at 0.6, yet the way back starts from the full target with red at 0. The
    // colour therefore jumps from 0.4 to 0.2 here.
    EXPECT_NEAR(material->color().r, 0.2f, 1e-4f);
    EXPECT_NEAR(material->color().b, 1.0f, 1e-4f);
    backend.run(2);
    EXPECT_NEAR(material->color().r, 0.6f, 1e-4f);
    EXPECT_EQ(fader->fadeCount, 0);
    // The pulse is counted one frame after its last step, when the fade out is found to be over.
    backend.step();
    EXPECT_EQ(fader->fadeCount, 1) << "one pulse done";
    // A pulse takes about ten frames, so twenty are enough for the second one and the final write
    // of the target.
    backend.run(20);
    EXPECT_EQ(fader->fadeCount, 2);
    EXPECT_EQ(material->color(), fader->targetColor);
    EXPECT_EQ(fader->runningSequences(), 0);
    // Later calls only set the target colour.
    material->setColor(colors::green);
    fader->fader();
    EXPECT_EQ(material->color(), fader->targetColor);
}

TEST_F(TintPulse, TwoCallsWriteTogetherAndBothEndAtTwoPulses) {
    backend.step();
    fader->fader();
    backend.run(3);
    fader->fader();
    EXPECT_EQ(fader->runningSequences(), 2);
    // Both sequences write the same material and raise the same count. One may add its pulse after
    // the other has reached two, so the count is checked as at least 2 and not as exactly 2.
    backend.run(60);
    EXPECT_EQ(fader->runningSequences(), 0);
    EXPECT_GE(fader->fadeCount, 2);
    EXPECT_EQ(material->color(), fader->targetColor);
}

TEST_F(TintPulse, QuittingPutsTheStartColourBack) {
    backend.step();
    fader->fader();
    backend.run(3);
    // Copied because the shutdown destroys the fader, while the material lives on through the
    // fixture's shared pointer.
    const Color start = fader->startColor;
    EXPECT_NE(material->color(), start);
    engine.shutdown();  // the fader goes with everything else
    EXPECT_EQ(material->color(), start);
    EXPECT_EQ(MaterialTintFader::instance, nullptr) << "cleared with its component";
}

// Dividing the frame time by a zero duration would spoil the fraction. NaN is not equal to
// anything, so the comparison with the target also proves that none reached the colour.
TEST_F(TintPulse, AZeroDurationStepsAtOnceAndNeverPaintsNaN) {
    fader->fadeInDuration = 0.0f;
    fader->fadeOutDuration = 0.0f;
    backend.step();
    fader->fader();
    backend.run(10);
    EXPECT_EQ(fader->fadeCount, 2);
    EXPECT_EQ(material->color(), fader->targetColor);
}

TEST(WakeUpRow, ElementsComeAliveOneByOneEveryInterval) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto* row = engine.createObject("Row")->addComponent<PlayAnimatins>();
    row->TimeToAnimate = 0.5f;
    std::vector<GameObject*> elements;
    // Two more than the ten that the row wakes, so the test can see it stop.
    for (int i = 0; i < 12; ++i) {
        auto* e = engine.createObject("Item" + std::to_string(i));
        // The animator and the sound both start disabled, and waking an element must enable the
        // two in the same frame.
        e->addComponent<Animator>()->setEnabled(false);
        e->addComponent<AudioSource>()->setEnabled(false);
        elements.push_back(e);
        row->UI.push_back(e);
    }
    backend.step();  // starts
    std::vector<int> awake(12, -1);
    // Counting begins after the starting frame. At 330 frames an eleventh element would be due, so
    // 400 leave time to catch it.
    for (int f = 1; f <= 400; ++f) {
        backend.step();
        for (int i = 0; i < 12; ++i)
            if (awake[static_cast<std::size_t>(i)] < 0 &&
                elements[static_cast<std::size_t>(i)]->getComponent<Animator>()->enabled()) {
                awake[static_cast<std::size_t>(i)] = f;
                EXPECT_TRUE(
                    elements[static_cast<std::size_t>(i)]->getComponent<AudioSource>()->enabled());
            }
    }
    // Half a second is 30 frames, so the first element wakes on frame 30 and the tenth on frame
    // 300.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(awake[static_cast<std::size_t>(i)], 30 * (i + 1)) << i;
    EXPECT_EQ(awake[10], -1) << "ten in all";
    // The index rests on the last element woken and does not move past it.
    EXPECT_EQ(row->i, 9);
    EXPECT_EQ(row->runningSequences(), 0);
}

TEST(WakeUpRow, AShortRowEndsAfterItsLastEntry) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto* row = engine.createObject("Row")->addComponent<PlayAnimatins>();
    row->TimeToAnimate = 0.1f;
    // This entry has no AudioSource, so the row must also accept an element with only an animator.
    auto* only = engine.createObject("Only");
    only->addComponent<Animator>()->setEnabled(false);
    row->UI.push_back(only);
    // An interval is 6 frames, so 30 cover several more than the single entry needs. The sequence
    // has to end there and not read beyond the list.
    backend.run(30);
    EXPECT_TRUE(only->getComponent<Animator>()->enabled());
    EXPECT_EQ(row->runningSequences(), 0);
}

TEST(Animator, GrowsFromNothingPastFullSizeAndSettles) {
    EXPECT_FLOAT_EQ(Animator::scaleAt(0.0f), 0.0f);
    // The scale overshoots on the way and must come back to exactly 1 at the end, or the element
    // would keep a wrong size.
    EXPECT_GT(Animator::scaleAt(0.8f), 1.0f);
    EXPECT_FLOAT_EQ(Animator::scaleAt(1.0f), 1.0f);
}

}  // namespace
}  // namespace kes
