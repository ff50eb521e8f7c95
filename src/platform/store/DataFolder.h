#pragma once
// Where the game keeps its save store.
#include <filesystem>
#include <optional>

namespace kes {

// The data folder: overrideDir (--data-dir) when given, else $XDG_DATA_HOME/kestrovane,
// else $HOME/.local/share/kestrovane. Nothing is created here.
std::filesystem::path dataFolder(const std::optional<std::filesystem::path>& overrideDir);

// The store file inside a data folder: folder/"save.db".
std::filesystem::path storeFile(const std::filesystem::path& folder);

}  // namespace kes
