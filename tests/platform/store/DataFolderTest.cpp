/*
 * Checks which folder holds the saves for a given override and environment, and the name of the
 * store file in it. An override is taken as it stands; otherwise an absolute XDG_DATA_HOME is
 * used, and after that HOME. EnvVar sets the variables for a scope and puts them back, so cases do
 * not leak into each other.
 */
#include "platform/store/DataFolder.h"

#include <stdlib.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kes {
namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable. A variable that was not set leaves old_ empty,
        // and the destructor then unsets it again.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, FollowsOverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> overrideDir;
        const char* xdg;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"--data-dir wins", "/srv/saves", "/xdg", "/srv/saves"},
        {"relative --data-dir is kept as given", "saves", "/xdg", "saves"},
        {"XDG data home", std::nullopt, "/xdg", "/xdg/kestrovane"},
        {"XDG unset", std::nullopt, nullptr, "/home/pilot/.local/share/kestrovane"},
        {"XDG empty", std::nullopt, "", "/home/pilot/.local/share/kestrovane"},
        {"XDG relative is ignored", std::nullopt, "rel/data",
         "/home/pilot/.local/share/kestrovane"},
    };
    EnvVar home("HOME", "/home/pilot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so the variable is restored before the next case. A null xdg
        // unsets it, while "" sets it to empty text; both must lead to the HOME folder.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(dataFolder(c.overrideDir), c.expected);
    }
}

TEST(DataFolder, WithoutHomeStillGivesAnAbsoluteFolder) {
    EnvVar home("HOME", nullptr);
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    const auto folder = dataFolder(std::nullopt);
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "kestrovane");
}

TEST(DataFolder, StoreFileIsSaveDbInTheFolder) {
    EXPECT_EQ(storeFile("/data/kestrovane"), std::filesystem::path("/data/kestrovane/save.db"));
}

}  // namespace
}  // namespace kes
