#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kes {

struct Options {
    std::optional<std::string> dataDir;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::optional<std::string> scene;
    std::optional<int> level;
    std::optional<int> jet;
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::uint32_t> seed;
    std::optional<std::int64_t> frames;
    std::optional<std::string> screenshot;
    bool adsEnabled = true;
    // Seconds added to the device clock from the start.
    std::optional<double> clockOffset;
    // Where a script's screenshots and widget dumps go (default: the current folder).
    std::optional<std::string> outputDir;
    // The widget tree as JSON at the end of the run.
    std::optional<std::string> dumpUi;
    bool listScenes = false;
    // Records every input of the game as a replayable script.
    std::optional<std::string> record;
    bool analyticsEnabled = true;  // --analytics off writes no events
    std::optional<int> fpsCap;     // --fps-cap N: frames per second in place of vsync
    std::optional<bool> effects;   // --effects: stored as the post-processing setting
    bool help = false;
    bool version = false;
    std::vector<std::string> storeArgs;  // "kestrovane store ..." arguments after "store"
    bool storeCommand = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the arguments were good
    // Whether the usage should follow the error (not for options that conflict).
    bool showUsage = true;
};

ParseResult parseOptions(const std::vector<std::string>& args);
void printUsage(std::ostream& out);

}  // namespace kes
