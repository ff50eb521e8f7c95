// The gameplay scene run by the game's own binary, as a player or a harness runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/TempFolder.h"
#include "support/RunGame.h"

namespace kes {
namespace {

// The game runs on a copy of the content folder, so the real level file stays untouched. The
// environment variable points the binary at that copy, and the output must name the copy's path.
TEST(GamePlayCommandLine, ABadLevelFileStopsTheGameNamingFilePathAndFault) {
    test::TempFolder dir;
    for (const auto& entry : std::filesystem::directory_iterator(KESTROVANE_CONTENT_DIR))
        std::filesystem::copy(entry.path(), dir / entry.path().filename().string());
    std::string levels = test::readBytes(dir / "levels.json");
    // find() returns the first match, which is why the error is expected at level 0.
    const auto at = levels.find("\"killTarget\": 3");
    // Without a match, replace() would throw on the position npos.
    ASSERT_NE(at, std::string::npos);
    levels.replace(at, std::string("\"killTarget\": 3").size(), "\"killTarget\": -3");
    test::writeBytes(dir / "levels.json", levels);
    const test::RunResult r = test::runGame(
        "--headless --frames 5 --scene DevadiGamePlay --data-dir " + (dir / "data").string(),
        "KESTROVANE_CONTENT_DIR=" + dir.path().string());
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find((dir / "levels.json").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("/levels/0/killTarget"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("out of range"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace kes
