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
    std::optional<bool> effects;  // --effects: stored as the post-processing setting
    bool help = false;
    bool version = false;
    std::vector<std::string> storeArgs;  // "kestrovane store ..." arguments after "store"
    bool storeCommand = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the arguments were good
};

ParseResult parseOptions(const std::vector<std::string>& args);
void printUsage(std::ostream& out);

}  // namespace kes
