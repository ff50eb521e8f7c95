// Scripted play: parsing, waits, hooks, store expectations and exit codes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/input/DeviceInput.h"
#include "platform/store/KeyValueStore.h"
#include "scripting/ScriptRunner.h"

using namespace kes;

// Exercises the script language in two halves: parseScript, which turns text into a list of
// commands or one error, and ScriptRunner, which plays such a list as an engine system while
// frames go by. Parser tests need no engine and look only at the parsed fields. Runner tests parse
// a script, add a runner to an engine, step the headless backend until the runner has finished,
// then read its exit code and message. The runner reaches the game only through hooks and the
// key-value store, so the tests supply recording hooks and an in-memory store.
TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const auto s = parseScript(
        "# level one\n"
        "wait 1.5\n\n"
        "frames 3   # trailing comment\n"
        "press Panel/Next\r\n"
        "hold Fire1\nrelease Fire1\n"
        "axis Mouse X -0.5\n"
        "autopilot on\n"
        "scene DevadiGamePlay\n"
        "expect score >= 100\n"
        "screenshot out.png\n");
    // These two checks are ASSERTs because the lines below index into commands, which would be
    // read out of bounds after a failed parse.
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 10u);
    EXPECT_EQ(s.commands[0].op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(s.commands[0].number, 1.5);
    EXPECT_EQ(s.commands[0].line, 2);
    // The script line ends in a carriage return and a newline, and neither may end up in the name.
    EXPECT_EQ(s.commands[2].name, "Panel/Next");
    // An axis name may hold a space: the last word is the number and the words before it are the
    // name.
    EXPECT_EQ(s.commands[5].name, "Mouse X");
    EXPECT_FLOAT_EQ(static_cast<float>(s.commands[5].number), -0.5f);
    EXPECT_TRUE(s.commands[6].on);
    // The value stays text here. Whether it is compared as a number or as text is settled when the
    // command runs, against what the store holds.
    EXPECT_EQ(s.commands[8].compare, ">=");
    EXPECT_EQ(s.commands[8].value, "100");
}

TEST(ScriptParse, MalformedLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait soon\n", "line 1: wait needs a number of seconds"},
        {"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
        {"expect score => 3\n", "line 1: unknown operator '=>'"},
        {"expect score 3\n", "line 1: expect needs KEY OP VALUE"},
        {"autopilot maybe\n", "line 1: autopilot needs on or off"},
        {"frames -2\n", "line 1: frames needs a whole number"},
        {"axis Horizontal\n", "line 1: axis needs a name and a number"},
        {"press\n", "line 1: press needs one button name"},
    };
    for (const auto& c : cases) {
        const auto s = parseScript(c.text);
        // rfind with position 0 can match only at the very start, so this is a "starts with" test
        // and the message may go on after the expected words.
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.text << " gave: " << s.error;
        EXPECT_TRUE(s.commands.empty());
    }
}

namespace {

// Members are built in the order written, so engine must stay above backend, which is constructed
// from it. GoogleTest makes a new fixture object for each test, so the store, the recorded calls
// and the frame count start afresh.
struct RunnerTest : ::testing::Test {
    Engine engine;
    HeadlessBackend backend{engine};
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    std::vector<std::string> calls;
    ScriptHooks hooks;

    // A hook answers with text: empty means the command worked, and anything else is the reason
    // the script fails with.
    void SetUp() override {
        // The frame number is recorded with the press so that a test can check when a command ran.
        // The call is noted before the answer is chosen, so a refused press is listed as well.
        hooks.press = [this](const std::string& b) {
            calls.push_back("press " + b + " @" + std::to_string(engine.time().frameCount));
            return b == "Hidden" ? std::string("button 'Hidden' is hidden") : std::string();
        };
        // One hook serves both hold and release, told apart by the flag.
        hooks.hold = [this](const std::string& b, bool down) {
            calls.push_back((down ? "hold " : "release ") + b);
            return std::string();
        };
    }
    // maxFrames bounds a script that would never end, so a stuck runner shows up as a failed check
    // and not as a hanging test. The parse is checked with EXPECT because ASSERT macros can't be
    // used in a function that returns a value.
    ScriptRunner* run(const std::string& text, std::int64_t maxFrames = 1000) {
        auto parsed = parseScript(text);
        EXPECT_EQ(parsed.error, "");
        // The engine takes ownership of the runner. The plain pointer returned is good only while
        // that engine lives.
        auto* r = engine.addSystem(
            std::make_unique<ScriptRunner>(engine, parsed.commands, hooks, *store));
        backend.runUntil([r] { return r->finished(); }, maxFrames);
        return r;
    }
};

}  // namespace

// Commands start in frame 1. A wait of 1 s is 60 frames, so B is pressed in frame 1 + 60 = 61, and
// three more frames put C in frame 64.
TEST_F(RunnerTest, WaitsCountGameFramesAtSixtyASecond) {
    auto* r = run("press A\nwait 1\npress B\nframes 3\npress C\n");
    EXPECT_EQ(r->exitCode(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"press A @1", "press B @61", "press C @64"}));
}

TEST_F(RunnerTest, AFailingHookStopsTheRunWithItsLine) {
    auto* r = run("hold Fire1\npress Hidden\npress Never\n");
    EXPECT_EQ(r->exitCode(), 1);
    // The message is made of the line number, the hook's own reason and the command as written.
    EXPECT_EQ(r->message(), "line 2: button 'Hidden' is hidden (\"press Hidden\")");
    // The two calls are the hold and the refused press; "press Never" is not reached.
    EXPECT_EQ(calls.size(), 2u);
    // A failed script also asks the engine to quit, so a game run by a script ends instead of
    // playing on.
    EXPECT_TRUE(engine.quitRequested());
}

// The fixture fills in only press and hold, so the autopilot hook is empty here. The runner has to
// test for that before calling it and report the command as not available.
TEST_F(RunnerTest, MissingHookIsAFailureNotACrash) {
    auto* r = run("autopilot on\n");
    EXPECT_EQ(r->exitCode(), 1);
    EXPECT_NE(r->message().find("not available"), std::string::npos);
}

TEST_F(RunnerTest, ExpectComparesIntsFloatsAndText) {
    store->setInt("score", 1500);
    // 0.3f widened to double is about 0.30000001, which differs from the double 0.3. The equality
    // in the script below holds only if the comparison allows for float precision.
    store->setFloat("VolumnValue", 0.3f);
    // Stored as a string, so "true" is compared as text.
    store->setString("Customized1", "true");
    auto* r =
        run("expect score == 1500\nexpect score > 1499\nexpect score != 7\n"
            "expect VolumnValue == 0.3\nexpect VolumnValue < 1\n"
            "expect Customized1 == true\n");
    EXPECT_EQ(r->exitCode(), 0) << r->message();
}

TEST_F(RunnerTest, FailedExpectationNamesKeyValueFoundAndLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    store->setInt("score", 1500);
    store->setString("name", "jet");
    const Case cases[] = {
        {"wait 0\nexpect score < 100\n",
         "line 2: expected score < 100, found 1500 (\"expect score < 100\")"},
        {"expect level == 1\n", "line 1: key 'level' is not in the store"},
        {"expect score == lots\n", "line 1: key 'score' holds the number 1500, not text"},
        {"expect name == plane\n", "line 1: expected name == plane, found \"jet\""},
    };
    // Each case gets its own engine, since a failed runner asks its engine to quit and stays added
    // to it. The store and the hooks are shared, which works because these scripts only read the
    // store.
    for (const auto& c : cases) {
        Engine e;
        HeadlessBackend b(e);
        auto parsed = parseScript(c.script);
        auto* r = e.addSystem(std::make_unique<ScriptRunner>(e, parsed.commands, hooks, *store));
        b.runUntil([r] { return r->finished(); }, 100);
        EXPECT_EQ(r->exitCode(), 1);
        EXPECT_EQ(r->message().rfind(c.message, 0), 0u) << r->message();
    }
}

TEST_F(RunnerTest, SceneWaitsForTheSceneAndGivesUpAfterTheLimit) {
    engine.scenes().registerScene("menu", [](Engine&) {});
    engine.scenes().loadScene("menu");
    auto* r = run("scene menu\n");
    EXPECT_EQ(r->exitCode(), 0);

    // No scene is registered in this second engine, so the wait can end only by running out of
    // time.
    Engine e;
    HeadlessBackend b(e);
    auto parsed = parseScript("scene nowhere\n");
    auto* late = e.addSystem(std::make_unique<ScriptRunner>(e, parsed.commands, hooks, *store));
    // Set before the first frame runs. One second is 60 frames, well inside the 200 allowed below,
    // so it is the runner's limit that ends the loop and not the backend's.
    late->sceneTimeLimit = 1.0;
    b.runUntil([late] { return late->finished(); }, 200);
    EXPECT_EQ(late->exitCode(), 1);
    EXPECT_NE(late->message().find("did not open within 1 s"), std::string::npos);
}

TEST(ScriptParse, NewCommandsReadTheirWords) {
    struct Case {
        const char* line;
        ScriptOp op;
        // Left null where the operation alone is worth checking; the loop skips an empty check.
        std::function<void(const ScriptCommand&)> check;
    };
    // Some rows pin down a rule rather than a plain reading. Key names ignore case in "escape",
    // and "Return" is another name for Enter. Axis amounts are clamped to -1 to 1, so 5 becomes 1
    // and -1e9 becomes -1. A wait of 86400 is the largest accepted.
    const Case cases[] = {
        {"key C", ScriptOp::Key, [](const auto& c) { EXPECT_EQ(c.key, int(Key::C)); }},
        {"keydown Left Shift", ScriptOp::KeyDown,
         [](const auto& c) { EXPECT_EQ(c.key, int(Key::LeftShift)); }},
        {"keyup Return", ScriptOp::KeyUp, [](const auto& c) { EXPECT_EQ(c.key, int(Key::Enter)); }},
        {"key escape", ScriptOp::Key, [](const auto& c) { EXPECT_EQ(c.key, int(Key::Escape)); }},
        {"click 640 360.5", ScriptOp::Click,
         [](const auto& c) {
             EXPECT_EQ(c.x, 640.0);
             EXPECT_EQ(c.y, 360.5);
         }},
        {"drag Fire1 100 -20", ScriptOp::Drag, [](const auto& c) { EXPECT_EQ(c.name, "Fire1"); }},
        {"expect-shown Panel/pnPause", ScriptOp::ExpectShown,
         [](const auto& c) { EXPECT_EQ(c.name, "Panel/pnPause"); }},
        {"expect-hidden x", ScriptOp::ExpectHidden, nullptr},
        {"expect-live nextButton", ScriptOp::ExpectLive, nullptr},
        {"expect-dead pause", ScriptOp::ExpectDead, nullptr},
        {"expect-text Title == \"LEVEL\\nCOMPLETE # 1\"", ScriptOp::ExpectText,
         [](const auto& c) {
             EXPECT_EQ(c.compare, "==");
             // Inside quotes a backslash and n become a line break, and # is an ordinary character
             // instead of the start of a comment.
             EXPECT_EQ(c.value, "LEVEL\nCOMPLETE # 1");
         }},
        {"expect-text Coins contains 1 500  # note", ScriptOp::ExpectText,
         [](const auto& c) {
             EXPECT_EQ(c.compare, "contains");
             // Unquoted text runs up to the comment: the space inside it is kept and the spaces
             // before # are dropped.
             EXPECT_EQ(c.value, "1 500");
         }},
        {"expect coins missing", ScriptOp::ExpectMissing,
         [](const auto& c) { EXPECT_EQ(c.name, "coins"); }},
        {"expect score == @score + 500", ScriptOp::Expect,
         [](const auto& c) {
             // An amount written with @ is kept as a key and a signed offset, and is worked out
             // only when the command runs, from the value remembered by then.
             EXPECT_TRUE(c.relative);
             EXPECT_EQ(c.rememberedKey, "score");
             EXPECT_EQ(c.delta, 500.0);
         }},
        {"expect score >= @best-2.5", ScriptOp::Expect,
         [](const auto& c) {
             EXPECT_EQ(c.rememberedKey, "best");
             // No spaces are needed around the sign, and the minus belongs to the offset:
             // "@best-2.5" splits into best and -2.5.
             EXPECT_EQ(c.delta, -2.5);
         }},
        {"until level == 2", ScriptOp::Until,
         [](const auto& c) { EXPECT_EQ(c.number, kScriptDefaultUntil); }},
        {"until level == 2 5", ScriptOp::Until, [](const auto& c) { EXPECT_EQ(c.number, 5.0); }},
        {"until-shown pnPause 90", ScriptOp::UntilShown,
         [](const auto& c) { EXPECT_EQ(c.number, 90.0); }},
        {"remember score", ScriptOp::Remember, nullptr},
        {"expect-event spin prize=coins amount=500", ScriptOp::ExpectEvent,
         [](const auto& c) {
             // -1 stands for no count given, as distinct from "once", which gives 1.
             EXPECT_EQ(c.count, -1);
             ASSERT_EQ(c.params.size(), 2u);
             EXPECT_EQ(c.params[1].first, "amount");
             EXPECT_EQ(c.params[1].second, "500");
         }},
        {"expect-event level_no2_pause once", ScriptOp::ExpectEvent,
         [](const auto& c) { EXPECT_EQ(c.count, 1); }},
        {"expect-event level_start level=1 3 times", ScriptOp::ExpectEvent,
         [](const auto& c) {
             // "3 times" is taken as the count and not as a parameter, which leaves level=1 as the
             // only one.
             EXPECT_EQ(c.count, 3);
             EXPECT_EQ(c.params.size(), 1u);
         }},
        {"expect-no-event level_end", ScriptOp::ExpectNoEvent, nullptr},
        {"events-since-here", ScriptOp::EventsSinceHere, nullptr},
        {"clock +86400", ScriptOp::Clock, [](const auto& c) { EXPECT_EQ(c.number, 86400.0); }},
        {"clock -3600", ScriptOp::Clock, [](const auto& c) { EXPECT_EQ(c.number, -3600.0); }},
        {"invulnerable on", ScriptOp::Invulnerable, [](const auto& c) { EXPECT_TRUE(c.on); }},
        {"ui tree.json", ScriptOp::Ui, nullptr},
        {"axis Horizontal 5", ScriptOp::Axis, [](const auto& c) { EXPECT_EQ(c.number, 1.0); }},
        {"axis Mouse Y -1e9", ScriptOp::Axis, [](const auto& c) { EXPECT_EQ(c.number, -1.0); }},
        {"wait 86400", ScriptOp::Wait, nullptr},
        {"step 0.016666666666666666", ScriptOp::Step,
         [](const auto& c) { EXPECT_EQ(c.number, 1.0 / 60.0); }},
        {"mouse 320.5 200", ScriptOp::Mouse, [](const auto& c) { EXPECT_EQ(c.x, 320.5); }},
        {"mousedown Right", ScriptOp::MouseDown, [](const auto& c) { EXPECT_EQ(c.name, "Right"); }},
        {"mouseup Left", ScriptOp::MouseUp, nullptr},
        {"wheel -1", ScriptOp::Wheel, [](const auto& c) { EXPECT_EQ(c.number, -1.0); }},
        {"touch 3 100 50 moved", ScriptOp::Touch,
         [](const auto& c) {
             // The touch's ID travels in count, the field that holds the number of times for
             // events.
             EXPECT_EQ(c.count, 3);
             EXPECT_EQ(c.phase, "moved");
         }},
        {"gamepad on", ScriptOp::Gamepad, [](const auto& c) { EXPECT_TRUE(c.on); }},
        {"pad-axis LeftX 2", ScriptOp::PadAxis, [](const auto& c) { EXPECT_EQ(c.number, 1.0); }},
        {"pad-button Start down", ScriptOp::PadButton, [](const auto& c) { EXPECT_TRUE(c.on); }},
        {"screen 640 360", ScriptOp::Screen, [](const auto& c) { EXPECT_EQ(c.y, 360.0); }},
    };
    for (const auto& c : cases) {
        const auto s = parseScript(std::string(c.line) + "\n");
        // Stops at the first bad row, because commands[0] below needs exactly one parsed command.
        ASSERT_EQ(s.error, "") << c.line;
        ASSERT_EQ(s.commands.size(), 1u) << c.line;
        EXPECT_EQ(s.commands[0].op, c.op) << c.line;
        if (c.check) c.check(s.commands[0]);
    }
}

TEST(ScriptParse, BadNumbersAndNewCommandsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait nan\n", "line 1: wait needs a number of seconds"},
        {"wait inf\n", "line 1: wait needs a number of seconds"},
        {"wait 1\nwait 1e308\n", "line 2: wait is at most 86400 seconds"},
        {"wait 1e400\n", "line 1: wait needs a number of seconds"},
        {"wait 86400.5\n", "line 1: wait is at most 86400 seconds"},
        {"frames 99999999999\n", "line 1: frames is at most"},
        {"axis Horizontal nan\n", "line 1: axis needs a name and a number"},
        {"axis Horizontal -inf\n", "line 1: axis needs a name and a number"},
        {"key\n", "line 1: key needs a key name"},
        {"wait 0\n\nkeydown Hyper\n", "line 3: unknown key 'Hyper'"},
        {"click 10\n", "line 1: click needs X Y"},
        {"click nan 3\n", "line 1: click needs X Y"},
        {"drag Fire1 1 2 3\n", "line 1: drag needs NAME X Y"},
        {"expect-shown\n", "line 1: expect-shown needs one widget name"},
        {"expect-text Title = x\n", "line 1: expect-text needs NAME == TEXT"},
        {"expect-text Title == \"x\" y\n", "line 1: expect-text: nothing may follow"},
        {"expect-text Title == \"open\n", "line 1: a quoted text is not closed"},
        {"expect score missing now\n", "line 1: unknown operator 'missing'"},
        {"expect score == @\n", "line 1: expect needs KEY OP VALUE: @ needs a key"},
        {"expect score == @score + lots\n", "line 1: expect needs KEY OP VALUE: @KEY + N"},
        {"until level == 2 nan\n", "line 1: until limit must be 0 to 86400 seconds"},
        {"until level == 2 90000\n", "line 1: until limit must be 0 to 86400 seconds"},
        {"until level 2\n", "line 1: until needs KEY OP VALUE"},
        {"until-shown\n", "line 1: until-shown needs NAME [SECONDS]"},
        {"remember\n", "line 1: remember needs one store key"},
        {"expect-event\n", "line 1: expect-event needs an event name"},
        {"expect-event spin coins\n", "line 1: expect-event: 'coins' is not PARAM=VALUE"},
        {"expect-event spin x times\n", "line 1: expect-event: N times needs a whole number"},
        {"events-since-here now\n", "line 1: events-since-here takes nothing more"},
        {"clock 86400\n", "line 1: clock needs +SECONDS or -SECONDS"},
        {"clock +nan\n", "line 1: clock needs +SECONDS or -SECONDS"},
        {"clock +1e12\n", "line 1: clock moves at most ten years"},
        {"invulnerable yes\n", "line 1: invulnerable needs on or off"},
        {"ui\n", "line 1: ui needs a file"},
        {"step 86401\n", "line 1: step needs the next frame's time, 0 to 86400 seconds"},
        {"step -0.1\n", "line 1: step needs the next frame's time"},
        {"step nan\n", "line 1: step needs the next frame's time"},
        {"mouse 1\n", "line 1: mouse needs X Y"},
        {"mousedown Thumb\n", "line 1: mousedown needs Left, Right or Middle"},
        {"wheel inf\n", "line 1: wheel needs an amount"},
        {"touch 1 2 3 pressed\n", "line 1: touch needs ID X Y"},
        {"gamepad maybe\n", "line 1: gamepad needs on or off"},
        {"pad-axis Knob 1\n", "line 1: pad-axis needs a gamepad axis and a number"},
        {"pad-axis LeftX nan\n", "line 1: pad-axis needs a gamepad axis and a number"},
        {"pad-button A pressed\n", "line 1: pad-button needs a gamepad button and down or up"},
        {"screen 0 10\n", "line 1: screen needs WIDTH HEIGHT"},
    };
    for (const auto& c : cases) {
        const auto s = parseScript(c.text);
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.text << " gave: " << s.error;
        EXPECT_TRUE(s.commands.empty());
        // The line is also given as a number of its own, above 0 whenever there is an error.
        EXPECT_GT(s.errorLine, 0);
    }
}

TEST_F(RunnerTest, RememberedAmountsAndWaitsOnTheStore) {
    // Plays the part of a game whose score rises while the script waits.
    struct Grower : System {
        KeyValueStore* store;
        Engine* engine;
        // From the fifth frame on, after the script has remembered the score.
        void beginFrame(double) override {
            // Nothing is added until frameCount passes 5, so "remember score" still sees 1500.
            // Fifty steps of 10 then reach 2000 and the growth stops there, which is what lets the
            // script expect exactly @score + 500.
            if (engine->time().frameCount > 5 && store->getInt("score") < 2000)
                store->setInt("score", store->getInt("score") + 10);
        }
    };
    store->setInt("score", 1500);
    auto grower = std::make_unique<Grower>();
    // Both pointers are set before the move below, after which the engine owns the system and this
    // variable is empty.
    grower->store = store.get();
    grower->engine = &engine;
    engine.addSystem(std::move(grower));
    // The until limit of 10 s is 600 frames, below the 1000 that run() allows, and the score needs
    // far fewer.
    auto* r =
        run("remember score\n"
            "until score >= 2000 10\n"
            "expect score == @score + 500\n"
            "expect score > @score\n"
            "expect score != @score - 500\n"
            "expect level missing\n");
    EXPECT_EQ(r->exitCode(), 0) << r->message();
}

TEST_F(RunnerTest, RememberedAmountsAndWaitsFailWithTheirReason) {
    struct Case {
        const char* script;
        const char* message;
    };
    store->setInt("score", 1500);
    store->setString("name", "jet");
    // Using @score without remembering it first is a failure, not a value of 0. When the offset
    // does apply, the message gives the sum worked out: 1500 + 500 is 2000.
    const Case cases[] = {
        {"expect score == @score + 1\n", "'score' was not remembered"},
        {"remember score\nexpect score == @score + 500\n",
         "line 2: expected score == 2000, found 1500 (@score + 500 is 2000)"},
        {"remember nothing\n", "key 'nothing' is not in the store"},
        {"remember name\n", "key 'name' holds text, not an amount"},
        {"expect score missing\n", "key 'score' is in the store"},
        {"until score > 1500 0.5\n", "still not so after 0.5 s: expected score > 1500, found 1500"},
    };
    for (const auto& c : cases) {
        Engine e;
        HeadlessBackend b(e);
        auto parsed = parseScript(c.script);
        ASSERT_EQ(parsed.error, "");
        auto* r = e.addSystem(std::make_unique<ScriptRunner>(e, parsed.commands, hooks, *store));
        // The longest case waits 0.5 s, or 30 frames, before it gives up, so 200 leaves ample
        // room.
        b.runUntil([r] { return r->finished(); }, 200);
        EXPECT_EQ(r->exitCode(), 1) << c.script;
        // Searches anywhere in the message, since most of the cases leave out the line number in
        // front.
        EXPECT_NE(r->message().find(c.message), std::string::npos) << r->message();
    }
}

TEST_F(RunnerTest, AKeyTapIsDownForOneFrameThenUp) {
    std::vector<std::string> keys;
    // Must be set before run(), which hands the hooks to the runner. The lambda refers to the
    // local list, so it may be called only while this test is running.
    hooks.key = [&](int key, bool down) {
        keys.push_back(std::string(keyName(static_cast<Key>(key))) + (down ? " down @" : " up @") +
                       std::to_string(engine.time().frameCount));
        return std::string();
    };
    auto* r = run("key C\nkeydown Space\nframes 2\nkeyup Space\n");
    EXPECT_EQ(r->exitCode(), 0) << r->message();
    // A tap goes down in frame 1 and up in frame 2, and the next command waits until frame 3. That
    // keeps the key down across a frame, where game code that reads input once a frame can see it.
    // keydown has no release of its own: Space stays down for the two frames until keyup in frame
    // 5.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"C down @1", "C up @2", "Space down @3", "Space up @5"}));
}

// An expectation that could not be checked must not count as met, or a script would pass without
// having tested anything.
TEST_F(RunnerTest, CommandsWithoutTheirHookFailRatherThanPass) {
    for (const char* line : {"key C\n", "click 1 1\n", "expect-shown x\n", "expect-event x\n",
                             "clock +1\n", "invulnerable on\n", "ui x.json\n"}) {
        Engine e;
        HeadlessBackend b(e);
        auto parsed = parseScript(line);
        auto* r =
            e.addSystem(std::make_unique<ScriptRunner>(e, parsed.commands, ScriptHooks{}, *store));
        // Ten frames are enough, because a missing hook is reported when the command is reached
        // and not after a wait.
        b.runUntil([r] { return r->finished(); }, 10);
        EXPECT_EQ(r->exitCode(), 1) << line;
        EXPECT_NE(r->message().find("not available"), std::string::npos) << r->message();
    }
}
