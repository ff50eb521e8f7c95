#pragma once
#include "app/Options.h"

namespace kes {

// Runs the game (or the store command) as the options say; returns the exit code.
int runApp(const Options& options);

}  // namespace kes
