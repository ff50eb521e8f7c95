// The drawing layers stay below the interface: render and input name nothing of ui, so the
// interface can paint through the renderer without the two reaching each other.
#include <filesystem>
#include <fstream>
#include <regex>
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

// Every #include of a forbidden folder in the layer's sources, as "file:line: text".
std::vector<std::string> forbiddenIncludes(const fs::path& root, const LayerRule& rule,
                                           int* filesRead) {
    std::vector<std::string> found;
    const std::regex include(R"(^\s*#\s*include\s*["<]platform/([a-z]+)/)");
    for (const auto& entry : fs::recursive_directory_iterator(root / rule.layer)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++*filesRead;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            for (const char* f : rule.forbidden)
                if (m[1] == f)
                    found.push_back(fs::relative(entry.path(), root).string() + ":" +
                                    std::to_string(n) + ": " + line);
        }
    }
    return found;
}

TEST(LayerIncludes, RenderAndInputNeverIncludeTheInterface) {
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
