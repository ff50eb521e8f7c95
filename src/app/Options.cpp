/*
 * Turns the argument list into an Options value, or into an error text at the first argument it
 * cannot accept. One pass matches flags by exact name, and a flag that takes a value pulls the
 * next argument through the shared index. Once the word "store" has been seen, plain words are
 * collected for the store command while flags are still read as options. The check that depends on
 * several options runs after the pass, so it does not care about their order.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace kes {

namespace {

// from_chars stops at the first character it cannot use, so the p == end test is what rejects
// trailing text: "12x" yields 12 but fails here. Empty text, a leading space or plus sign and
// values out of range for T fail too, as does a minus sign when T is unsigned.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

// The defaults in this text are written by hand, so a change to an initial value in Options needs
// the same change here.
void printUsage(std::ostream& out) {
    out << "usage: kestrovane [options]\n"
           "       kestrovane [options] store dump | get KEY | set KEY VALUE [int|float|text]\n"
           "options:\n"
           "  --data-dir DIR       where the save store lives (default: XDG data home)\n"
           "  --windowed WxH       window size (default 1280x720)\n"
           "  --fullscreen         fullscreen window\n"
           "  --scene NAME         start in this scene\n"
           "  --level N            select level N before the first scene\n"
           "  --jet N              select jet N before the first scene\n"
           "  --headless           no window or sound; a manual clock at 60 frames a second\n"
           "  --script FILE        scripted play (docs/SCRIPTING.md)\n"
           "  --output-dir DIR     where a script's screenshots and ui files go (default .)\n"
           "  --dump-ui FILE       write the widget tree as JSON at the end of the run\n"
           "  --clock-offset S     move the device clock S seconds (may be negative)\n"
           "  --list-scenes        print the scene names\n"
           "  --record FILE        record every input as a script that replays the game\n"
           "  --seed N             seed of the random source\n"
           "  --frames N           quit after N frames\n"
           "  --screenshot FILE    save the last frame as PNG (with --frames, in a window)\n"
           "  --ads on|off         the development advert manager (default on)\n"
           "  --analytics on|off   write analytics events to the data folder (default on)\n"
           "  --fps-cap N          keep to N frames a second instead of vsync\n"
           "  --effects on|off     store the post-processing setting before the first scene\n"
           "  --help, --version\n";
}

// Each flag assigns its field outright, so when one is repeated the last value wins.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r, so showUsage must be set before this is called to have an effect.
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    std::size_t i = 0;
    // Steps the loop's own index onto the value, and the loop's ++i then moves past it. The next
    // argument is taken whatever it looks like: "--scene --headless" starts the scene named
    // "--headless" and leaves headless off.
    auto value = [&](const std::string& flag, std::string& out) {
        if (i + 1 >= args.size()) return false;
        out = args[++i];
        (void)flag;
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // "store" starts the store command; global options may come before or after it.
        if (!o.storeCommand && a == "store") {
            o.storeCommand = true;
            continue;
        }
        // What follows "--" goes to the store unread, which lets a key or value begin with two
        // dashes: "store set K -- --x" gives the arguments set, K and --x.
        if (o.storeCommand && a == "--") {
            o.storeArgs.insert(o.storeArgs.end(), args.begin() + static_cast<long>(i) + 1,
                               args.end());
            break;
        }
        // Two leading dashes mark an option here, so a value such as -5 reaches the store command;
        // -h is the one exception. A second "store" is an ordinary argument.
        if (o.storeCommand && a.rfind("--", 0) != 0 && a != "-h") {
            o.storeArgs.push_back(a);
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data-dir") {
            if (!value(a, v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--windowed") {
            if (!value(a, v)) return fail("--windowed needs WxH");
            // Splits at the first x: 1280x720 gives 1280 and 720, while 12x34x56 leaves "34x56",
            // which parseNumber refuses.
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                !parseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
                return fail("--windowed needs WxH, for example 1280x720");
            o.width = w;
            o.height = h;
        } else if (a == "--scene") {
            if (!value(a, v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--level" || a == "--jet") {
            int n = 0;
            // value must run first, since it fills the text that parseNumber reads. Zero is
            // accepted.
            if (!value(a, v) || !parseNumber(v, n) || n < 0)
                return fail(a + " needs a whole number");
            (a == "--level" ? o.level : o.jet) = n;
        } else if (a == "--script") {
            if (!value(a, v) || v.empty()) return fail("--script needs a file");
            o.script = v;
        } else if (a == "--seed") {
            std::uint32_t n = 0;
            if (!value(a, v) || !parseNumber(v, n)) return fail("--seed needs a whole number");
            o.seed = n;
        } else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(a, v) || !parseNumber(v, n) || n <= 0)
                return fail("--frames needs a positive whole number");
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(a, v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--output-dir") {
            if (!value(a, v) || v.empty()) return fail("--output-dir needs a folder");
            o.outputDir = v;
        } else if (a == "--record") {
            if (!value(a, v) || v.empty()) return fail("--record needs a file");
            o.record = v;
        } else if (a == "--dump-ui") {
            if (!value(a, v) || v.empty()) return fail("--dump-ui needs a file");
            o.dumpUi = v;
        } else if (a == "--clock-offset") {
            double s = 0.0;
            // from_chars reads "inf" and "nan" as doubles, so isfinite has to refuse them; NaN
            // would pass the size test, because a comparison with it is false.
            if (!value(a, v) || !parseNumber(v, s) || !std::isfinite(s) || std::abs(s) > 1e10)
                return fail("--clock-offset needs a number of seconds");
            o.clockOffset = s;
        } else if (a == "--ads") {
            if (!value(a, v) || (v != "on" && v != "off")) return fail("--ads needs on or off");
            o.adsEnabled = v == "on";
        } else if (a == "--analytics") {
            if (!value(a, v) || (v != "on" && v != "off"))
                return fail("--analytics needs on or off");
            o.analyticsEnabled = v == "on";
        } else if (a == "--fps-cap") {
            int n = 0;
            if (!value(a, v) || !parseNumber(v, n) || n < 1 || n > 1000)
                return fail("--fps-cap needs frames a second, 1 to 1000");
            o.fpsCap = n;
        } else if (a == "--effects") {
            if (!value(a, v) || (v != "on" && v != "off")) return fail("--effects needs on or off");
            o.effects = v == "on";
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    // Waits for the end of the loop because --frames or --headless may come after --screenshot.
    // Help, version and store runs return from runApp before a picture could be taken, so they are
    // exempt.
    if (o.screenshot && !o.help && !o.version && !o.storeCommand) {
        r.showUsage = false;
        if (o.headless)
            return fail("--screenshot needs a window; it cannot be used with --headless");
        if (!o.frames) return fail("--screenshot needs --frames N (the frame to save)");
    }
    return r;
}

}  // namespace kes
