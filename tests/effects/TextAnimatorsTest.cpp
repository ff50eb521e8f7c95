// The text animators on scaled time, headless at 60 frames a second.
#include <gtest/gtest.h>

#include "effects/UITextTypeWrite.h"
#include "effects/UITextTypeWriter.h"
#include "effects/VidTextManager.h"
#include "effects/myTextAnim.h"
#include "effects/mytextt.h"
#include "effects/textscript.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace kes {
namespace {

// The engine comes before the backend built on it. Labels are owned by the engine, and the tests
// keep plain pointers to them.
class TextAnimators : public ::testing::Test {
protected:
    Engine engine;
    HeadlessBackend backend{engine};
    Text* label(const std::string& text, bool active = true) {
        auto* o = engine.createObject("Label");
        auto* t = o->addComponent<Text>();
        // The text is set before any animator is added, because the typewriters take over the
        // label's text, and clear it or cut it short, as soon as they are added.
        t->text = text;
        o->setActive(active);
        return t;
    }
};

TEST_F(TextAnimators, TheTypeWriterTypesByFrameTimeSeveralCharactersAFrame) {
    Text* t = label("Destroy all twelve tanks");  // 24 characters
    auto* w = t->gameObject().addComponent<UITextTypeWriter>();
    EXPECT_EQ(t->text, "") << "taken and cleared when shown";
    EXPECT_EQ(w->fullText, "Destroy all twelve tanks");
    // 200 a second at 60 frames: 3.33 a frame.
    const std::size_t after[] = {3, 6, 10, 13, 16, 20, 23, 24, 24};
    for (std::size_t n : after) {
        backend.step();
        EXPECT_EQ(t->text, w->fullText.substr(0, n));
    }
    EXPECT_TRUE(w->finished());
}

TEST_F(TextAnimators, ALongFirstFrameTypesTheWholeShortTextAndStops) {
    Engine slow;
    // The frame lasts 0.04 seconds, worth eight characters, but the text has five. The index must
    // stop at 5, or the cut would run past the end of the text.
    HeadlessBackend frame8(slow, 8.0 / 200.0);  // long enough for eight characters
    auto* o = slow.createObject("Label");
    auto* t = o->addComponent<Text>();
    t->text = "Fire!";
    auto* w = o->addComponent<UITextTypeWriter>();
    frame8.step();
    EXPECT_EQ(t->text, "Fire!");
    EXPECT_EQ(w->characterIndex, 5);
    frame8.step();
    EXPECT_EQ(t->text, "Fire!");
}

TEST_F(TextAnimators, TheTypeWriterRestartsWhenShownAgainAndHoldsWhilePaused) {
    Text* t = label("Hold the line");
    auto* w = t->gameObject().addComponent<UITextTypeWriter>();
    // Two frames at 3.33 characters make 6, which is as far as "Hold t".
    backend.run(2);
    EXPECT_EQ(t->text, "Hold t");
    Time::setTimeScale(0.0f);
    backend.run(30);
    EXPECT_EQ(t->text, "Hold t") << "paused by the time scale";
    Time::setTimeScale(1.0f);
    backend.run(60);
    EXPECT_EQ(t->text, "Hold the line");
    t->gameObject().setActive(false);
    // The text is changed while the label is hidden, and showing it takes the new text and starts
    // from nothing. The accumulated time must go back to 0 as well, or a remainder from the first
    // text could put extra letters in the first frame.
    t->text = "Next target";
    t->gameObject().setActive(true);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(w->timeAccumulator, 0.0f);
    backend.step();
    EXPECT_EQ(t->text, "Nex");
}

TEST_F(TextAnimators, TheTypeWriterNeverSplitsALetter) {
    Engine slow;
    HeadlessBackend oneEach(slow, 1.0 / 200.0);
    auto* o = slow.createObject("Label");
    auto* t = o->addComponent<Text>();
    // In UTF-8 the last letter takes two bytes, so this text has four characters but five bytes.
    // At one character a frame, a count of bytes would show half a letter after the fourth frame.
    t->text = "Café";
    o->addComponent<UITextTypeWriter>();
    oneEach.run(3);
    EXPECT_EQ(t->text, "Caf");
    oneEach.step();
    EXPECT_EQ(t->text, "Café");
}

// An eighth of a second is 7.5 frames at 60 a second, so the second letter is due on the eighth
// frame and not the seventh. The first letter needs no frame at all.
TEST_F(TextAnimators, TypeWriteTakesAnEighthOfASecondPerCharacter) {
    Text* t = label("GO");
    t->gameObject().addComponent<UITextTypeWrite>();
    EXPECT_EQ(t->text, "G") << "the first character at once";
    backend.run(7);
    EXPECT_EQ(t->text, "G");
    backend.step();  // 0.125 s
    EXPECT_EQ(t->text, "GO");
}

TEST_F(TextAnimators, RocketTextGuideTypesAfterWhatTheLabelShows) {
    Text* t = label("Missiles:");
    auto* anim = t->gameObject().addComponent<myTextAnim>();
    // The added text is set before the component starts. Its first character is the space, which
    // is why the label ends in a space after the first step.
    anim->txt = " ready";
    backend.step();  // starts: the first character at once
    EXPECT_EQ(t->text, "Missiles: ");
    backend.run(3);  // 0.05 s later
    EXPECT_EQ(t->text, "Missiles: r");
    Time::setTimeScale(0.0f);
    backend.run(20);
    EXPECT_EQ(t->text, "Missiles: r");
    Time::setTimeScale(1.0f);
    // Four letters are left at three frames each, so 12 frames are enough and three are spare.
    backend.run(15);
    EXPECT_EQ(t->text, "Missiles: ready");
}

// The label reads the stored number again as frames pass, so a change needs no signal and shows
// after the next step. The store is added to the engine before the component that reads it.
TEST_F(TextAnimators, TheCoinLabelShowsTheBalance) {
    auto* store = engine.addSystem(KeyValueStore::inMemory());
    store->setInt("score", 4210);
    Text* t = label("");
    t->gameObject().addComponent<mytextt>();
    backend.step();
    EXPECT_EQ(t->text, "4210");
    store->setInt("score", 5);
    backend.step();
    EXPECT_EQ(t->text, "5");
}

TEST_F(TextAnimators, TextScriptHidesThePictureAndItsParentAfterItsWait) {
    auto* parent = engine.createObject("Hint");
    auto* picture = engine.createObject("Picture", &parent->transform());
    auto* timer = engine.createObject("Timer")->addComponent<textscript>();
    timer->txtimage = picture;
    timer->parent = parent;
    timer->timew8 = 1.0f;
    // The first of these frames starts the timer, so only 59 have counted after 60. The next one
    // completes the second.
    backend.run(60);
    EXPECT_TRUE(parent->activeSelf());
    backend.step();
    EXPECT_FALSE(parent->activeSelf());
    // The picture is a child of the hint, but activeSelf gives its own flag and not the parent's.
    // It is false here only because the picture was hidden itself as well.
    EXPECT_FALSE(picture->activeSelf());
}

TEST_F(TextAnimators, CaptionsFollowTheFilmAndWaitWhilePaused) {
    auto* m = engine.createObject("Captions")->addComponent<VidTextManager>();
    GameObject* c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = engine.createObject("Caption" + std::to_string(i));
        c[i]->setActive(false);
        m->texts.push_back(c[i]);
    }
    // Gives one mark for each caption, its number when shown and a dash when hidden, so one
    // comparison also catches two captions being shown together.
    auto shown = [&] {
        return std::string(c[0]->activeSelf() ? "1" : "-") + (c[1]->activeSelf() ? "2" : "-") +
               (c[2]->activeSelf() ? "3" : "-");
    };
    backend.step();  // starts
    struct Step {
        double at;
        const char* expect;
    };
    // Checked a frame after each change.
    const Step steps[] = {{2.4, "---"},  {2.52, "1--"},  {5.98, "1--"},  {6.02, "---"},
                          {6.12, "-2-"}, {10.12, "---"}, {10.22, "--3"}, {14.22, "---"}};
    double now = 0.0;
    for (const Step& s : steps) {
        // Runs only the frames since the last check, rounded to the nearest: from 2.4 to 2.52 is
        // 7.2, so 7 frames. The rounding moves a check by a fraction of a frame, which is why none
        // of them sits exactly on a change.
        backend.run(static_cast<std::int64_t>((s.at - now) * 60.0 + 0.5));
        now = s.at;
        EXPECT_EQ(shown(), s.expect) << "at " << s.at;
    }
}

TEST_F(TextAnimators, NoCaptionShowsWhileTheGameIsPaused) {
    auto* m = engine.createObject("Captions")->addComponent<VidTextManager>();
    auto* caption = engine.createObject("Caption");
    caption->setActive(false);
    m->texts = {caption, caption, caption};
    // With the scale at 0 no scaled time passes in the 1200 frames, so the wait before the first
    // caption never ends.
    Time::setTimeScale(0.0f);
    backend.run(20 * 60);
    EXPECT_FALSE(caption->activeSelf());
}

}  // namespace
}  // namespace kes
