/*
 * Builds save paths from an optional override, the environment and the user database; each
 * candidate is tried only when the one before it gives nothing.
 */
#include "platform/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace kes {

namespace {

// The base-directory rules ignore relative values: they would depend on where the game
// happened to be started.
std::optional<std::filesystem::path> absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

std::filesystem::path homeFolder() {
    if (auto home = absoluteEnv("HOME")) return *home;
    // Reached when HOME is unset, empty or relative. The entry lives in storage the C library may
    // reuse, so its folder is copied into the returned path.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    std::error_code ec;
    auto here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
}

}  // namespace

std::filesystem::path dataFolder(const std::optional<std::filesystem::path>& overrideDir) {
    // Taken as given: a relative override stays relative, and no game subfolder is added.
    if (overrideDir) return *overrideDir;
    if (auto xdg = absoluteEnv("XDG_DATA_HOME")) return *xdg / "kestrovane";
    return homeFolder() / ".local" / "share" / "kestrovane";
}

std::filesystem::path storeFile(const std::filesystem::path& folder) {
    return folder / "save.db";
}

}  // namespace kes
