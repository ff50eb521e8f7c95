// The menu's moving scenery and animated interface: each placed effect is on its object and
// changes that object over the frames, as the effect says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "effects/MaterialTintFader.h"
#include "effects/Rotators.h"
#include "effects/SmoothFloatingAndRotatingEffect.h"
#include "effects/UITextTypeWriter.h"
#include "effects/texturesoffset.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace kes::test {
namespace {

// Opens the whole menu scene and watches its effects over many frames, reading transforms,
// materials and text straight from the placed objects. A test that depends on the balance writes
// it to the store before the menu opens, then presses the real buttons. The backend advances sixty
// frames for a second of game time, so the frame counts below are durations: 120 frames are two
// seconds. Because effects move between samples, the tests compare running minimums and maximums
// or the settled end state, not exact values at a given frame.
class MenuSceneryTest : public MenuTest {};

struct MovingCase {
    const char* path;
    // What the effect changes on the object, as a point to compare frame to frame.
    std::function<glm::vec4(GameObject&)> measure;
    // Tells whether the expected component is on the object, so that motion from some other cause
    // does not pass for the effect.
    std::function<bool(GameObject&)> placed;
};

// The height fills all four parts of the vector, so the measured length is twice the change in
// height.
glm::vec4 height(GameObject& o) {
    return glm::vec4(o.transform().position().y);
}
// Takes the world rotation, so a turn inherited from a parent counts as well.
glm::vec4 turn(GameObject& o) {
    const glm::quat q = o.transform().rotation();
    return {q.x, q.y, q.z, q.w};
}
// The object itself stays put here; what moves is the texture offset of its material.
glm::vec4 scroll(GameObject& o) {
    const glm::vec2 at = o.getComponent<MeshRenderer>()->material().mainTextureOffset();
    return {at, 0, 0};
}
template <class C>
bool has(GameObject& o) {
    return o.getComponent<C>() != nullptr;
}

TEST_F(MenuSceneryTest, TheBackdropAndHangarSceneryMovesFrameByFrame) {
    const MovingCase cases[] = {
        {"Backdrop/HoverJet", height, has<SmoothFloatingAndRotatingEffect>},
        {"Carrier/RadarDish", turn, has<WheelMover>},
        {"Carrier/Wake", scroll, has<texturesoffset>},
        {"HangarStage/TurntableGlow", turn, has<ContinuousRotator>},
    };
    openMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* o = object(c.path);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(c.placed(*o));
        const glm::vec4 before = c.measure(*o);
        // Twenty frames, a third of a second, give slow effects time to pass the small threshold
        // below. The menu stays open across the cases, so later ones start from a scene already in
        // motion.
        backend.run(20);
        const glm::vec4 after = c.measure(*o);
        EXPECT_GT(glm::length(after - before), 1e-4f);
    }
}

TEST_F(MenuSceneryTest, TheHoverJetBobsWithinItsHeightOfWhereItStarted) {
    openMenu();
    GameObject* jet = object("Backdrop/HoverJet");
    ASSERT_NE(jet, nullptr);
    auto* floating = jet->getComponent<SmoothFloatingAndRotatingEffect>();
    const float start = floating->initialPosition.y;
    float low = start, high = start;
    // Ten seconds of game time, sampled each frame to catch the highest and lowest points.
    for (int i = 0; i < 600; ++i) {
        backend.step();
        const float y = jet->transform().position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_LE(high - start, floating->floatHeight + 1e-3f);
    EXPECT_LE(start - low, floating->floatHeight + 1e-3f);
    // The two limits above allow a span of twice the height. With a height of 2, a jet that only
    // rose would span about 2 and fail, so the motion has to reach both sides of the start.
    EXPECT_GT(high - low, floating->floatHeight) << "it rises and falls";
}

TEST_F(MenuSceneryTest, TheRewardButtonsPopInOneAfterAnotherAndSettleAtFullSize) {
    openMenu();
    const char* row[] = {"DailyRewardButton", "LotteryButton", "SpinWheelButton", "shopBtn"};
    float smallest[4] = {1, 1, 1, 1};
    // -1 stands for "not seen small yet". A button that never shrank keeps it and fails the order
    // check against the one before.
    int firstSmall[4] = {-1, -1, -1, -1};
    for (int frame = 0; frame < 120; ++frame) {
        backend.step();
        for (int i = 0; i < 4; ++i) {
            const float s = object(row[i])->transform().localScale().x;
            // Records just the first frame below half size, which serves as the moment the
            // button's pop began.
            if (s < 0.5f && firstSmall[i] < 0) firstSmall[i] = frame;
            smallest[i] = std::min(smallest[i], s);
        }
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(row[i]);
        EXPECT_LT(smallest[i], 0.2f) << "it grows from nothing";
        EXPECT_NEAR(object(row[i])->transform().localScale().x, 1.0f, 1e-4f);
        if (i > 0) {
            EXPECT_GT(firstSmall[i], firstSmall[i - 1]) << "after the one above";
        }
    }
}

TEST_F(MenuSceneryTest, BuyingAJetPulsesTheTurntableGoldAndQuittingPutsTheColourBack) {
    // Written before the menu opens and large enough for the purchase; the failed purchase below
    // uses 0 instead.
    store->setInt(keys::kScore, 1000000);
    openMenu();
    press("PLayMode");
    GameObject* glow = object("HangarStage/TurntableGlow");
    ASSERT_NE(glow, nullptr);
    auto* fader = glow->getComponent<MaterialTintFader>();
    ASSERT_NE(fader, nullptr);
    // Holding the shared pointer keeps the material alive past the engine's shutdown, where its
    // colour is read once more.
    std::shared_ptr<Material> plate = glow->getComponent<MeshRenderer>()->sharedMaterial;
    ASSERT_EQ(fader->targetMaterial, plate);
    const Color gold = fader->targetColor;

    // Browsing does not pulse it.
    press("nextJet");
    backend.run(30);
    EXPECT_EQ(plate->color(), colors::white);

    press("unlockWithCoin");
    // One step from jet 0 leads to jet 1. Stopping here keeps a failed purchase from showing up as
    // a missing pulse.
    ASSERT_EQ(store->getInt(keys::jetKey(1), 0), 1) << "the jet was bought";
    float nearestGold = 1e9f, whiteAfterGold = 1e9f;
    for (int i = 0; i < 120; ++i) {
        backend.step();
        const float toGold = glm::length(plate->color() - gold);
        nearestGold = std::min(nearestGold, toGold);
        // `nearestGold` can only fall, so once gold has been reached this stays true and white is
        // measured from then on. Distances to gold of 0.8, 0.2 and 0.7 start the white measurement
        // at the second frame. If gold is never reached, the huge starting value makes the white
        // check fail too.
        if (nearestGold < 0.3f)
            whiteAfterGold = std::min(whiteAfterGold, glm::length(plate->color() - colors::white));
    }
    EXPECT_LT(nearestGold, 0.3f) << "it pulses toward gold";
    EXPECT_LT(whiteAfterGold, 0.3f) << "and back toward white";
    EXPECT_EQ(plate->color(), gold) << "the pulses end on gold";

    // Shutting the engine down stands for quitting. The fader changes a shared material, so the
    // colour has to be restored as the scene goes; from here on the test touches just the material
    // it holds.
    engine.shutdown();
    EXPECT_EQ(plate->color(), colors::white);
}

TEST_F(MenuSceneryTest, AFailedPurchaseLeavesTheTurntableUnlit) {
    store->setInt(keys::kScore, 0);
    openMenu();
    press("PLayMode");
    press("nextJet");
    press("unlockWithCoin");
    ASSERT_EQ(store->getInt(keys::jetKey(1), 0), 0);
    // A full second, so that a pulse starting late would still be noticed.
    backend.run(60);
    GameObject* glow = object("HangarStage/TurntableGlow");
    EXPECT_EQ(glow->getComponent<MeshRenderer>()->sharedMaterial->color(), colors::white);
}

TEST_F(MenuSceneryTest, TheCoinBadgeFollowsTheBalance) {
    openMenu();
    // Changed while the menu is already open, and one frame must be enough for the badge to catch
    // up.
    store->setInt(keys::kScore, 4321);
    backend.step();
    auto* coins = object("MainMenuPanel/CoinBadge/Coins")->getComponent<Text>();
    EXPECT_EQ(coins->text, "4321");
}

TEST_F(MenuSceneryTest, TheLotteryLossMessageTypesOutEachTimeItOpens) {
    openMenu();
    GameObject* popup = object("tryAgainPanel");
    ASSERT_NE(popup, nullptr);
    // The popup is still hidden, so the search has to include inactive objects.
    auto* typer = popup->getComponentInChildren<UITextTypeWriter>(true);
    ASSERT_NE(typer, nullptr);
    Text* label = typer->getComponent<Text>();
    const std::string full = "Better luck next time!";
    // The second round begins with the full text still in the label, so it proves that each
    // opening clears it and types again.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        object("LotteryPanel")->setActive(true);
        popup->setActive(true);
        EXPECT_EQ(label->text, "");
        backend.run(10);
        const std::size_t partway = label->text.size();
        EXPECT_GT(partway, 0u);
        EXPECT_LT(partway, full.size());
        // The partial text must be the start of the 22-character message, not just something
        // shorter than it.
        EXPECT_EQ(label->text, full.substr(0, partway));
        backend.run(120);
        EXPECT_EQ(label->text, full);
        popup->setActive(false);
    }
}

}  // namespace
}  // namespace kes::test
