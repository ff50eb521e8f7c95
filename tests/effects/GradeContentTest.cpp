// The grade strips in content/ are the ones the program makes, and the command line stores
// the post-processing setting.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "effects/LookupStrip.h"
#include "platform/content/ContentReader.h"
#include "platform/render/TextureFiles.h"

namespace kes {
namespace {

TEST(GradeStrips, TheShippedPngsAreTheProgramsGrades) {
    for (Grade g : {Grade::WarmDesert, Grade::CoolGreen}) {
        std::string why;
        auto shipped = loadPngTexture(contentDir() / gradeFileName(g), &why);
        ASSERT_TRUE(shipped) << why << " (run make-grade-strips)";
        auto made = gradeLookupStrip(g);
        // The size is checked before the bytes, so a strip of the wrong shape is reported by its
        // dimensions.
        ASSERT_EQ(shipped->width(), 256);
        ASSERT_EQ(shipped->height(), 16);
        // PNG is lossless, so the pixels can be compared byte for byte. A change to a grade in the
        // code needs new strips in content/.
        EXPECT_EQ(shipped->data(), made->data()) << gradeFileName(g) << ": run make-grade-strips";
    }
}

TEST(GradeStrips, ABadFileIsRefusedWithItsName) {
    std::string why;
    // The path does not lead to a PNG, so the loader returns null and puts the file's name into
    // why.
    EXPECT_FALSE(loadPngTexture(contentDir() / "levels.json", &why));
    EXPECT_NE(why.find("levels.json"), std::string::npos) << why;
}

TEST(EffectsOption, OnAndOffAreStoredAndAnythingElseIsRefused) {
    // Without the option the value is empty, which is distinct from "off". A missing value gives
    // the same message as a wrong one.
    EXPECT_FALSE(parseOptions({}).options.effects.has_value());
    EXPECT_EQ(parseOptions({"--effects", "off"}).options.effects, false);
    EXPECT_EQ(parseOptions({"--effects", "on"}).options.effects, true);
    EXPECT_EQ(parseOptions({"--effects", "maybe"}).error, "--effects needs on or off");
    EXPECT_EQ(parseOptions({"--effects"}).error, "--effects needs on or off");
}

}  // namespace
}  // namespace kes
