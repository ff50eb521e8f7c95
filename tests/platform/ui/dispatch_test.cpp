// Pointer events reach the topmost interactable element by mouse, touch and script.
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiFixture.h"

namespace kes::test {
namespace {

class Dispatch : public UiFixture {};

TEST_F(Dispatch, MouseClickAndTouchEachCallTheHandlerOnce) {
    // With one canvas unit to a pixel, the button covers x 100 to 300 and y 100 to 160, so (200,
    // 130) and (150, 110) hit it and (50, 50) misses. The count is checked after each input, which
    // catches a doubled click as well as a lost one.
    Button* b = button("Play", 100, 100);
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    mouseClick({200, 130});
    EXPECT_EQ(clicks, 1);
    tap(3, {150, 110});
    EXPECT_EQ(clicks, 2);
    // A tap that begins and ends between two frames is still one click.
    input->feedTouch(4, {180, 120}, TouchPhase::Began);
    input->feedTouch(4, {180, 120}, TouchPhase::Ended);
    frames();
    EXPECT_EQ(clicks, 3);
    mouseClick({50, 50});
    EXPECT_EQ(clicks, 3) << "outside the button nothing happens";
}

// A fast click (or a synthetic one) presses and releases between two frames: it counts when
// both land on the button, wherever the pointer was before.
TEST_F(Dispatch, AMouseClickWithinOneFrameCountsWhenPressAndReleaseLandOnTheButton) {
    Button* b = button("Play", 100, 100);
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    const struct {
        const char* how;
        glm::vec2 from, at;
        int clicks;
    } cases[] = {{"pointer already there", {150, 120}, {150, 120}, 1},
                 {"pointer moved there in the same frame", {600, 500}, {160, 130}, 1},
                 {"both outside", {600, 500}, {20, 20}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        clicks = 0;
        // The pointer rests at `from` for a frame first. In the second case the press then arrives
        // in the same frame as the move and must be judged at (160, 130), not at the old (600,
        // 500).
        input->feedMouseMove(c.from);
        frames();
        input->feedMouseMove(c.at);
        input->feedMouseButton(MouseButton::Left, true);
        input->feedMouseButton(MouseButton::Left, false);
        frames();
        EXPECT_EQ(clicks, c.clicks);
        frames(2);
        EXPECT_EQ(clicks, c.clicks) << "once only";
    }
}

TEST_F(Dispatch, ReleaseOutsideThePressedButtonIsNoClick) {
    Button* b = button("Play", 100, 100);
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    input->feedMouseMove({200, 130});
    input->feedMouseButton(MouseButton::Left, true);
    // This frame lets the press reach the button before the pointer leaves; the release then has a
    // pressed button to clear without counting a click.
    frames();
    EXPECT_TRUE(b->isPressed());
    input->feedMouseMove({600, 600});
    input->feedMouseButton(MouseButton::Left, false);
    frames();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(Dispatch, NonInteractableButtonGetsNoClick) {
    Button* b = button("Locked", 100, 100);
    b->interactable = false;
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    mouseClick({200, 130});
    tap(1, {200, 130});
    EXPECT_EQ(clicks, 0);
    // The script path refuses too, with a reason, and leaves the count at 0.
    const UiResult r = UiEvents::click(*b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "is not interactable");
    EXPECT_EQ(clicks, 0);
}

TEST_F(Dispatch, ButtonUnderAHigherCanvasGetsNoClick) {
    Button* below = button("Below", 100, 100);
    int clicks = 0;
    below->onClick.addListener([&] { ++clicks; });
    engine.buildScope([&] {
        // Order 5 beats the fixture canvas's 0, and the 400 x 400 panel from the screen's corner
        // hides the whole button. No click listener is added to the panel, yet it stops the click
        // from falling through.
        GameObject* top = ui::canvas(engine, "Popup", 5);
        ui::panel(top, "Cover", ui::at({0, 0}, {0, 0}, {400, 400}));
    });
    mouseClick({200, 130});
    tap(2, {200, 130});
    EXPECT_EQ(clicks, 0);
    const UiResult r = UiEvents::click(*below);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "is covered by 'Cover'");
    // Once the popup's canvas goes, the button is reachable again.
    engine.find("Popup")->setActive(false);
    mouseClick({200, 130});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Dispatch, LaterSiblingsAndHigherCanvasesAreOnTop) {
    Button* first = button("First", 100, 100);
    Button* second = button("Second", 150, 100);  // overlaps First's right part
    int a = 0, b = 0;
    first->onClick.addListener([&] { ++a; });
    second->onClick.addListener([&] { ++b; });
    // x = 200 lies in both First (100 to 300) and Second (150 to 350), so the later sibling takes
    // the click alone; x = 120 further down lies only in First.
    mouseClick({200, 130});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // A lower canvas created later stays underneath.
    engine.buildScope([&] {
        // Order -1 keeps this canvas under the fixture's 0 although it is newer and fills the
        // screen, so canvas order outweighs creation order.
        GameObject* back = ui::canvas(engine, "Back", -1);
        ui::panel(back, "Backdrop", ui::at({0, 0}, {0, 0}, {1280, 720}));
    });
    mouseClick({120, 130});
    EXPECT_EQ(a, 1);
}

TEST_F(Dispatch, ScriptClickGoesThroughThePointerPathAndRefusesWithReasons) {
    Button* b = button("Play", 100, 100);
    int clicks = 0, downs = 0;
    b->onClick.addListener([&] { ++clicks; });
    // The click is complete when the call returns: no frames() is needed before the count is
    // checked.
    EXPECT_TRUE(UiEvents::click(*b).ok);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->clickCount(), 1);
    (void)downs;
    b->gameObject().setActive(false);
    UiResult r = UiEvents::click(*b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "is hidden");
    b->gameObject().setActive(true);
    // The object is active again here, so the refusal comes from the disabled Canvas component
    // alone.
    canvas->getComponent<Canvas>()->setEnabled(false);
    r = UiEvents::click(b->gameObject());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "is on a canvas that is not shown");
    EXPECT_EQ(clicks, 1);
}

TEST_F(Dispatch, HandlerThatDestroysItsButtonIsSafe) {
    Button* b = button("Once", 100, 100);
    int clicks = 0;
    // The first handler destroys the button while its click is still being delivered. The second
    // must run all the same, giving 2, so the listeners have to outlast the destroy() call.
    b->onClick.addListener([&] {
        ++clicks;
        engine.destroy(&b->gameObject());
    });
    b->onClick.addListener([&] { ++clicks; });
    mouseClick({200, 130});
    EXPECT_EQ(clicks, 2) << "handlers present when the click began all run";
    // After these frames the same spot holds no button, so the count stays at 2. `b` is not used
    // again, as its object has been destroyed.
    frames(2);
    mouseClick({200, 130});
    EXPECT_EQ(clicks, 2);
}

// Records drags with their positions.
class DragProbe : public Component,
                  public DragHandler,
                  public PointerDownHandler,
                  public PointerUpHandler {
public:
    std::vector<std::pair<std::string, glm::vec2>> log;
    void onPointerDown(const PointerEvent& e) override { log.emplace_back("down", e.position); }
    void onPointerUp(const PointerEvent& e) override { log.emplace_back("up", e.position); }
    void onBeginDrag(const PointerEvent& e) override { log.emplace_back("begin", e.position); }
    void onDrag(const PointerEvent& e) override { log.emplace_back("drag", e.position); }
    void onEndDrag(const PointerEvent& e) override { log.emplace_back("end", e.position); }
};

TEST_F(Dispatch, DragDeliversBeginMoveAndEndWithPositions) {
    DragProbe* probe = nullptr;
    engine.buildScope([&] {
        Image* pad = ui::panel(canvas, "Stick", ui::at({0, 0}, {100, 100}, {200, 200}));
        probe = pad->gameObject().addComponent<DragProbe>();
    });
    input->feedTouch(7, {200, 200}, TouchPhase::Began);
    frames();
    input->feedTouch(7, {203, 200}, TouchPhase::Moved);  // under the drag threshold
    frames();
    input->feedTouch(7, {230, 220}, TouchPhase::Moved);
    frames();
    input->feedTouch(7, {260, 240}, TouchPhase::Moved);
    frames();
    input->feedTouch(7, {500, 500}, TouchPhase::Ended);  // drags go on outside the element
    frames();
    using P = std::pair<std::string, glm::vec2>;
    // The 3-pixel move leaves no entry. The move to (230, 220) passes the threshold and gives
    // "begin" and "drag" in one frame, both at the new position. The release at (500, 500)
    // delivers a last "drag" there, then "up", then "end".
    const std::vector<P> expected = {
        {"down", {200, 200}}, {"begin", {230, 220}}, {"drag", {230, 220}}, {"drag", {260, 240}},
        {"drag", {500, 500}}, {"up", {500, 500}},    {"end", {500, 500}}};
    EXPECT_EQ(probe->log, expected);
}

TEST_F(Dispatch, TwoFingersDragTwoElementsAtOnce) {
    DragProbe* left = nullptr;
    DragProbe* right = nullptr;
    engine.buildScope([&] {
        left = ui::panel(canvas, "Left", ui::at({0, 0}, {0, 0}, {300, 300}))
                   ->gameObject()
                   .addComponent<DragProbe>();
        right = ui::panel(canvas, "Right", ui::at({0, 0}, {900, 0}, {300, 300}))
                    ->gameObject()
                    .addComponent<DragProbe>();
    });
    // Both fingers go down in one frame and move in one frame, so each probe must get its own
    // finger's positions and not the other's.
    input->feedTouch(0, {100, 100}, TouchPhase::Began);
    input->feedTouch(1, {1000, 100}, TouchPhase::Began);
    frames();
    input->feedTouch(0, {150, 100}, TouchPhase::Moved);
    input->feedTouch(1, {1000, 180}, TouchPhase::Moved);
    frames();
    // Entries 0 and 1 are "down" and "begin", so index 2 is the first "drag"; the size is asserted
    // first because indexing past the end would be undefined.
    ASSERT_GE(left->log.size(), 3u);
    ASSERT_GE(right->log.size(), 3u);
    EXPECT_EQ(left->log[2], std::make_pair(std::string("drag"), glm::vec2(150, 100)));
    EXPECT_EQ(right->log[2], std::make_pair(std::string("drag"), glm::vec2(1000, 180)));
}

TEST_F(Dispatch, PointerOverUiIsKnownForTheMouse) {
    button("Play", 100, 100);
    input->feedMouseMove({150, 120});
    frames();
    EXPECT_TRUE(UiEvents::isPointerOverUi());
    // A point on the canvas with no element under it does not count as over the UI.
    input->feedMouseMove({900, 600});
    frames();
    EXPECT_FALSE(UiEvents::isPointerOverUi());
}

TEST_F(Dispatch, PressedButtonShowsItsPressedTint) {
    Button* b = button("Play", 100, 100);
    input->feedMouseMove({150, 120});
    input->feedMouseButton(MouseButton::Left, true);
    frames();
    auto* img = b->gameObject().getComponent<Image>();
    EXPECT_EQ(img->tint, b->pressedColor);
    input->feedMouseButton(MouseButton::Left, false);
    frames();
    EXPECT_EQ(img->tint, b->highlightedColor) << "still hovered";
    // No input is fed here: the frame alone must notice that `interactable` changed, and the
    // disabled tint wins over the hover.
    b->interactable = false;
    frames();
    EXPECT_EQ(img->tint, b->disabledColor);
}

}  // namespace
}  // namespace kes::test
