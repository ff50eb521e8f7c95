// Scripted play: parsing, waits, hooks, store expectations and exit codes.
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/store/KeyValueStore.h"
#include "scripting/ScriptRunner.h"

using namespace kes;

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
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 10u);
    EXPECT_EQ(s.commands[0].op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(s.commands[0].number, 1.5);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[2].name, "Panel/Next");
    EXPECT_EQ(s.commands[5].name, "Mouse X");
    EXPECT_FLOAT_EQ(static_cast<float>(s.commands[5].number), -0.5f);
    EXPECT_TRUE(s.commands[6].on);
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
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.text << " gave: " << s.error;
        EXPECT_TRUE(s.commands.empty());
    }
}

namespace {

struct RunnerTest : ::testing::Test {
    Engine engine;
    HeadlessBackend backend{engine};
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    std::vector<std::string> calls;
    ScriptHooks hooks;

    void SetUp() override {
        hooks.press = [this](const std::string& b) {
            calls.push_back("press " + b + " @" + std::to_string(engine.time().frameCount));
            return b == "Hidden" ? std::string("button 'Hidden' is hidden") : std::string();
        };
        hooks.hold = [this](const std::string& b, bool down) {
            calls.push_back((down ? "hold " : "release ") + b);
            return std::string();
        };
    }
    ScriptRunner* run(const std::string& text, std::int64_t maxFrames = 1000) {
        auto parsed = parseScript(text);
        EXPECT_EQ(parsed.error, "");
        auto* r = engine.addSystem(
            std::make_unique<ScriptRunner>(engine, parsed.commands, hooks, *store));
        backend.runUntil([r] { return r->finished(); }, maxFrames);
        return r;
    }
};

}  // namespace

TEST_F(RunnerTest, WaitsCountGameFramesAtSixtyASecond) {
    auto* r = run("press A\nwait 1\npress B\nframes 3\npress C\n");
    EXPECT_EQ(r->exitCode(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"press A @1", "press B @61", "press C @64"}));
}

TEST_F(RunnerTest, AFailingHookStopsTheRunWithItsLine) {
    auto* r = run("hold Fire1\npress Hidden\npress Never\n");
    EXPECT_EQ(r->exitCode(), 1);
    EXPECT_EQ(r->message(), "line 2: button 'Hidden' is hidden (\"press Hidden\")");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(RunnerTest, MissingHookIsAFailureNotACrash) {
    auto* r = run("autopilot on\n");
    EXPECT_EQ(r->exitCode(), 1);
    EXPECT_NE(r->message().find("not available"), std::string::npos);
}

TEST_F(RunnerTest, ExpectComparesIntsFloatsAndText) {
    store->setInt("score", 1500);
    store->setFloat("VolumnValue", 0.3f);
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

    Engine e;
    HeadlessBackend b(e);
    auto parsed = parseScript("scene nowhere\n");
    auto* late = e.addSystem(std::make_unique<ScriptRunner>(e, parsed.commands, hooks, *store));
    late->sceneTimeLimit = 1.0;
    b.runUntil([late] { return late->finished(); }, 200);
    EXPECT_EQ(late->exitCode(), 1);
    EXPECT_NE(late->message().find("did not open within 1 s"), std::string::npos);
}
