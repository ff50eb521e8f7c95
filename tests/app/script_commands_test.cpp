// The script commands against a small scene, through the hooks the game itself uses:
// widgets, pointer, keys through the input map (headless and in a window), the player's
// damage, the clock and the widget dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/ScriptHooks.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/GlFixture.h"
#include "platform/services/DateTime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

using namespace kes;

namespace {

// Follows the pointer while dragged.
struct Draggable : Component, DragHandler {
    // Starts at (-1, -1), which lies off the screen, so a drop that never came cannot pass for a
    // real one.
    glm::vec2 droppedAt{-1.0f};
    void onBeginDrag(const PointerEvent&) override {}
    void onDrag(const PointerEvent&) override {}
    void onEndDrag(const PointerEvent& e) override { droppedAt = e.position; }
};

// Builds the small scene: a canvas of 1280×720 units on a 1280×720 screen.
void buildScene(Engine& engine) {
    // at() takes an anchor as a fraction of the parent, an offset from it and a size. "play" is
    // anchored at the middle with no offset, so it is centred on (640, 360) and, being 200 wide,
    // its left edge is at 640 - 100 = 540. The tests below rely on these numbers.
    GameObject* canvas = ui::canvas(engine, "Hud");
    ui::label(canvas, "Title", ui::at({0.5f, 1.0f}, {0, -60}, {600, 80}), "LEVEL\nCOMPLETE");
    Button* pause = ui::button(canvas, "pause", ui::at({1, 1}, {-80, -80}, {100, 60}), "II");
    // Shown but not interactable, which is the case that tells expect-shown and expect-live apart.
    pause->interactable = false;
    ui::button(canvas, "play", ui::at({0.5f, 0.5f}, {0, 0}, {200, 80}), "PLAY");
    Image* panel = ui::panel(canvas, "pnPause", ui::at({0.5f, 0.5f}, {0, -200}, {300, 100}));
    ui::button(&panel->gameObject(), "resume", ui::at({0.5f, 0.5f}, {0, 0}, {200, 60}), "RESUME");
    // Only the panel is switched off. Its "resume" button keeps its own active flag and is hidden
    // through its parent, so activating the panel alone is enough to bring the button back.
    panel->gameObject().setActive(false);
    Image* handle = ui::panel(canvas, "handle", ui::at({0, 0}, {100, 100}, {80, 80}));
    // The handle gets a component of its own to record the drop, because a panel by itself keeps
    // no trace of a drag.
    handle->gameObject().addComponent<Draggable>();
    GameObject* jet = engine.createObject("Jet");
    jet->setTag("Player");
    // The damage test computes from this figure: 100 less a hit of 40 leaves 60.
    jet->addComponent<DamageManager>()->HP = 100.0f;
}

// The engine is declared before the backend, which takes a reference to it. The events vector
// reaches the hooks by pointer, so a test can fill it before calling run(). The scene and the
// engine are shared by the scripts of one test, so what one script changes is still there for the
// next.
struct ScriptCommands : ::testing::Test {
    Engine engine;
    HeadlessBackend backend{engine};
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    std::vector<AnalyticsEvent> events;
    // The process id in the name keeps test programs that run side by side out of each other's
    // folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kestrovane-script-" + std::to_string(::getpid()));

    void SetUp() override {
        // Process ids are reused, so a folder left by a run that died is emptied before the test
        // counts on what is in it.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.addSystem(std::make_unique<DeviceInput>());
        engine.addSystem(std::make_unique<UiSystem>());
        TouchInput::of(engine).setMap(InputMap::builtIn());
        buildScene(engine);
        // One frame passes before the test body, so the first script meets a scene that has
        // already been stepped once.
        backend.step();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Parses the text, adds a runner for it to the engine and steps frames until the runner has
    // finished or maxFrames is used up. Running out of frames is not reported here, so a caller
    // that must know asks finished(). At 60 frames a second the default allows about 33 seconds of
    // game time.
    ScriptRunner* run(const std::string& text, std::int64_t maxFrames = 2000) {
        auto parsed = parseScript(text);
        // This records a failure but does not stop, since ASSERT cannot be used in a function that
        // returns a value. The commands parsed so far, if there are any, still run.
        EXPECT_EQ(parsed.error, "") << text;
        ScriptHookSetup setup;
        setup.events = &events;
        setup.outputFolder = dir;
        // The engine takes ownership of the runner and hands back a plain pointer. Finished
        // runners are not removed here, so after several calls the engine holds several of them,
        // and each returned pointer still answers for its own script.
        auto* r = engine.addSystem(std::make_unique<ScriptRunner>(
            engine, parsed.commands, makeScriptHooks(engine, std::move(setup)), *store));
        // Each run asks the game to quit at its end; the next one goes on regardless.
        for (std::int64_t i = 0; i < maxFrames && !r->finished(); ++i) backend.step();
        return r;
    }
};

// One script and what it must come to. The failure text is only a part of the expected message, so
// the wording around it may change without touching the table.
struct Outcome {
    const char* script;
    const char* failure;  // "" when every line passes
};

// Takes run() as a callable because this is a free function and run() belongs to the fixture. The
// cases run in the order listed, on one engine. A script that does not finish ends the whole
// table, while a wrong result is recorded and the next case still runs.
void expectOutcomes(const std::function<ScriptRunner*(const std::string&)>& run,
                    std::initializer_list<Outcome> cases) {
    for (const auto& c : cases) {
        ScriptRunner* r = run(c.script);
        ASSERT_TRUE(r->finished()) << c.script;
        if (*c.failure == '\0') {
            EXPECT_EQ(r->exitCode(), 0) << c.script << ": " << r->message();
        } else {
            // A failing check must end the script with code 1 as well as with the right message,
            // so neither alone can pass a case.
            EXPECT_EQ(r->exitCode(), 1) << c.script;
            EXPECT_NE(r->message().find(c.failure), std::string::npos)
                << c.script << " said: " << r->message();
        }
    }
}

}  // namespace

TEST_F(ScriptCommands, WidgetChecksPassAndFailAsThePlayerWouldSeeThem) {
    // "resume" counts as hidden and dead although only its parent is switched off. The doubled
    // backslash puts the two characters \n into the script, and the comparison shows that the
    // parser makes a line break of them; a space in that place does not match. The last case waits
    // half a second, about 30 frames, for a panel that nobody opens.
    expectOutcomes([this](const std::string& s) { return run(s); },
                   {
                       {"expect-shown play\nexpect-hidden pnPause\nexpect-hidden resume\n", ""},
                       {"expect-live play\nexpect-dead pause\nexpect-dead resume\n", ""},
                       {"expect-text Title == \"LEVEL\\nCOMPLETE\"\n", ""},
                       {"expect-text Title contains COMPLETE\nexpect-text play == PLAY\n", ""},
                       {"expect-shown pnPause\n", "'pnPause' is hidden"},
                       {"expect-hidden play\n", "'play' is shown"},
                       {"expect-live pause\n", "'pause' is not live"},
                       {"expect-dead play\n", "'play' is live"},
                       {"expect-text Title == LEVEL COMPLETE\n", "says \"LEVEL\nCOMPLETE\""},
                       {"expect-text handle == x\n", "'handle' has no text"},
                       {"expect-shown nowhere\n", "no widget named 'nowhere'"},
                       {"until-shown pnPause 0.5\n", "still not so after 0.5 s"},
                   });
}

TEST_F(ScriptCommands, UntilShownWaitsForThePanel) {
    GameObject* panel = nullptr;
    // The panel is inactive at this point, so it is looked up by name in the engine's full object
    // list.
    for (auto& o : engine.objects())
        if (o->name() == "pnPause") panel = o.get();
    int frames = 0;
    struct Opener : System {
        GameObject* panel;
        int* frames;
        void beginFrame(double) override {
            // Testing for exactly 30 opens the panel once. Frames after that only raise the count.
            if (++*frames == 30) panel->setActive(true);
        }
    };
    // The opener moves into the engine, so the count lives in the test and is reached through a
    // pointer. The frame run by SetUp came earlier and is not counted.
    auto opener = std::make_unique<Opener>();
    opener->panel = panel;
    opener->frames = &frames;
    engine.addSystem(std::move(opener));
    auto* r = run("until-shown pnPause 2\nexpect-live resume\n");
    EXPECT_EQ(r->exitCode(), 0) << r->message();
    // run() stops stepping once the script has finished, so the count shows when that happened:
    // not before the panel opened on frame 30, and less than ten frames after. The limit of 2
    // seconds would have allowed about 120.
    EXPECT_GE(frames, 30);
    EXPECT_LT(frames, 40);
}

TEST_F(ScriptCommands, ClickAndDragGoThroughThePointer) {
    // The listener catches this counter by reference, so it must be declared before the scripts
    // run and stay in scope until they have ended.
    int clicks = 0;
    for (auto& o : engine.objects())
        if (o->name() == "play") o->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
    // (640, 360) is the centre of "play". (1279, 20) is near the right edge, where the scene has
    // no widget, so the click itself fails. A drag names its widget and gives the point to drop it
    // at, and a hidden widget cannot be dragged.
    expectOutcomes([this](const std::string& s) { return run(s); },
                   {
                       {"click 640 360\n", ""},
                       {"click 1279 20\n", "nothing there"},
                       {"drag handle 400 300\n", ""},
                       {"drag pnPause 10 10\n", "'pnPause' is hidden"},
                   });
    // The click that hit nothing and the two drags must not have reached the button.
    EXPECT_EQ(clicks, 1);
    for (auto& o : engine.objects())
        if (o->name() == "handle") {
            EXPECT_EQ(o->getComponent<Draggable>()->droppedAt, glm::vec2(400, 300));
        }
}

TEST_F(ScriptCommands, InvulnerableKeepsThePlayersJetWhole) {
    DamageManager* damage = engine.findWithTag("Player")->getComponent<DamageManager>();
    EXPECT_EQ(run("invulnerable on\n")->exitCode(), 0);
    // Five times the jet's HP, so the hit would be fatal without the protection. The script has
    // already finished here, which shows that the setting outlasts the script that made it and
    // holds until another one turns it off.
    damage->ApplyDamage(500.0f);
    EXPECT_FLOAT_EQ(damage->HP, 100.0f);
    EXPECT_FALSE(damage->isDead());
    EXPECT_EQ(run("invulnerable off\n")->exitCode(), 0);
    // A hit that is not fatal shows that damage counts again by its plain amount: 100 - 40 = 60.
    damage->ApplyDamage(40.0f);
    EXPECT_FLOAT_EQ(damage->HP, 60.0f);
}

TEST_F(ScriptCommands, UiWritesTheLiveWidgetTreeAsJson) {
    ASSERT_EQ(run("ui tree.json\n")->exitCode(), 0);
    std::ifstream in(dir / "tree.json");
    const auto tree = nlohmann::json::parse(in);
    ASSERT_TRUE(tree.is_array());
    std::map<std::string, nlohmann::json> byPath;
    // A path joins the names from the canvas down with slashes. The map makes the checks
    // independent of the order in the array; of two widgets with the same path the later one would
    // win.
    for (const auto& w : tree) byPath[w["path"].get<std::string>()] = w;
    ASSERT_TRUE(byPath.count("Hud/play"));
    const auto& play = byPath["Hud/play"];
    EXPECT_EQ(play["name"], "play");
    EXPECT_EQ(play["shown"], true);
    EXPECT_EQ(play["interactable"], true);
    EXPECT_FLOAT_EQ(play["rect"]["width"].get<float>(), 200.0f);
    // The rectangle's x is its left edge, not its centre: 640 - 200 / 2 = 540.
    EXPECT_FLOAT_EQ(play["rect"]["x"].get<float>(), 540.0f);
    EXPECT_EQ(byPath["Hud/Title"]["text"], "LEVEL\nCOMPLETE");
    EXPECT_EQ(byPath["Hud/pause"]["interactable"], false);
    // Widgets under an inactive parent are still listed, and "shown" takes the parent into
    // account.
    EXPECT_EQ(byPath["Hud/pnPause/resume"]["shown"], false);
}

TEST_F(ScriptCommands, FilesStayInTheOutputFolderAndOnlyReplaceTheirOwnKind) {
    // Both files have a name that fits but contents that do not. They show that an existing file
    // is judged by what it holds and not by its extension.
    std::ofstream(dir / "notes.txt.json") << "not json";
    std::ofstream(dir / "picture.png") << "plain text";
    // The cases cover a relative way out, an absolute path, a wrong extension, an existing file of
    // another kind and a missing subfolder, which is refused and not created.
    expectOutcomes([this](const std::string& s) { return run(s); },
                   {
                       {"ui ../escaped.json\n", "outside the output folder"},
                       {"ui /tmp/escaped.json\n", "outside the output folder"},
                       {"ui tree.txt\n", "is not a .json file"},
                       {"ui notes.txt.json\n", "is not a json file; it is left alone"},
                       {"ui missing/tree.json\n", "does not exist"},
                   });
    // The message alone would not prove that nothing was written before the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escaped.json"));
    std::string why;
    // An empty path means refused, and the reason is then in why.
    EXPECT_TRUE(checkedOutputFile(dir, "picture.png", ".png", why).empty());
    EXPECT_NE(why.find("not a png"), std::string::npos) << why;
    // A file that does not exist yet has no contents to check, so its name and place are enough.
    EXPECT_FALSE(checkedOutputFile(dir, "new.png", ".png", why).empty());
    // The path begins inside the folder, but sub/.. cancels out and the second .. leads above it.
    // Looking only at how the path starts would miss this.
    EXPECT_TRUE(checkedOutputFile(dir, "sub/../../x.png", ".png", why).empty());
}

TEST_F(ScriptCommands, ClockMovesNowByADay) {
    // With the manual clock the frames that a script takes do not move the time, so the
    // differences below can be compared exactly.
    DateTime::useManualClock(1'700'000'000.0);
    const double before = DateTime::now();
    EXPECT_EQ(run("clock +86400\n")->exitCode(), 0);
    EXPECT_DOUBLE_EQ(DateTime::now() - before, 86400.0);
    EXPECT_EQ(run("clock -3600\n")->exitCode(), 0);
    // Each command moves the clock from where the last one left it: 86400 - 3600 = 82800.
    EXPECT_DOUBLE_EQ(DateTime::now() - before, 82800.0);
    // The clock is shared by the whole process, so it has to be put back for the tests that
    // follow.
    DateTime::useSystemClock();
}

TEST_F(ScriptCommands, ExpectEventReadsTheLoggedSequence) {
    // "level_start" appears twice with different levels, which separates checks on the name alone
    // from checks on the name with a parameter.
    events = {
        {"level_start", {{"level", 2}}},
        {"level_no2_pause", {}},
        {"spin", {{"prize", "coins"}, {"amount", 500}}},
        {"level_start", {{"level", 3}}},
    };
    // A check with parameters passes when an event of that name carries them, so level=3 finds the
    // second start. Numbers compare by value, so 500 equals 500.0. The mark set by
    // events-since-here ends with its script: a later case still counts both starts.
    expectOutcomes([this](const std::string& s) { return run(s); },
                   {
                       {"expect-event level_no2_pause once\n", ""},
                       {"expect-event level_start level=3\nexpect-event level_start 2 times\n", ""},
                       {"expect-event spin prize=coins amount=500.0\n", ""},
                       {"expect-no-event level_end\nexpect-no-event level_start level=4\n", ""},
                       {"events-since-here\nexpect-no-event level_start\n", ""},
                       {"expect-event level_end\n", "'level_end' was logged 0 times"},
                       {"expect-event level_start level=9\n", "(2 'level_start' with other"},
                       {"expect-event spin amount=coins\n", "was logged 0 times"},
                       {"expect-event level_start once\n", "logged 2 times, not 1"},
                       {"expect-no-event spin\n", "'spin' was logged 1 times"},
                   });
}

namespace {

// Key presses reach the touch kit's buttons through the device input and the input map.
void expectKeyReachesTheInputMap(Engine& engine, const std::function<void()>& step) {
    auto store = KeyValueStore::inMemory();
    // The engine passed in may already have a device input. It is added only when missing, so that
    // one instance handles the keys.
    if (!engine.system<DeviceInput>()) engine.addSystem(std::make_unique<DeviceInput>());
    TouchInput& kit = TouchInput::of(engine);
    kit.setMap(InputMap::builtIn());
    // "key" presses and releases by itself, while keydown holds until keyup. A key name may
    // contain a space. The checks below show that the built-in map ties C to "View" and Left Shift
    // to "Roll".
    auto parsed = parseScript("key C\nframes 2\nkeydown Left Shift\nframes 2\nkeyup Left Shift\n");
    ASSERT_EQ(parsed.error, "");
    auto* r = engine.addSystem(std::make_unique<ScriptRunner>(engine, parsed.commands,
                                                              makeScriptHooks(engine, {}), *store));
    int viewDowns = 0, rollFrames = 0;
    // The script needs only a few frames, so 30 is a bound that keeps a stuck script from looping
    // for ever.
    for (int i = 0; i < 30 && !r->finished(); ++i) {
        step();
        // buttonDown reports only the frame in which the press arrives, so one key press must
        // count once. button stays true while the key is held, here for the two frames between
        // keydown and keyup.
        if (kit.buttonDown("View")) ++viewDowns;
        if (kit.button("Roll")) ++rollFrames;
    }
    EXPECT_EQ(r->exitCode(), 0) << r->message();
    EXPECT_EQ(viewDowns, 1);
    EXPECT_GE(rollFrames, 2);
    // The script may finish in the same frame as its keyup, so one more frame lets the release
    // reach the kit before it is checked.
    step();
    EXPECT_FALSE(kit.button("Roll"));
}

// Supplies the engine and the backend as pointers, ready for use. The class adds nothing but gives
// the window test a suite name of its own.
class KeysInAWindow : public kes::test::GlFixture {};

}  // namespace

TEST(ScriptKeys, AKeyPressReachesTheInputMapHeadless) {
    Engine engine;
    HeadlessBackend backend(engine);
    expectKeyReachesTheInputMap(engine, [&] { backend.step(); });
}

TEST_F(KeysInAWindow, AKeyPressReachesTheInputMapInAWindow) {
    expectKeyReachesTheInputMap(*engine, [&] {
        // A windowed step has two halves, running the frame and presenting it. The headless step()
        // needs no second half.
        backend->frame();
        backend->present();
    });
}
