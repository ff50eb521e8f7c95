// The drawing layers stay below the interface: render names nothing of ui and input nothing
// of ui or render, so the libraries never reach back up (a stray include would still link).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kes::test {
namespace {

namespace fs = std::filesystem;

struct LayerRule {
    const char* layer;                   // folder under src/platform
    std::vector<const char*> forbidden;  // folders under src/platform it must not include
};

// The folder under src/platform a line includes from ("ui" for #include "platform/ui/X.h"),
// or empty when the line includes nothing from the platform.
std::string includedPlatformFolder(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return "";
    const std::string prefix = "platform/";
    if (line.compare(i + 1, prefix.size(), prefix) != 0) return "";
    const std::size_t start = i + 1 + prefix.size(), end = line.find('/', start);
    return end == std::string::npos ? "" : line.substr(start, end - start);
}

// Every #include of a forbidden folder in the layer's sources, as "file:line: text".
std::vector<std::string> forbiddenIncludes(const fs::path& root, const LayerRule& rule,
                                           int* filesRead) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / rule.layer)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++*filesRead;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string folder = includedPlatformFolder(line);
            if (folder.empty()) continue;
            for (const char* f : rule.forbidden)
                if (folder == f)
                    found.push_back(fs::relative(entry.path(), root).string() + ":" +
                                    std::to_string(n) + ": " + line);
        }
    }
    return found;
}

TEST(LayerIncludes, RenderAndInputIncludeOnlyLayersBelowThem) {
    const fs::path root = fs::path(KESTROVANE_CONTENT_DIR) / ".." / "src" / "platform";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    const std::vector<LayerRule> rules = {
        {"render", {"ui"}},
        {"input", {"ui", "render"}},
    };
    for (const auto& rule : rules) {
        int filesRead = 0;
        const auto found = forbiddenIncludes(root, rule, &filesRead);
        EXPECT_GT(filesRead, 0) << "no sources read under " << rule.layer;
        for (const auto& f : found) ADD_FAILURE() << f;
    }
}

}  // namespace
}  // namespace kes::test
